#pragma once
#include <QWidget>

// A round dial that marks a wedge between two angles, in degrees counter-
// clockwise from three o'clock (90 is the top).
class PieIndicator : public QWidget {
    Q_OBJECT
public:
    explicit PieIndicator(QWidget* parent = nullptr);

    // Redraws only when an angle changes.
    void SetAngles(int startAngle, int endAngle);
    int StartAngle() const { return m_start; }
    int EndAngle() const { return m_end; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_start = 0;
    int m_end = 0;
};
