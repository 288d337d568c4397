#include "panels/scope/Graph_Options1.h"

#include "panels/scope/FormMotorFdbStd1.h"
#include "platform/Named.h"
#include "platform/ScreenCentre.h"
#include "platform/ValueText.h"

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

void ResetGraphOptionsState()
{
    GraphOptionsChart = 0;
    GraphOptionsStartSeries = -1;
    GraphOptionsSeriesIndex = 0;
}

TGraph_Options::TGraph_Options(QWidget* parent) : ShownWindow(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("Graph_Options"));
    setWindowTitle(QStringLiteral("Chart Options"));
    ComboBox1 = Named(new QComboBox(this), "ComboBox1");
    GroupBox1 = Named(new QGroupBox(QStringLiteral("Serie Options"), this), "GroupBox1");
    CheckBox1 = Named(new QCheckBox(QStringLiteral("Visible"), GroupBox1), "CheckBox1");
    CheckBox2 = Named(new QCheckBox(QStringLiteral("Axis Visible"), GroupBox1), "CheckBox2");
    CheckBox3 = Named(new QCheckBox(QStringLiteral("Stairs"), GroupBox1), "CheckBox3");
    CheckBox4 = Named(new QCheckBox(QStringLiteral("Autoscale Y"), GroupBox1), "CheckBox4");
    Edit1 = Named(new QLineEdit(GroupBox1), "Edit1");
    Edit2 = Named(new QLineEdit(GroupBox1), "Edit2");
    BitBtn1 = Named(new QPushButton(QStringLiteral("OK"), this), "BitBtn1");
    BitBtn2 = Named(new QPushButton(QStringLiteral("Cancel"), this), "BitBtn2");
    BitBtn3 = Named(new QPushButton(QStringLiteral("Advanced"), this), "BitBtn3");
    BitBtn3->hide();

    auto* boxes = new QFormLayout(GroupBox1);
    boxes->addRow(CheckBox1);
    boxes->addRow(CheckBox2);
    boxes->addRow(CheckBox3);
    boxes->addRow(CheckBox4);
    boxes->addRow(QStringLiteral("Y Min Value:"), Edit1);
    boxes->addRow(QStringLiteral("Y Max Value:"), Edit2);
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
    if (!m_finishing)
        ApplySeriesOptions();
    QDialog::closeEvent(event);
}

bool TGraph_Options::ScopeChart() const
{
    return GraphOptionsChart == 2 && FormMotorFdbStd;
}

void TGraph_Options::FormShow()
{
    ComboBox1->clear();
    if (ScopeChart())
        for (int i = 0; i < kScopeSeriesCount; ++i)
            ComboBox1->addItem(FormMotorFdbStd->SeriesTitle(i));
    ComboBox1->setMaxVisibleItems(std::max(1, ComboBox1->count()));
    if (GraphOptionsStartSeries == -1) {
        ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
        ComboBox1->setEnabled(true);
    } else {
        ComboBox1->setCurrentIndex(GraphOptionsStartSeries < ComboBox1->count() ? GraphOptionsStartSeries : -1);
        ComboBox1->setEnabled(false);
    }
    GraphOptionsSeriesIndex = ComboBox1->currentIndex();
    LoadSeriesOptions();
}

void TGraph_Options::ComboBox1Change()
{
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
    m_finishing = true;
    done(result);
    m_finishing = false;
}

void TGraph_Options::LoadSeriesOptions()
{
    if (!ScopeChart() || GraphOptionsSeriesIndex < 0 || GraphOptionsSeriesIndex >= kScopeSeriesCount)
        return;
    const FdbSeriesConfig o = FormMotorFdbStd->SeriesOptions(GraphOptionsSeriesIndex);
    CheckBox1->setChecked(o.active);
    CheckBox2->setChecked(o.axisVisible);
    CheckBox3->setChecked(o.stairs);
    CheckBox4->setChecked(o.axisAutomatic);
    Edit1->setText(FormatMax3(o.minimum));
    Edit2->setText(FormatMax3(o.maximum));
}

void TGraph_Options::ApplySeriesOptions()
{
    // The limits are read as single precision; a text that holds no number
    // keeps the axis's limit.
    const bool scope = ScopeChart() && GraphOptionsSeriesIndex >= 0 && GraphOptionsSeriesIndex < kScopeSeriesCount;
    FdbSeriesConfig o;
    if (scope)
        o = FormMotorFdbStd->SeriesOptions(GraphOptionsSeriesIndex);
    float limits[2] = {float(o.maximum), float(o.minimum)};
    QLineEdit* edits[2] = {Edit2, Edit1};
    for (int k = 0; k < 2; ++k) {
        const QString text = QString::fromStdString(CommaToPoint(edits[k]->text().toStdString()));
        edits[k]->setText(text);
        if (const std::optional<double> value = ParseTypedReal(text))
            limits[k] = float(*value);
    }
    const AxisRange range = OptionsLimits(limits[1], limits[0]);
    if (!scope)
        return;
    o.active = CheckBox1->isChecked();
    o.axisVisible = CheckBox2->isChecked();
    o.stairs = CheckBox3->isChecked();
    o.axisAutomatic = CheckBox4->isChecked();
    o.minimum = range.minimum;
    o.maximum = range.maximum;
    FormMotorFdbStd->ApplySeriesOptions(GraphOptionsSeriesIndex, o);
}
