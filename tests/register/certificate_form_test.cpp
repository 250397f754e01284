/*
 * Drives CertificateForm directly against the fixture's FORMA3 table. Each test sets the context's
 * global request, builds a form, edits the record buffer it shares with the fixture through
 * record(), and checks what open, save, paste, copy, abandon or a Delete run leave in the table,
 * the history, the clipboard and the error manager. Conflict tests use the fixture's second
 * TableSet to change or remove the row between open and save, so save meets a version the form did
 * not read. Delete goes through run(), whose answer arrives through the callback that appends to
 * answers.
 */
#include <gtest/gtest.h>

#include "certificate_fixture.h"
#include "data/last.h"
#include "register/certificate_clipboard.h"
#include "register/certificate_form.h"
#include "runtime/storage/storage_hooks.h"

using namespace Qt::StringLiterals;

namespace {

using Result = CertificateForm::SaveResult;
using Choice = ConflictQuestion::Choice;

// Adds cleanup of the write-denial hook and a helper that lists a conflict question's choices in
// button order, so tests compare the offered answers as a whole.
class CertificateFormTest : public CertificateFixture {
protected:
    // A test that denies writes must not leave the hook set for later tests; it is cleared before
    // the fixture's TearDown closes FORMA3 and drops the folders.
    void TearDown() override {
        StorageHooks::setDenyWrite({});
        CertificateFixture::TearDown();
    }
    // Keeps the buttons' order, so an expected vector also checks which choice comes first.
    static std::vector<Choice> choices(const ConflictQuestion& question) {
        std::vector<Choice> result;
        for (const auto& button : question.buttons)
            result.push_back(button.choice);
        return result;
    }
};

// The constructor consumes the global request and response, resetting both to None, and renames
// the error manager's procedure for as long as the form lives; leaving the block destroys the form
// and brings back the register's name.
TEST_F(CertificateFormTest, TakesTheRequestAndNamesItselfUntilItEnds) {
    context.setGlobalRequest(Request::Change);
    context.setGlobalResponse(Response::Completed);
    {
        CertificateForm form(context);
        EXPECT_EQ(form.request(), Request::Change);
        EXPECT_EQ(context.globalRequest(), Request::None);
        EXPECT_EQ(context.globalResponse(), Response::None);
        EXPECT_EQ(context.errors().procedure(), u"Updateforma2");
        EXPECT_EQ(form.actionMessage(), u"Изменить запись");
    }
    EXPECT_EQ(context.errors().procedure(), u"BrowseFormf2");
}

// store leaves certificate 5 in the buffer as the highlighted row, yet open for Insert primes the
// buffer, so none of it carries over: number 0, recipient blank, COMMENT at its default text.
TEST_F(CertificateFormTest, ANewCertificateStartsPrimed) {
    store(5, "01.02.2024", "Прежний получатель");
    context.setGlobalRequest(Request::Insert);
    CertificateForm form(context);
    ASSERT_TRUE(form.open());
    EXPECT_EQ(form.actionMessage(), u"Добавить запись");
    EXPECT_EQ(record().text(FR3::COMMENT), u"Выдано");
    EXPECT_EQ(record().integer(FR3::NFORM), 0);
    EXPECT_TRUE(record().isBlank(FR3::S2));
}

// open raises FORMA3's open count by one instead of reopening, and opens LAST; destroying the form
// undoes both, so the register's own open of FORMA3 survives.
TEST_F(CertificateFormTest, OpensAndClosesItsTablesWithoutDisturbingTheCaller) {
    const int callerOpens = forma3().openCount();
    {
        context.setGlobalRequest(Request::Change);
        CertificateForm form(context);
        ASSERT_TRUE(form.open());
        EXPECT_EQ(forma3().openCount(), callerOpens + 1);
        EXPECT_TRUE(context.tables().access(u"LAST").isOpen());
    }
    EXPECT_EQ(forma3().openCount(), callerOpens);
    EXPECT_FALSE(context.tables().access(u"LAST").isOpen());
}

// missingRequired checks NFORM before DATAV and returns the first blank one's field id, or -1 when
// both are set; so {0, 0} names NFORM.
TEST_F(CertificateFormTest, RequiredCheckNamesTheFirstEmptyField) {
    struct Case {
        qint64 number;
        qint32 date;
        int missing;
    };
    const std::vector<Case> cases = {
        {0, 81649, FR3::NFORM}, {12, 0, FR3::DATAV}, {0, 0, FR3::NFORM}, {12, 81649, -1}};
    context.setGlobalRequest(Request::Insert);
    CertificateForm form(context);
    for (const Case& c : cases) {
        record().setInteger(FR3::NFORM, c.number);
        record().setInteger(FR3::DATAV, c.date);
        EXPECT_EQ(form.missingRequired(), c.missing) << c.number << ' ' << c.date;
    }
}

// recipientEvent fills a blank OPIS from the recipient, dropping leading spaces and cutting to 25
// characters, and returns true only when it wrote; a filled description or an empty recipient
// leaves OPIS as it is and returns false.
TEST_F(CertificateFormTest, ABlankDescriptionTakesTheRecipient) {
    struct Case {
        const char* description;
        const char* recipient;
        const char* expected;
        bool changed;
    };
    const std::vector<Case> cases = {
        {"", "   ООО «Ромашка»", "ООО «Ромашка»", true},
        {"", "Индивидуальный предприниматель Петров Пётр Петрович", "Индивидуальный предпринима",
         true},
        {"Свой текст", "ООО «Ромашка»", "Свой текст", false},
        {"", "", "", false},
    };
    context.setGlobalRequest(Request::Change);
    CertificateForm form(context);
    for (const Case& c : cases) {
        record().setText(FR3::OPIS, QString::fromUtf8(c.description));
        record().setText(FR3::S2, QString::fromUtf8(c.recipient));
        EXPECT_EQ(form.recipientEvent(), c.changed) << c.recipient;
        // The expectation is cut to 25 characters as well, so the long recipient is compared only
        // by the characters OPIS can hold.
        EXPECT_EQ(record().text(FR3::OPIS), QString::fromUtf8(c.expected).left(25));
    }
}

// The clipboard holds a copy of a buffer with only the recipient and P4 filled; paste brings those
// in, clears DATAV and keeps NFORM.
TEST_F(CertificateFormTest, PasteClearsTheIssueDateAndKeepsNumberAndDateBlock) {
    RecordBuffer source(FR3::layout());
    source.setText(FR3::S2, u"ООО «Ромашка»");
    source.setText(FR3::P4, u"Иванов И. И.");
    certificateClipboard.set(CertificateClipboard::copyOf(source));

    context.setGlobalRequest(Request::Insert);
    CertificateForm form(context);
    ASSERT_TRUE(form.open());
    record().setInteger(FR3::NFORM, 42);
    record().setInteger(FR3::DATAV, 81649);
    // dateEvent fills DAY and MES from DATAV (81649 is 15.07.2024 in the query tests, hence 15 and
    // июля); it runs before paste so the test shows paste keeps them even while clearing DATAV.
    form.dateEvent();
    form.paste();
    EXPECT_EQ(record().text(FR3::S2), u"ООО «Ромашка»");
    EXPECT_EQ(record().text(FR3::P4), u"Иванов И. И.");
    EXPECT_EQ(record().integer(FR3::DATAV), 0);
    EXPECT_EQ(record().integer(FR3::NFORM), 42);
    EXPECT_EQ(record().integer(FR3::DAY), 15);
    EXPECT_EQ(record().text(FR3::MES), u"июля");
}

// copy is static and takes any buffer; the clipboard field is compared trimmed so padding in the
// stored text does not matter.
TEST_F(CertificateFormTest, CopyTakesTheCertificateAsShown) {
    RecordBuffer shown(FR3::layout());
    shown.setText(FR3::S3, u"Говядина охлаждённая");
    CertificateForm::copy(shown);
    EXPECT_EQ(certificateClipboard.get().buffer(FR3::S3).trimmed(), u"Говядина охлаждённая");
}

// save for Insert adds the row and leaves the table on it; the whole buffer must equal both the
// row read back through a separate TableSet and the last history entry under the form's procedure
// name.
TEST_F(CertificateFormTest, SavingANewCertificateAddsItAndRemembersItForHistory) {
    context.setGlobalRequest(Request::Insert);
    CertificateForm form(context);
    ASSERT_TRUE(form.open());
    record().setInteger(FR3::NFORM, 101);
    record().setInteger(FR3::DATAV, 81649);
    record().setText(FR3::S2, u"ООО «Ромашка»");
    ASSERT_EQ(form.save(), Result::Saved);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(stored(forma3().position()), record());
    EXPECT_EQ(context.history().last(CertificateForm::kProcedure, FR3::layout()), record());
}

// The first save becomes the version the form compares against, so the second save from the same
// form passes without a conflict.
TEST_F(CertificateFormTest, SavingAChangeWritesTheCertificateBack) {
    const qint64 position = store(7, "01.02.2024", "Прежний");
    context.setGlobalRequest(Request::Change);
    CertificateForm form(context);
    ASSERT_TRUE(form.open());
    record().setText(FR3::S2, u"Новый получатель");
    ASSERT_EQ(form.save(), Result::Saved);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(stored(position).text(FR3::S2), u"Новый получатель");
    // Saved again from the same form: its own change is no conflict.
    record().setText(FR3::S2, u"Ещё новее");
    ASSERT_EQ(form.save(), Result::Saved);
    EXPECT_EQ(stored(position).text(FR3::S2), u"Ещё новее");
}

// The hook denies writes to FORMA3's own file; the table is closed before setting it and then
// reopened and refetched, so the reopened table works under the hook and the form opens on
// certificate 7.
TEST_F(CertificateFormTest, AChangeTheTableRefusesKeepsTheInputAndIsReported) {
    const qint64 position = store(7, "01.02.2024", "Прежний");
    forma3().close();
    const QString path = Forma3FileName.get();
    StorageHooks::setDenyWrite([path](const QString& p) { return p == path; });
    ASSERT_TRUE(forma3().open());
    ASSERT_TRUE(forma3().fetch(position));
    context.setGlobalRequest(Request::Change);
    CertificateForm form(context);
    ASSERT_TRUE(form.open());
    record().setText(FR3::S2, u"Новый получатель");
    // Messages from setup are cleared so that only the save's report counts.
    errors().messages.clear();
    EXPECT_EQ(form.save(), Result::Failed);
    EXPECT_FALSE(errors().messages.empty());
    EXPECT_EQ(record().text(FR3::S2), u"Новый получатель");
}

// Another station changed the certificate after the form read it: the save
// asks, and whatever the answer, neither version is lost.
TEST_F(CertificateFormTest, AChangeMadeElsewhereMeanwhileIsAskedAbout) {
    const qint64 position = store(7, "01.02.2024", "Прежний");
    context.setGlobalRequest(Request::Change);
    CertificateForm form(context);
    ASSERT_TRUE(form.open());
    changeElsewhere(position, u"Их получатель"_s);
    record().setText(FR3::S2, u"Мой получатель");
    // The row changed after open, so save returns Conflict, writes nothing, and reports nothing as
    // an error.
    ASSERT_EQ(form.save(), Result::Conflict);
    EXPECT_TRUE(errors().messages.empty());
    const ConflictQuestion question = form.conflictQuestion();
    EXPECT_EQ(question.title, u"Свидетельство изменено");
    EXPECT_EQ(choices(question),
              (std::vector{Choice::Overwrite, Choice::ShowTheirs, Choice::Cancel}));
    // The question text must name the certificate number, the verb, and the other station's user
    // and station names.
    for (const char16_t* part : {u"№ 7", u"изменил", u"ivanova", u"ПК-2"})
        EXPECT_TRUE(question.text.contains(QString::fromUtf16(part)))
            << question.text.toStdString();
    EXPECT_EQ(stored(position).text(FR3::S2), u"Их получатель") << "nothing written yet";

    // Their version, shown: the input kept in the history and for Ctrl+H.
    ASSERT_TRUE(form.showTheirs());
    EXPECT_EQ(record().text(FR3::S2), u"Их получатель");
    EXPECT_EQ(context.history().last(CertificateForm::kProcedure, FR3::layout()).text(FR3::S2),
              u"Мой получатель");
    // showTheirs set the typed version aside as the row's newest history entry, of kind SetAside;
    // its image decodes back through a buffer of the same layout.
    const HistoryEntry kept = forma3().history(position).front();
    EXPECT_EQ(kept.kind, ChangeKind::SetAside);
    RecordBuffer mine(FR3::layout());
    mine.setImage(kept.image);
    EXPECT_EQ(mine.text(FR3::S2), u"Мой получатель");
    // Saved from their version, no question.
    record().setText(FR3::S14, u"г. Тула");
    // After showTheirs the buffer holds their version, which is now the form's baseline, so this
    // save goes through and keeps their recipient.
    ASSERT_EQ(form.save(), Result::Saved);
    EXPECT_EQ(stored(position).text(FR3::S2), u"Их получатель");
    EXPECT_EQ(stored(position).text(FR3::S14), u"г. Тула");

    // Written over theirs, knowingly; their version stays in the history.
    changeElsewhere(position, u"Снова их"_s);
    record().setText(FR3::S2, u"Снова мой");
    ASSERT_EQ(form.save(), Result::Conflict);
    // overwrite writes the typed buffer over the newer row; the version it replaced becomes the
    // row's newest history entry.
    ASSERT_EQ(form.overwrite(), Result::Saved);
    EXPECT_EQ(stored(position).text(FR3::S2), u"Снова мой");
    RecordBuffer theirs(FR3::layout());
    theirs.setImage(forma3().history(position).front().image);
    EXPECT_EQ(theirs.text(FR3::S2), u"Снова их");
}

// store(8) moves the table, so fetch puts it back on certificate 7 before the form opens; with
// that row removed elsewhere, only SaveAsNew or Cancel is offered, showTheirs fails, and saveAsNew
// inserts at a new position, leaving two rows.
TEST_F(CertificateFormTest, ACertificateDeletedMeanwhileCanBeSavedAsANewOne) {
    const qint64 position = store(7, "01.02.2024", "Прежний");
    store(8, "02.02.2024");
    forma3().fetch(position);
    context.setGlobalRequest(Request::Change);
    CertificateForm form(context);
    ASSERT_TRUE(form.open());
    removeElsewhere(position);
    record().setText(FR3::S2, u"Мой получатель");
    ASSERT_EQ(form.save(), Result::Conflict);
    const ConflictQuestion question = form.conflictQuestion();
    EXPECT_EQ(question.title, u"Свидетельство удалено");
    EXPECT_EQ(choices(question), (std::vector{Choice::SaveAsNew, Choice::Cancel}));
    EXPECT_TRUE(question.text.contains(u"удалил")) << question.text.toStdString();
    EXPECT_FALSE(form.showTheirs()) << "there is no version of theirs";
    ASSERT_EQ(form.saveAsNew(), Result::Saved);
    EXPECT_NE(forma3().position(), position);
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(stored(forma3().position()).text(FR3::S2), u"Мой получатель");
}

// handed is copied before the form opens; abandon restores that buffer and the table position, and
// nothing is inserted.
TEST_F(CertificateFormTest, AbandoningGivesTheCallerItsBufferBack) {
    const qint64 position = store(7, "01.02.2024", "Прежний");
    const RecordBuffer handed = record();
    context.setGlobalRequest(Request::Insert);
    CertificateForm form(context);
    ASSERT_TRUE(form.open());
    record().setText(FR3::S2, u"Набрано, но не сохранено");
    form.abandon();
    EXPECT_EQ(record(), handed);
    EXPECT_EQ(forma3().position(), position);
    EXPECT_EQ(count(), 1);
}

// readProfile loads the active profile from LAST; the caption shows the profile's font name and
// size in brackets after a fixed heading.
TEST_F(CertificateFormTest, HeadingCaptionNamesTheActiveProfilesFont) {
    context.setGlobalRequest(Request::Insert);
    CertificateForm form(context);
    ASSERT_TRUE(form.open());
    ASSERT_TRUE(form.readProfile());
    EXPECT_EQ(form.headingCaption(), u"[Цвет и шрифт печати формы] [Arial Cyr Размер: 10]");
}

// Removing LAST's row with key 1 leaves no profile to read, so readProfile fails and the caption
// shows an empty font name and size 0.
TEST_F(CertificateFormTest, WithoutAProfileTheCaptionIsBlankAndSizeZero) {
    TableAccess& last = context.tables().access(u"LAST");
    ASSERT_TRUE(last.open());
    ASSERT_TRUE(last.fetchKey(LAS::K1, 1));
    ASSERT_TRUE(last.remove());
    context.setGlobalRequest(Request::Insert);
    CertificateForm form(context);
    ASSERT_TRUE(form.open());
    EXPECT_FALSE(form.readProfile());
    EXPECT_EQ(form.headingCaption(), u"[Цвет и шрифт печати формы] [ Размер: 0]");
    last.close();
}

// Delete: no window, no question, the answer at once.
TEST_F(CertificateFormTest, DeleteRemovesTheCertificateAtOnce) {
    store(1, "01.02.2024");
    store(2, "02.02.2024");
    // Delete opens no window: run returns nullptr, the current row (certificate 2, left there by
    // the last store) goes, and Completed is answered both through the callback and in the global
    // response.
    EXPECT_EQ(run(Request::Delete), nullptr);
    ASSERT_EQ(answers, std::vector{Response::Completed});
    EXPECT_EQ(context.globalResponse(), Response::Completed);
    EXPECT_EQ(count(), 1);
    // Certificate 1 is still found by its key, so only one row was removed.
    ASSERT_TRUE(forma3().fetchKey(FR3::K2, 1));
    EXPECT_TRUE(errors().messages.empty());
}

// The row is removed and the position set back to it, so Delete aims at a row that no longer
// exists: the answer is Cancelled and an error is reported.
TEST_F(CertificateFormTest, DeleteThatFailsAnswersCancelled) {
    const qint64 position = store(1, "01.02.2024");
    forma3().remove();
    forma3().setPosition(position);
    EXPECT_EQ(run(Request::Delete), nullptr);
    ASSERT_EQ(answers, std::vector{Response::Cancelled});
    EXPECT_EQ(context.globalResponse(), Response::Cancelled);
    EXPECT_FALSE(errors().messages.empty());
}

}  // namespace
