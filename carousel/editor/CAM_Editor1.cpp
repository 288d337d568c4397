/*
 * Builds the carousel settings window and routes its events. The constructor hands BuildContents
 * to StartContents. BuildContents creates seven tabbed pages, fills them from the CamPlaces panels
 * and CamControlSpecs controls, adds the grids, diagram, Debug commands and calibration page, then
 * runs the steps queued by WhenBuilt. Every control is registered by name in m_controls, with its
 * caption and unit labels in their own maps, so Control, Shown, SetCaption and SetUnit reach them
 * by component name. Polling and extra chart work go to hooks held in one static set, and
 * calibration actions go to CamCalibrationPage.
 */
#include "carousel/editor/CAM_Editor1.h"

#include "carousel/calib/CamCalibrationPage.h"
#include "carousel/chart/CamGraph.h"
#include "carousel/editor/CamControlTable.h"
#include "carousel/params/CamAngleUnit.h"
#include "carousel/params/CamMotorTable.h"
#include "carousel/params/CamParams.h"
#include "carousel/status/CamStatusWindows.h"
#include "platform/LedIndicator.h"
#include "platform/Named.h"
#include "platform/PieIndicator.h"
#include "platform/ScreenCentre.h"
#include "platform/UiService.h"

#include <QChartView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <string_view>
#include <utility>

// The free functions and ShowAngleUnit reach the window only through this pointer. While it is
// null or its contents are unbuilt, they do nothing, and GetCamParams then gives true.
TCAM_Editor* CAM_Editor = nullptr;

namespace {

// The hooks are a function-local static, so they can be set before any window exists and they
// outlive it. SetHooks replaces the whole set and SetPollHooks only the two timer hooks; each hook
// is called only when set.
TCAM_Editor::Hooks& TheHooks()
{
    static TCAM_Editor::Hooks hooks;
    return hooks;
}

// Tab captions in page index order, which the page constants such as PageDebug and PageCalibration
// index. "&&" shows one ampersand, because a single one marks a Qt mnemonic.
const char* const kPageCaptions[] = {"Machine Layout", "Working Param", "Plates Param", "CAM",
                                     "Disp&&Carousel Param", "Debug", "Calibration"};

constexpr int kEditWidth = 90;
constexpr int kComboWidth = 280;

QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// A combo that tells when its list drops down and closes up.
class PopupCombo : public QComboBox {
public:
    PopupCombo(QWidget* parent, std::function<void()> dropDown, std::function<void()> closeUp)
        : QComboBox(parent), m_dropDown(std::move(dropDown)), m_closeUp(std::move(closeUp))
    {
    }
    // The drop-down callback runs before the list opens, and the flag records that this combo
    // opened it.
    void showPopup() override
    {
        m_dropDown();
        m_open = true;
        QComboBox::showPopup();
    }
    // Only a list that was open closes up (the combo hides its list when it is
    // hidden itself, also while the window is being destroyed).
    void hidePopup() override
    {
        // The base class hides the list first, and the close-up callback then runs once per
        // opening.
        QComboBox::hidePopup();
        if (!m_open)
            return;
        m_open = false;
        m_closeUp();
    }

private:
    bool m_open = false;
    std::function<void()> m_dropDown;
    std::function<void()> m_closeUp;
};

// The headers are hidden: callers put their headings in row 0 and the position or plate numbers in
// column 0.
QTableWidget* MakeGrid(const char* name, int rows, int columns, QWidget* parent)
{
    auto* grid = Named(new QTableWidget(rows, columns, parent), name);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(22);
    return grid;
}

} // namespace

TCAM_Editor::TCAM_Editor(QWidget* parent) : ShownWindow(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("CAM_Editor"));
    setWindowTitle(QStringLiteral("Carousel Application"));
    // Timer1 (500 ms) and Timer2 (200 ms) only forward to the poll hooks. PageControl1Change runs
    // them while the Debug page is current.
    Timer1 = Named(new QTimer(this), "Timer1");
    Timer1->setInterval(500);
    Timer2 = Named(new QTimer(this), "Timer2");
    Timer2->setInterval(200);
    connect(Timer1, &QTimer::timeout, this, &TCAM_Editor::Timer1Timer);
    connect(Timer2, &QTimer::timeout, this, &TCAM_Editor::Timer2Timer);
    // Nothing is built here: the window's controls exist only once BuildContents has run through
    // StartContents.
    StartContents([this] { BuildContents(); });
}

void TCAM_Editor::ShowAngleUnit(int tenths)
{
    // Pages not built yet take the unit in force when they are.
    if (CAM_Editor && CAM_Editor->ContentsBuilt())
        CAM_Editor->SetAngleUnitLabels(tenths);
}

