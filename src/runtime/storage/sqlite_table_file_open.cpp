#include <QDir>
#include <QFileInfo>

#include "runtime/storage/file_probe.h"
#include "runtime/storage/file_schema.h"
#include "runtime/storage/sqlite_connection.h"
#include "runtime/storage/sqlite_damage.h"
#include "runtime/storage/sqlite_table_file.h"
#include "runtime/storage/storage_error.h"
#include "runtime/storage/storage_hooks.h"

namespace {

// Files other stations share: a rollback journal (data folders may sit on
// network shares) and every commit on the disk before it counts.
constexpr const char* kSharedPragmas =
    "PRAGMA main.journal_mode = DELETE; PRAGMA main.synchronous = FULL;";
// A scratch file nobody else opens: no waiting for the disk, and room in
// memory for many records at once.
constexpr const char* kScratchPragmas =
    "PRAGMA main.journal_mode = MEMORY; PRAGMA main.synchronous = OFF; "
    "PRAGMA main.cache_size = -16384;";

// Every connection to a file of the table: data-folder files lock through
// the file server, since other stations may share them.
int openConnection(const TableDef& def, const QString& path, int flags, sqlite3*& db) {
    return SqliteConnection::open(path, flags, def.sharedByStations, db);
}

// A read-only folder refuses the journal, and so every change, even when
// the file itself may be written.
bool writeRefused(const QString& path) {
    const QFileInfo file(path);
    return StorageHooks::denyWrite(path) || !file.isWritable() ||
           !QFileInfo(file.absolutePath()).isWritable();
}

QString creationErrorText(const QString& path, int result) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("папка «%1» не найдена").arg(QDir::toNativeSeparators(folder));
    return storageErrorText(result);
}

int insertMeta(sqlite3* db, const TableDef& def) {
    sqlite3_stmt* meta = nullptr;
    int rc = sqlite3_prepare_v2(
        db, "INSERT INTO meta SELECT ?1, ?2, ?3 WHERE NOT EXISTS (SELECT 1 FROM meta)", -1, &meta,
        nullptr);
    if (rc == SQLITE_OK) {
        const QByteArray texts[] = {def.layout->label().toUtf8(), def.layout->signature().toUtf8(),
                                    FileSchema::keysSignature(def).toUtf8()};
        for (int i = 0; i < 3; ++i)
            sqlite3_bind_text(meta, i + 1, texts[i].constData(), -1, SQLITE_TRANSIENT);
        rc = sqlite3_step(meta) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
    }
    sqlite3_finalize(meta);
    return rc;
}

