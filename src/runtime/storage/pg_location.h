#pragma once

#include <QString>
#include <optional>

// A data folder on a PostgreSQL server and the tables in it. The folder is
// a URI, postgresql://[user@]host[:port]/database[?schema=NAME&<libpq
// parameters>]; a table in it is the same URI with the table's name as its
// fragment: postgresql://host/vetdocs?schema=sklad1#forma3.
struct PgLocation {
    // The URI without "schema" and the fragment, as libpq takes it.
    QString conninfo;
    QString schema;  // "public" unless given
    QString table;   // blank for the folder itself
    // What messages name; never the password.
    QString host;
    QString port;
    QString database;

    // Whether the location names a server rather than a file or folder.
    static bool isServer(const QString& location);
    // Nothing when the location is not a URI libpq could use.
    static std::optional<PgLocation> parse(const QString& location);
    // Why a server folder cannot be used, for the user: a password in the
    // URI (it would be shown and stored in the folder list), or a URI that
    // does not parse. Blank when it can.
    static QString refusal(const QString& folder);
    // The location of the table called name in the folder.
    static QString tableIn(const QString& folder, const QString& name);
    // The folder a table's location lies in.
    static QString folderOf(const QString& location);

    // "сервер localhost:5432, база vetdocs, схема public, таблица forma3"
    QString readable() const;
};

// The name a message gives a table: the file's path, or a server table
// named readably.
QString storeDisplayName(const QString& location);