void TCAM_Editor::BuildContents()
{
    // The order matters. BuildPages makes the panels, grids and ButtonWriteDisp that BuildButtons
    // disables and lays out. SetAngleUnitLabels needs CAM_POSITIONS and both per-plate grids to
    // exist.
    BuildPages();
    BuildBinding();
    BuildButtons();
    ConnectHandlers();
    SetAngleUnitLabels(CamAngleTenths);
    resize(1180, 760);
    // The queue is swapped out before its steps run, so each queued step runs once, and a step
    // that touches m_whenBuilt does not disturb this loop.
    for (const std::function<void()>& step : std::exchange(m_whenBuilt, {}))
        step();
}

void TCAM_Editor::WhenBuilt(std::function<void()> step)
{
    // Before the contents exist, steps wait in call order for the end of BuildContents.
    if (ContentsBuilt())
        step();
    else
        m_whenBuilt.push_back(std::move(step));
}

void TCAM_Editor::SetHooks(Hooks hooks)
{
    TheHooks() = std::move(hooks);
}

void TCAM_Editor::SetPollHooks(std::function<void()> timer1, std::function<void()> timer2)
{
    TheHooks().timer1 = std::move(timer1);
    TheHooks().timer2 = std::move(timer2);
}

void TCAM_Editor::BuildCamGraph()
{
    // The chart is drawn first because DrawRotationChart also rebuilds CamProfile, so the hook
    // sees the table of this redraw.
    DrawRotationChart(*this);
    if (TheHooks().buildCamGraph)
        TheHooks().buildCamGraph();
}

void TCAM_Editor::Timer1Timer()
{
    if (TheHooks().timer1)
        TheHooks().timer1();
}

void TCAM_Editor::Timer2Timer()
{
    if (TheHooks().timer2)
        TheHooks().timer2();
}

QWidget* TCAM_Editor::Control(const QString& name) const
{
    // Registered names come first. Any other child with that object name is the fallback, and an
    // unknown name gives null.
    if (QWidget* w = m_controls.value(name))
        return w;
    return findChild<QWidget*>(name);
}

QLabel* TCAM_Editor::UnitLabel(const QString& control) const
{
    return m_units.value(control);
}

QLabel* TCAM_Editor::CaptionLabel(const QString& control) const
{
    return m_captions.value(control);
}

// ---- pages -----------------------------------------------------------------

void TCAM_Editor::BuildPages()
{
    PageControl1 = Named(new QTabWidget(this), "PageControl1");
    // Each page holds a left column of panels (a vertical layout with no margins) and a sub-tab
    // widget that takes the spare width.
    QWidget* areas[7];
    for (int p = 0; p < 7; ++p) {
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("TabSheet%1").arg(p + 1));
        auto* row = new QHBoxLayout(page);
        auto* left = new QWidget(page);
        auto* leftLayout = new QVBoxLayout(left);
        leftLayout->setContentsMargins(0, 0, 0, 0);
        row->addWidget(left, 0);
        areas[p] = left;
        auto* sub = new QTabWidget(page);
        sub->setObjectName(QStringLiteral("PageControl%1Sub").arg(p + 1));
        row->addWidget(sub, 1);
        m_subPages[p] = sub;
        PageControl1->addTab(page, Text(kPageCaptions[p]));
    }
    // Panels are built before controls, because AddControl and BuildGrids find their panel and
    // grid layout by place key.
    for (const CamPlace& place : CamPlaces())
        BuildPlace(m_subPages[place.page], areas[place.page], place);
    for (int p = 0; p < 7; ++p) {
        // The stretch goes last, below every panel of the left column. A column holding only the
        // stretch, or a sub-tab widget with no tabs, is hidden.
        static_cast<QVBoxLayout*>(areas[p]->layout())->addStretch(1);
        if (areas[p]->layout()->count() == 1)
            areas[p]->hide();
        if (m_subPages[p]->count() == 0)
            m_subPages[p]->hide();
    }
    for (const CamControlSpec& spec : CamControlSpecs())
        AddControl(spec);
    BuildGrids();
    BuildDiagram();
    BuildDebugPage();
    // The calibration page builds into the Calibration page's left column, which is item 0 of the
    // page's row layout.
    m_calibration = new CamCalibrationPage(this, PageControl1->widget(PageCalibration)->layout()->itemAt(0)->widget());
    // The page's timer and status groups are mirrored here, and its controls are joined to the
    // name map, so lookups by name reach them too.
    TimerCalib = m_calibration->TimerCalib;
    GroupBoxMZC = m_calibration->GroupBoxMZC;
    GroupBoxAEC = m_calibration->GroupBoxAEC;
    for (QWidget* w : m_calibration->Controls())
        m_controls.insert(w->objectName(), w);

    // Narrowing the spin box's range from its default also moves its value to at least 1, and the
    // hidden CAM_PLATES_NR mirror follows that change.
    CAM_NUM_PLATES->setRange(1, kCamPlates);
    auto* plateCombo = Find<QComboBox>("CAM_PLATE_ZUNA_CODE");
    plateCombo->clear();
    // The plate motor list is replaced by the names from the motor table.
    plateCombo->addItems(CamMotorNames());
    Find<QLineEdit>("CAM_PROD_TARGET_LIMIT")->hide();
    if (QLabel* l = CaptionLabel(QStringLiteral("CAM_PROD_TARGET_LIMIT")))
        l->hide();
    // The button is added after the stretch, so it sits at the bottom of the Dispensers column.
    // That column is shown even if BuildPages hid it as empty.
    ButtonWriteDisp = Named(new QPushButton(QStringLiteral("Write Work Param"), areas[PageDispensers]), "ButtonWriteDisp");
    areas[PageDispensers]->layout()->addWidget(ButtonWriteDisp);
    areas[PageDispensers]->show();
}

