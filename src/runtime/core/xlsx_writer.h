#pragma once

#include <QDate>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

// One worksheet of an .xlsx workbook written row by row, for lists too long
// to hold in memory: a bold header row that stays in view and carries the
// filter buttons, then typed cells. Texts are text cells in the text format,
// so nothing typed or stored ever opens as a formula; numbers are numbers and
// dates real date cells shown dd.mm.yyyy. Column widths follow the longest
// value. The workbook is built in a temporary folder and copied into place
// only when complete.
class XlsxWriter {
public:
    enum class Kind { Text, Number, Date };
    struct Column {
        QString title;
        Kind kind = Kind::Text;
    };

    XlsxWriter(const QString& sheetName, std::vector<Column> columns);
    ~XlsxWriter();
    XlsxWriter(const XlsxWriter&) = delete;
    XlsxWriter& operator=(const XlsxWriter&) = delete;

    // One value per column: a QString for text, a number, a QDate; a null
    // or empty value leaves the cell blank. False once writing has failed.
    bool addRow(const std::vector<QVariant>& values);
    int rows() const { return rows_; }

    // Finishes the workbook and puts it at fileName, replacing a file of
    // that name only when the new one is complete. An error text, empty on
    // success. The writer is spent afterwards.
    QString save(const QString& fileName);

private:
    void writeHeader();
    void writeCell(int column, const QVariant& value);
    void fit(int column, qsizetype characters);
    QString failure(const QString& reason) const;

    std::vector<Column> columns_;
    std::vector<double> widths_;
    QTemporaryDir folder_;
    QByteArray path_;
    QByteArray tempPath_;
    lxw_workbook* workbook_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    lxw_format* header_ = nullptr;
    lxw_format* text_ = nullptr;
    lxw_format* number_ = nullptr;
    lxw_format* date_ = nullptr;
    int rows_ = 0;
    QString error_;
};
