/*
 * Builds the restore window: a hint, a tree list with one row per deletion, and the Восстановить
 * and Закрыть buttons. Each row keeps its history entry id in column 0 under Qt::UserRole. The
 * Восстановить button, activating a row and the default button all go through restoreChosen, which
 * emits restoreRequested with that id. Закрыть and Escape only close the window. The size hint is
 * computed once, in the constructor, from the column widths and the font.
 */
#include "register/deleted_certificates_dialog.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "register/deleted_certificates.h"

DeletedCertificatesDialog::DeletedCertificatesDialog(const std::vector<HistoryEntry>& deletions,
                                                     QWidget* parent)
    : QWidget(parent), list_(new QTreeWidget(this)) {
    setWindowTitle(QStringLiteral("Восстановить удалённое"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/vetdocs.png")));
    auto* layout = new QVBoxLayout(this);
    // The hint text depends on whether any deletions were passed in.
    auto* hint = new QLabel(
        deletions.empty()
            ? QStringLiteral("Удалённых свидетельств нет.")
            : QStringLiteral("Удалённые свидетельства, последние вверху. Выберите свидетельство "
                             "и нажмите «Восстановить»: оно вернётся таким, каким было удалено."),
        this);
    hint->setWordWrap(true);
    layout->addWidget(hint);

    QStringList headings;
    const QFontMetrics metrics(font());
    for (const auto& column : DeletedCertificates::columns())
        headings << column.heading;
    list_->setHeaderLabels(headings);
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAlternatingRowColors(true);
    // Every column whole, the heading included, without scrolling sideways.
    int width = 0;
    for (int i = 0; i < headings.size(); ++i) {
        // A column takes the larger of its character count times the average character width and
        // its heading width plus two characters. For example, at 7 px per character a 12-character
        // column gets 84 px, but a 100 px heading raises it to 114 px.
        const int column =
            std::max(metrics.averageCharWidth() * DeletedCertificates::columns()[i].characters,
                     metrics.horizontalAdvance(headings[i]) + metrics.averageCharWidth() * 2);
        list_->setColumnWidth(i, column);
        width += column;
    }
    QList<QTreeWidgetItem*> rows;
    for (const HistoryEntry& deletion : deletions) {
        auto* row = new QTreeWidgetItem(DeletedCertificates::row(deletion));
        // The entry id travels with the row, so restoring never has to parse the row's texts.
        row->setData(0, Qt::UserRole, deletion.id);
        rows << row;
    }
    list_->addTopLevelItems(rows);
    // The first row, the newest, is made current so that Восстановить acts at once.
    if (!rows.isEmpty()) list_->setCurrentItem(rows.first());
    layout->addWidget(list_);

    auto* buttons = new QDialogButtonBox(this);
    restore_ = buttons->addButton(QStringLiteral("Восстановить"), QDialogButtonBox::AcceptRole);
    restore_->setDefault(true);
    // With no rows there is nothing to restore, so the button stays disabled.
    restore_->setEnabled(!rows.isEmpty());
    buttons->addButton(QStringLiteral("Закрыть"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &DeletedCertificatesDialog::restoreChosen);
    connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::close);
    connect(list_, &QTreeWidget::itemActivated, this, &DeletedCertificatesDialog::restoreChosen);
    new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &QWidget::close);
    setFocusProxy(list_);
    // The width adds the layout margins, the list frame on both sides and a vertical scroll bar's
    // width. The height adds room for ten text lines to the widget's own hint.
    preferred_ =
        QSize(width + layout->contentsMargins().left() + layout->contentsMargins().right() +
                  2 * list_->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent),
              QWidget::sizeHint().height() + 10 * metrics.height());
}

QSize DeletedCertificatesDialog::sizeHint() const {
    return preferred_;
}

void DeletedCertificatesDialog::restoreChosen() {
    // With no current row nothing is emitted.
    if (const QTreeWidgetItem* row = list_->currentItem())
        emit restoreRequested(row->data(0, Qt::UserRole).toLongLong());
}
