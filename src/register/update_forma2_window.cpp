/*
 * Edits one certificate record in a Qt window built from the layout table, on a fixed-size canvas
 * inside a scroll area. The constructor builds the controls, binds them to the form's record
 * through FormBinding, and binds the four program values; it then adds the history key and the
 * change guard. open() registers the window with its host, reads the print profile and starts the
 * fit checks. An event filter on the line edits routes Enter, focus and keys to focus movement,
 * the issue-date block and the character counters. Saving goes through acceptAll, the
 * required-field check, the form's save and any conflict question. Every close runs finish once,
 * which copies the shown record, removes the binding and reports the response to the done
 * callback.
 */
#include "register/update_forma2_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>
#include <optional>

#include "data/forma3.h"
#include "data/shared_values.h"
#include "print/profile.h"
#include "register/blank_look.h"
#include "register/date_block.h"
#include "register/update_forma2_layout.h"
#include "runtime/report/report_font.h"
#include "runtime/ui/calendar8.h"
#include "runtime/ui/control_builder.h"
#include "runtime/ui/control_style.h"
#include "runtime/ui/help.h"
#include "runtime/ui/input_notice.h"
#include "runtime/ui/procedure_window.h"
#include "runtime/ui/wallpaper.h"
#include "runtime/ui/window_host.h"
#include "runtime/ui/window_question.h"

