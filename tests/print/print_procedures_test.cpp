/*
 * Drives the three print procedures the way the program starts them: from the shared values nform,
 * AX and AY, through a progress window, to a preview of the page over the side's blank picture, or
 * to a message box instead. Each ProcedureCase names a procedure and what its first printed value,
 * blank picture and narrow field should be. start() returns at once, so the tests wait with
 * waitFor and find windows with openWindows. The fixture closes every top-level window and resets
 * the shared values after each test.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QMessageBox>

#include "data/shared_values.h"
#include "print/print_fit_notice.h"
#include "print/print_procedures.h"
#include "print_fixture.h"
#include "runtime/report/progress_window.h"
#include "runtime/report/report_preview.h"
#include "runtime/ui/settings_file.h"

namespace {

struct ProcedureCase {
    const char* name;
    // Returns before the print is done; the test follows it through the windows it opens.
    void (*start)();
    const char* firstText;  // the first value of its layout
    // For Z1 on the certificate the x is the standard profile's 24 plus the shift 5, giving 29.
    QPointF firstAt;        // where the standard profile and the shift 5, -3 put it
    const char* blank;      // the picture shown under the page
    // An FR3 field index; the test fills it to its whole stored size.
    int narrow;             // a field whose box holds few letters
};

void PrintTo(const ProcedureCase& c, std::ostream* os) {
    *os << c.name;
}

class PrintProcedure : public PrintWindowsFixture,
                       public ::testing::WithParamInterface<ProcedureCase> {};

// The shared values change straight after start(); the page still shows certificate 7 at the shift
// 5, -3, so both the number and the shift are taken when the procedure starts. The progress window
// shows first and is gone once the preview appears.
TEST_P(PrintProcedure, ShowsThePagesOfTheNumberAndShiftTakenAtItsStartOverTheBlank) {
    addCertificate(7, {}, "seven");
    addCertificate(8, {}, "eight");
    nform.set(7);
    AX.set(5);
    AY.set(-3);
    GetParam().start();
    // The register moves on before the print has read anything.
    nform.set(8);
    AX.set(0);
    AY.set(0);
    ASSERT_EQ(openWindows<ProgressWindow>().size(), 1);
    ASSERT_TRUE(waitFor([] { return !openWindows<ReportPreview>().isEmpty(); }));
    EXPECT_TRUE(openWindows<ProgressWindow>().isEmpty());

    const ReportDocument& document = openWindows<ReportPreview>().front()->document();
    EXPECT_EQ(document.title, QStringLiteral("forma3 Report"));
    ASSERT_EQ(document.pageCount(), 1);
    const Page page = document.page(0);
    // The page's underlay must equal, pixel for pixel, the resource picture named by the case.
    EXPECT_EQ(page.underlay, QImage(QLatin1String(GetParam().blank)));
    const auto& first = std::get<TextItem>(page.items.front());
    EXPECT_EQ(first.text, QString::fromLatin1(GetParam().firstText));
    EXPECT_EQ(first.rect.topLeft(), GetParam().firstAt);
}

// After the preview closes, the settings file holds the procedure window's X under the procedure's
// name and the preview's Width under the name plus "/Preview".
TEST_P(PrintProcedure, KeepsItsWindowsPlacesUnderItsName) {
    addCertificate(7);
    nform.set(7);
    GetParam().start();
    ASSERT_TRUE(waitFor([] { return !openWindows<ReportPreview>().isEmpty(); }));
    openWindows<ReportPreview>().front()->close();
    QApplication::processEvents();
    const QString section = QString::fromLatin1(GetParam().name);
    SettingsFile& settings = SettingsFile::instance();
    EXPECT_TRUE(settings.value(section, QStringLiteral("X")).isValid());
    EXPECT_TRUE(
        settings.value(section + QStringLiteral("/Preview"), QStringLiteral("Width")).isValid());
}

// No certificate has number 9: a "No Records" message and no preview.
TEST_P(PrintProcedure, NoCertificateWithTheNumberGivesTheNoRecordsNoticeAndNoPreview) {
    addCertificate(7);
    nform.set(9);
    GetParam().start();
    ASSERT_TRUE(waitFor([] { return !openWindows<QMessageBox>().isEmpty(); }));
    EXPECT_EQ(openWindows<QMessageBox>().front()->windowTitle(), QStringLiteral("No Records"));
    EXPECT_TRUE(openWindows<ReportPreview>().isEmpty());
}

// The fixture's data folder is deactivated before the start; the message comes with neither a
// progress window nor a preview.
TEST_P(PrintProcedure, WithoutADataFolderSaysSoAndPrintsNothing) {
    addCertificate(7);
    nform.set(7);
    DataFolder::activate({});
    GetParam().start();
    ASSERT_TRUE(waitFor([] { return !openWindows<QMessageBox>().isEmpty(); }));
    EXPECT_EQ(openWindows<QMessageBox>().front()->windowTitle(),
              QStringLiteral("БД не подключена"));
    EXPECT_TRUE(openWindows<ProgressWindow>().isEmpty());
    EXPECT_TRUE(openWindows<ReportPreview>().isEmpty());
}

// A value wider than its box would lose its end on the blank: the print
// lists it first, and prints only when told to.
TEST_P(PrintProcedure, AValueTooWideForItsBoxIsListedBeforeThePrint) {
    addCertificate(7);
    // As many wide letters as the field's stored size, so the value fits the record but not its
    // box on the blank.
    const QString wide(FR3::layout().field(GetParam().narrow).size, u'Ш');
    certificates().record().setText(GetParam().narrow, wide);
    ASSERT_TRUE(certificates().update());
    nform.set(7);
    // Starts the procedure twice with the same certificate: going back must leave no preview,
    // printing anyway must open one. Each time the notice names the line and quotes the value
    // before any progress window opens.
    for (const QString& answer : {PrintFitNotice::kGoBack, PrintFitNotice::kPrintAnyway}) {
        GetParam().start();
        ASSERT_TRUE(waitFor([] { return !openWindows<QMessageBox>().isEmpty(); }));
        QMessageBox* notice = openWindows<QMessageBox>().front();
        EXPECT_EQ(notice->windowTitle(), u"Не помещается на бланке");
        EXPECT_TRUE(notice->text().contains(PrintFit::lineName(GetParam().narrow)));
        EXPECT_TRUE(notice->text().contains(wide));
        EXPECT_TRUE(openWindows<ProgressWindow>().isEmpty());
        for (QAbstractButton* button : notice->buttons())
            if (button->text() == answer) button->click();
        // In the go-back round no preview opens, so this wait has to run out before returning
        // false.
        const bool printed = waitFor([] { return !openWindows<ReportPreview>().isEmpty(); });
        EXPECT_EQ(printed, answer == PrintFitNotice::kPrintAnyway) << answer.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sides, PrintProcedure,
    ::testing::Values(
        ProcedureCase{
            "Print_F2", Print_F2, "seven", {29, 26}, ":/pictures/Forma2F_print.jpg", FR3::S1},
        ProcedureCase{
            "Print_F23", Print_F23, "seven", {29, 26}, ":/pictures/Forma2K_print.jpg", FR3::P1},
        ProcedureCase{
            "Print_F22", Print_F22, "S20", {33, 72}, ":/pictures/Forma2_2F_print.jpg", FR3::S201}));

}  // namespace
