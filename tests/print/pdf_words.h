/*
 * Reads back where a PDF's words were printed by running the external pdftotext -bbox and parsing
 * the per-word boxes in its HTML output. wordsByPage keeps the page structure, wordsOf flattens
 * it, and boxOf finds the first word with a given text. The print-command tests compare these
 * boxes with expected millimetre positions.
 */
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <vector>

// The words of a PDF as pdftotext -bbox (poppler-utils) finds them, page by
// page, their boxes in millimetres from the sheet's top-left corner.
struct Word {
    QString text;
    QRectF box;
};

inline std::vector<std::vector<Word>> wordsByPage(const QString& file) {
    // pdftotext reports points, and 72 points make 25.4 mm, so a word at x = 72 pt lies 25.4 mm
    // from the edge.
    constexpr double kMmPerPoint = 25.4 / 72;
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    // A timeout or a missing tool is recorded without stopping the test. The output is then empty,
    // which yields no pages.
    EXPECT_TRUE(pdftotext.waitForFinished(60'000)) << "pdftotext (poppler-utils) must run";
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    std::vector<std::vector<Word>> pages;
    const QString html = QString::fromUtf8(pdftotext.readAllStandardOutput());
    // The text before the first "<page " is the document header and is dropped. Each remaining
    // piece is one page, and a page with no words still gets an empty entry.
    for (const QString& page : html.split(QStringLiteral("<page ")).mid(1)) {
        std::vector<Word>& words = pages.emplace_back();
        for (const auto& m : word.globalMatch(page)) {
            const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
            const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
            words.push_back(
                {m.captured(5), QRectF(topLeft * kMmPerPoint, bottomRight * kMmPerPoint)});
        }
    }
    return pages;
}

// Every word of every page.
inline std::vector<Word> wordsOf(const QString& file) {
    std::vector<Word> words;
    for (const auto& page : wordsByPage(file))
        words.insert(words.end(), page.begin(), page.end());
    return words;
}

inline QRectF boxOf(const std::vector<Word>& words, const QString& text) {
    for (const Word& w : words)
        if (w.text == text) return w.box;
    // After recording the failure an empty rectangle is returned, so the caller's checks go on and
    // fail on their own.
    ADD_FAILURE() << text.toStdString() << " is not in the PDF";
    return {};
}
