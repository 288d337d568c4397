#include "terminal/window/WaitPlsForm1.h"

#include "platform/FileCopyAnimation.h"
#include "platform/Named.h"
#include "platform/ScreenCentre.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

TWaitPlsForm* WaitPlsForm = nullptr;

TWaitPlsForm::TWaitPlsForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("WaitPlsForm"));
    setWindowTitle(QStringLiteral("Wait Please..."));
    setFixedSize(290, 79);
    // It only shows that a read runs: it never takes the keyboard, so it never
    // becomes the window that the window opened after it belongs to. That one
    // closes it when its read is done, and a window whose owner has gone stays
    // painted as it was then (its buttons disabled) under a window manager.
    setAttribute(Qt::WA_ShowWithoutActivating);
    Animate1 = Named(new FileCopyAnimation(this), "Animate1");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(9, 9, 9, 9);
    layout->addWidget(Animate1);
    CentreOnScreen(this);
}

TWaitPlsForm::~TWaitPlsForm()
{
    if (WaitPlsForm == this)
        WaitPlsForm = nullptr;
}

void TWaitPlsForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Animate1->Play();
}

void TWaitPlsForm::hideEvent(QHideEvent* event)
{
    Animate1->Stop();
    QDialog::hideEvent(event);
}
