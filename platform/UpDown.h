#pragma once
#include <QWidget>

class QLineEdit;
class QToolButton;

// An up-down control: two small arrow buttons that step a position within a
// range and show it in an associated edit (its buddy). The Up and Down keys in
// the buddy step it as the arrows do; the arrows take no keyboard focus, so Tab
// goes from the buddy to the next control. A step starts from the number the
// buddy shows when that lies in the range (typed, not yet taken), else from
// the position.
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
    void StepUp() { SetPosition(StepBase() + m_step); }
    void StepDown() { SetPosition(StepBase() - m_step); }

signals:
    void Changed(int position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int StepBase() const;

    QLineEdit* m_buddy = nullptr;
    QToolButton* m_up;
    QToolButton* m_down;
    int m_min = 0;
    int m_max = 100;
    int m_step = 1;
    int m_position = 0;
};
