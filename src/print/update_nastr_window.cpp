/*
 * The window for editing one print profile. It builds its controls from UpdateNastrLayout, binds
 * them to the ProfileForm's record through a FormBinding, and hands the outcome to the done
 * callback once it closes. Save, font choice and print check each first call binding_->acceptAll()
 * and stop if it reports faults, so they work on a record that holds every edited value.
 * closeEvent lets go of the form and scope once, marked by finished_, and reports Completed only
 * when save() succeeded. The font sample on the typeface entry is redrawn from the form's print
 * font whenever the size or the font changes.
 */
#include "print/update_nastr_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTimer>

#include "data/last.h"
#include "print/update_nastr_boxes.h"
#include "print/update_nastr_check.h"
#include "print/update_nastr_layout.h"
#include "runtime/ui/control_builder.h"
#include "runtime/ui/control_style.h"
#include "runtime/ui/focus_highlight.h"
#include "runtime/ui/help.h"
#include "runtime/ui/procedure_window.h"
#include "runtime/ui/wallpaper.h"

namespace {

const QString kHelpTopic = QStringLiteral("Точная настройка печати.htm");
const QString kTypeface = QStringLiteral("?LAS:TYPEFACE");
const QString kFontSize = QStringLiteral("?LAS:FONTSIZE");

}  // namespace

// Order matters here. The binding is created after addPositionBoxes, so the position boxes already
// exist. It is loaded before the history key and change guard are built on it, and showFont runs
// only after the highlight is told to keep the typeface entry's font.
UpdateNastrWindow::UpdateNastrWindow(WindowContext& context, std::unique_ptr<ProcedureScope> scope,
                                     std::unique_ptr<ProfileForm> form,
                                     std::function<void(Response)> done)
    : context_(context), scope_(std::move(scope)), form_(std::move(form)), done_(std::move(done)) {
    setWindowTitle(QStringLiteral("Изменить настройку"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/Sch-ord.ico")));
    setFont(windowFont(QStringLiteral("Arial CYR"), 8));
    setWallpaper(this, QStringLiteral(":/pictures/fon_nnn.jpg"));
    controls_ = buildControls(UpdateNastrLayout::controls(), this);
    addPositionBoxes(*controls_, UpdateNastrLayout::positions());
    binding_ = new FormBinding(*controls_, form_->record());
    binding_->load();
    historyKey_ = new HistoryKey(this, *binding_, context.history(), ProfileForm::kProcedure);
    FocusHighlight::keepFont(controls_->control(kTypeface));
    showFont();
    QWidget* first = controls_->control(QStringLiteral("?LAS:NAME"));
    guard_ = new ChangeGuard(this, *binding_, first);
    connectEvents();
    context.setWindow(this);
    // Focus given to the window goes to the name entry, which the guard also receives.
    setFocusProxy(first);
}

// Gone without closing: a question still open goes unanswered, as there is
// no form left to answer.
UpdateNastrWindow::~UpdateNastrWindow() {
    // closeEvent has already handed the form back, so there is nothing to undo.
    if (finished_) return;
    if (QMessageBox* question = guard_->question()) {
        // Disconnecting first keeps the closing question from signalling into a window being
        // destroyed.
        question->disconnect();
        question->close();
    }
}

void UpdateNastrWindow::connectEvents() {
    // Looks up each button by its layout label and connects its click to a slot of this window.
    const auto onClick = [this](const char* label, auto slot) {
        connect(controls_->control<QPushButton>(QLatin1String(label)), &QPushButton::clicked, this,
                slot);
    };
    onClick("?OK", &UpdateNastrWindow::save);
    // Cancel only closes; the change guard and closeEvent decide the rest.
    onClick("?Cancel", &QWidget::close);
    onClick("?Font", &UpdateNastrWindow::chooseFont);
    onClick("?Check", &UpdateNastrWindow::checkPrint);
    onClick("?Check:2", &UpdateNastrWindow::checkPrint);
    // Both binding signals carry the label of the control concerned; only the font size redraws
    // the sample.
    const auto sizeChanged = [this](const QString& label) {
        if (label == kFontSize) showFont();
    };
    connect(binding_, &FormBinding::accepted, this, sizeChanged);
    connect(binding_, &FormBinding::recalled, this, sizeChanged);
    connect(controls_->control<QSpinBox>(kFontSize), &QSpinBox::editingFinished, this,
            &UpdateNastrWindow::showFont);
    // Leaving the sample puts back the font it had when it got the focus:
    // show the profile's font again once the highlight is done.
    connect(
        qApp, &QApplication::focusChanged, this,
        [this](QWidget* old, QWidget*) {
            if (old == controls_->control(kTypeface)) drawSample();
        },
        Qt::QueuedConnection);
    // Ctrl+P works while the focus is anywhere in this window, including on either tab.
    auto* printKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), this);
    printKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(printKey, &QShortcut::activated, this, &UpdateNastrWindow::checkPrint);
}

