/*
 * Offers, in a dialog at window start-up, to copy working files of an earlier version from the
 * current folder into the station folder. offerEarlierFiles asks only when no --workdir was given
 * and earlier files are found. A refused offer or a successful copy lets start-up go on; a failed
 * copy becomes an OptionError that ends the program.
 */
#include "app/earlier_files_offer.h"

#include <QDir>
#include <QMessageBox>
#include <QPushButton>

#include "app/commands.h"
#include "app/station_folder.h"

namespace {

bool askToCopy(const StationFolder::EarlierFiles& earlier, const QString& to) {
    QMessageBox box(
        QMessageBox::Question, QStringLiteral("Рабочие файлы прежней версии"),
        QStringLiteral("В папке «%1», из которой запущена программа, лежат её рабочие "
                       "файлы прежней версии: %2.\n\n"
                       "Теперь программа хранит рабочие файлы в папке «%3». "
                       "Скопировать их туда, чтобы продолжить работу с прежними "
                       "организациями, базами и настройкой печати?\n\n"
                       "Файлы в прежней папке останутся как есть.")
            .arg(QDir::toNativeSeparators(earlier.folder), earlier.names.join(QStringLiteral(", ")),
                 QDir::toNativeSeparators(to)));
    // Only a click on Скопировать counts as yes. Escape, and closing the box, choose Начать
    // заново, and Enter chooses Скопировать as the default button.
    QPushButton* copy = box.addButton(QStringLiteral("Скопировать"), QMessageBox::AcceptRole);
    box.setEscapeButton(box.addButton(QStringLiteral("Начать заново"), QMessageBox::RejectRole));
    box.setDefaultButton(copy);
    box.exec();
    return box.clickedButton() == copy;
}

}  // namespace

std::optional<OptionError> offerEarlierFiles(const GlobalOptions& options) {
    if (!options.workdir.isEmpty()) return std::nullopt;  // a folder of the user's own choice
    const auto earlier = StationFolder::earlierFiles(QDir::currentPath());
    const QString to = StationFolder::path();
    if (!earlier || !askToCopy(*earlier, to)) return std::nullopt;
    const auto failed = StationFolder::copyInto(*earlier, to);
    // copyInto returns a message only on failure; nothing means the files were copied.
    if (!failed) return std::nullopt;
    return OptionError{CommandSupport::kFailure,
                       *failed + QStringLiteral("\n\nПрограмма закрывается; ничего не изменено.")};
}
