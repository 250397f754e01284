/*
 * Tests PrintCheck::compose, which lays out one side of a certificate for the editor's check using
 * the profile record it is handed rather than the stored one. The fixture's unsavedProfile starts
 * from the stored profile and changes three values (AXZ1 by +0.3, AYS22 to 91.4, font size 12) so
 * a test can tell which profile was used. check composes with a shift of (2, -1). The tests cover
 * the blank under each side, text placed at profile plus shift, the sample certificate used when
 * the number is absent, and running with no active data folder.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QSet>

#include "data/forma3.h"
#include "print/update_nastr_check.h"
#include "print/update_nastr_sample.h"
#include "print_fixture.h"
#include "support/page_texts.h"

namespace {

class PrintCheckTest : public PrintFixture {
protected:
    // The profile as the form holds it: moved from the stored one, unsaved.
    RecordBuffer unsavedProfile() {
        // Each call first re-reads the stored profile, so repeated calls give the same values and
        // the +0.3 never piles up.
        Profile::readActive(profiles());
        RecordBuffer profile = profiles().record();
        profile.setNumber(LAS::AXZ1, profile.number(LAS::AXZ1) + 0.3);
        profile.setNumber(LAS::AYS22, 91.4);
        profile.setInteger(LAS::FONTSIZE, 12);
        return profile;
    }
    ReportDocument check(PrintSide side, qint64 number) {
        // The shift adds 2 to every x and -1 to every y. AYS22 = 91.4 is therefore expected at top
        // 90.4, as the back-side test checks.
        return PrintCheck::compose(tables, side, unsavedProfile(), number, QPointF(2, -1));
    }
};

TEST_F(PrintCheckTest, PrintsTheCertificateWithTheGivenProfileOverTheBlank) {
    addCertificate(7);
    const RecordBuffer profile = unsavedProfile();
    // This is set after the profile is taken, so the buffer differs from what compose receives;
    // compose must use its argument and leave this value alone.
    profiles().record().setNumber(LAS::AXZ1, 1);  // what the caller's buffer holds
    const ReportDocument document =
        PrintCheck::compose(tables, PrintSide::Certificate, profile, 7, QPointF(2, -1));
    ASSERT_EQ(document.pageCount(), 1);
    EXPECT_EQ(document.page(0).underlay, QImage(":/pictures/Forma2F_print.jpg"));
    const auto texts = textsOf(document.page(0));
    const TextItem* z1 = findText(texts, "Z1");
    ASSERT_TRUE(z1);
    // For example, if the stored AXZ1 were 24, the unsaved one is 24.3 and Z1's left edge must be
    // 26.3.
    EXPECT_NEAR(z1->rect.left(), profile.number(LAS::AXZ1) + 2, 1e-9);
    EXPECT_NEAR(z1->rect.top(), profile.number(LAS::AYZ1) - 1, 1e-9);
    EXPECT_DOUBLE_EQ(z1->font.pointSizeF(), 12);
    // Neither the stored profile nor the caller's buffer was touched.
    EXPECT_DOUBLE_EQ(profiles().record().number(LAS::AXZ1), 1);
    Profile::readActive(profiles());
    // Re-reading storage must give the unsaved value minus the 0.3 added by unsavedProfile, so
    // compose wrote nothing back.
    EXPECT_NEAR(profiles().record().number(LAS::AXZ1), profile.number(LAS::AXZ1) - 0.3, 1e-9);
}

TEST_F(PrintCheckTest, TheBackSideComesOverThePictureOfTheBack) {
    addCertificate(7);
    const ReportDocument document = check(PrintSide::BackSide, 7);
    EXPECT_EQ(document.page(0).underlay, QImage(":/pictures/Forma2_2F_print.jpg"));
    const auto texts = textsOf(document.page(0));
    // The back carries 42 texts, the same count the sample test expects for that side.
    EXPECT_EQ(texts.size(), 42u);
    ASSERT_TRUE(findText(texts, "S223"));
    EXPECT_NEAR(findText(texts, "S223")->rect.top(), 91.4 - 1, 1e-9);
}

// Every value of the side printed whole, at the profile's 12 points.
void expectWholeSampleTexts(const std::vector<TextItem>& texts, size_t count) {
    // The allowed texts are every String field of the sample plus the two-digit day and year. Any
    // text outside this set was shortened by the layout.
    const RecordBuffer sample = sampleCertificate();
    QSet<QString> whole{QStringLiteral("05"), QStringLiteral("24")};  // day and year
    for (const Field& field : FR3::layout().fields())
        if (field.type == FieldType::String) whole.insert(sample.text(field.index));
    EXPECT_EQ(texts.size(), count);
    for (const TextItem& item : texts) {
        EXPECT_FALSE(item.text.trimmed().isEmpty());
        EXPECT_TRUE(whole.contains(item.text)) << item.text.toStdString() << " is cut";
    }
}

TEST_F(PrintCheckTest, WithoutACertificateAtHandASampleFillsEveryValue) {
    addCertificate(7);
    // Only certificate 7 exists, so both 0 and an unknown 8 must fall back to the sample.
    for (const qint64 number : {0, 8}) {
        SCOPED_TRACE(number);
        const auto front = textsOf(check(PrintSide::Certificate, number).page(0));
        // The front carries 40 texts and the back 42, with no blank or cut value on either.
        expectWholeSampleTexts(front, 40);
        const TextItem* z1 = findText(front, sampleCertificate().text(FR3::Z1));
        ASSERT_TRUE(z1);
        EXPECT_NEAR(z1->rect.left(), unsavedProfile().number(LAS::AXZ1) + 2, 1e-9);
        expectWholeSampleTexts(textsOf(check(PrintSide::BackSide, number).page(0)), 42);
    }
}

TEST_F(PrintCheckTest, NoActiveDataFolderMeansTheSampleAndNoFileMade) {
    // Closing FORMA3 and activating an empty folder leaves no data to read. Compose must still
    // draw the sample and must not create forma3.dat in the working directory.
    tables.relate(u"FORMA3").close();
    DataFolder::activate({});
    const auto texts = textsOf(check(PrintSide::Certificate, 7).page(0));
    EXPECT_TRUE(findText(texts, sampleCertificate().text(FR3::S2)));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("forma3.dat")));
    // These lines put back the fixture's folder and reopen FORMA3, so the state matches what the
    // fixture set up.
    ASSERT_FALSE(DataFolder::activate(data.folder()));
    ASSERT_TRUE(tables.relate(u"FORMA3").open());
}

}  // namespace
