#pragma once
#include <QColor>
#include <QWidget>

class LedIndicator;

// Switch an LED only when its state differs (nothing is redrawn otherwise).
// Both do the same; different windows use one or the other.
void SetLedState(bool on, LedIndicator* led);
void SetLedState2(bool on, LedIndicator* led);

// A round lamp that is on (lit in its colour) or off (dark). Windows switch it
// only through SetLedState and SetLedState2.
class LedIndicator : public QWidget {
    Q_OBJECT
public:
    explicit LedIndicator(QWidget* parent = nullptr);

    bool IsOn() const { return m_on; }
    QColor OnColor() const { return m_onColor; }
    void SetOnColor(const QColor& color);
    // How many times the lamp changed state (each change asks one repaint).
    int SwitchCount() const { return m_switches; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    friend void SetLedState(bool on, LedIndicator* led);
    friend void SetLedState2(bool on, LedIndicator* led);
    void SwitchTo(bool on);

    bool m_on = false;
    QColor m_onColor = QColor(0, 200, 0);
    int m_switches = 0;
};
