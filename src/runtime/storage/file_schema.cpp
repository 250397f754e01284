/*
 * Builds the SQL text that creates a table file's tables, indexes and history columns, and turns
 * history times into text and back. creationScript() uses indexStatement() for each key, so an
 * index made on its own has the same text as one made with the table. historyScript() works on an
 * attached schema by putting the quoted schema name before every table, trigger and index name.
 * parseTime() and formatTime() use the same UTC layout that kNow writes.
 */
#include "runtime/storage/file_schema.h"

namespace FileSchema {

QString keysSignature(const TableDef& def) {
    QStringList keys;
    for (const KeyDef& key : def.keys)
        keys << def.layout->qualifiedName(key.field) +
                    (key.unique ? QStringLiteral("!") : QString());
    // Each key becomes its qualified field name, with "!" added when the key is unique, joined by
    // ";". For two keys where only the second is unique, the form is first;second!.
    return keys.join(u';');
}

QByteArray indexStatement(const TableDef& def, int key) {
    const QByteArray n = QByteArray::number(key);
    // The index is partial: records whose key column is NULL (an absent key) are left out, so a
    // unique key only constrains records that hold it. For key 1 the text is CREATE [UNIQUE] INDEX
    // IF NOT EXISTS key1 ON records (k1) WHERE k1 IS NOT NULL;
    return QByteArray("CREATE ") + (def.keys[key].unique ? "UNIQUE " : "") +
           "INDEX IF NOT EXISTS key" + n + " ON records (k" + n + ") WHERE k" + n + " IS NOT NULL;";
}

QByteArray creationScript(const TableDef& def) {
    // AUTOINCREMENT: a position is never given out twice, even after the
    // last record was deleted.
    QByteArray script =
        "CREATE TABLE IF NOT EXISTS meta (label TEXT NOT NULL, signature TEXT NOT NULL, "
        "keys TEXT NOT NULL);"
        "CREATE TABLE IF NOT EXISTS records (pos INTEGER PRIMARY KEY AUTOINCREMENT, "
        "image BLOB NOT NULL";
    // No type is declared for k0, k1 ..., so SQLite stores whichever value a key gives, integer or
    // text.
    for (int key = 0; key < static_cast<int>(def.keys.size()); ++key)
        script += ", k" + QByteArray::number(key);
    script += ");";
    for (int key = 0; key < static_cast<int>(def.keys.size()); ++key)
        script += indexStatement(def, key);
    return script;
}

QByteArray historyScript(const QByteArray& schema) {
    // For schema main this prefix is "main". followed by the table name.
    const QByteArray s = '"' + schema + "\".";
    // This expects a records table without rev, because SQLite's ADD COLUMN fails when the column
    // already exists.
    return "ALTER TABLE " + s +
           "records ADD COLUMN rev INTEGER NOT NULL DEFAULT 0;"
           // An older program version writes without raising the revision.
           "CREATE TRIGGER IF NOT EXISTS " +
           s +
           "records_rev AFTER UPDATE OF image ON records WHEN new.rev = old.rev "
           "BEGIN UPDATE records SET rev = old.rev + 1 WHERE pos = new.pos; END;"
           "CREATE TABLE IF NOT EXISTS " +
           s +
           "history (id INTEGER PRIMARY KEY AUTOINCREMENT, pos INTEGER NOT NULL, "
           "kind INTEGER NOT NULL, at TEXT NOT NULL, station TEXT NOT NULL, os_user TEXT NOT NULL, "
           "image BLOB, rev INTEGER, origin INTEGER);"
           "CREATE INDEX IF NOT EXISTS " +
           s +
           "history_pos ON history (pos, id);"
           "CREATE INDEX IF NOT EXISTS " +
           s + "history_deletions ON history (id) WHERE kind = 3;";
}

// "2024-07-15 10:32:05.123" by hand: QDateTime::fromString takes tens of
// microseconds, and a list of deletions reads thousands of these.
QDateTime parseTime(QByteArrayView text) {
    // Reads digits at fixed offsets. A field that lies past the end of the text reads as 0, which
    // yields an invalid date or time instead of reading out of bounds.
    const auto number = [&](qsizetype at, qsizetype length) {
        return text.size() >= at + length ? text.sliced(at, length).toInt() : 0;
    };
    return QDateTime(QDate(number(0, 4), number(5, 2), number(8, 2)),
                     QTime(number(11, 2), number(14, 2), number(17, 2), number(20, 3)), Qt::UTC);
}

QString formatTime(const QDateTime& at) {
    // Writes milliseconds in UTC, in the same layout that parseTime reads and kNow writes.
    return at.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

}  // namespace FileSchema
