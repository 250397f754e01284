/*
 * Drives the register window with the real certificate form, UpdateForma2, to check how deleted
 * certificates come back. The ways checked are Ctrl+Z right after a delete, the Ctrl+Shift+Z
 * dialog of deleted certificates, and the pop-up menu that offers both. Certificates are added
 * through the fixture, open() hands the context and model to the window, and every later step goes
 * through the window's list, model and menu. The last test checks a dialog row built from a
 * HistoryEntry alone, with no window.
 */
#include <QAction>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include "register/browse_formf2_window.h"
#include "register/deleted_certificates.h"
#include "register/update_forma2.h"
#include "register_fixture.h"
#include "runtime/ui/ui_test_support.h"

using namespace Qt::StringLiterals;

namespace {

using Numbers = std::vector<qint64>;

// The register's window with the real certificate form, which deletes at
// once, over a few certificates.
class RegisterRestore : public RegisterFixture {
protected:
    void open() {
        // errors() reaches through the fixture's context, which the next line moves into the
        // window, so the manager is taken first.
        messages = &errors();
        window = new BrowseFormf2Window(std::move(context), std::move(model), UpdateForma2);
        showActive(*window);
        window->list()->setFocus();
    }
    void TearDown() override {
        delete window;
        RegisterFixture::TearDown();
    }
    // These are the rows the list's pager holds, as numbers.
    Numbers shown() { return numbersOf(window->list()->pager().rows()); }
    qint64 highlighted() {
        RecordBuffer record(FR3::layout());
        record.setImage(window->list()->currentRow()->image);
        return record.integer(FR3::NFORM);
    }
    // Highlights the certificate and presses Delete in the list.
    void deleteNumber(qint64 number) {
        // The search starts from the table's current position and steps forward. The number must
        // be in the list, or the loop does not end.
        window->list()->refreshAt(window->model().certificates().position());
        while (highlighted() != number)
            window->list()->nextRecord();
        QTest::keyClick(window->list()->view(), Qt::Key_Delete);
    }
    void keys(QKeyCombination combination) {
        // The key and its modifiers go to the list view, where the window's shortcuts act.
        QTest::keyClick(window->list()->view(), combination.key(), combination.keyboardModifiers());
    }

