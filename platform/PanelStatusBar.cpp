#include "platform/PanelStatusBar.h"

#include <QEvent>
#include <QLabel>

namespace {

// Holds one panel's label and gives it its whole area. A new text of the
// label asks this slot to be laid out again (it has no layout of its own),
// which it ignores: the status bar is laid out again only when Refit finds
// that the label's size hint changed, so that a text of the same width (the
// clock's seconds) lays out nothing and repaints the panel alone.
class PanelSlot : public QWidget {
public:
    PanelSlot(int width, QLabel* label, QWidget* parent) : QWidget(parent), m_width(width), m_label(label)
    {
        label->setParent(this);
        m_hint = label->sizeHint();
        setSizePolicy(label->sizePolicy());
    }
    // The label breaks its text into lines at the slot's width, which the
    // slot's height follows (its width never follows the text).
    void Wrap()
    {
        m_wraps = true;
        m_label->setWordWrap(true);
        Refit();
    }
    void Refit()
    {
        const QSize hint = m_wraps ? QSize(m_width, m_label->heightForWidth(qMax(width(), m_width))) : m_label->sizeHint();
        if (hint != m_hint) {
            m_hint = hint;
            updateGeometry();
        }
    }
    // At least the given width; wider when a text needs it.
    QSize sizeHint() const override { return {qMax(m_width, m_hint.width()), m_hint.height()}; }
    QSize minimumSizeHint() const override
    {
        return {m_width, m_wraps ? m_hint.height() : m_label->minimumSizeHint().height()};
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            return true;
        return QWidget::event(event);
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        m_label->setGeometry(rect());
        if (m_wraps)
            Refit();
    }

private:
    int m_width;
    QLabel* m_label;
    QSize m_hint; // the label's size hint when this slot's was last given (wrapping: the height at this width)
    bool m_wraps = false;
};

} // namespace

PanelStatusBar::PanelStatusBar(const QList<int>& widths, int centred, QWidget* parent) : QStatusBar(parent)
{
    setSizeGripEnabled(true);
    for (int i = 0; i < widths.size(); ++i) {
        auto* label = new QLabel;
        label->setObjectName(QStringLiteral("Panel%1").arg(i));
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        label->setAlignment((i < centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
        addPermanentWidget(new PanelSlot(widths[i], label, this), i == widths.size() - 1 ? 1 : 0);
        m_panels << label;
        m_texts << QString();
        m_tipWidths << -1;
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
    QLabel* label = m_panels[panel];
    // The same text in a panel of the same width changes nothing (the ticks
    // that set every panel again while only the clock's seconds move).
    const int width = label->contentsRect().width();
    if (text == m_texts[panel] && width == m_tipWidths[panel])
        return;
    m_texts[panel] = text;
    m_tipWidths[panel] = width;
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    shown.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    label->setText(shown);
    static_cast<PanelSlot*>(label->parentWidget())->Refit();
    // A text longer than its panel can be read whole in the panel's tip.
    const bool cut = !label->wordWrap() && label->fontMetrics().horizontalAdvance(shown) > width;
    label->setToolTip(cut ? shown : QString());
}

void PanelStatusBar::WrapPanel(int panel)
{
    if (panel < 0 || panel >= m_panels.size())
        return;
    m_panels[panel]->setToolTip(QString());
    static_cast<PanelSlot*>(m_panels[panel]->parentWidget())->Wrap();
}
