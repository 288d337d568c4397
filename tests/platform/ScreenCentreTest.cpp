// Where windows are placed: centred inside the work area, and bands that keep
// clear of the panels they must not hide.
#include "platform/ScreenCentre.h"

#include <gtest/gtest.h>

namespace {

const QRect kArea(0, 0, 1600, 1000);

struct CentreCase {
    const char* what;
    QSize size;
    QRect over;
    QPoint expected;
};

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

} // namespace
