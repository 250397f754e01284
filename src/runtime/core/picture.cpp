/*
 * Turns display picture codes into Picture objects and converts values to and from the text those
 * pictures show. fromCode reads the leading letter and hands numbers and dates to numberFromCode
 * and dateFromCode, which fill the kind, style, width, places, sign and blank flags. format and
 * parse then branch on the kind. Numbers are handled as whole counts of the smallest shown unit
 * ("scaled", 12.34 with two places is 1234), and range checks compare these. Dates are day numbers
 * converted through DayDate, and text is checked against Cp1251 on the way in.
 */
#include "runtime/core/picture.h"

#include <QDate>
#include <QRegularExpression>
#include <array>
#include <cmath>

#include "runtime/core/cp1251.h"
#include "runtime/core/day_date.h"

namespace {

// 10^18 - 1 is the largest all-nines number a qint64 holds, so every scaled value and power of ten
// used here fits.
constexpr int kMaxNumberWidth = 18;  // the digits a qint64 always holds
constexpr int kShortDateLength = 10;
constexpr int kLongDateLength = 19;  // "30 сентября 2024 г."

// Month names in the genitive, as a day is written before them.
const std::array<const char16_t*, 12> kGenitiveMonths = {
    u"января", u"февраля", u"марта",    u"апреля",  u"мая",    u"июня",
    u"июля",   u"августа", u"сентября", u"октября", u"ноября", u"декабря"};
// Accepted only on input alongside the genitive forms; output always uses the genitive.
const std::array<const char16_t*, 12> kNominativeMonths = {
    u"январь", u"февраль", u"март",     u"апрель",  u"май",    u"июнь",
    u"июль",   u"август",  u"сентябрь", u"октябрь", u"ноябрь", u"декабрь"};

// Only called with small exponents: places, or a width of at most 18.
qint64 powerOfTen(int exponent) {
    qint64 p = 1;
    for (int i = 0; i < exponent; ++i)
        p *= 10;
    return p;
}

// The number after position `at`, or -1 when no digit stands there.
int readCount(QStringView code, qsizetype& at) {
    // Reading stops once the value reaches 1000, so very long digit runs leave digits unread and
    // the caller's end-of-code check rejects them. "s12" gives 12 with at moved to 3. With no
    // digit, at stays put and -1 comes back.
    int n = -1;
    while (at < code.size() && code[at].isDigit() && n < 1000) {
        n = (n < 0 ? 0 : n * 10) + code[at].digitValue();
        ++at;
    }
    return n;
}

// Either form, case ignored; 0 when the name is no month.
int monthFromName(QStringView name) {
    for (int i = 0; i < 12; ++i) {
        if (name.compare(QStringView(kGenitiveMonths[i]), Qt::CaseInsensitive) == 0 ||
            name.compare(QStringView(kNominativeMonths[i]), Qt::CaseInsensitive) == 0)
            return i + 1;
    }
    return 0;
}

std::optional<qint32> parseLongDate(QStringView text) {
    // Day, month word and four-digit year, with an optional "г" or "г." after. "15 июля 2024 г."
    // gives day 15, month 7, year 2024.
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{1,2})\\s+(\\w+)\\s+(\\d{4})(\\s*г\\.?)?$"),
        QRegularExpression::UseUnicodePropertiesOption);
    const auto match = pattern.match(text);
    if (!match.hasMatch()) return std::nullopt;
    const int month = monthFromName(match.capturedView(2));
    const QDate date(match.capturedView(3).toInt(), month, match.capturedView(1).toInt());
    // A month of 0 makes the QDate invalid anyway; dates whose day number is not above zero are
    // refused as well, because 0 means "no date".
    if (month == 0 || !date.isValid() || DayDate::fromDate(date) <= 0) return std::nullopt;
    return DayDate::fromDate(date);
}

Picture::ParseResult failure(const QString& message) {
    return {QVariant(), message};
}

}  // namespace

