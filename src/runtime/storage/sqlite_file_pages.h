#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <optional>
#include <set>
#include <vector>

// A value of a row as the file format stores it.
struct FileValue {
    enum Type { Null, Integer, Real, Text, Blob };
    Type type = Null;
    qint64 integer = 0;
    double real = 0;
    QByteArray bytes;  // Text (UTF-8) and Blob
};

// A row of a table b-tree's leaf page.
struct FileRow {
    qint64 rowid = 0;
    std::vector<FileValue> values;
};

// An SQLite file read page by page as the file format documents it (header,
// b-tree pages, cells, varints, records, overflow chains, free list),
// without SQLite: what SQLite refuses whole, a file cut short or one with
// damaged pages, can still be read wherever its pages are intact. Nothing
// read is trusted: a page or cell that does not hold together is left out.
class SqliteFilePages {
public:
    // False when the file cannot be read at all.
    bool load(const QString& path);

    int pageSize() const { return pageSize_; }
    // The pages the file holds, and the pages it should hold by its header
    // (more when it was cut short).
    qint64 pageCount() const { return pageCount_; }
    qint64 expectedPages() const { return expectedPages_; }

    enum class Kind { TableLeaf, TableInterior, IndexLeaf, IndexInterior, Unreadable };
    Kind kind(qint64 page) const;
    // The rows of a table leaf page; damaged counts the cells left out.
    std::vector<FileRow> rows(qint64 page, int* damaged = nullptr) const;
    // The pages below a table interior page.
    std::vector<qint64> children(qint64 page) const;
    // The table leaf pages of the tree at root, as far as its interior pages
    // can be read.
    std::set<qint64> leavesOf(qint64 root) const;
    // The pages on the free list, as far as it can be read.
    std::set<qint64> freePages() const;
    // The overflow pages of the rows read so far.
    const std::set<qint64>& overflowPages() const { return overflow_; }

private:
    QByteArrayView page(qint64 number) const;
    int headerOffset(qint64 number) const { return number == 1 ? 100 : 0; }
    // Page size and usable size from the header, or the size under which
    // most pages read as b-tree pages.
    void findPageSize();
    int bestGuessedPageSize() const;
    int cellCount(QByteArrayView bytes, int offset) const;
    bool readPayload(QByteArrayView bytes, int at, qint64 size, QByteArray& payload) const;

    QFile file_;
    const uchar* data_ = nullptr;
    qint64 size_ = 0;
    int pageSize_ = 4096;
    int usable_ = 4096;
    qint64 pageCount_ = 0;
    qint64 expectedPages_ = 0;
    mutable std::set<qint64> overflow_;
};

// A record's values as the file format encodes them; nothing when the bytes
// do not hold a record.
std::optional<std::vector<FileValue>> decodeFileRecord(QByteArrayView payload);
