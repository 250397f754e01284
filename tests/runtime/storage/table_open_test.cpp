/*
 * Tests how TableAccess opens a table and what it reports when it cannot. TableOpen works on an
 * SQLite file "note.dat" in a temporary folder. TableOpenAnyStore runs once per store kind and
 * reaches the table through the store's location. In each fixture, the TableDef's path lambda
 * reads the fixture's path member whenever it is called, so reassigning path changes what a later
 * open asks for. RecordingErrorManager collects every message, and tests compare titles in order,
 * along with severity and text. WriteProtection and StorageHooks::setDenyWrite set up the
 * read-only cases.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "runtime/storage/storage_hooks.h"
#include "runtime/storage/table_access.h"
#include "storage_support.h"
#include "store_kind_fixture.h"
#include "support/temp_folder.h"

namespace {

// Write protection as the system gives it: permissions for a user, the
// immutable attribute for root, who ignores permissions. Lifted again when
// it goes.
class WriteProtection {
public:
    explicit WriteProtection(QString path) : path_(std::move(path)) {
        // Keeps read and execute only. Execute is still needed so that a protected folder can be
        // entered.
        QFile::setPermissions(
            path_, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
        // The exit status of chattr is not checked; holds() is what tells whether protection took
        // effect.
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path_});
    }
    ~WriteProtection() {
        // The immutable flag is lifted first, because while it is set even the permission change
        // below is refused. The mode restored is owner read, write and execute, not the file's
        // earlier mode.
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path_});
        QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // False when this machine lets the process write anyway.
    bool holds() const {
        const bool folder = QFileInfo(path_).isDir();
        // For a folder, the probe is creating a file inside it. For a file, it is opening that
        // file itself.
        QFile probe(folder ? path_ + QStringLiteral("/probe") : path_);
        // Append does not truncate, so probing a protected file that turns out to be writable
        // leaves its bytes intact.
        if (!probe.open(QIODevice::WriteOnly | QIODevice::Append)) return true;
        probe.close();
        // Only the folder probe created a file, so only that one is removed.
        if (folder) probe.remove();
        return false;
    }

private:
    QString path_;
};

using Titles = std::vector<QString>;

Titles titlesOf(const RecordingErrorManager& errors) {
    // Titles are kept in arrival order, so comparing whole vectors also checks the count and order
    // of messages.
    Titles t;
    for (const ErrorMessage& m : errors.messages)
        t.push_back(m.title);
    return t;
}

// Opening the files of SQLite tables as such.
class TableOpen : public ::testing::Test {
protected:
    // The deny hook is global state; clearing it keeps one test's refusal from reaching the next.
    void TearDown() override { StorageHooks::setDenyWrite({}); }

    // Every record, read in the order of a key.
    static std::vector<qint64> numbersInKeyOrder(TableAccess& notes, int key) {
        std::vector<qint64> numbers;
        // A single page of up to 1000 records covers the 300-record tables used here. A failed
        // read shows up as an empty vector.
        for (const StoredRecord& r : notes.read({key, false, {}, {}, 1000})) {
            notes.load(r);
            numbers.push_back(notes.record().integer(Note::NUM));
        }
        return numbers;
    }

    Titles titles() const { return titlesOf(errors); }

    TempFolder folder;
    QString path = folder.file(QStringLiteral("note.dat"));
    // The lambda captures this, so it returns whatever path holds when the table asks.
    TableDef def = Note::def([this] { return path; });
    RecordingErrorManager errors;
};

// Opening a table, whichever store holds it.
class TableOpenAnyStore : public StoreTest {
protected:
    void TearDown() override { StorageHooks::setDenyWrite({}); }

    Titles titles() const { return titlesOf(errors); }

    // For SQLite, location gives the note file; for PostgreSQL, it gives the schema-qualified
    // name.
    QString path = location(QStringLiteral("note"));
    TableDef def = Note::def([this] { return path; });
    RecordingErrorManager errors;
};

TEST_F(TableOpen, BlankPathShowsTheFatalMessageAndCreatesNothing) {
    path.clear();
    TableAccess notes(def, errors);
    EXPECT_FALSE(notes.open());
    EXPECT_FALSE(notes.isOpen());
    ASSERT_EQ(errors.messages.size(), 1u);
    EXPECT_EQ(errors.messages[0].severity, Severity::Fatal);
    EXPECT_EQ(errors.messages[0].title, def.noPathTitle);
    EXPECT_EQ(errors.messages[0].text, def.noPathText);
    // Hidden entries are listed too, so a stray journal or lock file would also fail the check.
    EXPECT_TRUE(
        QDir(folder.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

TEST_F(TableOpen, MissingOrEmptyFileIsCreatedSilently) {
    // The same steps run for a missing file and a zero-length one. Both must open empty, keep an
    // inserted record across close and reopen, and raise no message.
    for (bool emptyFileFirst : {false, true}) {
        QFile::remove(path);
        if (emptyFileFirst) {
            QFile empty(path);
            ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
        }
        TableAccess notes(def, errors);
        ASSERT_TRUE(notes.open()) << emptyFileFirst;
        EXPECT_TRUE(QFile::exists(path));
        EXPECT_EQ(notes.count(), 0);
        notes.prime();
        EXPECT_TRUE(notes.insert());
        notes.close();
        EXPECT_TRUE(notes.open());
        EXPECT_EQ(notes.count(), 1);
        EXPECT_TRUE(errors.messages.empty()) << emptyFileFirst;
    }
}

TEST_F(TableOpen, MissingFolderIsACreationError) {
    path = folder.file(QStringLiteral("nowhere/note.dat"));
    TableAccess notes(def, errors);
    EXPECT_FALSE(notes.open());
    ASSERT_EQ(titles(), Titles{"File Creation Error"});
    EXPECT_EQ(errors.messages[0].severity, Severity::Fatal);
    // The message must name both the missing folder and the table, and no file may be left behind.
    EXPECT_TRUE(errors.messages[0].text.contains(QStringLiteral("nowhere")))
        << errors.messages[0].text.toStdString();
    EXPECT_TRUE(errors.messages[0].text.contains(QStringLiteral("NOTE")));
    EXPECT_FALSE(QFile::exists(path));
}

// Files that are not this table's: refused with a clear reason, never
// written to.
TEST_F(TableOpen, ForeignFilesAreRefusedAndLeftUntouched) {
    const auto writeFile = [this](const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    const auto sqliteFile = [this](const char* sql) {
        sqlite3* db = nullptr;
        // The return code of sqlite3_open is ignored, but the script must run, so a failed open
        // still fails the case.
        sqlite3_open(path.toUtf8().constData(), &db);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    };
    // Writes one record through TableAccess with a changed layout or key set. The file is then a
    // genuine table file that differs from NOTE in one respect only.
    const auto tableFile = [this](const RecordLayout& layout, std::vector<KeyDef> keys) {
        TableDef other = def;
        other.layout = &layout;
        other.keys = std::move(keys);
        other.startValues = {};  // they fill the notes' fields, which this layout lacks
        TableAccess access(other, errors);
        ASSERT_TRUE(access.open());
        access.prime();
        ASSERT_TRUE(access.insert());
    };
    static const RecordLayout otherTable(QStringLiteral("MEMO"), QStringLiteral("NOT"),
                                         {{"NUM", FieldType::Decimal, 5}});
    // Keeps the table name NOTE with a single NUM field, so only the record layout can be the
    // mismatch.
    static const RecordLayout otherLayout(QStringLiteral("NOTE"), QStringLiteral("NOT"),
                                          {{"NUM", FieldType::Decimal, 6}});
    struct Case {
        const char* name;
        std::function<void()> make;
        QString reason;
    };
    const Case cases[] = {
        {"a text file", [&] { writeFile(QByteArray("Hello, world\n").repeated(400)); },
         "файл не является таблицей NOTE"},
        {"a short binary file", [&] { writeFile(QByteArray(7, '\x01')); },
         "файл не является таблицей NOTE"},
        {"an SQLite file of another program",
         [&] {
             sqliteFile(
                 "CREATE TABLE accounts (id INTEGER, sum REAL); INSERT INTO accounts VALUES (1, "
                 "2.5);");
         },
         "файл не является таблицей NOTE"},
        {"a file of another table", [&] { tableFile(otherTable, {}); },
         "файл принадлежит таблице MEMO, а не NOTE"},
        {"a file of another record layout", [&] { tableFile(otherLayout, {}); },
         "записи файла устроены иначе, чем записи таблицы NOTE"},
        {"a file with other keys", [&] { tableFile(Note::layout(), {def.keys[0]}); },
         "ключи файла не совпадают с ключами таблицы NOTE"},
    };
    for (const Case& c : cases) {
        QFile::remove(path);
        c.make();
        // Messages are cleared after make, because tableFile opens a table of its own and any
        // message it raises is not part of the check.
        errors.messages.clear();
        const QByteArray before = fileBytes(path);
        TableAccess notes(def, errors);
        EXPECT_FALSE(notes.open()) << c.name;
        EXPECT_FALSE(notes.isOpen()) << c.name;
        ASSERT_EQ(titles(), Titles{"File Access Error"}) << c.name;
        EXPECT_EQ(errors.messages[0].severity, Severity::Fatal);
        // The reason follows two spaces and ends with a newline, and the native path appears later
        // in the text.
        EXPECT_TRUE(errors.messages[0].text.startsWith(
            QStringLiteral("File NOTE could not be opened.  Error: %1\n").arg(c.reason)))
            << c.name;
        EXPECT_TRUE(errors.messages[0].text.contains(QDir::toNativeSeparators(path)));
        EXPECT_EQ(fileBytes(path), before) << c.name;
        // A journal or any other new file beside note.dat would break this equality.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"note.dat"}) << c.name;
    }
}

TEST_F(TableOpen, WriteProtectedFileOrFolderOpensReadOnly) {
    makeNotes(def, 3);
    const QByteArray before = fileBytes(path);
    // Runs first with the file protected and then with its folder protected. Each WriteProtection
    // is lifted at the end of its pass, so the second pass starts from a writable file.
    for (const QString& protectedPath : {path, folder.path()}) {
        errors.messages.clear();
        WriteProtection protection(protectedPath);
        if (!protection.holds()) GTEST_SKIP() << "the system lets this process write anyway";
        TableAccess notes(def, errors);
        ASSERT_TRUE(notes.open()) << protectedPath.toStdString();
        EXPECT_TRUE(notes.isReadOnly());
        EXPECT_EQ(notes.count(), 3);
        notes.prime();
        EXPECT_FALSE(notes.insert());
        // Open gives one "Access Denied" notice, and the refused insert adds "Record Insert
        // Error".
        EXPECT_EQ(titles(), (Titles{"Access Denied", "Record Insert Error"}));
    }
    EXPECT_EQ(fileBytes(path), before);
}

TEST_F(TableOpen, DamagedIndexIsRebuiltOnOpenAndTheTableWorks) {
    makeNotes(def, 300);
    for (int damage = 0; damage < 6; ++damage) {
        // Passes 0 to 2 damage a page of key0, key1 and key2; passes 3 to 5 drop the same indexes.
        // For example, damage 4 gives key 1 and drops "key1".
        const int key = damage % 3;
        errors.messages.clear();
        const QByteArray index = "key" + QByteArray::number(key);
        if (damage < 3)
            damagePage(path, index.constData());
        else
            dropIndex(path, index.constData());
        TableAccess notes(def, errors);
        ASSERT_TRUE(notes.open()) << key;
        ASSERT_EQ(titles(), Titles{"Invalid Key"}) << key;
        EXPECT_EQ(errors.messages[0].severity, Severity::Notice);
        EXPECT_EQ(errors.messages[0].text,
                  QStringLiteral("NOTE key file is invalid. Key must be rebuilt."));
        const std::vector<qint64> numbers = numbersInKeyOrder(notes, Note::ByNum);
        ASSERT_EQ(numbers.size(), 300u);
        EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
        EXPECT_EQ(numbersInKeyOrder(notes, Note::ByName).size(), 300u);
        EXPECT_TRUE(notes.checkIntegrity());
        notes.prime();
        notes.record().setInteger(Note::NUM, 5);
        EXPECT_TRUE(notes.insert());
        EXPECT_TRUE(notes.fetchKey(Note::ByNum, 5));
        // Removing record 5 leaves 300 records for the next pass. The titles check shows that the
        // integrity check and the changes raised nothing after the rebuild notice.
        notes.remove();
        EXPECT_EQ(titles(), Titles{"Invalid Key"});
    }
}

TEST_F(TableOpen, DamagedIndexOfAReadOnlyFileCannotBeRebuilt) {
    makeNotes(def, 50);
    damagePage(path, "key1");
    // Refuses every path, so the rebuild after "Invalid Key" cannot write and is reported as
    // fatal.
    StorageHooks::setDenyWrite([](const QString&) { return true; });
    TableAccess notes(def, errors);
    EXPECT_FALSE(notes.open());
    EXPECT_EQ(titles(), (Titles{"Access Denied", "Invalid Key", "Key was not built"}));
    EXPECT_EQ(errors.messages[2].severity, Severity::Fatal);
}

// Keys are rebuilt on opening alone: a read never writes the file, which
// other stations may be reading at that moment.
TEST_F(TableOpen, DamagedIndexMetWhileOpenFailsTheReadAndWritesNothing) {
    makeNotes(def, 300);
    TableAccess notes(def, errors);
    ASSERT_TRUE(notes.open());
    damagePage(path, "key0");
    const QByteArray damaged = fileBytes(path);
    EXPECT_TRUE(numbersInKeyOrder(notes, Note::ByNum).empty());
    // Masking with 0xFF reduces an extended result code to its primary code, so any SQLITE_CORRUPT
    // variant matches.
    EXPECT_EQ(notes.lastResult() & 0xFF, SQLITE_CORRUPT);
    ASSERT_EQ(titles(), Titles{"File Access Error"});
    EXPECT_TRUE(errors.messages[0].text.startsWith("File NOTE could not be read."));
    EXPECT_FALSE(notes.fetchKey(Note::ByNum, 999));
    EXPECT_EQ(fileBytes(path), damaged);
    EXPECT_FALSE(QFile::exists(path + "-journal"));
}

TEST_F(TableOpen, IntegrityCheckRebuildsKeysButNotRecords) {
    makeNotes(def, 300);
    TableAccess notes(def, errors);
    ASSERT_TRUE(notes.open());
    EXPECT_TRUE(notes.checkIntegrity());
    EXPECT_TRUE(errors.messages.empty());

    damagePage(path, "key2");
    EXPECT_TRUE(notes.checkIntegrity());
    EXPECT_EQ(titles(), Titles{"Invalid Key"});
    EXPECT_EQ(numbersInKeyOrder(notes, Note::ByDay).size(), 300u);

    // A key value written wrong behind the table's back, the index sound.
    errors.messages.clear();
    // Changes k0 directly for the record at pos 10 while the index stays consistent. The ByNum
    // order is then wrong, and only the integrity check mends it.
    alterFile(path, "UPDATE records SET k0 = 5 WHERE pos = 10");
    const std::vector<qint64> misplaced = numbersInKeyOrder(notes, Note::ByNum);
    EXPECT_FALSE(std::is_sorted(misplaced.begin(), misplaced.end()));
    EXPECT_TRUE(notes.checkIntegrity());
    EXPECT_EQ(titles(), Titles{"Invalid Key"});
    const std::vector<qint64> mended = numbersInKeyOrder(notes, Note::ByNum);
    EXPECT_TRUE(std::is_sorted(mended.begin(), mended.end()));
    errors.messages.clear();
    // A second check after the mend finds nothing and stays silent.
    EXPECT_TRUE(notes.checkIntegrity());
    EXPECT_TRUE(errors.messages.empty());

    errors.messages.clear();
    damagePage(path, "records");
    // Damage to the records themselves is not rebuilt: the check fails and reports the file as
    // damaged.
    EXPECT_FALSE(notes.checkIntegrity());
    ASSERT_EQ(titles(), Titles{"File Access Error"});
    EXPECT_TRUE(errors.messages[0].text.contains(QStringLiteral("файл повреждён")));
}

TEST_P(TableOpenAnyStore, OpensAreCountedAndThePathIsTakenAtTheFirst) {
    TableAccess notes(def, errors);
    ASSERT_TRUE(notes.open());
    const QString first = path;
    path = location(QStringLiteral("other"));
    // The second open only counts. The new path is ignored while the table is already open.
    ASSERT_TRUE(notes.open());
    EXPECT_EQ(notes.openCount(), 2);
    EXPECT_EQ(notes.path(), first);
    notes.close();
    // One close of two leaves the table open and still held by the store.
    EXPECT_TRUE(notes.isOpen());
    EXPECT_TRUE(store->isHeldOpen(QStringLiteral("note")));
    notes.close();
    EXPECT_FALSE(notes.isOpen());
    EXPECT_FALSE(store->isHeldOpen(QStringLiteral("note")));
    notes.close();  // one close too many does no harm
    EXPECT_EQ(notes.openCount(), 0);
    // After the count reaches zero, a new open reads the path again and creates the "other" table.
    ASSERT_TRUE(notes.open());
    EXPECT_EQ(notes.path(), path);
    EXPECT_TRUE(store->exists(QStringLiteral("other")));
}

TEST_P(TableOpenAnyStore, RefusedWriteAccessOpensReadOnlyAndRefusesChanges) {
    makeNotes(def, 3);
    const QByteArray before = store->contents(QStringLiteral("note"));
    // Only this table's location is refused, so other paths stay writable.
    StorageHooks::setDenyWrite([this](const QString& p) { return p == path; });
    TableAccess notes(def, errors);
    ASSERT_TRUE(notes.open());
    ASSERT_EQ(titles(), Titles{"Access Denied"});
    EXPECT_EQ(errors.messages[0].severity, Severity::Notice);
    EXPECT_EQ(errors.messages[0].text,
              QStringLiteral("Could not get write access to NOTE so trying read-only."));
    EXPECT_TRUE(notes.isReadOnly());
    EXPECT_EQ(notes.count(), 3);
    ASSERT_TRUE(notes.fetchKey(Note::ByNum, 997));

    notes.record().setText(Note::NAME, u"Изменено");
    EXPECT_FALSE(notes.update());
    notes.prime();
    EXPECT_FALSE(notes.insert());
    ASSERT_TRUE(notes.fetchKey(Note::ByNum, 998));
    EXPECT_FALSE(notes.remove());
    // Each refused update, insert and remove adds its own message after the opening notice. The
    // insert's message is the one at index 2.
    EXPECT_EQ(titles(), (Titles{"Access Denied", "Record Write Error", "Record Insert Error",
                                "Record Write Error"}));
    EXPECT_TRUE(errors.messages[2].text.contains(QStringLiteral("только для чтения")));
    notes.close();
    EXPECT_EQ(store->contents(QStringLiteral("note")), before);
}

// One instantiation per store kind, with the test names suffixed by storeKindName.
INSTANTIATE_TEST_SUITE_P(Stores, TableOpenAnyStore, ::testing::ValuesIn(storeKinds()),
                         storeKindName);

}  // namespace
