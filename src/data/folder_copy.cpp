/*
 * Copies the shared tables of one data folder into another. run() chains four steps, each giving a
 * reason to stop; the first reason ends the run, and undoCreation() removes whatever this object
 * made. openTables() opens each source for reading and each target for change, and attaches every
 * later target to the first one, root_, so that one transaction covers all of them. copyAll()
 * notes each source's data version, begins the transaction and copies table by table. Each copy is
 * checked against the source before commit. failed() turns a store result into a message and keeps
 * the code for result().
 */
#include "data/folder_copy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "data/data_folder.h"
#include "data/schema.h"
#include "runtime/storage/pg_location.h"
#include "runtime/storage/storage_error.h"

// One source and target pair. sourceVersion is read before the transaction, to notice writers
// during the copy. copied holds what TableCopy read from the source.
struct FolderCopy::Table {
    const TableDef* def = nullptr;
    QString sourcePath;
    QString targetPath;
    std::unique_ptr<TableFile> source;
    std::unique_ptr<TableFile> target;
    // The target's records in the connection of the one transaction.
    RecordStore* into = nullptr;
    qint64 sourceVersion = 0;
    TableContent copied;
};

namespace {

QString shown(const QString& path) {
    // A server is shown through storeDisplayName; a disk path with the platform's separators.
    if (PgLocation::isServer(path)) return storeDisplayName(path);
    return QDir::toNativeSeparators(path);
}

// A folder's path made absolute; a server's URI as it is.
QString absolute(const QString& folder) {
    // Made absolute so that the checks and the removal in undoCreation() do not depend on the
    // current folder.
    return PgLocation::isServer(folder) ? folder : QFileInfo(folder).absoluteFilePath();
}

bool isCertificates(const TableDef& def) {
    return def.layout->label() == QLatin1String("FORMA3");
}

}  // namespace

FolderCopy::FolderCopy(const QString& from, const QString& to, ErrorManager& errors)
    : from_(absolute(from)), to_(absolute(to)), errors_(errors) {}

FolderCopy::~FolderCopy() = default;

std::optional<QString> FolderCopy::run(FolderCopySummary& summary) {
    std::optional<QString> why = checkFolders();
    if (!why) why = prepareDestination();
    if (!why) why = openTables();
    if (!why) why = copyAll(summary);
    if (why) undoCreation();
    return why;
}

std::optional<QString> FolderCopy::checkFolders() const {
    // The checks run in order: the source folder exists (disk only); both paths pass
    // DataFolder::refusal; the source holds forma3; and the two sides differ. Server targets are
    // compared by URI text.
    if (!PgLocation::isServer(from_) && !QFileInfo(from_).isDir())
        return QStringLiteral("папка-источник «%1» не найдена").arg(shown(from_));
    for (const QString& folder : {from_, to_})
        if (auto refused = DataFolder::refusal(folder)) return refused;
    if (TableFile::isMissing(DataFolder::tableFile(from_, QStringLiteral("FORMA3"))))
        return QStringLiteral("в папке-источнике «%1» нет файла свидетельств forma3.dat")
            .arg(shown(from_));
    if (PgLocation::isServer(to_)) {
        if (to_ == from_)
            return QStringLiteral("источник и назначение — одна и та же БД (%1)").arg(shown(from_));
        return std::nullopt;
    }
    const QFileInfo to(to_);
    if (to.exists() && !to.isDir()) return QStringLiteral("«%1» — не папка").arg(shown(to_));
    // Canonical paths resolve links and "..", so two spellings of one folder are caught. This is
    // compared only when the target exists, since a missing path has no canonical form.
    if (to.exists() && to.canonicalFilePath() == QFileInfo(from_).canonicalFilePath())
        return QStringLiteral("источник и назначение — одна и та же папка «%1»").arg(shown(from_));
    return std::nullopt;
}

std::optional<QString> FolderCopy::prepareDestination() {
    // A server's schema is made with its first table.
    if (PgLocation::isServer(to_) || QFileInfo::exists(to_)) return std::nullopt;
    if (!QDir().mkpath(to_)) return QStringLiteral("не удалось создать папку «%1»").arg(shown(to_));
    madeFolder_ = true;
    return std::nullopt;
}

// The certificates always; another table of the folder when either side
// holds its file, so that the destination ends up as the source is.
std::optional<QString> FolderCopy::openTables() {
    for (const TableDef& def : vetdocsSchema().tables) {
        // Only tables marked sharedByStations belong to a data folder; the work-folder tables are
        // left alone.
        if (!def.sharedByStations) continue;
        Table table;
        table.def = &def;
        table.sourcePath = DataFolder::tableFile(from_, def.layout->label());
        table.targetPath = DataFolder::tableFile(to_, def.layout->label());
        const bool targetHeld = !TableFile::isMissing(table.targetPath);
        // A permit table missing on both sides is skipped. Certificates are opened even when the
        // target lacks them, since the source was checked to hold them.
        if (!isCertificates(def) && !targetHeld && TableFile::isMissing(table.sourcePath)) continue;
        int rc = SQLITE_OK;
        table.source = TableFile::open(def, table.sourcePath, shown(table.sourcePath),
                                       TableUse::Read, errors_, rc);
        if (!table.source) return failed(rc, shown(table.sourcePath));
        // Noted before the open, because opening for change may create the file even if a later
        // step fails.
        if (!targetHeld) madeFiles_.push_back(table.targetPath);
        table.target = TableFile::open(def, table.targetPath, shown(table.targetPath),
                                       TableUse::Change, errors_, rc);
        if (!table.target)
            return failed(rc,
                          QStringLiteral("в %1 не удалось записать").arg(shown(table.targetPath)));
        if (table.target->isReadOnly())
            return QStringLiteral("нет права записи в %1").arg(shown(table.targetPath));
        // The first target becomes root_ and uses its own records. Later targets are attached to
        // root_'s connection, and into points at the attached store.
        if (!root_) {
            root_ = table.target.get();
            table.into = &root_->records();
        } else if (!(table.into = root_->attach(def, table.targetPath, false, rc))) {
            return failed(rc, shown(table.targetPath));
        }
        tables_.push_back(std::move(table));
    }
    return std::nullopt;
}