std::optional<Picture> Picture::fromCode(QStringView code) {
    // The code is trimmed and an optional '@' dropped before the first letter, compared in lower
    // case, picks the kind.
    code = code.trimmed();
    if (code.startsWith(u'@')) code = code.mid(1);
    if (code.isEmpty()) return std::nullopt;
    const QChar head = code[0].toLower();
    if (head == u's') {
        qsizetype at = 1;
        Picture p;
        p.width_ = readCount(code, at);
        // The whole rest must be a positive count: "s" and "s12x" are refused.
        if (p.width_ <= 0 || at != code.size()) return std::nullopt;
        return p;
    }
    if (head == u'n') return numberFromCode(code.mid(1));
    if (head == u'd') return dateFromCode(code.mid(1));
    // Needs a closing 'p' and only '#' between the two letters, at most 18 of them. "P###P" gives
    // a three-digit number shown with leading zeros and blank for 0.
    if (head == u'p' && code.size() >= 3 && code.back().toLower() == u'p') {
        const QStringView hashes = code.mid(1, code.size() - 2);
        if (hashes.count(u'#') != hashes.size() || hashes.size() > kMaxNumberWidth)
            return std::nullopt;
        Picture p;
        p.kind_ = Kind::Number;
        p.style_ = Style::Digits;
        p.width_ = static_cast<int>(hashes.size());
        p.blankWhenZero_ = true;
        return p;
    }
    return std::nullopt;
}

std::optional<Picture> Picture::numberFromCode(QStringView code) {
    Picture p;
    p.kind_ = Kind::Number;
    qsizetype at = 0;
    // '-' and '_' may come in any order and number before the width, but only '-' changes
    // anything.
    while (at < code.size() && (code[at] == u'-' || code[at] == u'_')) {
        if (code[at] == u'-') p.signed_ = true;
        ++at;
    }
    p.width_ = readCount(code, at);
    if (at < code.size() && code[at] == u'.') {
        ++at;
        p.places_ = readCount(code, at);
        if (p.places_ < 0) return std::nullopt;
    }
    if (at < code.size() && code[at].toLower() == u'b') {
        p.blankWhenZero_ = true;
        ++at;
    }
    // With places the width must also hold the point and at least one digit: "n5.2" (pointWidth 3)
    // passes, "n3.2" fails. A missing width reads as -1 and fails too.
    const int pointWidth = p.places_ > 0 ? p.places_ + 1 : 0;
    if (at != code.size() || p.width_ <= pointWidth || p.width_ > kMaxNumberWidth)
        return std::nullopt;
    return p;
}

std::optional<Picture> Picture::dateFromCode(QStringView code) {
    Picture p;
    p.kind_ = Kind::Date;
    // '4' selects the long form. '6' leaves the plain dd.mm.yyyy style, and only that style takes
    // a separator.
    if (code.startsWith(u'4')) {
        p.style_ = Style::LongDate;
    } else if (!code.startsWith(u'6')) {
        return std::nullopt;
    }
    qsizetype at = 1;
    if (p.style_ == Style::Plain && at < code.size() && QStringView(u"./-").contains(code[at]))
        p.separator_ = code[at++];
    if (at < code.size() && code[at].toLower() == u'b') {
        p.blankWhenZero_ = true;
        ++at;
    }
    if (at != code.size()) return std::nullopt;
    return p;
}

// Dates have fixed lengths; text and number pictures use their width.
int Picture::maxLength() const {
    if (kind_ != Kind::Date) return width_;
    return style_ == Style::LongDate ? kLongDateLength : kShortDateLength;
}

bool Picture::takesWhileTyping(QStringView text) const {
    if (kind_ == Kind::Text || style_ == Style::LongDate) return true;
    const QStringView trimmed = text.trimmed();
    // A field showing an overflow must still be editable as shown.
    if (!trimmed.isEmpty() && trimmed.count(u'#') == trimmed.size()) return true;  // an overflow
    // Dates match partial input such as "12." or "12.07.20" as it is typed. Numbers accept a comma
    // as the point because parseNumber reads it as one.
    static const QRegularExpression date(
        QStringLiteral("^[0-9]{0,2}([./-][0-9]{0,2}([./-][0-9]{0,4})?)?$"));
    static const QRegularExpression whole(QStringLiteral("^[0-9]*$"));
    static const QRegularExpression signedWhole(QStringLiteral("^[-+]?[0-9]*$"));
    static const QRegularExpression decimal(QStringLiteral("^[0-9]*([.,][0-9]*)?$"));
    static const QRegularExpression signedDecimal(QStringLiteral("^[-+]?[0-9]*([.,][0-9]*)?$"));
    const QRegularExpression& pattern = kind_ == Kind::Date ? date
                                        : places_ > 0       ? (signed_ ? signedDecimal : decimal)
                                                            : (signed_ ? signedWhole : whole);
    return pattern.match(trimmed).hasMatch();
}

