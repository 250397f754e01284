/*
 * Writes rows, quoting fields where needed, and parses text fed in pieces through a
 * character-by-character state machine that hands each finished row to the sink.
 */
#include "runtime/core/csv.h"

namespace Csv {

namespace {

// A field with no comma, quote or line break goes out as it is. Otherwise its quotes are doubled
// and it is wrapped in quotes, so a"b becomes "a""b".
QString quoted(const QString& field) {
    if (!field.contains(u',') && !field.contains(u'"') && !field.contains(u'\n') &&
        !field.contains(u'\r'))
        return field;
    QString out = field;
    out.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + out + u'"';
}

// Whether a text, after any apostrophes it begins with, begins with a
// character that makes a spreadsheet read a formula.
bool looksLikeFormula(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == u'\'')
        ++i;
    if (i == text.size()) return false;
    const QChar c = text[i];
    return c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r';
}

}  // namespace

// For example, =1 is written as '=1 and '=1 as ''=1; unprotectText takes exactly one apostrophe
// off each.
QString protectText(const QString& text) {
    return looksLikeFormula(text) ? u'\'' + text : text;
}

QString unprotectText(const QString& text) {
    return text.startsWith(u'\'') && looksLikeFormula(text) ? text.mid(1) : text;
}

QString formatRow(const QStringList& fields) {
    QStringList out;
    out.reserve(fields.size());
    for (const QString& f : fields)
        out << quoted(f);
    return out.join(u',') + u'\n';
}

Parser::Parser(Sink sink) : sink_(std::move(sink)) {}

bool Parser::feed(QStringView text) {
    for (qsizetype i = 0; i < text.size() && !stopped_; ++i)
        take(text[i]);
    return !stopped_;
}

void Parser::take(QChar c) {
    // After a quote inside quotes, a second quote is a literal quote. Any other character closes
    // the quoted part and is then handled as if outside quotes.
    if (quoteSeen_) {
        quoteSeen_ = false;
        if (c == u'"') {
            field_ += u'"';
            return;
        }
        inQuotes_ = false;
    }
    if (inQuotes_) {
        if (c == u'"') {
            quoteSeen_ = true;
            return;
        }
        // A line break inside quotes stays in the field but still counts as a line, so the next
        // row's line number stays right.
        if (c == u'\n') ++line_;
        field_ += c;
        return;
    }
    if (c == u'"') {
        inQuotes_ = true;
        quoteLine_ = line_;
        rowHasContent_ = true;
    } else if (c == u',') {
        endField();
        rowHasContent_ = true;
    } else if (c == u'\n') {
        ++line_;
        endRow();
    } else if (c != u'\r') {
        field_ += c;
        rowHasContent_ = true;
    }
}

void Parser::endField() {
    row_.fields << field_;
    field_.clear();
}

void Parser::endRow() {
    // A line holding only its break gives no row, so blank lines are skipped; an empty quoted
    // field still counts as content.
    if (rowHasContent_) {
        endField();
        stopped_ = !sink_(row_);
    }
    row_ = Row{line_, {}};
    rowHasContent_ = false;
}

bool Parser::finish(ParseError* error) {
    if (stopped_) return false;
    // A quote still pending at the end closed its field. Only a quote left open is an error,
    // reported at the line where it opened.
    if (quoteSeen_) inQuotes_ = quoteSeen_ = false;
    if (inQuotes_) {
        if (error) *error = {quoteLine_, QStringLiteral("кавычка не закрыта")};
        return false;
    }
    endRow();
    return !stopped_;
}

}  // namespace Csv
