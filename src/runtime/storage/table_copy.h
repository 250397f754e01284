#pragma once

#include <QByteArray>
#include <functional>

#include "runtime/storage/record_store.h"

// What a table holds, for telling whether two stores hold the same: the
// counts and a hash of every record (position, revision, image) and every
// history entry.
struct TableContent {
    qint64 records = 0;
    qint64 historyEntries = 0;
    QByteArray hash;

    bool operator==(const TableContent&) const = default;
};

// A table copied from one store to another through RecordStore alone, so
// that either side may be a file or a server. Records are read and written
// in pages, so that a large table takes little memory.
namespace TableCopy {

inline constexpr int kPage = 2000;

// Called after each page with the records copied so far.
using Progress = std::function<void(qint64 copied)>;

// Adds every record of source to target, each at its position with its
// revision, and then the history with its ids, inside the caller's
// transaction on target. content: what was read from source. A record of
// source that does not decode fails the copy (kRecordDamaged): a copy
// never leaves one out.
int copy(RecordStore& source, RecordStore& target, const Progress& progress, TableContent& content);
// What the store holds, read as copy() reads it.
int contentOf(RecordStore& store, TableContent& content);

}  // namespace TableCopy
