/*
 * Shows a page of records in a table view, with a separate vertical scroll bar that stands for the
 * pager's position in the whole list rather than for rows of the view. Every movement goes through
 * move: the pager step runs, showPage redraws from pager_.rows(), loadCurrent copies the
 * highlighted row into the TableAccess buffer, and listEvent reports the cause. Marking, the
 * type-to-locate locator and a timer that re-reads a stale page all share this path. Keys, wheel
 * turns, resizes and mouse presses are caught by an event filter on the view, its viewport and the
 * scroll bar.
 */
#include "runtime/ui/browse_list.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>
#include <QWheelEvent>

#include "runtime/ui/browse_indent.h"
#include "runtime/ui/browse_keys.h"
#include "runtime/ui/browse_model.h"
#include "runtime/ui/dialog_units.h"

namespace {

const QColor kMarkFill(170, 205, 255);
// Positions 0 to 1000 of the scroll bar map to fractions 0.0 to 1.0 of the list, and a page step
// is a tenth of that range.
constexpr int kScrollRange = 1000;
constexpr int kChangeCheckMs = 1000;
constexpr int kWheelStep = 120;  // angle delta of one wheel notch

// These actions move the highlight, so Shift with them extends the marks. Other keys are reported
// before they act.
bool moves(ToolbarAction action) {
    switch (action) {
        case ToolbarAction::FirstPage:
        case ToolbarAction::PriorPage:
        case ToolbarAction::PriorRecord:
        case ToolbarAction::NextRecord:
        case ToolbarAction::NextPage:
        case ToolbarAction::LastPage:
            return true;
        default:
            return false;
    }
}

}  // namespace

BrowseList::BrowseList(TableAccess& access, QWidget* parent)
    : QWidget(parent),
      access_(access),
      model_(new BrowseModel(*access.def().layout, this)),
      view_(new QTableView(this)),
      header_(new BrowseHeaderView(view_)),
      delegate_(new BrowseCellDelegate(view_)),
      scrollBar_(new QScrollBar(Qt::Vertical, this)),
      incompleteLine_(new QLabel(this)) {
    // The clock times the keystrokes that the locator receives.
    clock_.start();
    view_->setModel(model_);
    view_->setHorizontalHeader(header_);
    view_->setItemDelegate(delegate_);
    view_->setSelectionMode(QAbstractItemView::NoSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The view never scrolls vertically because each page fits it; paging is done by the pager.
    view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view_->setWordWrap(false);
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    header_->setSectionsClickable(false);
    header_->setHighlightSections(false);
    header_->setSectionResizeMode(QHeaderView::Interactive);
    header_->setStretchLastSection(false);
    setFocusProxy(view_);

    scrollBar_->setRange(0, kScrollRange);
    scrollBar_->setPageStep(kScrollRange / 10);
    scrollBar_->setFocusPolicy(Qt::NoFocus);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view_, 0, 0);
    layout->addWidget(scrollBar_, 0, 1);
    layout->addWidget(incompleteLine_, 1, 0, 1, 2);
    incompleteLine_->setText(QStringLiteral("Список неполный: не все записи прочитаны"));
    incompleteLine_->setToolTip(
        QStringLiteral("Часть записей не удалось прочитать: файл повреждён или его занимает другой "
                       "пользователь. Остальные записи показаны."));
    incompleteLine_->setStyleSheet(
        QStringLiteral("background: rgb(255, 255, 185); color: rgb(160, 0, 0); padding: 1px;"));
    incompleteLine_->hide();

    const QPalette palette = view_->palette();
    model_->setSelectionColors(palette.color(QPalette::Highlight),
                               palette.color(QPalette::HighlightedText));

    view_->installEventFilter(this);
    view_->viewport()->installEventFilter(this);
    scrollBar_->installEventFilter(this);
    // The model asks the marks, by record position, which rows get the mark fill.
    model_->setMarks([this](qint64 position) { return marks_.contains(position); }, kMarkFill);
    connect(view_, &QTableView::pressed, this,
            [this](const QModelIndex& index) { pressed(index.row()); });
    connect(view_, &QTableView::doubleClicked, this, &BrowseList::changeRecord);
    connect(scrollBar_, &QScrollBar::actionTriggered, this, &BrowseList::scrollBarAction);
    connect(scrollBar_, &QScrollBar::sliderReleased, this, &BrowseList::showPage);
    connect(&changeTimer_, &QTimer::timeout, this, &BrowseList::refreshIfChanged);
    changeTimer_.start(kChangeCheckMs);
    // This runs last, after the model, header and delegate are in place, because it sizes their
    // columns and fits the page size.
    applyMeasures();
}

