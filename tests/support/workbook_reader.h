#pragma once

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

// An .xlsx workbook as Debian's openpyxl (python3-openpyxl) reads it, as a
// spreadsheet program would: the active sheet's title, frozen panes, filter
// range, column widths, and every cell's value (as text), type ("s" text,
// "n" number, "d" date, "f" formula) and number format. A test that cannot
// read it fails and says why.
inline QJsonObject readWorkbook(const QString& file) {
    static const char* const kReader = R"py(
import json, sys
import openpyxl
book = openpyxl.load_workbook(sys.argv[1])
sheet = book.active
cells = []
for row in sheet.iter_rows():
    cells.append([{"value": None if c.value is None else str(c.value),
                   "type": c.data_type, "format": c.number_format} for c in row])
widths = {k: v.width for k, v in sheet.column_dimensions.items()}
print(json.dumps({"title": sheet.title, "freeze": sheet.freeze_panes,
                  "filter": sheet.auto_filter.ref, "cells": cells, "widths": widths}))
)py";
    // The Debian interpreter, where python3-openpyxl is installed.
    const QString python = QStringLiteral("/usr/bin/python3");
    QProcess reader;
    reader.start(python, {QStringLiteral("-c"), QString::fromUtf8(kReader), file});
    if (!reader.waitForFinished(60'000) || reader.exitCode() != 0) {
        ADD_FAILURE() << "cannot read the workbook with " << python.toStdString()
                      << " and openpyxl (Debian python3-openpyxl): "
                      << reader.errorString().toStdString() << "\n"
                      << reader.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}

// The values of one column of the sheet, by its title, under the header.
inline QJsonArray workbookColumn(const QJsonObject& book, const QString& title) {
    const QJsonArray rows = book[QStringLiteral("cells")].toArray();
    if (rows.isEmpty()) return {};
    const QJsonArray header = rows.first().toArray();
    for (qsizetype c = 0; c < header.size(); ++c) {
        if (header[c].toObject()[QStringLiteral("value")].toString() != title) continue;
        QJsonArray cells;
        for (qsizetype r = 1; r < rows.size(); ++r)
            cells.append(rows[r].toArray()[c]);
        return cells;
    }
    ADD_FAILURE() << "no column " << title.toStdString();
    return {};
}
