#pragma once

#include <QDialog>
#include <QString>

#include "print/print_layout.h"

class ControlSet;
class QButtonGroup;

// "Печать свидетельств": which certificates of the register to print (the
// highlighted one, those marked in the list, or all the list shows under its
// filter) and on which side of the blank, as one job. It leaves the register
// usable: the marks can change while it is open, and the register tells it.
class PrintManyDialog : public QDialog {
    Q_OBJECT
public:
    enum class Which { Highlighted, Marked, Listed };

    // What the register can offer now: the highlighted certificate's number
    // (0: none), how many are marked, and what the list shows.
    struct Offer {
        qint64 highlighted = 0;
        int marked = 0;
        QString listed;  // "все свидетельства списка", "отобранные фильтром: 12"
    };

    explicit PrintManyDialog(QWidget* parent = nullptr);

    ControlSet& controls() { return *controls_; }
    // Shows the offer; a choice no longer possible gives way to one that is.
    void offer(const Offer& offer);
    Which which() const;
    PrintSide side() const;

signals:
    void printRequested(PrintManyDialog::Which which, PrintSide side);

private:
    void choose(Which which);
    void print();

    ControlSet* controls_;
    QButtonGroup* which_;
    QButtonGroup* side_;
};
