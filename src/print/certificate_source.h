#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "runtime/expr/expression.h"
#include "runtime/report/record_source.h"
#include "runtime/storage/table_access.h"

// The certificates a print selects, each loaded into the table's buffer and
// prepared (the page placed from the profile) before its page is printed.
// Either those passing the filter "nform=FR3:Nform", with nform bound to the
// number the print started with, in FR3:NLIC order: they are read through
// FR3:K2 by that number alone, since FR3:K1 leaves out the usual certificate
// without a permit number, and damage to other certificates does not touch
// them; number 0 selects nothing (the form never saves it and the key leaves
// zero out). Or the certificates at the stored positions given, in that
// order; one deleted since is left out. Reading fails when a selected
// certificate could not be read, or a page not prepared.
class CertificateSource : public RecordSource {
public:
    static constexpr const char* kFilter = "nform=FR3:Nform";

    CertificateSource(TableAccess& certificates, qint64 number, std::function<bool()> preparePage);
    CertificateSource(TableAccess& certificates, std::vector<qint64> positions,
                      std::function<bool()> preparePage);

    // Stored positions of the certificates it prints, selected at the first
    // call and kept for the pass.
    const std::vector<qint64>& selection();

    int fetch(int max, const std::function<void()>& printDetail) override;
    double progress() const override;

private:
    std::vector<qint64> withNumber();
    std::vector<qint64> inPermitOrder(std::vector<StoredRecord> records) const;

    TableAccess& certificates_;
    std::optional<qint64> number_;
    std::function<bool()> preparePage_;
    std::optional<std::vector<qint64>> selected_;
    size_t next_ = 0;
    bool failed_ = false;
};
