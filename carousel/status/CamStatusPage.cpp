/*
 * Builds the carousel windows and turns the editor's Debug page into a live status display. Once
 * the editor is built, InstallCamStatusPoll inserts the Machine Status and KXR Machine Master
 * groups and the Vision and Info value grids, then registers two timer hooks. Timer1 runs the full
 * status poll and Timer2 the position poll, each through WithLinkForCommand. Both hooks share one
 * EditorView, which looks controls up by name and caches them. Any failed read stops both timers
 * and shows one error message.
 */
#include "carousel/status/CamStatusPage.h"

#include "carousel/editor/CAM_Editor1.h"
#include "carousel/status/CamStatusPoll.h"
#include "carousel/status/CamStatusWindows.h"
#include "link/LinkForCommand.h"
#include "platform/LedIndicator.h"
#include "platform/Named.h"
#include "platform/PieIndicator.h"
#include "platform/UiService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A read-only edit, a caption label, a lamp or a dial, named.
QLineEdit* Edit(const char* name, QWidget* parent, int width = 90)
{
    // The name must match the control string the poll passes, since the view finds controls by
    // that string.
    auto* edit = Named(new QLineEdit(parent), name);
    edit->setReadOnly(true);
    edit->setFixedWidth(width);
    return edit;
}

QLabel* Caption(const QString& text, QWidget* parent)
{
    return new QLabel(text, parent);
}

struct Row {
    const char* caption;
    const char* name;
};

// Rows of caption and read-only edit from row first on, in columns column, column + 1.
void EditRows(QGridLayout* grid, QWidget* parent, const Row* rows, int n, int first, int column)
{
    // Row k goes to grid row first + k. For example, first 1 with three rows fills rows 1..3, so
    // the Machine Status group continues at row 4.
    for (int k = 0; k < n; ++k) {
        grid->addWidget(Caption(QString::fromUtf8(rows[k].caption), parent), first + k, column);
        grid->addWidget(Edit(rows[k].name, parent), first + k, column + 1);
    }
}

QGroupBox* MachineStatusGroup(QWidget* parent)
{
    auto* box = Named(new QGroupBox(QStringLiteral("Machine Status"), parent), "GroupMachineStatus");
    auto* g = new QGridLayout(box);
    g->setVerticalSpacing(3);
    // Starts as Offline; MachineStatus in the poll overwrites the caption on each tick that reads
    // the machine status.
    auto* online = Named(new QLabel(QStringLiteral("Offline"), box), "CAM_KXR_STATUS_LABEL");
    QFont bold = online->font();
    bold.setBold(true);
    online->setFont(bold);
    g->addWidget(online, 0, 0);
    g->addWidget(Edit("CAM_KXR_STATUS", box), 0, 1);
    static const Row kRows[] = {{"Data Source:", "CAM_DATA_SOURCE"},
                                {"CAN Nodes:", "CAM_CAN_NODESTATUS"},
                                {"Disp Nodes:", "CAM_DISP_NODESTATUS"}};
    EditRows(g, box, kRows, int(std::size(kRows)), 1, 0);
    g->addWidget(Caption(QStringLiteral("Speed (bph):"), box), 4, 0);
    // A label rather than an edit; EditorView::Text sets either kind.
    g->addWidget(Named(new QLabel(QStringLiteral("0"), box), "CAM_PRODUCT_SPEED"), 4, 1);
    auto* inverter = new QWidget(box);
    auto* h = new QHBoxLayout(inverter);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(Named(new LedIndicator(inverter), "CAM_INV1"));
    h->addWidget(Edit("CAM_INV1_STATUS", inverter, 70));
    g->addWidget(Caption(QStringLiteral("Inverter:"), box), 5, 0);
    g->addWidget(inverter, 5, 1);
    g->addWidget(Caption(QStringLiteral("Plate #1 Position"), box), 6, 0);
    g->addWidget(Edit("CAM_PLATE1_POSITION", box), 6, 1);
    // Filled by the position poll on Timer2, not by the status poll.
    auto* dial = Named(new PieIndicator(box), "GIOSTRA_POS");
    dial->setFixedSize(90, 90);
    g->addWidget(dial, 7, 0, 1, 2, Qt::AlignCenter);
    return box;
}

QGroupBox* MachineMasterGroup(QWidget* parent)
{
    auto* box = Named(new QGroupBox(QStringLiteral("KXR Machine Master"), parent), "GroupKXRMaster");
    auto* g = new QGridLayout(box);
    const Row rows[] = {{"Machine State:", "LabelMachineState"},
                        {"Dispensers:", "LabelDispensers"},
                        {"Infeed:", "LabelInfeed"},
                        {"Carousel:", "LabelCarousel"}};
    for (int k = 0; k < 4; ++k) {
        g->addWidget(Caption(QString::fromLatin1(rows[k].caption), box), k, 0);
        g->addWidget(Named(new QLabel(QStringLiteral("-"), box), rows[k].name), k, 1);
    }
    // Stays hidden until MachineMaster in the poll shows it when the machine master setting is
    // non-zero.
    box->hide();
    return box;
}

