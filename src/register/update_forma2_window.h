#pragma once

#include <QScrollArea>
#include <QWidget>
#include <functional>
#include <memory>

#include "print/print_fit.h"
#include "register/certificate_form.h"
#include "register/character_counter.h"
#include "register/form_canvas.h"
#include "runtime/ui/change_guard.h"
#include "runtime/ui/control_set.h"
#include "runtime/ui/form_binding.h"
#include "runtime/ui/history_key.h"
#include "runtime/ui/toolbar_client.h"

// The window of the certificate form: the blank drawn at its dialog-unit
// size inside a scroll area, so a screen smaller than the blank scrolls it
// rather than cutting it. It hands the user's events to CertificateForm.
// Closing it with changes (its close box, Escape, the program's exit) asks
// first; "Выйти без сохранения" leaves at once. For a fast typist: Enter
// and Shift+Enter move through the entries, Ctrl+S saves, Ctrl+Tab and
// Ctrl+PgDn turn the blank over.
class UpdateForma2Window : public QWidget, public ToolbarClient {
    Q_OBJECT

public:
    // done is called once, when the window has closed.
    UpdateForma2Window(std::unique_ptr<CertificateForm> form, std::function<void(Response)> done,
                       QWidget* parent = nullptr);
    ~UpdateForma2Window() override;

    // Shows the window in the frame with the certificate, the print font of
    // the active profile and the focus on the number.
    void open();

    ControlSet& controls() { return *controls_; }
    QScrollArea& scrollArea() { return *scroll_; }
    ChangeGuard& guard() { return *guard_; }

    bool toolbarAction(ToolbarAction action) override;
    QSize sizeHint() const override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // ?OK: saves and closes, or stays open with the input.
    void save();
    // ?CANCEL: leaves without saving and without a question.
    void abandon();
    void saved(CertificateForm::SaveResult result);
    // Another station overtook the save: the user chooses what to keep.
    void askAboutConflict();
    void conflictAnswered(ConflictQuestion::Choice choice);
    // ?BUTTON9 and ?BUTTON8
    void copy();
    void paste();
    // ?CALENDAR
    void pickDate();
    static void showHelp();

    void bindProgramValues();
    void connectEvents();
    void connectKeys();
    bool enterPressed(const QEvent* event);
    void showPrintFont();
    void showAdditionalLines();
    void accepted(const QString& label);
    void afterDateEvent();
    void dateTyped(const QString& text);
    void countersEntered(int field);
    void keyPressed(int field, CharacterCounter::Key key);
    void focusMoved(QWidget* now);
    void refuseEmpty(int field);
    void watchFit();
    void showFit(const QString& label);
    RecordBuffer shownRecord() const;
    void finish();

    std::unique_ptr<CertificateForm> form_;
    std::function<void(Response)> done_;
    Response response_ = Response::Cancelled;
    QScrollArea* scroll_;
    FormCanvas* canvas_;
    ControlSet* controls_;
    FormBinding* binding_;
    HistoryKey* historyKey_;
    ChangeGuard* guard_;
    std::unique_ptr<PrintFit> fit_;  // in the active profile's font
};
