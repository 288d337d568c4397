#include "terminal/window/WaitPlsForm1.h"

#include "platform/FileCopyAnimation.h"
#include "platform/Named.h"
#include "platform/ScreenCentre.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

TWaitPlsForm* WaitPlsForm = nullptr;

TWaitPlsForm::TWaitPlsForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      m_owner(parent)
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

void TWaitPlsForm::ShowAbove(QWidget* window)
{
    if (!isVisible() || !window || parentWidget() == window)
        return;
    hide();
    setParent(window, windowFlags());
    show();
    // A window shown for the first time is raised once the window manager
    // has framed it (platform/BoxOwner.cpp): raised again after that.
    WhenFramed(window, [self = QPointer<TWaitPlsForm>(this), window] {
        if (self)
            QMetaObject::invokeMethod(
                self, [self, window] {
                    if (self && self->isVisible() && self->parentWidget() == window)
                        self->raise();
                },
                Qt::QueuedConnection);
    });
}

void TWaitPlsForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centred by its own frame once the window manager has framed it.
    CentreOnScreen(this);
    Animate1->Play();
}

void TWaitPlsForm::setVisible(bool visible)
{
    QDialog::setVisible(visible);
    // Hidden: back to its own owner.
    if (!visible && parentWidget() != m_owner)
        setParent(m_owner, windowFlags());
}

void TWaitPlsForm::hideEvent(QHideEvent* event)
{
    Animate1->Stop();
    QDialog::hideEvent(event);
}
