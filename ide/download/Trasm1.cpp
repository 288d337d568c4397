#include "ide/download/Trasm1.h"

#include "platform/BoxOwner.h"
#include "platform/Named.h"
#include "platform/ScreenCentre.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>

#include <utility>

TTrasm* Trasm = nullptr;

TTrasm::TTrasm(QWidget* parent)
    : BusyWindow(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("Trasm"));
    setWindowTitle(QStringLiteral("Application Download"));
    setWindowModality(Qt::ApplicationModal);

    auto* grid = new QGridLayout(this);
    const auto row = [&](int at, const char* captionName, const QString& caption, const char* valueName) {
        grid->addWidget(Named(new QLabel(caption, this), captionName), at, 0);
        auto* value = Named(new QLabel(this), valueName);
        value->setTextInteractionFlags(Qt::NoTextInteraction);
        grid->addWidget(value, at, 1);
        return value;
    };
    Label5 = row(0, "Label1", QStringLiteral("Downloading:"), "Label5");
    Label6 = row(1, "Label2", QStringLiteral("Comm. Interface:"), "Label6");
    Label7 = row(2, "Label3", QStringLiteral("Baud rate:"), "Label7");
    Label9 = row(3, "Label8", QStringLiteral("ID:"), "Label9");
    STATUS = row(4, "Label4", QStringLiteral("Status:"), "STATUS");
    ProgressBar1 = Named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);
    grid->addWidget(ProgressBar1, 5, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    resize(420, 190);
}

void TTrasm::ShowLink(const QString& link, const QString& baud, const QString& node)
{
    Label6->setText(link);
    Label7->setText(baud);
    Label9->setText(node);
}

void TTrasm::ShowFileName(const QString& name) { Label5->setText(name); }

void TTrasm::ShowState(const QString& state) { STATUS->setText(state); }

void TTrasm::SetProgressMaximum(int maximum) { ProgressBar1->setRange(0, maximum > 0 ? maximum : 1); }

namespace {

// What the bar shows of a position: its whole percent and how many pixels of
// its width are filled.
std::pair<qint64, qint64> Shown(const QProgressBar& bar, int position)
{
    const qint64 steps = qint64(bar.maximum()) - bar.minimum();
    const qint64 done = qint64(position) - bar.minimum();
    if (steps <= 0)
        return {0, 0};
    return {done * 100 / steps, done * bar.width() / steps};
}

} // namespace

// A block that moves the bar by less than a pixel and leaves its percent as it
// was changes nothing that is shown, so it is not handed to the bar (whose own
// check, style metrics and all, would run for each of thousands of blocks).
// The start, the end and a step back are always handed on.
void TTrasm::SetProgress(int position)
{
    const QProgressBar& bar = *ProgressBar1;
    if (position != bar.minimum() && position != bar.maximum() && position > bar.value()
        && Shown(bar, position) == Shown(bar, bar.value()))
        return;
    ProgressBar1->setValue(position);
}

void TTrasm::Open()
{
    // A window of its own: placed over the centre of the main window.
    CentreOnOwner(this);
    show();
    raise();
    activateWindow();
}

void TTrasm::Close() { hide(); }

void TTrasm::hideEvent(QHideEvent* event)
{
    HandBackActivation(this);
    QWidget::hideEvent(event);
}
