// Pictures of the carousel window's pages filled from the simulated board and
// of its rotation chart, written to MORVAN_SHOTS_DIR.
#include "carousel/params/CamMotorTable.h"
#include "tests/carousel/CamWindowFixture.h"
#include "tests/shots/CamChartExample.h"
#include "tests/shots/ShotsDir.h"

#include <QApplication>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

class CamEditorShots : public CamWindowBase {
protected:
    // Every test here opens the window on the TCP link first.
    void SetUp() override { OpenWindow(Link::Tcp); }

    // The orientation's three windows and the BOS adjustment on the CAM page, the chart drawn.
    void DrawTheChart()
    {
        DrawExampleRotation(W());
        // Lets the chart lay out and paint before any grab.
        QApplication::processEvents();
    }
};

TEST_F(CamEditorShots, PagesFilledFromTheBoard)
{
    const QString dir = ShotsDir();
    ASSERT_FALSE(dir.isEmpty()) << kShotsDirMissing;
    QTemporaryDir data;
    QFile motors(data.filePath("CamMotors.txt"));
    ASSERT_TRUE(motors.open(QIODevice::WriteOnly));
    // Two rows in the table file's semicolon-separated form, written to a temporary file and
    // loaded before the window is rebuilt.
    motors.write("1;Sample motor A;1200;3400;4000;0\n2;Sample motor B;800;2100;10000;1\n");
    motors.close();
    LoadCamMotorTable(motors.fileName());
    // The window opened in SetUp is replaced, so the new one is built after the motor table has
    // been loaded.
    delete CAM_Editor;
    CAM_Editor = new TCAM_Editor;
    W().resize(1180, 760);
    W().show();
    // Fills every page from the board before the pictures are taken.
    W().ButtonReadClick();
    W().Find<QCheckBox>("CAM_ORIENTATION_ENABLE")->setChecked(true);
    W().Find<QComboBox>("CAM_ORIENTATION_TYPE")->setCurrentIndex(2);
    W().CAM_ORIENTATION_ENABLEClick();
    // Selects the page, then picks the sub-tab in the tab widget named PageControl, the page index
    // plus one, and Sub (page index 2 looks up PageControl3Sub). This happens only when that
    // widget exists and sub is not negative. The picture is saved under a 32- prefix.
    const auto shoot = [&](int page, int sub, const QString& name) {
        W().PageControl1->setCurrentIndex(page);
        if (auto* tabs = W().findChild<QTabWidget*>(QStringLiteral("PageControl%1Sub").arg(page + 1)); tabs && sub >= 0)
            tabs->setCurrentIndex(sub);
        QApplication::processEvents();
        W().grab().save(dir + "/32-" + name + ".png");
    };
    shoot(TCAM_Editor::PageLayout, 0, "machine-layout-diagram");
    shoot(TCAM_Editor::PageLayout, 2, "machine-layout-orientation");
    shoot(TCAM_Editor::PageWorking, 0, "working-homing");
    shoot(TCAM_Editor::PageWorking, 1, "working-nickfind");
    // -1 leaves any sub-tabs as they are.
    shoot(TCAM_Editor::PagePlates, -1, "plates");
    shoot(TCAM_Editor::PageCam, 0, "cam-rotations");
    shoot(TCAM_Editor::PageDispensers, 0, "dispenser1");
    shoot(TCAM_Editor::PageDebug, 0, "debug-plates");
}

TEST_F(CamEditorShots, RotationChartOfTheSetReadFromTheBoard)
{
    const QString dir = ShotsDir();
    ASSERT_FALSE(dir.isEmpty()) << kShotsDirMissing;
    W().resize(1180, 900);
    W().ButtonReadClick();
    // An empty list shows that the read raised no message.
    ASSERT_TRUE(m_ui.Messages().isEmpty()) << m_ui.Messages().join(" | ").toStdString();
    DrawTheChart();
    W().grab().save(dir + "/39-rotation-chart.png");
    // A second picture of the chart view on its own, without the rest of the window.
    W().Find<QChartView>("Chart1")->grab().save(dir + "/39-rotation-chart-only.png");
}

} // namespace
