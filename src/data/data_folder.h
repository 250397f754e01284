#pragma once

#include <QObject>
#include <QString>
#include <optional>

#include "runtime/core/shared_value.h"

// The file names of the certificate and permit tables: the active data
// folder's path followed by "forma3.dat" and "licenziy.dat", or for a
// folder on a PostgreSQL server (a postgresql:// URI) the URI with the
// tables "forma3" and "licenziy" (see PgLocation); blank while no data
// folder is active.
extern Shared<QString> Forma3FileName;
extern Shared<QString> LicenziyFileName;

namespace DataFolder {

constexpr int kMaxFileName = 255;

// Makes the folder active under its name in the selection list (blank:
// the folder's own name, or a server's database), its path taken as given
// (blanks and "\" are parts of a name on Linux). A path without a trailing
// separator gets one. Refused, with the reason, when the file names would
// not fit, or a server's URI holds a password.
std::optional<QString> activate(const QString& path, const QString& name = {});
// Whether the folder is the active one.
bool isActive(const QString& path);
// The active folder's path, ending in "/" (a server's URI as given), and its
// name; blank while none is.
QString activePath();
// Whether the active folder is on a PostgreSQL server.
bool isServer();
QString activeName();
// Where a window says which folder it works on: "Склад №1 (/data/sklad1/)",
// or that none is active.
QString activeDescription();

// Tells the windows that the active folder has changed, on the thread
// that changed it.
class Changes : public QObject {
    Q_OBJECT

signals:
    void activeChanged();
};
Changes& changes();
// Why activate() would refuse the path; nothing when it would not.
std::optional<QString> refusal(const QString& path);
// The folder path with a trailing "/"; empty stays empty, and a server's
// URI as it is.
QString normalized(const QString& path);
// The file of the table with the label in the folder: "<folder>/forma3.dat"
// for FORMA3, or "<URI>#forma3" on a server; blank for a blank folder.
QString tableFile(const QString& folder, const QString& label);
// A path as the user typed it into a form, made what the form stores: the
// blanks around it dropped and "\" written "/", both shown to the user
// once stored.
QString tidied(const QString& typed);

// The folder of LAST.DAT, CONFIG.DAT and RIDGEN.DAT: the process's current
// folder unless set.
void setWorkFolder(const QString& path);
QString workFolder();
QString workFile(const QString& name);  // "LAST" -> "<work folder>/LAST.DAT"

}  // namespace DataFolder
