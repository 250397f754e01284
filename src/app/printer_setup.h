#pragma once

#include <QWidget>

// "Настройки принтера...": the system's printer choice and page settings,
// shown without holding up any window. One at a time: asking again brings
// the open one forward. The printer chosen is kept in the settings file as
// this station's printer.
void showPrinterSetup(QWidget* frame);
