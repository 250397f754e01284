/*
 * Wraps libpq for the storage layer. PgParams collects binary parameters, PgResult decodes binary
 * results, and PgConnection runs statements, multi-statement scripts and binary COPY in both
 * directions. Every outcome is mapped to an SQLite result code, so callers handle both back ends
 * alike. Outside a transaction, each call first restores a lost connection and runs setup_ again
 * after a reset. query() also repeats a statement once when the server was gone.
 */
#include "runtime/storage/pg_connection.h"

#include <QDateTime>
#include <QtEndian>

#include "runtime/storage/storage_error.h"

namespace {

// These are PostgreSQL's type oids for bigint, bytea and text, sent with each parameter.
constexpr Oid kInt8 = 20;
constexpr Oid kBytea = 17;
constexpr Oid kText = 25;
// A lost connection is tried again no oftener, so that a window polling
// for changes does not stall on a server that is away.
constexpr qint64 kReviveMs = 3000;

// Notices ("already exists, skipping") are nobody's business on stderr.
void ignoreNotice(void*, const char*) {}

// A binary int8 parameter is 8 bytes in network byte order.
QByteArray bigEndian(qint64 value) {
    QByteArray bytes(8, Qt::Uninitialized);
    qToBigEndian(value, bytes.data());
    return bytes;
}

}  // namespace

// push marks every parameter as binary format (1), including bigint and text.
PgParams& PgParams::add(qint64 value) {
    push(kInt8, bigEndian(value), false);
    return *this;
}

PgParams& PgParams::addBytes(QByteArrayView bytes) {
    push(kBytea, bytes.toByteArray(), false);
    return *this;
}

// Text is sent as UTF-8 bytes under the text oid.
PgParams& PgParams::addText(const QString& text) {
    push(kText, text.toUtf8(), false);
    return *this;
}

PgParams& PgParams::add(const KeyColumn& key) {
    return key.addTo(*this);
}

// Type oid 0 lets the server infer the type of the NULL from the statement.
PgParams& PgParams::addNull() {
    push(0, {}, true);
    return *this;
}

// All five vectors grow together, so index i describes parameter i in each array handed to
// PQexecParams.
void PgParams::push(Oid type, QByteArray value, bool null) {
    types_.push_back(type);
    data_.push_back(std::move(value));
    null_.push_back(null);
    lengths_.push_back(static_cast<int>(data_.back().size()));
    formats_.push_back(1);
}

// The pointer array is rebuilt from data_ on each call, and a NULL parameter gets a null pointer,
// as libpq expects.
const char* const* PgParams::values() const {
    pointers_.clear();
    for (size_t i = 0; i < data_.size(); ++i)
        pointers_.push_back(null_[i] ? nullptr : data_[i].constData());
    return pointers_.data();
}

// PQcmdTuples gives the affected row count as text. It is empty for statements without a count,
// and empty text reads as 0.
qint64 PgResult::changed() const {
    const char* tuples = result_ ? PQcmdTuples(result_.get()) : "";
    return QByteArray(tuples).toLongLong();
}

// Decodes a binary value by its length: 1 byte as a boolean, and 2, 4 or 8 bytes as a big-endian
// integer. Any other length gives 0.
qint64 PgResult::integer(int row, int column) const {
    const char* data = PQgetvalue(result_.get(), row, column);
    switch (PQgetlength(result_.get(), row, column)) {
        case 1:  // boolean
            return static_cast<unsigned char>(*data);
        case 2:
            return qFromBigEndian<qint16>(data);
        case 4:
            return qFromBigEndian<qint32>(data);
        case 8:
            return qFromBigEndian<qint64>(data);
    }
    return 0;
}

QByteArrayView PgResult::bytes(int row, int column) const {
    return {PQgetvalue(result_.get(), row, column), PQgetlength(result_.get(), row, column)};
}

QString PgResult::text(int row, int column) const {
    return QString::fromUtf8(bytes(row, column));
}

// A bytea column is a text key; a column of any other type is read as a number.
KeyColumn PgResult::keyColumn(int row, int column) const {
    if (isNull(row, column)) return {};
    if (PQftype(result_.get(), column) == kBytea)
        return {KeyColumn::Text, 0, bytes(row, column).toByteArray()};
    return {KeyColumn::Number, integer(row, column), {}};
}

// For example, deadlock 40P01 maps to SQLITE_BUSY, and every class 23 integrity violation maps to
// SQLITE_CONSTRAINT.
int pgResultCode(const char* sqlState) {
    const QByteArray state(sqlState ? sqlState : "");
    const QByteArray cls = state.left(2);
    if (state == "40001" || state == "40P01" || state == "55P03" || state == "57014")
        return SQLITE_BUSY;
    if (cls == "23") return SQLITE_CONSTRAINT;
    if (state == "42501" || state == "25006") return SQLITE_READONLY;
    // Disk full is tested before class 53 as a whole, so it is not reported as out of memory.
    if (state == "53100") return SQLITE_FULL;
    if (cls == "53") return SQLITE_NOMEM;
    // Connection exceptions and server shutdown or startup states all count as the server being
    // gone.
    if (cls == "08" || state == "57P01" || state == "57P02" || state == "57P03") return kServerGone;
    if (cls == "XX") return SQLITE_CORRUPT;
    if (cls == "22") return SQLITE_RANGE;
    return SQLITE_ERROR;
}