void AddVisionValues(QWidget* page)
{
    // Without a layout of the expected type on the sub-page, nothing is added.
    auto* g = qobject_cast<QGridLayout*>(page->layout());
    if (!g)
        return;
    static const Row kLeft[] = {{"Command:", "CAM_BOS_COMMAND"},       {"Out Adjust (0.1°):", "CAM_BOS_OUT_ADJUST"},
                                {"Out Plate #:", "CAM_BOS_OUT_PLATE_NUM"}, {"Start Adj Rot:", "CAM_BOS_START_ADJ_ROT"},
                                {"Stop Adj Rot:", "CAM_BOS_STOP_ADJ_ROT"}, {"Adj Rot:", "CAM_BOS_ADJ_ROT"},
                                {"Angle Rot:", "CAM_BOS_ANGLE_ROT"}};
    static const Row kRight[] = {{"Status:", "CAM_BOS_STATUS"},
                                 {"Actual Plate:", "CAM_BOS_ACTUAL_PLATE"},
                                 {"Actual Plate Pos:", "CAM_BOS_ACTUAL_PLATE_POS"},
                                 {"Start Rot P1:", "CAM_BOS_START_ROT_P1"},
                                 {"Stop Rot P12:", "CAM_BOS_STOP_ROT_P12"},
                                 {"Delta Px:", "CAM_BOS_DELTA_PX"},
                                 {"Step New Format:", "CAM_BOS_STEP_NEW_FORMAT"}};
    // Left values take columns 2-3 and right values 4-5, rows 0..6, so the Comm lamp sits below
    // them at row 7. Column 6 takes the stretch so the grid stays packed to the left.
    EditRows(g, page, kLeft, int(std::size(kLeft)), 0, 2);
    EditRows(g, page, kRight, int(std::size(kRight)), 0, 4);
    g->addWidget(Caption(QStringLiteral("Comm:"), page), 7, 4);
    g->addWidget(Named(new LedIndicator(page), "CAM_BOS_COMM"), 7, 5);
    g->setColumnStretch(1, 0);
    g->setColumnStretch(6, 1);
}

void AddInfoValues(QWidget* page)
{
    auto* v = qobject_cast<QVBoxLayout*>(page->layout());
    if (!v)
        return;
    auto* panel = new QWidget(page);
    auto* g = new QGridLayout(panel);
    g->addWidget(Caption(QStringLiteral("Last Product Detected"), panel), 0, 0);
    g->addWidget(Edit("CAM_LAST_PROD_DETECTED", panel), 0, 1);
    g->addWidget(Caption(QStringLiteral("Product Presence Window"), panel), 1, 0);
    g->addWidget(Edit("CAM_PR_PROD_WINDOW", panel), 1, 1);
    g->addWidget(Named(new QLabel(QStringLiteral("Plates #: "), panel), "CAM_PP_WIN_PLATES"), 2, 0, 1, 3);
    g->addWidget(Caption(QStringLiteral("Nick Find Window"), panel), 3, 0);
    g->addWidget(Edit("CAM_NICK_FIND_WINDOW", panel), 3, 1);
    g->addWidget(Named(new QLabel(QStringLiteral("Plates #: "), panel), "CAM_NF_WIN_PLATES"), 4, 0, 1, 3);
    static const Row kRows[] = {{"Abs Encoder Pos:", "CAM_ABS_ENC_POS_DEBUG"},
                                {"Incr Encoder Pos:", "CAM_INCR_ENC_POS_DEBUG"},
                                {"Encoder Zero Pos (°):", "CAM_ENC_ZERO_POS_DEBUG"}};
    EditRows(g, panel, kRows, int(std::size(kRows)), 5, 0);
    g->setColumnStretch(2, 1);
    v->addWidget(panel);
    v->addStretch(1);
}

void AddStatusControls(TCAM_Editor& editor)
{
    // The Debug page's layout must hold a widget at item 0 whose layout is a QVBoxLayout.
    // Inserting at 1 and 2 places the groups right after the existing first item.
    QWidget* area = editor.PageControl1->widget(TCAM_Editor::PageDebug)->layout()->itemAt(0)->widget();
    auto* layout = static_cast<QVBoxLayout*>(area->layout());
    layout->insertWidget(1, MachineStatusGroup(area));
    layout->insertWidget(2, MachineMasterGroup(area));
    // Without the PageDataDebug tab widget, the Vision and Info values are not added.
    if (auto* sub = editor.findChild<QTabWidget*>(QStringLiteral("PageDataDebug"))) {
        AddVisionValues(sub->widget(CamSubVision));
        AddInfoValues(sub->widget(CamSubInfo));
    }
}

// The Debug page's controls as the poll sets them.
class EditorView : public CamStatusView {
public:
    explicit EditorView(TCAM_Editor& editor) : m_editor(editor) {}