    BrowseFormf2Window* window = nullptr;
    RecordingErrorManager* messages = nullptr;  // the window's, once it has the context
};

TEST_F(RegisterRestore, CtrlZRightAfterADeleteBringsTheCertificateBack) {
    add({{1, u"А"_s, 81649}, {2, u"Б"_s, 81650}, {3, u"В"_s, 81651}});
    open();
    deleteNumber(2);
    EXPECT_EQ(shown(), (Numbers{1, 3}));
    // Undo brings certificate 2 back, highlights it and reloads its fields.
    keys(Qt::CTRL | Qt::Key_Z);
    EXPECT_EQ(shown(), (Numbers{1, 2, 3}));
    EXPECT_EQ(highlighted(), 2);
    EXPECT_EQ(window->model().certificates().record().text(FR3::S2), u"Б"_s);
    // Once only, and only right after the delete.
    keys(Qt::CTRL | Qt::Key_Z);
    // A second Ctrl+Z finds nothing to undo, and the list stays as it is.
    EXPECT_EQ(shown(), (Numbers{1, 2, 3}));
    deleteNumber(3);
    // An insert through the form counts as a change between the delete and the undo.
    window->model().callForm(
        Request::Insert,
        [](WindowContext& c, std::function<void(Response)> done) {
            TableAccess& t = c.tables().access(u"FORMA3");
            t.prime();
            t.record().setInteger(FR3::NFORM, 4);
            t.insert();
            done(Response::Completed);
        },
        [](std::optional<qint64>) {});
    // This Ctrl+Z no longer restores 3, and the refresh shows the inserted 4.
    keys(Qt::CTRL | Qt::Key_Z);
    window->list()->refresh();
    EXPECT_EQ(shown(), (Numbers{1, 2, 4})) << "another change came between";
    // None of this reports an error.
    EXPECT_TRUE(messages->messages.empty());
}

TEST_F(RegisterRestore, DeletedCertificatesAreListedNewestFirstAndOneIsBroughtBack) {
    add({{10, u"ООО «Ромашка»"_s, 81649}, {20, u"ИП Иванов"_s, 81650}, {30, u"АО Заря"_s, 81651}});
    open();
    deleteNumber(10);
    deleteNumber(30);
    keys(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    DeletedCertificatesDialog* dialog = window->deletedDialog();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    QTreeWidget* list = dialog->list();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    // The newest deletion comes first, so 30 is listed before 10.
    EXPECT_EQ(list->topLevelItem(0)->text(0), u"30"_s);
    EXPECT_EQ(list->topLevelItem(1)->text(0), u"10"_s);
    EXPECT_EQ(list->topLevelItem(1)->text(1), u"15.07.2024"_s);
    EXPECT_EQ(list->topLevelItem(1)->text(2), u"ООО «Ромашка»"_s);
    // The fifth column names this process's station.
    EXPECT_TRUE(list->topLevelItem(0)->text(4).contains(ChangeAuthor::ofThisProcess().station));

    list->setCurrentItem(list->topLevelItem(1));
    QTest::keyClick(list, Qt::Key_Return);
    // The dialog closes by deferred deletion, which runs here so the window's pointer to it is
    // cleared.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window->deletedDialog()) << "closed once the certificate is back";
    EXPECT_EQ(shown(), (Numbers{10, 20}));
    EXPECT_EQ(highlighted(), 10);
    // One deleted certificate, 30, is left to restore.
    EXPECT_EQ(window->model().deletedCertificates().size(), 1u);
}

TEST_F(RegisterRestore, ThePopupMenuOffersTheCommandsWithTheirKeys) {
    add({{1, u"А"_s}});
    open();
    QAction* restore = window->menu()->action(BrowseFormf2Layout::Command::RestoreDeleted);
    QAction* undo = window->menu()->action(BrowseFormf2Layout::Command::UndoDelete);
    ASSERT_TRUE(restore && undo);
    EXPECT_EQ(restore->text(), u"Восстановить удалённое…"_s);
    EXPECT_EQ(restore->shortcut(), QKeySequence(u"Ctrl+Shift+Z"_s));
    EXPECT_EQ(undo->shortcut(), QKeySequence(u"Ctrl+Z"_s));
    // Emitting the view's request shows the window's pop-up menu, as a right click would.
    emit window->list()->view()->customContextMenuRequested(QPoint(5, 5));
    QMenu* menu = window->findChild<QMenu*>();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(menu->actions().contains(restore) && menu->actions().contains(undo));
    EXPECT_FALSE(undo->isEnabled()) << "nothing deleted yet";
    menu->close();
    // The dialog opens even when nothing was deleted, with an empty list.
    restore->trigger();
    ASSERT_TRUE(window->deletedDialog());
    EXPECT_EQ(window->deletedDialog()->list()->topLevelItemCount(), 0);
}

TEST(DeletedCertificateRows, ShowNumberDateRecipientAndWhenAndWhere) {
    RecordBuffer certificate(FR3::layout());
    certificate.setInteger(FR3::NFORM, 1234);
    certificate.setInteger(FR3::DATAV, 81649);
    certificate.setText(FR3::S2, u"  ООО «Ромашка»"_s);
    HistoryEntry deletion;
    deletion.kind = ChangeKind::Delete;
    deletion.image = certificate.image();
    // The time is stored in UTC and shown back in local time.
    deletion.at = QDateTime(QDate(2024, 7, 16), QTime(9, 5), Qt::LocalTime).toUTC();
    deletion.author = {u"ПК-2"_s, u"ivanova"_s};
    // Date 81649 shows as 15.07.2024, and the recipient loses its leading spaces. The author reads
    // as user, then station.
    EXPECT_EQ(DeletedCertificates::row(deletion),
              (QStringList{u"1234"_s, u"15.07.2024"_s, u"ООО «Ромашка»"_s, u"16.07.2024 09:05"_s,
                           u"ivanova, ПК-2"_s}));
    EXPECT_EQ(DeletedCertificates::columns().size(), 5u);
    deletion.author = {u"ПК-2"_s, {}};
    // Without a user name, only the station is shown.
    EXPECT_EQ(DeletedCertificates::row(deletion).last(), u"ПК-2"_s);
}

}  // namespace
