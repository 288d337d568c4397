// The double-click edit on the widgets that show board registers.
#include "tests/link/ServicesFixture.h"

#include "link/RegisterEditWidget.h"
#include "tests/support/ScriptedUi.h"

#include <QLabel>
#include <QLineEdit>

namespace {

using RegisterField = ServicesOnSim;

TEST_P(RegisterField, EditShowsTheValueWritten)
{
    ScriptedUi ui;
    QLineEdit edit(QStringLiteral("12"));
    ui.textAnswers.enqueue(QStringLiteral("1AH"));
    EditRegisterValue(&edit, 0x3580, 2);
    EXPECT_EQ(edit.text(), QStringLiteral("26"));
    EXPECT_EQ(m_board.Register(1, 0x3580), 0);
    EXPECT_EQ(m_board.Register(1, 0x3581), 26);
    EXPECT_EQ(ui.shown[0].caption, QStringLiteral("Update Value"));

    QLabel label(QStringLiteral("3"));
    ui.textAnswers.enqueue(QStringLiteral("70000"));
    EditRegisterValue(&label, 0x358A, 1);
    EXPECT_EQ(label.text(), QStringLiteral("70000"));
    EXPECT_EQ(m_board.Register(1, 0x358A), 4464);

    ui.textAnswers.enqueue(QStringLiteral("nothing"));
    EditRegisterValue(&label, 0x358A, 1);
    EXPECT_EQ(label.text(), QStringLiteral("70000")) << "no number: the text stays";
    EditRegisterValue(nullptr, 0x358A, 1);
}

// The box asks with the field's text; what the edit came to is shown: the
// value written, or the message of a failed write over the text as it was.
struct FieldEditCase {
    const char* name;
    const char* answer; // nullptr: the box is cancelled
    bool refused;       // the board refuses the write
    const char* text;   // the field's text afterwards (it was "12")
    const char* message; // the box after the input box, or nullptr
};

using RegisterFieldEdits = ServicesTable<FieldEditCase>;

TEST_P(RegisterFieldEdits, ShowsWhatTheEditCameTo)
{
    const FieldEditCase& c = C();
    ScriptedUi ui;
    ui.textAnswers.enqueue(c.answer ? QString::fromLatin1(c.answer) : QString());
    if (c.refused)
        RefuseAt(-1);
    QLineEdit edit(QStringLiteral("12"));
    EditRegisterValue(&edit, 0x3580, 2);
    EXPECT_EQ(edit.text().toStdString(), c.text);
    ASSERT_EQ(ui.shown.size(), c.message ? 2 : 1);
    EXPECT_EQ(ui.shown[0].kind, QStringLiteral("input"));
    EXPECT_EQ(ui.shown[0].caption, QStringLiteral("Update Value"));
    EXPECT_EQ(ui.shown[0].text, QStringLiteral("Insert Item New Value"));
    if (c.message) {
        EXPECT_EQ(ui.shown[1].kind, QStringLiteral("message"));
        EXPECT_EQ(ui.shown[1].text.toStdString(), c.message);
        EXPECT_EQ(ui.shown[1].caption, QStringLiteral("System Message"));
        EXPECT_EQ(ui.shown[1].icon, MsgIcon::Error);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, RegisterFieldEdits, ::testing::Combine(::testing::Values(Link::Tcp, Link::Rtu), ::testing::Values(
    FieldEditCase{"Written", "1AH", false, "26", nullptr},
    FieldEditCase{"Cancelled", nullptr, false, "12", nullptr},
    FieldEditCase{"NoNumber", "abc", false, "12", nullptr},
    FieldEditCase{"WriteRefused", "42", true, "12", "Unable to write data!"})),
    TableCaseName<FieldEditCase>);

INSTANTIATE_TEST_SUITE_P(Link, RegisterField, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

} // namespace
