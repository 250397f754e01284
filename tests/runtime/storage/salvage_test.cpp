#include <gtest/gtest.h>

#include <sqlite3.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <map>

#include "runtime/storage/sqlite_damage.h"
#include "runtime/storage/sqlite_salvage.h"
#include "runtime/storage/table_access.h"
#include "storage_support.h"
#include "support/temp_folder.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int kRecords = 1500;

// A table file with many pages: records added, some changed and some
// deleted, so that its history, free pages and every kind of b-tree page
// are there. Each record's text holds a mark of its own ("REC-00042-V2"),
// so that the page holding it can be found in the file's bytes without
// SQLite's help.
class Salvage : public ::testing::Test {
protected:
    void SetUp() override {
        TableAccess notes(def, errors);
        ASSERT_TRUE(notes.open());
        ASSERT_TRUE(notes.transaction([&] {
            for (int i = 0; i < kRecords; ++i) {
                notes.prime();
                notes.record().setInteger(Note::NUM, i + 1);
                notes.record().setText(Note::NAME, u"запись %1"_s.arg(i));
                notes.record().setText(Note::BODY, body(i, 1));
                if (!notes.insert()) return false;
                positions[i + 1] = notes.position();
            }
            return true;
        }));
        before = fileBytes(path);
        ASSERT_TRUE(notes.transaction([&] {
            for (int i = 0; i < kRecords; i += 7) {
                notes.fetch(positions[i + 1]);
                notes.record().setText(Note::BODY, body(i, 2));
                if (!notes.update()) return false;
            }
            return true;
        }));
        ASSERT_TRUE(notes.transaction([&] {
            for (int i = 3; i < kRecords; i += 50) {
                notes.fetch(positions[i + 1]);
                if (!notes.remove()) return false;
                positions.erase(i + 1);
            }
            return true;
        }));
        for (const StoredRecord& r : notes.read({-1, false, {}, {}, 100000}))
            stored[r.position] = r.image;
        notes.close();
        bytes = fileBytes(path);
        pageSize = pageSizeOf(path);
    }

    static QString body(int i, int version) {
        return u"REC-%1-V%2 "_s.arg(i, 5, 10, QChar(u'0')).arg(version) +
               u"Говядина охлаждённая в полутушах, "_s.repeated(5);
    }
    static int pageSizeOf(const QString& path) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &s, nullptr);
        sqlite3_step(s);
        const int size = sqlite3_column_int(s, 0);
        sqlite3_finalize(s);
        sqlite3_close(db);
        return size;
    }
    // The page number of each stored record, found by its own mark.
    std::map<qint64, qint64> pagesOfRecords() const {
        std::map<qint64, qint64> pages;
        RecordBuffer record(Note::layout());
        for (const auto& [position, image] : stored) {
            record.setImage(image);
            const QByteArray mark = record.text(Note::BODY).left(12).toLatin1();
            const qsizetype at = bytes.indexOf(mark);
            EXPECT_GE(at, 0);
            EXPECT_EQ(bytes.indexOf(mark, at + 1), -1) << "the mark is in one place only";
            pages[position] = at / pageSize + 1;
        }
        return pages;
    }
    qint64 rootOfRecords() const {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = 'records'", -1, &s,
                           nullptr);
        sqlite3_step(s);
        const qint64 root = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
        sqlite3_close(db);
        return root;
    }
    void write(const QByteArray& content) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }
    void overwritePage(qint64 page) {
        QByteArray damaged = bytes;
        damaged.replace((page - 1) * pageSize, pageSize, QByteArray(pageSize, '\xA5'));
        write(damaged);
    }

    TempFolder folder;
    const QString path = folder.file(u"note.dat"_s);
    RecordingErrorManager errors;
    TableDef def = Note::historyDef([this] { return path; });
    std::map<int, qint64> positions;      // number -> position, of the records kept
    std::map<qint64, QByteArray> stored;  // position -> image
    QByteArray bytes;
    QByteArray before;  // the file before the changes and deletions
    int pageSize = 0;
};