Qt::Alignment Picture::naturalAlignment() const {
    return (kind_ == Kind::Text ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
}

qint64 Picture::maxScaled() const {
    if (kind_ != Kind::Number) return 0;
    // One position goes to the point when there are places: n5.2 leaves 4 digits, so 9999 scaled,
    // shown as 99.99.
    const int digits = width_ - (places_ > 0 ? 1 : 0);
    return powerOfTen(digits) - 1;
}

qint64 Picture::minScaled() const {
    if (!signed_) return 0;
    // A signed picture also gives up one position to the minus: signed n5.2 reaches -999 scaled,
    // that is -9.99. Unsigned pictures, text and dates stop at 0.
    const int digits = width_ - 1 - (places_ > 0 ? 1 : 0);
    return -(powerOfTen(digits) - 1);
}

double Picture::minimum() const {
    return static_cast<double>(minScaled()) / static_cast<double>(powerOfTen(places_));
}

double Picture::maximum() const {
    return static_cast<double>(maxScaled()) / static_cast<double>(powerOfTen(places_));
}

QString Picture::format(const QVariant& value) const {
    switch (kind_) {
        case Kind::Number:
            return formatNumber(value);
        case Kind::Date:
            return formatDate(value);
        case Kind::Text:
            break;
    }
    // Text is cut to the width and trailing spaces dropped, so padded field values show without
    // the padding.
    QString text = value.toString().left(width_);
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == u' ')
        --n;
    text.truncate(n);
    return text;
}

QString Picture::formatNumber(const QVariant& value) const {
    const std::optional<qint64> scaled = toScaled(value);
    // Values that do not convert, or that fall outside the range, show as '#' in every position
    // instead of a cut number.
    if (!scaled || *scaled > maxScaled() || *scaled < minScaled()) return overflowText();
    if (*scaled == 0 && blankWhenZero_) return QString();
    return scaledText(*scaled);
}

std::optional<qint64> Picture::toScaled(const QVariant& value) const {
    // An empty value, like an empty string below, counts as 0, which may then show as blank.
    if (!value.isValid() || value.isNull()) return 0;
    bool ok = false;
    double number = 0;
    switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            number = value.toDouble(&ok);
            break;
        case QMetaType::QString: {
            const QString text = value.toString().trimmed();
            if (text.isEmpty()) return 0;
            number = text.toDouble(&ok);
            break;
        }
        // Whole numbers are compared with the range before scaling, so too large a value is
        // reported as not fitting instead of being multiplied first.
        default: {
            const qint64 whole = value.toLongLong(&ok);
            if (!ok || whole > maxScaled() || whole < -maxScaled()) return std::nullopt;
            return whole * powerOfTen(places_);
        }
    }
    // Fractions are rounded to the picture's places: 2.5 with no places gives 3. The 9.0e18 limit
    // keeps the value inside qint64 before the cast.
    const double scaled = std::round(number * static_cast<double>(powerOfTen(places_)));
    if (!ok || !std::isfinite(scaled) || std::fabs(scaled) > 9.0e18) return std::nullopt;
    return static_cast<qint64>(scaled);
}

QString Picture::scaledText(qint64 scaled) const {
    const qint64 magnitude = scaled < 0 ? -scaled : scaled;
    QString digits = QString::number(magnitude);
    // The P##P style pads with zeros to the full width: 7 in "P###P" gives "007".
    if (style_ == Style::Digits) return digits.rightJustified(width_, u'0');
    if (places_ > 0) {
        // Padding first keeps a leading zero before the point: 5 with two places becomes "005",
        // then "0.05".
        digits = digits.rightJustified(places_ + 1, u'0');
        digits.insert(digits.size() - places_, u'.');
    }
    return scaled < 0 ? u'-' + digits : digits;
}

QString Picture::formatDate(const QVariant& value) const {
    const qint64 day =
        value.typeId() == QMetaType::QDate ? DayDate::fromDate(value.toDate()) : value.toLongLong();
    // No date (0) is always blank, whatever the 'b' flag.
    if (day == 0) return QString();
    const QDate date =
        day > 0 && day <= INT32_MAX ? DayDate::toDate(static_cast<qint32>(day)) : QDate();
    if (!date.isValid() || date.year() > 9999) return overflowText();
    if (style_ == Style::LongDate) {
        // The day has no leading zero here: "5 июля 2024 г.".
        return QStringLiteral("%1 %2 %3 г.")
            .arg(date.day())
            .arg(QStringView(kGenitiveMonths[date.month() - 1]))
            .arg(date.year());
    }
    const QString sep(separator_);
    return date.toString(QStringLiteral("dd") + sep + QStringLiteral("MM") + sep +
                         QStringLiteral("yyyy"));
}

