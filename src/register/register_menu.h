#pragma once

#include <QObject>
#include <QPointer>

#include <utility>
#include <vector>

#include "print/print_many_dialog.h"
#include "register/browse_formf2_layout.h"

class BrowseFormf2Window;
class QAction;
class QMenu;

// The register's pop-up menu (right click, or the menu key, on the list)
// and its keys: print many certificates at once (Ctrl+P), hand the list to
// Excel (Ctrl+E), bring deleted certificates back (Ctrl+Shift+Z, and Ctrl+Z
// right after a delete), and take the marks off. The print dialog stays open
// beside the register and follows its marks until a print starts.
class RegisterMenu : public QObject {
    Q_OBJECT
public:
    explicit RegisterMenu(BrowseFormf2Window& window);
    // The print dialog serves this register only: it closes with it.
    ~RegisterMenu() override;

    QMenu* menu() const { return menu_; }
    QAction* action(BrowseFormf2Layout::Command command) const;
    PrintManyDialog* printDialog() const { return printDialog_; }

    void openPrintDialog();
    void chooseWorkbook();
    // Writes the list, as it shows now, into the workbook at fileName.
    void exportTo(const QString& fileName);

private:
    QAction* addAction(const QString& name, const QString& text, const QKeySequence& keys,
                       void (RegisterMenu::*slot)());
    void addCommands();
    void popup(const QPoint& at);
    void updateOffer();
    void print(PrintManyDialog::Which which, PrintSide side);
    void clearMarks();

    BrowseFormf2Window& window_;
    QMenu* menu_;
    QAction* clearMarks_ = nullptr;
    std::vector<std::pair<BrowseFormf2Layout::Command, QAction*>> commands_;
    QPointer<PrintManyDialog> printDialog_;
};
