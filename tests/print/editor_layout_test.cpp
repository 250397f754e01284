/*
 * Checks the control list UpdateNastrLayout produces for the profile editor against the fields of
 * the LAS record. positions() yields one spin box per position field. The tests match it to every
 * one-decimal Decimal field except six unused ones. Only the header lines carry limits, and these
 * must agree with Profile::positionRange. The tests also fix tooltips and box sizes per tab, the
 * back's grid of rows that share one Y box, the light-green fill of additional lines, and that
 * each side's check button covers no box.
 */
#include <gtest/gtest.h>

#include <QHash>
#include <QRect>
#include <QSet>

#include "data/last.h"
#include "print/profile.h"
#include "print/update_nastr_layout.h"

namespace {

using UpdateNastrLayout::positions;

// Carried in the record, placed by nothing.
const QSet<int> kUnused{LAS::AXZ5, LAS::AYZ5, LAS::AXZ6, LAS::AYZ6, LAS::AXS9, LAS::AYS9};
// These are the X and Y of the four header lines, the only boxes with a 5 to 100 range.
const QSet<int> kHeaderLines{LAS::AXZ1, LAS::AYZ1, LAS::AXZ2, LAS::AYZ2,
                             LAS::AXZ3, LAS::AYZ3, LAS::AXZ4, LAS::AYZ4};

int fieldOf(const ControlDef& box) {
    // A negative index means the box's name is not a LAS field, which the first test rejects.
    return LAS::layout().indexOf(box.use);
}

TEST(EditorLayout, EveryPositionFieldHasExactlyOneBoxSaveTheUnusedSix) {
    QHash<int, int> boxes;
    for (const ControlDef& box : positions()) {
        ASSERT_GE(fieldOf(box), 0) << box.use.toStdString();
        EXPECT_EQ(box.kind, ControlKind::SpinBox);
        // Controls are labelled '?' plus their field name. The window tests look boxes up by this
        // label.
        EXPECT_EQ(box.label, u'?' + box.use);
        ++boxes[fieldOf(box)];
    }
    for (const Field& field : LAS::layout().fields()) {
        SCOPED_TRACE(field.name.toStdString());
        // A position field is recognised by its type alone: Decimal with one place. It must have
        // exactly one box unless it is in kUnused, and every other field must have none.
        const bool position = field.type == FieldType::Decimal && field.places == 1;
        EXPECT_EQ(boxes.value(field.index), position && !kUnused.contains(field.index) ? 1 : 0);
    }
}

TEST(EditorLayout, OnlyTheHeaderLinesAreLimitedAndAsThePrintLimitsThem) {
    for (const ControlDef& box : positions()) {
        SCOPED_TRACE(box.use.toStdString());
        if (!kHeaderLines.contains(fieldOf(box))) {
            // A maximum not above the minimum means the box has no range.
            EXPECT_FALSE(box.maximum > box.minimum);
            continue;
        }
        EXPECT_EQ(box.minimum, 5);
        EXPECT_EQ(box.maximum, 100);
        // The editor's limits must equal the print's own range, so any value the box accepts is
        // one the print accepts.
        const Profile::Range range = Profile::positionRange(fieldOf(box));
        EXPECT_EQ(range.minimum, box.minimum);
        EXPECT_EQ(range.maximum, box.maximum);
    }
}

TEST(EditorLayout, FrontBoxesCarryTheirTooltipsAndTheBacksNone) {
    QHash<QString, QString> tooltips;
    for (const ControlDef& box : positions()) {
        const bool front = box.tab == UpdateNastrLayout::kFrontTab;
        EXPECT_TRUE(front || box.tab == UpdateNastrLayout::kBackTab);
        // Front boxes are 41 units wide and back boxes 31. All are 8 high.
        EXPECT_EQ(box.at.w, front ? 41 : 31) << box.use.toStdString();
        EXPECT_EQ(box.at.h, 8);
        if (!front) {
            EXPECT_TRUE(box.tooltip.isEmpty()) << box.use.toStdString();
        }
        tooltips.insert(box.use, box.tooltip);
    }
    EXPECT_EQ(tooltips.value("LAS:AXZ1"), QStringLiteral("[субъект РФ]  X строка 1"));
    EXPECT_EQ(tooltips.value("LAS:AXKOL"), QStringLiteral("[в количестве]  X "));
    EXPECT_EQ(tooltips.value("LAS:AYS191"),
              QStringLiteral("[Y дополнительная строка]\n[под строкой 3 \"ОСОБЫЕ ОТМЕТКИ\"]"));
    EXPECT_TRUE(tooltips.value("LAS:AYGOD").isEmpty());
}

TEST(EditorLayout, TheBacksGridSharesOneYBoxPerRow) {
    QHash<int, QList<int>> rows;  // y -> fields of the row
    for (const ControlDef& box : positions())
        if (box.tab == UpdateNastrLayout::kBackTab) rows[box.at.y] << fieldOf(box);
    EXPECT_EQ(rows.keys().size(), 6);
    // Row 149 has seven X boxes and a single AYS22. One Y value moves the whole row, which is why
    // stepping AYS22 in the window test moves both S223 and S22.
    EXPECT_EQ(rows.value(149), (QList<int>{LAS::AXS22, LAS::AXS221, LAS::AXS222, LAS::AXS223,
                                           LAS::AXS224, LAS::AXS225, LAS::AXS226, LAS::AYS22}));
}

TEST(EditorLayout, AdditionalLineBoxesAreLightGreen) {
    const QSet<QString> additional{"AXZ4",   "AYZ4",   "AXS31",  "AYS31",  "AXS41",  "AYS41",
                                   "AXS71",  "AYS71",  "AXS72",  "AYS72",  "AXS143", "AYS143",
                                   "AXS142", "AYS142", "AXS144", "AYS144", "AXS151", "AYS151",
                                   "AXS161", "AYS161", "AXS191", "AYS191"};
    for (const ControlDef& box : positions())
        EXPECT_EQ(box.fill.has_value(), additional.contains(box.use.mid(4)))
            << box.use.toStdString();
}

}  // namespace

namespace {

QRect rectOf(const At& at) {
    // The rectangle keeps the layout's dialog units, so check buttons and boxes are compared in
    // the same units.
    return QRect(at.x, at.y, at.w, at.h);
}

// "[Проверить печать]" is the program's own: on each side it stands where it
// hides no box and none of the blank's heads (the back's table ends under
// its last row of boxes, at y = 195.5).
TEST(EditorLayout, TheCheckButtonOfEachSideHidesNothing) {
    QHash<QString, QRect> checks;
    for (const ControlDef& def : UpdateNastrLayout::controls())
        if (def.label.startsWith(u"?Check")) checks.insert(def.tab, rectOf(def.at));
    ASSERT_EQ(checks.size(), 2);
    for (const ControlDef& box : positions())
        EXPECT_FALSE(checks.value(box.tab).intersects(rectOf(box.at))) << box.use.toStdString();
    // 196 is the first whole unit below the back table's end at 195.5.
    EXPECT_GT(checks.value(UpdateNastrLayout::kBackTab).top(), 196);
}

}  // namespace