// Makes an empty file the table's. Another station may be doing the same
// at this moment: whoever comes second finds everything in place.
int createSchema(sqlite3* db, const TableDef& def) {
    const QByteArray script =
        "PRAGMA journal_mode = DELETE; BEGIN IMMEDIATE;" + FileSchema::creationScript(def);
    int rc = sqlite3_exec(db, script.constData(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = insertMeta(db, def);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc;
}

// The connection to a file to be created.
sqlite3* connectNew(const TableDef& def, const QString& path, const QString& messageName,
                    ErrorManager& errors, int& result) {
    sqlite3* db = nullptr;
    result = StorageHooks::denyWrite(path)
                 ? SQLITE_READONLY
                 : openConnection(def, path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, db);
    if (result != SQLITE_OK)
        errors.report(ErrorCode::CreateError, messageName, creationErrorText(path, result));
    return db;
}

// The connection to an existing file: read-only when write access is
// refused, after "Access Denied" unless the table is only read anyway, or
// after "Файл повреждён" when the check found the file damaged. Null after
// a fatal message.
sqlite3* connect(const TableDef& def, const QString& path, const QString& messageName, TableUse use,
                 ErrorManager& errors, bool& readOnly, int& result) {
    const std::optional<QString> damage = SqliteDamage::found(path);
    sqlite3* db = nullptr;
    readOnly = damage || writeRefused(path) ||
               openConnection(def, path, SQLITE_OPEN_READWRITE, db) != SQLITE_OK;
    // SQLite opens a write-protected file read-only without a word.
    if (db && sqlite3_db_readonly(db, "main") == 1) readOnly = true;
    if (!readOnly) return db;
    if (damage)
        errors.report(
            ErrorCode::Damaged, messageName,
            (damage->isEmpty() ? QString() : QStringLiteral("Найдено: ") + *damage + u'|') +
                salvageAdvice(def, path));
    else if (use != TableUse::Read)
        errors.report(ErrorCode::AccessDenied, messageName, {});
    if (db) return db;
    result = openConnection(def, path, SQLITE_OPEN_READONLY, db);
    if (result != SQLITE_OK)
        reportStorageError(errors, ErrorCode::OpenError, messageName, result, def, path);
    return db;
}

// The file is never touched; the user is told how to go on without losing it.
QString foreignFileHint(const QString& path) {
    return QStringLiteral(
               "|Файл %1 оставлен как есть. Чтобы начать с новой пустой таблицы, "
               "переименуйте или перенесите его")
        .arg(QDir::toNativeSeparators(path));
}

}  // namespace

QString SqliteTableFile::foreignReason(sqlite3* db, const TableDef& def, int* result) {
    const QString label = def.layout->label();
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT label, signature, keys FROM main.meta", -1, &statement, nullptr);
    // Finalized after meta has let go of it.
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owner(statement, sqlite3_finalize);
    SqlStatement meta(statement, sqlite3_errcode(db));
    const int rc = meta.step();
    if (result) *result = rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
    // Not a database, or one without our "meta".
    if (rc == SQLITE_NOTADB || rc == SQLITE_ERROR || rc == SQLITE_DONE)
        return QStringLiteral("файл не является таблицей %1").arg(label);
    if (rc != SQLITE_ROW) return storageErrorText(rc);
    if (meta.text(0) != label)
        return QStringLiteral("файл принадлежит таблице %1, а не %2").arg(meta.text(0), label);
    if (meta.text(1) != def.layout->signature())
        return QStringLiteral("записи файла устроены иначе, чем записи таблицы %1").arg(label);
    if (meta.text(2) != FileSchema::keysSignature(def))
        return QStringLiteral("ключи файла не совпадают с ключами таблицы %1").arg(label);
    return {};
}

int SqliteTableFile::pageCount(qint64& pages) {
    SqlStatement count = prepare("PRAGMA main.page_count");
    const int rc = count.step();
    if (rc != SQLITE_ROW) return rc;
    pages = count.integer(0);
    return SQLITE_OK;
}

std::unique_ptr<TableFile> SqliteTableFile::open(const TableDef& def, const QString& path,
                                                 const QString& messageName, TableUse use,
                                                 ErrorManager& errors, int& result) {
    result = SQLITE_OK;
    const FileProbe::Kind kind = FileProbe::kind(path);
    if (const QString refusal = FileProbe::refusal(kind, path); !refusal.isEmpty()) {
        result = SQLITE_CANTOPEN;
        errors.report(ErrorCode::OpenError, messageName, refusal);
        return nullptr;
    }
    const bool missing = kind == FileProbe::Kind::Missing;
    if (missing && !createsTable(use)) return standIn(def, messageName, errors, result);
    bool readOnly = false;
    sqlite3* db = missing ? connectNew(def, path, messageName, errors, result)
                          : connect(def, path, messageName, use, errors, readOnly, result);
    if (!db) return nullptr;
    std::unique_ptr<SqliteTableFile> file(
        new SqliteTableFile(db, def, path, messageName, errors, readOnly));
    // Reading the size rolls back a change a crash cut short (a hot
    // journal) before the file is judged.
    qint64 pages = 0;
    result = file->pageCount(pages);
    if (result != SQLITE_OK && result != SQLITE_NOTADB) {
        file->report(ErrorCode::OpenError, result);
        return nullptr;
    }
    // Empty: new, or a creation cut short and now rolled back.
    if (result == SQLITE_OK && pages == 0) {
        if (!createsTable(use) || readOnly) return standIn(def, messageName, errors, result);
        result = createSchema(db, def);
        if (result != SQLITE_OK) {
            errors.report(ErrorCode::CreateError, messageName, creationErrorText(path, result));
            return nullptr;
        }
        file->execute(use == TableUse::Scratch ? kScratchPragmas : kSharedPragmas);
        file->addInitialRecords();
        return file;
    }
    // Not a database at all is judged with the rest.
    int rc = SQLITE_OK;
    if (const QString reason = foreignReason(db, def, &rc); !reason.isEmpty()) {
        const bool foreign = rc == SQLITE_OK || rc == SQLITE_NOTADB || rc == SQLITE_ERROR;
        result = foreign ? SQLITE_NOTADB : rc;
        // A damaged file may still hold much that can be saved; one that is
        // not a database at all may be a damaged one too.
        const QString hint = (rc & 0xFF) == SQLITE_CORRUPT ? QString() : foreignFileHint(path);
        reportStorageError(errors, ErrorCode::OpenError, messageName, rc, def, path,
                           foreign ? reason + hint : reason);
        return nullptr;
    }
    result = SQLITE_OK;
    file->execute(use == TableUse::Scratch ? kScratchPragmas : kSharedPragmas);
    return file;
}

std::unique_ptr<TableFile> SqliteTableFile::standIn(const TableDef& def, const QString& messageName,
                                                    ErrorManager& errors, int& result) {
    sqlite3* db = nullptr;
    result = SqliteConnection::open(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE, false, db);
    if (result == SQLITE_OK) result = createSchema(db, def);
    if (result != SQLITE_OK) {
        sqlite3_close(db);
        errors.report(ErrorCode::OpenError, messageName, storageErrorText(result));
        return nullptr;
    }
    std::unique_ptr<SqliteTableFile> file(
        new SqliteTableFile(db, def, QString(), messageName, errors, false));
    file->addInitialRecords();
    file->readOnly_ = true;
    file->records_.setReadOnly();
    return file;
}

void SqliteTableFile::addInitialRecords() {
    if (!def_.initialRecords) return;
    // Two stations creating the file at once must not both add them.
    if (begin() != SQLITE_OK) return;
    qint64 existing = 0;
    int rc = records().count(existing);
    for (const QByteArray& image : def_.initialRecords()) {
        qint64 position = 0;
        if (rc != SQLITE_OK || existing > 0) break;
        rc = records().insert(image, position);
    }
    if (rc == SQLITE_OK) rc = commit();
    if (rc != SQLITE_OK) rollback();
}
