/*
 * Two record forms: one over RIDGEN, and one over CONFIG whose save checks the database folder
 * path. That save tidies the path and refuses an unacceptable one on its field, leaving the record
 * unsaved. Otherwise it saves the record first and only then warns when the path is empty or names
 * a local folder that does not exist; such a warning never undoes the save.
 */
#include "data/selection_forms.h"

#include <QDir>
#include <QFileInfo>

#include "data/config.h"
#include "data/data_folder.h"
#include "runtime/storage/pg_location.h"

HeadOrganisationForm::HeadOrganisationForm(WindowContext& context, Request request)
    : RecordForm(context, u"RIDGEN", kName, request) {}

DataFolderForm::DataFolderForm(WindowContext& context, Request request)
    : RecordForm(context, u"CONFIG", kName, request) {}

// The order matters: the tidied text is written back before the base save so the stored path is
// the one refusal() checked. The warnings come after a successful save only, since their text says
// the record was saved.
bool DataFolderForm::save() {
    const QString path = DataFolder::tidied(record().text(KON::PATH));
    if (const auto refused = DataFolder::refusal(path)) {
        refuse(KON::PATH, *refused);
        return false;
    }
    // Fits the field: refusal() leaves room for the file names after it.
    record().setText(KON::PATH, path);
    if (!RecordForm::save()) return false;
    warnAboutFolder(path);
    return true;
}

void DataFolderForm::warnAboutFolder(const QString& path) {
    if (path.isEmpty()) {
        notify(QStringLiteral("Путь к БД не указан"),
               QStringLiteral("Путь к БД не указан. Запись сохранена, но подключить эту БД не "
                              "удастся, пока путь не будет указан."));
    } else if (!PgLocation::isServer(path) && !QFileInfo(path).isDir()) {
        // A server location is never looked for on disk; only a local path that is not an existing
        // directory is warned about.
        notify(QStringLiteral("Папка не найдена"),
               QStringLiteral("Папка %1 не найдена. Запись сохранена; создайте папку или "
                              "подключите сетевой диск до работы со свидетельствами этой БД.")
                   .arg(QDir::toNativeSeparators(path)));
    }
}
