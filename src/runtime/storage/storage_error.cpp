/*
 * Turns SQLite result codes, the table layer's own extended codes among them, into texts for the
 * user. It sorts codes into busy and damage by their primary byte, and builds error messages that
 * add the table's salvage advice when a file is damaged.
 */
#include "runtime/storage/storage_error.h"

#include <QDir>
#include <QFileInfo>

QString storageErrorText(int result) {
    // The layer's own extended codes are matched whole before the switch, which sees only the low
    // byte. Otherwise kRecordDamaged would read as plain SQLITE_CORRUPT, kServerGone as
    // SQLITE_CANTOPEN and kRecordChanged as SQLITE_NOTFOUND.
    if (result == kRecordDamaged) return QStringLiteral("запись повреждена");
    // This is SQLite's extended code for a hot journal that a read-only connection cannot roll
    // back. It is checked whole so that it is not taken for the plain READONLY case.
    if (result == SQLITE_READONLY_ROLLBACK)
        return QStringLiteral(
            "файл остался недописанным после сбоя, а вернуть его в прежнее состояние нельзя: "
            "нет права на запись");
    if (result == kServerGone)
        return QStringLiteral(
            "нет связи с сервером БД; повторите, когда сервер снова станет доступен");
    if (result == kRecordChanged)
        return QStringLiteral("запись изменена другим пользователем после того, как её прочли");
    // The low byte is the primary code. For example, SQLITE_IOERR_READ is 266 (10 | 1<<8), and 266
    // & 0xFF gives 10, SQLITE_IOERR.
    switch (result & 0xFF) {
        case SQLITE_READONLY:
            return QStringLiteral("таблица открыта только для чтения");
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return QStringLiteral("файл занят другим рабочим местом; повторите попытку позже");
        case SQLITE_CORRUPT:
            return QStringLiteral("файл повреждён");
        case SQLITE_NOTADB:
            return QStringLiteral("файл не является таблицей");
        case SQLITE_FULL:
            return QStringLiteral("нет места на диске");
        case SQLITE_CANTOPEN:
            return QStringLiteral("не удаётся открыть файл");
        case SQLITE_IOERR:
            return QStringLiteral("ошибка чтения или записи файла");
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return QStringLiteral("доступ к файлу запрещён");
        case SQLITE_CONSTRAINT:
            return QStringLiteral("запись с таким значением уникального ключа уже есть");
        case SQLITE_MISUSE:
            return QStringLiteral("таблица не открыта");
        case SQLITE_RANGE:
            return QStringLiteral("значение не помещается в поле");
        case SQLITE_NOTFOUND:
            return QStringLiteral("запись не найдена: возможно, её удалил другой пользователь");
    }
    // The rest in SQLite's own words.
    return QString::fromUtf8(sqlite3_errstr(result));
}

bool isBusy(int result) {
    return (result & 0xFF) == SQLITE_BUSY || (result & 0xFF) == SQLITE_LOCKED;
}

bool isDamage(int result) {
    // NOTADB counts as damage as well, since a file whose header is damaged can look like no
    // database at all.
    return (result & 0xFF) == SQLITE_CORRUPT || (result & 0xFF) == SQLITE_NOTADB;
}

QString salvageAdvice(const TableDef& def, const QString& path) {
    if (def.salvageHint.isEmpty()) return {};
    // The hint's %1 becomes the folder holding the file, written with the platform's separators.
    return def.salvageHint.arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
}

bool reportStorageError(ErrorManager& errors, ErrorCode code, const QString& name, int result,
                        const TableDef& def, const QString& path, const QString& text) {
    ErrorMessage message =
        makeErrorMessage(code, name, text.isEmpty() ? storageErrorText(result) : text);
    // The advice is added only for damage codes. Its "|" marks become line breaks on a copy, so
    // the hint itself is left unchanged.
    if (const QString advice = salvageAdvice(def, path); isDamage(result) && !advice.isEmpty())
        message.text += u'\n' + QString(advice).replace(u'|', u'\n');
    return errors.show(message);
}
