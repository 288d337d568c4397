// The main window's editing commands: undo and clipboard, find and replace,
// go to line, bookmarks, printing, and the Help items that open documents.
#include "ide/main/Main.h"

#include "platform/settings/Settings.h"
#include "ide/about/HomePage.h"
#include "ide/IdeGlobals.h"
#include "ide/main/SourceFiles.h"
#include "platform/MemoFindDialog.h"
#include "platform/MemoPrinter.h"
#include "platform/MemoSource.h"
#include "platform/MemoView.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "platform/UiService.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QListWidget>
#include <QPageSetupDialog>
#include <QPrintDialog>

// Both dialogs are pointed at the view that ActiveEditor names at this moment, so their next
// Execute searches that view and not the one they were last given.
void TForm1::BindFindDialogs()
{
    Find1->SetMemo(ActiveEditor);
    Replace1->SetMemo(ActiveEditor);
}

// The two views show one shared text, so a change made through either one is repainted in both;
// Editor2 is only repainted while it is visible, since it is hidden in the single-window layout.
void TForm1::RepaintViews()
{
    if (Editor2->isVisible())
        Editor2->viewport()->update();
    Editor1->viewport()->update();
}

void TForm1::Undo1Click()
{
    // Undo runs only when the view reports something to undo, but the repaint runs either way.
    if (ActiveEditor->isUndoAvailable())
        ActiveEditor->undo();
    RepaintViews();
}

void TForm1::Redo1Click()
{
    if (ActiveEditor->isRedoAvailable())
        ActiveEditor->redo();
    RepaintViews();
}

void TForm1::Cut1Click() { ActiveEditor->cut(); }

void TForm1::Copy1Click() { ActiveEditor->copy(); }

void TForm1::Paste1Click() { ActiveEditor->paste(); }

void TForm1::Find2Click()
{
    Find1->SetMemo(ActiveEditor);
    Search1Click();
}

// Unlike Find2Click, this uses the view the find dialog already holds rather than ActiveEditor. A
// selection in that view becomes the search text before the dialog opens.
void TForm1::Search1Click()
{
    if (MemoView* view = Find1->Memo(); view && view->hasSelectedText())
        Find1->SetFindText(view->selectedText());
    Find1->Execute();
}

void TForm1::Replace2Click()
{
    Replace1->SetMemo(ActiveEditor);
    Replace1->Execute();
}

void TForm1::GoTo1Click()
{
    // The number typed in is 1-based and SetCursor takes a 0-based line at column 0, so entering
    // 10 puts the cursor on index 9.
    const int line = ReadDecimal(
        Ui().InputBox(QStringLiteral("Go to line"), QStringLiteral("Insert the line number to go"), QStringLiteral("1")));
    ActiveEditor->SetCursor(0, line - 1);
}

void TForm1::RefreshBookmarkList()
{
    // The list is rebuilt with one row per bookmark slot. Row n-1 shows bookmark n, which lets a
    // row index be used directly as a 0-based slot.
    ListBook->clear();
    for (int n = 1; n <= MemoSource::kBookmarkCount; ++n)
        ListBook->addItem(BookmarkEntryText(n, Source1->BookmarkLine(n - 1)));
}

void TForm1::ListBookDblClick()
{
    // The row is read before the refresh because clearing the list drops the current row; it is
    // selected again afterwards.
    const int entry = ListBook->currentRow();
    RefreshBookmarkList();
    if (entry < 0)
        return;
    ListBook->setCurrentRow(entry);
    const int line = Source1->BookmarkLine(entry);
    // A negative line is taken as an unset slot, and the cursor stays where it is.
    if (line >= 0)
        ActiveEditor->SetCurY(line);
}

bool TForm1::EditorKeyDown(MemoView* view, QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    // Only Alt on its own counts, so Alt+Shift+1 or Ctrl+Alt+J reach the view as normal keys.
    if (mods != Qt::AltModifier)
        return false; // top-row digits only: a keypad digit carries the keypad modifier
    const int key = event->key();
    if (key >= Qt::Key_1 && key <= Qt::Key_9) {
        // Key_1 to Key_9 are consecutive, so Alt+3 gives slot 2, shown as bookmark 3, and stores
        // the view's current line there.
        Source1->SetBookmark(key - Qt::Key_1, view->CurY());
        RefreshBookmarkList();
        return true;
    }
    if (key == Qt::Key_J) {
        GoToBookmark(view);
        return true;
    }
    return false;
}

void TForm1::GoToBookmark(MemoView* view)
{
    const int n = ReadDecimal(Ui().InputBox(QStringLiteral("Go to Bookmark"),
                                            QStringLiteral("Insert the bookmark number to go"), QStringLiteral("1")));
    // The user types a 1-based number; anything outside 1 to kBookmarkCount, including unreadable
    // input, does nothing.
    if (n < 1 || n > MemoSource::kBookmarkCount)
        return;
    const int line = Source1->BookmarkLine(n - 1);
    if (line >= 0)
        view->SetCurY(line);
}

void TForm1::EditorGutterDblClick(MemoView*, int line)
{
    QString answer = QStringLiteral("1");
    // Cancelling the query leaves every bookmark as it was. The line comes from the gutter, not
    // from the cursor.
    if (!Ui().InputQuery(QStringLiteral("Select Bookmark"), QStringLiteral("Insert the bookmark number"), answer))
        return;
    const int n = ReadDecimal(answer);
    if (n < 1 || n > MemoSource::kBookmarkCount)
        return;
    Source1->SetBookmark(n - 1, line);
    RefreshBookmarkList();
}

MemoPrinter& TForm1::Printer()
{
    if (!m_printer)
        m_printer = std::make_unique<MemoPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

void TForm1::Print1Click()
{
    MemoPrinter& printer = Printer();
    QPrintDialog dialog(&printer, this);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, true);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The base-class call reads the range chosen in the dialog. Only Selection prints just the
    // selected text.
    const bool selection = printer.QPrinter::printRange() == QPrinter::Selection;
    // A failed print is reported only when the text has lines, so printing an empty document shows
    // no box.
    if (!printer.PrintView(ActiveEditor, selection, OutputBasePath, PathFileName(OutputBasePath))
        && Source1->LineCount() > 0)
        ShowMessage(QStringLiteral("The document could not be printed."), kCaptionError, MsgIcon::Error);
}

void TForm1::PrintSetup1Click()
{
    MemoPrinter& printer = Printer();
    QPageSetupDialog dialog(&printer, this);
    dialog.exec();
}

void TForm1::UserManual1Click()
{
    // Boards numbered above 2 have no manual. For the others, the file must exist and the shell
    // must open it.
    if (Settings.TargetBoard > 2) {
        ShowMessage(QStringLiteral("Manual not available"), kCaptionMessage, MsgIcon::Information);
        return;
    }
    const QString path = ProgramDir() + QStringLiteral("Help/Manual_KXR_Morvan_En.PDF");
    if (!QFileInfo(path).isFile() || !Shell().OpenUrl(QUrl::fromLocalFile(path)))
        ShowMessage(QStringLiteral("Unable to open the user manual\r\n%1").arg(path), kCaptionError, MsgIcon::Error);
}

void TForm1::ZUNAHomePage1Click() { OpenHomePage(); }
