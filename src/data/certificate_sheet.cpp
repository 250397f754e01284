/*
 * Turns each certificate record into one row of a single-sheet workbook. A static column table
 * pairs each exported FR3 field with its title and cell kind. The constructor hands the titles and
 * kinds to the XlsxWriter, and write() reads the fields in the same order, so that one table fixes
 * both the header and every row. Number cells are left blank for zero, and date cells are built
 * from the stored day count.
 */
#include "data/certificate_sheet.h"

#include "data/forma3.h"
#include "runtime/core/day_date.h"

namespace {

using Kind = XlsxWriter::Kind;

// One exported column. field is an FR3::Field index, and kind decides how cellValue reads it. Text
// is the default, so only the number and the issue date name a kind.
struct SheetColumn {
    int field;
    QString title;
    Kind kind = Kind::Text;
};

// The back side's table: six inspections of seven cells each.
void addInspections(std::vector<SheetColumn>& columns) {
    static const char* const kCells[] = {
        "дата и пункт", "осмотрено, мест", "осмотрено, вес", "изъято, мест",
        "изъято, вес",  "пропущено, мест", "пропущено, вес",
    };
    // The field index relies on forma3.h's record order: S20 and S201..S206, then S21 and
    // S211..S216, and so on, each inspection seven fields in a row. For example, row 1 and cell 3
    // give S20 + 10 = S213, titled "Осмотр 2: изъято, мест". The last cell, row 5 and cell 6,
    // gives S20 + 41 = S256.
    for (int row = 0; row < 6; ++row)
        for (int cell = 0; cell < 7; ++cell)
            columns.push_back(
                {FR3::S20 + row * 7 + cell, QStringLiteral("Осмотр %1: %2")
                                                .arg(row + 1)
                                                .arg(QString::fromUtf8(kCells[cell]))});
}

const std::vector<SheetColumn>& sheetColumns() {
    // Built once on the first call. The list follows the blank's order rather than the record's:
    // for example, S71 comes before S7, and S143 before S14.
    static const std::vector<SheetColumn> columns = [] {
        std::vector<SheetColumn> c{
            {FR3::NFORM, QStringLiteral("№ свидетельства"), Kind::Number},
            {FR3::DATAV, QStringLiteral("Дата выдачи"), Kind::Date},
            {FR3::COMMENT, QStringLiteral("Статус")},
            {FR3::OPIS, QStringLiteral("Описание")},
            {FR3::NLIC, QStringLiteral("№ разрешения")},
            {FR3::Z1, QStringLiteral("Субъект Российской Федерации")},
            {FR3::Z2, QStringLiteral("Район, город")},
            {FR3::Z3, QStringLiteral("Наименование учреждения")},
            {FR3::Z4, QStringLiteral("Учреждение, доп. строка")},
            {FR3::S1, QStringLiteral("Кому выдано, начало")},
            {FR3::S2, QStringLiteral("Кому выдано")},
            {FR3::S3, QStringLiteral("Продукция")},
            {FR3::S31, QStringLiteral("Продукция, доп. строка 1")},
            {FR3::S4, QStringLiteral("Продукция, строка 2")},
            {FR3::S41, QStringLiteral("Продукция, доп. строка 2")},
            {FR3::KOL, QStringLiteral("Количество")},
            {FR3::UP, QStringLiteral("Упаковка")},
            {FR3::MK, QStringLiteral("Маркировка")},
            {FR3::S5, QStringLiteral("Выработанная")},
            {FR3::S71, QStringLiteral("Выработанная, доп. строка 1")},
            {FR3::S7, QStringLiteral("Выработанная, строка 2")},
            {FR3::DATAVUR, QStringLiteral("Дата выработки")},
            {FR3::S72, QStringLiteral("Выработанная, доп. строка 2")},
            {FR3::S8, QStringLiteral("Признана годной для")},
            {FR3::S10, QStringLiteral("Признана годной для, строка 2")},
            {FR3::S11, QStringLiteral("Выходит из")},
            {FR3::S13, QStringLiteral("Направляется")},
            {FR3::S143, QStringLiteral("Маршрут, доп. строка над")},
            {FR3::S14, QStringLiteral("Куда (получатель)")},
            {FR3::S142, QStringLiteral("Куда, доп. строка")},
            {FR3::S141, QStringLiteral("По (маршрут, ТТН)")},
            {FR3::S144, QStringLiteral("Маршрут, доп. строка под")},
            {FR3::S15, QStringLiteral("Лабораторные исследования")},
            {FR3::S151, QStringLiteral("Лабораторные исследования, доп. строка 1")},
            {FR3::S16, QStringLiteral("Лабораторные исследования, строка 2")},
            {FR3::S161, QStringLiteral("Лабораторные исследования, доп. строка 2")},
            {FR3::S17, QStringLiteral("Особые отметки")},
            {FR3::S18, QStringLiteral("Особые отметки, строка 2")},
            {FR3::S19, QStringLiteral("Особые отметки, строка 3")},
            {FR3::S191, QStringLiteral("Особые отметки, доп. строка")},
            {FR3::P1, QStringLiteral("Получил: подпись и должность")},
            {FR3::P2, QStringLiteral("Получил: фамилия, инициалы")},
            {FR3::P3, QStringLiteral("Выдал: подпись и должность")},
            {FR3::P4, QStringLiteral("Выдал: фамилия, инициалы")},
        };
        // The 42 inspection columns go after the front side's, at the right of the sheet.
        addInspections(c);
        return c;
    }();
    return columns;
}

// Titles and kinds in the order of sheetColumns(), which write() relies on when it lines up the
// values under the header.
std::vector<XlsxWriter::Column> writerColumns() {
    std::vector<XlsxWriter::Column> columns;
    for (const SheetColumn& c : sheetColumns())
        columns.push_back({c.title, c.kind});
    return columns;
}

// A Number field reads as an integer, and zero gives a null QVariant, so the cell stays empty; for
// example, NFORM 0 leaves a blank cell rather than "0". A Date field's integer is narrowed to
// qint32 and converted by DayDate::toDate. Text falls out of the switch to the field's text.
QVariant cellValue(const RecordBuffer& certificate, const SheetColumn& column) {
    switch (column.kind) {
        case Kind::Number: {
            const qint64 number = certificate.integer(column.field);
            return number == 0 ? QVariant() : QVariant(number);
        }
        case Kind::Date:
            return DayDate::toDate(qint32(certificate.integer(column.field)));
        case Kind::Text:
            break;
    }
    return certificate.text(column.field);
}

}  // namespace

CertificateSheet::CertificateSheet() : writer_(QStringLiteral("Свидетельства"), writerColumns()) {}

bool CertificateSheet::write(const RecordBuffer& certificate) {
    // Exactly one value per column, in column order, so that each value lands under its own title.
    std::vector<QVariant> values;
    values.reserve(sheetColumns().size());
    for (const SheetColumn& column : sheetColumns())
        values.push_back(cellValue(certificate, column));
    // The writer's verdict is passed back, so a failed row makes write() return false.
    return writer_.addRow(values);
}

// Static, because the titles come from the same static table as the writer's header and need no
// workbook.
QStringList CertificateSheet::titles() {
    QStringList titles;
    for (const SheetColumn& column : sheetColumns())
        titles << column.title;
    return titles;
}
