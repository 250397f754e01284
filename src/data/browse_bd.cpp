#include "data/browse_bd.h"

#include <QPointer>

#include "data/browse_bd_window.h"
#include "data/schema.h"
#include "data/selection_controls.h"
#include "runtime/ui/procedure_window.h"
#include "runtime/ui/window_host.h"

// "Подключить БД" while the window is open brings it to the front: a second
// one exactly over it would look as if nothing had happened.
void BrowseBD() {
    static QPointer<BrowseBdWindow> open;
    if (open) {
        WindowHost::instance().activate(open);
        open->setFocus();
        return;
    }
    auto* window = new BrowseBdWindow(
        std::make_unique<WindowContext>(QStringLiteral("BrowseBD"), vetdocsSchema()));
    if (!window->selection().isOpen()) {
        delete window;  // the tables' message is shown
        return;
    }
    openProcedureWindow(window, QStringLiteral("BrowseBD"), SelectionControls::kBrowseSize);
    window->setFocus();
    open = window;
}
