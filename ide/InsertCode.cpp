/*
 * Sends text and cursor moves from other windows to ActiveEditor, or does nothing when there is
 * none.
 */
#include "ide/InsertCode.h"

#include "ide/IdeGlobals.h"
#include "platform/MemoView.h"

void InsertCodeText()
{
    // CodeToInsert itself keeps the added CR LF afterwards.
    CodeToInsert += QStringLiteral("\r\n");
    InsertIntoActiveEditor(CodeToInsert);
}

void InsertIntoActiveEditor(const QString& text)
{
    if (ActiveEditor)
        ActiveEditor->InsertText(text);
}

void ShowLineAtTop(int line)
{
    if (!ActiveEditor)
        return;
    ActiveEditor->SetCursor(0, line + ActiveEditor->LinesInWindow());
    ActiveEditor->SetCursor(0, line);
}
