/*
 * Turns certificate records into CSV rows and back. The writer puts the layout's field names
 * first, then one row per record, each cell made by formatValue. The reader maps an import header
 * onto field indices once; fill then passes each row's texts through store. store accepts a value
 * only when the field can hold it exactly, and otherwise returns a reason, which fill prefixes
 * with the field's name. A number written blank for 0 reads back as 0.
 */
#include "data/certificate_csv.h"

#include "data/forma3.h"
#include "runtime/core/cp1251.h"
#include "runtime/core/csv.h"
#include "runtime/core/day_date.h"

namespace CertificateCsv {

namespace {

bool isDate(int field) {
    return field == FR3::DATAV;
}

// Zero in any non-text field, the date included, becomes an empty cell rather than 0 or a day-zero
// date.
QString formatValue(const RecordBuffer& r, int field) {
    const Field& f = r.layout().field(field);
    if (f.type == FieldType::String) return Csv::protectText(r.text(field));
    if (r.scaled(field) == 0) return QString();
    if (isDate(field)) return DayDate::format(static_cast<qint32>(r.scaled(field)));
    return r.value(field).toString();
}

// The value exactly as the field will hold it, or the reason it cannot.
std::optional<QString> store(RecordBuffer& r, int field, const QString& value) {
    const Field& f = r.layout().field(field);
    if (f.type == FieldType::String) {
        const QString text = Csv::unprotectText(value);
        qsizetype bad = 0;
        if (!Cp1251::encode(text, &bad)) {
            // bad is the index of the first character cp1251 has no byte for; a character outside
            // the basic plane takes two QChars, so both halves are quoted rather than a lone
            // surrogate.
            const QString character = text.mid(bad, text[bad].isHighSurrogate() ? 2 : 1);
            return QStringLiteral("символ «%1» нельзя сохранить в кодировке cp1251").arg(character);
        }
        // The form's fields are single lines: a break would print over the next.
        if (text.contains(u'\n') || text.contains(u'\r'))
            return QStringLiteral("перевод строки в однострочном поле");
        // The length is counted in QChars after the protection is taken off, so a field of width
        // 10 takes at most ten characters.
        if (text.size() > f.size)
            return QStringLiteral("текст длиннее поля (%1 символов при ширине %2)")
                .arg(text.size())
                .arg(f.size);
        r.setText(field, text);
        return std::nullopt;
    }
    const QString trimmed = value.trimmed();
    // The date branch comes before the blank check, so a blank date is left to DayDate::parse.
    if (isDate(field)) {
        const auto day = DayDate::parse(trimmed);
        if (!day) return QStringLiteral("неверная дата «%1» (нужно ДД.ММ.ГГГГ)").arg(value);
        r.setScaled(field, *day);
        return std::nullopt;
    }
    // A blank number stores 0, which is what the writer prints as a blank cell.
    if (trimmed.isEmpty()) {
        r.setScaled(field, 0);
        return std::nullopt;
    }
    bool ok = false;
    const qint64 number = trimmed.toLongLong(&ok);
    // Only whole numbers are parsed here, so "1.5" is refused, and so is any value for a field
    // with decimal places.
    if (!ok || f.places != 0) return QStringLiteral("неверное число «%1»").arg(value);
    // Numbers, days and years are never negative; the check box is 0 or 1.
    if (number < 0) return QStringLiteral("отрицательное число «%1»").arg(value);
    if (field == FR3::CHEK && number > 1)
        return QStringLiteral("флажок «%1»: нужно 0 или 1").arg(value);
    // Any result other than Ok refuses the value and returns its reason.
    if (r.setScaled(field, number) != SetResult::Ok)
        return QStringLiteral("число %1 не помещается в поле").arg(number);
    return std::nullopt;
}

}  // namespace

QStringList header() {
    QStringList names;
    for (const Field& f : FR3::layout().fields())
        names << f.name;
    return names;
}

QStringList fields(const RecordBuffer& certificate) {
    QStringList values;
    values.reserve(certificate.layout().fieldCount());
    for (int i = 0; i < certificate.layout().fieldCount(); ++i)
        values << formatValue(certificate, i);
    return values;
}

Writer::Writer(QTextStream& out) : out_(out) {
    out_ << Csv::formatRow(header());
}

// QTextStream keeps a failed status until it is reset, so after one false every later call returns
// false too.
bool Writer::write(const RecordBuffer& certificate) {
    out_ << Csv::formatRow(fields(certificate));
    return out_.status() == QTextStream::Ok;
}

std::optional<Reader> Reader::fromHeader(const QStringList& header, QString* error) {
    Reader reader;
    for (const QString& name : header) {
        const int field = FR3::layout().indexOf(name.trimmed());
        // A name is looked up trimmed; one that holds a colon is refused even when the lookup
        // finds it. error must not be null.
        if (field < 0 || name.contains(u':')) {
            *error = QStringLiteral("неизвестный столбец «%1»").arg(name);
            return std::nullopt;
        }
        // A linear search over the columns taken so far finds a repeat; the header's order becomes
        // the column order.
        if (std::find(reader.columns_.begin(), reader.columns_.end(), field) !=
            reader.columns_.end()) {
            *error = QStringLiteral("столбец «%1» указан дважды").arg(name);
            return std::nullopt;
        }
        reader.columns_.push_back(field);
    }
    return reader;
}

bool Reader::fill(const QStringList& values, RecordBuffer& certificate, QString* error) const {
    // A row with fewer or more cells than the header is refused before any field is touched.
    if (values.size() != static_cast<qsizetype>(columns_.size())) {
        *error = QStringLiteral("значений в строке: %1, столбцов в заголовке: %2")
                     .arg(values.size())
                     .arg(columns_.size());
        return false;
    }
    // The first failing value stops the row; the fields stored before it stay set in the buffer.
    for (size_t i = 0; i < columns_.size(); ++i) {
        if (const auto problem =
                store(certificate, columns_[i], values[static_cast<qsizetype>(i)])) {
            *error =
                QStringLiteral("поле %1: %2").arg(FR3::layout().field(columns_[i]).name, *problem);
            return false;
        }
    }
    return true;
}

}  // namespace CertificateCsv
