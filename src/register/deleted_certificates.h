#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "runtime/storage/change_history.h"

// The list of deleted certificates the register offers to bring back: one
// row per deletion, newest first.
namespace DeletedCertificates {

struct Column {
    QString heading;
    int characters;  // the width it is given
};

const std::vector<Column>& columns();
// The texts of a deletion's row, one per column.
QStringList row(const HistoryEntry& deletion);

}  // namespace DeletedCertificates
