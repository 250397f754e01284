#include "runtime/storage/table_copy.h"

#include <QCryptographicHash>
#include <QtEndian>
#include <algorithm>

namespace {

// The hash of a TableContent, fed in the order copy() reads.
class Digest {
public:
    void add(const StoredRecord& record) {
        ++content_.records;
        number(record.position);
        // A store that does not count revisions yet gives its records 0
        // when it starts to, and so does a copy of them.
        number(record.revision == kAnyRevision ? 0 : record.revision);
        bytes(record.image);
    }
    void add(const HistoryEntry& entry) {
        ++content_.historyEntries;
        number(entry.id);
        number(entry.position);
        number(static_cast<qint64>(entry.kind));
        number(entry.at.toMSecsSinceEpoch());
        bytes(entry.author.station.toUtf8());
        bytes(entry.author.user.toUtf8());
        number(entry.image.isNull() ? 0 : 1);
        bytes(entry.image);
        number(entry.revision);
        number(entry.origin);
    }
    TableContent result() {
        content_.hash = hash_.result();
        return content_;
    }

private:
    void number(qint64 value) {
        const qint64 stored = qToLittleEndian(value);
        hash_.addData(QByteArrayView(reinterpret_cast<const char*>(&stored), sizeof stored));
    }
    // Its length first, so that no two lists of texts hash alike.
    void bytes(const QByteArray& data) {
        number(data.size());
        hash_.addData(data);
    }

    QCryptographicHash hash_{QCryptographicHash::Sha256};
    TableContent content_;
};

// Every record of the store in stored order, page by page, each page given
// to use; ends at the first failure of either.
int forEachPage(RecordStore& store,
                const std::function<int(const std::vector<StoredRecord>&)>& use) {
    ReadRequest request;
    request.limit = TableCopy::kPage;
    for (;;) {
        std::vector<StoredRecord> page;
        int rc = store.read(request, page);
        if (rc == SQLITE_OK && !page.empty()) rc = use(page);
        if (rc != SQLITE_OK || static_cast<int>(page.size()) < request.limit) return rc;
        request.after = std::move(page.back());
    }
}

// The whole history, oldest first: ids rise in the order of writing.
int historyOf(RecordStore& store, std::vector<HistoryEntry>& entries) {
    ChangeHistory* history = store.history();
    if (!history) return SQLITE_OK;
    const int rc = history->entries(0, -1, entries);
    std::reverse(entries.begin(), entries.end());
    return rc;
}

}  // namespace

namespace TableCopy {

int copy(RecordStore& source, RecordStore& target, const Progress& progress,
         TableContent& content) {
    Digest digest;
    qint64 copied = 0;
    int rc = forEachPage(source, [&](const std::vector<StoredRecord>& page) {
        for (const StoredRecord& record : page)
            digest.add(record);
        const int appended = target.appendStored(page);
        copied += static_cast<qint64>(page.size());
        if (appended == SQLITE_OK && progress) progress(copied);
        return appended;
    });
    std::vector<HistoryEntry> entries;
    if (rc == SQLITE_OK) rc = historyOf(source, entries);
    for (size_t first = 0; rc == SQLITE_OK && first < entries.size(); first += kPage) {
        const auto begin = entries.begin() + static_cast<std::ptrdiff_t>(first);
        const auto end =
            entries.begin() + static_cast<std::ptrdiff_t>(std::min(entries.size(), first + kPage));
        std::for_each(begin, end, [&digest](const HistoryEntry& entry) { digest.add(entry); });
        rc = target.history()->appendEntries({begin, end});
    }
    content = digest.result();
    return rc;
}

int contentOf(RecordStore& store, TableContent& content) {
    Digest digest;
    int rc = forEachPage(store, [&digest](const std::vector<StoredRecord>& page) {
        for (const StoredRecord& record : page)
            digest.add(record);
        return SQLITE_OK;
    });
    std::vector<HistoryEntry> entries;
    if (rc == SQLITE_OK) rc = historyOf(store, entries);
    for (const HistoryEntry& entry : entries)
        digest.add(entry);
    content = digest.result();
    return rc;
}

}  // namespace TableCopy
