/*
 * Holds the query-by-example vocabulary. A fixed table pairs each operator with its Russian
 * caption and a Latin word, and lookups run in both directions. The file also decides which
 * operators an item offers and lists the QBE2 items for the certificates. Each item is a caption,
 * an upper-cased expression over an FR3 field and a picture code, and an item counts as text when
 * that picture code starts with s.
 */
#include "register/qbe_items.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

struct OperatorNames {
    QbeOperator op;
    const char16_t* caption;
    const char* word;
};

constexpr std::array<OperatorNames, 8> kOperators{{
    {QbeOperator::Equal, u"равно", "equal"},
    {QbeOperator::NotEqual, u"не равно", "not-equal"},
    {QbeOperator::Less, u"меньше", "less"},
    {QbeOperator::Greater, u"больше", "greater"},
    {QbeOperator::From, u"с", "from"},
    {QbeOperator::To, u"по", "to"},
    {QbeOperator::Contains, u"содержит", "contains"},
    {QbeOperator::StartsWith, u"начинается с", "starts-with"},
}};

const OperatorNames& names(QbeOperator op) {
    // The operator must be one of the eight in the table, since the result of find_if is
    // dereferenced without a check.
    return *std::find_if(kOperators.begin(), kOperators.end(),
                         [op](const OperatorNames& n) { return n.op == op; });
}

}  // namespace

bool QbeItem::isText() const {
    // The test ignores case, so "s91" and "S91" are text items, while "n_9b" and "d6.b" are not.
    return picture.startsWith(u's', Qt::CaseInsensitive);
}

std::vector<QbeOperator> QbeItem::operators() const {
    using enum QbeOperator;
    // An item fixed to one operator, such as the From and To date items, offers only that
    // operator.
    if (only) return {*only};
    // Text items get the substring and prefix tests; numbers and dates get comparisons instead.
    if (isText()) return {Contains, StartsWith, Equal, NotEqual};
    return {Equal, NotEqual, Less, Greater};
}

namespace QBE2 {

const std::vector<QbeItem>& items() {
    // The list is built on the first call. The date range is two items that share the expression
    // of the plain date item but each fix a different operator.
    static const std::vector<QbeItem> list{
        {QStringLiteral("№ формы:"), QStringLiteral("UPPER(FR3:Nform)"), QStringLiteral("n_9b")},
        {QStringLiteral("Дата выдачи:"), QStringLiteral("UPPER(FR3:datav)"),
         QStringLiteral("d6.b")},
        {QStringLiteral("Дата выдачи с:"), QStringLiteral("UPPER(FR3:datav)"),
         QStringLiteral("d6.b"), QbeOperator::From},
        {QStringLiteral("Дата выдачи по:"), QStringLiteral("UPPER(FR3:datav)"),
         QStringLiteral("d6.b"), QbeOperator::To},
        {QStringLiteral("Кому:"), QStringLiteral("UPPER(FR3:s2)"), QStringLiteral("s91")},
        {QStringLiteral("Продукция[1]"), QStringLiteral("UPPER(FR3:s3)"), QStringLiteral("s81")},
        {QStringLiteral("Продукция[2]"), QStringLiteral("UPPER(FR3:s31)"), QStringLiteral("s91")},
        {QStringLiteral("Продукция[3]"), QStringLiteral("UPPER(FR3:s4)"), QStringLiteral("s91")},
        {QStringLiteral("Продукция[4]"), QStringLiteral("UPPER(FR3:s41)"), QStringLiteral("s91")},
        {QStringLiteral("Выработанная[1]"), QStringLiteral("UPPER(FR3:s5)"), QStringLiteral("s77")},
        {QStringLiteral("Выработанная[2]"), QStringLiteral("UPPER(FR3:s7)"), QStringLiteral("s91")},
        {QStringLiteral("Выработанная[3]"), QStringLiteral("UPPER(FR3:s71)"),
         QStringLiteral("s91")},
        {QStringLiteral("Выработанная[4]"), QStringLiteral("UPPER(FR3:s72)"),
         QStringLiteral("s91")},
        {QStringLiteral("Выходит из"), QStringLiteral("UPPER(FR3:s11)"), QStringLiteral("s80")},
        {QStringLiteral("Адрес получателя[1]"), QStringLiteral("UPPER(FR3:s14)"),
         QStringLiteral("s40")},
        {QStringLiteral("Адрес получателя[2]"), QStringLiteral("UPPER(FR3:s142)"),
         QStringLiteral("s40")},
        {QStringLiteral("№, дата ТТН [1]"), QStringLiteral("UPPER(FR3:s141)"),
         QStringLiteral("s45")},
        {QStringLiteral("№, дата ТТН [2]"), QStringLiteral("UPPER(FR3:s143)"),
         QStringLiteral("s45")},
        {QStringLiteral("№, дата ТТН [3]"), QStringLiteral("UPPER(FR3:s144)"),
         QStringLiteral("s45")},
        // Beyond the blank's lines: spoiled certificates and samples apart.
        {QStringLiteral("Статус:"), QStringLiteral("UPPER(FR3:comment)"), QStringLiteral("s9")},
    };
    return list;
}

}  // namespace QBE2

namespace QbeOperators {

QString caption(QbeOperator op) {
    // The caption is stored in UTF-16 so that it can hold Cyrillic; the word is pure ASCII and is
    // read as Latin-1.
    return QString::fromUtf16(names(op).caption);
}

QString word(QbeOperator op) {
    return QString::fromLatin1(names(op).word);
}

std::optional<QbeOperator> fromWord(QStringView word) {
    // The match is exact and case-sensitive: "from" gives From, while "From" or any unknown word
    // gives nullopt.
    for (const OperatorNames& n : kOperators)
        if (word == QLatin1String(n.word)) return n.op;
    return std::nullopt;
}

}  // namespace QbeOperators
