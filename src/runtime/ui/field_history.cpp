/*
 * Keeps one record per form kind and, apart, the kinds actually saved.
 */
#include "runtime/ui/field_history.h"

void FieldHistory::remember(const QString& form, const RecordBuffer& saved) {
    records_.insert(form, std::make_shared<RecordBuffer>(saved));
    saved_.insert(form);
}

const RecordBuffer& FieldHistory::last(const QString& form, const RecordLayout& layout) {
    auto& record = records_[form];
    // A missing record, or one of another layout, becomes blank.
    if (!record || &record->layout() != &layout) record = std::make_shared<RecordBuffer>(layout);
    return *record;
}
