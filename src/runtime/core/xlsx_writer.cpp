/*
 * Builds a one-sheet .xlsx workbook with libxlsxwriter inside a temporary folder, then copies it
 * into place through OutputFile. The constructor creates the workbook, the cell formats and a
 * bold, frozen header row. Each addRow writes the next row below it, and every cell widens its
 * column's recorded width. save applies those widths, sets a filter over all written rows and
 * closes the workbook; only then is the file complete and copied. The first error in error_ stops
 * later rows and is what save reports.
 */
#include "runtime/core/xlsx_writer.h"

#include <xlsxwriter.h>

#include <QFile>
#include <algorithm>

#include "runtime/core/output_file.h"

namespace {

// Column widths are kept between these bounds. File copies go in 1 MiB reads.
constexpr double kMinWidth = 6;
constexpr double kMaxWidth = 80;
constexpr qsizetype kCopyChunk = 1 << 20;

// Characters of the sheet's font: Cyrillic letters run a little wider than
// the digits a width is counted in, and the filter button needs room.
double widthFor(qsizetype characters) {
    // A 10-character value gives 10 × 1.1 + 3 = 14.
    return std::clamp(double(characters) * 1.1 + 3, kMinWidth, kMaxWidth);
}

QString errorText(lxw_error error) {
    return QString::fromUtf8(lxw_strerror(error));
}

}  // namespace

XlsxWriter::XlsxWriter(const QString& sheetName, std::vector<Column> columns)
    : columns_(std::move(columns)), widths_(columns_.size(), kMinWidth) {
    // When the folder fails, workbook_ stays null and save reports this text.
    if (!folder_.isValid()) {
        error_ = QStringLiteral("не удалось создать временную папку");
        return;
    }
    // Both encoded paths are members, so the pointers handed to the library point at bytes that
    // outlive this constructor.
    path_ = QFile::encodeName(folder_.filePath(QStringLiteral("book.xlsx")));
    tempPath_ = QFile::encodeName(folder_.path());
    // Rows go to disk as they are written, so memory stays flat however
    // long the list.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = tempPath_.data();
    // Lets the workbook exceed the size limit of a plain zip file.
    options.use_zip64 = LXW_TRUE;
    workbook_ = workbook_new_opt(path_.constData(), &options);
    if (!workbook_) {
        error_ = QStringLiteral("не удалось начать книгу");
        return;
    }
    sheet_ = workbook_add_worksheet(workbook_, sheetName.toUtf8().constData());
    header_ = workbook_add_format(workbook_);
    format_set_bold(header_);
    // The "@" format keeps values as text, so digit strings are not turned into numbers by the
    // spreadsheet. Numbers are shown with no decimal places.
    format_set_num_format(header_, "@");
    text_ = workbook_add_format(workbook_);
    format_set_num_format(text_, "@");
    number_ = workbook_add_format(workbook_);
    format_set_num_format(number_, "0");
    date_ = workbook_add_format(workbook_);
    format_set_num_format(date_, "dd.mm.yyyy");
    writeHeader();
}

XlsxWriter::~XlsxWriter() {
    // An unsaved workbook is dropped with its temporary folder.
    if (workbook_) workbook_close(workbook_);
}

void XlsxWriter::writeHeader() {
    for (int c = 0; c < int(columns_.size()); ++c) {
        const QString& title = columns_[size_t(c)].title;
        // Titles go in row 0, and their lengths start the column widths.
        if (const lxw_error e = worksheet_write_string(sheet_, 0, lxw_col_t(c),
                                                       title.toUtf8().constData(), header_))
            error_ = errorText(e);
        fit(c, title.size());
    }
    // Keeps the header row in view while scrolling.
    worksheet_freeze_panes(sheet_, 1, 0);
}

bool XlsxWriter::addRow(const std::vector<QVariant>& values) {
    if (!error_.isEmpty() || !sheet_) return false;
    // Counted before writing, so the first data row lands in row 1 below the header.
    ++rows_;
    // Values beyond the columns are ignored; missing ones leave their cells empty.
    for (int c = 0; c < int(columns_.size()) && c < int(values.size()); ++c)
        writeCell(c, values[size_t(c)]);
    return error_.isEmpty();
}

void XlsxWriter::writeCell(int column, const QVariant& value) {
    // Null values and empty strings leave the cell empty rather than writing an empty string.
    if (value.isNull()) return;
    const lxw_row_t row = lxw_row_t(rows_);
    const lxw_col_t col = lxw_col_t(column);
    lxw_error e = LXW_NO_ERROR;
    switch (columns_[size_t(column)].kind) {
        case Kind::Text: {
            const QString text = value.toString();
            if (text.isEmpty()) return;
            e = worksheet_write_string(sheet_, row, col, text.toUtf8().constData(), text_);
            fit(column, text.size());
            break;
        }
        case Kind::Number:
            e = worksheet_write_number(sheet_, row, col, value.toDouble(), number_);
            // The width comes from the value's own text form.
            fit(column, value.toString().size());
            break;
        case Kind::Date: {
            const QDate date = value.toDate();
            if (!date.isValid()) return;
            // The spreadsheet's calendar starts in 1900; earlier days stay text.
            if (date.year() < 1900) {
                e = worksheet_write_string(
                    sheet_, row, col,
                    date.toString(QStringLiteral("dd.MM.yyyy")).toUtf8().constData(), text_);
            } else {
                lxw_datetime day{date.year(), date.month(), date.day(), 0, 0, 0};
                e = worksheet_write_datetime(sheet_, row, col, &day, date_);
            }
            // Every date takes ten characters, whether written as a date or as text.
            fit(column, 10);
            break;
        }
    }
    // Only the first error is kept; addRow then stops taking rows.
    if (e != LXW_NO_ERROR && error_.isEmpty()) error_ = errorText(e);
}

void XlsxWriter::fit(int column, qsizetype characters) {
    double& width = widths_[size_t(column)];
    width = std::max(width, widthFor(characters));
}

QString XlsxWriter::failure(const QString& reason) const {
    return QStringLiteral("Не удалось записать книгу Excel: %1.").arg(reason);
}

QString XlsxWriter::save(const QString& fileName) {
    if (!workbook_) return failure(error_);
    // Widths are applied only now, once every row has been measured.
    for (int c = 0; c < int(columns_.size()); ++c)
        worksheet_set_column(sheet_, lxw_col_t(c), lxw_col_t(c), widths_[size_t(c)], nullptr);
    if (!columns_.empty())
        worksheet_autofilter(sheet_, 0, 0, lxw_row_t(rows_), lxw_col_t(columns_.size() - 1));
    // The pointer is cleared first so the destructor does not close the workbook a second time.
    // Errors while writing take precedence over an error from closing.
    const lxw_error closed = workbook_close(std::exchange(workbook_, nullptr));
    if (!error_.isEmpty()) return failure(error_);
    if (closed != LXW_NO_ERROR) return failure(errorText(closed));

    QFile built(QFile::decodeName(path_));
    if (!built.open(QIODevice::ReadOnly)) return failure(built.errorString());
    OutputFile target(fileName);
    if (!target.open()) return target.error();
    while (!built.atEnd()) {
        const QByteArray chunk = built.read(kCopyChunk);
        // A short read or write ends the copy. The target is then never committed, so any earlier
        // file of that name stays as it was.
        if (chunk.isEmpty() || target.write(chunk) != chunk.size()) break;
    }
    if (!built.atEnd()) return failure(built.errorString());
    // OutputFile's error is already a full message and is returned as it is. An empty result means
    // success.
    if (!target.commit()) return target.error();
    return {};
}
