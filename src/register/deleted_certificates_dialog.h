#pragma once

#include <QWidget>
#include <vector>

#include "runtime/storage/change_history.h"

class QLabel;
class QPushButton;
class QTreeWidget;

// "Восстановить удалённое": the deleted certificates of the folder, newest
// first; the one chosen is handed to the register to bring back.
class DeletedCertificatesDialog : public QWidget {
    Q_OBJECT

public:
    explicit DeletedCertificatesDialog(const std::vector<HistoryEntry>& deletions,
                                       QWidget* parent = nullptr);

    QTreeWidget* list() const { return list_; }
    // Restores the highlighted one, as the button and Enter do.
    void restoreChosen();
    // Wide enough for every column, tall enough for a dozen rows.
    QSize sizeHint() const override;

signals:
    void restoreRequested(qint64 entry);

private:
    QTreeWidget* list_;
    QPushButton* restore_;
    QSize preferred_;
};