// One panel of a page: a group box or a plain panel with a grid of caption, control, unit.
void TCAM_Editor::BuildPlace(QTabWidget* subPages, QWidget* pageArea, const CamPlace& place)
{
    QWidget* host = pageArea;
    // A panel with a sub-page caption goes onto the tab with that caption, which is made on first
    // use. Otherwise the panel goes into the page's left column.
    if (*place.subPage) {
        const QString caption = Text(place.subPage);
        host = nullptr;
        for (int i = 0; i < subPages->count(); ++i)
            if (subPages->tabText(i) == caption)
                host = static_cast<QScrollArea*>(subPages->widget(i))->widget();
        if (!host) {
            auto* scroll = new QScrollArea;
            scroll->setWidgetResizable(true);
            scroll->setFrameShape(QFrame::NoFrame);
            auto* inner = new QWidget;
            inner->setObjectName(QStringLiteral("TabSheet_") + QString::fromLatin1(place.key));
            auto* v = new QVBoxLayout(inner);
            // The stretch is there from the start, so later panels are inserted above it.
            v->addStretch(1);
            scroll->setWidget(inner);
            subPages->addTab(scroll, caption);
            host = inner;
        }
    }
    QWidget* panel;
    if (*place.group) {
        auto* box = new QGroupBox(Text(place.group), host);
        if (*place.groupName)
            box->setObjectName(QString::fromLatin1(place.groupName));
        panel = box;
    } else {
        panel = new QWidget(host);
    }
    auto* grid = new QGridLayout(panel);
    grid->setVerticalSpacing(3);
    grid->setColumnStretch(3, 1);
    auto* hostLayout = static_cast<QVBoxLayout*>(host->layout());
    // In a sub-page the panel goes just above that stretch. In a left column it is appended,
    // because that column's stretch is added only after every panel.
    hostLayout->insertWidget(hostLayout->count() - (*place.subPage ? 1 : 0), panel);
    m_places.insert(QString::fromLatin1(place.key), panel);
    m_layouts.insert(QString::fromLatin1(place.key), grid);
}

