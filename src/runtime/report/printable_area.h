#pragma once

#include <QMarginsF>
#include <QString>
#include <vector>

#include "runtime/report/page.h"

// The texts of a document that reach into the margins a printer cannot
// print in: the printer would leave them out or cut them, so the user is
// told before printing. Nothing is moved: a value belongs where its
// profile puts it.
namespace PrintableArea {

struct Outside {
    int page;  // from 1
    QString text;
};

// Millimetres of the sheet's edges the printer cannot print.
std::vector<Outside> outside(const ReportDocument& document, const QMarginsF& margins);

// What the user is told: the printer, its margins and the values, the first
// ten of them by name; empty when nothing is outside.
QString notice(const std::vector<Outside>& outside, const QString& printer,
               const QMarginsF& margins);

}  // namespace PrintableArea
