/*
 * Carries a table's record buffer between the program and its TableFile: open() counts opens and
 * builds the file on the first, checking its keys, and later calls go through file_ and its
 * records() store. Reads run through reading(), which keeps lastResult_ and tells damaged records
 * once per open. Failed changes are reported through fail() or failChange(), which also note
 * whether an I/O error left the outcome unknown. position_ and revision_ name the record the
 * buffer came from, so that update() and remove() act on it and update() can catch a change
 * another station made after the read. Reads and writes of the file on an unopened object fail
 * with SQLITE_MISUSE.
 */
#include "runtime/storage/table_access.h"

#include <utility>

#include "runtime/storage/key_column.h"
#include "runtime/storage/table_file.h"

namespace {
// Attempts at reserving a number before the user is asked whether to go on; each yes gives this
// many more.
constexpr int kNumberingAttempts = 3;
}

TableAccess::TableAccess(const TableDef& def, ErrorManager& errors, TableUse use)
    : def_(def), errors_(errors), use_(use), record_(*def.layout) {}

TableAccess::~TableAccess() = default;

bool TableAccess::open() {
    // A nested open only counts: the file, its key check and the author stay as the first open
    // left them.
    if (openCount_ > 0) {
        ++openCount_;
        return true;
    }
    // Path and message name are asked at each first open, not at construction; without a
    // messageName function the path names the file in messages.
    path_ = def_.path ? def_.path() : QString();
    messageName_ = def_.messageName ? def_.messageName() : path_;
    if (path_.trimmed().isEmpty()) {
        lastResult_ = SQLITE_MISUSE;
        errors_.show({Severity::Fatal, def_.noPathTitle, def_.noPathText});
        return false;
    }
    // TableFile::open is given lastResult_ and the error manager; a null file ends the open with
    // nothing more reported here.
    file_ = TableFile::open(def_, path_, messageName_, use_, errors_, lastResult_);
    if (!file_) return false;
    // A key check that fails drops the file again, so openCount_ stays 0 and isOpen() answers
    // false.
    if (!checkKeys()) {
        file_.reset();
        return false;
    }
    // Damaged records are told once per open, so the notice is rearmed here.
    damagedMet_ = false;
    // The file is new at each first open, so an author set earlier, while closed, is passed on
    // again.
    if (author_) file_->setAuthor(*author_);
    openCount_ = 1;
    return true;
}

// Counts every key through its index: a damaged one is rebuilt for a table
// opened to change it, and refuses the open of one only read. The check
// looks for itself.
bool TableAccess::checkKeys() {
    if (use_ == TableUse::Check) return true;
    lastResult_ = file_->records().scanKeys();
    if (lastResult_ == SQLITE_OK) return true;
    // Only SQLITE_CORRUPT is repairable; a busy or I/O failure of the scan goes to the message
    // below whatever the use.
    if (lastResult_ == SQLITE_CORRUPT && use_ != TableUse::Read) {
        // When the repair fails, lastResult_ keeps SQLITE_CORRUPT and the open fails with no
        // further message here.
        if (file_->repairKeys()) lastResult_ = SQLITE_OK;
        return lastResult_ == SQLITE_OK;
    }
    errors_.report(ErrorCode::OpenError, messageName_,
                   lastResult_ == SQLITE_CORRUPT
                       ? QStringLiteral("ключи файла повреждены; их перестраивает проверка файла "
                                        "или открытие окна программы")
                       : storageErrorText(lastResult_));
    return false;
}

void TableAccess::setAuthor(const ChangeAuthor& author) {
    author_ = author;
    if (file_) file_->setAuthor(author);
}

void TableAccess::close() {
    // A close without a matching open is ignored, so the count never goes below 0.
    if (openCount_ == 0) return;
    if (--openCount_ == 0) file_.reset();
}

bool TableAccess::isReadOnly() const {
    return file_ && file_->isReadOnly();
}

bool TableAccess::isBusy() const {
    return ::isBusy(lastResult_);
}

bool TableAccess::fail(ErrorCode code, int result) {
    lastResult_ = result;
    // Changes go through failChange so that unconfirmed_ follows their result; other failures
    // leave unconfirmed_ as it was.
    if (code == ErrorCode::InsertError || code == ErrorCode::WriteError)
        return failChange(code, result, storageErrorText(result));
    reportStorageError(errors_, code, messageName_, result, def_, path_);
    return false;
}

// Reports a plain-text write error; lastResult_ is not touched, so it still holds the last storage
// result.
bool TableAccess::failWith(const QString& text) {
    errors_.report(ErrorCode::WriteError, messageName_, text);
    return false;
}

bool TableAccess::failChange(ErrorCode code, int result, const QString& errorText) {
    lastResult_ = result;
    // Extended SQLite codes keep the primary code in the low byte: SQLITE_IOERR_WRITE, 778, masks
    // to 10, SQLITE_IOERR, so every I/O variant counts as unconfirmed.
    unconfirmed_ = (result & 0xFF) == SQLITE_IOERR;
    errors_.report(unconfirmed_ ? ErrorCode::Unconfirmed : code, messageName_, errorText);
    return false;
}

