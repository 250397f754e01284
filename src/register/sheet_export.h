#pragma once

#include <QString>
#include <chrono>
#include <memory>
#include <optional>

#include "data/certificate_sheet.h"
#include "runtime/storage/table_access.h"
#include "runtime/ui/browse_source.h"

// The register's certificates, in the order and under the filter its list
// shows, written into a workbook a batch at a time, so that a progress
// window stays responsive and "Отмена" is answered at once. It reads its own
// rows and leaves the table's buffer (the highlighted certificate) alone.
class SheetExport {
public:
    explicit SheetExport(std::unique_ptr<BrowseSource> rows);

    // Writes rows for about the time given; false once every row is
    // written, or writing has failed.
    bool step(std::chrono::milliseconds budget);
    int percent() const { return percent_; }
    int rows() const { return sheet_.rows(); }
    bool failed() const { return failed_; }

    // Puts the finished workbook at fileName; an error text, empty on success.
    QString save(const QString& fileName);

private:
    std::unique_ptr<BrowseSource> rows_;
    CertificateSheet sheet_;
    std::optional<StoredRecord> last_;
    bool done_ = false;
    bool failed_ = false;
    int percent_ = 0;
};