namespace {

// Set on both the window and the canvas in the constructor.
const QString kWallpaper = QStringLiteral(":/pictures/fon_nnn.jpg");
const QString kHelpTopic = QStringLiteral("Форма №2.htm");
// The lines that showPrintFont redraws in the print profile's font. The labels are the same as in
// the layout table.
const QStringList kHeadingLines = {"?FR3:Z1", "?FR3:Z2", "?FR3:Z3", "?FR3:Z4"};

// Turns a field number into its control label by putting '?' before the qualified name from FR3's
// layout, which is the same form the layout table uses for its labels.
QString labelOf(int field) {
    return u'?' + FR3::layout().qualifiedName(field);
}

// The "i" of the rules button is a book face; any serif stands in for it.
void useSerif(QWidget* control) {
    QFont font = control->font();
    font.setStyleHint(QFont::Serif);
    control->setFont(font);
}

// Ctrl+Tab turns the blank over. The frame's window area takes Ctrl+Tab
// for itself, before any window sees it, so the form asks the application
// first while its focus is inside.
class SideKey : public QObject {
public:
    // Parented to the form, so it is deleted with the form. Qt drops the application-wide filter
    // when the filtering object is destroyed.
    SideKey(QWidget* form, FormCanvas* canvas) : QObject(form), form_(form), canvas_(canvas) {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        // Only key presses and shortcut overrides are examined; every other event passes on
        // untouched.
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        // Ctrl+Shift+Tab arrives as Key_Backtab, so both keys count. Other modifiers held together
        // with Control do not prevent the turn.
        const bool turn = (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
                          (key->modifiers() & Qt::ControlModifier);
        QWidget* focused = QApplication::focusWidget();
        // When the focus is outside the form, or there is no focus, the key is left alone, so
        // other windows keep their own Ctrl+Tab.
        if (!turn || !focused || !form_->isAncestorOf(focused)) return false;
        // Both event types are swallowed, but only the key press turns the sheet, so one press
        // turns it exactly once. Taking the override as well stops the key from being used as a
        // shortcut first.
        if (event->type() == QEvent::KeyPress) canvas_->turnSheet();
        event->accept();
        return true;
    }

private:
    QWidget* form_;
    FormCanvas* canvas_;
};

// Translates an event on a counted line into the counter's key kind. A left click and four editing
// keys have their own kinds, and any other key is Other. Other mouse buttons, other event types
// and modifier keys pressed alone give nothing.
std::optional<CharacterCounter::Key> typedKey(const QEvent* event) {
    using Key = CharacterCounter::Key;
    if (event->type() == QEvent::MouseButtonPress)
        return static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton
                   ? std::optional(Key::LeftButton)
                   : std::nullopt;
    if (event->type() != QEvent::KeyPress) return std::nullopt;
    switch (static_cast<const QKeyEvent*>(event)->key()) {
        case Qt::Key_Delete:
            return Key::Delete;
        case Qt::Key_Backspace:
            return Key::Backspace;
        case Qt::Key_Left:
            return Key::Left;
        case Qt::Key_Right:
            return Key::Right;
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
            return std::nullopt;  // a key held with another, not one of its own
        default:
            return Key::Other;
    }
}

}  // namespace

// canvas_ is created without a parent. setWidget below hands it to the scroll area, which owns it
// from then on.
UpdateForma2Window::UpdateForma2Window(std::unique_ptr<CertificateForm> form,
                                       std::function<void(Response)> done, QWidget* parent)
    : QWidget(parent),
      form_(std::move(form)),
      done_(std::move(done)),
      scroll_(new QScrollArea(this)),
      canvas_(new FormCanvas) {
    setWindowTitle(QStringLiteral("Форма 2"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/vetdocs.png")));
    setWallpaper(this, kWallpaper);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidget(canvas_);
    // The viewport does not fill its own background, so the window's wallpaper shows through
    // around the canvas.
    scroll_->viewport()->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll_);

    canvas_->setFont(windowFont(QStringLiteral("Arial CYR"), 8));
    setWallpaper(canvas_, kWallpaper);
    // The canvas is fixed to the layout's client size, converted by the builder's units, so the
    // scroll area scrolls whenever the window is smaller than that.
    controls_ = buildControls(UpdateForma2Layout::controls(), canvas_);
    canvas_->setFixedSize(controls_->units().size(UpdateForma2Layout::kClientSize));
    BlankLook::apply(*controls_);
    useSerif(controls_->control(QStringLiteral("?BUTTON7")));
    auto* sheet = controls_->control<QTabWidget>(QStringLiteral("?SHEET1"));
    // The same hint about the turning keys is set on every tab of the sheet.
    for (int side = 0; side < sheet->count(); ++side)
        sheet->setTabToolTip(side, QStringLiteral("Другая сторона бланка: Ctrl+Tab или Ctrl+PgDn"));
    canvas_->setFocusOrder(controls_, UpdateForma2Layout::focusOrder());

    // The binding joins the controls to the form's record. The program values, the history key,
    // the load and the guard all use it, so it must be created before any of them.
    binding_ = new FormBinding(*controls_, form_->record());
    bindProgramValues();
    historyKey_ =
        new HistoryKey(this, *binding_, form_->context().history(), CertificateForm::kProcedure);
    historyKey_->setNothingSavedMessage(
        QStringLiteral("Предыдущего значения нет: в этом реестре ещё не сохранено ни одно "
                       "свидетельство"));
    // This first load fills every bound control from the record, once all the bindings are in
    // place.
    binding_->load();
    // The change guard is given the binding and the certificate-number line. Both save and abandon
    // release it before they close the window.
    guard_ = new ChangeGuard(this, *binding_, controls_->control(QStringLiteral("?FR3:NFORM")));
    // Events and keys are connected last, when every control exists. The Enter filter in
    // connectKeys reaches only the line edits that exist at that moment.
    connectEvents();
    connectKeys();
}

UpdateForma2Window::~UpdateForma2Window() {
    // A window destroyed without a close event still runs finish here. After closeEvent, form_ is
    // null and this does nothing.
    if (form_) finish();
}

void UpdateForma2Window::bindProgramValues() {
    // Binds a control to a shared integer instead of a record field: load reads the value through
    // the getter, and an accepted value is written back as an int through the setter.
    const auto bind = [this](const QString& label, Shared<int>& value) {
        binding_->bindValue(
            label, [&value] { return QVariant(value.get()); },
            [&value](const QVariant& typed) { value.set(typed.toInt()); });
    };
    // The two character counters and the two whole-form shifts are held outside the record.
    bind(QStringLiteral("?VS_SIM"), VS_SIM);
    bind(QStringLiteral("?KOL_SIM"), KOL_SIM);
    bind(QStringLiteral("?AX"), AX);
    bind(QStringLiteral("?AY"), AY);
}

void UpdateForma2Window::connectEvents() {
    connect(binding_, &FormBinding::accepted, this, &UpdateForma2Window::accepted);
    // Connects the clicked signal of a named push button to a member slot. The label must name a
    // button in the table, because the result of control<QPushButton> is passed to connect
    // unchecked.
    const auto onClick = [this](const char* label, auto slot) {
        connect(controls_->control<QPushButton>(QString::fromLatin1(label)), &QPushButton::clicked,
                this, slot);
    };
    onClick("?OK", &UpdateForma2Window::save);
    onClick("?CANCEL", &UpdateForma2Window::abandon);
    onClick("?BUTTON9", &UpdateForma2Window::copy);
    onClick("?BUTTON8", &UpdateForma2Window::paste);
    onClick("?BUTTON7", &UpdateForma2Window::showHelp);
    onClick("?CALENDAR", &UpdateForma2Window::pickDate);
    // Every focus change in the application arrives here, and focusMoved ignores widgets outside
    // the canvas.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { focusMoved(now); });
    // textEdited fires only for the user's editing and not when the text is set in code, so
    // dateTyped follows keystrokes alone and is not triggered by loads.
    connect(controls_->control<QLineEdit>(labelOf(FR3::DATAV)), &QLineEdit::textEdited, this,
            &UpdateForma2Window::dateTyped);
}

void UpdateForma2Window::connectKeys() {
    // Each shortcut belongs to this window and fires while the focus is anywhere inside it.
    const auto shortcut = [this](QKeySequence keys, auto slot) {
        auto* key = new QShortcut(keys, this);
        key->setContext(Qt::WidgetWithChildrenShortcut);
        connect(key, &QShortcut::activated, this, slot);
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_S), &UpdateForma2Window::save);
    // Both page keys turn the sheet the same way, because turnSheet takes no direction.
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown), [this] { canvas_->turnSheet(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp), [this] { canvas_->turnSheet(); });
    new SideKey(this, canvas_);
    // Enter moves on in every line that is typed into, the spin boxes' and
    // the status combo's included.
    for (QLineEdit* line : canvas_->findChildren<QLineEdit*>())
        line->installEventFilter(this);
}

