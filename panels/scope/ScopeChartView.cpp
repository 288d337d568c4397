/*
 * Turns mouse input on the chart view into zoom and pointer signals. The base view's rectangle
 * rubber band does the zooming; a right release resets the zoom, and a left drag over 2 pixels in
 * both directions is reported as Zoomed.
 */
#include "panels/scope/ScopeChartView.h"

#include <QMouseEvent>

ScopeChartView::ScopeChartView(QChart* chart, QWidget* parent) : QChartView(chart, parent)
{
    setRubberBand(QChartView::RectangleRubberBand);
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
}

void ScopeChartView::mousePressEvent(QMouseEvent* event)
{
    m_pressAt = event->position();
    if (event->button() == Qt::LeftButton)
        emit Clicked(event->position());
    // Right presses are kept from the base view, so its rubber band never starts on them.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QChartView::mousePressEvent(event);
}

void ScopeChartView::mouseMoveEvent(QMouseEvent* event)
{
    emit MouseMoved(event->position());
    QChartView::mouseMoveEvent(event);
}

void ScopeChartView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        chart()->zoomReset();
        emit ZoomUndone();
        event->accept();
        return;
    }
    // Taken before the base view handles the release.
    const QRectF dragged = QRectF(m_pressAt, event->position()).normalized();
    QChartView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && dragged.width() > 2 && dragged.height() > 2)
        emit Zoomed(dragged);
}
