/*
 * Supplies the storage tests with small table definitions and with tools that work on table files.
 * Each record layout is a function-local static, so the layout pointer in any TableDef built here
 * stays valid for the whole run. makeNotes writes through TableAccess in one transaction, while
 * alterFile, dropIndex and damagePage bypass it and open the file with sqlite3 directly.
 * isFileOpen reads /proc/self/fd and so only finds anything where that Linux directory exists.
 */
#include "storage_support.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "runtime/storage/table_access.h"

namespace Note {

// Every def() and historyDef() call shares this one instance; a TableDef stores only its address.
const RecordLayout& layout() {
    static const RecordLayout l(QStringLiteral("NOTE"), QStringLiteral("NOT"),
                                {{"NUM", FieldType::Decimal, 5},
                                 {"DAY", FieldType::Long, 0},
                                 {"NAME", FieldType::String, 20},
                                 {"BODY", FieldType::String, 300},
                                 {"FLAG", FieldType::Byte, 0}});
    return l;
}

TableDef def(std::function<QString()> path) {
    // The three keys are listed in Key enum order (ByNum, ByName, ByDay), so a Key value is the
    // index of its key here; priming a record sets BODY to "новая".
    return TableDef{&layout(),
                    {{QStringLiteral("NOT:K1"), NUM, false, false, QStringLiteral("По номеру")},
                     {QStringLiteral("NOT:K2"), NAME, false, false, QStringLiteral("По имени")},
                     {QStringLiteral("NOT:K3"), DAY, false, false, QStringLiteral("По дате")}},
                    path,
                    [] { return QStringLiteral("NOTE"); },
                    [](RecordBuffer& r) { r.setText(BODY, u"новая"); },
                    {},
                    QStringLiteral("Нет папки"),
                    QStringLiteral("Папка с данными не выбрана.")};
}

TableDef historyDef(std::function<QString()> path) {
    TableDef d = def(std::move(path));
    d.keepsHistory = true;
    return d;
}

}  // namespace Note

namespace {

const RecordLayout& orgLayout() {
    static const RecordLayout l(QStringLiteral("ORG"), QStringLiteral("ORG"),
                                {{"KOD", FieldType::Decimal, 2}, {"NAME", FieldType::String, 20}});
    return l;
}
const RecordLayout& deptLayout() {
    static const RecordLayout l(QStringLiteral("DEPT"), QStringLiteral("DEP"),
                                {{"KOD", FieldType::Decimal, 2}, {"NAME", FieldType::String, 20}});
    return l;
}
const RecordLayout& staffLayout() {
    static const RecordLayout l(QStringLiteral("STAFF"), QStringLiteral("STF"),
                                {{"DEPT", FieldType::String, 20}, {"NAME", FieldType::String, 20}});
    return l;
}

// The location is asked with the lower-cased label ("ORG" gives location("org")) once, here, and
// the resulting path is captured, so the table's path does not follow later changes behind
// location.
TableDef at(const std::function<QString(const QString&)>& location, const RecordLayout& layout,
            std::vector<KeyDef> keys) {
    const QString path = location(layout.label().toLower());
    const QString name = layout.label();
    return TableDef{
        &layout, std::move(keys), [path] { return path; }, [name] { return name; }, {}, {}, {}};
}

}  // namespace

// Of the keys here, only ORG:K1 has both flags set to true. The first relation looks DEPT up
// through Dept::ByKod; the second passes key 0, which is STF:K1, the only STAFF key.
Schema orgSchema(const std::function<QString(const QString& name)>& location) {
    Schema s;
    s.tables.push_back(
        at(location, orgLayout(),
           {{QStringLiteral("ORG:K1"), Org::KOD, true, true, QStringLiteral("По коду")}}));
    s.tables.push_back(
        at(location, deptLayout(),
           {{QStringLiteral("DEP:K1"), Dept::KOD, false, false, QStringLiteral("DEP:K1")},
            {QStringLiteral("DEP:K2"), Dept::NAME, false, false, QStringLiteral("DEP:K2")}}));
    s.tables.push_back(
        at(location, staffLayout(),
           {{QStringLiteral("STF:K1"), Staff::DEPT, false, false, QStringLiteral("STF:K1")}}));
    s.relations.push_back(
        {QStringLiteral("ORG"), QStringLiteral("DEPT"), Org::KOD, Dept::KOD, Dept::ByKod});
    s.relations.push_back(
        {QStringLiteral("DEPT"), QStringLiteral("STAFF"), Dept::NAME, Staff::DEPT, 0});
    return s;
}

