#pragma once

#include <libpq-fe.h>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/storage/key_column.h"
#include "runtime/storage/pg_location.h"

// The values of a statement's $1, $2 ...; all sent in binary.
class PgParams {
public:
    PgParams& add(qint64 value);
    PgParams& addBytes(QByteArrayView bytes);
    PgParams& addText(const QString& text);
    // NULL when absent; bigint or bytea otherwise, as the key columns hold.
    PgParams& add(const KeyColumn& key);
    PgParams& addNull();

    int size() const { return static_cast<int>(types_.size()); }
    const Oid* types() const { return types_.data(); }
    const char* const* values() const;
    const int* lengths() const { return lengths_.data(); }
    const int* formats() const { return formats_.data(); }

private:
    void push(Oid type, QByteArray value, bool null);

    std::vector<Oid> types_;
    std::vector<QByteArray> data_;
    std::vector<bool> null_;
    mutable std::vector<const char*> pointers_;
    std::vector<int> lengths_;
    std::vector<int> formats_;
};

// A statement's rows, in binary.
class PgResult {
public:
    PgResult() = default;
    explicit PgResult(PGresult* result) : result_(result, PQclear) {}

    int rows() const { return result_ ? PQntuples(result_.get()) : 0; }
    int columns() const { return result_ ? PQnfields(result_.get()) : 0; }
    // Rows a change touched.
    qint64 changed() const;
    bool isNull(int row, int column) const { return PQgetisnull(result_.get(), row, column); }
    // boolean, smallint, integer or bigint.
    qint64 integer(int row, int column) const;
    QByteArrayView bytes(int row, int column) const;
    QString text(int row, int column) const;
    // A key column: bigint, bytea or NULL.
    KeyColumn keyColumn(int row, int column) const;

private:
    std::shared_ptr<PGresult> result_;
};

// One connection to a server folder. Calls answer SQLite's result codes,
// the server's errors mapped onto them. A connection that was lost is
// opened again by the next statement outside a transaction.
class PgConnection {
public:
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    // Null, with the result and libpq's reason, when the server cannot be
    // reached.
    static std::unique_ptr<PgConnection> open(const PgLocation& location, int& result,
                                              QString& reason);

    const PgLocation& location() const { return location_; }
    // Run again after every new connection: settings and LISTEN.
    void setSessionSetup(std::function<int()> setup) { setup_ = std::move(setup); }

    int exec(const QByteArray& sql, const PgParams& params = {}, PgResult* result = nullptr);
    // A statement that may run twice: tried once more on a new connection
    // when the old one turns out lost (a server restarted meanwhile).
    int query(const QByteArray& sql, const PgParams& params = {}, PgResult* result = nullptr);
    // Several statements without parameters.
    int script(const QByteArray& sql);
    // Rows for COPY ... FROM STDIN in binary: the header, each row's bytes,
    // the trailer.
    int copyIn(const QByteArray& sql, const std::vector<QByteArray>& rows);
    // Runs COPY ... TO STDOUT (FORMAT binary), handing each row's fields to
    // visit as the row arrives (a null field as a null view); the rows
    // stream while the server still reads, with no result held whole.
    // SQLITE_CORRUPT for a stream that does not parse.
    using CopiedRow = std::vector<QByteArrayView>;
    int copyOut(const QByteArray& sql, const std::function<void(const CopiedRow&)>& visit);

    // Inside BEGIN ... COMMIT, as the table file says: a lost connection is
    // not replaced then, so that no part of a transaction runs on its own.
    bool inTransaction() const { return inTransaction_; }
    void setInTransaction(bool open) { inTransaction_ = open; }
    // The server's word on the last command: "ROLLBACK" for a COMMIT of a
    // transaction a failure had spoilt.
    QByteArray lastStatus() const { return lastStatus_; }
    // The notifications that arrived, without a round trip.
    std::vector<QByteArray> notifications();
    // The server's last error message.
    QString lastError() const { return lastError_; }
    // Tries a lost connection again, at most every few seconds.
    bool revive();

private:
    PgConnection(PGconn* conn, const PgLocation& location);
    int reconnect();
    int answer(PGresult* result, ExecStatusType expected);

    PGconn* conn_;
    PgLocation location_;
    std::function<int()> setup_;
    QString lastError_;
    QByteArray lastStatus_;
    qint64 lastAttempt_ = 0;
    bool inTransaction_ = false;
};

// An identifier as SQL names it: "forma3".
QByteArray pgQuoted(const QString& identifier);

// SQLite's result code for the server's SQLSTATE.
int pgResultCode(const char* sqlState);
