#include "platform/UpDown.h"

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
        b->setAutoRepeat(true);
        b->setFixedSize(16, 11);
        layout->addWidget(b);
    }
    connect(m_up, &QToolButton::clicked, this, &UpDown::StepUp);
    connect(m_down, &QToolButton::clicked, this, &UpDown::StepDown);
}

void UpDown::SetRange(int min, int max)
{
    m_min = min;
    m_max = std::max(min, max);
    SetPosition(m_position);
}

void UpDown::SetAssociate(QLineEdit* edit)
{
    m_buddy = edit;
    SetPosition(m_position);
}

void UpDown::SetPosition(int position)
{
    const int clamped = std::clamp(position, m_min, m_max);
    const bool changed = clamped != m_position;
    m_position = clamped;
    if (m_buddy)
        m_buddy->setText(QString::number(m_position));
    if (changed)
        emit Changed(m_position);
}
