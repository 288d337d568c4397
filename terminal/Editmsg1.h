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

    QWidget* Panel1;
    QWidget* Panel2;
    QTableView* Griglia;
    MsgGridModel* Grid;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn4;
    QPushButton* BitBtn3;
    QPushButton* BitBtn5;
    QProgressBar* ProgressBar1;
    QMenu* PopupMenu1;
    QAction* Cut1;
    QAction* Copy1;
    QAction* Paste1;
    QAction* Insert1;
    QAction* Delete1;

protected:
    void OnShown() override;
    void closeEvent(QCloseEvent* event) override;

private:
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
