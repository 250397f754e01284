#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

// The options that stand before a command, and alone for the windows:
// --workdir DIR (the folder of LAST.DAT, CONFIG.DAT and RIDGEN.DAT; the
// user's data folder of the program when not given) and --settings FILE
// (the settings file; "vetdocs.INI" in the working folder when not given).
struct GlobalOptions {
    QString workdir;
    QString settings;
    qsizetype next = 0;  // the first argument after the options
};

struct OptionError {
    int exitCode;
    QString message;
};

// Reads the leading options; an option without its value is refused.
std::variant<GlobalOptions, OptionError> readGlobalOptions(const QStringList& args);

// Sets the working folder, creating the user's data folder when it is the
// one, and the settings file.
std::optional<OptionError> applyGlobalOptions(const GlobalOptions& options);
