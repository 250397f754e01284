/*
 * Words the warning about values that will be cut and shows it in a message box that blocks no
 * window. The answer reaches the caller only through done, when the box finishes.
 */
#include "print/print_fit_notice.h"

#include <QPushButton>

#include "runtime/core/plural.h"

namespace PrintFitNotice {

QString text(const std::vector<PrintFit::Unfit>& unfit) {
    const auto count = static_cast<qint64>(unfit.size());
    // Plural::count picks the noun's form for the count, and a single value takes the shorter
    // wording without "каждого".
    QString text = QStringLiteral("%1 шире своего места на бланке: при печати конец %2 обрезан.\n")
                       .arg(Plural::count(count, QStringLiteral("значение"),
                                          QStringLiteral("значения"), QStringLiteral("значений")),
                            count == 1 ? QStringLiteral("будет") : QStringLiteral("каждого будет"));
    for (const PrintFit::Unfit& one : unfit)
        text += QStringLiteral("\n• ") + PrintFit::describe(one);
    return text +
           QStringLiteral("\n\nСократите текст или выберите шрифт меньше в «Настройке формы».");
}

QMessageBox* ask(QWidget* over, const std::vector<PrintFit::Unfit>& unfit,
                 std::function<void(bool print)> done) {
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Не помещается на бланке"),
                                text(unfit), QMessageBox::NoButton, over);
    // The box deletes itself once closed, so the returned pointer is valid only until then.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    QPushButton* print = box->addButton(kPrintAnyway, QMessageBox::AcceptRole);
    QPushButton* back = box->addButton(kGoBack, QMessageBox::RejectRole);
    // Both the default and the escape button go back, so neither Enter nor Esc prints by accident.
    box->setDefaultButton(back);
    box->setEscapeButton(back);
    // done gets true only when the print button was clicked; closing the box any other way gives
    // false. The box is the context, so the connection ends with it.
    QObject::connect(box, &QMessageBox::finished, box, [box, print, done = std::move(done)](int) {
        done(box->clickedButton() == print);
    });
    box->show();
    return box;
}

}  // namespace PrintFitNotice
