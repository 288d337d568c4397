// The rotation chart on the carousel window's CAM page, drawn from the
// controls; the picture is taken from a set read from the simulated board.
#include "carousel/chart/CamProfile.h"
#include "tests/carousel/CamWindowFixture.h"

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
    void SetUp() override { OpenWindow(Link::Tcp); }
    QChart* Chart() { return W().Find<QChartView>("Chart1")->chart(); }
    QList<QPointF> Points(int series)
    {
        QAbstractSeries* s = Chart()->series().at(series);
        if (auto* area = qobject_cast<QAreaSeries*>(s))
            return area->upperSeries()->points();
        return static_cast<QLineSeries*>(s)->points();
    }
    QValueAxis* LeftAxis()
    {
        return static_cast<QValueAxis*>(Chart()->axes(Qt::Vertical, Chart()->series().at(0)).at(0));
    }
    void Cell(int row, int column, const QString& text)
    {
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
    EXPECT_DOUBLE_EQ(cam[180].y(), 45.0);
    EXPECT_DOUBLE_EQ(LeftAxis()->min(), -10.0);
    EXPECT_DOUBLE_EQ(LeftAxis()->max(), 55.0);
    const QList<QPointF> nick = Points(1);
    ASSERT_EQ(nick.size(), kCamProfileDegrees);
    EXPECT_DOUBLE_EQ(nick[10].y(), 0.0);
    EXPECT_DOUBLE_EQ(nick[11].y(), 100.0);
    EXPECT_DOUBLE_EQ(nick[20].y(), 100.0);
    EXPECT_DOUBLE_EQ(nick[21].y(), 0.0);
    EXPECT_TRUE(Points(2).isEmpty());

    // A second redraw starts from nothing; the CAM page redraws when selected.
    Cell(1, 3, "-600");
    W().PageControl1->setCurrentIndex(TCAM_Editor::PageCam);
    EXPECT_EQ(CamProfile[360], -600);
    EXPECT_EQ(Points(0).size(), kCamProfileDegrees);
    EXPECT_DOUBLE_EQ(LeftAxis()->min(), -70.0);
    EXPECT_DOUBLE_EQ(LeftAxis()->max(), 10.0);
}

} // namespace
