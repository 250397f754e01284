/*
 * Keeps one INI-format QSettings per process behind a mutex, opened only when settings() is first
 * reached from a public accessor that holds the lock. Values are stored under "section/key". When
 * opening hits a format error, openFile moves the file to a free ".damaged" name, records a
 * message for problem(), and goes on with an empty file of the same name. setPath writes pending
 * changes and drops the open file, so the next access opens the new path.
 */
#include "runtime/ui/settings_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Function-local static, built on the first call; C++ makes that first construction thread-safe.
SettingsFile& SettingsFile::instance() {
    static SettingsFile file;
    return file;
}

namespace {

// The current folder is looked up on each call, so until the file is opened a change of folder
// changes which file is meant.
QString fileNameFor(const QString& path) {
    return path.isEmpty()
               ? QDir::current().absoluteFilePath(QString::fromLatin1(SettingsFile::kDefaultName))
               : path;
}

}  // namespace

SettingsFile::SettingsFile(const QString& path) : path_(path) {}

void SettingsFile::setPath(const QString& path) {
    QMutexLocker lock(&mutex_);
    // Writing before the reset keeps changes made to the old file; the old problem is cleared
    // because it described that file.
    if (settings_) settings_->sync();
    settings_.reset();
    problem_.clear();
    path_ = path;
}

QString SettingsFile::path() const {
    QMutexLocker lock(&mutex_);
    // Before the file is opened, this is the name it would get; after, it is the name QSettings
    // holds.
    return settings_ ? settings_->fileName() : fileNameFor(path_);
}

void SettingsFile::load() {
    QMutexLocker lock(&mutex_);
    settings();
}

// The caller must hold mutex_.
QSettings& SettingsFile::settings() const {
    if (!settings_) openFile();
    return *settings_;
}

void SettingsFile::openFile() const {
    const QString name = fileNameFor(path_);
    problem_.clear();
    settings_ = std::make_unique<QSettings>(name, QSettings::IniFormat);
    // Only FormatError leads to recovery; any other status keeps the file as opened.
    if (settings_->status() != QSettings::FormatError) return;
    // Keep what the user had: the damaged file is moved aside, never over
    // one kept before, and the program goes on with defaults.
    QString aside = name + QStringLiteral(".damaged");
    // If "name.damaged" exists, "name.damaged.1", then ".2", and so on are tried until one is
    // free.
    for (int n = 1; QFileInfo::exists(aside); ++n)
        aside = name + QStringLiteral(".damaged.%1").arg(n);
    // If the rename fails, the damaged file stays at its name and the message names no aside copy.
    const bool kept = QFile::rename(name, aside);
    problem_ = kept ? QStringLiteral(
                          "Файл настроек %1 повреждён и сохранён как %2; "
                          "окна открываются в исходных размерах.")
                          .arg(QDir::toNativeSeparators(name), QDir::toNativeSeparators(aside))
                    : QStringLiteral(
                          "Файл настроек %1 повреждён; окна открываются в исходных "
                          "размерах.")
                          .arg(QDir::toNativeSeparators(name));
    settings_ = std::make_unique<QSettings>(name, QSettings::IniFormat);
    // Drops whatever was parsed, so every read falls back to its default.
    settings_->clear();
}

// No escaping: a '/' inside section or key adds a deeper group.
QString SettingsFile::keyPath(const QString& section, const QString& key) const {
    return section + QLatin1Char('/') + key;
}

QVariant SettingsFile::value(const QString& section, const QString& key,
                             const QVariant& defaultValue) const {
    QMutexLocker lock(&mutex_);
    return settings().value(keyPath(section, key), defaultValue);
}

void SettingsFile::setValue(const QString& section, const QString& key, const QVariant& value) {
    QMutexLocker lock(&mutex_);
    settings().setValue(keyPath(section, key), value);
}

void SettingsFile::remove(const QString& section, const QString& key) {
    QMutexLocker lock(&mutex_);
    settings().remove(keyPath(section, key));
}

QStringList SettingsFile::keys(const QString& section) const {
    QMutexLocker lock(&mutex_);
    QSettings& file = settings();
    // Group, child keys and end all happen under one lock, so no other call sees the group left
    // open; only direct keys are listed, not subgroups.
    file.beginGroup(section);
    const QStringList keys = file.childKeys();
    file.endGroup();
    return keys;
}

bool SettingsFile::sync() {
    QMutexLocker lock(&mutex_);
    // Nothing read, nothing changed: nothing to write.
    if (!settings_) return true;
    settings_->sync();
    // Only AccessError gets a message; any other status that is not NoError still returns false.
    if (settings_->status() == QSettings::AccessError)
        problem_ = QStringLiteral("Файл настроек %1 не удалось записать.")
                       .arg(QDir::toNativeSeparators(settings_->fileName()));
    return settings_->status() == QSettings::NoError;
}

QString SettingsFile::problem() const {
    QMutexLocker lock(&mutex_);
    return problem_;
}
