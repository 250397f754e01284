#pragma once

#include <QByteArray>
#include <QVariant>
#include <optional>

// The revision of a record whose store does not count its changes (an
// older file not yet written to), and the revision a writer gives when it
// writes over whatever is stored.
inline constexpr qint64 kAnyRevision = -1;

// A record as read from a file: its stored position (insertion order), its
// image and its revision, which every change of the record raises.
struct StoredRecord {
    qint64 position = 0;
    QByteArray image;
    qint64 revision = kAnyRevision;
};

// One page of a read in key order or stored order.
struct ReadRequest {
    int key = -1;  // index into the table's keys; -1 reads in stored order
    bool backward = false;
    // Continue strictly after (before, when backward) this record: in key
    // order after its key value taken from its image, equal values in
    // stored order. After a record left out of the key a forward read
    // starts at the beginning and a backward one finds nothing.
    std::optional<StoredRecord> after;
    // Or start at the first record whose key value is >= this value
    // (<= when backward); ignored in stored order.
    std::optional<QVariant> from;
    int limit = 100;
    // Records passed over before the page, in reading order: the page of a
    // scroll bar dragged far into the order. In key order only for a read
    // from an end or from a value, not after a record.
    qint64 skip = 0;
};
