/*
 * Tests SettingsFile, a section/key store kept in an INI-style file, and WindowPlacement, which
 * saves and restores window geometry through it. The SettingsFile cases cover values surviving
 * into a new instance, concurrent writers, a missing file, and a damaged file that is set aside
 * under a ".damaged" name only when a value is first read. The WindowPlacement cases cover
 * top-level and MDI-child geometry, falling back to the default size when values are absent or not
 * numbers, keeping extreme values on the screen, and the pure helpers fittedInto and pulledOnto
 * checked against fixed rectangles.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <thread>

#include "runtime/ui/settings_file.h"
#include "runtime/ui/window_placement.h"
#include "support/temp_folder.h"

namespace {

// ASSERT_TRUE inside a void helper only returns from the helper. A failed open is reported, but
// the calling test keeps running.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as empty bytes, so a later comparison fails instead of
    // the test stopping.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(SettingsFileTest, ValuesSurviveTheNextRun) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("vetdocs.INI"));
    {
        SettingsFile settings(path);
        settings.setValue(QStringLiteral("BrowseFormf2"), QStringLiteral("Query1"),
                          QStringLiteral("UPPER(FR3:S2) = 'ООО «Нива»'"));
        settings.setValue(QStringLiteral("Main"), QStringLiteral("Width"), 800);
        ASSERT_TRUE(settings.sync());
    }
    SettingsFile again(path);
    EXPECT_EQ(again.value(QStringLiteral("BrowseFormf2"), QStringLiteral("Query1")).toString(),
              QStringLiteral("UPPER(FR3:S2) = 'ООО «Нива»'"));
    EXPECT_EQ(again.value(QStringLiteral("Main"), QStringLiteral("Width")).toInt(), 800);
    // keys lists only "Width": the section holds exactly what was set in it.
    EXPECT_EQ(again.keys(QStringLiteral("Main")), QStringList{QStringLiteral("Width")});
    EXPECT_TRUE(again.problem().isEmpty());
}

TEST(SettingsFileTest, WindowsAndWorkersMayWriteAtOnce) {
    TempFolder folder;
    SettingsFile settings(folder.file(QStringLiteral("vetdocs.INI")));
    std::vector<std::thread> writers;
    // Four threads each write 100 different keys into a section of their own. After the joins,
    // every section must hold all 100 keys, so no concurrent write may be lost.
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([&settings, t] {
            for (int i = 0; i < 100; ++i)
                settings.setValue(QStringLiteral("Window%1").arg(t), QStringLiteral("Key%1").arg(i),
                                  i);
        });
    for (auto& writer : writers)
        writer.join();
    ASSERT_TRUE(settings.sync());
    SettingsFile again(folder.file(QStringLiteral("vetdocs.INI")));
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(again.keys(QStringLiteral("Window%1").arg(t)).size(), 100);
}

TEST(SettingsFileTest, MissingFileReadsAsDefaults) {
    TempFolder folder;
    SettingsFile settings(folder.file(QStringLiteral("none.INI")));
    EXPECT_EQ(settings.value(QStringLiteral("Main"), QStringLiteral("X"), 7).toInt(), 7);
    EXPECT_TRUE(settings.problem().isEmpty());
}

TEST(SettingsFileTest, DamagedFileIsKeptAsideAndReadsAsDefaults) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("vetdocs.INI"));
    const QByteArray damaged("[Main\nX=\x01\x02\x03\n[Updateforma2\x00garbage", 38);
    writeFile(path, damaged);
    SettingsFile settings(path);
    // Reading the damaged file gives no value and a non-empty problem text, instead of garbage.
    EXPECT_FALSE(settings.value(QStringLiteral("Main"), QStringLiteral("X")).isValid());
    EXPECT_FALSE(settings.problem().isEmpty());
    settings.setValue(QStringLiteral("Main"), QStringLiteral("X"), 10);
    ASSERT_TRUE(settings.sync());
    // After sync, the damaged bytes are kept unchanged in path + ".damaged", and the file itself
    // holds the new value.
    EXPECT_EQ(readFile(path + QStringLiteral(".damaged")), damaged);
    EXPECT_EQ(SettingsFile(path).value(QStringLiteral("Main"), QStringLiteral("X")).toInt(), 10);
}

// A run that uses no setting leaves the file alone, damaged or not; once
// read, a damaged file goes aside under a name of its own, and that is said.
TEST(SettingsFileTest, DamageIsMetOnlyWhenASettingIsUsedAndKeptNextToEarlierDamage) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("vetdocs.INI"));
    const QByteArray damaged("[Main\nX=\x01\x02\n[Upd\x00ate", 20);
    writeFile(path, damaged);
    writeFile(path + QStringLiteral(".damaged"), "kept before");
    SettingsFile settings(path);
    // setPath followed by sync, with no value read, must leave the damaged file and an empty
    // problem: the damage is only met on the first read.
    settings.setPath(path);
    EXPECT_TRUE(settings.sync());
    EXPECT_EQ(readFile(path), damaged);
    EXPECT_TRUE(settings.problem().isEmpty());

    EXPECT_FALSE(settings.value(QStringLiteral("Main"), QStringLiteral("X")).isValid());
    EXPECT_EQ(readFile(path + QStringLiteral(".damaged")), "kept before");
    // Because ".damaged" is already taken, the new copy goes to ".damaged.1", and the problem text
    // names that file.
    EXPECT_EQ(readFile(path + QStringLiteral(".damaged.1")), damaged);
    EXPECT_TRUE(settings.problem().contains(QStringLiteral("vetdocs.INI.damaged.1")))
        << settings.problem().toStdString();
}

TEST(WindowPlacementTest, WindowReopensWhereItWasClosed) {
    TempFolder folder;
    SettingsFile settings(folder.file(QStringLiteral("vetdocs.INI")));
    QWidget first;
    first.setGeometry(120, 90, 410, 300);
    // save stores the geometry under the section "BrowseBD". Restoring another widget from the
    // same section gives the same rectangle, not maximized.
    WindowPlacement::save(&first, QStringLiteral("BrowseBD"), settings);

    QWidget second;
    WindowPlacement::restore(&second, QStringLiteral("BrowseBD"), QSize(200, 100), settings);
    EXPECT_EQ(second.geometry(), QRect(120, 90, 410, 300));
    EXPECT_FALSE(second.windowState() & Qt::WindowMaximized);
}

TEST(WindowPlacementTest, NothingSavedGivesTheDefaultSize) {
    TempFolder folder;
    SettingsFile settings(folder.file(QStringLiteral("vetdocs.INI")));
    QWidget window;
    // With nothing stored for "Zast", the QSize passed in becomes the window's size.
    WindowPlacement::restore(&window, QStringLiteral("Zast"), QSize(376, 420), settings);
    EXPECT_EQ(window.size(), QSize(376, 420));
}

TEST(WindowPlacementTest, DamagedNumbersGiveTheDefaultSize) {
    TempFolder folder;
    SettingsFile settings(folder.file(QStringLiteral("vetdocs.INI")));
    // Text that is not a number, in Width and in X, counts as no value, so the default size is
    // used.
    settings.setValue(QStringLiteral("Zast"), QStringLiteral("Width"), QStringLiteral("wide"));
    settings.setValue(QStringLiteral("Zast"), QStringLiteral("X"), QStringLiteral("left"));
    QWidget window;
    WindowPlacement::restore(&window, QStringLiteral("Zast"), QSize(376, 420), settings);
    EXPECT_EQ(window.size(), QSize(376, 420));
}

// Numbers at the edge of what the file can hold: kept to the screen, with
// no sum that overflows (the sanitizer build tells).
TEST(WindowPlacementTest, HugeNumbersAreKeptToTheScreen) {
    TempFolder folder;
    SettingsFile settings(folder.file(QStringLiteral("vetdocs.INI")));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // These are the int maximum, the int minimum and the qint64 maximum. All four keys take each
    // value in turn, and the restored geometry must still lie within the available area of the
    // primary screen.
    for (const qint64 huge :
         {qint64(2147483647), qint64(-2147483648), qint64(9223372036854775807)}) {
        for (const char* key : {"X", "Y", "Width", "Height"})
            settings.setValue(QStringLiteral("Zast"), QLatin1String(key), huge);
        QWidget window;
        WindowPlacement::restore(&window, QStringLiteral("Zast"), QSize(376, 420), settings);
        EXPECT_TRUE(screen.contains(window.geometry()))
            << huge << ": " << window.geometry().x() << "," << window.geometry().y() << " "
            << window.width() << "x" << window.height();
    }
}

TEST(WindowPlacementTest, MaximizedStateComesBack) {
    TempFolder folder;
    SettingsFile settings(folder.file(QStringLiteral("vetdocs.INI")));
    // "Maximized" alone, with no geometry stored, is enough to restore the maximized state.
    settings.setValue(QStringLiteral("Main"), QStringLiteral("Maximized"), true);
    QWidget window;
    WindowPlacement::restore(&window, QStringLiteral("Main"), QSize(600, 400), settings);
    EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
}

TEST(WindowPlacementTest, MdiChildKeepsItsPlaceInTheFrame) {
    TempFolder folder;
    SettingsFile settings(folder.file(QStringLiteral("vetdocs.INI")));
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    auto* window = new QWidget;
    QMdiSubWindow* sub = area.addSubWindow(window);
    // The geometry is set on the QMdiSubWindow, yet save and restore are given the inner widgets.
    // The restore sets sub2's geometry, so inside a frame the placement works on the subwindow.
    sub->setGeometry(30, 40, 300, 200);
    WindowPlacement::save(window, QStringLiteral("UpdateBD"), settings);

    auto* again = new QWidget;
    QMdiSubWindow* sub2 = area.addSubWindow(again);
    WindowPlacement::restore(again, QStringLiteral("UpdateBD"), QSize(100, 100), settings);
    EXPECT_EQ(sub2->geometry(), QRect(30, 40, 300, 200));
}

TEST(WindowPlacementTest, FittedIntoMovesAndShrinksOnlyWhenItMust) {
    const QRect area(0, 0, 800, 600);
    // A rectangle already inside is left as it is. (600,500,300,200) overhangs by 100 on the right
    // and 100 at the bottom, so it moves to (500,400). (-5,10,900,200) is wider than 800, so it
    // shrinks to width 800 at x 0.
    EXPECT_EQ(WindowPlacement::fittedInto(QRect(10, 20, 300, 200), area), QRect(10, 20, 300, 200));
    EXPECT_EQ(WindowPlacement::fittedInto(QRect(600, 500, 300, 200), area),
              QRect(500, 400, 300, 200));
    EXPECT_EQ(WindowPlacement::fittedInto(QRect(-5, 10, 900, 200), area), QRect(0, 10, 800, 200));
}

// name also becomes each case's test suffix, through the lambda at the end of
// INSTANTIATE_TEST_SUITE_P.
struct PullCase {
    const char* name;
    QRect saved;
    QRect expected;
};

class PulledOntoTest : public ::testing::TestWithParam<PullCase> {};

// Two screens side by side: 1920x1080 and, to its right, 1280x1024.
const QList<QRect> kScreens{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};

TEST_P(PulledOntoTest, PlacesTheWindowWhereItCanBeTakenHoldOf) {
    EXPECT_EQ(WindowPlacement::pulledOnto(GetParam().saved, kScreens), GetParam().expected);
}

// Worked cases: FarRight stops at x 2800 (3200 - 400), so it ends at the second screen's right
// edge. FarLeftAndLow gets y 780 (1080 - 300) on the first screen. LargerThanTheScreen becomes
// exactly the second screen. JustTheEdgeShows moves to (1920, 724), since 724 = 1024 - 300. Both
// cases above the top get y 0.
INSTANTIATE_TEST_SUITE_P(
    Placements, PulledOntoTest,
    ::testing::Values(
        PullCase{"OnFirstScreen", QRect(100, 100, 400, 300), QRect(100, 100, 400, 300)},
        PullCase{"OnSecondScreen", QRect(2000, 50, 400, 300), QRect(2000, 50, 400, 300)},
        PullCase{"AcrossBothScreens", QRect(1800, 100, 400, 300), QRect(1800, 100, 400, 300)},
        PullCase{"FarRight", QRect(5000, 100, 400, 300), QRect(2800, 100, 400, 300)},
        PullCase{"AboveTheTop", QRect(100, -500, 400, 300), QRect(100, 0, 400, 300)},
        PullCase{"TitleAboveTheTop", QRect(100, -50, 400, 300), QRect(100, 0, 400, 300)},
        PullCase{"FarLeftAndLow", QRect(-3000, 5000, 400, 300), QRect(0, 780, 400, 300)},
        PullCase{"LargerThanTheScreen", QRect(4000, 0, 1500, 1200), QRect(1920, 0, 1280, 1024)},
        PullCase{"JustTheEdgeShows", QRect(1900, 1070, 400, 300), QRect(1920, 724, 400, 300)}),
    [](const auto& info) { return info.param.name; });

}  // namespace
