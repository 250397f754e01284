#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include "runtime/storage/table_def.h"

// What a table file holds: the table "meta" with the table's label, its
// record layout and its keys, so that a file of another table or layout is
// recognised; the table "records" with the packed image and one column per
// key (k0, k1 ...); and for each key an index (key0, key1 ...) over the
// records the key holds.
//
// A table that keeps a history has besides, added by the first change this
// program version makes (older versions open such a file as before): the
// column "rev" of "records", raised by every change, by the trigger
// "records_rev" when a writer does not raise it itself; the table "history"
// (id, pos, kind, at as UTC text, station, os_user, image packed as in
// "records" or NULL, rev of the version kept, origin) with its indexes.
namespace FileSchema {

// The keys as stored in "meta": their fields and which are unique.
QString keysSignature(const TableDef& def);
// Creates the tables and indexes that are still missing.
QByteArray creationScript(const TableDef& def);
QByteArray indexStatement(const TableDef& def, int key);
// Adds the revisions and the history to the file attached under schema.
QByteArray historyScript(const QByteArray& schema);
// The current time as the history writes it, UTC, and reading it back.
inline constexpr const char* kNow = "strftime('%Y-%m-%d %H:%M:%f', 'now')";
QDateTime parseTime(QByteArrayView text);
QString formatTime(const QDateTime& at);

}  // namespace FileSchema
