/*
 * Builds a window's controls from a table of definitions. Each entry becomes a Qt widget of its
 * kind, takes its font, colours, tooltip and status text, and is placed in dialog units of the
 * window's font, except tab pages, which join the sheet they name. After every control exists,
 * they are raised in layer order so that sheets, pictures and group boxes lie beneath the rest.
 * Each prompt becomes the buddy of the next control in the table.
 */
#include "runtime/ui/control_builder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>

#include "runtime/ui/control_style.h"
#include "runtime/ui/picture_control.h"

namespace {

QWidget* createControl(const ControlDef& def, QWidget* window) {
    switch (def.kind) {
        case ControlKind::Entry: {
            auto* entry = new QLineEdit(window);
            entry->setReadOnly(def.readOnly);
            return entry;
        }
        case ControlKind::Text:
        case ControlKind::Prompt: {
            auto* label = new QLabel(def.text, window);
            label->setTextFormat(Qt::PlainText);
            return label;
        }
        case ControlKind::Button: {
            auto* button = new QPushButton(def.text, window);
            if (!def.image.isEmpty()) button->setIcon(QIcon(def.image));
            return button;
        }
        case ControlKind::CheckBox:
            return new QCheckBox(def.text, window);
        case ControlKind::Radio:
            return new QRadioButton(def.text, window);
        case ControlKind::DropCombo:
        case ControlKind::DropList: {
            auto* combo = new QComboBox(window);
            // Only a drop combo can be typed in; a drop list only picks from its items. Read-only
            // disables the combo box, as a combo box has no read-only state of its own.
            combo->setEditable(def.kind == ControlKind::DropCombo);
            combo->addItems(def.items);
            combo->setEnabled(!def.readOnly);
            return combo;
        }
        case ControlKind::SpinBox: {
            auto* spin = new QSpinBox(window);
            // The range is set only when the maximum exceeds the minimum; otherwise the spin box
            // keeps Qt's default range of 0 to 99.
            if (def.maximum > def.minimum) spin->setRange(def.minimum, def.maximum);
            spin->setReadOnly(def.readOnly);
            return spin;
        }
        case ControlKind::GroupBox:
            return new QGroupBox(def.text, window);
        case ControlKind::Image:
            return new PictureControl(def.image, window);
        case ControlKind::Sheet: {
            auto* sheet = new QTabWidget(window);
            // A wizard sheet hides its tab bar, so the user cannot pick its pages by tab.
            sheet->tabBar()->setVisible(!def.wizard);
            return sheet;
        }
        case ControlKind::Tab:
            return new QWidget(window);  // a page; the controls on it are the window's
    }
    return nullptr;
}

void applyLook(const ControlDef& def, QWidget* control, const QFont& windowFont) {
    control->setFont(ControlStyle::font(def.font, windowFont));
    // Text colour and fill are applied only when the definition gives them.
    if (def.font.colour) ControlStyle::setTextColour(control, *def.font.colour);
    if (def.fill) ControlStyle::setFill(control, *def.fill);
    control->setToolTip(def.tooltip);
    ControlStyle::setStatusText(control, def.statusText);
    ControlStyle::setRequired(control, def.required);
}

// Sheets lie under pictures, pictures under group boxes, group boxes under
// everything else, whatever the order of the table.
int layer(ControlKind kind) {
    switch (kind) {
        case ControlKind::Sheet:
            return 0;
        case ControlKind::Image:
            return 1;
        case ControlKind::GroupBox:
            return 2;
        default:
            return 3;
    }
}

void stackByLayer(const ControlSet& set) {
    // raise puts a widget above its siblings, so raising layer 0 first and layer 3 last leaves
    // each later layer on top. Within one layer, table order decides. Tab pages are skipped, as
    // they sit among a sheet's pages.
    for (int level = 0; level <= 3; ++level)
        for (const ControlDef& def : set.defs())
            if (layer(def.kind) == level && def.kind != ControlKind::Tab)
                set.control(def.label)->raise();
}

// A prompt's mnemonic moves the focus to the control that follows it.
void attachPrompts(const ControlSet& set) {
    const auto& defs = set.defs();
    // Example: a prompt at index 3 becomes the buddy of the control at index 4. A prompt last in
    // the table gets no buddy, as the loop stops one entry short of the end.
    for (size_t i = 0; i + 1 < defs.size(); ++i)
        if (defs[i].kind == ControlKind::Prompt)
            set.control<QLabel>(defs[i].label)->setBuddy(set.control(defs[i + 1].label));
}

}  // namespace

ControlSet* buildControls(const std::vector<ControlDef>& table, QWidget* window) {
    auto* set = new ControlSet(window, DialogUnits(window->font()));
    for (const ControlDef& def : table) {
        QWidget* control = createControl(def, window);
        applyLook(def, control, window->font());
        // The sheet is looked up among controls already added, so it must come earlier in the
        // table. A tab whose sheet is not found is hidden. Tab pages take no geometry of their
        // own, as the sheet places them.
        if (def.kind == ControlKind::Tab) {
            if (auto* sheet = set->control<QTabWidget>(def.tab))
                sheet->addTab(control, def.text);
            else
                control->hide();
        } else {
            control->setGeometry(set->units().rect(def.at, control->sizeHint()));
        }
        set->add(def, control);
    }
    // Stacking and buddies need every control of the table to exist, so they run only after the
    // loop.
    stackByLayer(*set);
    attachPrompts(*set);
    return set;
}
