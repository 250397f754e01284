#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>

#include "runtime/storage/key_column.h"

// One row for COPY ... FROM STDIN (FORMAT binary): the fastest way to add
// many records at once.
class PgCopyRow {
public:
    explicit PgCopyRow(int fields);

    PgCopyRow& add(qint64 value);  // bigint
    PgCopyRow& addSmall(qint16 value);
    PgCopyRow& addBytes(QByteArrayView bytes);  // bytea, or text in UTF-8
    PgCopyRow& addTime(const QDateTime& at);    // timestamptz
    PgCopyRow& add(const KeyColumn& key);
    PgCopyRow& addNull();

    QByteArray take() { return std::move(row_); }

private:
    QByteArray row_;
};
