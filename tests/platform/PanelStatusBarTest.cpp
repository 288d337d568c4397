#include "platform/PanelStatusBar.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

QLabel* Panel(const PanelStatusBar& bar, int panel)
{
    return bar.findChild<QLabel*>(QStringLiteral("Panel%1").arg(panel));
}

// A bar of a 40-pixel panel and the last panel, shown at that width.
void ShowAt(PanelStatusBar& bar, int width)
{
    bar.resize(width, 24);
    bar.show();
    QApplication::processEvents();
}

TEST(PanelStatusBar, ATextThatDoesNotFitIsInTheTipAndTheSameTextAgainKeepsIt)
{
    PanelStatusBar bar({40, 60}, 0);
    ShowAt(bar, 300);
    const QString longText = QStringLiteral("a text far too long for a panel of forty pixels");
    bar.SetPanelText(0, longText);
    EXPECT_EQ(Panel(bar, 0)->toolTip(), longText);
    bar.SetPanelText(0, longText);
    EXPECT_EQ(Panel(bar, 0)->toolTip(), longText);
    EXPECT_EQ(bar.PanelText(0), longText);
    bar.SetPanelText(0, QStringLiteral("1"));
    EXPECT_EQ(Panel(bar, 0)->toolTip(), QString());
    EXPECT_EQ(Panel(bar, 0)->text(), QStringLiteral("1"));
}

TEST(PanelStatusBar, TheSameTextInAWiderPanelLosesItsTip)
{
    PanelStatusBar bar({40, 60}, 0);
    ShowAt(bar, 140);
    const QString text = QStringLiteral("a status message of some length");
    bar.SetPanelText(1, text);
    ASSERT_EQ(Panel(bar, 1)->toolTip(), text);
    ShowAt(bar, 900); // the last panel takes the width that is left
    bar.SetPanelText(1, text);
    EXPECT_EQ(Panel(bar, 1)->toolTip(), QString());
}

} // namespace
