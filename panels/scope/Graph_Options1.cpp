/*
 * Runs the "Chart Options" dialog, which edits one scope series' options at a time through a
 * ControlBinding built from SeriesOptionsTable. Globals tell it what to edit: GraphOptionsChart
 * must be 2 and FormMotorFdbStd must be set for it to act, GraphOptionsStartSeries either locks
 * the series or leaves the choice open (-1), and GraphOptionsSeriesIndex is the series being
 * edited. On show, the combo fills with the window's series titles and the binding shows the
 * current options. Changing the series, either button and closing by the frame each gather the
 * controls and apply them to the window before moving on.
 */
#include "panels/scope/Graph_Options1.h"

#include "panels/scope/FormMotorFdbStd1.h"
#include "panels/scope/SeriesOptions.h"
#include "platform/ControlBinding.h"
#include "platform/Named.h"
#include "platform/ScreenCentre.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TGraph_Options* Graph_Options = nullptr;
int GraphOptionsChart = 0;
int GraphOptionsStartSeries = -1;
int GraphOptionsSeriesIndex = 0;

// Puts the three option globals back to their starting values.
void ResetGraphOptionsState()
{
    GraphOptionsChart = 0;
    GraphOptionsStartSeries = -1;
    GraphOptionsSeriesIndex = 0;
}

// The contents are built on first need: FormShow calls EnsureContents before touching any control.
TGraph_Options::TGraph_Options(QWidget* parent) : ShownWindow(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("Graph_Options"));
    setWindowTitle(QStringLiteral("Chart Options"));
    StartContents([this] { BuildContents(); });
}

void TGraph_Options::BuildContents()
{
    ComboBox1 = Named(new QComboBox(this), "ComboBox1");
    GroupBox1 = Named(new QGroupBox(QStringLiteral("Serie Options"), this), "GroupBox1");
    // The group's boxes and edits, in the order of the options' table.
    auto* boxes = new QFormLayout(GroupBox1);
    // One control per table row: a check box for check rows, otherwise a line edit. Each is named
    // from the table, and the findChild lookups below depend on those names; a name missing from
    // the table leaves its member null.
    for (const ParamRow& r : SeriesOptionsTable().Rows()) {
        const QString caption = QString::fromUtf8(r.control.caption);
        if (r.control.kind == ControlKind::Check)
            boxes->addRow(Named(new QCheckBox(caption, GroupBox1), r.control.name));
        else
            boxes->addRow(caption, Named(new QLineEdit(GroupBox1), r.control.name));
    }
    CheckBox1 = GroupBox1->findChild<QCheckBox*>(QStringLiteral("CheckBox1"));
    CheckBox2 = GroupBox1->findChild<QCheckBox*>(QStringLiteral("CheckBox2"));
    CheckBox3 = GroupBox1->findChild<QCheckBox*>(QStringLiteral("CheckBox3"));
    CheckBox4 = GroupBox1->findChild<QCheckBox*>(QStringLiteral("CheckBox4"));
    Edit1 = GroupBox1->findChild<QLineEdit*>(QStringLiteral("Edit1"));
    Edit2 = GroupBox1->findChild<QLineEdit*>(QStringLiteral("Edit2"));
    BitBtn1 = Named(new QPushButton(QStringLiteral("OK"), this), "BitBtn1");
    BitBtn2 = Named(new QPushButton(QStringLiteral("Cancel"), this), "BitBtn2");
    BitBtn3 = Named(new QPushButton(QStringLiteral("Advanced"), this), "BitBtn3");
    BitBtn3->hide();

    auto* series = new QHBoxLayout;
    series->addWidget(new QLabel(QStringLiteral("Series:"), this));
    series->addWidget(ComboBox1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn3);
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* all = new QVBoxLayout(this);
    all->addLayout(series);
    all->addWidget(GroupBox1);
    all->addLayout(buttons);

    // The binding moves values between the table's record layout and the named controls.
    m_binding = new ControlBinding(this, SeriesOptionsTable().Layout(), BindingRows(SeriesOptionsTable()), this);

    // activated fires only on the user's choice, so filling the combo in FormShow does not apply
    // anything.
    connect(ComboBox1, &QComboBox::activated, this, &TGraph_Options::ComboBox1Change);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { Finish(QDialog::Accepted); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { Finish(QDialog::Rejected); });
    BitBtn1->setDefault(true);
}

