// The rotation chart on the carousel window's CAM page, drawn from the
// controls; the picture is taken from a set read from the simulated board.
#include "carousel/chart/CamProfile.h"
#include "tests/carousel/CamWindowFixture.h"
#include "tests/support/ChartTexts.h"

#include <QApplication>
#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QValueAxis>

namespace {

class CamGraphWindow : public CamWindowBase {
protected:
    // Every test here uses the TCP link only.
    void SetUp() override { OpenWindow(Link::Tcp); }
    QChart* Chart() { return W().Find<QChartView>("Chart1")->chart(); }
    // Window series are area series, whose outline is the upper line series. The others are plain
    // line series.
    QList<QPointF> Points(int series)
    {
        QAbstractSeries* s = Chart()->series().at(series);
        if (auto* area = qobject_cast<QAreaSeries*>(s))
            return area->upperSeries()->points();
        return static_cast<QLineSeries*>(s)->points();
    }
    QValueAxis* LeftAxis()
    {
        // This is the vertical axis attached to series 0, the CAM line.
        return static_cast<QValueAxis*>(Chart()->axes(Qt::Vertical, Chart()->series().at(0)).at(0));
    }
    void Cell(int row, int column, const QString& text)
    {
        // An empty cell has no item, so one is made before its text is set.
        if (!W().CAM_POSITIONS->item(row, column))
            W().CAM_POSITIONS->setItem(row, column, new QTableWidgetItem);
        W().CAM_POSITIONS->item(row, column)->setText(text);
    }
};

TEST_F(CamGraphWindow, SevenSeriesAndTheAxesAsDesigned)
{
    QChart* chart = Chart();
    QStringList titles;
    for (QAbstractSeries* s : chart->series())
        titles << s->name();
    // The seven series are in this order. The colour checks below rely on indexes 4 to 6.
    EXPECT_EQ(titles, (QStringList{"CAM", "Nick Find", "Homing", "Orientation 1", "Orientation 2", "Orientation 3",
                                   "BOS Adjust"}));
    EXPECT_EQ(chart->axes(Qt::Horizontal).at(0)->titleText(), QStringLiteral("Carousel Degrees"));
    EXPECT_EQ(LeftAxis()->titleText(), QStringLiteral("Plate Position"));
    EXPECT_EQ(static_cast<QLineSeries*>(chart->series().at(0))->pen().width(), 2);
    EXPECT_EQ(static_cast<QAreaSeries*>(chart->series().at(4))->brush().color().rgb(), QColor(0, 128, 255).rgb());
    EXPECT_EQ(static_cast<QAreaSeries*>(chart->series().at(5))->brush().color().rgb(), QColor(0, 255, 255).rgb());
    EXPECT_EQ(static_cast<QAreaSeries*>(chart->series().at(6))->brush().color().rgb(), QColor(255, 128, 64).rgb());
    auto* refresh = W().Find<QPushButton>("BitBtn1");
    ASSERT_NE(refresh, nullptr);
    EXPECT_EQ(refresh->text(), QStringLiteral("Refresh Graph"));
}

TEST_F(CamGraphWindow, RefreshDrawsTheGridAndTheTickedWindows)
{
    // With tenths on, 900, 1800 and 450 mean 90.0 to 180.0 degrees and a rise of 45.0. The profile
    // holds tenths: half way, at degree 135, it is 225, and from degree 180 on it is 450.
    CamAngleTenths = 1;
    Cell(1, 1, "900");
    Cell(1, 2, "1800");
    Cell(1, 3, "450");
    W().Find<QLineEdit>("CAM_NICK_FIND_START_ANGLE")->setText("105");
    W().Find<QLineEdit>("CAM_NICK_FIND_END_ANGLE")->setText("205");
    W().Find<QCheckBox>("CAM_NICK_FIND_ENABLE")->setChecked(true);
    W().Find<QCheckBox>("CAM_HOMING_ENABLE")->setChecked(false);
    W().Find<QPushButton>("BitBtn1")->click();
    EXPECT_EQ(CamProfile[135], 225);
    EXPECT_EQ(CamProfile[360], 450);
    const QList<QPointF> cam = Points(0);
    ASSERT_EQ(cam.size(), kCamProfileDegrees);
    // The chart shows the profile in degrees, so 450 tenths plots as 45.0.
    EXPECT_DOUBLE_EQ(cam[180].y(), 45.0);
    // The axis spans the profile's range, 0 to 45, widened by 10 at each end.
    EXPECT_DOUBLE_EQ(LeftAxis()->min(), -10.0);
    EXPECT_DOUBLE_EQ(LeftAxis()->max(), 55.0);
    const QList<QPointF> nick = Points(1);
    ASSERT_EQ(nick.size(), kCamProfileDegrees);
    // The nick window is 10.5 to 20.5 degrees. It is high at 100 for whole degrees 11 to 20 and 0
    // outside them.
    EXPECT_DOUBLE_EQ(nick[10].y(), 0.0);
    EXPECT_DOUBLE_EQ(nick[11].y(), 100.0);
    EXPECT_DOUBLE_EQ(nick[20].y(), 100.0);
    EXPECT_DOUBLE_EQ(nick[21].y(), 0.0);
    // Homing is unchecked, so its series stays empty.
    EXPECT_TRUE(Points(2).isEmpty());

    // A second redraw starts from nothing; the CAM page redraws when selected.
    Cell(1, 3, "-600");
    // Selecting the CAM page redraws the chart without a refresh click. The fall to -600 tenths
    // gives an axis of -70 to 10.
    W().PageControl1->setCurrentIndex(TCAM_Editor::PageCam);
    EXPECT_EQ(CamProfile[360], -600);
    EXPECT_EQ(Points(0).size(), kCamProfileDegrees);
    EXPECT_DOUBLE_EQ(LeftAxis()->min(), -70.0);
    EXPECT_DOUBLE_EQ(LeftAxis()->max(), 10.0);
}

// Every label of the chart shows its whole text at the window's size, and the
// "Plate Position" axis is labelled with whole numbers at its ticks whatever
// range the rotations give it, at the window's first size and when it is made
// smaller or larger.
struct AxisCase {
    // Name of the case; the start, end and rotation typed into rotation row 1; and the axis limits
    // expected from them.
    const char* name;
    const char* start;
    const char* end;
    const char* rotation;
    double min;
    double max;
};

// gtest prints a parameter with this, so failures show the case's name and not its bytes.
void PrintTo(const AxisCase& c, std::ostream* os) { *os << c.name; }

class CamGraphLabels : public CamGraphWindow, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(CamGraphLabels, ShowTheirWholeNumbers)
{
    const AxisCase& c = GetParam();
    // With tenths off, the values are whole degrees.
    CamAngleTenths = 0;
    // Every rotation row is zeroed, so row 1 alone shapes the axis.
    for (int row = 1; row <= kCamRotationRows; ++row)
        for (int column = 1; column <= 3; ++column)
            Cell(row, column, QStringLiteral("0"));
    Cell(1, 1, QString::fromLatin1(c.start));
    Cell(1, 2, QString::fromLatin1(c.end));
    Cell(1, 3, QString::fromLatin1(c.rotation));
    W().PageControl1->setCurrentIndex(TCAM_Editor::PageCam);
    W().Find<QPushButton>("BitBtn1")->click();
    // If the range differs, the label checks below would be judged against the wrong limits, so
    // the test stops here.
    ASSERT_DOUBLE_EQ(LeftAxis()->min(), c.min);
    ASSERT_DOUBLE_EQ(LeftAxis()->max(), c.max);
    auto* view = W().Find<QChartView>("Chart1");
    const QSize first = W().size();
    // Three sizes are tried: the first size, the window at which the chart view reaches its
    // minimum size, and twice the first size.
    for (const QSize size : {first, view->minimumSize() + (W().size() - view->size()), first * 2}) {
        W().resize(size);
        QApplication::processEvents();
        const std::vector<ChartText> texts = ShownChartTexts(*view);
        const QStringList cut = CutChartTexts(texts);
        EXPECT_TRUE(cut.isEmpty()) << c.name << " at " << size.width() << "x" << size.height() << ": "
                                   << cut.join(QStringLiteral(", ")).toStdString();
        const QRectF plot = Chart()->plotArea();
        int labels = 0;
        QStringList outside; // not a whole number within the axis's range
        for (const ChartText& t : texts) {
            // The left axis's tick labels lie left of the plot area, within its height give or
            // take a pixel. The axis title is excluded.
            if (t.at.x() >= plot.left() || t.at.y() < plot.top() - 1 || t.at.y() > plot.bottom() + 1 ||
                t.text == LeftAxis()->titleText())
                continue; // not a label of the left axis
            bool number = false;
            const int value = t.text.toInt(&number);
            // A label that is not an integer, or lies outside the axis's limits, is collected.
            if (!number || value < c.min || value > c.max)
                outside << t.text;
            ++labels;
        }
        EXPECT_TRUE(outside.isEmpty()) << c.name << ": " << outside.join(QStringLiteral(", ")).toStdString();
        // Three or more labels at every size keep the axis readable.
        EXPECT_GE(labels, 3) << c.name << " at " << size.width() << "x" << size.height();
    }
}

// Each expected range runs from 10 below the lower of 0 and the rotation to 10 above the higher.
// For example Fall60 gives -60 - 10 = -70 and 0 + 10 = 10.
INSTANTIATE_TEST_SUITE_P(Ranges, CamGraphLabels,
                         ::testing::Values(AxisCase{"Rise45", "90", "180", "45", -10, 55},
                                           AxisCase{"Rise18", "0", "9", "18", -10, 28},
                                           AxisCase{"Rise90", "90", "180", "90", -10, 100},
                                           AxisCase{"Fall60", "0", "120", "-60", -70, 10},
                                           AxisCase{"Rise30", "0", "120", "30", -10, 40},
                                           AxisCase{"Rise3600", "0", "100", "3600", -10, 3610}),
                         [](const ::testing::TestParamInfo<AxisCase>& info) { return std::string(info.param.name); });

} // namespace
