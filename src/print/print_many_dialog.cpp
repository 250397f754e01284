/*
 * Builds a small non-modal dialog from a static table of control definitions and puts its two
 * trios of radio buttons into QButtonGroups with ids 1 to 3: one group for which certificates to
 * print, one for the side of the blank. The register calls offer() whenever its highlight or marks
 * change, and offer relabels and enables the "which" buttons. If the chosen button is no longer
 * enabled, offer moves the choice to one that is. Pressing OK stores the chosen side in the
 * settings file and emits printRequested with both choices mapped to zero-based enums. The dialog
 * prints nothing itself and is not closed by printing.
 */
#include "print/print_many_dialog.h"

#include <QButtonGroup>
#include <QIcon>
#include <QPushButton>
#include <QRadioButton>

#include "runtime/ui/control_builder.h"
#include "runtime/ui/control_set.h"
#include "runtime/ui/procedure_window.h"
#include "runtime/ui/settings_file.h"
#include "runtime/ui/wallpaper.h"

namespace {

// The section and key of the last side printed, read once in the constructor and written on each
// print, so the next dialog starts on that side.
const QString kSection = QStringLiteral("PrintMany");
const QString kSideKey = QStringLiteral("Side");

// Labels are Latin-1 lookup names used with controls_->control(); captions and tooltips are UTF-8
// text shown to the user.
ControlDef radio(const char* label, At at, const char* text, const char* tooltip = "") {
    return {.kind = ControlKind::Radio,
            .label = QString::fromLatin1(label),
            .at = at,
            .text = QString::fromUtf8(text),
            .tooltip = QString::fromUtf8(tooltip)};
}

// Every group box made here gets the same fixed caption colour.
ControlDef group(const char* label, At at, const char* text) {
    return {.kind = ControlKind::GroupBox,
            .label = QString::fromLatin1(label),
            .at = at,
            .text = QString::fromUtf8(text),
            .font = {.colour = QColor(0, 64, 64)}};
}

ControlDef button(const char* label, At at, const char* text, const char* tooltip) {
    return {.kind = ControlKind::Button,
            .label = QString::fromLatin1(label),
            .at = at,
            .text = QString::fromUtf8(text),
            .tooltip = QString::fromUtf8(tooltip)};
}

// The three WHICH radios start with empty captions because offer() writes them from the register's
// state; the SIDE radios keep fixed captions. The table is built once, on the first call.
const std::vector<ControlDef>& controlTable() {
    static const std::vector<ControlDef> table = {
        group("?GROUP1", {6, 4, 208, 50}, "Что печатать"),
        radio("?WHICH:1", {14, 15, 196, 10}, ""),
        radio("?WHICH:2", {14, 27, 196, 10}, "",
              "Отметить: Ctrl+щелчок или Ctrl+Пробел по строке, Shift+щелчок или Shift со "
              "стрелками — подряд"),
        radio("?WHICH:3", {14, 39, 196, 10}, ""),
        group("?GROUP2", {6, 58, 208, 50}, "Сторона бланка"),
        radio("?SIDE:1", {14, 69, 196, 10}, "Ветеринарное свидетельство"),
        radio("?SIDE:2", {14, 81, 196, 10}, "Корешок ветеринарного свидетельства"),
        radio("?SIDE:3", {14, 93, 196, 10}, "Обратная сторона"),
        {.kind = ControlKind::Text,
         .label = QStringLiteral("?NOTE"),
         .at = {6, 114, 110, 20},
         .text = QStringLiteral("По возрастанию номеров, одним\nзаданием, после просмотра."),
         .font = {.size = 7, .italic = true, .colour = QColor(128, 128, 128)}},
        button("?OK", {120, 114, 44, 14}, "Печать", "Показать страницы и напечатать (Enter)"),
        button("?CANCEL", {168, 114, 44, 14}, "Закрыть", "Закрыть (Esc)"),
    };
    return table;
}

// Chooses the Russian noun form for a count. For 21, ones is 1, giving "свидетельство"; 3 gives
// "свидетельства"; 12 and 111 have tens of 12 and 11, giving "свидетельств"; 25 gives
// "свидетельств". offer() calls it only with counts above zero.
QString certificates(int count) {
    const int tens = count % 100;
    const int ones = count % 10;
    const char* word = (tens >= 11 && tens <= 14) ? "свидетельств"
                       : ones == 1                ? "свидетельство"
                       : (ones >= 2 && ones <= 4) ? "свидетельства"
                                                  : "свидетельств";
    return QStringLiteral("%1 %2").arg(count).arg(QString::fromUtf8(word));
}

}  // namespace