// The caption names the print font and the typeface entry shows it.
void UpdateNastrWindow::showFont() {
    if (!form_) return;  // the size box left as the window closes
    controls_->control<QGroupBox>(QStringLiteral("?FontGroup"))->setTitle(form_->fontCaption());
    // The print font is kept so that drawSample can apply it again after the focus highlight has
    // changed the entry's font.
    sample_ = form_->printFont();
    drawSample();
}

void UpdateNastrWindow::drawSample() {
    QWidget* sample = controls_->control(kTypeface);
    QFont font = toQFont(sample_);
    font.setHintingPreference(QFont::PreferDefaultHinting);
    sample->setFont(font);
    // The colour is set separately because it is part of the print font, not of the QFont built
    // from it.
    ControlStyle::setTextColour(sample, sample_.color);
}

void UpdateNastrWindow::chooseFont() {
    // Only one font dialog at a time; a second click brings the open one forward.
    if (fontDialog_) {
        fontDialog_->raise();
        fontDialog_->activateWindow();
        return;
    }
    // Typed values are accepted first, so the chooser starts from the font as currently entered.
    if (!binding_->acceptAll().isEmpty()) return;
    fontDialog_ = new QFontDialog(form_->chooserFont(), this);
    fontDialog_->setWindowTitle(QStringLiteral("Выбрать шрифт для печати"));
    fontDialog_->setAttribute(Qt::WA_DeleteOnClose);
    connect(fontDialog_, &QFontDialog::fontSelected, this, &UpdateNastrWindow::fontChosen);
    fontDialog_->show();
}

void UpdateNastrWindow::fontChosen(const QFont& font) {
    const QString refusal = form_->takeFont(font);
    // On refusal the entries are not reloaded and keep what they showed.
    if (!refusal.isEmpty()) {
        context_.errors().show({Severity::Notice, QStringLiteral("Шрифт не выбран"), refusal});
        return;
    }
    binding_->load(kTypeface);
    binding_->load(kFontSize);
    showFont();
}

void UpdateNastrWindow::checkPrint() {
    if (!binding_->acceptAll().isEmpty()) return;
    // At most one check preview: the previous one is closed before a new one is shown.
    if (checkPreview_) checkPreview_->close();
    checkPreview_ = PrintCheck::show(context_, sideInView(), form_->record());
}

// The back tab checks the back side, and any other tab the certificate. The counterfoil is never
// chosen here.
PrintSide UpdateNastrWindow::sideInView() const {
    return controls_->currentTab(UpdateNastrLayout::kSheet) == UpdateNastrLayout::kBackTab
               ? PrintSide::BackSide
               : PrintSide::Certificate;
}

// Returns whether the action was handled here, so the caller can pass on the rest.
bool UpdateNastrWindow::toolbarAction(ToolbarAction action) {
    switch (action) {
        case ToolbarAction::History:
            return historyKey_->recallFocused();
        case ToolbarAction::Help:
            Help::show(kHelpTopic);
            return true;
        default:
            return false;
    }
}

void UpdateNastrWindow::save() {
    if (!binding_->acceptAll().isEmpty()) return;
    // A refused write has been reported; the form stays open as it is.
    if (!form_->save()) return;
    saved_ = true;
    // The guard is released so the close that follows is not held back as unsaved.
    guard_->release();
    close();
}

void UpdateNastrWindow::keyPressEvent(QKeyEvent* event) {
    // Escape takes the same path as Cancel, through close().
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Reached only once the change guard lets the form go.
void UpdateNastrWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // finished_ makes the handing back run only once, however often the window is closed; the
    // destructor reads it too.
    if (finished_) return;
    finished_ = true;
    if (fontDialog_) fontDialog_->close();
    // The check shows positions that may not have been kept.
    if (checkPreview_) checkPreview_->close();
    const Response response = saved_ ? Response::Completed : Response::Cancelled;
    // The form is released before the callback runs; showFont checks form_ because the size box
    // may still signal while the window closes.
    form_.reset();
    scope_.reset();
    context_.setGlobalResponse(response);
    // After the guard has put the record back, and after this window is gone
    // from the frame, so the list finds its own window active again.
    QTimer::singleShot(0, [done = std::move(done_), response] { done(response); });
}
