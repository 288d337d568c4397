/*
 * Draws a framed disc in the palette's colours, with a red wedge from m_start to m_end and a red
 * hand through their middle angle. SetAngles stores the angles and schedules a repaint, and
 * paintEvent draws them at the widget's current size.
 */
#include "platform/PieIndicator.h"

#include <QPainter>

PieIndicator::PieIndicator(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(16, 16);
}

void PieIndicator::SetAngles(int startAngle, int endAngle)
{
    // Equal angles would only ask for an identical repaint.
    if (startAngle == m_start && endAngle == m_end)
        return;
    m_start = startAngle;
    m_end = endAngle;
    update();
}

QSize PieIndicator::sizeHint() const { return {22, 22}; }

void PieIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Two pixels less than the shorter side keeps the one-pixel outline inside the widget.
    const int side = qMin(width(), height()) - 2;
    const QRectF disc((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.setBrush(palette().color(QPalette::Base));
    painter.drawEllipse(disc);
    // A two-degree wedge is a hair: draw its middle as a hand so that it shows.
    const double middle = (m_start + m_end) / 2.0;
    painter.setBrush(QColor(200, 0, 0));
    painter.setPen(Qt::NoPen);
    // QPainter takes angles in sixteenths of a degree. A span of zero or less is drawn as one
    // degree, so the wedge still shows.
    painter.drawPie(disc, m_start * 16, qMax(1, m_end - m_start) * 16);
    painter.setPen(QPen(QColor(200, 0, 0), qMax(1.5, side / 12.0), Qt::SolidLine, Qt::RoundCap));
    QLineF hand(disc.center(), disc.center() + QPointF(side / 2.0, 0));
    // The hand starts pointing right with half the disc's side as its length, then turns
    // counter-clockwise to the middle angle. Example: angles 80 and 100 give 90, straight up.
    hand.setAngle(middle);
    painter.drawLine(hand);
}
