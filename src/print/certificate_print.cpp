/*
 * Runs one side's print over FORMA3, with the active profile read from LAST. The constructors
 * build the layout over the certificate table's record buffer and give the source a callback to
 * preparePage(), which it calls after loading each certificate. That call places the layout from
 * either the given profile or the stored one. open() must succeed before printing, and opened_
 * records how far it got so that only opened tables are closed.
 */
#include "print/certificate_print.h"

CertificatePrint::CertificatePrint(TableSet& tables, PrintSide side, qint64 number, QPointF shift)
    : certificates_(tables.relate(u"FORMA3")),
      profiles_(tables.relate(u"LAST")),
      shift_(shift),
      side_(side),
      layout_(side, certificates_.access().record()),
      source_(certificates_.access(), number, [this] { return preparePage(); }) {}

CertificatePrint::CertificatePrint(TableSet& tables, PrintSide side, std::vector<qint64> positions,
                                   QPointF shift)
    : certificates_(tables.relate(u"FORMA3")),
      profiles_(tables.relate(u"LAST")),
      shift_(shift),
      side_(side),
      layout_(side, certificates_.access().record()),
      source_(certificates_.access(), std::move(positions), [this] { return preparePage(); }) {}

// Tables close in reverse order of opening: opened_ 2 means both are open, 1 means only FORMA3.
CertificatePrint::~CertificatePrint() {
    if (opened_ > 1) profiles_.close();
    if (opened_ > 0) certificates_.close();
}

bool CertificatePrint::open() {
    // Calling open() again after a failure resumes where it stopped, so an already open FORMA3 is
    // not reopened.
    if (opened_ == 0 && certificates_.open()) opened_ = 1;
    if (opened_ == 1 && profiles_.open()) opened_ = 2;
    return opened_ == 2;
}

bool CertificatePrint::preparePage() {
    layout_.place(profile(), shift_);
    // A given profile is never read from LAST, so the last read result is consulted only without
    // one.
    return given_ || profiles_.access().lastResult() == SQLITE_OK;
}

const RecordBuffer& CertificatePrint::profile() {
    if (given_) return *given_;
    Profile::readActive(profiles_.access());
    return profiles_.access().record();
}

// Calls selection(), which on first use runs the query by number, then loads each certificate into
// the table buffer, moving the table's current record. A position that cannot be fetched is
// skipped rather than failing the check.
std::vector<PrintFit::Unfit> CertificatePrint::unfitValues() {
    PrintFit fit(profile());
    TableAccess& certificates = certificates_.access();
    std::vector<PrintFit::Unfit> unfit;
    for (const qint64 position : source_.selection()) {
        if (!certificates.fetch(position)) continue;
        for (PrintFit::Unfit& one : fit.check(certificates.record(), side_))
            unfit.push_back(std::move(one));
    }
    return unfit;
}