Picture::ParseResult Picture::parse(QStringView text) const {
    switch (kind_) {
        case Kind::Number:
            return parseNumber(text);
        case Kind::Date:
            return parseDate(text);
        case Kind::Text:
            break;
    }
    // The check counts UTF-16 units of the typed text against the width.
    if (text.size() > width_) {
        return failure(QStringLiteral("Слишком длинный текст: знаков %1, допускается %2")
                           .arg(text.size())
                           .arg(width_));
    }
    qsizetype bad = -1;
    // A character that cannot be encoded is named by the index encode reports.
    if (!Cp1251::encode(text, &bad))
        return failure(QStringLiteral("Знак «%1» не может быть сохранён").arg(text[bad]));
    return {text.toString(), {}};
}

Picture::ParseResult Picture::parseNumber(QStringView text) const {
    // A comma is taken as the decimal point. Empty input is 0 of the picture's value type: double
    // with places, qint64 without.
    const QString trimmed = text.trimmed().toString().replace(u',', u'.');
    if (trimmed.isEmpty()) return {places_ > 0 ? QVariant(0.0) : QVariant(qint64(0)), {}};
    static const QRegularExpression pattern(QStringLiteral("^([-+]?)(\\d*)(?:\\.(\\d*))?$"));
    const auto match = pattern.match(trimmed);
    QStringView whole = match.capturedView(2);
    QStringView fraction = match.capturedView(3);
    // Input that does not match, or a lone sign or point such as "-" or ".", is refused.
    if (!match.hasMatch() || (whole.isEmpty() && fraction.isEmpty()))
        return failure(QStringLiteral("Неверное число: %1").arg(trimmed));
    const bool negative = match.capturedView(1) == u"-";
    if (negative && !signed_) return failure(QStringLiteral("Число не может быть отрицательным"));
    // Zeros past the allowed places carry no value and are dropped: with two places "1.500"
    // becomes "1.50". Any other extra digit is an error.
    while (fraction.size() > places_ && fraction.back() == u'0')
        fraction.chop(1);
    if (fraction.size() > places_) {
        return failure(places_ == 0
                           ? QStringLiteral("Допускается только целое число: %1").arg(trimmed)
                           : QStringLiteral("Допускается знаков после точки: %1").arg(places_));
    }
    // Leading zeros are stripped so they do not count toward the 18-digit limit.
    while (whole.startsWith(u'0'))
        whole = whole.mid(1);
    // More digits than any picture holds are out of range whatever their value.
    qint64 scaled = maxScaled() + 1;
    if (whole.size() <= kMaxNumberWidth) {
        // The fraction is scaled up to the full places: "3.5" with two places gives 3 × 100 + 5 ×
        // 10 = 350.
        const qint64 fractionScaled =
            fraction.isEmpty() ? 0 : fraction.toLongLong() * powerOfTen(places_ - fraction.size());
        scaled = (whole.isEmpty() ? 0 : whole.toLongLong()) * powerOfTen(places_) + fractionScaled;
    }
    if (negative) scaled = -scaled;
    // The messages show the limit as the picture would display it, for example "99.99".
    if (scaled > maxScaled())
        return failure(QStringLiteral("Число больше %1").arg(scaledText(maxScaled())));
    if (scaled < minScaled())
        return failure(QStringLiteral("Число меньше %1").arg(scaledText(minScaled())));
    if (places_ == 0) return {QVariant(scaled), {}};
    return {QVariant(static_cast<double>(scaled) / static_cast<double>(powerOfTen(places_))), {}};
}

Picture::ParseResult Picture::parseDate(QStringView text) const {
    const QStringView trimmed = text.trimmed();
    std::optional<qint32> day = DayDate::parse(trimmed);
    // Long-date pictures also accept the written-out form, after the short form has been tried.
    if (!day && style_ == Style::LongDate) day = parseLongDate(trimmed);
    if (!day) return failure(QStringLiteral("Неверная дата: %1").arg(trimmed));
    return {QVariant(qint64(*day)), {}};
}
