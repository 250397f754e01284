/*
 * Builds one row of the binary COPY format as a byte string: a 16-bit field count, then each field
 * as a 32-bit big-endian length followed by that many bytes, or as a length of -1 for NULL.
 * Callers chain the add calls in column order, as many as the count given to the constructor, then
 * take the bytes.
 */
#include "runtime/storage/pg_copy_row.h"

#include <QtEndian>

namespace {

template <typename T>
void appendBigEndian(QByteArray& row, T value) {
    char bytes[sizeof(T)];
    qToBigEndian(value, bytes);
    row.append(bytes, sizeof(T));
}

}  // namespace

PgCopyRow::PgCopyRow(int fields) {
    appendBigEndian(row_, static_cast<qint16>(fields));
}

PgCopyRow& PgCopyRow::add(qint64 value) {
    appendBigEndian(row_, qint32{8});
    appendBigEndian(row_, value);
    return *this;
}

PgCopyRow& PgCopyRow::addSmall(qint16 value) {
    appendBigEndian(row_, qint32{2});
    appendBigEndian(row_, value);
    return *this;
}

PgCopyRow& PgCopyRow::addBytes(QByteArrayView bytes) {
    appendBigEndian(row_, static_cast<qint32>(bytes.size()));
    row_.append(bytes);
    return *this;
}

PgCopyRow& PgCopyRow::addTime(const QDateTime& at) {
    // Microseconds since 2000-01-01 UTC.
    constexpr qint64 kEpoch2000Ms = 946684800000;
    // A moment one second after the 2000 epoch gives (946684801000 - 946684800000) * 1000 =
    // 1000000 microseconds, sent as an 8-byte bigint.
    return add((at.toMSecsSinceEpoch() - kEpoch2000Ms) * 1000);
}

PgCopyRow& PgCopyRow::add(const KeyColumn& key) {
    return key.addTo(*this);
}

PgCopyRow& PgCopyRow::addNull() {
    appendBigEndian(row_, qint32{-1});
    return *this;
}
