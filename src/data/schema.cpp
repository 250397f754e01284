/*
 * Builds the one Schema of the program: the FORMA3 and LICENZIY tables of the data folder, the
 * RIDGEN, CONFIG and LAST tables of the work folder, and two relations. Layouts are function-local
 * statics built from the field lists in the data headers. A data-folder table asks the shared file
 * name for its path on each call, so it follows DataFolder::activate. A work-folder table names
 * "<label>.DAT" in the work folder. vetdocsSchema() builds the whole schema once, on first use.
 */
#include "data/schema.h"

#include "data/config.h"
#include "data/data_folder.h"
#include "data/forma3.h"
#include "data/last.h"
#include "data/licenziy.h"
#include "data/ridgen.h"
#include "data/standard_profile.h"
#include "runtime/storage/pg_location.h"

// Turns each F(name, type, size, places) entry into a FieldSpec, with the name as text.
#define VETDOCS_FIELD_SPEC(name, type, size, places) \
    FieldSpec{#name, FieldType::type, size, places},

const RecordLayout& FR3::layout() {
    // The label "FORMA3" is what tableFile lowers into the file name and what FolderCopy
    // recognises as the certificates.
    static const RecordLayout l(QStringLiteral("FORMA3"), QStringLiteral("FR3"),
                                {VETDOCS_FR3_FIELDS(VETDOCS_FIELD_SPEC)});
    return l;
}
const RecordLayout& LIC::layout() {
    static const RecordLayout l(QStringLiteral("LICENZIY"), QStringLiteral("LIC"),
                                {VETDOCS_LIC_FIELDS(VETDOCS_FIELD_SPEC)});
    return l;
}
const RecordLayout& LAS::layout() {
    static const RecordLayout l(QStringLiteral("LAST"), QStringLiteral("LAS"),
                                {VETDOCS_LAS_FIELDS(VETDOCS_FIELD_SPEC)});
    return l;
}
const RecordLayout& KON::layout() {
    static const RecordLayout l(QStringLiteral("CONFIG"), QStringLiteral("KON"),
                                {VETDOCS_KON_FIELDS(VETDOCS_FIELD_SPEC)});
    return l;
}
const RecordLayout& RID::layout() {
    static const RecordLayout l(QStringLiteral("RIDGEN"), QStringLiteral("RID"),
                                {VETDOCS_RID_FIELDS(VETDOCS_FIELD_SPEC)});
    return l;
}

namespace {

const QString kNoFolderTitle = QStringLiteral("БД не подключена");
const QString kNoFolderText = QStringLiteral(
    "Не выбрана папка с данными. Выберите БД в окне «Подключить БД» (меню «Форма №2») и "
    "повторите.");
const QString kSalvageHint = QStringLiteral(
    "Уцелевшие записи можно перенести в новый файл командой|"
    "  vetdocs check --salvage --data \"%1\"|"
    "(повреждённый файл останется рядом под именем с датой)");

// sharedByStations is set here alone, which is what makes FolderCopy take these tables.
TableDef dataFolderTable(const RecordLayout& layout, Shared<QString>& name,
                         std::vector<KeyDef> keys,
                         std::function<void(RecordBuffer&)> startValues = {}) {
    // Reads the global Shared value each time it is called, so a path taken after activate() names
    // the new folder. An empty value means no folder is active.
    auto fileName = [&name] { return name.get(); };
    // A server's table is named by its server, database and schema, never
    // by a URI that might say more.
    auto messageName = [&name] { return storeDisplayName(name.get()); };
    return TableDef{.layout = &layout,
                    .keys = std::move(keys),
                    .path = fileName,
                    .messageName = messageName,
                    .startValues = std::move(startValues),
                    .noPathTitle = kNoFolderTitle,
                    .noPathText = kNoFolderText,
                    .sharedByStations = true,

                    .salvageHint = kSalvageHint};
}

// label is captured by value: "RIDGEN" gives "<work folder>/RIDGEN.DAT", and messages name the
// label alone.
TableDef workFolderTable(const RecordLayout& layout, std::vector<KeyDef> keys) {
    const QString label = layout.label();
    return TableDef{.layout = &layout,
                    .keys = std::move(keys),
                    .path = [label] { return DataFolder::workFile(label); },
                    .messageName = [label] { return label; }};
}

Schema makeSchema() {
    Schema s;
    // The keys are listed in FR3::Key order. startValues gives each new certificate the default
    // status in COMMENT.
    s.tables.push_back(dataFolderTable(
        FR3::layout(), Forma3FileName,
        {{QStringLiteral("FR3:K1"), FR3::NLIC, false, false, QStringLiteral("По № разрешения")},
         {QStringLiteral("FR3:K2"), FR3::NFORM, false, false,
          QStringLiteral("По номеру свидетельства")},
         {QStringLiteral("FR3:K3"), FR3::DATAV, false, false, QStringLiteral("По дате выдачи")}},
        [](RecordBuffer& r) { r.setText(FR3::COMMENT, QString::fromUtf8(kDefaultStatus)); }));
    // A certificate is a legal document: nothing of it may be lost.
    s.tables.back().keepsHistory = true;
    // The fields of the register's search text, the recipient its filters
    // ask for most among them.
    s.tables.back().scanFields.assign(FR3::kSearchedFields.begin(), FR3::kSearchedFields.end());
    s.tables.push_back(workFolderTable(
        RID::layout(),
        {{QStringLiteral("RID:K1"), RID::KOD, true, true, QStringLiteral("RID:K1")},
         {QStringLiteral("RID:K2"), RID::NAME, false, false, QStringLiteral("RID:K2")}}));
    s.tables.push_back(workFolderTable(KON::layout(), {{QStringLiteral("KON:K1"), KON::KOD, false,
                                                        false, QStringLiteral("KON:k1")}}));
    s.tables.push_back(workFolderTable(LAS::layout(), {{QStringLiteral("LAS:K1"), LAS::NFORM, false,
                                                        false, QStringLiteral("LAS:k1")}}));
    // Printing everything at 0,0 from an empty profile table would waste
    // blanks: a new LAST.DAT starts with the standard profile.
    s.tables.back().initialRecords = [] { return std::vector<QByteArray>{standardProfile()}; };
    s.tables.push_back(dataFolderTable(
        LIC::layout(), LicenziyFileName,
        {{QStringLiteral("LIC:K1"), LIC::NLIC, false, false, QStringLiteral("По № разрешения")}}));
    // Links LICENZIY to FORMA3 by NLIC, read through FR3::K1, and links RIDGEN to CONFIG by KOD,
    // read through KON::K1.
    s.relations.push_back(
        {QStringLiteral("LICENZIY"), QStringLiteral("FORMA3"), LIC::NLIC, FR3::NLIC, FR3::K1});
    s.relations.push_back(
        {QStringLiteral("RIDGEN"), QStringLiteral("CONFIG"), RID::KOD, KON::KOD, KON::K1});
    return s;
}

}  // namespace

const Schema& vetdocsSchema() {
    // Built on the first call and shared afterwards, so every TableDef pointer stays valid.
    static const Schema schema = makeSchema();
    return schema;
}