BrowseList::~BrowseList() = default;

void BrowseList::setColumns(std::vector<BrowseColumn> columns) {
    model_->setColumns(std::move(columns));
    applyMeasures();
}

void BrowseList::setRowHeight(int units) {
    rowHeight_ = units;
    applyMeasures();
}

void BrowseList::setRowColoring(BrowseRowColoring coloring) {
    model_->setRowColoring(std::move(coloring));
}

void BrowseList::setSelectionColor(const QColor& fill) {
    model_->setSelectionColors(fill, view_->palette().color(QPalette::HighlightedText));
    view_->viewport()->update();
}

// The first argument to the locator is true when the locator field is not a string. A source
// without a locator field leaves locator_ empty, and typed keys then pass through unused.
void BrowseList::setSource(std::unique_ptr<BrowseSource> source) {
    clearMarks();  // rows of another order or filter
    source_ = std::move(source);
    locator_.reset();
    if (source_ && source_->locatorField() >= 0) {
        const Field& field = access_.def().layout->field(source_->locatorField());
        locator_.emplace(field.type != FieldType::String, QApplication::keyboardInputInterval());
    }
    // Setting the source inside move shows and loads its first page at once.
    move([this] { pager_.setSource(source_.get()); }, Event::NewRow);
}

// The change and delete buttons are kept so that showPage enables them only while a row is
// highlighted. Null buttons are skipped.
void BrowseList::setRecordButtons(QAbstractButton* insert, QAbstractButton* change,
                                  QAbstractButton* remove) {
    changeButton_ = change;
    deleteButton_ = remove;
    if (insert) connect(insert, &QAbstractButton::clicked, this, &BrowseList::insertRecord);
    if (change) connect(change, &QAbstractButton::clicked, this, &BrowseList::changeRecord);
    if (remove) connect(remove, &QAbstractButton::clicked, this, &BrowseList::deleteRecord);
    showPage();
}

void BrowseList::firstPage() {
    run(ToolbarAction::FirstPage, Event::NewRow);
}
void BrowseList::priorPage() {
    run(ToolbarAction::PriorPage, Event::NewRow);
}
void BrowseList::priorRecord() {
    run(ToolbarAction::PriorRecord, Event::NewRow);
}
void BrowseList::nextRecord() {
    run(ToolbarAction::NextRecord, Event::NewRow);
}
void BrowseList::nextPage() {
    run(ToolbarAction::NextPage, Event::NewRow);
}
void BrowseList::lastPage() {
    run(ToolbarAction::LastPage, Event::NewRow);
}

void BrowseList::locate() {
    if (locator_) locator_->clear();
    view_->setFocus();
    emit locateRequested();
}

// Without a highlighted row nothing is requested.
void BrowseList::changeRecord() {
    if (currentRow()) emit changeRequested();
}

void BrowseList::deleteRecord() {
    if (currentRow()) emit deleteRequested();
}

// A request action is offered only while something is connected to its signal.
bool BrowseList::listened(void (BrowseList::*signal)()) const {
    return isSignalConnected(QMetaMethod::fromSignal(signal));
}

// Navigation and Locate fall to the default and are always handled. Request actions depend on
// listeners.
bool BrowseList::handles(ToolbarAction action) const {
    switch (action) {
        case ToolbarAction::Select:
            return listened(&BrowseList::selectRequested);
        case ToolbarAction::Insert:
            return listened(&BrowseList::insertRequested);
        case ToolbarAction::Change:
            return listened(&BrowseList::changeRequested);
        case ToolbarAction::Delete:
            return listened(&BrowseList::deleteRequested);
        case ToolbarAction::Help:
            return listened(&BrowseList::helpRequested);
        case ToolbarAction::History:
            return false;  // a list has no field to put a value back into
        default:
            return true;
    }
}

