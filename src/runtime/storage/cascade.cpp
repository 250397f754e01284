/*
 * Carries a parent record's change or deletion to its child records, over the schema's relations
 * that have cascadeUpdate or cascadeDelete set. Children are found by putting the parent's value
 * into the child's link field of a probe record and looking up the child key. Each child is itself
 * changed or removed recursively, so grandchildren are handled before the child is written. Every
 * step stops at the first result other than SQLITE_OK and returns it, and noted keeps the name of
 * the first table that failed.
 */
#include "runtime/storage/cascade.h"

#include "runtime/storage/table_file.h"
#include "runtime/storage/table_set.h"

// The probe holds only the link field; the key is built from that field as the child key defines
// it.
KeyColumn linkKey(const RelationDef& relation, const RecordBuffer& parent, const TableDef& child) {
    RecordBuffer probe(*child.layout);
    probe.setValue(relation.childField, parent.value(relation.parentField));
    return keyColumn(probe, child.keys[relation.childKey].field);
}

// Only the first failure's table is kept; failures passed back up through the recursion do not
// replace it.
int Cascade::noted(int result, const QString& label) {
    if (result != SQLITE_OK && failedTable_.isEmpty())
        failedTable_ = set_.access(label).messageName();
    return result;
}

int Cascade::findChildren(const RelationDef& relation, const RecordBuffer& parent,
                          RecordStore*& store, std::vector<StoredRecord>& found) {
    const KeyColumn link = linkKey(relation, parent, set_.access(relation.child).def());
    // A parent whose link value gives no key has no children to carry the change to.
    if (link.isAbsent()) return SQLITE_OK;
    // Not attached: the stored record changed after the related tables
    // were opened for it, so another station is at work on it.
    store = root_.attached(relation.child);
    if (!store) return noted(SQLITE_BUSY, relation.child);
    return noted(store->withKey(relation.childKey, link, -1, found), relation.child);
}

int Cascade::change(const TableDef& table, const RecordBuffer& before, const RecordBuffer& after) {
    for (const RelationDef& relation : set_.schema().relations) {
        if (relation.parent != table.layout->label() || !relation.cascadeUpdate) continue;
        // Compares the stored bytes of the field. When the link is unchanged the children already
        // match.
        if (before.rawField(relation.parentField) == after.rawField(relation.parentField)) continue;
        RecordStore* store = nullptr;
        std::vector<StoredRecord> children;
        // Children are looked up by the before image, since they still hold the old link value.
        int rc = findChildren(relation, before, store, children);
        for (const StoredRecord& stored : children) {
            // Also stops when findChildren itself failed; the check after the loop then returns
            // the code.
            if (rc != SQLITE_OK) break;
            RecordBuffer old(*store->def().layout);
            old.setImage(stored.image);
            RecordBuffer changed = old;
            changed.setValue(relation.childField, after.value(relation.parentField));
            // The child's own relations are followed first, with the child as it was and as it
            // will be.
            rc = change(store->def(), old, changed);
            qint64 revision = kAnyRevision;
            if (rc == SQLITE_OK)
                rc = noted(store->update(stored.position, changed.image(), revision),
                           relation.child);
        }
        if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}

// Children are removed depth first. The parent is removed only when every cascade under it
// succeeded, and its result is noted under its own table.
int Cascade::remove(const TableDef& table, RecordStore& store, const StoredRecord& record) {
    RecordBuffer parent(*table.layout);
    parent.setImage(record.image);
    for (const RelationDef& relation : set_.schema().relations) {
        if (relation.parent != table.layout->label() || !relation.cascadeDelete) continue;
        RecordStore* childStore = nullptr;
        std::vector<StoredRecord> children;
        int rc = findChildren(relation, parent, childStore, children);
        for (const StoredRecord& child : children) {
            if (rc != SQLITE_OK) break;
            rc = remove(childStore->def(), *childStore, child);
        }
        if (rc != SQLITE_OK) return rc;
    }
    return noted(store.remove(record.position), table.layout->label());
}
