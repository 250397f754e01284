/*
 * Writes the export's rows into the sheet, kChunk records at a time read from its own
 * BrowseSource, each chunk continuing after the last record written; a short chunk ends the export
 * and a failed write stops it for good.
 */
#include "register/sheet_export.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cmath>

#include "data/forma3.h"

namespace {

constexpr int kChunk = 200;

}  // namespace

SheetExport::SheetExport(std::unique_ptr<BrowseSource> rows) : rows_(std::move(rows)) {}

bool SheetExport::step(std::chrono::milliseconds budget) {
    if (done_ || failed_) return false;
    QElapsedTimer clock;
    clock.start();
    RecordBuffer certificate(FR3::layout());
    // At least one chunk is written per step, even when the budget is zero.
    do {
        const std::vector<StoredRecord> chunk = rows_->next(last_ ? &*last_ : nullptr, kChunk);
        for (const StoredRecord& row : chunk) {
            certificate.setImage(row.image);
            if (!sheet_.write(certificate)) {
                failed_ = true;
                return false;
            }
        }
        if (!chunk.empty()) last_ = chunk.back();
        if (int(chunk.size()) < kChunk) done_ = true;
    } while (!done_ && clock.elapsed() < budget.count());
    // The percentage never goes back and stays at most 99 until done; a fraction of 0.456 shows as
    // 45.
    percent_ =
        done_ ? 100 : std::clamp(int(std::floor(rows_->fractionOf(*last_) * 100)), percent_, 99);
    return !done_;
}

QString SheetExport::save(const QString& fileName) {
    return sheet_.save(fileName);
}
