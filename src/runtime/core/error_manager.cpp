/*
 * Turns an error code into a message from a fixed template and hands it to a manager's show, whose
 * return value answers the message. The console and recording managers are two such endpoints.
 */
#include "runtime/core/error_manager.h"

#include <cstdio>

namespace {

struct Template {
    Severity severity;
    const char* title;
    const char* text;
};

// Each code has its severity, title and text with the placeholders %File, %ErrorText and %Key; a
// '|' in a text marks a line break.
Template templateFor(ErrorCode code) {
    switch (code) {
        case ErrorCode::CreateError:
            return {Severity::Fatal, "File Creation Error", "Error: (%ErrorText) creating %File."};
        case ErrorCode::AccessDenied:
            return {Severity::Notice, "Access Denied",
                    "Could not get write access to %File so trying read-only."};
        case ErrorCode::InvalidKey:
            return {Severity::Notice, "Invalid Key",
                    "%File key file is invalid. Key must be rebuilt."};
        case ErrorCode::KeyNotBuilt:
            return {Severity::Fatal, "Key was not built",
                    "Error: (%ErrorText) repairing key for %File."};
        case ErrorCode::OpenError:
            return {Severity::Fatal, "File Access Error",
                    "File %File could not be opened.  Error: %ErrorText."};
        case ErrorCode::AutoIncError:
            // This is the only Question in the table; its text ends by asking whether to try
            // again.
            return {Severity::Question, "Auto Increment Error",
                    "Attempts to automatically number this record have failed.|File: %File|Key: "
                    "%Key|Error: %ErrorText.|Try Again?"};
        case ErrorCode::InsertError:
            return {Severity::Notice, "Record Insert Error",
                    "An error was experienced during the creation of a record.|File: %File|Error: "
                    "%ErrorText."};
        case ErrorCode::CloseError:
            return {Severity::Notice, "File Access Error",
                    "File %File could not be closed.  Error: %ErrorText."};
        case ErrorCode::WriteError:
            return {Severity::Notice, "Record Write Error",
                    "An error was experienced while storing a record.|File: %File|Error: "
                    "%ErrorText."};
        case ErrorCode::ReadError:
            return {Severity::Fatal, "File Access Error",
                    "File %File could not be read.  Error: %ErrorText."};
        case ErrorCode::DamagedRecord:
            return {Severity::Notice, "Повреждённые записи",
                    "В файле %File есть записи, которые не удаётся прочитать (%ErrorText). Они "
                    "пропущены, поэтому список или отчёт без них неполон.|Проверьте файл и "
                    "восстановите эти записи из резервной копии."};
        case ErrorCode::Unconfirmed:
            return {Severity::Notice, "Запись не подтверждена",
                    "Не удалось подтвердить запись; проверьте список.|Файл: %File|Ошибка: "
                    "%ErrorText."};
        case ErrorCode::Damaged:
            return {Severity::Notice, "Файл повреждён",
                    "Проверка нашла повреждение в файле %File, поэтому он открыт только для "
                    "чтения: в повреждённый файл ничего не записывается.|%ErrorText"};
    }
    // Reached only for a value outside the listed codes: a notice with an empty title and text.
    return {Severity::Notice, "", ""};
}

}  // namespace

ErrorMessage makeErrorMessage(ErrorCode code, const QString& file, const QString& errorText,
                              const QString& key) {
    const Template t = templateFor(code);
    QString text = QString::fromUtf8(t.text);
    // For example, OpenError with file F and error text E gives "File F could not be opened.
    // Error: E."; a template without %Key leaves the key unused.
    text.replace(QStringLiteral("%File"), file)
        .replace(QStringLiteral("%ErrorText"), errorText)
        .replace(QStringLiteral("%Key"), key)
        .replace(u'|', u'\n');
    return {t.severity, QString::fromUtf8(t.title), text, code};
}

bool ErrorManager::report(ErrorCode code, const QString& file, const QString& errorText,
                          const QString& key) {
    return show(makeErrorMessage(code, file, errorText, key));
}

bool ConsoleErrorManager::show(const ErrorMessage& message) {
    // Writes to the given stream when there is one, otherwise to standard error.
    if (stream_)
        *stream_ << message.title << ": " << message.text << "\n";
    else
        std::fprintf(stderr, "%s: %s\n", qPrintable(message.title), qPrintable(message.text));
    // Always returns false, so a Question shown on the console is answered no.
    return false;
}

bool RecordingErrorManager::show(const ErrorMessage& message) {
    // Keeps every message in order, whatever its severity.
    messages.push_back(message);
    // Answers are used up one per Question, first in first out. Notices use none, and a Question
    // with no answers left gets false.
    if (message.severity != Severity::Question || answers.empty()) return false;
    const bool answer = answers.front();
    answers.erase(answers.begin());
    return answer;
}
