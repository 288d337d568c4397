#pragma once
#include "platform/BusyDialog.h"
#include "platform/ShownWindow.h"

class QProgressBar;
class QPushButton;
class QTableWidget;

// "Tasks Monitor": the board's 64 task slots with their names from the
// compiled program, scheduler state, priority and run times; clears the
// board's statistics and saves the table as a text report. Modeless, on top,
// created once; the terminal's menu shows it and its session end closes it.
class TTask_Mon : public ShownWindow<BusyDialog> {
    Q_OBJECT
public:
    explicit TTask_Mon(QWidget* parent = nullptr);

    void FormShow();
    void BitBtn2Click(); // Refresh
    void BitBtn1Click(); // Clear Data
    void BitBtn3Click(); // Save Data
    void ShowTaskData();

    // A cell as the grid numbers them: row 0 the header, row r task r - 1.
    QString CellText(int row, int column) const;
    // Refused while a read runs.

    QTableWidget* StringGrid1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

protected:
    void OnShown() override;

private:
    void BuildControls();
    void SetCell(int row, int column, const QString& text);
    void SetBusy(bool busy);

};

extern TTask_Mon* Task_Mon;