bool BrowseList::toolbarAction(ToolbarAction action) {
    if (!handles(action)) return false;
    run(action, Event::NewRow);
    return true;
}

// Navigation goes through navigate, so any text typed for the locator is dropped before the pager
// moves.
void BrowseList::run(ToolbarAction action, Event cause) {
    switch (action) {
        case ToolbarAction::FirstPage:
            return navigate([this] { pager_.first(); }, cause);
        case ToolbarAction::PriorPage:
            return navigate([this] { pager_.priorPage(); }, cause);
        case ToolbarAction::PriorRecord:
            return navigate([this] { pager_.priorRecord(); }, cause);
        case ToolbarAction::NextRecord:
            return navigate([this] { pager_.nextRecord(); }, cause);
        case ToolbarAction::NextPage:
            return navigate([this] { pager_.nextPage(); }, cause);
        case ToolbarAction::LastPage:
            return navigate([this] { pager_.last(); }, cause);
        case ToolbarAction::Locate:
            return locate();
        case ToolbarAction::Select:
            return selectRecord();
        case ToolbarAction::Insert:
            return insertRecord();
        case ToolbarAction::Change:
            return changeRecord();
        case ToolbarAction::Delete:
            return deleteRecord();
        case ToolbarAction::Help:
            emit helpRequested();
            return;
        case ToolbarAction::History:
            return;
    }
}

// When nothing is marked, no signal is sent.
void BrowseList::clearMarks() {
    if (marks_.empty()) return;
    marks_.clear();
    model_->marksChanged();
    emit marksChanged();
}

// Runs on the view's pressed signal, using the button and modifiers that eventFilter noted at the
// mouse press.
void BrowseList::pressed(int row) {
    // The pop-up menu acts on the marks when it opens over one of them.
    if (pressButton_ == Qt::RightButton && row < int(pager_.rows().size()) &&
        marks_.contains(pager_.rows()[size_t(row)].position))
        return;
    const Qt::KeyboardModifiers modifiers = pressModifiers_;
    if (modifiers & Qt::ControlModifier) {
        // The row highlighted before is marked with the first one added.
        if (marks_.empty() && currentRow() && pager_.current() != row) marks_.mark(*currentRow());
        // For example, with row 3 highlighted and no marks, Ctrl-click on row 5 marks row 3 first
        // and then toggles row 5 on, so both are marked.
        navigate([this, row] { pager_.select(row); }, Event::Click);
        if (currentRow()) marks_.toggle(*currentRow());
        model_->marksChanged();
        emit marksChanged();
        return;
    }
    // A plain click or a Shift-click goes through markAround like a keyboard move.
    markAround([this, row] { navigate([this, row] { pager_.select(row); }, Event::Click); },
               modifiers);
}

// With Shift, the anchor is taken from the row highlighted before the move if there is none yet,
// and the marks then extend from the anchor to the new row through the source. Without Shift, the
// marks are cleared and the new row becomes the anchor for a later Shift move.
void BrowseList::markAround(const std::function<void()>& moveStep,
                            Qt::KeyboardModifiers modifiers) {
    const bool extend = modifiers & Qt::ShiftModifier;
    if (extend && !marks_.anchor() && currentRow()) marks_.setAnchor(*currentRow());
    moveStep();
    if (!extend) {
        clearMarks();
        if (currentRow()) marks_.setAnchor(*currentRow());
        return;
    }
    if (currentRow() && source_) marks_.extendTo(*source_, *currentRow());
    model_->marksChanged();
    emit marksChanged();
}

// Bound to Ctrl+Space in keyPressed.
void BrowseList::toggleMark() {
    if (!currentRow()) return;
    marks_.toggle(*currentRow());
    model_->marksChanged();
    emit marksChanged();
}

void BrowseList::refresh() {
    move([this] { pager_.refresh(); }, Event::NewRow);
}

void BrowseList::refreshAt(qint64 position) {
    move([this, position] { pager_.refreshAt(position); }, Event::NewRow);
}

// refresh, refreshAt and locatorKey call move directly, so text typed for the locator survives
// them.
void BrowseList::navigate(const std::function<void()>& step, Event cause) {
    if (locator_) locator_->clear();
    move(step, cause);
}

