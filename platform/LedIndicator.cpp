/*
 * Draws a small round status lamp, lit in its colour or dark, which two free functions switch; a
 * switch to the state it already has is ignored, so SwitchCount counts real changes only.
 */
#include "platform/LedIndicator.h"

#include <QPainter>

LedIndicator::LedIndicator(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void LedIndicator::SetOnColor(const QColor& color)
{
    m_onColor = color;
    if (m_on)
        update();
}

QSize LedIndicator::sizeHint() const { return {14, 14}; }

void LedIndicator::SwitchTo(bool on)
{
    if (m_on == on)
        return;
    m_on = on;
    ++m_switches;
    update();
}

void LedIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Two pixels less than the shorter side keep the 1-pixel outline inside the widget: a 14x14
    // widget gives a 12-pixel lamp at (1, 1).
    const int side = qMin(width(), height()) - 2;
    const QRectF lamp((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    const QColor fill = m_on ? m_onColor : m_onColor.darker(400);
    QRadialGradient shine(lamp.center() - QPointF(side / 5.0, side / 5.0), side / 1.5);
    shine.setColorAt(0, m_on ? fill.lighter(160) : fill.lighter(130));
    shine.setColorAt(1, fill);
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.setBrush(shine);
    painter.drawEllipse(lamp);
}

void SetLedState(bool on, LedIndicator* led)
{
    if (led)
        led->SwitchTo(on);
}

void SetLedState2(bool on, LedIndicator* led)
{
    if (led)
        led->SwitchTo(on);
}
