#pragma once

#include <QString>

#include "data/certificate_writer.h"
#include "runtime/core/xlsx_writer.h"

// Certificates as an Excel workbook for the office: one row per certificate
// under Russian column names, in the order of the blank, the number a number
// and the issue date a date cell. The day, month and year of the blank's
// date block and the form's display flag are left out: the issue date says
// it all.
class CertificateSheet : public CertificateWriter {
public:
    CertificateSheet();

    bool write(const RecordBuffer& certificate) override;
    int rows() const { return writer_.rows(); }
    // Puts the finished workbook at fileName; an error text, empty on success.
    QString save(const QString& fileName) { return writer_.save(fileName); }

    // The column titles, left to right.
    static QStringList titles();

private:
    XlsxWriter writer_;
};