// However the file is damaged, every record on a page left intact comes
// back exactly as stored, no deleted one comes back, and the damaged file
// stays beside the new one.
TEST_F(Salvage, EveryRecordOnAnIntactPageIsSaved) {
    const std::map<qint64, qint64> pageOf = pagesOfRecords();
    const qint64 middleLeaf = pageOf.at(positions.at(kRecords / 2));
    struct Case {
        const char* name;
        std::function<void()> damage;
        std::function<bool(qint64 page)> intact;
    };
    const qint64 half = bytes.size() / 2;
    const Case cases[] = {
        {"cut at half its length", [&] { write(bytes.left(half)); },
         [&](qint64 page) { return page * pageSize <= half; }},
        {"a leaf page damaged", [&] { overwritePage(middleLeaf); },
         [&](qint64 page) { return page != middleLeaf; }},
        {"the root of the records damaged", [&] { overwritePage(rootOfRecords()); },
         [](qint64) { return true; }},
        {"the first page damaged", [&] { overwritePage(1); }, [](qint64) { return true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.damage();
        bool damaged = false;
        ASSERT_FALSE(SqliteSalvage::isDamaged(def, path, damaged));
        EXPECT_TRUE(damaged);

        SalvageSummary summary;
        const auto error = SqliteSalvage::run(def, path, summary);
        ASSERT_FALSE(error) << error->toStdString();
        EXPECT_TRUE(QFileInfo::exists(summary.keptAs));
        EXPECT_TRUE(summary.keptAs.contains(u"note.damaged-"_s)) << summary.keptAs.toStdString();
        EXPECT_GE(summary.pagesLost, 1);
        EXPECT_LT(summary.pagesLost, summary.pages);

        TableAccess saved(def, errors);
        ASSERT_TRUE(saved.open());
        EXPECT_TRUE(saved.checkIntegrity());
        qint64 expected = 0;
        for (const auto& [position, image] : stored) {
            if (!c.intact(pageOf.at(position))) continue;
            ++expected;
            ASSERT_TRUE(saved.fetch(position)) << position;
            EXPECT_EQ(saved.record().image(), image) << position;
        }
        EXPECT_EQ(summary.records, saved.count());
        EXPECT_EQ(saved.count(), expected) << "nothing else, deleted records least of all";
        // New records never take a position given out before the damage.
        saved.prime();
        ASSERT_TRUE(saved.insert());
        EXPECT_GT(saved.position(), stored.rbegin()->first);
        saved.close();

        QFile::remove(summary.keptAs);
        write(bytes);
    }
    EXPECT_TRUE(errors.messages.empty());
}

// The history comes along where its pages are intact: what was deleted can
// still be brought back from the saved file.
TEST_F(Salvage, TheHistoryIsSavedWithTheRecords) {
    const std::map<qint64, qint64> pageOf = pagesOfRecords();
    overwritePage(pageOf.at(positions.at(kRecords / 2)));
    SalvageSummary summary;
    ASSERT_FALSE(SqliteSalvage::run(def, path, summary));
    TableAccess saved(def, errors);
    ASSERT_TRUE(saved.open());
    EXPECT_EQ(summary.historyEntries, static_cast<qint64>(saved.history().size()));
    const std::vector<HistoryEntry> deleted = saved.deletedRecords();
    ASSERT_EQ(deleted.size(), static_cast<size_t>((kRecords - 3 + 49) / 50));
    ASSERT_TRUE(saved.restore(deleted.back().id));
    EXPECT_EQ(saved.record().integer(Note::NUM), 4);
}

// A page left over from before, outside every tree (as a file with free
// pages not wiped, or a page written twice, holds them): its copies of
// records deleted since stay deleted, and no copy wins over the record in
// the table.
TEST_F(Salvage, StaleCopiesOfRecordsAreLeftOut) {
    const qint64 deletedPosition = stored.begin()->first + 3;
    ASSERT_FALSE(stored.count(deletedPosition));
    RecordBuffer record(Note::layout());
    record.setText(Note::BODY, body(3, 1));
    const qsizetype at = before.indexOf(record.text(Note::BODY).left(12).toLatin1());
    ASSERT_GE(at, 0);
    const QByteArray stale = before.mid(at / pageSize * pageSize, pageSize);
    overwritePage(1);  // no schema: no tree tells the pages apart
    QByteArray withStale = fileBytes(path) + stale;
    write(withStale);

    SalvageSummary summary;
    ASSERT_FALSE(SqliteSalvage::run(def, path, summary));
    TableAccess saved(def, errors);
    ASSERT_TRUE(saved.open());
    EXPECT_FALSE(saved.fetch(deletedPosition)) << "a deleted record came back";
    EXPECT_EQ(saved.count(), static_cast<qint64>(stored.size()));
    for (const auto& [position, image] : stored) {
        ASSERT_TRUE(saved.fetch(position));
        EXPECT_EQ(saved.record().image(), image) << "an older copy won: " << position;
    }
}

TEST_F(Salvage, ASoundFileIsNotDamaged) {
    bool damaged = true;
    ASSERT_FALSE(SqliteSalvage::isDamaged(def, path, damaged));
    EXPECT_FALSE(damaged);
    SqliteDamage::mark(path, u"найдено при проверке"_s);
    ASSERT_FALSE(SqliteSalvage::isDamaged(def, path, damaged));
    EXPECT_TRUE(damaged) << "marked by the check";
}

// A file the check found damaged is written no more until it is salvaged.
TEST_F(Salvage, AFileTheCheckFoundDamagedOpensReadOnly) {
    const std::map<qint64, qint64> pageOf = pagesOfRecords();
    overwritePage(pageOf.at(positions.at(kRecords / 2)));
    {
        TableAccess checked(def, errors);
        ASSERT_TRUE(checked.open());
        EXPECT_FALSE(checked.checkIntegrity());
    }
    ASSERT_TRUE(SqliteDamage::found(path));
    errors.messages.clear();
    TableAccess later(def, errors);
    ASSERT_TRUE(later.open());
    EXPECT_TRUE(later.isReadOnly());
    ASSERT_EQ(errors.messages.size(), 1u);
    EXPECT_EQ(errors.messages[0].title, u"Файл повреждён"_s);
    later.prime();
    EXPECT_FALSE(later.insert());
    later.close();

    SalvageSummary summary;
    ASSERT_FALSE(SqliteSalvage::run(def, path, summary));
    EXPECT_FALSE(SqliteDamage::found(path)) << "the saved file is sound";
    TableAccess saved(def, errors);
    ASSERT_TRUE(saved.open());
    EXPECT_FALSE(saved.isReadOnly());
}

}  // namespace