PgConnection::PgConnection(PGconn* conn, const PgLocation& location)
    : conn_(conn), location_(location) {
    PQsetNoticeProcessor(conn_, ignoreNotice, nullptr);
}

PgConnection::~PgConnection() {
    PQfinish(conn_);
}

// On failure, result is kServerGone, reason holds libpq's message, and the unusable PGconn is
// finished here.
std::unique_ptr<PgConnection> PgConnection::open(const PgLocation& location, int& result,
                                                 QString& reason) {
    PGconn* conn = PQconnectdb(location.conninfo.toUtf8().constData());
    if (PQstatus(conn) != CONNECTION_OK) {
        reason = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        PQfinish(conn);
        result = kServerGone;
        return nullptr;
    }
    result = SQLITE_OK;
    return std::unique_ptr<PgConnection>(new PgConnection(conn, location));
}

// PQreset connects again with the same parameters. After success, setup_ runs again, because the
// new session starts without the old session's settings.
int PgConnection::reconnect() {
    if (PQstatus(conn_) == CONNECTION_OK) return SQLITE_OK;
    PQreset(conn_);
    if (PQstatus(conn_) != CONNECTION_OK) {
        lastError_ = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
        return kServerGone;
    }
    return setup_ ? setup_() : SQLITE_OK;
}

// Records the command status and any error text of a result, and maps it to a code; a missing
// result counts as a fatal error.
int PgConnection::answer(PGresult* result, ExecStatusType expected) {
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    lastStatus_ = result ? QByteArray(PQcmdStatus(result)) : QByteArray();
    // A statement that answers rows or none, whichever it is.
    const bool ran = status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK;
    const bool copy = expected == PGRES_COPY_IN || expected == PGRES_COPY_OUT;
    // When a COPY state is expected, only that exact status counts. Otherwise either success
    // status does: exec expects TUPLES_OK, yet an INSERT without RETURNING answers COMMAND_OK and
    // still succeeds.
    if (status == expected || (ran && !copy)) return SQLITE_OK;
    lastError_ =
        QString::fromUtf8(result ? PQresultErrorMessage(result) : PQerrorMessage(conn_)).trimmed();
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    // An error the server did not send itself: the connection failed.
    if (PQstatus(conn_) != CONNECTION_OK || !state || !*state) return kServerGone;
    return pgResultCode(state);
}

int PgConnection::exec(const QByteArray& sql, const PgParams& params, PgResult* result) {
    // No reconnect happens inside a transaction, because a new session would not hold that
    // transaction.
    if (!inTransaction()) {
        if (const int rc = reconnect(); rc != SQLITE_OK) return rc;
    }
    PGresult* raw = PQexecParams(conn_, sql.constData(), params.size(), params.types(),
                                 params.values(), params.lengths(), params.formats(), 1);
    const int rc = answer(raw, PGRES_TUPLES_OK);
    // PgResult takes over raw; without a result to fill, raw is freed here.
    if (result)
        *result = PgResult(raw);
    else
        PQclear(raw);
    return rc;
}

int PgConnection::query(const QByteArray& sql, const PgParams& params, PgResult* result) {
    const int rc = exec(sql, params, result);
    // The statement is repeated once, and only outside a transaction; the second exec reconnects
    // first.
    if (rc != kServerGone || inTransaction()) return rc;
    return exec(sql, params, result);
}

bool PgConnection::revive() {
    if (PQstatus(conn_) == CONNECTION_OK) return true;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // At most one attempt per kReviveMs: after a failure at t=0, every call before t=3000 returns
    // false at once.
    if (now - lastAttempt_ < kReviveMs) return false;
    lastAttempt_ = now;
    return reconnect() == SQLITE_OK;
}

// Uses the simple query protocol, so sql may hold several statements separated by semicolons, as
// FileSchema's scripts do; no rows are kept.
int PgConnection::script(const QByteArray& sql) {
    if (!inTransaction()) {
        if (const int rc = reconnect(); rc != SQLITE_OK) return rc;
    }
    PGresult* raw = PQexec(conn_, sql.constData());
    const int rc = answer(raw, PGRES_COMMAND_OK);
    PQclear(raw);
    return rc;
}

