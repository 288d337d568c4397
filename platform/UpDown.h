#pragma once
#include <QWidget>

class QLineEdit;
class QToolButton;

// An up-down control: two small arrow buttons that step a position within a
// range and show it in an associated edit (its buddy).
class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget* parent = nullptr);

    void SetRange(int min, int max);
    void SetIncrement(int step) { m_step = step; }
    void SetAssociate(QLineEdit* edit);
    int Min() const { return m_min; }
    int Max() const { return m_max; }
    int Position() const { return m_position; }
    // Moves to the position (clamped to the range) and shows it in the buddy.
    void SetPosition(int position);
    void StepUp() { SetPosition(m_position + m_step); }
    void StepDown() { SetPosition(m_position - m_step); }

signals:
    void Changed(int position);

private:
    QLineEdit* m_buddy = nullptr;
    QToolButton* m_up;
    QToolButton* m_down;
    int m_min = 0;
    int m_max = 100;
    int m_step = 1;
    int m_position = 0;
};
