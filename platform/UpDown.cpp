/*
 * An integer spin control: both arrows, and Up or Down typed in the buddy through the event
 * filter, call StepUp or StepDown, which add m_step to StepBase and pass the sum to SetPosition.
 * SetPosition is the one place that clamps, rewrites the buddy's text and emits Changed.
 */
#include "platform/UpDown.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

UpDown::UpDown(QWidget* parent) : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {m_up, m_down}) {
        // Auto-repeat makes a held arrow click again and again, one step per click.
        b->setAutoRepeat(true);
        b->setFixedSize(16, 11);
        b->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(b);
    }
    connect(m_up, &QToolButton::clicked, this, &UpDown::StepUp);
    connect(m_down, &QToolButton::clicked, this, &UpDown::StepDown);
}

void UpDown::SetRange(int min, int max)
{
    m_min = min;
    // A max below min collapses the range to min alone, and the position is then clamped again.
    m_max = std::max(min, max);
    SetPosition(m_position);
}

void UpDown::SetAssociate(QLineEdit* edit)
{
    if (m_buddy)
        m_buddy->removeEventFilter(this);
    m_buddy = edit;
    if (m_buddy)
        m_buddy->installEventFilter(this);
    SetPosition(m_position);
}

void UpDown::SetPosition(int position)
{
    const int clamped = std::clamp(position, m_min, m_max);
    // The buddy is rewritten even when nothing changed, so stray typed text is replaced. Changed
    // fires only on a real move: at 10 in 0..10, SetPosition(15) emits nothing.
    const bool changed = clamped != m_position;
    m_position = clamped;
    if (m_buddy)
        m_buddy->setText(QString::number(m_position));
    if (changed)
        emit Changed(m_position);
}

int UpDown::StepBase() const
{
    if (!m_buddy)
        return m_position;
    bool ok = false;
    const int shown = m_buddy->text().trimmed().toInt(&ok);
    return ok && shown >= m_min && shown <= m_max ? shown : m_position;
}

bool UpDown::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_buddy && event->type() == QEvent::KeyPress && isEnabled()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Keypad arrows count as plain arrows; with Shift, Ctrl or Alt held the key is left to the
        // edit.
        if ((key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (key->key() == Qt::Key_Up) {
                StepUp();
                return true;
            }
            if (key->key() == Qt::Key_Down) {
                StepDown();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
