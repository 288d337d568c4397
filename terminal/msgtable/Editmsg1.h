#pragma once
#include "platform/ShownWindow.h"

#include <QWidget>

class MsgGridModel;
class QAction;
class QMenu;
class QProgressBar;
class QPushButton;
class QTableView;

// "Edit Messages Table": the QMZ board's operator messages as a grid of 512
// messages by 8 languages, saved and loaded as ".msg" files, fetched from and
// sent to the board as one image. Modeless, on top, created once and only
// hidden; the texts live on in MsgText between showings.
class TMsgEdit : public ShownWindow<QWidget> {
    Q_OBJECT
public:
    explicit TMsgEdit(QWidget* parent = nullptr);

    void FormShow();
    // The grid into MsgText; false while a transfer runs (the window stays).
    bool FormClose();
    void BitBtn1Click(); // Close
    void BitBtn2Click(); // Load from Disk
    void BitBtn4Click(); // Save to Disk
    void BitBtn3Click(); // Get from Board
    void BitBtn5Click(); // Send to Board
    void Cut1Click();
    void Copy1Click();
    void Paste1Click();
    void Insert1Click();
    void Delete1Click();

    bool Busy() const { return m_busy; }

    QWidget* Panel1 = nullptr;
    QWidget* Panel2 = nullptr;
    QTableView* Griglia = nullptr;
    MsgGridModel* Grid = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn5 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Cut1 = nullptr;
    QAction* Copy1 = nullptr;
    QAction* Paste1 = nullptr;
    QAction* Insert1 = nullptr;
    QAction* Delete1 = nullptr;

protected:
    void OnShown() override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The grid, its popup and the buttons; the window's size.
    void BuildContents();
    void BuildGrid();
    QWidget* BuildButtons();
    void BuildPopup();
    // The texts the user is typing into the open cell editor go into the grid.
    void CommitEdit();
    void GridToMsgText();
    void SetBusy(bool busy);
    // The selected text cell (column 1..8, row 0..511), or false.
    bool Selected(int& column, int& row) const;

    bool m_busy = false;
};

extern TMsgEdit* MsgEdit;

// The main window's "Board Messages Table": shows the editor (or brings it to the front).
void ShowMessageTable();
