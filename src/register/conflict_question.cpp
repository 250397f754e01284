/*
 * Builds the title, text and buttons the certificate form shows after a save conflict. It names
 * who made the change and when, if the conflict carries a history entry. A deleted certificate
 * offers Записать как новое and Отменить, while a changed one offers Записать поверх, Показать их
 * версию and Отменить. The explanatory lines always end with the cancel line shared by both cases.
 */
#include "register/conflict_question.h"

namespace {

using Choice = ConflictQuestion::Choice;

const QString kCancelLine = QStringLiteral("«Отменить» — вернуться к форме, ничего не записывая.");

QString whoAndWhen(const EditConflict& conflict, qint64 number) {
    const QString verb = conflict.deleted ? QStringLiteral("удалил") : QStringLiteral("изменил");
    // When the conflict has no history entry, the author and the time are stated as unknown.
    if (!conflict.change)
        return QStringLiteral(
                   "Свидетельство № %1 %2 после того, как вы его открыли, кто-то "
                   "другой (другой версией программы; кто и когда — неизвестно).")
            .arg(number)
            .arg(verb);
    // .arg(number) fills %1, then the two-argument arg fills %2 and %3 in a single pass, so a %
    // sequence inside the author text is not substituted again.
    return QStringLiteral(
               "Свидетельство № %1 %2 другой пользователь — %3 — уже после того, "
               "как вы его открыли.")
        .arg(number)
        .arg(verb, changeAuthorText(*conflict.change));
}

}  // namespace

QString changeAuthorText(const HistoryEntry& change) {
    // The stored time is shown in local time. A blank user is replaced by a fixed phrase, and the
    // station is appended only when it is known.
    const QDateTime local = change.at.toLocalTime();
    QString who = change.author.user.isEmpty() ? QStringLiteral("пользователь не известен")
                                               : change.author.user;
    if (!change.author.station.isEmpty())
        who += QStringLiteral(" на рабочем месте ") + change.author.station;
    // The date and time come out as dd.MM.yyyy and HH:mm, joined by the word "в".
    return who + QStringLiteral(", %1 в %2")
                     .arg(local.toString(QStringLiteral("dd.MM.yyyy")),
                          local.toString(QStringLiteral("HH:mm")));
}

ConflictQuestion ConflictQuestion::about(const EditConflict& conflict, qint64 number) {
    ConflictQuestion question;
    question.title = conflict.deleted ? QStringLiteral("Свидетельство удалено")
                                      : QStringLiteral("Свидетельство изменено");
    // A deleted certificate cannot be overwritten or shown, so that case returns early with two
    // buttons only.
    if (conflict.deleted) {
        question.text = whoAndWhen(conflict, number) +
                        QStringLiteral(
                            "\n\n«Записать как новое» — сохранить свидетельство "
                            "с вашими значениями заново.\n") +
                        kCancelLine;
        question.buttons = {{Choice::SaveAsNew, QStringLiteral("Записать как новое")},
                            {Choice::Cancel, QStringLiteral("Отменить")}};
        return question;
    }
    question.text = whoAndWhen(conflict, number) +
                    QStringLiteral(
                        "\n\n«Записать поверх» — сохранить ваши значения вместо их.\n"
                        "«Показать их версию» — открыть свидетельство таким, как его записали; "
                        "ваши значения останутся в истории свидетельства, а Ctrl+H вернёт "
                        "любое поле.\n") +
                    kCancelLine;
    question.buttons = {{Choice::Overwrite, QStringLiteral("Записать поверх")},
                        {Choice::ShowTheirs, QStringLiteral("Показать их версию")},
                        {Choice::Cancel, QStringLiteral("Отменить")}};
    return question;
}
