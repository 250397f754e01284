/*
 * Selects the certificates for a print and feeds them to the report runner in batches. selection()
 * runs the query by number once, or keeps the positions given. Each fetch() call continues from
 * next_, loading each certificate into the table buffer, then calling preparePage and printDetail.
 * A failure is kept in failed_, so every later call returns -1 without printing.
 */
#include "print/certificate_source.h"

#include <algorithm>

#include "data/forma3.h"

namespace {

// The FR3 layout is added so that FR3:Nform resolves in the filter text, and nform is bound to the
// captured number.
Expression compileFilter(qint64 number) {
    ExpressionContext context;
    context.addLayout(FR3::layout());
    context.bind(QStringLiteral("nform"), [number] { return QVariant(number); });
    // The text is ours and fixed: it always compiles.
    return std::get<Expression>(
        Expression::compile(QString::fromLatin1(CertificateSource::kFilter), context));
}

}  // namespace

CertificateSource::CertificateSource(TableAccess& certificates, qint64 number,
                                     std::function<bool()> preparePage)
    : certificates_(certificates), number_(number), preparePage_(std::move(preparePage)) {}

CertificateSource::CertificateSource(TableAccess& certificates, std::vector<qint64> positions,
                                     std::function<bool()> preparePage)
    : certificates_(certificates),
      preparePage_(std::move(preparePage)),
      selected_(std::move(positions)) {}

std::vector<qint64> CertificateSource::withNumber() {
    // Only the number constructor sets number_; the positions constructor fills selected_, so
    // selection() never reaches here for it.
    const qint64 number = *number_;
    const Expression filter = compileFilter(number);
    std::vector<StoredRecord> selected;
    RecordBuffer record(FR3::layout());
    // Each record read through the key must still pass the filter before it is kept; one buffer is
    // reused by replacing its image.
    for (const StoredRecord& stored : certificates_.withKey(FR3::K2, QVariant(number))) {
        record.setImage(stored.image);
        if (filter.isTrue(&record)) selected.push_back(stored);
    }
    // A failed key read is kept here, so the first fetch() returns -1 before printing anything.
    failed_ = certificates_.lastResult() != SQLITE_OK;
    return inPermitOrder(selected);
}

std::vector<qint64> CertificateSource::inPermitOrder(std::vector<StoredRecord> records) const {
    const auto permit = [this](const StoredRecord& stored) {
        RecordBuffer record(FR3::layout());
        record.setImage(stored.image);
        // Blank (left out of FR3:K1) reads as empty text and comes first.
        return certificates_.keyValue(FR3::K1, record).toString();
    };
    // A stable sort keeps the key-read order among equal permits; for example, two certificates
    // with blank permits stay in the order FR3:K2 gave them.
    std::stable_sort(
        records.begin(), records.end(),
        [&](const StoredRecord& a, const StoredRecord& b) { return permit(a) < permit(b); });
    std::vector<qint64> positions;
    positions.reserve(records.size());
    for (const StoredRecord& record : records)
        positions.push_back(record.position);
    return positions;
}

const std::vector<qint64>& CertificateSource::selection() {
    if (!selected_) selected_ = withNumber();
    return *selected_;
}

int CertificateSource::fetch(int max, const std::function<void()>& printDetail) {
    selection();
    int read = 0;
    // read counts positions consumed, skipped ones included. For example, with max 5 and one
    // deleted certificate, five positions are used, four pages print and 5 is returned.
    for (; !failed_ && read < max && next_ < selected_->size(); ++read) {
        if (!certificates_.fetch((*selected_)[next_++])) {
            // One deleted since the selection is left out.
            failed_ = certificates_.lastResult() != SQLITE_NOTFOUND;
            continue;
        }
        // printDetail runs only for a page whose preparation succeeded.
        failed_ = !preparePage_();
        if (!failed_) printDetail();
    }
    return failed_ ? -1 : read;
}

double CertificateSource::progress() const {
    if (!selected_) return 0;
    // An empty selection reports itself finished. With 3 of 4 positions consumed it reports 0.75.
    return selected_->empty() ? 1 : double(next_) / double(selected_->size());
}