// With count 3 the numbers are 999, 998, 997. The lambda stops at the first failed insert and
// returns false, so that transaction fails the ASSERT. Errors are checked after close(), so
// messages raised while closing count too. A failed ASSERT_TRUE only leaves this function; the
// caller keeps running with the failure recorded.
void makeNotes(const TableDef& def, int count) {
    RecordingErrorManager errors;
    TableAccess notes(def, errors);
    ASSERT_TRUE(notes.open());
    ASSERT_TRUE(notes.transaction([&] {
        for (int i = 1; i <= count; ++i) {
            notes.prime();
            notes.record().setInteger(Note::NUM, 1000 - i);
            notes.record().setText(Note::NAME, QStringLiteral("Имя %1").arg(i % 7));
            notes.record().setInteger(Note::DAY, 80000 + i % 11);
            if (!notes.insert()) return false;
        }
        return true;
    }));
    notes.close();
    ASSERT_TRUE(errors.messages.empty());
}

// An unreadable file and an empty file both give an empty array.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// The file is opened without SQLITE_OPEN_CREATE, so a missing file is not made. If that open
// fails, exec fails and qFatal stops the process; this happens only after the handle is closed.
void alterFile(const QString& path, const char* statement) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const int rc = sqlite3_exec(db, statement, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    if (rc != SQLITE_OK) qFatal("cannot run %s on %s", statement, qPrintable(path));
}

void dropIndex(const QString& path, const char* index) {
    alterFile(path, (QByteArray("DROP INDEX ") + index).constData());
}

// The root page number is 1-based, so for rootpage 3 and a page size of 4096 bytes 8192 to 12287
// are overwritten with 0xFF. The sqlite handle is closed before the raw write. Bytes 24 to 27 of
// the header hold the change counter, big-endian; only its last byte is incremented, wrapping
// without carry, which still changes the value.
void damagePage(const QString& path, const char* object) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT rootpage, (SELECT page_size FROM pragma_page_size) "
                       "FROM sqlite_master WHERE name = ?1",
                       -1, &query, nullptr);
    sqlite3_bind_text(query, 1, object, -1, SQLITE_STATIC);
    const bool found = sqlite3_step(query) == SQLITE_ROW;
    const qint64 page = found ? sqlite3_column_int64(query, 0) : 0;
    const qint64 pageSize = found ? sqlite3_column_int64(query, 1) : 0;
    sqlite3_finalize(query);
    sqlite3_close(db);
    if (!found) qFatal("no %s in %s", object, qPrintable(path));

    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) qFatal("cannot write %s", qPrintable(path));
    file.seek((page - 1) * pageSize);
    file.write(QByteArray(pageSize, '\xFF'));
    // The file change counter: connections keep their cached pages while it
    // stays the same.
    file.seek(24);
    QByteArray counter = file.read(4);
    counter[3] = static_cast<char>(counter[3] + 1);
    file.seek(24);
    file.write(counter);
}

// The canonical path resolves symlinks in the given path, so that it can match the fully resolved
// targets of the fd links; where /proc/self/fd is absent, the listing is empty and the result is
// false.
bool isFileOpen(const QString& path) {
    const QString target = QFileInfo(path).canonicalFilePath();
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QFileInfo& fd : fds.entryInfoList(QDir::Files | QDir::System))
        if (fd.symLinkTarget() == target) return true;
    return false;
}
