/*
 * Builds the two certificate list layouts from shared pieces. listLayout sets the page, font,
 * count footer and page numbering, headingBand gives an empty heading that period and byQuery fill
 * with their own titles, and detailBand lays out the five lines of one certificate, placed by
 * DetailPlaces. Detail fields read the certificate buffer through a captured reference each time
 * they are evaluated, so the buffer passed in must outlive the returned layout. Heading values are
 * copied in once and stay fixed for the whole report.
 */
#include "reports/certificate_report_layout.h"

#include <optional>

#include "data/forma3.h"

namespace CertificateReportLayout {

namespace {

const QColor kGrey(128, 128, 128);

// Every text in both reports uses this family; size is in points, and bold and colour default to
// plain black.
FontSpec arialCyr(double size, bool bold = false, QColor colour = Qt::black) {
    FontSpec font;
    font.family = QStringLiteral("Arial CYR");
    font.pointSize = size;
    font.bold = bold;
    font.color = colour;
    return font;
}

// The name is read as Latin-1 but the text as UTF-8, since the captions are Cyrillic literals.
TextControl label(const char* name, QPointF at, const char* text, FontSpec font) {
    return TextControl::label(QString::fromLatin1(name), at, QString::fromUtf8(text))
        .withFont(std::move(font));
}

// The control is named after the buffer field with a leading '?', so a field whose qualified name
// is X becomes ?X. The lambda holds the buffer by reference and the index by value, so it reads
// whatever record the buffer holds when printed.
TextControl field(const RecordBuffer& certificate, int index, QPointF at, const char* picture,
                  FontSpec font) {
    return TextControl::field(certificate.layout().qualifiedName(index).prepend(u'?'), at,
                              QString::fromLatin1(picture),
                              [&certificate, index] { return certificate.value(index); })
        .withFont(std::move(font));
}

// Unlike field, the value is moved into the lambda and printed as it was when the layout was
// built.
TextControl fixedValue(const char* name, QPointF at, const char* picture, QVariant value,
                       FontSpec font) {
    return TextControl::field(QString::fromLatin1(name), at, QString::fromLatin1(picture),
                              [value = std::move(value)] { return value; })
        .withFont(std::move(font));
}

BoxControl box(const char* name, QRectF rect, bool rounded = false) {
    return BoxControl{QString::fromLatin1(name), rect, rounded};
}

// Where the two reports' detail bands differ.
struct DetailPlaces {
    double dateX;
    double personsX;
    double personsWidth;
};

// Five lines four units apart, at y 0, 4, 8, 12 and 16, with a rule at 19 closing the 20-high
// band. The persons' column must end where the rule does: the rule runs from x 2 for 182 to x 184,
// and both callers keep personsX + personsWidth at 184 (151 + 33 and 155 + 29).
Band detailBand(const RecordBuffer& r, const DetailPlaces& places) {
    Band band;
    band.size = QSizeF(190, 20);
    band.add(field(r, FR3::NFORM, {4, 0}, "n_9b", arialCyr(8)).aligned(TextAlign::Right));
    band.add(
        field(r, FR3::DATAV, {places.dateX, 0}, "d6.b", arialCyr(8)).aligned(TextAlign::Right));
    band.add(field(r, FR3::S2, {49, 0}, "s91", arialCyr(7)).withSize(101, 5));
    band.add(field(r, FR3::P4, {places.personsX, 0}, "s32", arialCyr(7))
                 .withSize(places.personsWidth, 5));
    band.add(field(r, FR3::S3, {49, 4}, "s91", arialCyr(7, true)).withSize(95, 5));
    band.add(field(r, FR3::P2, {places.personsX, 4}, "s32", arialCyr(7))
                 .withSize(places.personsWidth, 5));
    band.add(field(r, FR3::KOL, {49, 8}, "s27", arialCyr(7, true)).withSize(33, 5));
    band.add(field(r, FR3::UP, {83, 8}, "s25", arialCyr(7)).withSize(30, 5));
    band.add(field(r, FR3::MK, {115, 8}, "s25", arialCyr(7)).withSize(30, 5));
    band.add(field(r, FR3::S11, {49, 12}, "s80", arialCyr(7)).withSize(101, 5));
    band.add(field(r, FR3::S13, {49, 16}, "s75", arialCyr(7)).withSize(101, 5));
    band.add(LineControl::horizontal(QStringLiteral("?LINE1"), {2, 19}, 182));
    return band;
}

// The ?KLIST count sits inside the ?BOX2 frame, which spans x 104 to 183.
Band countFooter() {
    Band band;
    band.size = QSizeF(190, 8);
    band.add(box("?BOX2", QRectF(104, 1, 79, 6)));
    band.add(label("?STRING10", {108, 2}, "Выдано документов \"Форма №2\":", arialCyr(8)));
    band.add(TextControl::count(QStringLiteral("?KLIST"), {161, 2}, QStringLiteral("n_6b"))
                 .withFont(arialCyr(8))
                 .aligned(TextAlign::Right));
    return band;
}

// At y 10 with height 19 the heading ends at 29, just above the detail area that listLayout starts
// at 30.
Band headingBand() {
    Band band;
    band.pos = QPointF(10, 10);
    band.size = QSizeF(190, 19);
    return band;
}

// The frames of the recipient's and the persons' columns, where the heading
// has a frame for each column.
struct ColumnFrames {
    std::optional<BoxControl> recipient;
    std::optional<BoxControl> persons;
};

// The two-line column heading.
void addColumnHeading(Band& band, double personsX, const ColumnFrames& frames) {
    // Captions sit on two lines, y 9 and 13. A frame is added only when the caller supplies one,
    // so period, passing none, keeps its single ?BOX1 around the whole row.
    band.add(label("?STRING16", {12, 9}, "№", arialCyr(8)));
    band.add(label("?STRING16:3", {30, 9}, "Дата", arialCyr(8)));
    if (frames.recipient) band.add(*frames.recipient);
    band.add(label("?STRING16:5", {91, 9}, "Кому / куда", arialCyr(8)));
    if (frames.persons) band.add(*frames.persons);
    band.add(label("?STRING16:6", {personsX, 9}, "Кто выдал/получил", arialCyr(8)));
    band.add(label("?STRING16:2", {4, 13}, "свидетельства", arialCyr(8)));
    band.add(label("?STRING16:4", {30, 13}, "выдачи", arialCyr(8)));
}

// The page common to both reports; each report then sets its own pageHeader and detail band.
ReportLayout listLayout(QString title) {
    ReportLayout layout;
    layout.title = std::move(title);
    layout.detailArea = QRectF(10, 30, 190, 260);
    layout.font = arialCyr(10);
    layout.groupFooter = countFooter();
    // Above the heading, ending where its frames end: the margin above is
    // the only room that every printer prints and nothing else uses.
    layout.numbering = label("?PAGE", {145, 5}, "Лист %1 из %2", arialCyr(7))
                           .withSize(50, 4)
                           .aligned(TextAlign::Right);
    return layout;
}

}  // namespace

ReportLayout period(const RecordBuffer& certificate, const PeriodHeading& heading) {
    // The status goes in parentheses at x 115 and 133, and the from and to day numbers go at 145
    // and 165.
    ReportLayout layout = listLayout(QStringLiteral("Отчёт о выданных документах"));
    Band band = headingBand();
    band.add(label("?STRING1", {63, 1}, "Отчёт о документах \"Форма №2\"", arialCyr(9, true)));
    band.add(label("?STRING13", {115, 1}, "(", arialCyr(9)));
    band.add(
        fixedValue("?COMMENT", {116, 1}, "s9", heading.status, arialCyr(8)).opaqueBackground());
    band.add(label("?STRING15", {133, 1}, ")", arialCyr(9)));
    band.add(fixedValue("?D1", {145, 1}, "d6.b", heading.from, arialCyr(8))
                 .aligned(TextAlign::Right)
                 .opaqueBackground());
    band.add(fixedValue("?D2", {165, 1}, "d6.b", heading.to, arialCyr(8))
                 .aligned(TextAlign::Right)
                 .opaqueBackground());
    band.add(box("?BOX1", QRectF(2, 9, 182, 10)));
    addColumnHeading(band, 150, {});
    layout.pageHeader = std::move(band);
    // Date at 28, persons' column from 151 for 33, ending at 184.
    layout.detail = detailBand(certificate, {28, 151, 33});
    return layout;
}

ReportLayout byQuery(const RecordBuffer& certificate, const QString& query) {
    ReportLayout layout = listLayout(QStringLiteral("Отчёт по условию фильтра"));
    Band band = headingBand();
    band.add(label("?STRING1", {63, 1},
                   "Отчёт о выданных, подготовленных и испорченных документах \"Форма №2\"",
                   arialCyr(8, true)));
    band.add(box("?BOX1", QRectF(2, 9, 42, 10), true));
    band.add(label("?STRING1:2", {63, 5}, "[произвольный по запросу]", arialCyr(7)));
    // The query shows in grey between two 4-wide brackets: centred over 82 units from 97, it ends
    // at 179, where the closing bracket begins.
    band.add(label("?STRING1:3", {95, 5}, "[", arialCyr(7, false, kGrey)).withSize(4, 4));
    band.add(fixedValue("?ZAPROS", {97, 5}, "s60", query, arialCyr(7, false, kGrey))
                 .withSize(82, 4)
                 .aligned(TextAlign::Centre)
                 .opaqueBackground());
    band.add(label("?STRING1:4", {179, 5}, "]", arialCyr(7, false, kGrey)).withSize(4, 4));
    // Three rounded frames split the heading row at x 2–44, 47–148 and 151–185; the last two go in
    // with their captions.
    addColumnHeading(band, 153,
                     {box("?BOX1:2", QRectF(47, 9, 101, 10), true),
                      box("?BOX1:3", QRectF(151, 9, 34, 10), true)});
    layout.pageHeader = std::move(band);
    layout.detail = detailBand(certificate, {27, 155, 29});
    return layout;
}

}  // namespace CertificateReportLayout
