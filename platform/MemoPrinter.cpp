#include "platform/MemoPrinter.h"

#include "platform/MemoView.h"

#include <QPainter>
#include <QStack>

#include <algorithm>

bool MemoPrinter::PrintView(MemoView* view, bool selectionOnly, const QString& jobName, const QString& title)
{
    setDocName(jobName);
    Title = title;
    if (!selectionOnly || !view->hasSelectedText())
        return printRange(view, -1, -1) > 0;
    int firstLine = 0, firstIndex = 0, lastLine = 0, lastIndex = 0;
    view->getSelection(&firstLine, &firstIndex, &lastLine, &lastIndex);
    if (lastIndex == 0 && lastLine > firstLine)
        --lastLine; // a selection that ends at the start of a line holds nothing of that line
    return PrintLines(view, firstLine, lastLine);
}

// The text from the start of the first line to the end of the last: the page
// layout of the whole text's printing, with the range ending inside the last
// line, so that the line after it is not printed too.
bool MemoPrinter::PrintLines(QsciScintillaBase* view, int firstLine, int lastLine)
{
    const long length = view->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    const long start = view->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, firstLine);
    const long lineEnd = view->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, lastLine);
    const long end = std::min(length, std::max(lineEnd, start + 1)); // an empty last line still prints
    if (start < 0 || start >= end)
        return false;

    QPainter painter(this);
    const QRect pageArea(0, 0, width(), height());
    const int firstPage = fromPage();
    const int lastPage = toPage();
    const bool reverse = pageOrder() == LastPageFirst;
    const int copies = supportsMultipleCopies() ? 1 : copyCount();
    bool needNewPage = false;
    view->SendScintilla(QsciScintillaBase::SCI_SETPRINTMAGNIFICATION, magnification());
    view->SendScintilla(QsciScintillaBase::SCI_SETPRINTWRAPMODE, long(wrapMode()));
    auto startPage = [this, &needNewPage] {
        if (needNewPage)
            return newPage();
        needNewPage = true;
        return true;
    };
    for (int copy = 0; copy < copies; ++copy) {
        QStack<long> pageStarts; // in reverse order, each page's first position
        int page = 1;
        long pos = start;
        while (pos < end && !(lastPage > 0 && page > lastPage)) {
            bool render = false;
            if (firstPage == 0 || firstPage <= page) {
                if (reverse)
                    pageStarts.push(pos);
                else if (!startPage())
                    return false;
                else
                    render = true;
            }
            QRect area = pageArea;
            formatPage(painter, render, area, page);
            pos = view->SendScintilla(QsciScintillaBase::SCI_FORMATRANGE, render, &painter, area, pos, end);
            ++page;
        }
        // The range call answers with the start of the line after the last it
        // laid out, which may lie past the range's end: the last page ends
        // where the range does, as the forward pass ends it.
        long pageEnd = std::min(pos, end);
        while (!pageStarts.isEmpty()) {
            --page;
            const long pageStart = pageStarts.pop();
            if (!startPage())
                return false;
            QRect area = pageArea;
            formatPage(painter, true, area, page);
            view->SendScintilla(QsciScintillaBase::SCI_FORMATRANGE, true, &painter, area, pageStart, pageEnd);
            pageEnd = pageStart;
        }
    }
    return true;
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
