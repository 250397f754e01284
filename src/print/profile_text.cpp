/*
 * Converts a print profile record to and from editable "NAME = value" text. write emits one line
 * per field of the record's layout, in layout order. read parses text into a copy of the record
 * and copies it back only if every line is accepted. A failing text leaves the profile untouched
 * and returns the first fault in Russian, prefixed with its line number. Each value is checked by
 * the kind of its field: text through the buffer's setText result, fields with decimal places as
 * millimetre positions within Profile::positionRange, and integers against fixed ranges for each
 * field.
 */
#include "print/profile_text.h"

#include <QHash>
#include <QRegularExpression>
#include <limits>

#include "data/last.h"
#include "print/profile.h"
#include "runtime/core/plural.h"

namespace ProfileText {

namespace {

// Inclusive bounds on an integer field's value.
struct IntegerRange {
    qint64 minimum;
    qint64 maximum;
};

constexpr IntegerRange kFontSize{1, 100};
constexpr IntegerRange kColorWord{0, 0xFFFFFF};
constexpr IntegerRange kStyleWord{0, 0x7FFF};
constexpr IntegerRange kCharacterSet{0, 255};

IntegerRange integerRange(int field) {
    switch (field) {
        case LAS::FONTSIZE:
            return kFontSize;
        case LAS::FONTCOLOR:
            return kColorWord;
        case LAS::FONTSTYLE:
            return kStyleWord;
        case LAS::CHARSET:
            return kCharacterSet;
        // Integer fields without a range of their own are limited to the 32-bit signed range, even
        // though values are parsed as 64-bit.
        default:
            return {std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()};
    }
}

// Fields with decimal places are written with exactly that many places; for example, one place
// writes 24.5 as "24.5".
QString valueText(const RecordBuffer& profile, const Field& field) {
    if (field.type == FieldType::String) return profile.text(field.index);
    if (field.places > 0) return QString::number(profile.number(field.index), 'f', field.places);
    return QString::number(profile.integer(field.index));
}

// The bounds are shown with the field's number of places; integer fields pass 0.
QString outOfRange(double minimum, double maximum, int places) {
    return QStringLiteral("значение вне допустимых пределов (от %1 до %2)")
        .arg(QString::number(minimum, 'f', places), QString::number(maximum, 'f', places));
}

// Takes the value into the field; the fault in words, or empty.
QString setValue(RecordBuffer& profile, const Field& field, const QString& value) {
    if (field.type == FieldType::String) {
        switch (profile.setText(field.index, value)) {
            case SetResult::Ok:
                return {};
            case SetResult::Unencodable:
                return QStringLiteral("текст содержит знаки, которых нет в кодировке cp1251");
            // Any result other than Ok or Unencodable is reported as text longer than the field's
            // size.
            default:
                return QStringLiteral("текст длиннее %1")
                    .arg(Plural::count(field.size, QStringLiteral("знака"),
                                       QStringLiteral("знаков"), QStringLiteral("знаков")));
        }
    }
    if (field.places > 0) {
        static const QRegularExpression position(QStringLiteral("^-?\\d+([.,]\\d)?$"));
        if (!position.match(value).hasMatch())
            return QStringLiteral(
                "нужно число миллиметров с одним знаком после точки, "
                "например 24.5");
        const double mm = QString(value).replace(u',', u'.').toDouble();
        const Profile::Range range = Profile::positionRange(field.index);
        if (mm < range.minimum || mm > range.maximum)
            return outOfRange(range.minimum, range.maximum, field.places);
        profile.setNumber(field.index, mm);
        return {};
    }
    bool ok = false;
    // The value arrives trimmed by read; anything toLongLong cannot parse as a whole number is
    // refused.
    const qint64 number = value.toLongLong(&ok);
    if (!ok) return QStringLiteral("нужно целое число");
    // The key value comes with the stored profile; nothing of ours writes it.
    if (field.index == LAS::NFORM && number != profile.integer(LAS::NFORM))
        return QStringLiteral("номер настройки не меняется, у этой настройки он %1")
            .arg(profile.integer(LAS::NFORM));
    const IntegerRange range = integerRange(field.index);
    // For example, a FONTSIZE of 120 is refused with the bounds "от 1 до 100".
    if (number < range.minimum || number > range.maximum)
        return outOfRange(double(range.minimum), double(range.maximum), 0);
    profile.setInteger(field.index, number);
    return {};
}

}  // namespace

// The text this produces can be fed back to read, which takes the same "name = value" lines.
QString write(const RecordBuffer& profile) {
    QString text;
    for (const Field& field : profile.layout().fields())
        text += field.name + QStringLiteral(" = ") + valueText(profile, field) + u'\n';
    return text;
}

QString read(QStringView text, RecordBuffer& profile) {
    // Work happens on a copy so that a fault on a later line leaves the caller's profile as it
    // was. Fields the text does not name keep their current values.
    RecordBuffer result = profile;
    // Maps each field already set to the line that set it, so a second mention can name the first
    // line.
    QHash<int, int> namedAt;  // field -> line
    int lineNumber = 0;
    // Every line is counted, blank and comment lines included, so numbers in messages match the
    // text as the user sees it. trimmed() also drops a trailing carriage return, so text with CRLF
    // line ends reads the same.
    for (const QStringView line : text.split(u'\n')) {
        ++lineNumber;
        const QString where = QStringLiteral("Строка %1: ").arg(lineNumber);
        const QStringView content = line.trimmed();
        if (content.isEmpty() || content.startsWith(u'#')) continue;
        const qsizetype equals = content.indexOf(u'=');
        // Only the first '=' splits a line, so a value may itself contain '='.
        if (equals < 0) return where + QStringLiteral("нужно ИМЯ = значение");
        const QString name = content.left(equals).trimmed().toString();
        const int field = result.layout().indexOf(name);
        // A name containing ':' is refused even if the layout would find it.
        if (name.contains(u':') || field < 0)
            return where + QStringLiteral("нет поля настройки «%1»").arg(name);
        if (namedAt.contains(field))
            return where + QStringLiteral("поле %1 уже задано в строке %2")
                               .arg(name.toUpper())
                               .arg(namedAt[field]);
        namedAt.insert(field, lineNumber);
        const QString fault = setValue(result, result.layout().field(field),
                                       content.mid(equals + 1).trimmed().toString());
        if (!fault.isEmpty()) return where + name.toUpper() + QStringLiteral(": ") + fault;
    }
    profile = result;
    return {};
}

}  // namespace ProfileText