void TCAM_Editor::AddControl(const CamControlSpec& spec)
{
    QWidget* panel = m_places.value(QString::fromLatin1(spec.place));
    QGridLayout* grid = m_layouts.value(QString::fromLatin1(spec.place));
    const QString name = QString::fromLatin1(spec.name);
    // Each control starts a new row at the bottom of its panel's grid: caption in column 0,
    // control in column 1, unit in column 2.
    int row = grid->rowCount();
    QWidget* control = nullptr;
    switch (spec.kind) {
    case CamCtl::Edit:
    case CamCtl::EditS16:
    case CamCtl::Free: {
        auto* edit = new QLineEdit(panel);
        edit->setFixedWidth(kEditWidth);
        control = edit;
        break;
    }
    case CamCtl::Octet: {
        auto* edit = new QLineEdit(panel);
        edit->setFixedWidth(40);
        edit->setMaxLength(3);
        control = edit;
        // B2..B0 follow B3 on its row
        if (!*spec.caption) {
            // An uncaptioned octet joins the grid's last row: a name ending in B2 goes to column
            // 2, B1 to column 3, and any other to column 4. It gets no caption or unit label.
            row = grid->rowCount() - 1;
            const int column = 1 + (name.endsWith(QLatin1String("B2")) ? 1 : name.endsWith(QLatin1String("B1")) ? 2 : 3);
            grid->addWidget(edit, row, column);
            edit->setObjectName(name);
            m_controls.insert(name, edit);
            return;
        }
        break;
    }
    case CamCtl::Combo: {
        auto* combo = new QComboBox(panel);
        combo->setMinimumWidth(kComboWidth);
        if (*spec.items)
            combo->addItems(Text(spec.items).split(QLatin1Char('|')));
        control = combo;
        break;
    }
    case CamCtl::Check: {
        // A check box carries its caption as its own text, so it has no caption label; SetCaption
        // then changes the box's text instead.
        auto* box = new QCheckBox(Text(spec.caption), panel);
        box->setObjectName(name);
        grid->addWidget(box, row, 0, 1, 3);
        m_controls.insert(name, box);
        return;
    }
    case CamCtl::Plates: {
        // The Plates control is two widgets: the spin box under the spec's name and a hidden,
        // read-only edit registered as CAM_PLATES_NR.
        auto* edit = Named(new QLineEdit(panel), "CAM_PLATES_NR");
        edit->setFixedWidth(kEditWidth - 30);
        edit->setReadOnly(true);
        edit->hide(); // the up-down shows the count itself; the edit only mirrors it
        CAM_NUM_PLATES = new QSpinBox(panel);
        CAM_NUM_PLATES->setFixedWidth(kEditWidth);
        // The mirror's text is set now and again on every change of the spin box's value.
        connect(CAM_NUM_PLATES, &QSpinBox::valueChanged, edit, [edit](int v) { edit->setText(QString::number(v)); });
        edit->setText(QString::number(CAM_NUM_PLATES->value()));
        control = CAM_NUM_PLATES;
        m_controls.insert(QStringLiteral("CAM_PLATES_NR"), edit);
        break;
    }
    }
    control->setObjectName(name);
    m_controls.insert(name, control);
    auto* caption = new QLabel(Text(spec.caption), panel);
    caption->setObjectName(name + QStringLiteral("_Label"));
    m_captions.insert(name, caption);
    grid->addWidget(caption, row, 0);
    grid->addWidget(control, row, 1, 1, spec.kind == CamCtl::Octet ? 1 : 1, Qt::AlignLeft);
    if (*spec.unit) {
        // A unit given as kCamAngleUnitMark shows the angle unit in force now. SetAngleUnitLabels
        // later relabels the unit labels of the CamAngleEdits names.
        auto* unit = new QLabel(std::string_view(spec.unit) == kCamAngleUnitMark ? Text(AngleUnitText(CamAngleTenths)) : Text(spec.unit), panel);
        unit->setObjectName(name + QStringLiteral("_Unit"));
        m_units.insert(name, unit);
        // Octet rows put the unit in column 5, after the four octets in columns 1 to 4.
        grid->addWidget(unit, row, spec.kind == CamCtl::Octet ? 5 : 2);
    }
}

void TCAM_Editor::BuildGrids()
{
    // Row 0 holds the headings and column 0 the row numbers. Columns 1 to 3 hold start, end and
    // rotation, which the chart reads from row 1 on.
    CAM_POSITIONS = MakeGrid("CAM_POSITIONS", kCamRotationRows + 1, 4, m_places.value(QStringLiteral("rotations")));
    CAM_POSITIONS->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Position #")));
    for (int r = 1; r <= kCamRotationRows; ++r)
        CAM_POSITIONS->setItem(r, 0, new QTableWidgetItem(QString::number(r)));
    CAM_POSITIONS->setMinimumSize(470, 260);
    CAM_POSITIONS->setColumnWidth(0, 80);
    for (int c = 1; c < 4; ++c)
        CAM_POSITIONS->setColumnWidth(c, 120);
    auto* rotations = m_layouts.value(QStringLiteral("rotations"));
    // The grid, the Refresh button and the chart take three new rows of the rotations panel, in
    // that order.
    rotations->addWidget(CAM_POSITIONS, rotations->rowCount(), 0, 1, 4);
    auto* refresh = Named(new QPushButton(QStringLiteral("Refresh Graph"), CAM_POSITIONS->parentWidget()), "BitBtn1");
    rotations->addWidget(refresh, rotations->rowCount(), 0);
    // The chart becomes a child of the window named Chart1, which is how DrawRotationChart finds
    // it.
    rotations->addWidget(MakeRotationChart(CAM_POSITIONS->parentWidget()), rotations->rowCount(), 0, 1, 4);
    connect(refresh, &QPushButton::clicked, this, &TCAM_Editor::BuildCamGraph);
    m_controls.insert(QStringLiteral("CAM_POSITIONS"), CAM_POSITIONS);

    const auto perPlate = [this](const char* name, const char* place, const char* caption) {
        auto* grid = MakeGrid(name, kCamPlates + 1, 2, m_places.value(QString::fromLatin1(place)));
        grid->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Plate #")));
        grid->setItem(0, 1, new QTableWidgetItem(QStringLiteral("\u00B0")));
        // Both columns whole beside the scroll bar: the plate and a value of
        // the most digits.
        const QFontMetrics metrics = grid->fontMetrics();
        grid->setColumnWidth(0, metrics.horizontalAdvance(QStringLiteral("Plate #")) + 16);
        // The value column is sized to fit -2147483648, the longest 32-bit integer as text.
        grid->setColumnWidth(1, metrics.horizontalAdvance(QStringLiteral("-2147483648")) + 16);
        grid->setFixedWidth(grid->columnWidth(0) + grid->columnWidth(1) +
                            grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * grid->frameWidth());
        grid->setMinimumHeight(200);
        auto* layout = m_layouts.value(QString::fromLatin1(place));
        const int row = layout->rowCount();
        auto* label = new QLabel(Text(caption), grid->parentWidget());
        label->setObjectName(QString::fromLatin1(name) + QStringLiteral("_Label"));
        m_captions.insert(QString::fromLatin1(name), label);
        layout->addWidget(label, row, 0);
        layout->addWidget(grid, row + 1, 0, 1, 3);
        // The grid takes the page's spare room below it, rather than a
        // scroll bar beside empty room.
        layout->setRowStretch(row + 1, 1);
        // The page layout is that of the panel's parent. When it ends in the stretch, the panel
        // takes stretch 1 and the stretch takes 0, so the grid's panel gets the spare height.
        auto* page = qobject_cast<QVBoxLayout*>(grid->parentWidget()->parentWidget()->layout());
        if (page && page->count() > 0 && page->itemAt(page->count() - 1)->spacerItem()) {
            page->setStretchFactor(grid->parentWidget(), 1);
            page->setStretch(page->count() - 1, 0);
        }
        m_controls.insert(QString::fromLatin1(name), grid);
        return grid;
    };
    CAM_HOMING_OFFSETS = perPlate("CAM_HOMING_OFFSETS", "homing", "Homing Offsets:");
    CAM_NICK_FIND_ADJ = perPlate("CAM_NICK_FIND_ADJ", "nick", "Nick Find Adjust (0.1\xC2\xB0):");
    // Both grids start with a row for every possible plate; PageControl1Change later resizes them
    // to the plate count.
    SetGridRows(CAM_HOMING_OFFSETS, kCamPlates + 1);
    SetGridRows(CAM_NICK_FIND_ADJ, kCamPlates + 1);
}