PrintManyDialog::PrintManyDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Печать свидетельств"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/vetdocs.png")));
    setFont(windowFont(QStringLiteral("Arial CYR"), 8));
    setWallpaper(this, QStringLiteral(":/pictures/fon_nnn.jpg"));
    setWindowModality(Qt::NonModal);
    controls_ = buildControls(controlTable(), this);
    setFixedSize(controls_->units().size(220, 134));

    // Button ids 1..3 match the :1..:3 label suffixes. which() and side() subtract one from them,
    // so the enum order must follow the order of the table's radios. No WHICH button is checked
    // here, which is how offer() tells its first call.
    which_ = new QButtonGroup(this);
    side_ = new QButtonGroup(this);
    for (int i = 1; i <= 3; ++i) {
        which_->addButton(controls_->control<QRadioButton>(QStringLiteral("?WHICH:%1").arg(i)), i);
        side_->addButton(controls_->control<QRadioButton>(QStringLiteral("?SIDE:%1").arg(i)), i);
    }
    // A stored side outside 1..3 falls back to button 1, and so does a missing value through the
    // default of 1.
    const int side = SettingsFile::instance().value(kSection, kSideKey, 1).toInt();
    side_->button(side >= 1 && side <= 3 ? side : 1)->setChecked(true);

    auto* ok = controls_->control<QPushButton>(QStringLiteral("?OK"));
    // Making OK the default button lets Enter print.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &PrintManyDialog::print);
    connect(controls_->control<QPushButton>(QStringLiteral("?CANCEL")), &QPushButton::clicked, this,
            &QDialog::reject);
}

// Each call rewrites all three captions. Only the highlighted and marked choices can become
// disabled.
void PrintManyDialog::offer(const Offer& offer) {
    auto* highlighted = controls_->control<QRadioButton>(QStringLiteral("?WHICH:1"));
    auto* marked = controls_->control<QRadioButton>(QStringLiteral("?WHICH:2"));
    auto* listed = controls_->control<QRadioButton>(QStringLiteral("?WHICH:3"));
    // A highlighted number of 0 or less is shown as "not highlighted", and the button is disabled
    // on the next line.
    highlighted->setText(
        offer.highlighted > 0
            ? QStringLiteral("Выделенное свидетельство № %1").arg(offer.highlighted)
            : QStringLiteral("Выделенное свидетельство (не выделено)"));
    highlighted->setEnabled(offer.highlighted > 0);
    marked->setText(offer.marked > 0
                        ? QStringLiteral("Отмеченные в списке: %1").arg(certificates(offer.marked))
                        : QStringLiteral("Отмеченные в списке (нет отмеченных)"));
    marked->setEnabled(offer.marked > 0);
    // The register's own description of what the list shows follows "Все" verbatim.
    listed->setText(QStringLiteral("Все %1").arg(offer.listed));
    // The marks are what the user prepared; else the highlighted one.
    const bool fresh = which_->checkedId() < 0;
    // Marks are preferred, then the highlighted certificate, then the listed ones. The listed
    // button is never disabled, so the fallback always lands on an enabled button. For example, a
    // first offer with marked 0 and highlighted 57 picks Highlighted. If the marks are later
    // cleared while Marked is chosen, its button is disabled and the choice moves on. On later
    // calls checkedButton() is non-null because something is already checked.
    if (fresh || !which_->checkedButton()->isEnabled())
        choose(offer.marked > 0        ? Which::Marked
               : offer.highlighted > 0 ? Which::Highlighted
                                       : Which::Listed);
    // Focus is set only on the first offer, so later updates from the register do not pull focus
    // into the dialog.
    if (fresh) which_->checkedButton()->setFocus();
}

void PrintManyDialog::choose(Which which) {
    // Enum value plus one is the button id.
    which_->button(int(which) + 1)->setChecked(true);
}

PrintManyDialog::Which PrintManyDialog::which() const {
    return Which(which_->checkedId() - 1);
}

PrintSide PrintManyDialog::side() const {
    return PrintSide(side_->checkedId() - 1);
}

// The side is saved only when printing, not on Close.
void PrintManyDialog::print() {
    SettingsFile::instance().setValue(kSection, kSideKey, side_->checkedId());
    emit printRequested(which(), side());
}
