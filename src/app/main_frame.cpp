/*
 * Builds the program's main MDI window: menus and toolbar buttons come from the frameMenus and
 * frameButtons tables, each made into an action that calls run with its FrameCommand. The MDI area
 * is registered with WindowHost for the frame's lifetime, WindowHost's status texts feed the first
 * two status zones, and the third shows the active data folder. Closing closes child windows
 * newest first; when a form with changes refuses, the frame waits for its ChangeGuard's answer and
 * tries to close again.
 */
#include "app/main_frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>

#include "app/edit_actions.h"
#include "app/printer_setup.h"
#include "app/procedures.h"
#include "app/version.h"
#include "data/data_folder.h"
#include "runtime/ui/change_guard.h"
#include "runtime/ui/control_style.h"
#include "runtime/ui/dialog_units.h"
#include "runtime/ui/help.h"
#include "runtime/ui/procedure_window.h"
#include "runtime/ui/window_host.h"
#include "runtime/ui/window_placement.h"

namespace {

const QString kSection = QStringLiteral("Main");
// A size in dialog units, turned into pixels with the frame's font when the saved placement is
// restored.
constexpr QSize kSize{505, 319};
constexpr int kActionZoneWidth = 160;

// The toolbar's wallpaper, drawn in place of the style's own panel.
class WallpaperToolBar : public QToolBar {
public:
    WallpaperToolBar(const QString& title, const QString& tile) : QToolBar(title), tile_(tile) {}

protected:
    // Tiles the picture over the whole toolbar rectangle and draws nothing else.
    void paintEvent(QPaintEvent*) override { QPainter(this).drawTiledPixmap(rect(), tile_); }

private:
    QPixmap tile_;
};

QString versionTag() {
    return QStringLiteral(" v") + QLatin1String(Version::kShort);
}

}  // namespace

MainFrame::MainFrame() : mdiArea_(new QMdiArea(this)) {
    setWindowTitle(kTitle + versionTag());
    setFont(windowFont(QStringLiteral("Arial CYR"), 8));
    setCentralWidget(mdiArea_);
    // Windows that WindowHost opens go into this area; the destructor sets it back to null.
    WindowHost::instance().setMdiArea(mdiArea_);
    buildMenus();
    buildToolBar();
    buildStatusBar();
    // setFont runs first, so the dialog units here are those of the frame's own font.
    WindowPlacement::restore(this, kSection, DialogUnits(font()).size(kSize));
}

MainFrame::~MainFrame() {
    WindowHost::instance().setMdiArea(nullptr);
}

QAction* MainFrame::makeAction(const QString& text, const QString& icon,
                               const FrameCommand& command) {
    auto* action = new QAction(QIcon(icon), text, this);
    // A procedure command whose target is not registered gets a disabled action; actions of other
    // kinds stay enabled.
    if (command.kind == FrameCommand::Kind::Procedure)
        action->setEnabled(isProcedureRegistered(command.target));
    // The command is captured by value, so each action runs its own copy.
    connect(action, &QAction::triggered, this, [this, command] { run(command); });
    return action;
}

void MainFrame::buildMenus() {
    const QFont menuFont = windowFont(QStringLiteral("Times New Roman CYR"), 9);
    menuBar()->setFont(menuFont);
    for (const FrameMenu& def : frameMenus()) {
        QMenu* menu = menuBar()->addMenu(def.title);
        menu->setFont(menuFont);
        menu->menuAction()->setStatusTip(def.hint);
        for (const FrameMenuItem& item : def.items) {
            // An item with empty text stands for a separator.
            if (item.text.isEmpty()) {
                menu->addSeparator();
                continue;
            }
            QAction* action = makeAction(item.text, item.icon, item.command);
            action->setStatusTip(item.hint);
            menu->addAction(action);
        }
    }
}

void MainFrame::buildToolBar() {
    toolBar_ = new WallpaperToolBar(QStringLiteral("Панель инструментов"),
                                    QStringLiteral(":/pictures/fon_nnn.jpg"));
    addToolBar(toolBar_);
    toolBar_->setMovable(false);
    toolBar_->setFloatable(false);
    toolBar_->setIconSize(QSize(20, 20));
    toolBar_->setContextMenuPolicy(Qt::PreventContextMenu);
    for (const FrameButton& button : frameButtons()) {
        // Toolbar buttons get no text, only an icon and a tooltip.
        QAction* action = makeAction({}, button.icon, button.command);
        action->setToolTip(button.tooltip);
        toolBar_->addAction(action);
    }
}

