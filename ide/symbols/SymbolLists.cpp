// The symbol pages of the main window and the styler's word lists, rebuilt
// from the compiler's tables; the clicks, double-clicks and filters of the pages.
#include "ide/main/Main.h"

#include "platform/settings/Settings.h"
#include "compiler/CompileProgram.h"
#include "compiler/Lookups.h"
#include "ide/IdeGlobals.h"
#include "ide/pickers/ResourcePicks.h"
#include "ide/symbols/SymbolSources.h"
#include "platform/MemoStyler.h"
#include "platform/MemoView.h"
#include "platform/TextFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// A list entry that sorts without regard to case, as names are read.
class NameItem : public QListWidgetItem {
public:
    // Passing the list to the base constructor adds the item to that list.
    NameItem(const QString& text, QListWidget* list) : QListWidgetItem(text, list) {}
    bool operator<(const QListWidgetItem& other) const override
    {
        const int order = text().compare(other.text(), Qt::CaseInsensitive);
        // Ties in case are broken case-sensitively, so "ABC" comes before "abc" and the order
        // stays fixed.
        return order != 0 ? order < 0 : text() < other.text();
    }
};

// The selected entry's text; empty when none is selected.
QString SelectedName(const QListWidget* list)
{
    const QListWidgetItem* item = list->currentItem();
    // An item can be current without being selected, and such an item counts as no selection.
    return item && item->isSelected() ? item->text() : QString();
}

} // namespace

// Each page and its filter field are wired to shared handlers that receive the page or field. A
// click and a change of the current item both update the hint, so keyboard moves show it too.
void TForm1::ConnectSymbolPages()
{
    for (QListWidget* list : {InstrList, ObjList, VarsList, DefsList, TasksList, LabelsList}) {
        connect(list, &QListWidget::itemClicked, this, [this, list] { SymbolListClick(list); });
        connect(list, &QListWidget::currentItemChanged, this, [this, list] { SymbolListClick(list); });
        connect(list, &QListWidget::itemDoubleClicked, this, [this, list] { SymbolListDblClick(list); });
        QLineEdit* filter = PageFilter(list);
        connect(filter, &QLineEdit::returnPressed, this, [this, filter] { SymbolFilterEnter(filter); });
        connect(filter, &QLineEdit::textChanged, this, [this, filter] { SymbolFilterChange(filter); });
    }
    for (QPushButton* button : {Button1, Button2, Button3, Button4})
        connect(button, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Inc_System_Defs, &QCheckBox::clicked, this, &TForm1::Button1Click);
}

// The unfiltered names of a page; the constants page adds the board's symbolic names only while
// the checkbox is ticked.
QStringList TForm1::PageNames(const QListWidget* list) const
{
    if (list == InstrList)
        return InstructionNames();
    if (list == ObjList)
        return SystemObjectNameList();
    if (list == VarsList)
        return VariableNames();
    if (list == DefsList)
        return ConstantNames(Inc_System_Defs->isChecked());
    if (list == TasksList)
        return TaskPickNames();
    if (list == LabelsList)
        return LabelPickNames();
    return {};
}

QLineEdit* TForm1::PageFilter(const QListWidget* list) const
{
    if (list == InstrList)
        return Src_Instr;
    if (list == ObjList)
        return Src_Obj;
    if (list == VarsList)
        return Src_Vars;
    if (list == DefsList)
        return Src_Defs;
    if (list == TasksList)
        return Src_Tasks;
    // Any list not matched above, the label list included, gets the label filter.
    return Src_Labs;
}

// A reverse lookup through PageFilter; a field that belongs to no page gives null, and the caller
// then does nothing.
QListWidget* TForm1::FilterPage(const QLineEdit* filter) const
{
    for (QListWidget* list : {InstrList, ObjList, VarsList, DefsList, TasksList, LabelsList})
        if (PageFilter(list) == filter)
            return list;
    return nullptr;
}

void TForm1::FillList(QListWidget* list, const QStringList& names)
{
    // Sorting is off while items are added and is turned on again after one sortItems call, which
    // orders them with NameItem::operator<.
    list->setSortingEnabled(false);
    list->clear();
    for (const QString& name : names)
        new NameItem(name, list);
    list->sortItems();
    list->setSortingEnabled(true);
}

