/*
 * Turns dates typed into a search into the day numbers that the search text holds. It also builds
 * the expression context in which the register's fuzzy order and query filters are evaluated, with
 * certificate fields and the current search bound by name.
 */
#include "register/register_expressions.h"

#include <QRegularExpression>

#include "data/forma3.h"
#include "runtime/core/day_date.h"

namespace RegisterExpressions {

QString matchedQuery(const QString& query) {
    static const QRegularExpression date(
        QStringLiteral("(?<![0-9])[0-9]{1,2}[./-][0-9]{1,2}[./-](?:[0-9]{4}|[0-9]{2})(?![0-9])"));
    QString matched;
    qsizetype from = 0;
    // Each date-shaped run with no digit directly before or after it is replaced by its day
    // number; text between matches is copied from from on, so in "5 01.02.24" only "01.02.24"
    // changes and the "5" stays. A run that DayDate::parse rejects or gives as 0 is left as typed.
    for (const QRegularExpressionMatch& found : date.globalMatch(query)) {
        const std::optional<qint32> day = DayDate::parse(found.capturedView());
        if (!day || *day == 0) continue;
        matched += QStringView(query).mid(from, found.capturedStart() - from);
        matched += QString::number(*day);
        from = found.capturedEnd();
    }
    return matched + query.mid(from);
}

ExpressionContext context(std::function<QString()> query) {
    ExpressionContext context;
    context.addLayout(FR3::layout());
    // The lambda calls query at every evaluation, so the context follows the current search; with
    // no query given, FuzzyQuery4 is an empty string.
    context.bind(QStringLiteral("FuzzyQuery4"),
                 [query = std::move(query)] { return QVariant(query ? query() : QString()); });
    return context;
}

}  // namespace RegisterExpressions
