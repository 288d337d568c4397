/*
 * Tests the panel status bar. A text too wide for its panel also goes into that panel's tool tip,
 * and whether the tip stays depends on the panel's width when the text is set. A panel set to wrap
 * grows taller to fit its text and never widens the bar. Each test shows the bar and processes
 * events so the panels have their widths before any text is set.
 */
#include "platform/PanelStatusBar.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

// Finds panel N by its object name PanelN, giving null if the bar has no such label.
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
    // Setting the same text again keeps the tip.
    bar.SetPanelText(0, longText);
    EXPECT_EQ(Panel(bar, 0)->toolTip(), longText);
    EXPECT_EQ(bar.PanelText(0), longText);
    // A text that fits clears the tip.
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
    // At 900 pixels the last panel has room, so setting the same text again removes the tip it got
    // at 140.
    ShowAt(bar, 900); // the last panel takes the width that is left
    bar.SetPanelText(1, text);
    EXPECT_EQ(Panel(bar, 1)->toolTip(), QString());
}

TEST(PanelStatusBar, AWrappingPanelTakesTheLinesItsTextNeedsAtItsWidth)
{
    QWidget window;
    auto* bar = new PanelStatusBar({60}, 0, &window);
    bar->WrapPanel(0);
    window.resize(300, 40);
    // The bar is given its one-line height at the window's width before any text is set.
    bar->setGeometry(0, 0, 300, bar->sizeHint().height());
    window.show();
    bar->SetPanelText(0, QStringLiteral("short"));
    QApplication::processEvents();
    const int oneLine = bar->sizeHint().height();
    QLabel* panel = Panel(*bar, 0);
    const QString text = QStringLiteral("a status message that is far longer than one line of a bar of three hundred "
                                        "pixels: it names a key, the form of its value and the file to set it in");
    bar->SetPanelText(0, text);
    QApplication::processEvents();
    // Resizing the bar to its new size hint gives the panel the height its wrapped text asks for,
    // before the checks.
    bar->resize(300, bar->sizeHint().height());
    QApplication::processEvents();
    const QRect room = panel->contentsRect();
    // Measures the wrapped text inside the panel's contents rectangle, and it must fit both in
    // height and in width.
    const QRect needed = panel->fontMetrics().boundingRect(room, Qt::TextWordWrap | Qt::AlignLeft, text);
    EXPECT_GT(bar->sizeHint().height(), oneLine);
    EXPECT_LE(needed.height(), room.height());
    EXPECT_LE(needed.width(), room.width());
    EXPECT_LE(bar->sizeHint().width(), 300) << "the text never widens the bar";
    EXPECT_EQ(panel->toolTip(), QString());
    bar->SetPanelText(0, QStringLiteral("short"));
    QApplication::processEvents();
    EXPECT_EQ(bar->sizeHint().height(), oneLine) << "one line again";
}

} // namespace