// Always filters the full page names rather than the entries on show, so a shorter filter widens
// the list again.
void TForm1::FilterList(QListWidget* list) { FillList(list, FilterNames(PageNames(list), PageFilter(list)->text())); }

// Everything is cleared before the refill so that no word from an earlier board or compile
// remains. Changed comes last, after all words are in. The object and instruction lists are filled
// unfiltered here.
void TForm1::RefreshStylerLists()
{
    for (int entry : kStylerFilledEntries)
        AdvPascalMemoStyler1->ClearWords(entry);
    AdvPascalMemoStyler1->ClearCompletion();
    AdvPascalMemoStyler1->ClearHints();
    ObjList->clear();
    InstrList->clear();
    AdvPascalMemoStyler1->SetHighlight(Settings.SyntaxHighlight != 0);
    const StylerWordLists lists = BuildStylerWordLists(Settings.TargetBoard);
    for (int entry : kStylerFilledEntries)
        AdvPascalMemoStyler1->AddWords(entry, lists.words[size_t(entry)]);
    for (const QString& word : lists.completion)
        AdvPascalMemoStyler1->AddCompletion(word);
    for (const QString& hint : lists.hints)
        AdvPascalMemoStyler1->AddHint(hint);
    FillList(ObjList, SystemObjectNameList());
    FillList(InstrList, InstructionNames());
    AdvPascalMemoStyler1->Changed();
}

void TForm1::RefreshSymbols()
{
    if (m_jobRunning)
        return; // the job refreshes the lists when it ends
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CompileProgram(true, false); // the lists show whatever the check reached
    // The styler and the lists read the tables that the check above has just filled, so this order
    // is needed.
    RefreshStylerLists();
    FillResourceLists();
    QApplication::restoreOverrideCursor();
    // Marks the resources list for a rebuild at its next showing as well.
    ResourcesChanged = 1;
}

void TForm1::FillResourceLists()
{
    // Only the pages that depend on the program are filled; the caller applies their filters
    // afterwards.
    for (QListWidget* list : {TasksList, LabelsList, DefsList, VarsList})
        FillList(list, PageNames(list));
}

void TForm1::Button1Click()
{
    RefreshSymbols();
    // The instruction and object pages are not refiltered here, so they show all names after a
    // refresh.
    for (QListWidget* list : {VarsList, DefsList, LabelsList, TasksList})
        FilterList(list);
}

void TForm1::SymbolListClick(QListWidget* list)
{
    const QString name = SelectedName(list);
    if (name.isEmpty()) {
        list->setToolTip(QString());
        return;
    }
    if (list == DefsList) {
        // For a constant, both the hint and the status line show its value, the status line as
        // "NAME := value".
        const QString value = ConstantValueText(name);
        list->setToolTip(value);
        SetStatusMessage(name + QStringLiteral(" := ") + value);
        return;
    }
    QString hint;
    if (list == InstrList)
        hint = InstructionHint(name);
    else if (list == ObjList)
        hint = ObjectHint(name);
    else if (list == VarsList)
        hint = VariableHint(name);
    else
        return; // tasks and labels carry no hint
    list->setToolTip(hint);
    SetStatusMessage(hint);
}

void TForm1::SymbolListDblClick(QListWidget* list)
{
    const QString name = SelectedName(list);
    if (name.isEmpty()) {
        list->setToolTip(QString());
        return;
    }
    // Without an active editor a double-click does nothing.
    if (!ActiveEditor)
        return;
    if (list == TasksList || list == LabelsList) {
        const int line = LabelPickLine(name);
        // A name whose line is unknown, -1, moves nothing.
        if (line >= 0)
            MoveLineToTop(ActiveEditor, line);
        return;
    }
    // Other names are inserted at the cursor, but not while a job runs.
    if (!m_jobRunning)
        ActiveEditor->InsertText(name);
}

void TForm1::SymbolFilterEnter(QLineEdit* filter)
{
    if (QListWidget* list = FilterPage(filter))
        FilterList(list);
}

void TForm1::SymbolFilterChange(QLineEdit* filter)
{
    // Typing "ab" does not refilter; the third character, or clearing the field, does.
    if (FilterAppliesWhileTyping(filter->text()))
        SymbolFilterEnter(filter);
}
