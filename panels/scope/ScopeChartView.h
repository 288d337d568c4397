#pragma once
// The scope's chart view: a drag from top left to bottom right zooms into the
// rectangle, a right click undoes the zoom; mouse moves and clicks are handed
// on in chart coordinates.
#include <QtCharts/QChartView>

class ScopeChartView : public QChartView {
    Q_OBJECT
public:
    explicit ScopeChartView(QChart* chart, QWidget* parent = nullptr);

signals:
    // After the chart has zoomed its axes to the dragged rectangle.
    void Zoomed(const QRectF& rect);
    void ZoomUndone();
    void MouseMoved(const QPointF& at);
    void Clicked(const QPointF& at);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPointF m_pressAt;
};
