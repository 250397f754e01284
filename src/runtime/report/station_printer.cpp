/*
 * Keeps the station's printer name in the settings file and points QPrinter objects at it. select
 * tries the given name, then the saved one, then the system default. When none of them names a
 * known printer, it returns a text for the user and leaves the printer as it was.
 */
#include "runtime/report/station_printer.h"

#include <QPrinterInfo>

#include "runtime/ui/settings_file.h"

namespace StationPrinter {

namespace {

const QString kSection = QStringLiteral("Printer");
const QString kName = QStringLiteral("Name");

}  // namespace

QString chosen() {
    return SettingsFile::instance().value(kSection, kName).toString();
}

void choose(const QString& name) {
    SettingsFile::instance().setValue(kSection, kName, name);
}

QString select(QPrinter& printer, const QString& name) {
    QString wanted = name.isEmpty() ? chosen() : name;
    // With no name given and none saved, the system default is used.
    if (wanted.isEmpty()) wanted = QPrinterInfo::defaultPrinterName();
    // No name at all: the text tells "no printers exist" apart from "none chosen".
    if (wanted.isEmpty()) {
        return QPrinterInfo::availablePrinterNames().isEmpty()
                   ? QStringLiteral("В системе нет ни одного принтера.")
                   : QStringLiteral(
                         "Принтер не выбран: выберите его в «Настройках принтера» или "
                         "назначьте принтер по умолчанию в системе.");
    }
    // A name the system does not know leaves the printer untouched; the text lists the printers
    // there are.
    if (QPrinterInfo::printerInfo(wanted).isNull()) {
        const QStringList known = QPrinterInfo::availablePrinterNames();
        return QStringLiteral("Принтера «%1» нет в системе. Есть: %2.")
            .arg(wanted, known.isEmpty() ? QStringLiteral("ни одного") : known.join(u", "));
    }
    printer.setPrinterName(wanted);
    return {};
}

// A copy of the layout is switched to millimetres, so the margins come back in millimetres
// whatever units the printer uses.
QMarginsF unprintableMargins(const QPrinter& printer) {
    QPageLayout layout = printer.pageLayout();
    layout.setUnits(QPageLayout::Millimeter);
    return layout.minimumMargins();
}

}  // namespace StationPrinter
