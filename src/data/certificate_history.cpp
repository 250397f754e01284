/*
 * Builds the certificate history list from change entries given newest first. rows keeps, for each
 * record position, the stored image as it stood after the entry in hand. It seeds that image from
 * current and moves it back one entry at a time, so an entry that keeps no image shows the state
 * its change produced. ofNumber picks every entry of each position whose record bears the number
 * now or bore it in any kept image. fields turns a row into the table's text cells.
 */
#include "data/certificate_history.h"

#include <map>
#include <set>

#include "data/forma3.h"
#include "runtime/core/day_date.h"
#include "runtime/core/record_buffer.h"

namespace CertificateHistory {

std::vector<Row> rows(const std::vector<HistoryEntry>& entries, const Current& current) {
    // The certificate as it stood after the entry looked at, per position,
    // walking back from what is stored now.
    std::map<qint64, std::optional<QByteArray>> after;
    std::vector<Row> result;
    result.reserve(entries.size());
    for (const HistoryEntry& entry : entries) {
        // current is asked once per position, at that position's newest entry; its older entries
        // use the map.
        auto state = after.find(entry.position);
        if (state == after.end())
            state = after.emplace(entry.position, current(entry.position)).first;
        const bool keepsVersion = !entry.image.isEmpty();
        result.push_back(
            {entry, keepsVersion ? entry.image : state->second.value_or(QByteArray())});
        // Worked case: position 5 holds C now, and entries Change(B), Change(A), Insert(no image)
        // give rows B, A and A. Once the change to A is undone, the state is A, which is what the
        // Insert made; the Insert then leaves no record before it.
        switch (entry.kind) {
            case ChangeKind::Change:
            case ChangeKind::Delete:
                state->second = entry.image;
                break;
            case ChangeKind::Insert:
            case ChangeKind::Restore:
                state->second.reset();
                break;
            case ChangeKind::SetAside:
                break;  // the record did not change
        }
    }
    return result;
}

std::vector<HistoryEntry> ofNumber(const std::vector<HistoryEntry>& entries,
                                   const std::vector<qint64>& positionsNow, qint64 number) {
    std::set<qint64> positions(positionsNow.begin(), positionsNow.end());
    RecordBuffer version(FR3::layout());
    for (const HistoryEntry& entry : entries) {
        if (entry.image.isEmpty()) continue;
        version.setImage(entry.image);
        // A position that bore the number in any kept version joins those that bear it now, so a
        // renumbered record keeps its whole history.
        if (version.integer(FR3::NFORM) == number) positions.insert(entry.position);
    }
    std::vector<HistoryEntry> result;
    // The second pass keeps the entries' order, newest first.
    for (const HistoryEntry& entry : entries)
        if (positions.count(entry.position)) result.push_back(entry);
    return result;
}

QString kindText(ChangeKind kind) {
    switch (kind) {
        case ChangeKind::Insert:
            return QStringLiteral("добавлено");
        case ChangeKind::Change:
            return QStringLiteral("изменено, прежняя версия");
        case ChangeKind::Delete:
            return QStringLiteral("удалено");
        case ChangeKind::Restore:
            return QStringLiteral("восстановлено");
        case ChangeKind::SetAside:
            return QStringLiteral("не записано, отложено");
    }
    // Reached only for a value outside the enum's five.
    return {};
}

QStringList header() {
    return {QStringLiteral("Запись"),        QStringLiteral("Когда"),       QStringLiteral("Что"),
            QStringLiteral("Номер"),         QStringLiteral("Дата выдачи"), QStringLiteral("Кому"),
            QStringLiteral("Рабочее место"), QStringLiteral("Пользователь")};
}

QStringList fields(const Row& row) {
    QString number, date, recipient;
    if (!row.version.isEmpty()) {
        RecordBuffer certificate(FR3::layout());
        certificate.setImage(row.version);
        // A zero number and a zero date stay blank cells.
        if (const qint64 n = certificate.integer(FR3::NFORM)) number = QString::number(n);
        if (const qint64 day = certificate.integer(FR3::DATAV))
            date = DayDate::format(static_cast<qint32>(day));
        recipient = certificate.text(FR3::S2).trimmed();
    }
    const HistoryEntry& e = row.entry;
    return {QString::number(e.id),
            e.at.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")),
            kindText(e.kind),
            number,
            date,
            recipient,
            e.author.station,
            e.author.user};
}

}  // namespace CertificateHistory
