#pragma once
#include "ide/wizard/WizardTables.h"
#include "platform/WindowContents.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <vector>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class UpDown;

// "Code Wizard": the memory-area calculator ("Memory Areas") and the reference
// of the language's statements ("Microinstructions"), twelve grids whose
// selected row the Insert buttons put into the editor.
class TForm_Wizard : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Wizard(QWidget* parent = nullptr);

    // OnShow: the board's number ranges and the pages it offers.
    void FormShow();
    // The Insert button of grid g (1..12; BitBtn2 serves grid 1 .. BitBtn13
    // grid 12): the selected row's statement into the editor.
    void InsertButtonClick(int grid);
    // The number of an area changed through its up-down control (OnChanging)
    // or its edit (OnChange): the area's texts are computed again.
    void AreaUpDownChanging(int area);
    void AreaEditChange(int area);

    // The controls are built in the constructor, or at the first show where
    // the program builds its windows' contents then (platform/WindowContents.h).
    QTabWidget* PageControl1 = nullptr; // "Memory Areas", "Microinstructions"
    QWidget* MemoryAreaCalculator = nullptr;
    QWidget* Microinstructions = nullptr;
    QTabWidget* PageControl2 = nullptr; // the twelve grids
    QTabWidget* PageControl3 = nullptr; // the calculator's pages
    std::array<QTableWidget*, kWizardGridCount> StringGrids{}; // StringGrid1..12
    std::array<QPushButton*, kWizardGridCount> InsertButtons{}; // BitBtn2..13
    QPushButton* BitBtn1 = nullptr; // OK

    // The controls of one memory area, in the order of MemoryAreas().
    struct AreaControls {
        QGroupBox* Group = nullptr;
        QLineEdit* Number = nullptr;
        UpDown* Position = nullptr;
        QLineEdit* Address = nullptr;
        QLineEdit* SecondAddress = nullptr;
        QLineEdit* Register = nullptr;
    };
    const std::vector<AreaControls>& Areas() const { return m_areas; }
    // The controls of the area whose up-down has that name (null when none).
    const AreaControls* Area(const char* upDownName) const;

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildContents();
    QWidget* BuildMicroinstructionsPage();
    QWidget* BuildCalculatorPage();
    void FillGrid(int grid);
    void ShowAreaTexts(int area);

    std::vector<AreaControls> m_areas;
    uint32_t m_gridBoard = 0; // the board whose tables the grids hold
    WindowContents m_contents;
};

extern TForm_Wizard* Form_Wizard;
