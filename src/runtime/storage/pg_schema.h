#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

#include "runtime/storage/table_def.h"

// What a server folder (a schema of a database) holds for one table named
// T: the table "vetdocs_tables" with a row per table giving its label,
// record layout and keys (as FileSchema's "meta"), so that a table of
// another program or layout is recognised, and a change counter; the table
// T (pos, rev, image packed as in files, k0, k1 ... as the key columns of
// files: bigint, or bytea for text so that they order bytewise), with an
// index (k, pos) per key over the records the key holds; and, when the
// table keeps a history, "T_history" as FileSchema's "history"; and, when
// its definition names scan fields, "T_scan_fields" (see scanScript). Every
// statement that changes T raises its counter and tells the listeners of
// the channel "vetdocs" "schema.T counter".
struct PgNames {
    PgNames(const QString& schema, const QString& table);

    QString schema;
    QString table;
    QByteArray records;     // "schema"."table"
    QByteArray history;     // "schema"."table_history"
    QByteArray tables;      // "schema".vetdocs_tables
    QByteArray scanFields;  // "schema"."table_scan_fields"
    // What the change notifications of the table begin with.
    QByteArray channelPrefix() const;
};

namespace PgSchema {

inline constexpr const char* kChannel = "vetdocs";

// What the connections holding the table call themselves:
// "vetdocs schema.table", quotes left out.
QByteArray applicationName(const PgNames& names);
// What the schema needs for any table, each with the query that says
// whether it is there yet (an object owned by another role must not be
// made anew).
struct FolderPart {
    QByteArray present;  // SELECT <true when there>
    QByteArray creation;
};
std::vector<FolderPart> folderParts(const PgNames& names);
// Creates the table itself, which must not yet exist; its row in
// vetdocs_tables is added apart.
QByteArray tableScript(const PgNames& names, const TableDef& def);
// Adds the history to a table made without one (by a definition that kept
// none); idempotent.
QByteArray historyScript(const PgNames& names);
// The index of a key, and a script that builds them all anew, the missing
// ones included.
QByteArray indexName(const PgNames& names, int key);
QByteArray rebuildKeysScript(const PgNames& names, const TableDef& def);

}  // namespace PgSchema