void UpdateForma2Window::open() {
    // Registers the window with its host, shows or hides the extra lines as the form says, and
    // puts the focus on the certificate number. The profile is handled last: showPrintFont calls
    // readProfile, and watchFit, which runs after it, builds its PrintFit from form_->profile().
    form_->context().setWindow(this);
    WindowHost& host = WindowHost::instance();
    host.open(this, CertificateForm::kProcedure);
    host.setWindowAction(this, form_->actionMessage());
    showAdditionalLines();
    controls_->control(QStringLiteral("?FR3:NFORM"))->setFocus(Qt::OtherFocusReason);
    showPrintFont();
    watchFit();
}

// The heading lines print in the profile's font, so they are shown in it.
// Without a profile they keep their own.
void UpdateForma2Window::showPrintFont() {
    // readProfile runs on every open. The heading caption is set whether or not a profile is
    // found.
    const bool found = form_->readProfile();
    controls_->control<QGroupBox>(QStringLiteral("?GROUP3"))->setTitle(form_->headingCaption());
    if (!found) return;
    const FontSpec printFont = Profile::font(form_->profile());
    QFont font = toQFont(printFont);
    font.setHintingPreference(QFont::PreferDefaultHinting);
    for (const QString& label : kHeadingLines) {
        QWidget* line = controls_->control(label);
        line->setFont(font);
        // The text colour also comes from the profile's font.
        ControlStyle::setTextColour(line, printFont.color);
    }
}

void UpdateForma2Window::showAdditionalLines() {
    // All the extra lines are shown or hidden together, from one setting of the form.
    const bool shown = form_->showsAdditionalLines();
    for (const QString& label : UpdateForma2Layout::additionalLines())
        controls_->setHidden(label, !shown);
}

