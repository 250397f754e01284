#pragma once

#include <QtGlobal>
#include <vector>

#include "print/print_layout.h"

// The register's print buttons. Each prints the certificate whose number is
// in nform, moved by the whole-form shift AX, AY, all three taken as it
// starts; it runs on its own under its progress window and shows the pages
// in a preview over the picture of the blank, from which the user prints.
void Print_F2();   // the certificate
void Print_F23();  // the counterfoil
void Print_F22();  // the back side

// The certificates stored at the positions given, a page each in that
// order, on one side of the blank, as the procedure of that side prints
// (its progress window, the shift taken at the start, the preview of every
// page, from which they print as one job).
void printCertificates(std::vector<qint64> positions, PrintSide side);