void TCAM_Editor::SetGridRows(QTableWidget* grid, int rows)
{
    // Shrinking drops the rows past the count along with their values; new rows get only their
    // number.
    grid->setRowCount(rows);
    for (int r = 1; r < rows; ++r) {
        if (!grid->item(r, 0))
            grid->setItem(r, 0, new QTableWidgetItem);
        grid->item(r, 0)->setText(QString::number(r));
        // Numbers and headings are enabled but can be neither selected nor edited.
        grid->item(r, 0)->setFlags(Qt::ItemIsEnabled);
    }
    for (int c = 0; c < grid->columnCount(); ++c)
        if (QTableWidgetItem* head = grid->item(0, c))
            head->setFlags(Qt::ItemIsEnabled);
}

// A control that no table row describes, known by its name.
QWidget* TCAM_Editor::AddPlain(QWidget* widget, const char* name)
{
    // The control is registered like the table-built ones, so Control and Shown find it by name.
    widget->setObjectName(QString::fromLatin1(name));
    m_controls.insert(QString::fromLatin1(name), widget);
    return widget;
}

void TCAM_Editor::BuildDiagram()
{
    QWidget* panel = m_places.value(QStringLiteral("diagram"));
    auto* grid = m_layouts.value(QStringLiteral("diagram"));
    struct Part {
        const char* name;
        const char* text;
        const char* hint;
        int row, column;
    };
    const Part parts[] = {
        {"CAM_DIAG_NUM_PLATES", "Plates", "Click to change Plates Number", 0, 1},
        {"CAM_DIAG_MENC", "Master\nEncoder", "Click to change Master Encoder Resolution", 1, 0},
        {"CAM_DIAG_MENC_OFFSET", "Encoder\nOffset", "Click to set Master Encoder Offset", 2, 0},
        {"CAM_DIAG_PLATE_GEAR", "Plate\nGear", "Click to set Plate Gear Ratio", 1, 2},
        {"CAM_DIAG_PLATE_PAR", "Plate\nMotor", "Click to set Plate Motor Parameters", 2, 2},
        {"CAM_DIAG_CAM", "CAM", "Click to set CAM", 3, 1},
    };
    // The carousel label spans rows 1 and 2 of column 1, and the six buttons are placed around it
    // by their row and column.
    auto* carousel = new QLabel(QStringLiteral("\u25EF\nCarousel"), panel);
    carousel->setAlignment(Qt::AlignCenter);
    QFont big = carousel->font();
    big.setPointSize(28);
    carousel->setFont(big);
    grid->addWidget(carousel, 1, 1, 2, 1);
    for (const Part& p : parts) {
        auto* button = new QPushButton(Text(p.text), panel);
        button->setToolTip(Text(p.hint));
        button->setFlat(true);
        button->setMinimumSize(110, 60);
        button->setStyleSheet(QStringLiteral("QPushButton { border: 2px solid #4060a0; border-radius: 8px; background: #e8eef8; }"));
        AddPlain(button, p.name);
        grid->addWidget(button, p.row, p.column, Qt::AlignCenter);
    }
}

