#pragma once
#include "platform/ShownWindow.h"
#include "terminal/iowatch/IOWatch.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QTabWidget;
class QTimer;

// "I/O Watch Window": the board's two banks of digital inputs with their
// edge latches and simulation, and the two banks of outputs, as rows of check
// boxes. It reads the board only from the terminal's loop: its timer raises
// IOWatchRefreshDue and the loop runs RefreshIOWatch between two status polls.
// A click on a writable box writes its whole column; a box that a refresh
// changes writes nothing.
class TIOWatch : public ShownWindow<QWidget>, public IOWatchView {
    Q_OBJECT
public:
    explicit TIOWatch(QWidget* parent = nullptr);
    ~TIOWatch() override;

    void FormShow();
    void FormClose();
    void Timer1Timer();
    // A click on a box of a column; a click on a bank's enable box.
    void ColumnClick(IOColumn column);
    void EN_B0_IN_SIMClick();
    void EN_B1_IN_SIMClick();

    // IOWatchView
    void ShowIOWatchOnline() override;
    void ShowIOColumn(IOColumn column, uint16_t bits) override;
    void ShowIOSimulation(int bank, bool on) override;

    QCheckBox* Box(IOColumn column, int point) const { return m_boxes[size_t(column)][size_t(point)]; }
    // Name labels: bank 0 or 1, inputs or outputs.
    QLabel* NameLabel(int bank, bool output, int point) const { return m_names[size_t(2 * bank + output)][size_t(point)]; }

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr; // "B0 Digital Inputs"
    QWidget* TabSheet3 = nullptr; // "B1 Digital Inputs"
    QWidget* TabSheet2 = nullptr; // "Digital Outputs"
    QGroupBox* GroupBox3 = nullptr; // "Bank 0"
    QGroupBox* GroupBox4 = nullptr; // "Bank 1"
    QCheckBox* EN_B0_IN_SIM = nullptr;
    QCheckBox* EN_B1_IN_SIM = nullptr;
    QTimer* Timer1;

protected:
    void OnShown() override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The pages with their boxes and names.
    void BuildContents();
    QWidget* BuildInputPage(int bank, const char* name, QCheckBox*& enable, const char* enableName);
    QGroupBox* BuildOutputGroup(int bank, const char* name);
    QCheckBox* MakeBox(IOColumn column, int point, QWidget* parent);

    std::array<std::array<QCheckBox*, kIOPoints>, kIOColumnCount> m_boxes{};
    std::array<std::array<QLabel*, kIOPoints>, 4> m_names{};
};

extern TIOWatch* IOWatch;