// A value wider than its place on the printed blank would lose its end:
// its box is marked and its tooltip says how much is missing, as it is
// typed, in the font the active profile prints in.
void UpdateForma2Window::watchFit() {
    // Each call to open replaces the PrintFit, which is built from the profile as it is at that
    // moment.
    fit_ = std::make_unique<PrintFit>(form_->profile());
    for (const QString& label : binding_->labels()) {
        auto* line = controls_->control<QLineEdit>(label);
        // Controls that are not line edits, and labels without a record field (fieldOf below
        // zero), are skipped.
        if (!line || binding_->fieldOf(label) < 0) continue;
        connect(line, &QLineEdit::textChanged, this, [this, label] { showFit(label); });
        // Checked immediately as well, for the text that the first load put into the line.
        showFit(label);
    }
}

void UpdateForma2Window::showFit(const QString& label) {
    // Nothing is checked before watchFit has run.
    if (!fit_) return;
    QWidget* box = controls_->control(label);
    const auto unfit =
        fit_->check(binding_->fieldOf(label), controls_->control<QLineEdit>(label)->text());
    BlankLook::markUnfit(box, unfit.has_value());
    const QString own = controls_->def(label)->tooltip;
    // A value that fits gets back the tooltip from the layout table, which drops any earlier
    // warning.
    if (!unfit) return box->setToolTip(own);
    const QString warning =
        QStringLiteral("Не поместится на бланке: ") + PrintFit::shortfall(*unfit);
    // The warning comes first, and the layout's own tooltip, if there is one, follows after a
    // blank line.
    box->setToolTip(own.isEmpty() ? warning : warning + QStringLiteral("\n\n") + own);
}

void UpdateForma2Window::accepted(const QString& label) {
    // Called after the binding accepts one control's value. A new issue date refreshes the date
    // block. A new S2 value reloads ?FR3:OPIS when recipientEvent reports a change. The check box
    // shows or hides the extra lines.
    const int field = binding_->fieldOf(label);
    if (field == FR3::DATAV)
        afterDateEvent();
    else if (field == FR3::S2 && form_->recipientEvent())
        binding_->load(labelOf(FR3::OPIS));
    else if (field == FR3::CHEK)
        showAdditionalLines();
}

void UpdateForma2Window::afterDateEvent() {
    // dateEvent works on the record, and the three date-block controls are then reloaded from it,
    // so they show what it derived.
    form_->dateEvent();
    for (int field : {FR3::DAY, FR3::MES, FR3::GOD})
        binding_->load(labelOf(field));
}

// While the typed date is not a date the block shows nothing, rather than
// the date before it; a date shows its block at once.
void UpdateForma2Window::dateTyped(const QString& text) {
    // Parses the text with the same picture code that ?FR3:DATAV has in the layout, works on a
    // local buffer, and only shows the derived day, month and year. Nothing is loaded or accepted
    // into the form here.
    const Picture::ParseResult date = Picture::fromCode(u"d6.b")->parse(text);
    RecordBuffer typed = form_->record();
    if (date.ok()) {
        typed.setInteger(FR3::DATAV, date.value.toLongLong());
        DateBlock::derive(typed);
    }
    // Text that cannot be parsed shows an empty QVariant in all three controls, so a half-typed
    // date blanks the whole block.
    for (int field : {FR3::DAY, FR3::MES, FR3::GOD})
        binding_->show(labelOf(field), date.ok() ? typed.value(field) : QVariant());
}

void UpdateForma2Window::countersEntered(int field) {
    // On entering a counted line, the counter is given the field and the text stored in the record
    // for it. Only the remaining count is reloaded.
    CharacterCounter::entered(field, form_->record().text(field));
    binding_->load(QStringLiteral("?KOL_SIM"));
}

void UpdateForma2Window::keyPressed(int field, CharacterCounter::Key key) {
    // A key or click can change both counts, so both counters are reloaded.
    CharacterCounter::pressed(field, key);
    binding_->load(QStringLiteral("?VS_SIM"));
    binding_->load(QStringLiteral("?KOL_SIM"));
}

