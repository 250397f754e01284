#pragma once

#include <QMarginsF>
#include <QPrinter>
#include <QString>

// The printer of this station: the one chosen in the printer setup, kept in
// the settings file, or else the system's default printer.
namespace StationPrinter {

// The name kept in the settings file; empty when none was chosen.
QString chosen();
void choose(const QString& name);

// Points the printer at the named printer, or, for an empty name, at the
// station's. An error text naming what is missing, empty on success.
QString select(QPrinter& printer, const QString& name = {});

// The margins the printer cannot print in for its paper, in millimetres.
QMarginsF unprintableMargins(const QPrinter& printer);

}  // namespace StationPrinter
