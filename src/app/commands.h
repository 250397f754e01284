#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <optional>

#include "app/command_line.h"
#include "runtime/storage/table_use.h"

class TableAccess;

// One command of the command line.
struct Command {
    const char* name;
    const char* summary;
    int (*run)(const QStringList& args, CommandIo& io);
};

int runExport(const QStringList& args, CommandIo& io);
int runImport(const QStringList& args, CommandIo& io);
int runCheck(const QStringList& args, CommandIo& io);
int runPrint(const QStringList& args, CommandIo& io);
int runProfile(const QStringList& args, CommandIo& io);
int runReport(const QStringList& args, CommandIo& io);
int runHistory(const QStringList& args, CommandIo& io);
int runBackup(const QStringList& args, CommandIo& io);
int runCopy(const QStringList& args, CommandIo& io);

namespace CommandSupport {

// Exit statuses: one meaning each, the same for every command.
constexpr int kDone = 0;
constexpr int kFailure = 1;          // data or a file could not be read or written
constexpr int kUsage = 2;            // the command line is wrong
constexpr int kNothingSelected = 3;  // nothing to print or report; no file written
constexpr int kBusy = 4;             // another station held a table: try again later

// The exit statuses as every --help and the general usage list them.
QString exitStatusText();

// The status a command ends with after an operation on the table failed:
// kBusy when another station held it, kFailure otherwise.
int failureStatus(const TableAccess& table);

// --data ПАПКА, the data folder a command works on.
QCommandLineOption dataOption();

// Parses a command's options; handles --help. Returns the exit code to end
// with (kDone after help, kUsage on a bad option), or nothing to go on.
std::optional<int> parse(QCommandLineParser& parser, const QStringList& args, const QString& usage,
                         CommandIo& io);
// The value of a required option, or a message and nothing.
std::optional<QString> required(const QCommandLineParser& parser, const QString& option,
                                CommandIo& io);
// Makes DIR, taken as given, the active data folder; a message and false
// when refused or, with mustExist, when it holds no certificate file.
bool useDataFolder(const QString& dir, bool mustExist, CommandIo& io);

// Writes text whole to the file, or to out when fileName is empty; a
// message and false when that failed.
bool writeText(const QString& text, const QString& fileName, CommandIo& io);

}  // namespace CommandSupport