// The page is shown and the buffer loaded before listEvent, so listeners already see the
// highlighted record in the access.
void BrowseList::move(const std::function<void()>& step, Event cause) {
    step();
    showPage();
    loadCurrent();
    emit listEvent(cause);
}

void BrowseList::showPage() {
    model_->setPage(pager_.rows(), pager_.current());
    view_->verticalScrollBar()->setValue(0);  // the page fits: the view never scrolls down
    // setValue triggers no slider action, so the thumb follows without
    // moving the list again; while dragged it stays under the mouse.
    if (!scrollBar_->isSliderDown()) scrollBar_->setValue(qRound(pager_.fraction() * kScrollRange));
    const bool any = currentRow() != nullptr;
    if (changeButton_) changeButton_->setEnabled(any);
    if (deleteButton_) deleteButton_->setEnabled(any);
    incompleteLine_->setVisible(isIncomplete());
}

bool BrowseList::isIncomplete() const {
    const int read = access_.lastResult();
    // SQLITE_NOTFOUND and kRecordDamaged do not count as failed reads; damaged records are
    // reported through metDamagedRecords instead.
    const bool failed = read != SQLITE_OK && read != SQLITE_NOTFOUND && read != kRecordDamaged;
    return access_.metDamagedRecords() || failed || (source_ && source_->incomplete());
}

// With no highlighted row, the buffer is cleared and the position set to 0, so a change or delete
// acts on no record.
void BrowseList::loadCurrent() {
    if (const StoredRecord* row = currentRow()) return access_.load(*row);
    access_.record().clear();
    access_.setPosition(0);
}

// Sizes come from dialog units of the current font, which is why a font change runs this again.
void BrowseList::applyMeasures() {
    const DialogUnits units(font());
    view_->verticalHeader()->setMinimumSectionSize(1);
    // The row height is at least 1 pixel, which also keeps the division in fitPageSize from being
    // by zero.
    view_->verticalHeader()->setDefaultSectionSize(std::max(units.y(rowHeight_), 1));
    std::vector<int> cellIndents;
    std::vector<int> headIndents;
    for (int i = 0; i < static_cast<int>(model_->columns().size()); ++i) {
        const BrowseColumn& column = model_->columns()[i];
        view_->setColumnWidth(i, units.x(column.width));
        cellIndents.push_back(units.x(column.indent));
        headIndents.push_back(units.x(column.headIndent));
    }
    delegate_->setIndents(std::move(cellIndents));
    header_->setIndents(std::move(headIndents));
    QFont bold = font();
    bold.setBold(true);
    model_->setBoldFont(bold);
    fitPageSize();
}

// The page holds as many whole rows as the viewport fits, and at least one: for example, 200
// pixels at 18 per row give 11 rows.
void BrowseList::fitPageSize() {
    const int rowHeight = view_->verticalHeader()->defaultSectionSize();
    const int rows = std::max(view_->viewport()->height() / rowHeight, 1);
    if (rows == pager_.pageSize()) return;
    const qint64 before = currentRow() ? currentRow()->position : 0;
    pager_.setPageSize(rows);
    showPage();
    const qint64 after = currentRow() ? currentRow()->position : 0;
    // Only a change of the highlighted record reloads the buffer and is reported; a resize that
    // keeps it stays silent.
    if (after != before) {
        loadCurrent();
        emit listEvent(Event::NewRow);
    }
}

// Key presses are consumed as keyPressed answers. Vertical wheel turns are replaced by pager
// moves. A resize refits the page, and mouse presses are only noted and then passed on.
bool BrowseList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_ && event->type() == QEvent::KeyPress)
        return keyPressed(static_cast<QKeyEvent*>(event));
    if (event->type() == QEvent::Wheel && (watched == view_->viewport() || watched == scrollBar_)) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->angleDelta().y() == 0) return false;  // sideways: the view scrolls itself
        wheelTurned(wheel);
        return true;
    }
    if (watched == view_->viewport() && event->type() == QEvent::Resize) fitPageSize();
    // The view reports the press without the keys held: they are noted here.
    if (watched == view_->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        pressModifiers_ = mouse->modifiers();
        pressButton_ = mouse->button();
    }
    return QWidget::eventFilter(watched, event);
}

