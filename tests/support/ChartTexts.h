#pragma once
// The texts a chart draws (axis labels and titles, legend), as they stand once
// the chart has been laid out and painted at its view's size: a text that does
// not fit its room is cut short to end in "...".
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QPointF>
#include <QString>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>

#include <vector>

struct ChartText {
    QString text;
    QPointF at; // the middle of the text, in chart coordinates
};

// Paints the view as it is shown and gives the texts that are visible.
inline std::vector<ChartText> ShownChartTexts(QChartView& view)
{
    view.grab();
    std::vector<ChartText> texts;
    for (QGraphicsItem* item : view.scene()->items()) {
        auto* text = qgraphicsitem_cast<QGraphicsTextItem*>(item);
        if (text && text->isVisible() && !text->toPlainText().isEmpty())
            texts.push_back({text->toPlainText(), view.chart()->mapFromItem(text, text->boundingRect().center())});
    }
    return texts;
}

// The texts that were cut short.
inline QStringList CutChartTexts(const std::vector<ChartText>& texts)
{
    QStringList cut;
    for (const ChartText& t : texts)
        if (t.text.contains(QStringLiteral("...")))
            cut << t.text;
    return cut;
}
