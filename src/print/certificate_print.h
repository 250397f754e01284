#pragma once

#include <QPointF>
#include <optional>

#include "print/certificate_source.h"
#include "print/print_fit.h"
#include "print/print_layout.h"
#include "runtime/storage/table_set.h"

// One print of a certificate's side, as the window procedures and the
// command line run it: the layout, and the pass's source over FORMA3 for
// the number taken at the start, or for certificates chosen beforehand by
// their stored positions, a page each in the order given. Before each page
// the active profile is read afresh, every control placed from it and the
// page moved by the shift taken at the start; a profile that cannot be read
// fails the print.
class CertificatePrint {
public:
    CertificatePrint(TableSet& tables, PrintSide side, qint64 number, QPointF shift);
    CertificatePrint(TableSet& tables, PrintSide side, std::vector<qint64> positions,
                     QPointF shift);
    ~CertificatePrint();
    CertificatePrint(const CertificatePrint&) = delete;
    CertificatePrint& operator=(const CertificatePrint&) = delete;

    // Opens FORMA3 and LAST; false after the table's message. The tables
    // close with the print.
    bool open();
    // Places every page from this profile instead of the stored one: the
    // profile form shows a change before it is saved.
    void useProfile(const RecordBuffer& profile) { given_ = profile; }

    // The values of the certificates it prints that are wider than their
    // boxes in the profile's font: the print would cut them.
    std::vector<PrintFit::Unfit> unfitValues();

    ReportLayout& layout() { return layout_.report(); }
    RecordSource& source() { return source_; }

private:
    // False when the profile could not be read.
    bool preparePage();
    const RecordBuffer& profile();

    TableRelation& certificates_;
    TableRelation& profiles_;
    QPointF shift_;
    PrintSide side_;
    PrintLayout layout_;
    CertificateSource source_;
    std::optional<RecordBuffer> given_;
    int opened_ = 0;
};
