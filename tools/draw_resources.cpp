// Draws the program's pictures and icons into the resources folder:
//   draw_resources RESOURCES_DIR
// writes RESOURCES_DIR/pictures/*.jpg, RESOURCES_DIR/icons/*.png and the
// desktop menu's icon RESOURCES_DIR/desktop/hicolor/<N>x<N>/apps/vetdocs.png.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QTextStream>
#include <functional>

#include "art/blank_sides.h"
#include "art/editor_back.h"
#include "art/editor_front.h"
#include "art/icons.h"
#include "art/print_pictures.h"
#include "art/rulers.h"
#include "art/tiles.h"

namespace {

// Photographic quality is plenty for the blank's line work; the tiles are
// so small that a finer setting costs nothing and keeps them seamless.
constexpr int kPictureQuality = 85;
constexpr int kTileQuality = 95;

// One JPEG to produce: its file name within the pictures folder, the function that draws it on
// demand, and the quality passed to the writer.
struct Picture {
    const char* file;
    std::function<QImage()> draw;
    int quality;
};

// Writes through QImageWriter so that quality and write options can be set; the PNG callers pass
// -1, which leaves the writer's default. A failure is reported with the path and the writer's own
// error text and returned as false rather than ending the run.
bool save(const QImage& image, const QString& path, const char* format, int quality,
          QTextStream& err) {
    QImageWriter writer(path, format);
    writer.setQuality(quality);
    writer.setOptimizedWrite(true);
    writer.setProgressiveScanWrite(true);
    if (writer.write(image)) return true;
    err << "cannot write " << path << ": " << writer.errorString() << "\n";
    return false;
}

bool drawPictures(const QDir& folder, QTextStream& err) {
    // Each @2x entry draws the same side as its plain neighbour, passing 2 where the other passes
    // 1.
    const Picture pictures[] = {
        {"Forma2F.jpg", [] { return BlankSides::drawFront(1); }, kPictureQuality},
        {"Forma2F@2x.jpg", [] { return BlankSides::drawFront(2); }, kPictureQuality},
        {"Forma2_2F.jpg", [] { return BlankSides::drawBack(1); }, kPictureQuality},
        {"Forma2_2F@2x.jpg", [] { return BlankSides::drawBack(2); }, kPictureQuality},
        {"Forma2F_print.jpg", PrintPictures::drawFront, kPictureQuality},
        {"Forma2K_print.jpg", PrintPictures::drawCounterfoil, kPictureQuality},
        {"Forma2_2F_print.jpg", PrintPictures::drawBack, kPictureQuality},
        {"Forma2F_nastr.jpg", EditorFront::draw, kPictureQuality},
        {"Forma2_2F_nastr.jpg", EditorBack::draw, kPictureQuality},
        {"Forma2_zast.jpg", BlankSides::drawMiniature, kPictureQuality},
        {"L_g.jpg", Rulers::drawVertical, kPictureQuality},
        {"L_v.jpg", Rulers::drawHorizontal, kPictureQuality},
        {"fon_nnn.jpg", Tiles::drawWindowTile, kTileQuality},
        {"fon_b.jpg", Tiles::drawDatabaseTile, kTileQuality},
    };
    // Accumulated with &= so that one unwritable file does not stop the rest: every failure is
    // reported, and the result is false if any write failed.
    bool ok = true;
    for (const Picture& picture : pictures) {
        ok &= save(picture.draw(), folder.filePath(QString::fromLatin1(picture.file)), "JPG",
                   picture.quality, err);
    }
    return ok;
}

bool drawIcons(const QDir& folder, QTextStream& err) {
    bool ok = true;
    // All icons are drawn before the first is written, and each file is named from its alias by
    // fileNameFor.
    for (const Icons::Icon& icon : Icons::drawAll()) {
        ok &= save(icon.image, folder.filePath(Icons::fileNameFor(icon.alias)), "PNG", -1, err);
    }
    return ok;
}

// The sizes desktops ask an icon theme for: menus, panels, launchers.
constexpr int kThemeSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

bool drawThemeIcons(const QDir& hicolor, QTextStream& err) {
    bool ok = true;
    for (const int pixels : kThemeSizes) {
        // For 48 pixels this gives "48x48/apps", so the file lands at
        // hicolor/48x48/apps/vetdocs.png.
        const QString apps = QStringLiteral("%1x%1/apps").arg(pixels);
        if (!hicolor.mkpath(apps)) {
            err << "cannot create " << hicolor.filePath(apps) << "\n";
            // Unlike a failed write, a folder that cannot be made ends the loop at once, skipping
            // the remaining sizes.
            return false;
        }
        ok &= save(Icons::drawApplication(pixels), hicolor.filePath(apps + "/vetdocs.png"), "PNG",
                   -1, err);
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    // Qt needs a QGuiApplication to exist before painting text into a QImage, so it is built
    // before any drawing.
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    // The list includes the program name, so a size of 2 means exactly one folder; exit code 2
    // marks misuse, 1 marks failure.
    if (args.size() != 2) {
        err << "usage: draw_resources RESOURCES_DIR\n";
        return 2;
    }
    const QDir root(args[1]);
    if (!root.mkpath(QStringLiteral("pictures")) || !root.mkpath(QStringLiteral("icons")) ||
        !root.mkpath(QStringLiteral("desktop/hicolor"))) {
        err << "cannot create the folders under " << args[1] << "\n";
        return 1;
    }
    // Bitwise & instead of && makes all three stages run even after an earlier one fails.
    const bool ok = drawPictures(QDir(root.filePath(QStringLiteral("pictures"))), err) &
                    drawIcons(QDir(root.filePath(QStringLiteral("icons"))), err) &
                    drawThemeIcons(QDir(root.filePath(QStringLiteral("desktop/hicolor"))), err);
    return ok ? 0 : 1;
}
