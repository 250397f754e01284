#pragma once

#include <QString>
#include <QStringList>
#include <functional>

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

// Rows of a text given piece by piece, each handed on as soon as it is
// complete: a file of any size needs no more memory than its longest row.
class Parser {
public:
    // Takes each row; false stops the parse.
    using Sink = std::function<bool(const Row&)>;
    explicit Parser(Sink sink);

    // The next piece of the text; false once the sink has stopped.
    bool feed(QStringView text);
    // Ends the text and hands on its last row; false when the sink stopped
    // or a quote is left open (error names its line).
    bool finish(ParseError* error = nullptr);

private:
    void take(QChar c);
    void endField();
    void endRow();

    Sink sink_;
    Row row_{1, {}};
    QString field_;
    bool inQuotes_ = false;
    bool quoteSeen_ = false;  // a quote inside quotes: the end, or the first of two
    bool rowHasContent_ = false;
    bool stopped_ = false;
    int line_ = 1;
    int quoteLine_ = 0;
};

}  // namespace Csv
