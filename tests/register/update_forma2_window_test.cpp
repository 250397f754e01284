/*
 * Exercises UpdateForma2Window, the certificate entry form, through CertificateFixture. open()
 * runs the form for an Insert or Change request and shows it active. The helpers find controls by
 * label, type as a user does, and report which control has focus and which tab of ?SHEET1 is
 * current. Typed values reach the fixture's record(); a save or a cancel puts a Response into
 * answers and closes the form, and count(), stored() and forma3() then read the table. The tests
 * cover the layout and focus marks, the extra lines, the date block, refused input, the counters,
 * saving, the leave guard, changes made on another station, the clipboard, Ctrl+H, the keyboard,
 * the blank-fit marks, help, scrolling and the settings that are kept.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "certificate_fixture.h"
#include "data/last.h"
#include "data/shared_values.h"
#include "register/blank_look.h"
#include "register/certificate_clipboard.h"
#include "register/character_counter.h"
#include "register/date_block.h"
#include "register/update_forma2_layout.h"
#include "runtime/storage/storage_hooks.h"
#include "runtime/ui/control_style.h"
#include "runtime/ui/focus_highlight.h"
#include "runtime/ui/help.h"
#include "runtime/ui/input_notice.h"
#include "runtime/ui/settings_file.h"
#include "runtime/ui/ui_test_support.h"
#include "runtime/ui/window_host.h"

using namespace Qt::StringLiterals;

namespace {

class UpdateForma2WindowTest : public CertificateFixture {
protected:
    // run returns null when the form does not open. The check is an EXPECT, so callers wrap open()
    // in ASSERT_TRUE to stop before using form.
    UpdateForma2Window* open(Request request) {
        form = run(request);
        EXPECT_NE(form, nullptr);
        if (form) showActive(*form);
        return form;
    }

    QWidget* control(const QString& label) { return form->controls().control(label); }
    QLineEdit* entry(const QString& label) { return form->controls().control<QLineEdit>(label); }
    QString shown(const QString& label) { return entry(label)->text(); }
    void press(const QString& label) { form->controls().control<QPushButton>(label)->click(); }

    // Types into the entry as the user does: focus, keys, then on to the next.
    void type(const QString& label, const QString& text) {
        // selectAll makes the typed text replace what was there. The closing Tab moves focus on,
        // so the entry's leave handling runs and the value is committed to record(), which several
        // tests read straight after.
        focusOn(entry(label));
        entry(label)->selectAll();
        typeText(entry(label), text);
        QTest::keyClick(entry(label), Qt::Key_Tab);
    }
    // owningControl maps an inner child widget that has focus to its registered control. The
    // result is an empty string when focus is on no registered control.
    QString focusedLabel() {
        const ControlDef* def =
            form->controls().defOf(ControlStyle::owningControl(QApplication::focusWidget()));
        return def ? def->label : QString();
    }
    // Label of the current tab of ?SHEET1: ?TAB1 for the front side, ?TAB2 for the back.
    QString currentSide() { return form->controls().currentTab(QStringLiteral("?SHEET1")); }

    UpdateForma2Window* form = nullptr;
};

TEST_F(UpdateForma2WindowTest, ANewFormOpensOnTheNumberWithTheExtraLinesHidden) {
    // A new form opens on the front side with focus on the number, "Добавить запись" in the action
    // zone, every extra line hidden, and the comment box set to "Выдано".
    ASSERT_TRUE(open(Request::Insert));
    EXPECT_EQ(form->windowTitle(), u"Форма 2");
    EXPECT_EQ(focusedLabel(), u"?FR3:NFORM");
    EXPECT_EQ(WindowHost::instance().statusText(StatusZone::Action), u"Добавить запись");
    EXPECT_EQ(currentSide(), u"?TAB1");
    for (const QString& label : UpdateForma2Layout::additionalLines())
        EXPECT_FALSE(control(label)->isVisible()) << label.toStdString();
    EXPECT_TRUE(control(QStringLiteral("?FR3:S2"))->isVisible());
    EXPECT_EQ(form->controls().control<QComboBox>(QStringLiteral("?FR3:COMMENT"))->currentText(),
              u"Выдано");
}

TEST_F(UpdateForma2WindowTest, TheFocusedFieldIsMarkedAndRequiredOnesInRed) {
    ASSERT_TRUE(open(Request::Insert));
    QWidget* number = control(QStringLiteral("?FR3:NFORM"));
    // An empty required field is filled with kRequiredFill and drawn bold. Focus moving to the
    // recipient gives the recipient kFill and the hint "Наименование юл". The number then loses
    // its bold and takes the light green fill the test names.
    EXPECT_EQ(ControlStyle::fill(number), FocusHighlight::kRequiredFill);
    EXPECT_TRUE(number->font().bold());
    focusOn(entry(QStringLiteral("?FR3:S2")));
    EXPECT_EQ(ControlStyle::fill(control(QStringLiteral("?FR3:S2"))), FocusHighlight::kFill);
    EXPECT_FALSE(number->font().bold());
    EXPECT_EQ(ControlStyle::fill(number).rgb(), QColor(200, 255, 200).rgb());
    EXPECT_EQ(WindowHost::instance().statusText(StatusZone::Hint), u"Наименование юл");
}

TEST_F(UpdateForma2WindowTest, HeadingLinesShowThePrintFont) {
    ASSERT_TRUE(open(Request::Insert));
    // The group title names the active print profile's font and size. The heading lines Z1 and Z4
    // take that profile's regular 10-point font.
    EXPECT_EQ(form->controls().control<QGroupBox>(QStringLiteral("?GROUP3"))->title(),
              u"[Цвет и шрифт печати формы] [Arial Cyr Размер: 10]");
    // The standard profile prints Arial 10 regular; the table draws them bold.
    for (const char* label : {"?FR3:Z1", "?FR3:Z4"}) {
        EXPECT_FALSE(control(QString::fromLatin1(label))->font().bold()) << label;
        EXPECT_EQ(control(QString::fromLatin1(label))->font().pointSize(), 10) << label;
    }
}

TEST_F(UpdateForma2WindowTest, WithoutAPrintProfileTheFormStillWorks) {
    // Removes the first LAST record so the form opens without a print profile. The group title
    // then has an empty font name and size 0, and the heading lines keep their bold screen font.
    // The last steps show that a number and a date are still enough to save.
    TableAccess& last = context.tables().access(u"LAST");
    ASSERT_TRUE(last.open());
    ASSERT_TRUE(last.fetchKey(LAS::K1, 1));
    ASSERT_TRUE(last.remove());
    last.close();
    ASSERT_TRUE(open(Request::Insert));
    EXPECT_EQ(form->controls().control<QGroupBox>(QStringLiteral("?GROUP3"))->title(),
              u"[Цвет и шрифт печати формы] [ Размер: 0]");
    // The heading lines keep their own screen font.
    EXPECT_TRUE(control(QStringLiteral("?FR3:Z1"))->font().bold());
    EXPECT_EQ(control(QStringLiteral("?FR3:Z1"))->font().pointSize(), 10);
    type(QStringLiteral("?FR3:NFORM"), QStringLiteral("5"));
    type(QStringLiteral("?FR3:DATAV"), QStringLiteral("15.07.2024"));
    press(QStringLiteral("?OK"));
    EXPECT_EQ(answers, std::vector{Response::Completed});
    EXPECT_EQ(count(), 1);
}

TEST_F(UpdateForma2WindowTest, ACheckedCertificateOpensWithItsExtraLines) {
    // A stored certificate with CHEK set to 1 and text in S31 opens with its extra lines visible
    // and filled. The action zone says "Изменить запись".
    store(7, "01.02.2024", "Получатель");
    record().setInteger(FR3::CHEK, 1);
    record().setText(FR3::S31, u"вторая строка продукции");
    ASSERT_TRUE(open(Request::Change));
    EXPECT_EQ(WindowHost::instance().statusText(StatusZone::Action), u"Изменить запись");
    EXPECT_EQ(shown("?FR3:NFORM"), u"7");
    EXPECT_TRUE(control(QStringLiteral("?FR3:S31"))->isVisible());
    EXPECT_EQ(shown("?FR3:S31"), u"вторая строка продукции");
}

TEST_F(UpdateForma2WindowTest, TheCheckBoxShowsAndHidesTheExtraLinesKeepingTheirText) {
    ASSERT_TRUE(open(Request::Insert));
    auto* check = form->controls().control<QCheckBox>(QStringLiteral("?FR3:CHEK"));
    // Clicking the box writes 1 to CHEK at once. Hiding the lines again keeps their text in the
    // record.
    check->click();
    EXPECT_EQ(record().integer(FR3::CHEK), 1);
    for (const QString& label : UpdateForma2Layout::additionalLines())
        EXPECT_TRUE(control(label)->isVisible()) << label.toStdString();
    type(QStringLiteral("?FR3:S191"), QStringLiteral("клеймо №5"));
    check->click();
    EXPECT_FALSE(control(QStringLiteral("?FR3:S191"))->isVisible());
    EXPECT_EQ(record().text(FR3::S191), u"клеймо №5");
}

// A click where a caption lies over a box still reaches the box.
TEST_F(UpdateForma2WindowTest, CaptionsLetClicksThroughToTheirBoxes) {
    ASSERT_TRUE(open(Request::Insert));
    QWidget* note = control(QStringLiteral("?STRING24:2"));
    QWidget* line = control(QStringLiteral("?FR3:Z2"));
    const QRect both = note->geometry().intersected(line->geometry());
    ASSERT_FALSE(both.isEmpty());
    // childAt has to return the box at the centre of the overlap, so the caption lying above it
    // does not take the mouse.
    EXPECT_EQ(line->parentWidget()->childAt(both.center()), line);
}

TEST_F(UpdateForma2WindowTest, TheIssueDateFillsTheDateBlock) {
    ASSERT_TRUE(open(Request::Insert));
    // Leaving the date entry fills the date block: the day as two digits, the month by its Russian
    // name, and the year as two digits. The record holds the date as the integer the test names.
    type(QStringLiteral("?FR3:DATAV"), QStringLiteral("15.07.2024"));
    EXPECT_EQ(shown("?FR3:DAY"), u"15");
    EXPECT_EQ(shown("?FR3:MES"), u"июля");
    EXPECT_EQ(shown("?FR3:GOD"), u"24");
    EXPECT_EQ(record().integer(FR3::DATAV), 81649);
}

TEST_F(UpdateForma2WindowTest, AnEmptyDateEntryClearsDayAndYearAndKeepsTheMonth) {
    // The record has no date but an old day, month and year. They show as stored until the date
    // entry gets an event.
    store(7, "15.07.2024");
    record().setInteger(FR3::DATAV, 0);
    record().setInteger(FR3::DAY, 15);
    record().setText(FR3::MES, u"июля");
    record().setInteger(FR3::GOD, 24);
    ASSERT_TRUE(open(Request::Change));
    EXPECT_EQ(shown("?FR3:DAY"), u"15");  // as stored until the date entry has an event
    // Focus entering the empty date entry clears the day and the year, and the month keeps its
    // text.
    focusOn(entry(QStringLiteral("?FR3:DATAV")));
    EXPECT_EQ(shown("?FR3:DAY"), u"");
    EXPECT_EQ(shown("?FR3:GOD"), u"");
    EXPECT_EQ(shown("?FR3:MES"), u"июля");
}

// While the date typed is no date the block shows nothing rather than the
// date before it; a date shows its block as soon as it is whole.
TEST_F(UpdateForma2WindowTest, TheDateBlockIsEmptyWhileTheDateIsWrong) {
    store(7, "15.07.2024");
    // Fills the block from the stored date before the form opens, so an emptied block later shows
    // that the wrong date cleared it.
    DateBlock::derive(record());
    ASSERT_TRUE(open(Request::Change));
    QLineEdit* date = entry(QStringLiteral("?FR3:DATAV"));
    focusOn(date);
    date->selectAll();
    // A day past the end of its month: all three block entries go empty while typing goes on,
    // before any Tab.
    typeText(date, QStringLiteral("31.02.2024"));
    for (const char* label : {"?FR3:DAY", "?FR3:MES", "?FR3:GOD"})
        EXPECT_EQ(shown(QString::fromLatin1(label)), u"") << label;
    QTest::keyClick(date, Qt::Key_Backspace);
    typeText(date, QStringLiteral("3"));  // 31.02.2023: still no date
    EXPECT_EQ(shown("?FR3:DAY"), u"");
    date->selectAll();
    // Once the typed text is a whole valid date, the block is filled without leaving the entry.
    typeText(date, QStringLiteral("01.03.2024"));
    EXPECT_EQ(shown("?FR3:DAY"), u"01");
    EXPECT_EQ(shown("?FR3:MES"), u"марта");
    EXPECT_EQ(shown("?FR3:GOD"), u"24");
}

// A number takes digits only, as they are typed; the length is told with the
// Russian form of its count.
TEST_F(UpdateForma2WindowTest, EntriesRefuseWhatTheirPictureCannotHoldAsItIsTyped) {
    ASSERT_TRUE(open(Request::Insert));
    QLineEdit* number = entry(QStringLiteral("?FR3:NFORM"));
    focusOn(number);
    // The minus is refused with a notice and never reaches the text, so "3" typed next gives
    // "123".
    typeText(number, QStringLiteral("12-"));
    EXPECT_EQ(InputNotice::message(control(QStringLiteral("?FR3:NFORM"))),
              u"Здесь вводится число: только цифры");
    typeText(number, QStringLiteral("3"));
    EXPECT_EQ(number->text(), u"123");
    QLineEdit* recipient = entry(QStringLiteral("?FR3:S2"));
    focusOn(recipient);
    // One character more than the recipient's 91 is dropped, and the notice uses the Russian count
    // form "знак" for 91.
    typeText(recipient, QString(92, u'ж'));
    EXPECT_EQ(recipient->text().size(), 91);
    EXPECT_EQ(InputNotice::message(recipient),
              u"Здесь помещается 91 знак, не больше — лишнее не принято");
}

TEST_F(UpdateForma2WindowTest, InputTheRecordCannotHoldIsAnsweredAtTheEntry) {
    ASSERT_TRUE(open(Request::Insert));
    // A date that does not exist is marked refused, and the record keeps 0.
    type(QStringLiteral("?FR3:DATAV"), QStringLiteral("31.02.2024"));
    EXPECT_TRUE(InputNotice::isRefused(control(QStringLiteral("?FR3:DATAV"))));
    EXPECT_EQ(record().integer(FR3::DATAV), 0);

    // The production date takes 44 characters on screen, 36 are stored.
    type(QStringLiteral("?FR3:DATAVUR"), QString(40, u'Д'));
    EXPECT_EQ(record().text(FR3::DATAVUR), QString(36, u'Д'));
    EXPECT_FALSE(InputNotice::message(control(QStringLiteral("?FR3:DATAVUR"))).isEmpty());

    // A number longer than the picture is answered, not cut unseen.
    focusOn(entry(QStringLiteral("?FR3:NFORM")));
    // Ten digits typed and nine kept. The notice mentions the limit of 9.
    typeText(entry(QStringLiteral("?FR3:NFORM")), QStringLiteral("1234567890"));
    EXPECT_EQ(shown("?FR3:NFORM"), u"123456789");
    EXPECT_TRUE(InputNotice::message(control(QStringLiteral("?FR3:NFORM"))).contains(u"9"));

    // A character the stored code page lacks never reaches the record.
    type(QStringLiteral("?FR3:S3"), QStringLiteral("мясо ☃"));
    EXPECT_EQ(record().text(FR3::S3), u"мясо");
}

TEST_F(UpdateForma2WindowTest, CountersFollowTheKeysInACountedLine) {
    ASSERT_TRUE(open(Request::Insert));
    // Focusing a counted line puts its room, 20 for S1, into the shared KOL_SIM. ?VS_SIM shows the
    // line's total and ?KOL_SIM what is left: 20 − 3 = 17, then 18 after one Backspace. Moving to
    // S18 shows its 91 left while ?VS_SIM keeps the old total until a key is typed there. Coming
    // back to S1 shows its 18 again.
    focusOn(entry(QStringLiteral("?FR3:S1")));
    EXPECT_EQ(KOL_SIM.get(), 20);
    typeText(entry(QStringLiteral("?FR3:S1")), QStringLiteral("ООО"));
    EXPECT_EQ(shown("?VS_SIM"), u"20");
    EXPECT_EQ(shown("?KOL_SIM"), u"17");
    QTest::keyClick(entry(QStringLiteral("?FR3:S1")), Qt::Key_Backspace);
    EXPECT_EQ(shown("?KOL_SIM"), u"18");
    focusOn(entry(QStringLiteral("?FR3:S18")));
    EXPECT_EQ(shown("?KOL_SIM"), u"91");
    EXPECT_EQ(shown("?VS_SIM"), u"20");  // until a key is typed in the new line
    focusOn(entry(QStringLiteral("?FR3:S1")));
    EXPECT_EQ(shown("?KOL_SIM"), u"18");
}

TEST_F(UpdateForma2WindowTest, TheRecipientFillsABlankDescription) {
    ASSERT_TRUE(open(Request::Insert));
    // A blank description takes the recipient's first 25 characters, which end at "Сибирск". A
    // later recipient leaves a description that is already filled alone.
    type(QStringLiteral("?FR3:S2"), QStringLiteral("ООО «Мясокомбинат Сибирский» г. Омск"));
    EXPECT_EQ(shown("?FR3:OPIS"), u"ООО «Мясокомбинат Сибирск");
    type(QStringLiteral("?FR3:S2"), QStringLiteral("Другой получатель"));
    EXPECT_EQ(shown("?FR3:OPIS"), u"ООО «Мясокомбинат Сибирск");
}

TEST_F(UpdateForma2WindowTest, SavingWithoutNumberOrDateMovesThereAndSavesNothing) {
    ASSERT_TRUE(open(Request::Insert));
    type(QStringLiteral("?FR3:S2"), QStringLiteral("Получатель"));
    // Each press of OK with a required field missing moves focus to the first missing one: the
    // number, then the date. Nothing is stored, the form stays open with its input, and there is
    // no answer.
    press(QStringLiteral("?OK"));
    EXPECT_EQ(focusedLabel(), u"?FR3:NFORM");
    type(QStringLiteral("?FR3:NFORM"), QStringLiteral("1001"));
    press(QStringLiteral("?OK"));
    EXPECT_EQ(focusedLabel(), u"?FR3:DATAV");
    EXPECT_EQ(count(), 0);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(shown("?FR3:S2"), u"Получатель");
}

TEST_F(UpdateForma2WindowTest, SavingAddsTheCertificateClosesAndFillsTheClipboard) {
    ASSERT_TRUE(open(Request::Insert));
    type(QStringLiteral("?FR3:NFORM"), QStringLiteral("1001"));
    type(QStringLiteral("?FR3:DATAV"), QStringLiteral("15.07.2024"));
    type(QStringLiteral("?FR3:S2"), QStringLiteral("ООО «Ромашка»"));
    press(QStringLiteral("?OK"));
    // The saved record has its derived month, a description copied from the recipient, and a copy
    // on the certificate clipboard. The error context's procedure goes back to BrowseFormf2.
    ASSERT_EQ(answers, std::vector{Response::Completed});
    EXPECT_EQ(count(), 1);
    const RecordBuffer saved = stored(forma3().position());
    EXPECT_EQ(saved.integer(FR3::NFORM), 1001);
    EXPECT_EQ(saved.text(FR3::MES), u"июля");
    EXPECT_EQ(saved.text(FR3::OPIS), u"ООО «Ромашка»");
    EXPECT_EQ(certificateClipboard.get().buffer(FR3::S2).trimmed(), u"ООО «Ромашка»");
    EXPECT_EQ(context.errors().procedure(), u"BrowseFormf2");
}

TEST_F(UpdateForma2WindowTest, CancelAfterAChangeSavesNothingButFillsTheClipboard) {
    const qint64 position = store(7, "01.02.2024", "Прежний");
    const RecordBuffer handed = record();
    ASSERT_TRUE(open(Request::Change));
    type(QStringLiteral("?FR3:S3"), QStringLiteral("Свинина"));
    // The table and the handed record are left as they were, but the clipboard still takes the
    // text typed before the cancel.
    press(QStringLiteral("?CANCEL"));
    ASSERT_EQ(answers, std::vector{Response::Cancelled});
    EXPECT_EQ(stored(position), handed);
    EXPECT_EQ(record(), handed);
    EXPECT_EQ(certificateClipboard.get().buffer(FR3::S3).trimmed(), u"Свинина");
}

TEST_F(UpdateForma2WindowTest, ATableErrorKeepsTheFormOpenWithTheInput) {
    const qint64 position = store(7, "01.02.2024", "Прежний");
    // Closes the table and reopens it while writes to its file are denied, then lifts the denial.
    // The save that follows fails with an error message. The form stays open without an answer and
    // keeps what was typed.
    forma3().close();
    const QString path = Forma3FileName.get();
    StorageHooks::setDenyWrite([path](const QString& p) { return p == path; });
    ASSERT_TRUE(forma3().open());
    StorageHooks::setDenyWrite({});
    ASSERT_TRUE(forma3().fetch(position));
    ASSERT_TRUE(open(Request::Change));
    errors().messages.clear();
    type(QStringLiteral("?FR3:S2"), QStringLiteral("Новый получатель"));
    press(QStringLiteral("?OK"));
    EXPECT_FALSE(errors().messages.empty());
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(shown("?FR3:S2"), u"Новый получатель");
}

// The save meets a change or deletion made on another station after the
// form opened: the question is shown over the form, which waits for it.
TEST_F(UpdateForma2WindowTest, AnEditOvertakenElsewhereAsksWhatToKeep) {
    // One row per button of the conflict question. deleted chooses whether the other station
    // removes the certificate or changes its recipient to "Их". closes tells whether the chosen
    // button ends the form. storedAfter and keptVersion are empty where there is nothing to check.
    struct Case {
        const char* name;
        bool deleted;
        QString button;
        QString shownAfter;  // in ?FR3:S2 while the form stays open
        bool closes;
        QString storedAfter;  // at the certificate's position, when it is there
        QString keptVersion;  // the version not stored, kept in the history
    };
    const Case cases[] = {
        {"cancel", false, u"Отменить"_s, u"Мой"_s, false, u"Их"_s, {}},
        {"theirs", false, u"Показать их версию"_s, u"Их"_s, false, u"Их"_s, u"Мой"_s},
        {"overwrite", false, u"Записать поверх"_s, {}, true, u"Мой"_s, u"Их"_s},
        {"as new", true, u"Записать как новое"_s, {}, true, {}, u"Прежний"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        // Each case stores a fresh certificate 7 with the recipient "Прежний", so the cases do not
        // depend on each other.
        const qint64 position = store(7, "01.02.2024", "Прежний");
        ASSERT_TRUE(open(Request::Change));
        if (c.deleted)
            removeElsewhere(position);
        else
            changeElsewhere(position, u"Их"_s);
        type(QStringLiteral("?FR3:S2"), u"Мой"_s);
        press(QStringLiteral("?OK"));
        QMessageBox* question = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
                question = box;
        ASSERT_NE(question, nullptr);
        EXPECT_TRUE(question->text().contains(u"ivanova на рабочем месте ПК-2"_s))
            << question->text().toStdString();
        EXPECT_FALSE(form->isEnabled()) << "the form waits for the answer";
        QAbstractButton* chosen = nullptr;
        for (QAbstractButton* button : question->buttons())
            if (button->text() == c.button) chosen = button;
        ASSERT_NE(chosen, nullptr);
        chosen->click();
        // Lets the handling the button click triggers run before the form and the table are
        // checked.
        QApplication::processEvents();
        if (c.closes) {
            EXPECT_EQ(answers, std::vector{Response::Completed});
            // The form closes and "Мой" is stored at forma3's current position. In the deleted
            // case that position is a new record, which is why storedAfter there is empty.
            EXPECT_EQ(stored(forma3().position()).text(FR3::S2), u"Мой"_s);
        } else {
            EXPECT_TRUE(form->isVisible() && form->isEnabled());
            EXPECT_EQ(shown("?FR3:S2"), c.shownAfter);
            press(QStringLiteral("?CANCEL"));
        }
        if (!c.storedAfter.isEmpty()) {
            EXPECT_EQ(stored(position).text(FR3::S2), c.storedAfter);
        }
        if (c.keptVersion.isEmpty()) continue;
        // The newest history entry at the original position holds the version that was not kept.
        // With "theirs" the user's "Мой" is kept there and the stored row shows "Их".
        const HistoryEntry newest = forma3().history(position, 1).front();
        RecordBuffer kept(FR3::layout());
        kept.setImage(newest.image);
        EXPECT_EQ(kept.text(FR3::S2), c.keptVersion);
    }
}

TEST_F(UpdateForma2WindowTest, ThePlacementIsKeptUnderItsName) {
    ASSERT_TRUE(open(Request::Insert));
    // The size at close is written under the section "Updateforma2" in the settings file.
    form->resize(700, 500);
    press(QStringLiteral("?CANCEL"));
    EXPECT_EQ(SettingsFile::instance()
                  .value(QStringLiteral("Updateforma2"), QStringLiteral("Width"))
                  .toInt(),
              700);
}

TEST_F(UpdateForma2WindowTest, PasteFillsANewCertificateAndClearsItsDate) {
    // A clipboard copy holding only a recipient and S16. Pasting it into a new form fills those
    // entries and clears the typed date entry. The number and the day already derived from the
    // date remain.
    RecordBuffer earlier(FR3::layout());
    earlier.setText(FR3::S2, u"ООО «Ромашка»");
    earlier.setText(FR3::S16, u"ветлаборатория №3");
    certificateClipboard.set(CertificateClipboard::copyOf(earlier));
    ASSERT_TRUE(open(Request::Insert));
    type(QStringLiteral("?FR3:NFORM"), QStringLiteral("1002"));
    type(QStringLiteral("?FR3:DATAV"), QStringLiteral("16.07.2024"));
    press(QStringLiteral("?BUTTON8"));
    EXPECT_EQ(shown("?FR3:S2"), u"ООО «Ромашка»");
    EXPECT_EQ(shown("?FR3:S16"), u"ветлаборатория №3");
    EXPECT_EQ(shown("?FR3:DATAV"), u"");
    EXPECT_EQ(shown("?FR3:NFORM"), u"1002");
    EXPECT_EQ(shown("?FR3:DAY"), u"16");
}

TEST_F(UpdateForma2WindowTest, CtrlHBringsBackTheLastSavedValue) {
    ASSERT_TRUE(open(Request::Insert));
    // A first form is saved with S17 filled. In the next new form, Ctrl+H in S17 brings that value
    // back into both the entry and the record, and the other fields stay empty.
    type(QStringLiteral("?FR3:NFORM"), QStringLiteral("1001"));
    type(QStringLiteral("?FR3:DATAV"), QStringLiteral("15.07.2024"));
    type(QStringLiteral("?FR3:S17"), QStringLiteral("Местность благополучна"));
    press(QStringLiteral("?OK"));
    ASSERT_TRUE(open(Request::Insert));
    focusOn(entry(QStringLiteral("?FR3:S17")));
    QTest::keyClick(entry(QStringLiteral("?FR3:S17")), Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(shown("?FR3:S17"), u"Местность благополучна");
    EXPECT_EQ(record().text(FR3::S17), u"Местность благополучна");
    EXPECT_EQ(shown("?FR3:S2"), u"");
}

// Before anything was saved in this register there is nothing to bring
// back: the field keeps what it holds and the user is told why.
TEST_F(UpdateForma2WindowTest, CtrlHBeforeAnySaveLeavesTheFieldAndSaysSo) {
    ASSERT_TRUE(open(Request::Insert));
    // Nothing has been saved in this register yet. Ctrl+H keeps the typed value, and the notice
    // starts with "Предыдущего значения нет".
    type(QStringLiteral("?FR3:S17"), QStringLiteral("Местность благополучна"));
    focusOn(entry(QStringLiteral("?FR3:S17")));
    QTest::keyClick(entry(QStringLiteral("?FR3:S17")), Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(shown("?FR3:S17"), u"Местность благополучна");
    EXPECT_EQ(record().text(FR3::S17), u"Местность благополучна");
    EXPECT_TRUE(InputNotice::message(control(QStringLiteral("?FR3:S17")))
                    .startsWith(u"Предыдущего значения нет"));
}

// Leaving with changes asks first, from the close box and from Escape; a
// yes leaves them, a no keeps the form. "Выйти без сохранения" leaves at
// once, as it says.
TEST_F(UpdateForma2WindowTest, LeavingWithChangesAsksUnlessTheUserSaidSo) {
    const qint64 position = store(7, "01.02.2024", "Прежний");
    const RecordBuffer handed = record();
    // Both ways of leaving after a change must show the guard's question and keep the form
    // visible. No keeps the form open with no answer. A second close answered Yes cancels and
    // leaves the table and the record unchanged. processEvents lets that close finish before
    // answers is read.
    for (const char* how : {"close box", "Escape"}) {
        ASSERT_TRUE(open(Request::Change));
        type(QStringLiteral("?FR3:S3"), QStringLiteral("Свинина"));
        if (QByteArray(how) == "Escape")
            QTest::keyClick(entry(QStringLiteral("?FR3:S3")), Qt::Key_Escape);
        else
            form->close();
        QMessageBox* question = form->guard().question();
        ASSERT_NE(question, nullptr) << how;
        EXPECT_EQ(question->text(), u"Не сохранять изменения?");
        EXPECT_TRUE(form->isVisible()) << how;
        question->button(QMessageBox::No)->click();
        EXPECT_TRUE(form->isVisible()) << how;
        EXPECT_TRUE(answers.empty()) << how;
        form->close();
        form->guard().question()->button(QMessageBox::Yes)->click();
        QApplication::processEvents();
        EXPECT_EQ(answers, std::vector{Response::Cancelled}) << how;
        EXPECT_EQ(stored(position), handed) << how;
        EXPECT_EQ(record(), handed) << how;
        answers.clear();
    }
    // Nothing changed: Escape leaves without a question.
    ASSERT_TRUE(open(Request::Change));
    // No change was made, so Escape answers Cancelled without any question.
    QTest::keyClick(entry(QStringLiteral("?FR3:NFORM")), Qt::Key_Escape);
    EXPECT_EQ(answers, std::vector{Response::Cancelled});
    answers.clear();
    // "Выйти без сохранения" after a change: at once.
    ASSERT_TRUE(open(Request::Change));
    type(QStringLiteral("?FR3:S3"), QStringLiteral("Свинина"));
    press(QStringLiteral("?CANCEL"));
    EXPECT_EQ(answers, std::vector{Response::Cancelled});
    EXPECT_EQ(stored(position), handed);
}

// What a fast typist expects: Enter on to the next line and Shift+Enter
// back (Tab's order, hidden lines passed by), Ctrl+S to save, Ctrl+Tab and
// Ctrl+PgDn to the other side; the save button says its key.
TEST_F(UpdateForma2WindowTest, TheKeyboardMovesSavesAndTurnsTheBlank) {
    ASSERT_TRUE(open(Request::Insert));
    // The OK tooltip names Ctrl+S. Return and keypad Enter move on in Tab order, passing the
    // hidden S31: S3, then S4, then KOL. Shift+Return goes back to S4. Ctrl+PgDn turns to the back
    // side with focus on S20, and Ctrl+Tab turns back to the front with focus on the number.
    EXPECT_TRUE(control(QStringLiteral("?OK"))->toolTip().contains(u"Ctrl+S"));
    focusOn(entry(QStringLiteral("?FR3:S3")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(focusedLabel(), u"?FR3:S4");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(focusedLabel(), u"?FR3:KOL");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(focusedLabel(), u"?FR3:S4");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(currentSide(), u"?TAB2");
    EXPECT_EQ(focusedLabel(), u"?FR3:S20");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(currentSide(), u"?TAB1");
    EXPECT_EQ(focusedLabel(), u"?FR3:NFORM");
    typeText(QApplication::focusWidget(), QStringLiteral("1001"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    focusOn(entry(QStringLiteral("?FR3:DATAV")));
    typeText(QApplication::focusWidget(), QStringLiteral("15.07.2024"));
    // Ctrl+S saves from the date entry without leaving it first, so the typed date is committed by
    // the save itself.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(answers, std::vector{Response::Completed});
    EXPECT_EQ(count(), 1);
}

// A value wider than its place on the printed blank, in the active
// profile's font, is marked as it is typed and says why; one that fits is
// not.
TEST_F(UpdateForma2WindowTest, AValueTooWideForTheBlankIsMarked) {
    ASSERT_TRUE(open(Request::Insert));
    QWidget* issuer = control(QStringLiteral("?FR3:S1"));
    // The tooltip first holds the field's own rule. It must come back unchanged when the value
    // fits.
    const QString rule = issuer->toolTip();
    type(QStringLiteral("?FR3:S1"), QStringLiteral("ООО"));
    EXPECT_FALSE(BlankLook::isMarkedUnfit(issuer));
    EXPECT_EQ(issuer->toolTip(), rule);
    // Twenty wide letters do not fit S1's place on the blank in the profile's font. The field is
    // marked, and its tooltip starts with the unfit value and ends with the old rule.
    type(QStringLiteral("?FR3:S1"), QString(20, u'Ш'));
    EXPECT_TRUE(BlankLook::isMarkedUnfit(issuer));
    EXPECT_TRUE(issuer->toolTip().startsWith(u"Не поместится на бланке: «ШШШ"));
    EXPECT_TRUE(issuer->toolTip().endsWith(rule));
    // The back side prints at 8 points in its narrow cells.
    type(QStringLiteral("?FR3:S201"), QString(10, u'Ш'));
    EXPECT_TRUE(BlankLook::isMarkedUnfit(control(QStringLiteral("?FR3:S201"))));
}

TEST_F(UpdateForma2WindowTest, TabWalksTheBlanksOrderAcrossBothSides) {
    ASSERT_TRUE(open(Request::Insert));
    focusOn(entry(QStringLiteral("?FR3:S3")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(focusedLabel(), u"?FR3:S4");  // the extra line between is hidden
    focusOn(entry(QStringLiteral("?FR3:S17")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Tab passes from S17 to S19, and from P4, the last line of the front side, over to S20 on the
    // back side. Backtab from there goes back to P4 and to the front side.
    EXPECT_EQ(focusedLabel(), u"?FR3:S19");
    focusOn(entry(QStringLiteral("?FR3:P4")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(focusedLabel(), u"?FR3:S20");
    EXPECT_EQ(currentSide(), u"?TAB2");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focusedLabel(), u"?FR3:P4");
    EXPECT_EQ(currentSide(), u"?TAB1");
}

TEST_F(UpdateForma2WindowTest, ChoosingASideByItsTabFocusesItsFirstLine) {
    ASSERT_TRUE(open(Request::Insert));
    type(QStringLiteral("?FR3:S2"), QStringLiteral("Получатель"));
    auto* sheet = form->controls().control<QTabWidget>(QStringLiteral("?SHEET1"));
    // Emitting tabBarClicked and then setting the index stands for a mouse click on the tab. Focus
    // goes to the first line of the side chosen, and what was typed before stays in the record.
    emit sheet->tabBar()->tabBarClicked(1);
    sheet->setCurrentIndex(1);
    EXPECT_EQ(focusedLabel(), u"?FR3:S20");
    emit sheet->tabBar()->tabBarClicked(0);
    sheet->setCurrentIndex(0);
    EXPECT_EQ(focusedLabel(), u"?FR3:NFORM");
    EXPECT_EQ(record().text(FR3::S2), u"Получатель");
}

TEST_F(UpdateForma2WindowTest, TheWholeFormShiftOutlivesTheForm) {
    ASSERT_TRUE(open(Request::Insert));
    // The shift values reach the shared AX and AY when the form closes, and the next form starts
    // from them. The reset at the end is needed because shared values outlive the test.
    form->controls().control<QSpinBox>(QStringLiteral("?AX"))->setValue(-7);
    form->controls().control<QSpinBox>(QStringLiteral("?AY"))->setValue(12);
    press(QStringLiteral("?CANCEL"));
    EXPECT_EQ(AX.get(), -7);
    EXPECT_EQ(AY.get(), 12);
    ASSERT_TRUE(open(Request::Insert));
    EXPECT_EQ(form->controls().control<QSpinBox>(QStringLiteral("?AX"))->value(), -7);
    EXPECT_EQ(form->controls().control<QSpinBox>(QStringLiteral("?AX"))->maximum(), 50);
    AX.set(0);
    AY.set(0);
}

TEST_F(UpdateForma2WindowTest, HelpOpensTheFillingRules) {
    ASSERT_TRUE(open(Request::Insert));
    Help::setCurrentTopic({});
    focusOn(entry(QStringLiteral("?FR3:S2")));
    // The toolbar's Help action, and ?BUTTON7 too, set the help topic to "Форма №2.htm".
    EXPECT_TRUE(WindowHost::instance().dispatch(ToolbarAction::Help));
    EXPECT_EQ(Help::currentTopic(), u"Форма №2.htm");
    Help::setCurrentTopic({});
    press(QStringLiteral("?BUTTON7"));
    EXPECT_EQ(Help::currentTopic(), u"Форма №2.htm");
}

TEST_F(UpdateForma2WindowTest, ASmallWindowScrollsToTheFocusedLine) {
    ASSERT_TRUE(open(Request::Insert));
    // After a resize to 500 by 300 and processing the layout, focusing P4 must scroll it into
    // view: its left edge inside the viewport and its whole height shown, although it is wider
    // than the window.
    form->resize(500, 300);
    QApplication::processEvents();
    QWidget* signature = control(QStringLiteral("?FR3:P4"));
    focusOn(signature);
    QWidget* viewport = form->scrollArea().viewport();
    const QPoint where = signature->mapTo(viewport, QPoint(0, 0));
    // The line is wider than the window: its start and its whole height show.
    EXPECT_GE(where.x(), 0);
    EXPECT_LT(where.x(), viewport->width());
    EXPECT_GE(where.y(), 0);
    EXPECT_LE(where.y() + signature->height(), viewport->height());
}

TEST_F(UpdateForma2WindowTest, InAFrameTooSmallForItTheBlankScrolls) {
    // A 700 by 450 MDI frame with a saved size larger than the frame. The form's subwindow must
    // fit inside the frame's viewport, and the blank must scroll vertically. The frame is detached
    // at the end so later tests do not use it.
    QMdiArea frame;
    frame.resize(700, 450);
    showActive(frame);
    WindowHost::instance().setMdiArea(&frame);
    // A size saved on a larger screen.
    SettingsFile::instance().setValue(QStringLiteral("Updateforma2"), QStringLiteral("Width"),
                                      1200);
    SettingsFile::instance().setValue(QStringLiteral("Updateforma2"), QStringLiteral("Height"),
                                      1300);
    form = run(Request::Insert);
    ASSERT_NE(form, nullptr);
    QApplication::processEvents();
    auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(frame.viewport()->rect().contains(sub->geometry()));
    EXPECT_TRUE(form->scrollArea().verticalScrollBar()->isVisible());
    frame.closeAllSubWindows();
    WindowHost::instance().setMdiArea(nullptr);
}

}  // namespace
