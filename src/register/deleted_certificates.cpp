/*
 * Describes the deleted-certificates list as one table of cells. Each cell pairs a column heading
 * and character width with a function that draws its text from the deleted certificate and the
 * deletion entry. columns() and row() both walk that same table, so headings and row texts always
 * line up. row() rebuilds the certificate from the entry's stored image in an FR3-layout buffer
 * before asking each cell for its text.
 */
#include "register/deleted_certificates.h"

#include <QTimeZone>
#include <functional>

#include "data/forma3.h"
#include "runtime/core/picture.h"
#include "runtime/core/record_buffer.h"

namespace DeletedCertificates {

namespace {

struct Cell {
    Column column;
    std::function<QString(const RecordBuffer& certificate, const HistoryEntry& deletion)> text;
};

// The value is formatted through the field's picture and trimmed of padding.
QString shown(const RecordBuffer& certificate, int field, const Picture& picture) {
    return picture.format(certificate.value(field)).trimmed();
}

const std::vector<Cell>& cells() {
    // Both pictures are parsed once, on the first call; the optional from fromCode is dereferenced
    // directly.
    static const Picture number = *Picture::fromCode(u"n_9b");
    static const Picture date = *Picture::fromCode(u"d6.b");
    static const std::vector<Cell> table{
        {{QStringLiteral("№ свидетельства"), 12},
         [](const RecordBuffer& c, const HistoryEntry&) { return shown(c, FR3::NFORM, number); }},
        {{QStringLiteral("Дата выдачи"), 11},
         [](const RecordBuffer& c, const HistoryEntry&) { return shown(c, FR3::DATAV, date); }},
        {{QStringLiteral("Кому"), 40},
         [](const RecordBuffer& c, const HistoryEntry&) { return c.text(FR3::S2).trimmed(); }},
        {{QStringLiteral("Удалено"), 16},
         [](const RecordBuffer&, const HistoryEntry& d) {
             // toLocalTime() asks the C library, which looks at the zone
             // file again for every one of thousands of rows.
             static const QTimeZone here = QTimeZone::systemTimeZone();
             // The zone is fetched only once, on the first row, and reused for every row after it.
             return d.at.toTimeZone(here).toString(QStringLiteral("dd.MM.yyyy HH:mm"));
         }},
        {{QStringLiteral("Кем и где"), 30},
         [](const RecordBuffer&, const HistoryEntry& d) {
             // An empty user or station is dropped, so no stray comma appears; when both are empty
             // the cell is blank.
             QStringList where{d.author.user, d.author.station};
             where.removeAll(QString());
             return where.join(QStringLiteral(", "));
         }},
    };
    return table;
}

}  // namespace

const std::vector<Column>& columns() {
    // The columns are copied out of cells() once, on the first call.
    static const std::vector<Column> list = [] {
        std::vector<Column> result;
        for (const Cell& cell : cells())
            result.push_back(cell.column);
        return result;
    }();
    return list;
}

QStringList row(const HistoryEntry& deletion) {
    RecordBuffer certificate(FR3::layout());
    certificate.setImage(deletion.image);
    QStringList texts;
    for (const Cell& cell : cells())
        texts << cell.text(certificate, deletion);
    return texts;
}

}  // namespace DeletedCertificates