void TableAccess::prime() {
    record_.clear();
    if (def_.startValues) def_.startValues(record_);
    // Position 0 with kAnyRevision: the buffer names no stored record until insert() or a fetch.
    setPosition(0);
}

bool TableAccess::primeAutoNumber() {
    // Only the first key marked autoNumber is numbered.
    int key = 0;
    while (key < static_cast<int>(def_.keys.size()) && !def_.keys[key].autoNumber)
        ++key;
    if (key == static_cast<int>(def_.keys.size())) {
        prime();
        return true;
    }
    if (!file_) return fail(ErrorCode::InsertError, SQLITE_MISUSE);
    for (int failures = 0;;) {
        lastResult_ = reserveNext(key);
        if (lastResult_ == SQLITE_OK) return true;
        // Two silent retries first; the third failure in a row is put to the user.
        if (++failures < kNumberingAttempts) continue;
        // The report's answer decides: false gives up, true starts another round of
        // kNumberingAttempts tries.
        if (!errors_.report(ErrorCode::AutoIncError, messageName_, storageErrorText(lastResult_),
                            def_.keys[key].description))
            return false;
        failures = 0;
    }
}

// Highest number + 1, added at once in one transaction, so that two
// stations numbering at the same moment cannot take the same number.
int TableAccess::reserveNext(int key) {
    // Primed anew at each attempt, so values left from a failed attempt never reach the next
    // insert.
    prime();
    int rc = file_->begin();
    if (rc != SQLITE_OK) return rc;
    qint64 highest = 0;
    // Reading the highest value and inserting inside one transaction keeps another writer from
    // taking the same value between them: highest 41 stores 42.
    rc = file_->records().highest(key, highest);
    // A next value the field cannot hold is answered SQLITE_RANGE and rolled back like a storage
    // failure.
    if (rc == SQLITE_OK && record_.setScaled(def_.keys[key].field, highest + 1) != SetResult::Ok)
        rc = SQLITE_RANGE;
    qint64 position = 0;
    if (rc == SQLITE_OK) rc = file_->records().insert(record_.image(), position);
    if (rc != SQLITE_OK) {
        file_->rollback();
        return rc;
    }
    rc = file_->commit();
    // The buffer now names the added record, with revision 0 in a history table, as insert() does.
    if (rc == SQLITE_OK) setPosition(position, def_.keepsHistory ? 0 : kAnyRevision);
    return rc;
}

bool TableAccess::insert() {
    if (!file_) return fail(ErrorCode::InsertError, SQLITE_MISUSE);
    qint64 position = 0;
    lastResult_ = file_->records().insert(record_.image(), position);
    if (lastResult_ != SQLITE_OK) return fail(ErrorCode::InsertError, lastResult_);
    // A table that keeps a history counts revisions from its first change.
    setPosition(position, def_.keepsHistory ? 0 : kAnyRevision);
    return true;
}

bool TableAccess::transaction(const std::function<bool()>& work) {
    if (!file_) return fail(ErrorCode::WriteError, SQLITE_MISUSE);
    int rc = file_->begin();
    if (rc != SQLITE_OK) return fail(ErrorCode::WriteError, rc);
    // work reports its own failure; here it is only rolled back, and lastResult_ keeps whatever
    // work left.
    if (!work()) {
        file_->rollback();
        return false;
    }
    rc = file_->commit();
    lastResult_ = rc;
    return rc == SQLITE_OK || fail(ErrorCode::WriteError, rc);
}

bool TableAccess::update(std::optional<EditConflict>* conflict) {
    if (!file_) return fail(ErrorCode::WriteError, SQLITE_MISUSE);
    if (conflict) conflict->reset();
    // The store is given the revision read and hands back the new one, which revision_ takes only
    // after a successful write.
    qint64 revision = revision_;
    lastResult_ = file_->records().update(position_, record_.image(), revision);
    const int rc = lastResult_;
    if (rc == SQLITE_OK) {
        revision_ = revision;
        return true;
    }
    // Assigns and tests at once: only a changed or missing record that describeConflict can tell
    // about stays silent; anything else is reported as a write error.
    if (conflict && (*conflict = describeConflict(rc))) return false;
    return fail(ErrorCode::WriteError, rc);
}

std::optional<EditConflict> TableAccess::describeConflict(int result) {
    if (result != kRecordChanged && result != SQLITE_NOTFOUND) return std::nullopt;
    EditConflict conflict;
    // Fetches the record as stored now; SQLITE_NOTFOUND means it was deleted after the read.
    const int rc = file_->records().fetch(position_, conflict.current);
    if (rc != SQLITE_OK && rc != SQLITE_NOTFOUND) return std::nullopt;
    conflict.deleted = rc == SQLITE_NOTFOUND;
    std::vector<HistoryEntry> last;
    // Only the newest history entry is looked at, and kept only when conflict.madeBy accepts it;
    // without a history, change stays empty.
    if (ChangeHistory* history = file_->records().history();
        history && history->entries(position_, 1, last) == SQLITE_OK && !last.empty() &&
        conflict.madeBy(last.front()))
        conflict.change = last.front();
    return conflict;
}

