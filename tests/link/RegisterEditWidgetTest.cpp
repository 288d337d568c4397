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

INSTANTIATE_TEST_SUITE_P(Link, RegisterField, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

} // namespace