std::optional<QString> FolderCopy::copyAll(FolderCopySummary& summary) {
    for (Table& table : tables_)
        table.sourceVersion = table.source->dataVersion();
    const int begun = root_->begin();
    if (begun != SQLITE_OK) return failed(begun, shown(to_));
    for (Table& table : tables_) {
        if (auto why = copyTable(table)) {
            // The first failing table rolls the whole transaction back; run() then removes the
            // made files.
            root_->rollback();
            return why;
        }
    }
    const int committed = root_->commit();
    if (committed != SQLITE_OK) return failed(committed, shown(to_));
    // The summary is filled only after a successful commit. Certificates are assigned, while
    // permit counts add up over every non-certificate table.
    for (const Table& table : tables_) {
        if (isCertificates(*table.def)) {
            summary.certificates = table.copied.records;
            summary.historyEntries = table.copied.historyEntries;
        } else {
            summary.permits += table.copied.records;
        }
    }
    return std::nullopt;
}

std::optional<QString> FolderCopy::copyTable(Table& table) {
    // The target is checked, and cleared if replace is set, inside the transaction before anything
    // is copied.
    if (auto refused = refusal(table)) return refused;
    RecordStore& source = table.source->records();
    qint64 total = 0;
    int rc = source.count(total);
    if (rc != SQLITE_OK) return failed(rc, shown(table.sourcePath));
    const QString label = table.def->layout->label();
    // Progress reports this table's label and its source count taken before the copy.
    const auto told = [&](qint64 copied) {
        if (progress_) progress_(label, copied, total);
    };
    rc = TableCopy::copy(source, *table.into, told, table.copied);
    if (rc != SQLITE_OK)
        return failed(rc,
                      shown(table.sourcePath) + QStringLiteral(" → ") + shown(table.targetPath));
    TableContent written;
    rc = TableCopy::contentOf(*table.into, written);
    if (rc != SQLITE_OK) return failed(rc, shown(table.targetPath));
    qint64 after = 0;
    rc = source.count(after);
    if (rc != SQLITE_OK) return failed(rc, shown(table.sourcePath));
    // For example, 120 records read but 121 counted afterwards, or a changed data version, means
    // another station wrote to the source, and the copy is refused.
    if (after != table.copied.records || table.source->dataVersion() != table.sourceVersion)
        return QStringLiteral(
                   "во время копирования в %1 записывали: повторите, когда другие рабочие "
                   "места закончат")
            .arg(shown(table.sourcePath));
    // Reading the target back must give exactly the counts read from the source; otherwise nothing
    // is committed.
    if (written != table.copied)
        return QStringLiteral(
                   "копия %1 прочитана не такой, как источник (записей %2 из %3, записей "
                   "истории %4 из %5)")
            .arg(shown(table.targetPath))
            .arg(written.records)
            .arg(table.copied.records)
            .arg(written.historyEntries)
            .arg(table.copied.historyEntries);
    return std::nullopt;
}

// Inside the transaction, so that nobody adds records between the look and
// the copy.
std::optional<QString> FolderCopy::refusal(Table& table) {
    // A target counts as empty only with no records and no newest history entry; entries(0, 1,
    // ...) asks for just one. A target store without history is judged by its records alone.
    RecordStore& target = *table.into;
    qint64 records = 0;
    int rc = target.count(records);
    std::vector<HistoryEntry> newest;
    if (rc == SQLITE_OK && target.history()) rc = target.history()->entries(0, 1, newest);
    if (rc != SQLITE_OK) return failed(rc, shown(table.targetPath));
    if (records == 0 && newest.empty()) return std::nullopt;
    if (!replace_)
        return QStringLiteral(
                   "в папке назначения уже есть записи (%1: %2). Чтобы заменить их записями "
                   "источника, добавьте --replace")
            .arg(shown(table.targetPath))
            .arg(records);
    // Removed inside the open transaction, so a later failure's rollback brings the old records
    // back.
    rc = target.removeAll();
    if (rc != SQLITE_OK) return failed(rc, shown(table.targetPath));
    return std::nullopt;
}

std::optional<QString> FolderCopy::failed(int result, const QString& what) {
    // Keeps the store's code for result() and gives "<what>: <error text>".
    result_ = result;
    return what + QStringLiteral(": ") + storageErrorText(result);
}

void FolderCopy::undoCreation() {
    // The files are let go of before they are taken away.
    root_ = nullptr;
    tables_.clear();
    if (madeFolder_) {
        // The whole folder was made by this run, so the files in it go with it.
        QDir(to_).removeRecursively();
        return;
    }
    for (const QString& file : madeFiles_)
        QFile::remove(file);
}
