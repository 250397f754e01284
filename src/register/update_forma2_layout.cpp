/*
 * Describes a two-sided certificate blank as one flat list of ControlDef values that the window
 * hands to its control builder. Small builder functions fill the common fields of each control
 * kind. Each part function returns the rows of one region of the blank, and controls() chains the
 * parts together. The sheet and its two tabs come first, then the front's parts stamped with
 * ?TAB1, then the back's parts stamped with ?TAB2, and last the shift spinners with no tab.
 * focusOrder() and additionalLines() refer to the same rows only by label, so an added or renamed
 * label must be changed in every list that names it.
 */
#include "register/update_forma2_layout.h"

#include <array>

#include "data/shared_values.h"
#include "register/filling_rules.h"

namespace UpdateForma2Layout {

namespace {

const QColor kGrey(104, 104, 104);         // the blank's printed words
const QColor kRose(255, 128, 128);         // group captions and two prompts
const QColor kMainLine(255, 223, 223);     // values printed on the blank's main lines
const QColor kServiceLine(200, 255, 200);  // number, date, status, description, extra lines
const QColor kCounter(255, 255, 172);      // the two character counters
const QColor kShift(255, 255, 200);        // the whole-form shift
const QColor kColumnHead(128, 128, 128);   // column heads of the back's table

// Fonts given only in part keep ControlFont's defaults in every other field, so kRoseCaption
// changes only the colour and kBold changes only the weight.
const ControlFont kValue{.size = 10};
// The heading lines ?FR3:Z1 to Z4 start in this bold font. The window replaces it with the print
// profile's font when a profile is found.
const ControlFont kHeadingLine{.size = 10, .bold = true};
const ControlFont kCaption{.size = 9, .bold = true, .colour = kGrey};
const ControlFont kNote{.size = 7, .colour = kGrey};
const ControlFont kRoseCaption{.colour = kRose};
const ControlFont kBold{.bold = true};

// Builds an editable line whose bound name is the label without its leading '?', so "?FR3:Z1"
// binds "FR3:Z1". The picture code is passed through unchanged. status and tooltip stay empty
// unless they are given.
ControlDef entry(const QString& label, At at, const QString& picture, const ControlFont& font,
                 const QColor& fill, const QString& status = {}, const QString& tooltip = {}) {
    return {.kind = ControlKind::Entry,
            .label = label,
            .at = at,
            .use = label.mid(1),
            .picture = picture,
            .font = font,
            .fill = fill,
            .statusText = status,
            .tooltip = tooltip};
}

// Takes and returns a copy, so it can wrap an entry call in place. Only the certificate number and
// the issue date are wrapped, and these are the two fields that refuseEmpty in the window has
// messages for.
ControlDef required(ControlDef def) {
    def.required = true;
    return def;
}

// A continuation line: hidden until the check box asks for the extra lines.
ControlDef extraLine(const QString& label, At at, const QString& picture,
                     const QString& tooltip = {}) {
    // Continuation lines use the service-line fill and the plain value font, unlike the main lines
    // they follow, and they have no status text.
    ControlDef def = entry(label, at, picture, kValue, kServiceLine, {}, tooltip);
    // Every row built here is also listed in additionalLines(), which the window uses to show or
    // hide them all together.
    def.hidden = true;
    return def;
}

// Text rows carry no use name, unlike the rows built by entry and shift.
ControlDef text(const QString& label, At at, const QString& text, const ControlFont& font = {}) {
    return {.kind = ControlKind::Text, .label = label, .at = at, .text = text, .font = font};
}

// A prompt sits beside the entry it names, for example ?FR3:COMMENT:PROMPT beside ?FR3:COMMENT. No
// prompt appears in focusOrder().
ControlDef prompt(const QString& label, At at, const QString& text, const ControlFont& font = {}) {
    return {.kind = ControlKind::Prompt, .label = label, .at = at, .text = text, .font = font};
}

// Group boxes only frame an area. The window later overwrites the title of ?GROUP3 with the form's
// heading caption.
ControlDef group(const QString& label, At at, const QString& text, const ControlFont& font = {}) {
    return {.kind = ControlKind::GroupBox, .label = label, .at = at, .text = text, .font = font};
}

// face: an icon's resource path, or the button's text.
ControlDef button(const QString& label, At at, const QString& face, const QString& tooltip,
                  const QString& status = {}, const ControlFont& font = {}) {
    // A face that begins with ":/" is taken as a Qt resource path: it goes to image and the text
    // is left empty. Any other face, such as the rules button's "i", goes to text with no image.
    const bool icon = face.startsWith(u":/");
    return {.kind = ControlKind::Button,
            .label = label,
            .at = at,
            .text = icon ? QString() : face,
            .font = font,
            .statusText = status,
            .tooltip = tooltip,
            .image = icon ? face : QString()};
}

ControlDef picture(const QString& label, At at, const QString& resource) {
    return {.kind = ControlKind::Image, .label = label, .at = at, .image = resource};
}

// Each call places one printed line of a heading, so a single column head is made from several
// rows. All of them share one italic grey font.
ControlDef columnHead(const QString& label, At at, const QString& text) {
    return {.kind = ControlKind::Text,
            .label = label,
            .at = at,
            .text = text,
            .font = {.italic = true, .colour = kColumnHead}};
}

// A whole-form shift spinner, bound like an entry by its label without the '?' ("?AX" binds "AX").
// Its range runs symmetrically from -kShiftLimit to kShiftLimit.
ControlDef shift(const QString& label, At at) {
    return {.kind = ControlKind::SpinBox,
            .label = label,
            .at = at,
            .use = label.mid(1),
            .picture = "n-3",
            .fill = kShift,
            .minimum = -kShiftLimit,
            .maximum = kShiftLimit};
}

// Takes the rows by value, stamps each one with the tab label that places it on one side of the
// sheet, and returns them. Rows that never pass through here keep the tab they were built with,
// and that is how the rows from aboveSheet stay off both tabs.
std::vector<ControlDef> onPage(std::vector<ControlDef> rows, const QString& tab) {
    for (ControlDef& row : rows)
        row.tab = tab;
    return rows;
}

// clang-format off
std::vector<ControlDef> frontTop() {
    // The front's head holds the blank's picture, the tool buttons and the four heading lines
    // ?FR3:Z1 to Z4. It also holds the service box: the status combo with its three items fixed
    // here, the search description ?FR3:OPIS, and the check box ?FR3:CHEK. Accepting that check
    // box makes the window show or hide the extra lines.
    return {
        picture("?IMAGE1", {13, 18, 509, 560}, ":/pictures/Forma2F@2x.jpg"),
        button("?BUTTON9", {272, 41, 23, 18}, ":/icons/copy.png", "Копировать в буфер обмена"),
        button("?BUTTON8", {297, 41, 23, 18}, ":/icons/paste.png", "Вставить из буфера обмена"),
        button("?CANCEL", {393, 41, 23, 18}, ":/icons/FIND.ICO", "Выйти без сохранения", "Выйти без сохранения"),
        button("?OK", {418, 41, 23, 18}, ":/icons/save.png", "Сохранить форму (Ctrl+S)", "Сохранить форму"),
        button("?BUTTON7", {443, 41, 23, 18}, "i", "Правила заполнения", {}, {.family = "Book Antiqua", .size = 14, .bold = true, .italic = true, .colour = QColor(0, 64, 128)}),
        text("?STRING2", {66, 55}, "ГОСУДАРСТВЕННАЯ ВЕТЕРИНАРНАЯ СЛУЖБА", {.size = 10, .bold = true, .colour = kGrey}),
        text("?STRING4", {433, 55}, "Форма №2", kCaption),
        group("?GROUP3", {58, 64, 220, 54}, "Текст"),
        group("?GROUP2", {281, 65, 211, 33}, "Служебная информация", kRoseCaption),
        entry("?FR3:Z1", {65, 73, 208, 8}, "s46", kHeadingLine, kMainLine, {}, "[Субъект Российской Федерации]"),
        prompt("?FR3:COMMENT:PROMPT", {285, 75}, "Статус"),
        {.kind = ControlKind::DropCombo, .label = "?FR3:COMMENT", .at = {365, 77, 82, 8}, .use = "FR3:COMMENT", .picture = "s9", .fill = kServiceLine, .tooltip = "Для формирования отчета о выданных документах", .items = {"Выдано", "Испорчено", "Образец"}},
        text("?STRING24:2", {118, 80}, "(субъект Российской Федерации)", kNote),
        entry("?FR3:Z2", {65, 85, 208, 8}, "s46", kHeadingLine, kMainLine, {}, "[город, район]"),
        prompt("?FR3:OPIS:PROMPT", {285, 86}, "Описание [для поиска]", kRoseCaption),
        entry("?FR3:OPIS", {365, 87, 124, 8}, "s25", {}, kServiceLine),
        text("?STRING24:3", {137, 92}, "(район, город)", kNote),
        entry("?FR3:Z3", {65, 97, 208, 8}, "s46", kHeadingLine, kMainLine, {}, "[наименование учреждения]"),
        {.kind = ControlKind::CheckBox, .label = "?FR3:CHEK", .at = {291, 101}, .use = "FR3:CHEK", .text = "  показать дополнительные строки", .font = kBold},
        text("?STRING24:4", {117, 104}, "(наименование учреждения)", kNote),
        entry("?FR3:Z4", {65, 106, 208, 8}, "s46", kHeadingLine, kMainLine),
        text("?STRING3", {115, 116}, "КОРЕШОК ВЕТЕРИНАРНОГО  СВИДЕТЕЛЬСТВА", {.size = 14, .bold = true, .colour = kGrey}),
    };
}

// The certificate number and the issue date are the only required rows in the table. ?FR3:DAY,
// ?FR3:MES and ?FR3:GOD are reloaded from the record by the window after each date event, and
// dateTyped fills them on screen while ?FR3:DATAV is being typed.
std::vector<ControlDef> numberAndDate() {
    return {
        group("?GROUP1", {43, 126, 243, 25}, "Обязательная информация о свидетельстве", kRoseCaption),
        text("?STRING5", {323, 135, 11, 10}, "от", kCaption),
        entry("?FR3:DAY", {338, 135, 15, 8}, "P##P", kValue, kMainLine, "День", "День"),
        entry("?FR3:MES", {373, 135, 71, 8}, "s8", kValue, kMainLine, "Месяц", "Месяц"),
        entry("?FR3:GOD", {458, 135, 15, 8}, "P##P", kValue, kMainLine, "Год", "Год"),
        button("?CALENDAR", {255, 136, 14, 12}, ":/icons/calendarn.ico", "Дата выдачи"),
        prompt("?FR3:DATAV:PROMPT:2", {56, 138, 11, 11}, "№"),
        required(entry("?FR3:NFORM", {68, 138, 101, 8}, "n_9b", kValue, kServiceLine, "№ свидетельства", "№ свидетельства [обязательная информация]")),
        prompt("?FR3:DATAV:PROMPT", {173, 138, 11, 11}, "от"),
        required(entry("?FR3:DATAV", {188, 138, 63, 8}, "d6.b", kValue, kServiceLine, "Дата выдачи свидетельства", "Дата выдачи [обязательная информация]")),
    };
}

std::vector<ControlDef> body() {
    // The main lines of the blank's text, in print order. Several lines share one fillingRule
    // number as their tooltip; for example, S1 and S2 both show rule 1, and S141, S143 and S144
    // all show rule 8. Rows from extraLine are interleaved among them and start hidden. ?VS_SIM
    // and ?KOL_SIM are the two counters that the window reloads after every counted key.
    return {
        entry("?FR3:S1", {386, 153, 104, 8}, "s20", kValue, kMainLine, "Наименование юл", fillingRule(1)),
        text("?STRING6", {53, 154}, "Я, нижеподписавшийся, выдал настоящее ветернарное свидетельство", kCaption),
        text("?STRING24", {408, 160}, "(наименование", kNote),
        entry("?FR3:S2", {50, 166, 440, 8}, "s91", kValue, kMainLine, "Наименование юл", fillingRule(1)),
        text("?STRING25", {199, 173}, "юридического лица или Ф. И. О. физического лица)", kNote),
        entry("?FR3:S3", {109, 175, 381, 8}, "s81", kValue, kMainLine, "Наименование сырья", fillingRule(2)),
        text("?STRING7", {53, 176}, "в том, что", kCaption),
        extraLine("?FR3:S31", {50, 184, 440, 8}, "s91"),
        text("?STRING26", {225, 187}, "(наименование продукции)", {.size = 7, .italic = true, .colour = kGrey}),
        entry("?FR3:S4", {50, 193, 440, 8}, "s91", kValue, kMainLine, "Наименование сырья", fillingRule(2)),
        extraLine("?FR3:S41", {50, 202, 440, 8}, "s91"),
        entry("?FR3:KOL", {108, 211, 130, 8}, "s27", kValue, kMainLine, "Количество", fillingRule(3)),
        entry("?FR3:UP", {242, 211, 122, 8}, "s25", kValue, kMainLine, "Упаковка", "Упаковка"),
        entry("?FR3:MK", {368, 211, 122, 8}, "s25", kValue, kMainLine, "Маркировка", "Маркировка"),
        text("?STRING8", {53, 212}, "в количестве", kCaption),
        text("?STRING27:3", {386, 216}, "(маркировка)", kNote),
        text("?STRING27", {148, 217}, "(мест, штук, кг)", kNote),
        text("?STRING27:2", {268, 217}, "(упаковка)", kNote),
        entry("?FR3:S5", {123, 220, 367, 8}, "s77", kValue, kMainLine, "Происхождение", fillingRule(4)),
        text("?STRING9", {53, 222}, "выработанная", kCaption),
        extraLine("?FR3:S71", {50, 229, 440, 8}, "s91"),
        text("?STRING27:4", {233, 230}, "(наименование предприятия, Ф. И. О. владельца,", kNote),
        entry("?FR3:S7", {50, 238, 351, 8}, "s71", kValue, kMainLine, {}, fillingRule(4)),
        entry("?FR3:DATAVUR", {403, 238, 86, 8}, "s44", {}, kMainLine, {}, "Дата выработки"),
        text("?STRING27:5", {198, 244}, "адрес)", kNote),
        text("?STRING27:6", {390, 244}, "(дата выработки)", kNote),
        extraLine("?FR3:S72", {50, 247, 440, 8}, "s91"),
        text("?STRING10", {53, 253}, "подвергнута ветеринарно-санитарной экспертизе в полном объёме", kCaption),
        text("?STRING1", {499, 257, 5, 13}, "|", {.size = 12, .bold = true, .colour = kRose}),
        entry("?VS_SIM", {478, 258, 19, 11}, "n2b", {.size = 14, .bold = true, .colour = QColor(0, 128, 64)}, kCounter, {}, "Можно ввести [символов]"),
        entry("?KOL_SIM", {504, 258, 19, 11}, "n2b", {.size = 14, .bold = true, .colour = QColor(0, 169, 251)}, kCounter, {}, "Осталось ввести [символов]"),
        text("?STRING11", {53, 265}, "изготовлена из сырья, прошедшего ветеринарно-санитарную экспертизу (ненужное зачеркнуть)", kCaption),
        entry("?FR3:S8", {159, 278, 331, 8}, "s69", kValue, kMainLine, "Признано годным", fillingRule(5)),
        text("?STRING12", {53, 279}, "и признана годной для", kCaption),
        text("?STRING27:7", {214, 285}, "(реализация без ограничений, с ограничением - указать причины)", kNote),
        entry("?FR3:S10", {47, 293, 443, 8}, "s91", kValue, kMainLine, {}, fillingRule(5)),
        text("?STRING27:8", {194, 300}, "(или переработка согласно правилам санветэкспертизы)", kNote),
        entry("?FR3:S11", {110, 306, 380, 8}, "s80", kValue, kMainLine, {}, fillingRule(6)),
        text("?STRING13", {53, 308}, "выходит из", kCaption),
        text("?STRING27:9", {233, 313}, "(адрес и местонахождения продукции)", kNote),
        entry("?FR3:S13", {134, 317, 356, 8}, "s75", kValue, kMainLine, {}, fillingRule(7)),
        text("?STRING14", {53, 319}, "и направляется", kCaption),
        extraLine("?FR3:S143", {273, 326, 217, 8}, "s45", fillingRule(8)),
        text("?STRING27:10", {194, 327}, "(вид тарспорта, маршрут следования, условия переработки)", kNote),
        entry("?FR3:S14", {61, 335, 195, 8}, "s40", kValue, kMainLine, {}, fillingRule(9)),
        entry("?FR3:S141", {273, 335, 217, 8}, "s45", kValue, kMainLine, {}, fillingRule(8)),
        text("?STRING15", {53, 336, 11, 10}, "в", kCaption),
        text("?STRING15:2", {257, 336, 11, 10}, "по", kCaption),
        text("?STRING27:11", {86, 341}, "(наименование и адрес получателя)", kNote),
        extraLine("?FR3:S142", {61, 344, 195, 8}, "s40"),
        extraLine("?FR3:S144", {273, 344, 217, 8}, "s45", fillingRule(8)),
        text("?STRING17", {53, 352}, "Продукция подвергнута дополнительным лабораторным исследованиям", kCaption),
        entry("?FR3:S15", {389, 353, 101, 8}, "s20", kValue, kMainLine, {}, fillingRule(10)),
        text("?STRING27:13", {413, 356}, "(наименование", kNote),
        extraLine("?FR3:S151", {47, 363, 443, 8}, "s91"),
        entry("?FR3:S16", {47, 372, 443, 8}, "s91", kValue, kMainLine, {}, fillingRule(10)),
        extraLine("?FR3:S161", {47, 381, 443, 8}, "s91"),
        text("?STRING18", {53, 389}, "ОСОБЫЕ ОТМЕТКИ", kCaption),
        entry("?FR3:S17", {131, 390, 359, 8}, "s73", kValue, kMainLine, {}, fillingRule(11)),
        entry("?FR3:S18", {50, 399, 440, 8}, "s91", kValue, kMainLine, {}, fillingRule(11)),
        text("?STRING27:15", {230, 404}, "(указывается эпизоотическое благополучие местности,", kNote),
        entry("?FR3:S19", {50, 409, 440, 8}, "s91", kValue, kMainLine, {}, fillingRule(11)),
        text("?STRING27:17", {211, 414}, "перечисляются номера клейм и др.)", kNote),
        extraLine("?FR3:S191", {50, 419, 440, 8}, "s91"),
        text("?STRING19", {53, 430}, "Транспортное средство очищено и продезинфицировано.", kCaption),
        text("?STRING20", {53, 441}, "Свидетельство предъявляется для контроля при погрузке, в пути следования и передаётся", kCaption),
        text("?STRING21", {53, 451}, " грузополучателю. Копии свидетельства недействительны.", kCaption),
    };
}

std::vector<ControlDef> signatures() {
    // There are two signature columns: received on the left and issued on the right. Only the
    // right column's entries, ?FR3:P3 and ?FR3:P4, carry status and tooltip texts.
    return {
        text("?STRING22", {61, 497}, "Ветеринарное свидетельство получил", kCaption),
        text("?STRING22:2", {309, 498}, "Ветеринарное свидетельство выдал", kCaption),
        entry("?FR3:P1", {54, 513, 183, 8}, "s32", kValue, kServiceLine),
        entry("?FR3:P3", {299, 513, 183, 8}, "s32", kValue, kServiceLine, "подпись и полное наименование должности", "подпись и полное наименование должности"),
        text("?STRING27:18", {75, 521}, "(подпись и полное наименование должности)", kNote),
        text("?STRING27:21", {328, 521}, "(подпись и полное наименование должности)", kNote),
        entry("?FR3:P2", {54, 531, 183, 8}, "s32", kValue, kServiceLine),
        entry("?FR3:P4", {299, 531, 183, 8}, "s32", kValue, kServiceLine, "фамилия, инициалы", "фамилия, инициалы"),
        text("?STRING27:19", {103, 540}, "(фамилия, инициалы)", kNote),
        text("?STRING27:20", {356, 540}, "(фамилия, инициалы)", kNote),
    };
}

std::vector<ControlDef> backPictures() {
    // The back's picture of the blank comes first, followed by two narrow strips along its left
    // and top edges.
    return {
        picture("?IMAGE2", {11, 21, 511, 554}, ":/pictures/Forma2_2F@2x.jpg"),
        picture("?IMAGE6", {13, 22, 15, 552}, ":/pictures/L_g.jpg"),
        picture("?IMAGE5", {14, 22, 508, 15}, ":/pictures/L_v.jpg"),
    };
}

std::vector<ControlDef> columnHeads() {
    // The rows are ordered by vertical position rather than by column, so one head's words are
    // spread through the list. Within a column, the label suffixes run in order from top to
    // bottom; for example, :13 to :18 are the words placed between x 232 and x 250.
    return {
        columnHead("?STRING51:13", {236, 87}, "Кол-во изъятых"),
        columnHead("?STRING51", {94, 88}, "Дата"),
        columnHead("?STRING51:19", {316, 90}, "Кол-во продуктов,"),
        columnHead("?STRING51:24", {411, 90}, "Подпись"),
        columnHead("?STRING51:10", {165, 91}, "Осмотрено"),
        columnHead("?STRING51:14", {232, 94}, "продуктов, сырья,"),
        columnHead("?STRING51:2", {73, 96}, "и наименование"),
        columnHead("?STRING51:20", {340, 97}, "сырья,"),
        columnHead("?STRING51:25", {394, 97}, "должностного лица,"),
        columnHead("?STRING51:11", {165, 99}, "продуктов,"),
        columnHead("?STRING51:15", {246, 101}, "в т. ч. из-за"),
        columnHead("?STRING51:21", {327, 102}, "разрешенных"),
        columnHead("?STRING51:3", {82, 103}, "пункта, где"),
        columnHead("?STRING51:26", {395, 105}, "производившего"),
        columnHead("?STRING51:12", {175, 107}, "сырья"),
        columnHead("?STRING51:16", {250, 108}, "недобро-"),
        columnHead("?STRING51:4", {82, 109, 41, 10}, "проводился"),
        columnHead("?STRING51:22", {324, 109}, "к дальнейшему"),
        columnHead("?STRING51:27", {413, 113}, "осмотр"),
        columnHead("?STRING51:5", {75, 115}, "ветеринарный"),
        columnHead("?STRING51:17", {234, 115}, "качественности,"),
        columnHead("?STRING51:23", {329, 117}, "следованию"),
        columnHead("?STRING51:6", {73, 121}, "осмотр (изъятие)"),
        columnHead("?STRING51:28", {410, 121}, "и печать"),
        columnHead("?STRING51:18", {246, 122}, "порчи и др."),
        columnHead("?STRING51:29", {153, 126}, "мест"),
        columnHead("?STRING51:35", {196, 126}, "вес"),
        columnHead("?STRING51:7", {79, 128}, "(П - погрузка,"),
        columnHead("?STRING51:31", {237, 131}, "мест"),
        columnHead("?STRING51:36", {277, 131}, "вес"),
        columnHead("?STRING51:33", {317, 131}, "мест"),
        columnHead("?STRING51:37", {357, 131}, "вес"),
        columnHead("?STRING51:30", {151, 132}, "(штук)"),
        columnHead("?STRING51:8", {79, 133}, "Т - транзит,"),
        columnHead("?STRING51:32", {235, 136}, "(штук)"),
        columnHead("?STRING51:34", {315, 136}, "(штук)"),
        columnHead("?STRING51:9", {79, 139}, "В - выгрузка)"),
    };
}

std::vector<ControlDef> aboveSheet() {
    // Captions and spinners above the sheet that shift the whole form. Each spinner sits between
    // its direction caption and its unit. These rows get no tab, and ?AX and ?AY close the focus
    // order.
    return {
        text("?STRING76:3", {160, 6}, "Сдвинуть всю форму:", {.colour = QColor(0, 128, 64)}),
        text("?STRING76", {245, 6}, "[влево (-) / вправо (+)]", {.colour = QColor(0, 64, 64)}),
        shift("?AX", {327, 6, 25, 10}),
        text("?STRING78", {357, 6}, "[мм]", {.colour = QColor(0, 128, 64)}),
        text("?STRING76:2", {384, 6}, "[вверх (-) / вниз (+)]", {.colour = QColor(0, 64, 64)}),
        shift("?AY", {457, 6, 25, 10}),
        text("?STRING78:2", {487, 6}, "[мм]", {.colour = QColor(0, 128, 64)}),
    };
}
// clang-format on

// Six rows of seven cells: the date or place of an inspection on the way,
// then places and weight inspected, seized and let through.
std::vector<ControlDef> inspectionCells() {
    // The numeric cells start one unit after the first cell ends (70 + 75 = 145, so the first
    // starts at 146). After that they step by 42 and then by 41, and each cell is 40 wide.
    const std::array<int, 6> cellX = {146, 188, 229, 270, 311, 352};
    // The first cell's tooltip repeats every three rows, chosen by row % 3. Rows 0 and 3 get the
    // first tip, rows 1 and 4 the second, and rows 2 and 5 the third.
    const std::array<QString, 3> firstCellTips = {"Дата", "Наименование пункта",
                                                  "П - погрузка\nТ - транзит\nВ - выгрузка"};
    // Every cell in the table, the first and the numeric ones alike, is bold and uses the
    // main-line fill.
    const ControlFont cell{.bold = true};
    std::vector<ControlDef> rows;
    for (int row = 0; row < 6; ++row) {
        // Row r sits at y = 158 + 9r, so row 0 is at 158 and row 5 is at 203. The step is one unit
        // more than the cell height of 8.
        const int y = 158 + 9 * row;
        // The first cell's label is ?FR3:S2 followed by the row number, giving ?FR3:S20 to
        // ?FR3:S25. Its six neighbours append 1 to 6 to that label; for example, row 3 and column
        // 0 give ?FR3:S231. These are the labels that focusOrder() lists for the back.
        const QString first = QStringLiteral("?FR3:S2%1").arg(row);
        rows.push_back(
            entry(first, {70, y, 75, 8}, "s15", cell, kMainLine, {}, firstCellTips[row % 3]));
        for (int column = 0; column < 6; ++column)
            rows.push_back(entry(first + QString::number(column + 1), {cellX[column], y, 40, 8},
                                 "s10", cell, kMainLine));
    }
    // Returns 42 rows (6 rows of 7 cells), none of them with a tab until controls() passes them
    // through onPage.
    return rows;
}

// Copies the elements of rows onto the end of table, so the table keeps the order in which the
// parts were built.
void append(std::vector<ControlDef>& table, std::vector<ControlDef> rows) {
    table.insert(table.end(), rows.begin(), rows.end());
}

}  // namespace

std::vector<ControlDef> controls() {
    // The sheet row comes first, and both tab rows name it in their tab field, which places the
    // tabs on the sheet. Every later row names one of the tabs, except the rows from aboveSheet.
    std::vector<ControlDef> table = {
        {.kind = ControlKind::Sheet, .label = "?SHEET1", .at = {5, 3, 521, 578}},
        {.kind = ControlKind::Tab, .label = "?TAB1", .text = "Лицевая сторона", .tab = "?SHEET1"},
        {.kind = ControlKind::Tab, .label = "?TAB2", .text = "Обратная сторона", .tab = "?SHEET1"},
    };
    // The braced lists hold function pointers, which are called in the order written. The table
    // therefore keeps the front before the back, and each part's rows in their written order.
    for (auto* part : {frontTop, numberAndDate, body, signatures})
        append(table, onPage(part(), "?TAB1"));
    for (auto* part : {backPictures, columnHeads, inspectionCells})
        append(table, onPage(part(), "?TAB2"));
    // Appended last and not passed through onPage, so these rows belong to no tab.
    append(table, aboveSheet());
    return table;
}

const QStringList& focusOrder() {
    // The tab order across both sides, built once on the first call and returned by reference from
    // then on. It mostly runs down the screen, but it interleaves the head's lines with its
    // buttons. It walks the back's cells row by row: the first cell, then the cells suffixed 1 to
    // 6. Pictures, text, prompts and group boxes are not listed.
    static const QStringList order = {
        // clang-format off
        "?FR3:NFORM", "?FR3:OPIS", "?FR3:Z1", "?OK", "?BUTTON7", "?CANCEL", "?FR3:Z2", "?BUTTON9",
        "?BUTTON8", "?FR3:Z3", "?FR3:CHEK", "?FR3:Z4", "?FR3:DAY", "?FR3:MES", "?FR3:GOD",
        "?FR3:S1", "?FR3:S2", "?FR3:S3", "?FR3:S31", "?FR3:S4", "?FR3:S41", "?FR3:KOL", "?FR3:UP",
        "?FR3:MK", "?FR3:S5", "?FR3:S71", "?FR3:S7", "?FR3:DATAVUR", "?FR3:S72", "?VS_SIM",
        "?KOL_SIM", "?FR3:S8", "?FR3:S10", "?FR3:S11", "?FR3:S13", "?FR3:S143", "?FR3:S14",
        "?FR3:S141", "?FR3:S142", "?FR3:S144", "?FR3:S15", "?FR3:S151", "?FR3:S16", "?FR3:S161",
        // The special marks go S19 before S18, and the issue date sits among the signatures.
        "?FR3:S17", "?FR3:S19", "?FR3:S18", "?FR3:S191", "?FR3:COMMENT", "?FR3:P1", "?FR3:DATAV",
        "?CALENDAR", "?FR3:P3", "?FR3:P2", "?FR3:P4",
        "?FR3:S20", "?FR3:S201", "?FR3:S202", "?FR3:S203", "?FR3:S204", "?FR3:S205", "?FR3:S206",
        "?FR3:S21", "?FR3:S211", "?FR3:S212", "?FR3:S213", "?FR3:S214", "?FR3:S215", "?FR3:S216",
        "?FR3:S22", "?FR3:S221", "?FR3:S222", "?FR3:S223", "?FR3:S224", "?FR3:S225", "?FR3:S226",
        "?FR3:S23", "?FR3:S231", "?FR3:S232", "?FR3:S233", "?FR3:S234", "?FR3:S235", "?FR3:S236",
        "?FR3:S24", "?FR3:S241", "?FR3:S242", "?FR3:S243", "?FR3:S244", "?FR3:S245", "?FR3:S246",
        "?FR3:S25", "?FR3:S251", "?FR3:S252", "?FR3:S253", "?FR3:S254", "?FR3:S255", "?FR3:S256",
        "?AX", "?AY",
        // clang-format on
    };
    return order;
}

const QStringList& additionalLines() {
    // Exactly the ten rows made by extraLine. The window shows or hides all of them on opening,
    // when ?FR3:CHEK is accepted, and after the other record is shown, so any new extraLine row
    // needs its label here as well.
    static const QStringList lines = {"?FR3:S31",  "?FR3:S41",  "?FR3:S71",  "?FR3:S72",
                                      "?FR3:S142", "?FR3:S143", "?FR3:S144", "?FR3:S151",
                                      "?FR3:S161", "?FR3:S191"};
    return lines;
}

}  // namespace UpdateForma2Layout
