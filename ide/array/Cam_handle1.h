#pragma once
#include "ide/array/ArrayData.h"
#include "platform/BusyDialog.h"
#include "platform/ShownWindow.h"

#include <QWidget>

class ArrayGridModel;
class LinkForCommand;
struct ArrayTransferResult;
class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableView;

// "MORVAN Array Handling": a window onto the board's array elements. It shows
// them in a grid as 8-, 16- or 32-bit integers or as reals, reads them from
// and writes them to the board one by one, has the board store its RAM arrays
// in flash, saves and loads them as data files, imports PELDO-4 cam points and
// copies and pastes the values through the clipboard. Modeless, on top,
// created once and only hidden.
class TCAM_Handle : public ShownWindow<BusyWindow<QWidget>> {
    Q_OBJECT
public:
    explicit TCAM_Handle(QWidget* parent = nullptr);

    // The grid and the buffer.
    void FillArrayGrid();
    // Takes the grid's texts into ArrayBuffer by the chosen view; false (after
    // a box naming the row) when a cell the user changed cannot be read.
    bool GridToArray();

    void FormShow();
    void BitBtn1Click();      // Exit
    void Read_DataClick();
    void Write_DataClick();
    void Abort_DataClick();   // stops a running Read or Write
    void BitBtn2Click();      // Store Flash
    void Save_DataClick();
    void Load_DataClick();
    void ImportCAMClick();
    void SINT_DATAClick();
    void INT_DATAClick();
    void DINT_DATAClick();
    void REAL_DATAClick();
    void ARRAY_STARTChange();
    void ARRAY_NUMChange();
    void CopytoClipboard1Click();
    void PasteFromClipboard1Click();

    // The view the type radios choose.
    ArrayView ChosenView() const;

    QTableView* StringGrid1 = nullptr;
    ArrayGridModel* Grid = nullptr;
    QSpinBox* ARRAY_START = nullptr;
    QSpinBox* ARRAY_NUM = nullptr;
    QRadioButton* SINT_DATA = nullptr;
    QRadioButton* INT_DATA = nullptr;
    QRadioButton* DINT_DATA = nullptr;
    QRadioButton* REAL_DATA = nullptr;
    QPushButton* Read_Data = nullptr;
    QPushButton* Write_Data = nullptr;
    QPushButton* Abort_Data = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* Save_Data = nullptr;
    QPushButton* Load_Data = nullptr;
    QPushButton* ImportCAM = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* CopytoClipboard1 = nullptr;
    QAction* PasteFromClipboard1 = nullptr;

signals:
    // A text for the main window's status bar (its panel 6): why the link could not be opened.
    void StatusMessage(const QString& text);

protected:
    void OnShown() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    QWidget* BuildSideBar();
    void TypeClick(ArrayView view);
    // True when the link is there; otherwise tells why (box and status bar).
    bool LinkReady(const LinkForCommand& link);
    void Transfer(bool write);
    void ShowTransferOutcome(bool write, int result, const ArrayTransferResult& outcome);
    // Sets the spins without their change handlers.
    void SetWindowQuietly(ArrayWindow window);
    ArrayWindow Window() const;
    void SetBusy(bool busy);
    void FormClose();

    bool m_stopRequested = false;
};

extern TCAM_Handle* CAM_Handle;

// Shows the array window (or brings it to the front): the main window's
// "Board Array Handling" command and its toolbar button.
void ShowArrayHandling();
