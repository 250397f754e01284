#pragma once

#include <QMessageBox>
#include <QWidget>
#include <functional>
#include <vector>

#include "print/print_fit.h"

// Before a print: the values that are wider than their boxes, which the
// print would cut, and the choice to print anyway or to go back and
// shorten them. The box holds up no window; done gets true for printing.
namespace PrintFitNotice {

inline const QString kPrintAnyway = QStringLiteral("Печатать всё равно");
inline const QString kGoBack = QStringLiteral("Вернуться");

QString text(const std::vector<PrintFit::Unfit>& unfit);
QMessageBox* ask(QWidget* over, const std::vector<PrintFit::Unfit>& unfit,
                 std::function<void(bool print)> done);

}  // namespace PrintFitNotice
