/*
 * Checks printed values against their boxes on the blank. The constructor takes the profile's font
 * and the control lists of all three sides once. checkOn() formats a value as the print would and
 * measures it at the size the print uses. It reports an Unfit with the part its box holds. The
 * check overloads test one typed field or a whole certificate. lineName(), shortfall() and
 * describe() turn an Unfit into text for the user.
 */
#include "print/print_fit.h"

#include <QHash>
#include <algorithm>

#include "data/forma3.h"
#include "runtime/report/value_text.h"

namespace {

// A width within this much of the room still counts as fitting, so rounding alone never flags a
// value that exactly fills its box.
constexpr double kTolerance = 1e-6;  // as the page composer cuts
// This order decides which side a value is reported on when several sides cut it.
constexpr PrintSide kSides[] = {PrintSide::Certificate, PrintSide::Counterfoil,
                                PrintSide::BackSide};

// The front's lines by the blank's words before or under them.
const QHash<int, QString>& frontLines() {
    // The table is built on the first call and shared afterwards.
    static const QHash<int, QString> lines{
        {FR3::Z1, QStringLiteral("Субъект Российской Федерации")},
        {FR3::Z2, QStringLiteral("Район, город")},
        {FR3::Z3, QStringLiteral("Наименование учреждения")},
        {FR3::Z4, QStringLiteral("Строка под наименованием учреждения")},
        {FR3::DAY, QStringLiteral("День выдачи")},
        {FR3::MES, QStringLiteral("Месяц выдачи")},
        {FR3::GOD, QStringLiteral("Год выдачи")},
        {FR3::S1, QStringLiteral("«выдал настоящее ветеринарное свидетельство», строка 1")},
        {FR3::S2, QStringLiteral("Кому выдано (наименование юридического лица или Ф. И. О.)")},
        {FR3::S3, QStringLiteral("«в том, что», строка 1")},
        {FR3::S31, QStringLiteral("«в том, что», дополнительная строка 1")},
        {FR3::S4, QStringLiteral("«в том, что», строка 2")},
        {FR3::S41, QStringLiteral("«в том, что», дополнительная строка 2")},
        {FR3::KOL, QStringLiteral("«в количестве»")},
        {FR3::UP, QStringLiteral("Упаковка")},
        {FR3::MK, QStringLiteral("Маркировка")},
        {FR3::S5, QStringLiteral("«выработанная», строка 1")},
        {FR3::S71, QStringLiteral("«выработанная», дополнительная строка 1")},
        {FR3::S7, QStringLiteral("«выработанная», строка 2")},
        {FR3::DATAVUR, QStringLiteral("Дата выработки")},
        {FR3::S72, QStringLiteral("«выработанная», дополнительная строка 2")},
        {FR3::S8, QStringLiteral("«признана годной для», строка 1")},
        {FR3::S10, QStringLiteral("«признана годной для», строка 2")},
        {FR3::S11, QStringLiteral("«выходит из»")},
        {FR3::S13, QStringLiteral("«и направляется»")},
        {FR3::S14, QStringLiteral("«в» (получатель), строка 1")},
        {FR3::S142, QStringLiteral("«в» (получатель), дополнительная строка")},
        {FR3::S143, QStringLiteral("«по», дополнительная строка над первой")},
        {FR3::S141, QStringLiteral("«по» (документ), строка 1")},
        {FR3::S144, QStringLiteral("«по», дополнительная строка")},
        {FR3::S15, QStringLiteral("«дополнительным лабораторным исследованиям», строка 1")},
        {FR3::S151, QStringLiteral("Лабораторные исследования, дополнительная строка 1")},
        {FR3::S16, QStringLiteral("Лабораторные исследования, строка 2")},
        {FR3::S161, QStringLiteral("Лабораторные исследования, дополнительная строка 2")},
        {FR3::S17, QStringLiteral("«Особые отметки», строка 1")},
        {FR3::S18, QStringLiteral("«Особые отметки», строка 2")},
        {FR3::S19, QStringLiteral("«Особые отметки», строка 3")},
        {FR3::S191, QStringLiteral("«Особые отметки», дополнительная строка")},
        {FR3::P1, QStringLiteral("«получил», подпись и должность")},
        {FR3::P2, QStringLiteral("«получил», фамилия, инициалы")},
        {FR3::P3, QStringLiteral("«выдал», подпись и должность")},
        {FR3::P4, QStringLiteral("«выдал», фамилия, инициалы")},
    };
    return lines;
}

// Prints one decimal with a comma: 38 becomes "38,0 мм".
QString millimetres(double mm) {
    return QString::number(mm, 'f', 1).replace(u'.', u',') + QStringLiteral(" мм");
}

}  // namespace