void TCAM_Editor::BuildDebugPage()
{
    QTabWidget* sub = m_subPages[PageDebug];
    // The sub-tabs and the left column are shown even if BuildPages hid them as empty.
    sub->setObjectName(QStringLiteral("PageDataDebug"));
    sub->show();
    // Machine commands beside the sub-pages.
    QWidget* area = PageControl1->widget(PageDebug)->layout()->itemAt(0)->widget();
    area->show();
    // The commands are inserted at index 0, above the stretch, so the machine commands head the
    // column.
    static_cast<QVBoxLayout*>(area->layout())->insertWidget(0, BuildDebugCommands(area));
    sub->addTab(BuildPlatesStatus(), QStringLiteral("Plates Position && Status"));
    sub->addTab(BuildDispensersStatus(), QStringLiteral("Dispensers Status"));
    sub->addTab(BuildVisionCommands(), QStringLiteral("Vision"));
    auto* info = new QWidget;
    info->setObjectName(QStringLiteral("TabSheetInfo"));
    new QVBoxLayout(info);
    sub->addTab(info, QStringLiteral("Info"));
}

namespace {

// A control of a Debug panel built from a table: its kind, caption, name and
// place in the panel's grid (a label has no name).
enum class DebugKind { Button, Check, Label, Edit };
struct DebugCell {
    DebugKind kind;
    const char* caption;
    const char* name;
    int row, column;
};

QWidget* NewDebugControl(const DebugCell& cell, QWidget* parent)
{
    const QString caption = QString::fromLatin1(cell.caption);
    switch (cell.kind) {
    case DebugKind::Button: return new QPushButton(caption, parent);
    case DebugKind::Check: return new QCheckBox(caption, parent);
    case DebugKind::Label: return new QLabel(caption, parent);
    case DebugKind::Edit: break;
    }
    // An Edit cell ignores its caption.
    return new QLineEdit(parent);
}

// Builds the cells in table order; named gives a control its name.
template <size_t N, class Naming>
void AddDebugCells(QWidget* panel, QGridLayout* grid, const DebugCell (&cells)[N], const Naming& named)
{
    for (const DebugCell& cell : cells) {
        QWidget* control = NewDebugControl(cell, panel);
        // Cells without a name (the labels) are placed but not registered.
        grid->addWidget(cell.name ? named(control, cell.name) : control, cell.row, cell.column);
    }
}

} // namespace

QWidget* TCAM_Editor::BuildDebugCommands(QWidget* area)
{
    using K = DebugKind;
    static const DebugCell kCommands[] = {
        {K::Button, "Start (Online)", "CAM_Online", 0, 0},
        {K::Button, "Stop (Offline)", "CAM_Offline", 1, 0},
        {K::Button, "Alarm Reset", "CAM_Alarm_Reset", 2, 0},
        {K::Check, "Inhibit PLC Bus Refresh", "CAM_INHIBIT_BUS", 3, 0},
        {K::Label, "Prod Actual Cnt Cust:", nullptr, 4, 0},
        {K::Edit, "", "CAM_PRODUCT_ACTUAL_COUNTER", 5, 0},
        {K::Button, "Reset", "Button1", 5, 1},
        {K::Label, "Prod Actual Cnt Manuf:", nullptr, 6, 0},
        {K::Edit, "", "CAM_PRODUCT_ACTUAL_COUNTER_MANUF", 7, 0},
        {K::Button, "Reset", "Button2", 7, 1},
        {K::Button, "Show KXR I/O", "ButtonKXRIO", 8, 0},
    };
    auto* commands = new QGroupBox(QStringLiteral("Machine"), area);
    AddDebugCells(commands, new QGridLayout(commands), kCommands,
                  [this](QWidget* w, const char* name) { return AddPlain(w, name); });
    // The check box is read back from the name map, so the cell with this name has to stay a
    // Check.
    CAM_INHIBIT_BUS = static_cast<QCheckBox*>(m_controls.value(QStringLiteral("CAM_INHIBIT_BUS")));
    return commands;
}

QWidget* TCAM_Editor::BuildVisionCommands()
{
    using K = DebugKind;
    static const DebugCell kVision[] = {
        {K::Check, "Bit #1: Settings", "CAM_BOS_CMD_B1", 0, 0},
        {K::Button, "Store P1", "CAM_BOS_CMD_B2", 1, 0},
        {K::Button, "Store P12", "CAM_BOS_CMD_B3", 2, 0},
        {K::Check, "Bit #4: New Format Acq", "CAM_BOS_CMD_B4", 3, 0},
        {K::Check, "Bit #5: New Format Val", "CAM_BOS_CMD_B5", 4, 0},
        {K::Button, "Next Step", "CAM_BOS_CMD_B7", 5, 0},
    };
    auto* vision = new QWidget;
    auto* v = new QGridLayout(vision);
    AddDebugCells(vision, v, kVision, [this](QWidget* w, const char* name) { return AddPlain(w, name); });
    // The speed list's drop-down and close-up go to their handlers through PopupCombo.
    CAM_BOS_CMD_B8_B9 = new PopupCombo(vision, [this] { CAM_BOS_CMD_B8_B9DropDown(); },
                                       [this] { CAM_BOS_CMD_B8_B9CloseUp(); });
    CAM_BOS_CMD_B8_B9->addItems({QStringLiteral("1 RPM"), QStringLiteral("2 RPM"), QStringLiteral("3 RPM"),
                                 QStringLiteral("4 RPM")});
    CAM_BOS_CMD_B8_B9->setProperty("Tag", 0);
    v->addWidget(AddPlain(CAM_BOS_CMD_B8_B9, "CAM_BOS_CMD_B8_B9"), 6, 0);
    // The stretch below row 6 and to the right of column 0 keeps the controls at the top left.
    v->setRowStretch(7, 1);
    v->setColumnStretch(1, 1);
    return vision;
}