int PgConnection::copyIn(const QByteArray& sql, const std::vector<QByteArray>& rows) {
    PGresult* start = PQexec(conn_, sql.constData());
    int rc = answer(start, PGRES_COPY_IN);
    PQclear(start);
    if (rc != SQLITE_OK) return rc;
    // These 19 bytes are COPY's binary signature followed by zero flags and a zero
    // header-extension length; the explicit length keeps the embedded zero bytes.
    static const char header[] = "PGCOPY\n\377\r\n\0\0\0\0\0\0\0\0\0";
    QByteArray block(header, 19);
    bool sent = true;
    for (const QByteArray& row : rows) {
        block += row;
        // Rows are sent in blocks of just over 1 MiB; once a send fails, later sends are skipped.
        if (block.size() > (1 << 20)) {
            sent = sent &&
                   PQputCopyData(conn_, block.constData(), static_cast<int>(block.size())) == 1;
            block.clear();
        }
    }
    // The trailer is a field count of -1, written as 0xFFFF.
    block += QByteArray("\xFF\xFF", 2);
    sent = sent && PQputCopyData(conn_, block.constData(), static_cast<int>(block.size())) == 1;
    // A failed send ends the COPY with an error message, so the server rejects the whole load.
    PQputCopyEnd(conn_, sent ? nullptr : "not sent");
    rc = SQLITE_OK;
    // Every result is drained so the connection is ready again, and the first failure is the one
    // kept.
    while (PGresult* result = PQgetResult(conn_)) {
        const int answered = answer(result, PGRES_COMMAND_OK);
        if (rc == SQLITE_OK) rc = answered;
        PQclear(result);
    }
    return rc;
}

namespace {

enum class Copied { Row, End, Unreadable };

// One message of a binary COPY: a row's fields, or the trailer; the header
// comes before the first.
Copied parseCopied(QByteArrayView bytes, bool first, PgConnection::CopiedRow& fields) {
    // Reads a big-endian signed integer of 2 or 4 bytes.
    const auto integer = [&](qsizetype at, int size) {
        qint64 value = 0;
        for (int i = 0; i < size; ++i)
            value = value << 8 | static_cast<quint8>(bytes[at + i]);
        return size == 2 ? static_cast<qint16>(value) : static_cast<qint32>(value);
    };
    qsizetype at = 0;
    if (first) {
        constexpr qsizetype kSignatureAndFlags = 15;
        if (bytes.size() < kSignatureAndFlags + 4) return Copied::Unreadable;
        // Skips the 15 bytes of signature and flags, the 4-byte extension length and the extension
        // itself.
        at = kSignatureAndFlags + 4 + integer(kSignatureAndFlags, 4);
    }
    if (bytes.size() < at + 2) return Copied::Unreadable;
    const qint64 count = integer(at, 2);
    // A field count of -1 marks the trailer.
    if (count < 0) return Copied::End;
    at += 2;
    fields.clear();
    for (qint64 i = 0; i < count; ++i) {
        if (bytes.size() < at + 4) return Copied::Unreadable;
        const qint64 length = integer(at, 4);
        at += 4;
        // A length of -1 is a NULL field, stored as a default value.
        if (length < 0) {
            fields.emplace_back();
            continue;
        }
        if (bytes.size() < at + length) return Copied::Unreadable;
        fields.push_back(bytes.sliced(at, length));
        at += length;
    }
    return Copied::Row;
}

}  // namespace

int PgConnection::copyOut(const QByteArray& sql,
                          const std::function<void(const CopiedRow&)>& visit) {
    if (!inTransaction()) {
        if (const int rc = reconnect(); rc != SQLITE_OK) return rc;
    }
    PGresult* start = PQexec(conn_, sql.constData());
    int rc = answer(start, PGRES_COPY_OUT);
    PQclear(start);
    if (rc != SQLITE_OK) return rc;
    CopiedRow fields;
    bool parsed = true;
    char* buffer = nullptr;
    for (bool first = true;; first = false) {
        // This read is synchronous (async 0). -1 ends the copy and -2 is an error; either one
        // leaves the loop.
        const int size = PQgetCopyData(conn_, &buffer, 0);
        if (size < 0) break;
        // After a message that did not parse the rest is only drained.
        if (parsed) {
            const Copied copied = parseCopied(QByteArrayView(buffer, size), first, fields);
            // visit runs before the buffer is freed, so the fields are read while their bytes
            // still exist.
            if (copied == Copied::Row) visit(fields);
            parsed = copied != Copied::Unreadable;
        }
        PQfreemem(buffer);
    }
    while (PGresult* result = PQgetResult(conn_)) {
        const int answered = answer(result, PGRES_COMMAND_OK);
        if (rc == SQLITE_OK) rc = answered;
        PQclear(result);
    }
    // Even when the server reports success, a message that did not parse makes the result
    // SQLITE_CORRUPT.
    return rc == SQLITE_OK && !parsed ? SQLITE_CORRUPT : rc;
}

std::vector<QByteArray> PgConnection::notifications() {
    std::vector<QByteArray> payloads;
    // PQconsumeInput reads pending input without blocking; a lost connection yields no
    // notifications.
    if (PQstatus(conn_) != CONNECTION_OK || !PQconsumeInput(conn_)) return payloads;
    while (PGnotify* notify = PQnotifies(conn_)) {
        payloads.emplace_back(notify->extra);
        PQfreemem(notify);
    }
    return payloads;
}

QByteArray pgQuoted(const QString& identifier) {
    // Embedded quotes are doubled; for example, a"b becomes "a""b".
    return '"' + identifier.toUtf8().replace('"', "\"\"") + '"';
}