bool UpdateForma2Window::enterPressed(const QEvent* event) {
    // Handles only Return or Enter with no modifier other than Shift or the keypad flag.
    // Shift+Enter passes false to moveFocus and plain Enter passes true. Any other event returns
    // false and goes on to the remaining checks.
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    if (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) return false;
    canvas_->moveFocus(!(key->modifiers() & Qt::ShiftModifier));
    return true;
}

// The issue date and the counted lines follow the focus and every key.
bool UpdateForma2Window::eventFilter(QObject* watched, QEvent* event) {
    // Enter is swallowed before anything else is checked. Once finish has cleared form_, nothing
    // in this filter acts.
    if (form_ && enterPressed(event)) return true;
    // After finish, binding_ is null, so field becomes -1 and neither the date branch nor the
    // counter branch is taken.
    const int field =
        binding_ ? binding_->fieldOf(binding_->labelOf(static_cast<QWidget*>(watched))) : -1;
    // Only the issue date and the lines that have a counter width get focus and key handling.
    if (form_ && (field == FR3::DATAV || CharacterCounter::widthOf(field) > 0)) {
        if (event->type() == QEvent::FocusIn) {
            if (field == FR3::DATAV)
                afterDateEvent();
            else
                countersEntered(field);
        } else if (const auto key = typedKey(event); key && field != FR3::DATAV) {
            keyPressed(field, *key);
        }
    }
    // Every event except a handled Enter is passed on, so the line still receives its keys and
    // focus.
    return QWidget::eventFilter(watched, event);
}

void UpdateForma2Window::focusMoved(QWidget* now) {
    // owningControl maps an inner widget to its control, and that control is what the scroll area
    // brings into view.
    if (now && canvas_->isAncestorOf(now))
        scroll_->ensureWidgetVisible(ControlStyle::owningControl(now));
}

void UpdateForma2Window::save() {
    // Saving stops at the first obstacle. A non-empty result from acceptAll stops it first, and an
    // empty required field stops it next; only after both checks does the form save.
    if (!form_ || !binding_->acceptAll().isEmpty()) return;
    if (const int field = form_->missingRequired(); field >= 0) return refuseEmpty(field);
    saved(form_->save());
}

// A failure has been reported: the input stays for another try.
void UpdateForma2Window::saved(CertificateForm::SaveResult result) {
    using Result = CertificateForm::SaveResult;
    // A conflict asks the user what to do, and the answer comes back here through
    // conflictAnswered.
    if (result == Result::Conflict) return askAboutConflict();
    // Any result other than Saved or Conflict leaves the window open.
    if (result != Result::Saved) return;
    // Completed is set before close, so finish does not abandon the form.
    response_ = Response::Completed;
    guard_->release();
    close();
}

void UpdateForma2Window::abandon() {
    // This path does not set Completed, so finish abandons the form unless an earlier save already
    // set it.
    guard_->release();
    close();
}

// Escape leaves as the close box does: asking first when anything changed.
void UpdateForma2Window::keyPressEvent(QKeyEvent* event) {
    // Only a bare Escape closes the window; with any modifier held, the key goes to the base
    // class.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void UpdateForma2Window::askAboutConflict() {
    // The button texts and their choices come from the form. The chosen index picks a choice from
    // the copy of the buttons taken into the callback.
    const ConflictQuestion question = form_->conflictQuestion();
    QStringList labels;
    for (const ConflictQuestion::Button& button : question.buttons)
        labels << button.text;
    askChoice(this, question.title, question.text, labels,
              [this, buttons = question.buttons](int chosen) {
                  // The answer can arrive after the window has finished, so form_ is checked
                  // first.
                  if (form_) conflictAnswered(buttons[chosen].choice);
              });
}

