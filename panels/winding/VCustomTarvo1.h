#pragma once
#include "platform/BusyDialog.h"
#include "platform/ParamTable.h"
#include "platform/RecordLayout.h"
#include "platform/ShownWindow.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class ControlBinding;
class TwCommandPage;
class TwDrivesPage;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTimer;

// "Thread Winding Application": the service panel of the thread-winding head:
// its parameter set (read, written, stored, restored to factory defaults,
// saved and opened as ".twcfg" files), the tapering and wrapping-ratio
// tables, the live commands and status of the head and its drives. Stays on
// top; shown by the terminal's menu.
class TVCustomTarvo : public ShownWindow<BusyDialog> {
    Q_OBJECT
public:
    explicit TVCustomTarvo(QWidget* parent = nullptr);

    // Image to controls and back.
    void ShowTwParams();
    void GatherTwParams();

    void ButtonReadClick();
    void ButtonWriteClick();
    void BitBtn7Click();   // Tapering Read
    void BitBtn8Click();   // Tapering Write
    void BitBtn9Click();   // Wrapping Ratio Read
    void BitBtn10Click();  // Wrapping Ratio Write
    void ButtonReadAllClick();
    void ButtonWriteAllClick();
    void ButtonOpenClick();
    void ButtonSaveClick();
    void ButtonDefaultsClick();
    void ButtonPWDClick();
    void M1_CONFIG_B0_B1Change();

    // The grid menu's commands, on the grid last pressed.
    void Cut1Click();
    void Copy1Click();
    void Paste1Click();
    void Insert1Click();
    void Delete1Click();
    void LoadTextFile1Click();
    void SaveTextFile1Click();
    QTableWidget* TargetGrid() const { return m_target; }
    void SetTargetGrid(QTableWidget* grid) { m_target = grid; }

    QTabWidget* PageControl1 = nullptr;
    QTabWidget* ParameterPages = nullptr;
    QTableWidget* StringTapering = nullptr;
    QTableWidget* StringWRatio = nullptr;
    QTableWidget* StringLoadCell = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QLabel* LAYOUT_CONFIG_TAG = nullptr;
    QLabel* M1_Idle_Roll = nullptr;
    QLabel* M1_Idle_Roll_E1 = nullptr;
    QLabel* M1_Package = nullptr;
    QLabel* M1_Package_Hall = nullptr;
    QPushButton* ButtonRead = nullptr;
    QPushButton* ButtonWrite = nullptr;
    QPushButton* BitBtn7 = nullptr;
    QPushButton* BitBtn8 = nullptr;
    QPushButton* BitBtn9 = nullptr;
    QPushButton* BitBtn10 = nullptr;
    QPushButton* ButtonReadAll = nullptr;
    QPushButton* ButtonWriteAll = nullptr;
    QPushButton* ButtonOpen = nullptr;
    QPushButton* ButtonSave = nullptr;
    QPushButton* ButtonDefaults = nullptr;
    QPushButton* ButtonPWD = nullptr;
    QPushButton* ButtonClose = nullptr;
    QCheckBox* CAN2_COMMUNICATION = nullptr;
    QPushButton* BitBtn1 = nullptr;  // Test XOL
    TwCommandPage* CommandPage = nullptr;  // page 3
    TwDrivesPage* DrivesPage = nullptr;    // page 4 "Additional Motors"
    QLabel* Label34 = nullptr;             // "See LoadCell Tab" (M3 - M4 Motors)
    QLabel* Label44 = nullptr;             // "See LoadCell Tab" (Feeder)
    QTimer* Timer1 = nullptr;              // the poll of pages 3 and 4

    void BitBtn1Click();
    void PageControl1Change();
    // One poll of the page shown: false after a failed read (reported once,
    // the poll stopped until the page is selected again).
    bool Timer1Timer();
    // The simulation boxes of both pages (one handler).
    void CheckSIMClick();

protected:
    void OnShown() override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void reject() override;

private:
    void BuildContents();
    void BuildParameterPages();
    QWidget* BuildTablePage(QTableWidget*& grid, const ParamRow& table);
    void BuildBottomBar();
    // One size for every page and every set of motor commands: the largest,
    // taken at the first show, when the controls have their final fonts.
    void KeepLargestSize();
    void SetUpGrid(QTableWidget* grid);
    void SetGridHeaders();
    void FormShow();
    void FormClose();

    QLineEdit* Edit(const char* control) const;
    QComboBox* Combo(const char* control) const;
    // Runs command on the link of one command; false (the failure shown) when
    // the link could not be opened.
    bool OnLink(const std::function<void()>& command);
    void Fail(const QString& text);
    void SetBusy(bool busy);
    void WriteTwParams(bool all);
    // A table page's read and write: the edits' parameters, then the grid's
    // elements (waitCursor: under the wait cursor); 0, or 1 at the first failed exchange.
    void ReadTablePage(const char* place, bool waitCursor);
    void WriteTablePage(const char* place, bool waitCursor);
    int ReadPageRows(const char* place, bool waitCursor);
    int WritePageRows(const char* place, bool waitCursor);

    QTableWidget* m_target = nullptr;
    void BindParams();
    ControlBinding* m_binding = nullptr; // the parameter table's controls to the image
    bool m_writeAllAllowed = false; // once a Read Settings or an Open succeeded
    bool m_pollReported = false;
    // Whether the motors' and the drives' simulation boxes show the board's
    // bits (a poll or the user set them since the panel was shown).
    bool m_simMotorsKnown = false;
    bool m_sized = false;
    bool m_simDrivesKnown = false;
};

extern TVCustomTarvo* VCustomTarvo;
