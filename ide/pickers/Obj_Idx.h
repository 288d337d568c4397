#pragma once
#include "ide/pickers/ResourcePicks.h"
#include "platform/ShownWindow.h"

#include <QDialog>
#include <QStringList>

#include <array>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QWidget;

// "MORVAN Resources List": the board's system objects, the program's
// variables, its STRING constants and its other constants, each page with a
// filter. A picked name goes into the editor, or into the terminal's command
// line while the terminal runs, or back to the watch list's add command.
class TObj_Sel : public ShownWindow<QDialog> {
    Q_OBJECT
public:
    explicit TObj_Sel(QWidget* parent = nullptr);

    // OnShow: rebuilds the lists after a compile, then applies the filters.
    void Inizializza();
    // The page in front sets ResourceKind; Const Defs hides the Set buttons.
    void PageControl1Change();
    // Enter in a filter edit applies it; typing applies it when it is empty
    // or has at least 3 characters.
    void FilterKeyPress(ResourcePage page);
    void FilterChange(ResourcePage page);
    // A double click on a list: the selected name where it belongs.
    void Inserisci();
    void Button1Click(); // Print
    void Button2Click(); // Set
    void Button3Click(); // Set 0

    // The watch list's add command: Objects in front, no insert buttons and
    // no Const Defs page while it chooses; and back again.
    void BeginWatchAdd();
    void EndWatchAdd();

    QTabWidget* PageControl1 = nullptr;
    QWidget* Obj = nullptr;
    QWidget* Vars = nullptr;
    QWidget* StrgDefs = nullptr;
    QWidget* ConstDefs = nullptr;
    QListWidget* ListResObj = nullptr;
    QListWidget* ListResVars = nullptr;
    QListWidget* ListResStrDefs = nullptr;
    QListWidget* ListResDefs = nullptr;
    QLineEdit* Src_Obj = nullptr;
    QLineEdit* Src_Vars = nullptr;
    QLineEdit* Src_StrDefs = nullptr;
    QLineEdit* Src_Defs = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr; // element index of an array object
    QWidget* Panel2 = nullptr;  // the insert buttons
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;

    QListWidget* List(ResourcePage page) const { return m_lists[size_t(page)]; }
    QLineEdit* Filter(ResourcePage page) const { return m_filters[size_t(page)]; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The pages with their lists and filters, and the insert buttons.
    void BuildContents();
    QWidget* BuildPage(ResourcePage page, const char* pageName, const char* listName, const char* filterName);
    void ApplyFilter(ResourcePage page);
    // The selected entry of the page of ResourceKind with its index suffix;
    // false when nothing is selected.
    bool SelectedName(QString& name, int& index) const;
    void Deliver(const PickRoute& route);
    void WidenForNames();
    void MarkIndexedObjects(QListWidget* list);
    void PlaceAtRightEdge();

    std::array<QListWidget*, 4> m_lists{};
    std::array<QLineEdit*, 4> m_filters{};
    std::array<QStringList, 4> m_sources; // every name of a page, before filtering
};

extern TObj_Sel* Obj_Sel;
