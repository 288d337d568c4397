// The symbol pages of the main window and the styler's word lists, rebuilt
// from the compiler's tables.
#include "ide/Main.h"

#include "app/Settings.h"
#include "platform/MemoStyler.h"

#include <QListWidget>

void TForm1::RefreshStylerLists()
{
    for (int entry : {0, 3, 4, 5, 6, 7})
        AdvPascalMemoStyler1->ClearWords(entry);
    AdvPascalMemoStyler1->ClearCompletion();
    AdvPascalMemoStyler1->ClearHints();
    ObjList->clear();
    InstrList->clear();
    AdvPascalMemoStyler1->SetHighlight(Settings.SyntaxHighlight != 0);
    AdvPascalMemoStyler1->Changed();
}

void TForm1::RefreshSymbols() {}

void TForm1::FillResourceLists() {}
