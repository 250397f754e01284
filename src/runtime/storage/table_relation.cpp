/*
 * Applies one table's cascade rules from the schema's relations when a record is changed or
 * deleted through it. Before any lock, update and remove read the stored record and check whether
 * a cascade would reach any child. If none would, they leave the work to TableAccess. Otherwise
 * openRelated opens and attaches every reachable table first, because ATTACH cannot run inside a
 * transaction. Then the record is read again under begin, and Cascade and the write are committed
 * or rolled back together. related_ keeps the child accesses this object opened, so that close can
 * undo exactly those.
 */
#include "runtime/storage/table_relation.h"

#include <algorithm>

#include "runtime/storage/cascade.h"
#include "runtime/storage/storage_error.h"
#include "runtime/storage/table_file.h"
#include "runtime/storage/table_set.h"

TableRelation::TableRelation(TableAccess& access, TableSet& set) : access_(access), set_(set) {}

bool TableRelation::open() {
    return access_.open();
}

// Opens on the access nest. Only when its last open is undone, and isOpen turns false, are the
// related tables closed, each once for the one open openRelated made.
void TableRelation::close() {
    access_.close();
    if (access_.isOpen()) return;
    for (TableAccess* related : related_)
        related->close();
    related_.clear();
}

bool TableRelation::insert() {
    return access_.insert();
}

// The table name is added only when the failure belongs to another table. For example, a failed
// child "Orders" under a parent whose message name is "Customers" reports the storage text
// followed by " (Orders)".
bool TableRelation::fail(int result, const QString& where) {
    access_.lastResult_ = result;
    QString text = storageErrorText(result);
    if (!where.isEmpty() && where != access_.messageName())
        text += QStringLiteral(" (%1)").arg(where);
    return access_.failChange(ErrorCode::WriteError, result, text);
}

bool TableRelation::cascades(Rule rule) const {
    for (const RelationDef& relation : set_.schema().relations)
        if (relation.parent == access_.label() &&
            (rule == Rule::Update ? relation.cascadeUpdate : relation.cascadeDelete))
            return true;
    return false;
}

// For Update, a relation counts only when its parent field differs between the stored image and
// the edited buffer. A link key that is absent has no children to visit.
bool TableRelation::reachesChildren(Rule rule, const RecordBuffer& stored) const {
    for (const RelationDef& relation : set_.schema().relations) {
        if (relation.parent != access_.label()) continue;
        if (rule == Rule::Update &&
            (!relation.cascadeUpdate || stored.rawField(relation.parentField) ==
                                            access_.record().rawField(relation.parentField)))
            continue;
        if (rule == Rule::Delete && !relation.cascadeDelete) continue;
        if (!linkKey(relation, stored, set_.access(relation.child).def()).isAbsent()) return true;
    }
    return false;
}

// Walks the relations depth first from this table. seen keeps a table reached by two paths, or by
// a cycle, from being visited twice. A child is opened once per object, but it is attached on
// every call, and attaching a table that is already attached answers its records again.
bool TableRelation::openRelated(Rule rule) {
    std::vector<QString> pending{access_.label()};
    std::vector<QString> seen = pending;
    while (!pending.empty()) {
        const QString parent = pending.back();
        pending.pop_back();
        for (const RelationDef& relation : set_.schema().relations) {
            const bool follows =
                rule == Rule::Update ? relation.cascadeUpdate : relation.cascadeDelete;
            if (relation.parent != parent || !follows ||
                std::find(seen.begin(), seen.end(), relation.child) != seen.end())
                continue;
            seen.push_back(relation.child);
            pending.push_back(relation.child);
            TableAccess& child = set_.access(relation.child);
            if (std::find(related_.begin(), related_.end(), &child) == related_.end()) {
                if (!child.open()) return false;
                related_.push_back(&child);
            }
            int rc = SQLITE_OK;
            if (!access_.file()->attach(child.def(), child.path(), child.isReadOnly(), rc))
                return fail(rc, child.messageName());
        }
    }
    return true;
}

bool TableRelation::update(std::optional<EditConflict>* conflict) {
    TableFile* file = access_.file();
    // A table without children is written at once: no read before it.
    if (!file || !cascades(Rule::Update)) return access_.update(conflict);
    RecordStore& store = file->records();
    StoredRecord before;
    // This read runs outside any transaction and only decides whether a cascade is needed at all.
    int rc = store.fetch(access_.position(), before);
    if (rc != SQLITE_OK) return fail(rc, {});
    RecordBuffer stored(*access_.def().layout);
    stored.setImage(before.image);
    if (!reachesChildren(Rule::Update, stored)) return access_.update(conflict);
    if (!openRelated(Rule::Update)) return false;
    rc = file->begin();
    if (rc != SQLITE_OK) return fail(rc, {});
    // What is stored once the file is locked decides.
    Cascade cascade(set_, *file);
    // The link may have changed between the first read and begin, so the row is read again under
    // the lock before the cascade runs.
    rc = store.fetch(access_.position(), before);
    if (rc == SQLITE_OK) {
        stored.setImage(before.image);
        rc = cascade.change(access_.def(), stored, access_.record());
    }
    // The same revision variable goes to store.update and, after commit, to setPosition.
    qint64 revision = access_.revision();
    if (rc == SQLITE_OK) rc = store.update(access_.position(), access_.record().image(), revision);
    if (rc != SQLITE_OK) {
        file->rollback();
        return fail(rc, cascade.failedTable());
    }
    rc = file->commit();
    access_.lastResult_ = rc;
    if (rc != SQLITE_OK) return fail(rc, {});
    access_.setPosition(access_.position(), revision);
    return true;
}

bool TableRelation::remove() {
    TableFile* file = access_.file();
    // Without an open file, TableAccess deletes the record and reports any failure itself.
    if (!file) return access_.remove();
    RecordStore& store = file->records();
    StoredRecord record;
    int rc = store.fetch(access_.position(), record);
    if (rc != SQLITE_OK) return fail(rc, {});
    RecordBuffer stored(*access_.def().layout);
    stored.setImage(record.image);
    if (!reachesChildren(Rule::Delete, stored)) return access_.remove();
    if (!openRelated(Rule::Delete)) return false;
    rc = file->begin();
    if (rc != SQLITE_OK) return fail(rc, {});
    Cascade cascade(set_, *file);
    // This reads again, under the lock, the row found by the first fetch.
    rc = store.fetch(record.position, record);
    if (rc == SQLITE_OK) rc = cascade.remove(access_.def(), store, record);
    if (rc != SQLITE_OK) {
        file->rollback();
        return fail(rc, cascade.failedTable());
    }
    rc = file->commit();
    if (rc != SQLITE_OK) return fail(rc, {});
    access_.lastResult_ = SQLITE_OK;
    // Position 0 leaves the access on no record once its record is gone.
    access_.setPosition(0);
    return true;
}
