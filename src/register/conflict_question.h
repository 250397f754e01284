#pragma once

#include <QString>
#include <vector>

#include "runtime/storage/change_history.h"

// What the certificate form asks when another station changed or deleted the
// certificate after the form read it.
struct ConflictQuestion {
    enum class Choice { Overwrite, ShowTheirs, SaveAsNew, Cancel };
    struct Button {
        Choice choice;
        QString text;
    };

    QString title;
    QString text;
    std::vector<Button> buttons;  // the default first, "Отменить" last

    static ConflictQuestion about(const EditConflict& conflict, qint64 number);
};

// "ivanova на рабочем месте ПК-2, 15.07.2024 в 10:32" in local time, or what
// is known of it.
QString changeAuthorText(const HistoryEntry& change);