void TGraph_Options::OnShown()
{
    FormShow();
    CentreOnScreen(this);
}

// Closing by the window's frame keeps the controls' options as OK does.
void TGraph_Options::closeEvent(QCloseEvent* event)
{
    // A dialog never shown has no options of its own to keep.
    if (!m_finishing && ContentsBuilt())
        ApplySeriesOptions();
    QDialog::closeEvent(event);
}

bool TGraph_Options::ScopeChart() const
{
    // Options are applied only for chart 2, and only while the scope window exists.
    return GraphOptionsChart == 2 && FormMotorFdbStd;
}

void TGraph_Options::FormShow()
{
    EnsureContents();
    ComboBox1->clear();
    if (ScopeChart())
        for (int i = 0; i < kScopeSeriesCount; ++i)
            ComboBox1->addItem(FormMotorFdbStd->SeriesTitle(i));
    // At least one visible item, even when the combo is empty.
    ComboBox1->setMaxVisibleItems(std::max(1, ComboBox1->count()));
    if (GraphOptionsStartSeries == -1) {
        ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
        ComboBox1->setEnabled(true);
    } else {
        // A start series beyond the list gives no selection (-1); either way the combo is locked.
        ComboBox1->setCurrentIndex(GraphOptionsStartSeries < ComboBox1->count() ? GraphOptionsStartSeries : -1);
        ComboBox1->setEnabled(false);
    }
    // Stored before loading, because LoadSeriesOptions reads the index from this global.
    GraphOptionsSeriesIndex = ComboBox1->currentIndex();
    LoadSeriesOptions();
}

void TGraph_Options::ComboBox1Change()
{
    // The edits are applied to the previous series before the index moves to the new one.
    ApplySeriesOptions();
    GraphOptionsSeriesIndex = ComboBox1->currentIndex();
    LoadSeriesOptions();
}

void TGraph_Options::BitBtn1Click()
{
    Finish(QDialog::Accepted);
}

void TGraph_Options::Finish(int result)
{
    ApplySeriesOptions();
    // m_finishing is true only during done(), so closeEvent skips a second apply if it runs then.
    m_finishing = true;
    done(result);
    m_finishing = false;
}

void TGraph_Options::LoadSeriesOptions()
{
    // Leaves the controls as they are when there is no scope chart or the index is out of range.
    if (!ScopeChart() || GraphOptionsSeriesIndex < 0 || GraphOptionsSeriesIndex >= kScopeSeriesCount)
        return;
    m_binding->Show(SeriesOptionsRecord(FormMotorFdbStd->SeriesOptions(GraphOptionsSeriesIndex)));
}

void TGraph_Options::ApplySeriesOptions()
{
    // The edits take a point for their first comma whichever chart is edited;
    // a limit whose text holds no number keeps the axis's limit.
    const bool scope = ScopeChart() && GraphOptionsSeriesIndex >= 0 && GraphOptionsSeriesIndex < kScopeSeriesCount;
    // Without a scope series, the controls are gathered into a default config and then discarded.
    RecordImage record = SeriesOptionsRecord(scope ? FormMotorFdbStd->SeriesOptions(GraphOptionsSeriesIndex) : FdbSeriesConfig{});
    m_binding->Gather(record);
    if (scope)
        FormMotorFdbStd->ApplySeriesOptions(GraphOptionsSeriesIndex, SeriesOptionsFrom(record));
}
