/*
 * Hosts the certificate register window. It builds the controls and the list from
 * BrowseFormf2Layout, binds the displayed values through FormBinding, and passes user actions on
 * to RegisterModel. Record edits go through callForm, which disables the window and sets waiting_
 * until the model's callback reaches formDone; meanwhile, restore, undo, further edits and closing
 * are refused. Row moves, prints and reports end in showRow, which reloads the read-only fields
 * and the filter count. The filter and deleted-certificate dialogs open as separate windows
 * through WindowHost, and this window closes them when it closes.
 */
#include "register/browse_formf2_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

#include "data/data_folder.h"
#include "data/shared_values.h"
#include "print/print_procedures.h"
#include "register/browse_formf2_layout.h"
#include "reports/rep_input11.h"
#include "runtime/ui/control_builder.h"
#include "runtime/ui/control_style.h"
#include "runtime/ui/help.h"
#include "runtime/ui/procedure_window.h"
#include "runtime/ui/wallpaper.h"
#include "runtime/ui/window_host.h"

namespace {

// Topic shown by ?BUTTON11 and by the list's help request, and made the current topic on
// construction.
const QString kHelpTopic = QStringLiteral("Краткое описание.htm");
// Section names passed to WindowHost::open along with the query dialog and the
// deleted-certificates dialog.
const QString kQuerySection = QStringLiteral("QBE2");
const QString kDeletedSection = QStringLiteral("DeletedCertificates");

}  // namespace

BrowseFormf2Window::BrowseFormf2Window(std::unique_ptr<WindowContext> context,
                                       std::unique_ptr<RegisterModel> model,
                                       RegisterModel::Form form)
    : context_(std::move(context)), model_(std::move(model)), form_(std::move(form)) {
    setWindowTitle(title());
    setWindowIcon(QIcon(QStringLiteral(":/icons/vetdocs.png")));
    setFont(windowFont(QStringLiteral("Arial CYR"), 8));
    setWallpaper(this, QStringLiteral(":/pictures/fon_nnn.jpg"));
    context_->setWindow(this);
    // The binding needs the built controls and the record, and bindValues needs the binding, so
    // these steps keep this order.
    controls_ = buildControls(BrowseFormf2Layout::controls(), this);
    binding_ = new FormBinding(*controls_, model_->certificates().record());
    bindValues();
    buildList();
    menu_ = new RegisterMenu(*this);
    connectButtons();
    // Focus given to the window passes on to the list.
    setFocusProxy(list_);
    Help::setCurrentTopic(kHelpTopic);
    // The list gets its first source only after its columns and connections are in place.
    refill();
}

// Two registers of two folders are told apart by the folder each opened.
QString BrowseFormf2Window::title() {
    const QString folder = DataFolder::activeName();
    // With no active folder name the title is kTitle alone; otherwise it is kTitle, a dash, and
    // the folder.
    return folder.isEmpty() ? kTitle : kTitle + QStringLiteral(" — ") + folder;
}

BrowseFormf2Window::~BrowseFormf2Window() {
    // The dialogs are created without a parent, so they are closed here rather than deleted along
    // with the window.
    if (query_) query_->close();
    if (deleted_) deleted_->close();
    // The list and the binding work on the context's buffer: they go first.
    delete list_;
    delete binding_;
}

void BrowseFormf2Window::buildList() {
    using namespace BrowseFormf2Layout;
    list_ = new BrowseList(model_->certificates(), this);
    list_->setColumns(columns());
    list_->setRowHeight(kRowHeight);
    list_->setSelectionColor(kSelection);
    list_->setRowColoring([](int row, const RecordBuffer&) {
        // row % 2 == 0 selects rows 0, 2, 4, the 1st, 3rd and 5th of the page, for kOddRowFill;
        // the other rows get an invalid QColor, and the second colour is left default.
        return BrowseRowColors{row % 2 == 0 ? kOddRowFill : QColor(), {}};
    });
    list_->setToolTip(listTooltip());
    ControlStyle::setStatusText(list_->view(), listStatusText());  // the view holds the focus
    list_->setGeometry(controls_->units().rect(kList));
    list_->show();
    // The list's insert, change and delete requests, connected below, each go to callForm with the
    // matching Request.
    list_->setRecordButtons(controls_->control<QPushButton>(QStringLiteral("?INSERT:3")),
                            controls_->control<QPushButton>(QStringLiteral("?CHANGE:3")),
                            controls_->control<QPushButton>(QStringLiteral("?DELETE:3")));
    connect(list_, &BrowseList::listEvent, this, &BrowseFormf2Window::listMoved);
    connect(list_, &BrowseList::insertRequested, this, [this] { callForm(Request::Insert); });
    connect(list_, &BrowseList::changeRequested, this, [this] { callForm(Request::Change); });
    connect(list_, &BrowseList::deleteRequested, this, [this] { callForm(Request::Delete); });
    connect(list_, &BrowseList::helpRequested, this, [] { Help::show(kHelpTopic); });
}

