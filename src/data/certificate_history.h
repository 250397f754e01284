#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "runtime/storage/change_history.h"

// The history of certificates as a list of versions: one row per entry,
// newest first, each with the certificate as that entry keeps it: before a
// change or deletion (the version restoring the entry brings back), as it was
// added or brought back, or as it was typed and set aside.
namespace CertificateHistory {

struct Row {
    HistoryEntry entry;
    QByteArray version;  // empty when not known (added, and the record gone since)
};

// The certificate stored now at a position; nothing when there is none.
using Current = std::function<std::optional<QByteArray>(qint64 position)>;

// entries newest first, as the history gives them.
std::vector<Row> rows(const std::vector<HistoryEntry>& entries, const Current& current);
// The entries of every record that is, or ever was, numbered number.
std::vector<HistoryEntry> ofNumber(const std::vector<HistoryEntry>& entries,
                                   const std::vector<qint64>& positionsNow, qint64 number);

QString kindText(ChangeKind kind);
QStringList header();
// when: local time as dd.MM.yyyy HH:mm:ss
QStringList fields(const Row& row);

}  // namespace CertificateHistory
