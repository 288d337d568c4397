#pragma once
#include <Qsci/qsciprinter.h>

class MemoView;

// Prints an editor view: a header with the print title and the page number on
// every page; the job name goes to the printer as the document name.
class MemoPrinter : public QsciPrinter {
public:
    explicit MemoPrinter(PrinterMode mode = ScreenResolution) : QsciPrinter(mode) {}

    QString Title;

    // Prints the whole text, or only the lines of the view's selection: each
    // line the selection holds a character of, not the line where a selection
    // ends at its start. Returns false when nothing could be printed.
    bool PrintView(MemoView* view, bool selectionOnly, const QString& jobName, const QString& title);

    void formatPage(QPainter& painter, bool drawing, QRect& area, int pageNumber) override;

private:
    bool PrintLines(QsciScintillaBase* view, int firstLine, int lastLine);
};
