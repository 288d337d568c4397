#pragma once
#include <QList>
#include <QStatusBar>
#include <QStringList>

class QLabel;

// A status bar of fixed panels, each a text of its own; the last panel takes
// the width that is left. A panel is one line: line breaks in a text show as
// blanks (the text itself is kept as given). A new text repaints its panel
// alone; the bar is laid out again only when the panel's width changes. A
// wrapping panel instead breaks its text into the lines it needs at the
// panel's width, and the bar grows (and shrinks) to show them all.
class PanelStatusBar : public QStatusBar {
    Q_OBJECT
public:
    // widths: the panel widths in pixels; centred: how many of the first panels centre their text.
    PanelStatusBar(const QList<int>& widths, int centred, QWidget* parent = nullptr);

    int PanelCount() const { return int(m_panels.size()); }
    QString PanelText(int panel) const;
    void SetPanelText(int panel, const QString& text);
    // The panel's text wraps from now on (its width stays as the bar gives it).
    void WrapPanel(int panel);

private:
    QList<QLabel*> m_panels;
    QStringList m_texts;
    QList<int> m_tipWidths; // each panel's width when its tip was last decided
};