void MainFrame::buildStatusBar() {
    hintZone_ = new QLabel;
    actionZone_ = new QLabel;
    actionZone_->setMinimumWidth(kActionZoneWidth);
    folderZone_ = new QLabel;
    statusBar()->addWidget(hintZone_, 1);
    statusBar()->addWidget(actionZone_);
    statusBar()->addWidget(folderZone_);
    connect(&DataFolder::changes(), &DataFolder::Changes::activeChanged, this,
            &MainFrame::showFolder);
    showFolder();
    shareNotices_ = std::make_unique<ShareNotices::InStatusBar>(statusBar());
    connect(&WindowHost::instance(), &WindowHost::statusTextChanged, this,
            [this](StatusZone zone, const QString& text) {
                (zone == StatusZone::Hint ? hintZone_ : actionZone_)->setText(text);
            });
}

// Every window works on the active folder: it is always in view, the whole
// path in the tooltip when the zone is too narrow for it.
void MainFrame::showFolder() {
    const QString text = DataFolder::activeDescription();
    folderZone_->setText(text);
    folderZone_->setToolTip(text);
}

void MainFrame::run(const FrameCommand& command) {
    switch (command.kind) {
        case FrameCommand::Kind::None:
            return;
        case FrameCommand::Kind::PrinterSetup:
            return showPrinterSetup(this);
        case FrameCommand::Kind::Exit:
            close();
            return;
        case FrameCommand::Kind::Cut:
            applyEditAction(QApplication::focusWidget(), EditAction::Cut);
            return;
        case FrameCommand::Kind::Copy:
            applyEditAction(QApplication::focusWidget(), EditAction::Copy);
            return;
        case FrameCommand::Kind::Paste:
            applyEditAction(QApplication::focusWidget(), EditAction::Paste);
            return;
        case FrameCommand::Kind::Procedure:
            startProcedure(command.target);
            return;
        case FrameCommand::Kind::HelpTopic:
            Help::show(command.target);
            return;
        case FrameCommand::Kind::Navigate:
            return navigate(command.action);
    }
}

// With no window open the buttons do nothing; a window that keeps no help
// of its own gets the topic it set when it opened.
void MainFrame::navigate(ToolbarAction action) {
    WindowHost& host = WindowHost::instance();
    // When the active window does not take the action itself, Help still shows the current topic,
    // provided some window is open; any other unhandled action does nothing.
    if (!host.dispatch(action) && action == ToolbarAction::Help && host.activeWindow())
        Help::showCurrent();
}

// Hints of the menus go to the first zone; when the menu closes, the zone
// shows the focused control's status text again.
bool MainFrame::event(QEvent* event) {
    if (event->type() != QEvent::StatusTip) return QMainWindow::event(event);
    QString tip = static_cast<QStatusTipEvent*>(event)->tip();
    // An empty tip, as when a menu closes, is replaced with the status text of the control that
    // owns the focus, if there is one.
    if (QWidget* focused = ControlStyle::owningControl(QApplication::focusWidget());
        tip.isEmpty() && focused)
        tip = ControlStyle::statusText(focused);
    WindowHost::instance().setStatusText(StatusZone::Hint, tip);
    // Returning true stops QMainWindow from showing the tip as its own status bar message.
    return true;
}

void MainFrame::closeAnswered(bool leave) {
    // The close is retried from the event loop rather than inside the answered signal, so the
    // guard has finished its own handling first.
    if (leave) QTimer::singleShot(0, this, &QWidget::close);
}

// The newest first: a form closes before the list that waits for it.
bool MainFrame::closeChildren() {
    const QList<QMdiSubWindow*> children = mdiArea_->subWindowList(QMdiArea::CreationOrder);
    bool all = true;
    // The close() call comes before && so every child is asked to close, even after one has
    // refused.
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        all = (*child)->close() && all;
    return all;
}

// A form with changes asks first; once it is left without them, the
// program goes on closing, as the user asked.
void MainFrame::closeEvent(QCloseEvent* event) {
    if (!closeChildren()) {
        event->ignore();
        // Each guard that is asking a question is connected to closeAnswered; UniqueConnection
        // keeps repeated close attempts from adding duplicate connections.
        for (ChangeGuard* guard : mdiArea_->findChildren<ChangeGuard*>())
            if (guard->question())
                connect(guard, &ChangeGuard::answered, this, &MainFrame::closeAnswered,
                        Qt::UniqueConnection);
        return;
    }
    // Placement is saved only once every child has closed.
    WindowPlacement::save(this, kSection);
    QMainWindow::closeEvent(event);
}