bool TableAccess::remove() {
    if (!file_) return fail(ErrorCode::WriteError, SQLITE_MISUSE);
    lastResult_ = file_->records().remove(position_);
    if (lastResult_ != SQLITE_OK) return fail(ErrorCode::WriteError, lastResult_);
    setPosition(0);
    return true;
}

int TableAccess::reading(const std::function<int()>& read) {
    if (!file_) {
        fail(ErrorCode::ReadError, SQLITE_MISUSE);
        return SQLITE_MISUSE;
    }
    lastResult_ = read();
    // std::exchange reports only the first damaged read after open() cleared damagedMet_; later
    // ones only set lastResult_.
    if (lastResult_ == kRecordDamaged) {
        if (!std::exchange(damagedMet_, true))
            errors_.report(ErrorCode::DamagedRecord, messageName_, storageErrorText(lastResult_));
    } else if (lastResult_ != SQLITE_OK && lastResult_ != SQLITE_NOTFOUND) {
        fail(ErrorCode::ReadError, lastResult_);
    }
    return lastResult_;
}

bool TableAccess::fetch(qint64 position) {
    StoredRecord stored;
    // Any result but SQLITE_OK, a damaged or missing record included, leaves the buffer as it was.
    if (reading([&] { return file_->records().fetch(position, stored); }) != SQLITE_OK)
        return false;
    load(stored);
    return true;
}

bool TableAccess::fetchKey(int key, const QVariant& value) {
    const KeyColumn column = keyColumn(*def_.layout, def_.keys[key].field, value);
    std::vector<StoredRecord> found;
    // Limit 1; success is judged by whether a record came back, so a damaged read that still found
    // one loads it.
    reading([&] { return file_->records().withKey(key, column, 1, found); });
    if (found.empty()) return false;
    load(found.front());
    return true;
}

std::vector<StoredRecord> TableAccess::withKey(int key, const QVariant& value) {
    const KeyColumn column = keyColumn(*def_.layout, def_.keys[key].field, value);
    std::vector<StoredRecord> found;
    // Limit -1 takes every match; a damaged read keeps the records that did decode.
    const int rc = reading([&] { return file_->records().withKey(key, column, -1, found); });
    if (rc != SQLITE_OK && rc != kRecordDamaged) found.clear();
    return found;
}

qint64 TableAccess::count() {
    qint64 records = -1;
    reading([&] { return file_->records().count(records); });
    return records;
}

qint64 TableAccess::countBefore(int key, const StoredRecord* row) {
    qint64 records = -1;
    if (reading([&] { return file_->records().countBefore(key, row, records); }) != SQLITE_OK)
        return -1;
    return records;
}

std::vector<StoredRecord> TableAccess::read(const ReadRequest& request) {
    std::vector<StoredRecord> page;
    const int rc = reading([&] { return file_->records().read(request, page); });
    if (rc != SQLITE_OK && rc != kRecordDamaged) page.clear();
    return page;
}

bool TableAccess::pass(qint64 after, qint64 last, const std::vector<int>& fields,
                       const RecordStore::Visit& visit) {
    const int rc = reading([&] { return file_->records().pass(after, last, fields, visit); });
    // Damaged records passed over still count as a finished pass.
    return rc == SQLITE_OK || rc == kRecordDamaged;
}

bool TableAccess::passesInParts() {
    return !file_ || file_->records().passesInParts();
}

void TableAccess::load(const StoredRecord& stored) {
    record_.setImage(stored.image);
    // The stored revision is kept so that a later update() can catch a change made after this
    // read.
    setPosition(stored.position, stored.revision);
}

qint64 TableAccess::dataVersion() {
    return file_ ? file_->dataVersion() : 0;
}

bool TableAccess::checkIntegrity() {
    if (!file_) return fail(ErrorCode::OpenError, SQLITE_MISUSE);
    // The result is left in lastResult_ with no message here.
    lastResult_ = file_->checkIntegrity();
    return lastResult_ == SQLITE_OK;
}

bool TableAccess::appendFrom(TableAccess& staged, qint64& added) {
    // added is zeroed first, so it reads 0 after any early failure.
    added = 0;
    if (!file_ || !staged.file_) return fail(ErrorCode::InsertError, SQLITE_MISUSE);
    lastResult_ = file_->appendFrom(*staged.file_, added);
    return lastResult_ == SQLITE_OK || fail(ErrorCode::InsertError, lastResult_);
}

QVariant TableAccess::keyValue(int key, const RecordBuffer& record) const {
    const int field = def_.keys[key].field;
    // Reads the given record, not this object's buffer, so any buffer of the same layout can be
    // asked.
    return keyVariant(def_.layout->field(field), keyColumn(record, field));
}