void BrowseFormf2Window::run(BrowseFormf2Layout::Command command) {
    switch (command) {
        case BrowseFormf2Layout::Command::RestoreDeleted:
            return restoreDeleted();
        case BrowseFormf2Layout::Command::UndoDelete:
            return undoDelete();
    }
}

void BrowseFormf2Window::restoreDeleted() {
    // Refused while a form is open over the record.
    if (waiting_) return;
    // Any open dialog is closed and a new one built, so it lists the model's current deleted
    // certificates.
    if (deleted_) deleted_->close();
    deleted_ = new DeletedCertificatesDialog(model_->deletedCertificates());
    connect(deleted_, &DeletedCertificatesDialog::restoreRequested, this,
            [this](qint64 entry) { restored(model_->restore(entry)); });
    WindowHost::instance().open(deleted_, kDeletedSection, deleted_->sizeHint());
    deleted_->setFocus();
}

void BrowseFormf2Window::undoDelete() {
    if (waiting_) return;
    if (const auto position = model_->undoDelete()) restored(position);
}

// The certificate brought back is highlighted in the list.
void BrowseFormf2Window::restored(std::optional<qint64> position) {
    // The dialog closes only on success; the list is then refreshed at the position, and this
    // window is brought forward with focus on the list.
    if (!position) return;
    if (deleted_) deleted_->close();
    list_->refreshAt(*position);
    WindowHost::instance().activate(this);
    list_->setFocus();
}

void BrowseFormf2Window::bindValues() {
    // The count and the date are display-only, so their write callbacks do nothing; only the
    // search text is written back to the model.
    const auto none = [](const QVariant&) {};
    binding_->bindValue(
        QStringLiteral("?KOL_FORM"), [] { return QVariant(KOL_FORM.get()); }, none);
    binding_->bindValue(
        QStringLiteral("?D1"), [] { return QVariant(qint64(D1.get())); }, none);
    binding_->bindValue(
        QStringLiteral("?FUZZYQUERY"), [this] { return QVariant(model_->query()); },
        [this](const QVariant& value) { model_->setQuery(value.toString()); });
}

void BrowseFormf2Window::connectButtons() {
    // Helper that wires a labelled button's click to a member slot.
    const auto clicked = [this](const char* label, void (BrowseFormf2Window::*slot)()) {
        connect(controls_->control<QPushButton>(QLatin1String(label)), &QPushButton::clicked, this,
                slot);
    };
    clicked("?FUZZYGO", &BrowseFormf2Window::find);
    clicked("?FUZZYCLEAR", &BrowseFormf2Window::clearSearch);
    clicked("?QUERY", &BrowseFormf2Window::openQuery);
    clicked("?BUTTON10", &BrowseFormf2Window::report);
    connect(controls_->control<QPushButton>(QStringLiteral("?BUTTON11")), &QPushButton::clicked,
            this, [] { Help::show(kHelpTopic); });
    connect(controls_->control<QLineEdit>(QStringLiteral("?FUZZYQUERY")), &QLineEdit::returnPressed,
            this, &BrowseFormf2Window::find);
    connectPrint(QStringLiteral("?BUTTON7"), Print_F2);
    connectPrint(QStringLiteral("?BUTTON8"), Print_F23);
    connectPrint(QStringLiteral("?BUTTON9"), Print_F22);
}

// A print takes nform, the number of the highlighted certificate, as it starts.
void BrowseFormf2Window::connectPrint(const QString& label, void (*procedure)()) {
    // Pending entry values are accepted before the procedure runs, and the displayed fields are
    // reloaded after it.
    connect(controls_->control<QPushButton>(label), &QPushButton::clicked, this, [this, procedure] {
        binding_->acceptAll();
        procedure();
        showRow();
    });
}

