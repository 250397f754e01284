/*
 * Tests that Ctrl+H, and recallFocused from the toolbar, put back only the focused field from the
 * last record remembered for a kind of form. FieldHistory keeps a copy of each record per
 * form-kind name. The fixture builds three entries and binds them to a RecordBuffer through
 * FormBinding: two are tied to record fields and the third is tied to none. It then installs a
 * HistoryKey for the kind "UpdateBD".
 */
#include <gtest/gtest.h>

#include <QLineEdit>

#include "runtime/ui/control_builder.h"
#include "runtime/ui/history_key.h"
#include "runtime/ui/input_notice.h"
#include "ui_test_support.h"

namespace {

class HistoryKeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The third entry has no .use, so it is bound to no field; ControlWithoutAFieldIsLeftAlone
        // relies on this.
        controls =
            buildControls({{.kind = ControlKind::Entry,
                            .label = "?TST:NAME",
                            .at = {10, 10, 80, 10},
                            .use = "TST:NAME"},
                           {.kind = ControlKind::Entry,
                            .label = "?TST:NUMBER",
                            .at = {10, 25, 80, 10},
                            .use = "TST:NUMBER",
                            .picture = "n_9b"},
                           {.kind = ControlKind::Entry, .label = "?FREE", .at = {10, 40, 80, 10}}},
                          &form);
        // The binding needs the built controls and the record, and the key needs the binding, so
        // the creation order matters.
        binding = new FormBinding(*controls, record);
        key = new HistoryKey(&form, *binding, history, "UpdateBD");
        showActive(form);
    }

    QLineEdit* entry(const char* label) { return controls->control<QLineEdit>(label); }

    // A record saved earlier from the same kind of form.
    void saveEarlierRecord() {
        record.setText(NAME, u"Нива");
        record.setInteger(NUMBER, 17);
        // remember stores the current record. Then clear and load blank both the record and the
        // entries, so a recall has something to bring back.
        key->remember();
        record.clear();
        binding->load();
    }

    RecordBuffer record{testLayout()};  // outlive the form, as a context's do
    FieldHistory history;
    QWidget form;
    ControlSet* controls = nullptr;
    FormBinding* binding = nullptr;
    HistoryKey* key = nullptr;
};

TEST_F(HistoryKeyTest, CtrlHPutsBackTheFocusedFieldOnly) {
    saveEarlierRecord();
    focusOn(entry("?TST:NUMBER"));
    QTest::keyClick(entry("?TST:NUMBER"), Qt::Key_H, Qt::ControlModifier);
    // Only the number comes back, both in the entry and in the record. The name stays blank in
    // both, which shows that recall touches only the focused field and writes through to the
    // record.
    EXPECT_EQ(entry("?TST:NUMBER")->text(), "17");
    EXPECT_EQ(record.integer(NUMBER), 17);
    EXPECT_EQ(entry("?TST:NAME")->text(), "");
    EXPECT_TRUE(record.isBlank(NAME));
}

TEST_F(HistoryKeyTest, ToolbarRecallWorksLikeTheKey) {
    saveEarlierRecord();
    focusOn(entry("?TST:NAME"));
    // A bound field returns true whether or not the recalled value differs from the current one.
    EXPECT_TRUE(key->recallFocused());
    EXPECT_EQ(entry("?TST:NAME")->text(), "Нива");
}

TEST_F(HistoryKeyTest, BeforeAnySaveTheHistoryIsBlank) {
    record.setText(NAME, u"Заря");
    binding->load();
    focusOn(entry("?TST:NAME"));
    // With nothing saved yet, the history gives a blank record. Recall still returns true and
    // writes that blank over "Заря".
    EXPECT_TRUE(key->recallFocused());
    EXPECT_EQ(entry("?TST:NAME")->text(), "");
}

// A form that says so leaves the field alone until something was saved,
// and tells why nothing came back.
TEST_F(HistoryKeyTest, WithAMessageNothingSavedLeavesTheFieldAndSaysSo) {
    key->setNothingSavedMessage(QStringLiteral("Ещё ничего не сохранено"));
    record.setText(NAME, u"Заря");
    binding->load();
    focusOn(entry("?TST:NAME"));
    QTest::keyClick(entry("?TST:NAME"), Qt::Key_H, Qt::ControlModifier);
    // Once a nothing-saved message is set, an empty history leaves both the entry and the record
    // as they were and shows the message instead.
    EXPECT_EQ(entry("?TST:NAME")->text(), "Заря");
    EXPECT_EQ(record.text(NAME), "Заря");
    EXPECT_EQ(InputNotice::message(entry("?TST:NAME")), "Ещё ничего не сохранено");
    saveEarlierRecord();
    focusOn(entry("?TST:NAME"));
    QTest::keyClick(entry("?TST:NAME"), Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(entry("?TST:NAME")->text(), "Нива");
}

TEST_F(HistoryKeyTest, ControlWithoutAFieldIsLeftAlone) {
    saveEarlierRecord();
    entry("?FREE")->setText("своё");
    focusOn(entry("?FREE"));
    // A control with no field gets false, and its own text stays as it was.
    EXPECT_FALSE(key->recallFocused());
    EXPECT_EQ(entry("?FREE")->text(), "своё");
}

TEST(FieldHistoryTest, EachKindOfFormHasItsOwnHistory) {
    FieldHistory history;
    RecordBuffer saved(testLayout());
    saved.setText(NAME, u"Нива");
    history.remember("UpdateBD", saved);
    EXPECT_EQ(history.last("UpdateBD", testLayout()).text(NAME), "Нива");
    // A form kind that was never remembered reads back as a blank record of the requested layout.
    EXPECT_TRUE(history.last("UpdateConfig", testLayout()).isBlank(NAME));
    saved.setText(NAME, u"Заря");  // the history holds a copy
    EXPECT_EQ(history.last("UpdateBD", testLayout()).text(NAME), "Нива");
}

}  // namespace
