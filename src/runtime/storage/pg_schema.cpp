#include "runtime/storage/pg_schema.h"

#include "runtime/storage/pg_connection.h"

PgNames::PgNames(const QString& schema, const QString& table)
    : schema(schema),
      table(table),
      records(pgQuoted(schema) + '.' + pgQuoted(table)),
      history(pgQuoted(schema) + '.' + pgQuoted(table + QStringLiteral("_history"))),
      tables(pgQuoted(schema) + ".vetdocs_tables"),
      scanFields(pgQuoted(schema) + '.' + pgQuoted(table + QStringLiteral("_scan_fields"))) {}

QByteArray PgNames::channelPrefix() const {
    return (schema + u'.' + table + u' ').toUtf8();
}

namespace PgSchema {

QByteArray applicationName(const PgNames& names) {
    return ("vetdocs " + names.schema + u'.' + names.table).toUtf8().replace('\'', "").left(63);
}

std::vector<FolderPart> folderParts(const PgNames& names) {
    const QByteArray s = pgQuoted(names.schema);
    const auto literal = [](QByteArray text) { return '\'' + text.replace('\'', "''") + '\''; };
    // The counters are kept with the owner's rights, so that a station's
    // role needs no right on vetdocs_tables to change a table. "records"
    // counts the table's records as its changes go, so that counting them
    // reads one row instead of the whole table.
    return {
        {"SELECT to_regnamespace(" + literal(s) + ") IS NOT NULL", "CREATE SCHEMA " + s},
        {"SELECT to_regclass(" + literal(names.tables) + ") IS NOT NULL",
         "CREATE TABLE " + names.tables +
             " (name text PRIMARY KEY, label text NOT NULL, signature text NOT NULL, "
             "keys text NOT NULL, version bigint NOT NULL DEFAULT 0, "
             "records bigint NOT NULL DEFAULT 0)"},
        {"SELECT to_regprocedure(" + literal(s + ".vetdocs_changed()") + ") IS NOT NULL",
         "CREATE FUNCTION " + s +
             ".vetdocs_changed() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER "
             "SET search_path = pg_catalog AS $f$ DECLARE v bigint; n bigint := 0; BEGIN "
             "IF TG_OP = 'INSERT' THEN SELECT count(*) INTO n FROM changed_rows; "
             "ELSIF TG_OP = 'DELETE' THEN SELECT -count(*) INTO n FROM changed_rows; END IF; "
             "UPDATE " +
             names.tables +
             " SET version = version + 1, records = CASE WHEN TG_OP = 'TRUNCATE' THEN 0 "
             "ELSE records + n END WHERE name = TG_TABLE_NAME RETURNING version INTO v; "
             "PERFORM pg_notify('" +
             kChannel +
             "', TG_TABLE_SCHEMA || '.' || TG_TABLE_NAME || ' ' || v); "
             "RETURN NULL; END $f$"},
        {"SELECT to_regprocedure(" + literal(s + ".vetdocs_scan_behind()") + ") IS NOT NULL",
         "CREATE FUNCTION " + s +
             ".vetdocs_scan_behind() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER "
             "SET search_path = pg_catalog AS $f$ BEGIN "
             "EXECUTE format('DELETE FROM %I.%I WHERE pos = $1', TG_TABLE_SCHEMA, "
             "TG_TABLE_NAME || '_scan_fields') USING NEW.pos; RETURN NULL; END $f$"},
    };
}

QByteArray indexName(const PgNames& names, int key) {
    return pgQuoted(names.table + QStringLiteral("_key") + QString::number(key));
}

namespace {

QByteArray uniqueName(const PgNames& names, int key) {
    return pgQuoted(names.table + QStringLiteral("_unique") + QString::number(key));
}

QByteArray absentName(const PgNames& names, int key) {
    return pgQuoted(names.table + QStringLiteral("_absent") + QString::number(key));
}

QByteArray keyIndexes(const PgNames& names, const TableDef& def) {
    QByteArray script;
    for (int key = 0; key < static_cast<int>(def.keys.size()); ++key) {
        const QByteArray k = 'k' + QByteArray::number(key);
        // Key order is the value, then the stored position.
        script += "CREATE INDEX " + indexName(names, key) + " ON " + names.records + " (" + k +
                  ", pos) WHERE " + k + " IS NOT NULL;";
        // The few records a key leaves out, so that counting those the key
        // holds needs no walk through it (see PgRecordStore::countBefore).
        script += "CREATE INDEX " + absentName(names, key) + " ON " + names.records +
                  " (pos) WHERE " + k + " IS NULL;";
        if (def.keys[key].unique)
            script += "CREATE UNIQUE INDEX " + uniqueName(names, key) + " ON " + names.records +
                      " (" + k + ") WHERE " + k + " IS NOT NULL;";
    }
    return script;
}

// The scan fields live in a narrow table of their own, one row per record
// with the revision they were cut from: a pass over them reads a sixth of
// the records' bytes, in a plain scan that goes through few of the
// server's shared buffers (a new server process pays for each one it
// touches). A writer that keeps them sets scan_rev to the revision it
// wrote; one that does not leaves scan_rev behind, which the small index
// T_stale finds, and the trigger drops the scan row gone out of date. A
// deleted record takes its scan row with it.
QByteArray scanScript(const PgNames& names) {
    return "CREATE TABLE " + names.scanFields + " (pos bigint PRIMARY KEY REFERENCES " +
           names.records +
           " (pos) ON DELETE CASCADE, rev bigint NOT NULL, scan bytea NOT NULL);"
           "CREATE INDEX " +
           pgQuoted(names.table + QStringLiteral("_stale")) + " ON " + names.records +
           " (pos) WHERE scan_rev IS DISTINCT FROM rev;"
           "CREATE TRIGGER " +
           pgQuoted(names.table + QStringLiteral("_scan_behind")) + " AFTER UPDATE ON " +
           names.records +
           " FOR EACH ROW WHEN (NEW.scan_rev IS DISTINCT FROM NEW.rev) EXECUTE FUNCTION " +
           pgQuoted(names.schema) + ".vetdocs_scan_behind();";
}

}  // namespace

QByteArray historyScript(const PgNames& names) {
    return "CREATE TABLE IF NOT EXISTS " + names.history +
           " (id bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, pos bigint NOT NULL, "
           "kind smallint NOT NULL, at timestamptz NOT NULL, station text NOT NULL, "
           "os_user text NOT NULL, image bytea, rev bigint, origin bigint);"
           "CREATE INDEX IF NOT EXISTS " +
           pgQuoted(names.table + QStringLiteral("_history_pos")) + " ON " + names.history +
           " (pos, id);"
           "CREATE INDEX IF NOT EXISTS " +
           pgQuoted(names.table + QStringLiteral("_history_deletions")) + " ON " + names.history +
           " (id) WHERE kind = 3;";
}

QByteArray tableScript(const PgNames& names, const TableDef& def) {
    // An identity column: a position is never given out twice, even after
    // the last record was deleted.
    QByteArray script = "CREATE TABLE " + names.records +
                        " (pos bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, "
                        "rev bigint NOT NULL DEFAULT 0, image bytea NOT NULL";
    for (int key = 0; key < static_cast<int>(def.keys.size()); ++key)
        script += ", k" + QByteArray::number(key) +
                  (def.layout->field(def.keys[key].field).type == FieldType::String ? " bytea"
                                                                                    : " bigint");
    script += (def.scanFields.empty() ? ");" : ", scan_rev bigint);" + scanScript(names)) +
              keyIndexes(names, def);
    const QByteArray function = pgQuoted(names.schema) + ".vetdocs_changed()";
    const auto trigger = [&](const char* suffix, const char* events, const char* rows) {
        return "CREATE TRIGGER " + pgQuoted(names.table + QLatin1String(suffix)) + " AFTER " +
               events + " ON " + names.records + rows + " FOR EACH STATEMENT EXECUTE FUNCTION " +
               function + ';';
    };
    // Each with the rows it added or took away, for the count.
    script += trigger("_inserted", "INSERT", " REFERENCING NEW TABLE AS changed_rows") +
              trigger("_deleted", "DELETE", " REFERENCING OLD TABLE AS changed_rows") +
              trigger("_changed", "UPDATE OR TRUNCATE", "");
    if (def.keepsHistory) script += historyScript(names);
    return script;
}

QByteArray rebuildKeysScript(const PgNames& names, const TableDef& def) {
    const QByteArray schema = pgQuoted(names.schema) + '.';
    QByteArray script;
    for (int key = 0; key < static_cast<int>(def.keys.size()); ++key)
        script += "DROP INDEX IF EXISTS " + schema + indexName(names, key) +
                  "; DROP INDEX IF EXISTS " + schema + uniqueName(names, key) +
                  "; DROP INDEX IF EXISTS " + schema + absentName(names, key) + ';';
    return script + keyIndexes(names, def);
}

}  // namespace PgSchema