void TCAM_Editor::BuildButtons()
{
    auto* row = new QHBoxLayout;
    ButtonRead = Named(new QPushButton(QStringLiteral("Read Settings"), this), "ButtonRead");
    ButtonWrite = Named(new QPushButton(QStringLiteral("Write Settings"), this), "ButtonWrite");
    ButtonOpen = Named(new QPushButton(QStringLiteral("Open"), this), "ButtonOpen");
    ButtonSave = Named(new QPushButton(QStringLiteral("Save"), this), "ButtonSave");
    ButtonDefaults = Named(new QPushButton(QStringLiteral("Factory Defaults"), this), "ButtonDefaults");
    ButtonDefaults->setToolTip(QStringLiteral("Recovery Disaster"));
    ButtonPWD = Named(new QPushButton(QStringLiteral("Set Password"), this), "ButtonPWD");
    ButtonClose = Named(new QPushButton(QStringLiteral("Close"), this), "ButtonClose");
    ButtonWrite->setEnabled(false);
    ButtonWriteDisp->setEnabled(false);
    for (QPushButton* b : {ButtonRead, ButtonWrite, ButtonOpen, ButtonSave, ButtonDefaults, ButtonPWD})
        row->addWidget(b);
    row->addStretch(1);
    row->addWidget(ButtonClose);
    // This is the window's own layout: the page tabs take the spare height above the button row.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(row);
}

// ---- window life -------------------------------------------------------------

void TCAM_Editor::OnShown()
{
    // The window is centred first, then refreshed by FormShow on every show.
    CentreOnScreen(this);
    FormShow();
}

void TCAM_Editor::FormShow()
{
    // The status windows are separate features: their buttons work once they exist.
    const bool plates = CAM_PLATE_STATUS != nullptr;
    const bool dispensers = CAM_DISPENSER_STATUS != nullptr;
    for (QWidget* w : m_controls) {
        const QString name = w->objectName();
        if (!name.startsWith(QLatin1String("BitBtn")))
            continue;
        // The number after "BitBtn" picks the status window. 5, 6, 7, 29 and 30 need the dispenser
        // window; every other number, including 0 when the rest is not a number, needs the plate
        // window. For example, BitBtn29 gives 29, a dispenser button.
        const int n = name.mid(6).toInt();
        const bool dispenserButton = n == 5 || n == 6 || n == 7 || n == 29 || n == 30;
        w->setEnabled(dispenserButton ? dispensers : plates);
    }
    Find<QPushButton>("ButtonKXRIO")->setEnabled(FormKXRIO != nullptr);
    // The page-change work is rerun so that the timers, chart and per-plate grids match the
    // current page.
    PageControl1Change();
    ShowCamParams();
    // A password given earlier is forgotten on each show.
    CamPasswordGiven = 0;
    // The unit read from the board stays until the next read: the record's
    // angles were read in it, and labelling whole degrees as tenths (and
    // charting them so) would have the user type values ten times too large
    // for that board.
    SetAngleUnitLabels(CamAngleTenths);
}

bool TCAM_Editor::CalibrationInProgress() const
{
    return m_calibration->InProgress();
}

void TCAM_Editor::ButtonZeroCalibClick() { m_calibration->ButtonZeroCalibClick(); }
void TCAM_Editor::ButtonZCalibClick() { m_calibration->ButtonZCalibClick(); }
void TCAM_Editor::ButtonAbortMZCClick() { m_calibration->ButtonAbortMZCClick(); }
void TCAM_Editor::ButtonAbsEncCalibClick() { m_calibration->ButtonAbsEncCalibClick(); }
void TCAM_Editor::ButtonAbortAECClick() { m_calibration->ButtonAbortAECClick(); }
void TCAM_Editor::TimerCalibTimer() { m_calibration->TimerCalibTimer(); }
void TCAM_Editor::EndCalibrationUi() { m_calibration->EndCalibrationUi(); }

