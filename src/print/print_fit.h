#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "print/print_layout.h"
#include "runtime/core/record_buffer.h"
#include "runtime/report/text_measure.h"

// Which values of a certificate are wider than their box on the blank in the
// print profile's font. The print cuts such a value at its box, so its end
// is lost ("ООО «Молочная река" without its "»"); the form marks them as
// they are typed and the print lists them before it starts.
class PrintFit {
public:
    struct Unfit {
        int field;       // FR3
        PrintSide side;  // the first side whose box it does not fit
        QString text;    // as it would print
        QString kept;    // what its box holds of it
        double width;    // of the text, mm
        double room;     // of the box, mm
    };

    explicit PrintFit(const RecordBuffer& profile);

    // The field's text against its box on each side that prints it, or on
    // the one side given; nothing when it fits (or is not printed).
    std::optional<Unfit> check(int field, const QString& text,
                               std::optional<PrintSide> side = std::nullopt);
    // Every value of the certificate that does not fit, in layout order.
    std::vector<Unfit> check(const RecordBuffer& certificate,
                             std::optional<PrintSide> side = std::nullopt);

    // The line of the blank a field is printed on, as the user knows it:
    // "Кому (выдал, строка 2)".
    static QString lineName(int field);
    // What is wrong with a value: "«…» — нужно 41,2 мм, на бланке 38,0 мм;
    // напечатается «…»".
    static QString shortfall(const Unfit& unfit);
    // The same after the name of its line.
    static QString describe(const Unfit& unfit);

private:
    std::optional<Unfit> checkOn(PrintSide side, const PrintControl& control, const QString& text);

    FontSpec font_;
    TextMeasure measure_;
    std::vector<std::pair<PrintSide, std::vector<PrintControl>>> sides_;
};
