// Where windows are placed: centred inside the work area, and bands that keep
// clear of the panels they must not hide.
#include "platform/ScreenCentre.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

// The work area starts at the origin, so expected points are also offsets within it.
const QRect kArea(0, 0, 1600, 1000);

struct CentreCase {
    const char* what;
    QSize size;
    QRect over;
    QPoint expected;
};

// The window is centred on the owner rect, then pushed back inside the area. At the left edge, 100
// - 200 = -100 becomes 0. Low on the screen, y = 950 - 150 = 800 would end at 1100, so it moves up
// to 1000 - 300 = 700. A window larger than the area keeps the area's top-left.
const CentreCase kCentreCases[] = {
    {"inside the area", {400, 300}, {400, 200, 800, 600}, {600, 350}},
    {"owner at the left edge", {400, 300}, {0, 100, 200, 200}, {0, 50}},
    {"owner low on the screen", {400, 300}, {1200, 900, 400, 100}, {1200, 700}},
    {"larger than the area", {2000, 1200}, kArea, {0, 0}},
};

TEST(ScreenCentre, CentredInsideKeepsTheWindowInTheArea)
{
    for (const CentreCase& c : kCentreCases)
        EXPECT_EQ(CentredInside(c.size, c.over, kArea), c.expected) << c.what;
}

struct BandCase {
    const char* what;
    std::vector<QRect> panels;
    QRect expected;
};

// The preferred band is the bottom quarter of the screen.
const QRect kBottom(0, 750, 1600, 250);

// In the third case the band keeps its 250 height just above the panel at 740, from 490. In the
// fourth it runs from the lower panel's bottom at 780 to the area's end, 220 tall. In the fifth,
// the 10 pixels under the panel ending at 990 are passed over and 0..220 is taken.
const BandCase kBandCases[] = {
    {"no panel", {}, kBottom},
    {"panels above the band", {{300, 500, 1000, 25}}, kBottom},
    {"panels in the band, no room below: above the highest panel, not at the top of the screen",
     {{300, 825, 1000, 25}, {391, 740, 400, 60}}, {0, 490, 1600, 250}},
    {"a panel at the top too: below the lowest panel",
     {{0, 100, 800, 30}, {300, 760, 1000, 20}}, {0, 780, 1600, 220}},
    {"no room below: above the highest panel", {{0, 220, 800, 20}, {300, 900, 1000, 90}}, {0, 0, 1600, 220}},
    {"no room anywhere: the preferred band", {{0, 0, 1600, 1000}}, kBottom},
};

TEST(ScreenCentre, BandKeepsClearOfThePanels)
{
    for (const BandCase& c : kBandCases)
        EXPECT_EQ(BandClearOf(kArea, kBottom, c.panels, 200), c.expected) << c.what;
}

struct EdgeCase {
    const char* what;
    Qt::Edges edges;
    ScreenPart part;
    AlongEdge along;
    // The expected top-left corner from the part of the screen and the window's frame.
    QPoint (*expected)(const QRect& area, const QRect& frame);
};

const EdgeCase kEdgeCases[] = {
    {"the bottom-left corner of the work area", Qt::LeftEdge | Qt::BottomEdge, ScreenPart::WorkArea,
     AlongEdge::Centred,
     [](const QRect& a, const QRect& f) { return QPoint(a.left(), a.bottom() + 1 - f.height()); }},
    {"the right edge of the work area, centred from top to bottom", Qt::RightEdge, ScreenPart::WorkArea,
     AlongEdge::Centred,
     [](const QRect& a, const QRect& f) {
         // Centred vertically: half of the height left over by the frame is added to the area's
         // top.
         return QPoint(a.right() + 1 - f.width(), a.top() + (a.height() - f.height()) / 2);
     }},
    {"the right edge of the whole screen at the height it had", Qt::RightEdge, ScreenPart::Whole, AlongEdge::Kept,
     [](const QRect& a, const QRect& f) { return QPoint(a.x() + a.width() - f.width(), f.y()); }},
    {"the top-left corner of the whole screen", Qt::TopEdge | Qt::LeftEdge, ScreenPart::Whole, AlongEdge::Centred,
     [](const QRect& a, const QRect&) { return a.topLeft(); }},
};

TEST(ScreenCentre, PlacedAgainstTheEdgesOfTheScreen)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    for (const EdgeCase& c : kEdgeCases) {
        QWidget window;
        window.resize(300, 200);
        window.move(40, 70);
        const QRect area = c.part == ScreenPart::Whole ? screen->geometry() : screen->availableGeometry();
        // The expected point is computed from the frame before the move. This matters for the Kept
        // case, where the frame's current y must survive.
        const QPoint expected = c.expected(area, window.frameGeometry());
        PlaceAtScreenEdges(&window, c.edges, c.part, c.along);
        EXPECT_EQ(window.pos(), expected) << c.what;
    }
}

} // namespace