void UpdateForma2Window::conflictAnswered(ConflictQuestion::Choice choice) {
    using Choice = ConflictQuestion::Choice;
    switch (choice) {
        case Choice::Overwrite:
            // Overwrite and save-as-new both go back through saved, so their results are handled
            // like a first save, including another conflict.
            return saved(form_->overwrite());
        case Choice::SaveAsNew:
            return saved(form_->saveAsNew());
        case Choice::ShowTheirs:
            // When showTheirs returns false, nothing is reloaded.
            if (!form_->showTheirs()) return;
            // Reloads every control from the record and reapplies the extra-line setting, which
            // may have changed along with the record.
            binding_->load();
            showAdditionalLines();
            return;
        case Choice::Cancel:
            return;
    }
}

void UpdateForma2Window::refuseEmpty(int field) {
    // Focuses the empty required control and says what to enter. ?FR3:NFORM gets the number
    // message and any other field gets the issue-date message, which matches the two rows marked
    // required in the layout.
    QWidget* control = controls_->control(labelOf(field));
    control->setFocus(Qt::OtherFocusReason);
    InputNotice::show(control,
                      field == FR3::NFORM ? QStringLiteral("Введите номер свидетельства")
                                          : QStringLiteral("Введите дату выдачи"),
                      false);
}

void UpdateForma2Window::copy() {
    // Copies what is on screen, including typed values that have not yet been accepted.
    CertificateForm::copy(shownRecord());
}

void UpdateForma2Window::paste() {
    // The form takes the clipboard into its record, and then every control is reloaded from it.
    form_->paste();
    binding_->load();
}

void UpdateForma2Window::pickDate() {
    // Typed values are accepted and the date block is derived first, so the calendar opens on the
    // date held in the record. The chosen day is written straight into the record, every control
    // is loaded from it, and the block is derived again.
    binding_->acceptAll();
    afterDateEvent();
    const auto day = static_cast<qint32>(form_->record().integer(FR3::DATAV));
    Calendar8::open(this, QStringLiteral("Дата выдачи"), day, [this](qint32 chosen) {
        // The calendar may answer after the window has finished.
        if (!form_) return;
        form_->record().setInteger(FR3::DATAV, chosen);
        binding_->load();
        afterDateEvent();
    });
}

void UpdateForma2Window::showHelp() {
    Help::show(kHelpTopic);
}

bool UpdateForma2Window::toolbarAction(ToolbarAction action) {
    // Help is always handled here. History recall is handled only while the history key exists and
    // it recalls something. Every other action returns false and is left to the caller.
    if (action == ToolbarAction::Help) {
        showHelp();
        return true;
    }
    return action == ToolbarAction::History && historyKey_ && historyKey_->recallFocused();
}

QSize UpdateForma2Window::sizeHint() const {
    // The preferred size is the canvas's fixed size, which was set in the constructor.
    return canvas_->size();
}

RecordBuffer UpdateForma2Window::shownRecord() const {
    // Pending values, when the binding has any, take precedence over the record, so the copy
    // matches the screen.
    return binding_->pending().value_or(form_->record());
}

// Every close request that goes through (OK, Cancel, the close box once
// answered) leaves the certificate in the clipboard.
void UpdateForma2Window::closeEvent(QCloseEvent* event) {
    // Only the first close acts, because finish clears form_. A later close, or the destructor,
    // skips both the copy and finish.
    if (form_) {
        CertificateForm::copy(shownRecord());
        finish();
    }
    QWidget::closeEvent(event);
}

void UpdateForma2Window::finish() {
    // Controls losing the focus as the window goes must not write into the
    // record any more.
    delete historyKey_;
    historyKey_ = nullptr;
    // The binding is deleted after the history key, which was built on it, and before the form is
    // released.
    delete binding_;
    binding_ = nullptr;
    // A window that never saved has its form abandoned before the form is finished with the
    // response.
    if (response_ != Response::Completed) form_->abandon();
    form_->finish(response_);
    // Dropping form_ here makes every later handler that checks form_ return early.
    form_.reset();
    // done_ is emptied before it is called, so the callback runs at most once even if finish is
    // reached again.
    if (auto done = std::exchange(done_, nullptr)) done(response_);
}
