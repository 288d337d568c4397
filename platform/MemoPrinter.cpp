#include "platform/MemoPrinter.h"

#include "platform/MemoView.h"

#include <QPainter>

bool MemoPrinter::PrintView(MemoView* view, bool selectionOnly, const QString& jobName, const QString& title)
{
    setDocName(jobName);
    Title = title;
    int from = -1, to = -1;
    if (selectionOnly && view->hasSelectedText()) {
        int fromIndex = 0, toIndex = 0;
        view->getSelection(&from, &fromIndex, &to, &toIndex);
    }
    return printRange(view, from, to) > 0;
}

void MemoPrinter::formatPage(QPainter& painter, bool drawing, QRect& area, int pageNumber)
{
    const QFontMetrics metrics(painter.font());
    const int height = metrics.height() * 2;
    if (drawing) {
        const QRect header(area.left(), area.top(), area.width(), metrics.height());
        painter.drawText(header, Qt::AlignLeft | Qt::AlignVCenter, Title);
        painter.drawText(header, Qt::AlignRight | Qt::AlignVCenter, QString::number(pageNumber));
        painter.drawLine(area.left(), area.top() + metrics.height() + 2, area.right(), area.top() + metrics.height() + 2);
    }
    area.setTop(area.top() + height);
}
