/*
 * Builds the register window's context menu and the shortcuts behind it: printing several
 * certificates, export to an Excel workbook, the register table's own commands, and clearing
 * marks. Each action is added both to the menu and to the window, so its keys work while focus is
 * anywhere in the window. The print dialog is opened at most once and kept in step with the list.
 * Every change of marks and every list event sends it a new offer of the highlighted number and
 * the marked and listed counts. Its print request is turned into stored positions for
 * printCertificates.
 */
#include "register/register_menu.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTableView>

#include "data/forma3.h"
#include "print/print_procedures.h"
#include "register/browse_formf2_window.h"
#include "register/sheet_export_run.h"
#include "runtime/ui/window_host.h"

RegisterMenu::RegisterMenu(BrowseFormf2Window& window)
    : QObject(&window), window_(window), menu_(new QMenu(&window)) {
    addAction(QStringLiteral("printMany"), QStringLiteral("Печать нескольких свидетельств…"),
              QKeySequence(Qt::CTRL | Qt::Key_P), &RegisterMenu::openPrintDialog);
    addAction(QStringLiteral("exportExcel"), QStringLiteral("Выгрузить в Excel…"),
              QKeySequence(Qt::CTRL | Qt::Key_E), &RegisterMenu::chooseWorkbook);
    menu_->addSeparator();
    addCommands();
    menu_->addSeparator();
    clearMarks_ = addAction(QStringLiteral("clearMarks"), QStringLiteral("Снять отметки"), {},
                            &RegisterMenu::clearMarks);
    // This action becomes enabled only when marks exist, through the marksChanged handler below.
    clearMarks_->setEnabled(false);

    QTableView* view = window.list()->view();
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // The click point is in viewport coordinates; mapToGlobal turns it into the screen point that
    // popup needs.
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, view](const QPoint& at) { popup(view->viewport()->mapToGlobal(at)); });
    connect(window.list(), &BrowseList::marksChanged, this, [this] {
        clearMarks_->setEnabled(!window_.list()->marks().empty());
        updateOffer();
    });
    connect(window.list(), &BrowseList::listEvent, this, &RegisterMenu::updateOffer);
}

// The commands of the register's own table, run by the window.
void RegisterMenu::addCommands() {
    for (const BrowseFormf2Layout::MenuItem& item : BrowseFormf2Layout::popupMenu()) {
        QAction* action = menu_->addAction(
            item.text, this, [this, command = item.command] { window_.run(command); });
        action->setShortcut(item.keys);
        // With this context, the keys fire only while focus is in the window or one of its
        // children.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        window_.addAction(action);
        // Each command's action is kept so that action can look it up later, as popup does for
        // UndoDelete.
        commands_.emplace_back(item.command, action);
    }
}

QAction* RegisterMenu::action(BrowseFormf2Layout::Command command) const {
    for (const auto& [each, action] : commands_)
        if (each == command) return action;
    return nullptr;
}

// Ctrl+Z stays enabled for its key, which does nothing when there is
// nothing to bring back; the menu shows whether there is.
void RegisterMenu::popup(const QPoint& at) {
    QAction* undo = action(BrowseFormf2Layout::Command::UndoDelete);
    undo->setEnabled(window_.model().canUndoDelete());
    // The single-shot connection re-enables undo when the menu closes, so its shortcut keeps
    // working after the menu has shown it disabled.
    connect(
        menu_, &QMenu::aboutToHide, undo, [undo] { undo->setEnabled(true); },
        Qt::SingleShotConnection);
    menu_->popup(at);
}

RegisterMenu::~RegisterMenu() {
    // The dialog is created without a parent, so the menu closes it explicitly rather than leaving
    // it open.
    if (printDialog_) printDialog_->close();
}

QAction* RegisterMenu::addAction(const QString& name, const QString& text, const QKeySequence& keys,
                                 void (RegisterMenu::*slot)()) {
    QAction* action = menu_->addAction(text, this, slot);
    action->setObjectName(name);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    window_.addAction(action);
    return action;
}

void RegisterMenu::openPrintDialog() {
    // A second request brings the open dialog forward instead of making another one.
    if (printDialog_) return WindowHost::instance().activate(printDialog_);
    printDialog_ = new PrintManyDialog();
    // The offer is sent before the dialog is shown, so it opens with the current counts.
    updateOffer();
    connect(printDialog_, &PrintManyDialog::printRequested, this, &RegisterMenu::print);
    WindowHost::instance().open(printDialog_, QStringLiteral("PrintMany"));
}

void RegisterMenu::updateOffer() {
    if (!printDialog_) return;
    const StoredRecord* highlighted = window_.list()->currentRow();
    PrintManyDialog::Offer offer;
    // The number is read from the model's current certificate record, not from the highlighted row
    // itself; with no highlighted row the offer holds 0.
    offer.highlighted =
        highlighted ? window_.model().certificates().record().integer(FR3::NFORM) : 0;
    offer.marked = window_.list()->marks().count();
    offer.listed = window_.model().listed();
    printDialog_->offer(offer);
}

void RegisterMenu::print(PrintManyDialog::Which which, PrintSide side) {
    std::vector<qint64> positions;
    switch (which) {
        case PrintManyDialog::Which::Highlighted:
            if (const StoredRecord* row = window_.list()->currentRow())
                positions.push_back(row->position);
            break;
        case PrintManyDialog::Which::Marked:
            // Marked positions are put in number order before printing, as listed ones are.
            positions = window_.model().inNumberOrder(window_.list()->marks().positions());
            break;
        case PrintManyDialog::Which::Listed:
            // positions stays empty when the model gives no listed positions in number order.
            if (auto listed = window_.model().listedInNumberOrder()) positions = std::move(*listed);
            break;
    }
    // The dialog closes before printing starts, with the positions already gathered.
    printDialog_->close();
    printCertificates(std::move(positions), side);
}

void RegisterMenu::clearMarks() {
    window_.list()->clearMarks();
}

void RegisterMenu::chooseWorkbook() {
    // The dialog starts in the Documents folder, or in the home folder when that folder does not
    // exist, with a suggested workbook name.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QDir(folder).exists()) folder = QDir::homePath();
    auto* dialog = new QFileDialog(&window_, QStringLiteral("Выгрузить в Excel"),
                                   folder + QStringLiteral("/Реестр свидетельств.xlsx"),
                                   QStringLiteral("Книги Excel (*.xlsx)"));
    dialog->setObjectName(QStringLiteral("workbookDialog"));
    // The dialog is non-modal and deleted on close, so the window stays usable while it is open.
    // The export starts only when a file is chosen, through exportTo.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::NonModal);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(QStringLiteral("xlsx"));
    connect(dialog, &QFileDialog::fileSelected, this, &RegisterMenu::exportTo);
    dialog->show();
}

void RegisterMenu::exportTo(const QString& fileName) {
    // Exports whatever the model's makeSource gives at the moment the file is chosen, not when the
    // dialog opened.
    SheetExportRun::start(window_.model().makeSource(), fileName, &window_);
}