void BrowseFormf2Window::report() {
    binding_->acceptAll();
    // The filter expression is stored in the shared value and also passed to the report.
    GLO_REPORTQUERYRESULT.set(model_->filter());
    Rep_input11(model_->filter());
    showRow();
}

void BrowseFormf2Window::listMoved() {
    // The model handles the row change first, so showRow loads values after the move.
    model_->rowEvent();
    showRow();
}

// The search entry is left alone: the user may be typing in it.
void BrowseFormf2Window::showRow() {
    // Only the four display fields are reloaded; the search entry is not among them.
    for (const char* label : {"?FR3:S2", "?FR3:S14", "?KOL_FORM", "?D1"})
        binding_->load(QLatin1String(label));
    showFiltered();
}

void BrowseFormf2Window::showFiltered() {
    // An empty optional hides the label; a count of 12 shows "Фильтр — отобрано: 12".
    const std::optional<qint64> filtered = model_->filteredCount();
    const QString label = QStringLiteral("?FILTERED");
    controls_->setHidden(label, !filtered);
    if (filtered)
        controls_->control<QLabel>(label)->setText(
            QStringLiteral("Фильтр — отобрано: %1").arg(*filtered));
}

void BrowseFormf2Window::refill() {
    // A fresh source from the model replaces the list's current one.
    list_->setSource(model_->makeSource());
}

void BrowseFormf2Window::find() {
    // The typed text reaches the model before the search, and the list is refilled only when find
    // returns true.
    binding_->accept(QStringLiteral("?FUZZYQUERY"));
    if (model_->find()) refill();
}

void BrowseFormf2Window::clearSearch() {
    // After the model clears the search, the entry is reloaded so it shows the cleared query, and
    // the list is refilled.
    model_->clear();
    binding_->load(QStringLiteral("?FUZZYQUERY"));
    refill();
}

void BrowseFormf2Window::openQuery() {
    // Only one query dialog exists at a time; clicking again brings it forward.
    if (query_) return WindowHost::instance().activate(query_);
    query_ = new QbeDialog(QbeSavedQueries());
    // The dialog starts from the conditions of the last filter accepted.
    query_->setConditions(conditions_);
    connect(query_, &QbeDialog::filterChosen, this, &BrowseFormf2Window::setFilter);
    WindowHost::instance().open(query_, kQuerySection, query_->sizeHint());
}

void BrowseFormf2Window::setFilter(const QString& expression,
                                   const std::vector<QbeCondition>& conditions) {
    // On an error the notice is shown, and the conditions and the list stay as they were.
    if (const auto error = model_->setFilter(expression)) {
        context_->errors().show({Severity::Notice, QStringLiteral("Фильтр"), error->message});
        return;
    }
    conditions_ = conditions;
    // The highlighted position is saved before refill replaces the source and is selected again
    // after; it is 0 when there is no current row.
    const qint64 highlighted = list_->currentRow() ? list_->currentRow()->position : 0;
    refill();
    if (highlighted != 0) list_->refreshAt(highlighted);
}

void BrowseFormf2Window::callForm(Request request) {
    if (waiting_) return;
    // Pending entry values are accepted before the form is called, so the model sees them.
    binding_->acceptAll();
    waiting_ = true;
    setEnabled(false);
    // The QPointer lets the callback skip formDone if this window is deleted before the form
    // finishes.
    QPointer<BrowseFormf2Window> self(this);
    model_->callForm(request, form_, [self](std::optional<qint64> highlight) {
        if (self) self->formDone(highlight);
    });
}

void BrowseFormf2Window::formDone(std::optional<qint64> highlight) {
    waiting_ = false;
    setEnabled(true);
    // With a position the list is refreshed at it; without one it gets a plain refresh.
    if (highlight)
        list_->refreshAt(*highlight);
    else
        list_->refresh();
    list_->setFocus();
}

void BrowseFormf2Window::closeEvent(QCloseEvent* event) {
    if (waiting_) {
        event->ignore();  // the form works on this window's record
        return;
    }
    // The dialogs are closed only once the close has passed the waiting_ check.
    if (query_) query_->close();
    if (deleted_) deleted_->close();
    QWidget::closeEvent(event);
}
