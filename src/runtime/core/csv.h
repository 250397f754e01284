#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Comma-separated values with the usual quoting: a field holding a comma,
// quote or line break is quoted, quotes inside doubled.
namespace Csv {

QString formatRow(const QStringList& fields);

// A text that a spreadsheet would take for a formula (it begins with =, +,
// -, @, a tab or a carriage return) is written after an apostrophe, so that
// it opens as text; reading takes the apostrophe off again. Texts that
// already begin with apostrophes before such a character get one more, so
// that every text comes back as it was.
QString protectText(const QString& text);
QString unprotectText(const QString& text);

struct Row {
    int line;  // line number where the row starts, from 1
    QStringList fields;
};

struct ParseError {
    int line;
    QString message;
};

// Rows of the whole text; a quote left open is an error naming its line.
std::optional<std::vector<Row>> parse(QStringView text, ParseError* error = nullptr);

}  // namespace Csv
