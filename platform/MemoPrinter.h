#pragma once
#include <Qsci/qsciprinter.h>

class MemoView;

// Prints an editor view: a header with the print title and the page number on
// every page; the job name goes to the printer as the document name.
class MemoPrinter : public QsciPrinter {
public:
    explicit MemoPrinter(PrinterMode mode = ScreenResolution) : QsciPrinter(mode) {}

    QString Title;

    // Prints the whole text, or only the lines of the view's selection.
    // Returns false when nothing could be printed.
    bool PrintView(MemoView* view, bool selectionOnly, const QString& jobName, const QString& title);

    void formatPage(QPainter& painter, bool drawing, QRect& area, int pageNumber) override;
};
