// The parameter grids' menu: clipboard, insert and delete, text import and export.
#include "panels/winding/VCustomTarvo1.h"

#include "panels/winding/TwGrids.h"
#include "platform/Named.h"
#include "platform/TextFile.h"
#include "platform/UiService.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTableWidget>

namespace {

// Both text file commands use this request and only the title differs. The filter gives a
// description and a pattern joined by '|'.
FileDialogRequest TextFileRequest(const char* title)
{
    FileDialogRequest request;
    request.title = QString::fromLatin1(title);
    request.filter = QStringLiteral("Text Files|*.txt");
    request.defaultExt = QStringLiteral("txt");
    return request;
}

// The current cell, never a fixed one.
std::pair<int, int> CurrentCell(const QTableWidget* grid)
{
    // The result is clamped to 1, so the fixed row and column 0 are never acted on. With no
    // current cell (-1), the first editable one is used: column -1 and row 5 give {1, 5}. The
    // column comes first, as TextCells takes it.
    return {std::max(1, grid->currentColumn()), std::max(1, grid->currentRow())};
}

} // namespace

// The first call builds the popup menu that every grid then shares. Each call ties the grid's
// right click to that menu and filters the events of the grid and of its viewport. The menu
// commands then act on whichever grid was last clicked or typed in.
void TVCustomTarvo::SetUpGrid(QTableWidget* grid)
{
    if (!PopupMenu1) {
        PopupMenu1 = Named(new QMenu(this), "PopupMenu1");
        const auto item = [this](const char* name, const char* caption, void (TVCustomTarvo::*handler)()) {
            QAction* action = PopupMenu1->addAction(QString::fromLatin1(caption));
            action->setObjectName(QString::fromLatin1(name));
            connect(action, &QAction::triggered, this, handler);
        };
        item("Cut1", "Cut", &TVCustomTarvo::Cut1Click);
        item("Copy1", "Copy", &TVCustomTarvo::Copy1Click);
        item("Paste1", "Paste", &TVCustomTarvo::Paste1Click);
        PopupMenu1->addSeparator();
        item("Insert1", "Insert", &TVCustomTarvo::Insert1Click);
        item("Delete1", "Delete", &TVCustomTarvo::Delete1Click);
        PopupMenu1->addSeparator();
        item("LoadTextFile1", "Load Text File", &TVCustomTarvo::LoadTextFile1Click);
        item("SaveTextFile1", "Save Text File", &TVCustomTarvo::SaveTextFile1Click);
    }
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The target is set before the popup, so the commands act on the grid under the click. The
    // position arrives in viewport coordinates, so the viewport does the mapping.
    connect(grid, &QWidget::customContextMenuRequested, this, [this, grid](const QPoint& at) {
        m_target = grid;
        PopupMenu1->popup(grid->viewport()->mapToGlobal(at));
    });
    grid->installEventFilter(this);
    grid->viewport()->installEventFilter(this);
    // Row 1, column 1 is the first cell that is not fixed.
    grid->setCurrentCell(1, 1);
}

bool TVCustomTarvo::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && watched && (watched == Label34 || watched == Label44)) {
        // There is no break, so every tab whose text is LoadCell becomes current in turn and the
        // last one wins. With no such tab nothing changes, but the release is still consumed.
        for (int i = 0; i < ParameterPages->count(); ++i)
            if (ParameterPages->tabText(i) == QLatin1String("LoadCell"))
                ParameterPages->setCurrentIndex(i);
        return true;
    }
    // Key and press events are not consumed: the grid only becomes the target, and the base class
    // still handles them.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress)
        for (QTableWidget* grid : {StringTapering, StringWRatio, StringLoadCell})
            if (grid && (watched == grid || watched == grid->viewport()))
                m_target = grid;
    return QDialog::eventFilter(watched, event);
}

void TVCustomTarvo::SetGridHeaders()
{
    const struct { QTableWidget* grid; const char* element; const char* value; } headers[] = {
        {StringTapering, "Element P8.x", "Value"},
        {StringWRatio, "Element P9.x", "Value"},
        {StringLoadCell, "Element P23.x", "Value (0.1%)"},
    };
    for (const auto& h : headers) {
        SetGridCaptions(h.grid, {QString::fromLatin1(h.element), QString::fromLatin1(h.value)});
        // Row 0 is the fixed row shown as the header, so numbering starts at row 1 with the number
        // 1.
        for (int r = 1; r < h.grid->rowCount(); ++r)
            SetGridText(h.grid, r, 0, QString::number(r));
    }
}

void TVCustomTarvo::Copy1Click()
{
    if (!m_target)
        return;
    const auto [c, r] = CurrentCell(m_target);
    QApplication::clipboard()->setText(GridText(m_target, r, c));
}

void TVCustomTarvo::Cut1Click()
{
    if (!m_target)
        return;
    // Copy takes the same clamped cell, so the text that is cleared is the text put on the
    // clipboard.
    Copy1Click();
    const auto [c, r] = CurrentCell(m_target);
    SetGridText(m_target, r, c, QString());
}

void TVCustomTarvo::Paste1Click()
{
    if (!m_target)
        return;
    const auto [c, r] = CurrentCell(m_target);
    GridCells cells(m_target);
    PasteIntoCells(cells, c, r, QApplication::clipboard()->text());
}

void TVCustomTarvo::Insert1Click()
{
    if (!m_target)
        return;
    const auto [c, r] = CurrentCell(m_target);
    GridCells cells(m_target);
    InsertCell(cells, c, r);
}

void TVCustomTarvo::Delete1Click()
{
    if (!m_target)
        return;
    const auto [c, r] = CurrentCell(m_target);
    GridCells cells(m_target);
    DeleteCell(cells, c, r);
}

void TVCustomTarvo::LoadTextFile1Click()
{
    if (!m_target)
        return;
    QString path;
    // A cancelled dialog returns silently. A read failure shows a message and leaves the grid as
    // it was.
    if (!AskOpenFile(TextFileRequest("Load Text File"), path))
        return;
    QByteArray bytes;
    if (!ReadFileBytes(path, bytes)) {
        ShowMessage(QStringLiteral("Unable to load text file!"), kCaptionMessage, MsgIcon::Error);
        return;
    }
    GridCells cells(m_target);
    ImportTextLines(cells, SplitLines(bytes));
}

void TVCustomTarvo::SaveTextFile1Click()
{
    if (!m_target)
        return;
    QString path;
    if (!AskSaveFile(TextFileRequest("Save Text File"), path))
        return;
    // Export only reads the grid, so the adapter is const.
    const GridCells cells(m_target);
    if (!WriteTextLines(path, ExportTextLines(cells)))
        ShowMessage(QStringLiteral("Unable to save text file!"), kCaptionMessage, MsgIcon::Error);
}
