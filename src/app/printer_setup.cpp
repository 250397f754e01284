#include "app/printer_setup.h"

#include <QDialogButtonBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include "runtime/report/station_printer.h"

namespace {

QPrinter& setUpPrinter() {
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

}  // namespace

void showPrinterSetup(QWidget* frame) {
    static QPointer<QPrintDialog> open;
    if (open) {
        open->raise();
        open->activateWindow();
        return;
    }
    QPrinter& printer = setUpPrinter();
    StationPrinter::select(printer);
    open = new QPrintDialog(&printer, frame);
    open->setAttribute(Qt::WA_DeleteOnClose);
    open->setWindowTitle(QStringLiteral("Настройки принтера"));
    open->setWindowModality(Qt::NonModal);
    // Setting up prints nothing: the dialog's print button only confirms.
    if (auto* buttons = open->findChild<QDialogButtonBox*>())
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("OK"));
    // The station prints on the printer chosen here from now on, in every
    // run of the program.
    QObject::connect(open, &QDialog::accepted,
                     [&printer] { StationPrinter::choose(printer.printerName()); });
    open->show();
}