// The side lists are built once per PrintFit, so each check reuses them.
PrintFit::PrintFit(const RecordBuffer& profile) : font_(Profile::font(profile)) {
    for (const PrintSide side : kSides)
        sides_.emplace_back(side, printControls(side));
}

std::optional<PrintFit::Unfit> PrintFit::checkOn(PrintSide side, const PrintControl& control,
                                                 const QString& text) {
    // A control with no width grows with its value and so can never cut it.
    if (!control.width) return std::nullopt;  // as wide as its value
    QString shown = ValueText::format(QVariant(text), control.picture);
    // Trailing spaces are not counted, so padding alone never makes a value unfit.
    while (shown.endsWith(u' '))
        shown.chop(1);
    FontSpec font = font_;
    // The fixed size replaces the profile's size just as PrintLayout::place() does, so the check
    // measures what actually prints.
    if (const auto points = fixedPointSize(side, control.value)) font.pointSize = *points;
    const TextMeasure::Measured& measured = measure_.font(font);
    const double width = measured.width(shown);
    // With 38.0 of room, a width of 38.0000005 passes within the tolerance, while 38.1 is
    // reported.
    if (width <= *control.width + kTolerance) return std::nullopt;
    return Unfit{control.value, side,          shown, measured.fitting(shown, *control.width),
                 width,         *control.width};
}

std::optional<PrintFit::Unfit> PrintFit::check(int field, const QString& text,
                                               std::optional<PrintSide> side) {
    // Returns on the first side, in kSides order, where the field does not fit; later sides are
    // not checked.
    for (const auto& [printed, controls] : sides_) {
        if (side && printed != *side) continue;
        for (const PrintControl& control : controls)
            if (control.value == field)
                if (auto unfit = checkOn(printed, control, text)) return unfit;
    }
    return std::nullopt;
}

std::vector<PrintFit::Unfit> PrintFit::check(const RecordBuffer& certificate,
                                             std::optional<PrintSide> side) {
    std::vector<Unfit> unfit;
    for (const auto& [printed, controls] : sides_) {
        if (side && printed != *side) continue;
        for (const PrintControl& control : controls) {
            // A field already reported for an earlier side is skipped, so each field appears once,
            // with the first side it fails on.
            const bool listed = std::any_of(unfit.begin(), unfit.end(), [&](const Unfit& u) {
                return u.field == control.value;
            });
            if (listed) continue;
            if (auto one = checkOn(printed, control, certificate.value(control.value).toString()))
                unfit.push_back(*one);
        }
    }
    return unfit;
}

// The front names are tried first, so a field printed on both front and back gets its front name.
QString PrintFit::lineName(int field) {
    if (const auto front = frontLines().constFind(field); front != frontLines().cend())
        return *front;
    // Each back row fills seven cells, so index i is row i/7+1, column i%7+1; for example, i = 9
    // gives row 2, column 3.
    const std::vector<PrintControl> back = printControls(PrintSide::BackSide);
    for (size_t i = 0; i < back.size(); ++i)
        if (back[i].value == field)
            return QStringLiteral("Обратная сторона, строка %1, графа %2")
                .arg(i / 7 + 1)
                .arg(i % 7 + 1);
    // A field named neither way falls back to its qualified name in the layout.
    return FR3::layout().qualifiedName(field);
}

// kept is the part of the text its box holds, as computed by checkOn().
QString PrintFit::shortfall(const Unfit& unfit) {
    return QStringLiteral("«%1» — нужно %2, на бланке %3; напечатается «%4»")
        .arg(unfit.text, millimetres(unfit.width), millimetres(unfit.room), unfit.kept);
}

QString PrintFit::describe(const Unfit& unfit) {
    return lineName(unfit.field) + QStringLiteral(": ") + shortfall(unfit);
}
