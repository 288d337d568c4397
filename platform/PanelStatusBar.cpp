#include "platform/PanelStatusBar.h"

#include <QLabel>

PanelStatusBar::PanelStatusBar(const QList<int>& widths, int centred, QWidget* parent) : QStatusBar(parent)
{
    setSizeGripEnabled(true);
    for (int i = 0; i < widths.size(); ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("Panel%1").arg(i));
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        label->setAlignment((i < centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
        // At least the given width; wider when a text needs it.
        label->setMinimumWidth(widths[i]);
        addPermanentWidget(label, i == widths.size() - 1 ? 1 : 0);
        m_panels << label;
        m_texts << QString();
    }
}

QString PanelStatusBar::PanelText(int panel) const
{
    return panel >= 0 && panel < m_texts.size() ? m_texts[panel] : QString();
}

void PanelStatusBar::SetPanelText(int panel, const QString& text)
{
    if (panel < 0 || panel >= m_panels.size())
        return;
    m_texts[panel] = text;
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    shown.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    m_panels[panel]->setText(shown);
}