void BrowseList::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) applyMeasures();
    QWidget::changeEvent(event);
}

// The order matters: Ctrl+Space marks first, then the browse key map, then Left and Right scroll
// sideways, and any other key goes to the locator.
bool BrowseList::keyPressed(QKeyEvent* key) {
    if (key->key() == Qt::Key_Space && (key->modifiers() & Qt::ControlModifier)) {
        toggleMark();
        return true;
    }
    if (std::optional<ToolbarAction> action = browseKeyAction(key->key(), key->modifiers())) {
        // Moves report themselves; the other keys are reported before the
        // window acts on the highlighted record.
        if (moves(*action)) {
            // Sending moves through markAround lets Shift with a move key extend the marks.
            markAround([this, action] { run(*action, Event::Key); }, key->modifiers());
            return true;
        }
        emit listEvent(Event::Key);
        run(*action, Event::Key);
        return true;
    }
    if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right) {
        QScrollBar* sideways = view_->horizontalScrollBar();
        sideways->triggerAction(key->key() == Qt::Key_Left ? QAbstractSlider::SliderSingleStepSub
                                                           : QAbstractSlider::SliderSingleStepAdd);
        emit listEvent(Event::Key);
        return true;
    }
    return locatorKey(key);
}

bool BrowseList::locatorKey(QKeyEvent* key) {
    // Ctrl and Alt combinations are left to others. Keys without text, such as function keys, are
    // not consumed.
    if (!locator_ || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return false;
    std::optional<QVariant> value;
    if (key->key() == Qt::Key_Backspace)
        value = locator_->erase(clock_.elapsed());
    else if (!key->text().isEmpty())
        value = locator_->type(key->text(), clock_.elapsed());
    else
        return false;
    // value is captured by reference, which holds because move runs the step at once. A key the
    // locator keeps without a value is consumed but leaves the list where it is.
    if (value) move([this, &value] { pager_.locate(*value); }, Event::Key);
    return true;
}

// Partial deltas from fine-grained wheels add up until a full notch: deltas of 60 and then 60 give
// one notch on the second. With three lines per notch that is 3 rows. Turning forward, a positive
// delta, moves back through the list.
void BrowseList::wheelTurned(QWheelEvent* wheel) {
    wheelRest_ += wheel->angleDelta().y();
    const int notches = wheelRest_ / kWheelStep;
    if (notches == 0) return;
    // Integer division truncates toward zero, so a backward remainder keeps its negative sign. For
    // example, -180 gives one notch back and leaves -60.
    wheelRest_ -= notches * kWheelStep;
    const int rows = notches * QApplication::wheelScrollLines();
    navigate([this, rows] { pager_.scroll(-rows); }, Event::Scroll);
}

void BrowseList::scrollBarAction(int action) {
    switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
            return navigate([this] { pager_.nextRecord(); }, Event::Scroll);
        case QAbstractSlider::SliderSingleStepSub:
            return navigate([this] { pager_.priorRecord(); }, Event::Scroll);
        case QAbstractSlider::SliderPageStepAdd:
            return navigate([this] { pager_.nextPage(); }, Event::Scroll);
        case QAbstractSlider::SliderPageStepSub:
            return navigate([this] { pager_.priorPage(); }, Event::Scroll);
        case QAbstractSlider::SliderToMinimum:
            return navigate([this] { pager_.first(); }, Event::Scroll);
        case QAbstractSlider::SliderToMaximum:
            return navigate([this] { pager_.last(); }, Event::Scroll);
        case QAbstractSlider::SliderMove: {
            // The slider position becomes a fraction of the list: for example, 250 gives 0.25 for
            // jumpTo. On release, showPage puts the thumb where the pager ended.
            const double fraction = double(scrollBar_->sliderPosition()) / kScrollRange;
            return navigate([this, fraction] { pager_.jumpTo(fraction); }, Event::Scroll);
        }
        default:
            return;
    }
}

void BrowseList::refreshIfChanged() {
    // Only an enabled, visible list on an open table re-reads its page, and only when the pager
    // reports it stale.
    if (isEnabled() && isVisible() && access_.isOpen() && pager_.stale()) refresh();
}
