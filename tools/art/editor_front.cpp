#include "art/editor_front.h"

#include <QPainter>
#include <algorithm>
#include <vector>

#include "art/print_pictures.h"
#include "art/print_sheet.h"
#include "art/print_values.h"

namespace EditorFront {

namespace {

constexpr QRectF kPictureBox{7, 20, 435, 405};

// The top of each main line's boxes in the editor's dialog units. Across,
// the page is stretched evenly; down, each of these lines goes to its row
// and the page between two of them is stretched to fit, so the additional
// lines and the captions stay between their neighbours.
struct Row {
    const char* value;
    double top;
};
const Row kRows[] = {
    {"Z1", 57},   {"Z2", 66},   {"Z3", 75},    {"Z4", 84},   {"DAY", 104},
    {"S1", 115},  {"S2", 125},  {"S3", 135},   {"S4", 145},  {"KOL", 155},
    {"S5", 165},  {"S7", 175},  {"S8", 205},   {"S10", 217}, {"S11", 227},
    {"S13", 237}, {"S14", 246}, {"S15", 256},  {"S16", 266}, {"S17", 277},
    {"S18", 287}, {"S19", 297}, {"S191", 307}, {"P1", 381},  {"P2", 394},
};

struct Anchor {
    double mm;     // on the page
    double units;  // in the editor
};

// Below the receiver's lines the page holds only "М. П." and paper: its last
// words keep their height, the empty paper gives the room.
constexpr Anchor kLastWords{275, 418};

// Where the editor's rows take the page, from its top edge to its bottom.
std::vector<Anchor> anchors() {
    const std::vector<PrintValues::Value> values = PrintValues::front();
    std::vector<Anchor> result{{0, kPictureBox.top()}};
    for (const Row& row : kRows) {
        const auto value = std::find_if(values.begin(), values.end(), [&](const auto& v) {
            return v.name == QLatin1String(row.value);
        });
        result.push_back({value->box.top(), row.top});
    }
    result.push_back(kLastWords);
    result.push_back({PrintSheet::kPaper.height(), kPictureBox.bottom()});
    return result;
}

double toPictureY(double units) {
    return (units - kPictureBox.top()) / kPictureBox.height() * kSize.height();
}

}  // namespace

QImage draw() {
    const QImage page = PrintPictures::drawFront();
    const double pixelsPerMm = page.height() / PrintSheet::kPaper.height();
    QImage picture(kSize, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const std::vector<Anchor> bands = anchors();
    for (size_t i = 0; i + 1 < bands.size(); ++i) {
        const QRectF from(0, bands[i].mm * pixelsPerMm, page.width(),
                          (bands[i + 1].mm - bands[i].mm) * pixelsPerMm);
        const QRectF to(0, toPictureY(bands[i].units), kSize.width(),
                        toPictureY(bands[i + 1].units) - toPictureY(bands[i].units));
        painter.drawImage(to, page, from);
    }
    return picture;
}

}  // namespace EditorFront