    // A control that is missing, or is neither an edit nor a label, is left alone.
    void Text(const QString& control, const QString& text) override
    {
        QWidget* w = Get(control);
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            edit->setText(text);
        else if (auto* label = qobject_cast<QLabel*>(w))
            label->setText(text);
    }
    void Hint(const QString& control, const QString& hint) override
    {
        if (QWidget* w = Get(control))
            w->setToolTip(hint);
    }
    void Led(const QString& control, bool on) override { SetLedState(on, qobject_cast<LedIndicator*>(Get(control))); }
    void Pie(const QString& control, int startAngle, int endAngle) override
    {
        if (auto* pie = qobject_cast<PieIndicator*>(Get(control)))
            pie->SetAngles(startAngle, endAngle);
    }
    void Checked(const QString& control, bool on) override
    {
        if (auto* box = qobject_cast<QCheckBox*>(Get(control)))
            box->setChecked(on);
    }
    void ComboIndex(const QString& control, int index) override
    {
        // Not while the user has its list open.
        auto* combo = qobject_cast<QComboBox*>(Get(control));
        // The index is written only when it differs from the current one.
        if (combo && combo->property("Tag").toInt() == 0 && combo->currentIndex() != index)
            combo->setCurrentIndex(index);
    }
    void Shown(const QString& control, bool shown) override
    {
        QWidget* w = Get(control);
        // isHidden equal to shown means the widget is in the wrong state; only then is its
        // visibility changed.
        if (w && w->isHidden() == shown)
            w->setVisible(shown);
    }
    void Lime(const QString& control, bool on) override
    {
        // palette(button) restores the normal button face when the flag is off.
        if (QWidget* w = Get(control))
            w->setStyleSheet(on ? QStringLiteral("background-color: lime;")
                                : QStringLiteral("background-color: palette(button);"));
    }

private:
    // Each name is resolved once and the result cached, null included, so a missing control is not
    // searched for again on every tick.
    QWidget* Get(const QString& control)
    {
        auto it = m_cache.constFind(control);
        if (it != m_cache.constEnd())
            return *it;
        QWidget* w = m_editor.Control(control);
        m_cache.insert(control, w);
        return w;
    }

    // The editor must outlive the view; the cache holds non-owning pointers into it.
    TCAM_Editor& m_editor;
    QHash<QString, QWidget*> m_cache;
};

// The first failed read stops both timers and says so once.
void StopPolling(TCAM_Editor& editor)
{
    editor.Timer1->stop();
    editor.Timer2->stop();
    // Both timers stop before the message appears, so any tick that fires while it is up finds its
    // timer inactive and returns.
    ShowMessage(QStringLiteral("Unable to read data from KXR"), kCaptionError, MsgIcon::Error);
}

int DebugSubPage(const TCAM_Editor& editor)
{
    auto* sub = editor.findChild<QTabWidget*>(QStringLiteral("PageDataDebug"));
    // Without the sub-page tab widget, the plates sub-page is assumed, so neither Vision nor Info
    // is read.
    return sub ? sub->currentIndex() : CamSubPlates;
}

void Timer1Tick(TCAM_Editor& editor, EditorView& view)
{
    if (!editor.Timer1->isActive())
        return; // stopped by a failure of this round
    // Conditions are gathered afresh each tick, so opening the I/O window or switching sub-page
    // takes effect on the next poll.
    CamPollConditions conditions;
    conditions.masterIsKxr = CamMasterIsKxr();
    conditions.ioWindowShown = FormKXRIO && FormKXRIO->isVisible();
    conditions.subPage = DebugSubPage(editor);
    CamBoardSource board;
    const int rc = WithLinkForCommand([&] { return CamStatusPoll(board, view, conditions); });
    // Any non-zero result stops both timers.
    if (rc != 0)
        StopPolling(editor);
}

void Timer2Tick(TCAM_Editor& editor, EditorView& view)
{
    if (!editor.Timer2->isActive())
        return;
    // A fresh source per tick; it reads Settings.BoardNodeId on each call, so a changed node id is
    // followed.
    CamBoardSource board;
    if (WithLinkForCommand([&] { return CamPositionPoll(board, view); }) != 0)
        StopPolling(editor);
}

} // namespace

void InstallCamStatusPoll(TCAM_Editor* editor)
{
    // A null editor installs nothing.
    if (!editor)
        return;
    // Controls are added only once the editor is built, because AddStatusControls walks its pages
    // and sub-tabs.
    editor->WhenBuilt([editor] {
        AddStatusControls(*editor);
        // One view shared by both hooks gives both timers the same control cache. Each hook's copy
        // of the shared_ptr keeps the view alive as long as the hooks are.
        auto view = std::make_shared<EditorView>(*editor);
        TCAM_Editor::SetPollHooks([editor, view] { Timer1Tick(*editor, *view); },
                                  [editor, view] { Timer2Tick(*editor, *view); });
    });
}

void CreateCarouselWindows(QWidget* owner)
{
    CAM_Editor = new TCAM_Editor(owner);
    CAM_PLATE_STATUS = new TCAM_PLATE_STATUS(owner);
    CAM_DISPENSER_STATUS = new TCAM_DISPENSER_STATUS(owner);
    FormKXRIO = new TFormKXRIO(owner);
    // Installed last, after FormKXRIO exists, since Timer1Tick checks that window's visibility on
    // every tick.
    InstallCamStatusPoll(CAM_Editor);
}