bool TCAM_Editor::FormClose()
{
    // A refused close still stops the polling timers and closes the status windows; only the
    // return value differs.
    const bool refuse = CalibrationInProgress();
    if (refuse)
        m_calibration->TellInProgress();
    Timer1->stop();
    Timer2->stop();
    for (QWidget* w : std::initializer_list<QWidget*>{CAM_DISPENSER_STATUS, CAM_PLATE_STATUS})
        if (w)
            w->close();
    return !refuse;
}

void TCAM_Editor::closeEvent(QCloseEvent* event)
{
    if (FormClose())
        event->accept();
    else
        event->ignore();
}

bool TCAM_Editor::PageControl1Changing()
{
    // Returning false refuses the page change, after TellInProgress, whose box comes later.
    if (!CalibrationInProgress())
        return true;
    m_calibration->TellInProgress();
    return false;
}

void TCAM_Editor::PageControl1Change()
{
    const int page = PageControl1->currentIndex();
    m_lastPage = page;
    if (page == PageDebug) {
        Timer1->start();
        Timer2->start();
        // Both hooks run at once, so the Debug page fills without waiting 500 or 200 ms.
        Timer1Timer();
        Timer2Timer();
    } else {
        Timer1->stop();
        Timer2->stop();
    }
    if (page == PageCam)
        BuildCamGraph();
    if (page == PageWorking) {
        // The per-plate grids are resized to the plate count only while their feature is ticked.
        if (Find<QCheckBox>("CAM_NICK_FIND_ENABLE")->isChecked())
            SizeNickFindAdjGrid();
        if (Find<QCheckBox>("CAM_HOMING_ENABLE")->isChecked())
            SizeHomingOffsetGrid();
    }
}

// ---- angle unit and grids ------------------------------------------------------

void TCAM_Editor::SetAngleUnitLabels(int tenths)
{
    const QString unit = Text(AngleUnitText(tenths));
    // Only the labels of the CamAngleEdits names change; a name without a unit label is passed
    // over.
    for (const char* name : CamAngleEdits())
        if (QLabel* label = UnitLabel(QString::fromLatin1(name)))
            label->setText(unit);
    const QString headers[] = {QStringLiteral("Start Angle (%1)"), QStringLiteral("End Angle (%1)"),
                               QStringLiteral("Rotation (%1)")};
    for (int c = 0; c < 3; ++c) {
        // The headings of columns 1 to 3 are created if missing, filled with the unit text and
        // kept read-only.
        if (!CAM_POSITIONS->item(0, c + 1))
            CAM_POSITIONS->setItem(0, c + 1, new QTableWidgetItem);
        CAM_POSITIONS->item(0, c + 1)->setText(headers[c].arg(unit));
        CAM_POSITIONS->item(0, c + 1)->setFlags(Qt::ItemIsEnabled);
    }
    // This needs both per-plate grids and their heading items from BuildGrids.
    for (QTableWidget* grid : {CAM_NICK_FIND_ADJ, CAM_HOMING_OFFSETS})
        grid->item(0, 1)->setText(unit);
    BuildCamGraph(); // the chart's labels follow the unit
}

void TCAM_Editor::SizeHomingOffsetGrid()
{
    // The grid gets one row per plate plus the heading row; for example, 4 plates give 5 rows.
    SetGridRows(CAM_HOMING_OFFSETS, CAM_NUM_PLATES->value() + 1);
}

void TCAM_Editor::SizeNickFindAdjGrid()
{
    SetGridRows(CAM_NICK_FIND_ADJ, CAM_NUM_PLATES->value() + 1);
}

// ---- shown and hidden --------------------------------------------------------------

void TCAM_Editor::Shown(const char* name, bool visible)
{
    const QString key = QString::fromLatin1(name);
    // Control, caption and unit label are shown or hidden together, and any of them that is
    // missing is skipped.
    if (QWidget* w = Control(key))
        w->setVisible(visible);
    if (QLabel* l = CaptionLabel(key))
        l->setVisible(visible);
    if (QLabel* u = UnitLabel(key))
        u->setVisible(visible);
}

void TCAM_Editor::SetCaption(const char* name, const QString& text)
{
    // Check boxes have no caption label, so their own text is set instead.
    if (QLabel* l = CaptionLabel(QString::fromLatin1(name)))
        l->setText(text);
    else if (auto* box = Find<QCheckBox>(name))
        box->setText(text);
}

void TCAM_Editor::SetUnit(const char* name, const QString& text)
{
    if (QLabel* u = UnitLabel(QString::fromLatin1(name)))
        u->setText(text);
}

void ShowCamParams()
{
    // This does nothing until the window exists and its contents are built.
    if (CAM_Editor && CAM_Editor->ContentsBuilt())
        CAM_Editor->ShowCamParams();
}

bool GetCamParams()
{
    // With no built window there is nothing to read, and true is returned.
    return CAM_Editor && CAM_Editor->ContentsBuilt() ? CAM_Editor->GetCamParams() : true;
}
