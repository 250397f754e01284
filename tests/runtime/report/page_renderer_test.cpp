/*
 * Checks PageRenderer, which turns a composed ReportDocument into a PDF file, a print job or an
 * image. The PDF checks run the poppler command-line tools on the written file and compare page
 * sizes, word boxes, fonts and images against millimetre positions. The PdfOutput tests are
 * skipped when pdftotext is absent. The renderer's own PDF is compared word by word with the PDF
 * that printing through QPrinter gives, and the image tests read single pixels at ten pixels per
 * millimetre.
 */
#include <gtest/gtest.h>

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "report_fixtures.h"
#include "runtime/report/page_composer.h"
#include "runtime/report/page_renderer.h"
#include "support/temp_folder.h"

namespace {

// 72 points per inch over 25.4 mm per inch, about 2.835 points per millimetre.
constexpr double kPointsPerMm = 72 / 25.4;
constexpr double kToleranceMm = 0.3;

// A word's box as pdftotext reports it, in points, with y growing down the page, as the top-edge
// checks rely on.
struct WordBox {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;  // points
};

// Keyed by word text, so a repeated word keeps only the box of its last occurrence; the tests use
// distinct words.
struct PdfText {
    std::vector<QSizeF> pages;  // points
    std::map<QString, WordBox> words;
};

// Returns only standard output. A tool that fails or runs past the 30 second wait gives an empty
// or partial string, which surfaces as a failed expectation rather than an error.
QString poppler(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    process.waitForFinished(30'000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Only pdftotext is checked for. The PdfFile tests call it without this check, and other tests
// also run pdfinfo, pdfimages and pdffonts.
bool havePoppler() {
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

// Pages and word boxes as pdftotext -bbox finds them.
PdfText readPdf(const QString& file) {
    // Reads the -bbox output sent to standard output ('-') and picks page sizes and word boxes out
    // of it with two regular expressions. The patterns expect the attributes in this exact order,
    // so any other output gives no pages and no words.
    const QString html =
        poppler(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    PdfText result;
    static const QRegularExpression page(
        QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)")re"));
    for (const auto& match : page.globalMatch(html)) {
        result.pages.emplace_back(match.captured(1).toDouble(), match.captured(2).toDouble());
    }
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    for (const auto& match : word.globalMatch(html)) {
        result.words[match.captured(5)] = {
            match.captured(1).toDouble(), match.captured(2).toDouble(),
            match.captured(3).toDouble(), match.captured(4).toDouble()};
    }
    return result;
}

// Pages with texts placed at known millimetres.
class PdfOutput : public ::testing::Test {
protected:
    // Builds three pages from one full-page layout with origin (5, −3). It holds a left field
    // whose text changes per detail, read from left_ through the captured this at each addDetail,
    // plus a right-aligned label and a centred one.
    void SetUp() override {
        if (!havePoppler()) GTEST_SKIP() << "pdftotext is not installed";
        ReportLayout layout = ReportLayout::fullPage(QStringLiteral("forma3 Report"));
        layout.detail.add(
            TextControl::field(QStringLiteral("?LEFT"), {30, 40}, QStringLiteral("s20"), [this] {
                return left_;
            }).withSize(80, 4));
        layout.detail.add(
            TextControl::label(QStringLiteral("?RIGHT"), {100, 60}, QStringLiteral("Справа"))
                .withSize(50, 4)
                .aligned(TextAlign::Right));
        layout.detail.add(
            TextControl::label(QStringLiteral("?CENTRE"), {23, 76}, QStringLiteral("Середина"))
                .withSize(168, 4)
                .aligned(TextAlign::Centre));
        layout.origin = QPointF(5, -3);
        PageComposer composer(layout);
        for (const char* text : {"Первая", "Вторая", "Третья"}) {
            left_ = QString::fromUtf8(text);
            composer.addDetail();
        }
        document_ = composer.finish();
    }

    QString left_;
    ReportDocument document_;
    TempFolder folder_;
};

// Converts the word's top-left from points to millimetres and compares it with the intended
// position.
void expectAtMm(const WordBox& box, double leftMm, double topMm) {
    EXPECT_NEAR(box.xMin / kPointsPerMm, leftMm, kToleranceMm);
    EXPECT_NEAR(box.yMin / kPointsPerMm, topMm, kToleranceMm);
}

// The sheet is A4, 595 × 842 points, with no margins, so text lands at its millimetres plus the
// origin: the field at (30, 40) appears at (35, 37). Worked: the right label ends at 100 + 50 + 5
// = 155 mm, and the centred one is centred at 23 + 5 + 168 / 2 = 112 mm.
TEST_F(PdfOutput, TextStandsAtItsMillimetresOnAnA4SheetWithoutMargins) {
    const QString file = folder_.file(QStringLiteral("report.pdf"));
    ASSERT_EQ(PageRenderer::writePdf(document_, file), QString());
    const PdfText pdf = readPdf(file);
    ASSERT_EQ(pdf.pages.size(), 3u);
    for (const QSizeF& page : pdf.pages) {
        EXPECT_EQ(qRound(page.width()), 595);
        EXPECT_EQ(qRound(page.height()), 842);
    }
    ASSERT_TRUE(pdf.words.count(QStringLiteral("Вторая")));
    expectAtMm(pdf.words.at(QStringLiteral("Вторая")), 35, 37);
    const WordBox right = pdf.words.at(QStringLiteral("Справа"));
    EXPECT_NEAR(right.xMax / kPointsPerMm, 155, kToleranceMm);
    EXPECT_NEAR(right.yMin / kPointsPerMm, 57, kToleranceMm);
    const WordBox centre = pdf.words.at(QStringLiteral("Середина"));
    EXPECT_NEAR((centre.xMin + centre.xMax) / 2 / kPointsPerMm, 28 + 84, kToleranceMm);
}

// Printer margins of 20 mm do not move the text, which still lands at (35, 37) mm. The range 2 to
// 2 prints only the second page, and the document title becomes both the printer's document name
// and the PDF title that pdfinfo reports.
TEST_F(PdfOutput, PrinterGetsTheWholeSheetTheTitleAndTheChosenPages) {
    const QString file = folder_.file(QStringLiteral("printed.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 2);
    ASSERT_EQ(PageRenderer::print(document_, printer), QString());
    EXPECT_EQ(printer.docName(), QStringLiteral("forma3 Report"));
    const PdfText pdf = readPdf(file);
    ASSERT_EQ(pdf.pages.size(), 1u);
    EXPECT_EQ(qRound(pdf.pages[0].width()), 595);
    EXPECT_EQ(pdf.words.count(QStringLiteral("Первая")), 0u);
    ASSERT_TRUE(pdf.words.count(QStringLiteral("Вторая")));
    expectAtMm(pdf.words.at(QStringLiteral("Вторая")), 35, 37);
    EXPECT_TRUE(
        poppler(QStringLiteral("pdfinfo"), {file}).contains(QStringLiteral("forma3 Report")));
}

// Every page gets a red underlay, yet pdfimages lists nothing beyond its heading lines, so
// writePdf leaves the underlay out of the file.
TEST_F(PdfOutput, TheBlankUnderlayIsNeverWritten) {
    QImage blank(210, 297, QImage::Format_RGB32);
    blank.fill(Qt::red);
    ReportDocument withBlank;
    for (Page page : pagesOf(document_)) {
        page.underlay = blank;
        withBlank.addPage(page);
    }
    document_ = std::move(withBlank);
    const QString file = folder_.file(QStringLiteral("blank.pdf"));
    ASSERT_EQ(PageRenderer::writePdf(document_, file), QString());
    const QStringList images = poppler(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file})
                                   .split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(images.size(), 2) << "only the heading lines of the list:\n"
                                << images.join(u'\n').toStdString();
}

// Fonts, sizes, styles and alignments as the reports and prints use them.
ReportDocument mixedFonts() {
    // Kerning is off and hinting is not used, so the glyph advances come from the font's own
    // metrics alone.
    const auto text = [](QString content, QRectF rect, const char* family, double points, bool bold,
                         Qt::Alignment align) {
        QFont font(QString::fromLatin1(family));
        font.setPointSizeF(points);
        font.setBold(bold);
        font.setKerning(false);
        font.setHintingPreference(QFont::PreferNoHinting);
        return TextItem{.rect = rect, .text = std::move(content), .font = font, .align = align};
    };
    Page page;
    page.items = {
        text(QStringLiteral("Заголовок"), {63, 11, 80, 4}, "Liberation Sans", 9, true,
             Qt::AlignLeft),
        text(QStringLiteral("Кому"), {49, 30, 101, 5}, "Liberation Sans", 7, false, Qt::AlignLeft),
        text(QStringLiteral("1034"), {14, 30, 20, 4}, "Liberation Sans", 8, false, Qt::AlignRight),
        text(QStringLiteral("Середина"), {23, 76, 168, 4}, "Liberation Serif", 12, false,
             Qt::AlignHCenter),
        text(QStringLiteral("Моно"), {24, 150, 60, 4}, "Liberation Mono", 10, true, Qt::AlignLeft),
        text(QStringLiteral("Снова"), {24, 200, 60, 4}, "Liberation Sans", 10, false,
             Qt::AlignLeft),
    };
    ReportDocument document;
    document.title = QStringLiteral("mixed");
    document.addPage(page);
    return document;
}

// The PDF of our own making and the painter's PDF (which printers get) put
// every word at the same place, to a hundredth of a millimetre.
TEST(PdfFile, PlacesEveryWordWhereThePainterDoes) {
    // Writes the same document both ways and matches each word found in the printed PDF against
    // the renderer's own file, within 0.01 mm converted to points. The count of six guards against
    // words missing from the renderer's file.
    TempFolder folder;
    const ReportDocument document = mixedFonts();
    const QString ours = folder.file(QStringLiteral("ours.pdf"));
    ASSERT_EQ(PageRenderer::writePdf(document, ours), QString());
    const QString painted = folder.file(QStringLiteral("painted.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(painted);
    ASSERT_EQ(PageRenderer::print(document, printer), QString());
    const PdfText a = readPdf(ours);
    const PdfText b = readPdf(painted);
    ASSERT_EQ(a.words.size(), 6u);
    for (const auto& [word, box] : b.words) {
        SCOPED_TRACE(word.toStdString());
        ASSERT_TRUE(a.words.count(word));
        const WordBox& mine = a.words.at(word);
        constexpr double kHundredth = 0.01 * kPointsPerMm;
        EXPECT_NEAR(mine.xMin, box.xMin, kHundredth);
        EXPECT_NEAR(mine.xMax, box.xMax, kHundredth);
        EXPECT_NEAR(mine.yMin, box.yMin, kHundredth);
        EXPECT_NEAR(mine.yMax, box.yMax, kHundredth);
    }
}

// A face used in several sizes is embedded once, with what is needed to
// find and copy its text.
TEST(PdfFile, EmbedsEachFaceOnce) {
    // pdffonts prints two heading lines, dropped by mid(2). Each line is read from the right
    // because a font type can span several columns, so columns size−5 and size−3 are the embedded
    // and unicode flags. Four faces for six texts shows that the three regular sans sizes, 7, 8
    // and 10 pt, share one embedding.
    TempFolder folder;
    const QString file = folder.file(QStringLiteral("fonts.pdf"));
    ASSERT_EQ(PageRenderer::writePdf(mixedFonts(), file), QString());
    const QStringList fonts =
        poppler(QStringLiteral("pdffonts"), {file}).split(u'\n', Qt::SkipEmptyParts).mid(2);
    QStringList names;
    for (const QString& line : fonts) {
        // name, type..., encoding, emb, sub, uni, object number, generation
        const QStringList columns = line.simplified().split(u' ');
        ASSERT_GE(columns.size(), 6) << line.toStdString();
        names << columns.first();
        EXPECT_EQ(columns[columns.size() - 5], QStringLiteral("yes")) << "embedded";
        EXPECT_EQ(columns[columns.size() - 3], QStringLiteral("yes")) << "with its characters";
    }
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("LiberationMono-Bold"),
                                  QStringLiteral("LiberationSans-Bold"),
                                  QStringLiteral("LiberationSans-Regular"),
                                  QStringLiteral("LiberationSerif-Regular")}));
}

// A character the face lacks is drawn by the painter in a face that has it,
// as on screen.
TEST(PdfFile, ACharacterTheFaceLacksIsStillPrinted) {
    // pdftotext must find both the Cyrillic word and the check mark as separate words, so the
    // substituted glyph is written as text and not lost.
    TempFolder folder;
    ReportDocument document;
    QFont arial(QStringLiteral("Liberation Sans"));
    arial.setPointSize(10);
    document.addPage(Page{
        {TextItem{
            .rect = QRectF(20, 20, 100, 5), .text = QStringLiteral("Проверено ✓"), .font = arial}},
        {}});
    const QString file = folder.file(QStringLiteral("substitute.pdf"));
    ASSERT_EQ(PageRenderer::writePdf(document, file), QString());
    const PdfText pdf = readPdf(file);
    EXPECT_TRUE(pdf.words.count(QStringLiteral("Проверено")));
    EXPECT_TRUE(pdf.words.count(QStringLiteral("✓")));
}

// The message is ours alone: no warning of the painter reaches the console.
TEST(PdfFailure, UnwritableFileGivesAMessage) {
    // Static because only a lambda without captures converts to QtMessageHandler. Everything above
    // debug is counted while writePdf runs, and the previous handler is restored before the
    // expectations, so failure output prints normally.
    static int warnings = 0;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString&) {
            if (type != QtDebugMsg) ++warnings;
        });
    ReportDocument document;
    document.title = QStringLiteral("r");
    document.addPage(Page{});
    // A path inside a missing directory makes writing fail; the returned message must name the
    // file.
    const QString error =
        PageRenderer::writePdf(document, QStringLiteral("/nonexistent/dir/x.pdf"));
    qInstallMessageHandler(previous);
    EXPECT_TRUE(error.contains(QStringLiteral("/nonexistent/dir/x.pdf"))) << error.toStdString();
    EXPECT_EQ(warnings, 0);
}

// Worked: A4 becomes 2100 × 2970 pixels. The box's left edge at 10 mm is column 100 and its top
// edge at 20 mm is row 200. The inside of the box is white unless the last argument asks for the
// underlay, which then shows blue there.
TEST(PageImage, DrawsItemsAtTheirMillimetresAndTheUnderlayOnlyOnRequest) {
    Page page;
    page.items.emplace_back(BoxItem{QRectF(10, 20, 50, 30)});
    page.underlay = QImage(21, 30, QImage::Format_RGB32);
    page.underlay.fill(Qt::blue);
    const QSizeF paper(210, 297);
    // 254 dpi: ten pixels to the millimetre.
    const QImage plain = PageRenderer::image(page, paper, 254, false);
    EXPECT_EQ(plain.size(), QSize(2100, 2970));
    EXPECT_EQ(QColor(plain.pixel(100, 250)).value(), 0) << "the box's left edge at 10 mm";
    EXPECT_EQ(plain.pixel(300, 200) & 0xFFFFFF, 0x000000u) << "its top edge at 20 mm";
    EXPECT_EQ(QColor(plain.pixel(300, 250)), QColor(Qt::white));
    const QImage onBlank = PageRenderer::image(page, paper, 254, true);
    EXPECT_EQ(QColor(onBlank.pixel(300, 250)), QColor(Qt::blue));
}

// The opaque text rectangle from 8 to 12 mm covers the box's top edge at 10 mm (row 100), which
// must come out white. The box's bottom edge at 30 mm (row 300) stays drawn.
TEST(PageImage, OpaqueTextCoversWhatLiesUnder) {
    Page page;
    page.items.emplace_back(BoxItem{QRectF(10, 10, 40, 20)});
    TextItem text;
    text.rect = QRectF(5, 8, 60, 4);
    text.opaque = true;
    text.font = QFont(QStringLiteral("Liberation Sans"), 8);
    page.items.emplace_back(text);
    const QImage picture = PageRenderer::image(page, {210, 297}, 254, false);
    EXPECT_EQ(QColor(picture.pixel(300, 100)), QColor(Qt::white)) << "box edge under the text";
    EXPECT_NE(QColor(picture.pixel(300, 300)), QColor(Qt::white)) << "box edge below it";
}

}  // namespace
