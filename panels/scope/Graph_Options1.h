#pragma once
// "Chart Options": the display options of one series of the scope chart at a
// time (shown, axis shown, stairs, automatic scale, vertical range). OK and
// Cancel both keep what the controls show.
#include "platform/ShownWindow.h"

#include <QDialog>

class ControlBinding;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

// Which chart the dialog edits (2 = the motor feedback scope), the series to
// preselect (-1 = none, the list stays free) and the series shown now.
extern int GraphOptionsChart;
extern int GraphOptionsStartSeries;
extern int GraphOptionsSeriesIndex;
void ResetGraphOptionsState();

class TGraph_Options : public ShownWindow<QDialog> {
    Q_OBJECT
public:
    explicit TGraph_Options(QWidget* parent = nullptr);

    void FormShow();
    void ComboBox1Change();
    void BitBtn1Click(); // OK and Cancel
    void LoadSeriesOptions();
    void ApplySeriesOptions();

    QComboBox* ComboBox1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QCheckBox* CheckBox1 = nullptr; // Visible
    QCheckBox* CheckBox2 = nullptr; // Axis Visible
    QCheckBox* CheckBox3 = nullptr; // Stairs
    QCheckBox* CheckBox4 = nullptr; // Autoscale Y
    QLineEdit* Edit1 = nullptr;     // Y Min
    QLineEdit* Edit2 = nullptr;     // Y Max
    QPushButton* BitBtn1 = nullptr; // OK
    QPushButton* BitBtn2 = nullptr; // Cancel
    // The chart library's own editor has no counterpart here: kept hidden.
    QPushButton* BitBtn3 = nullptr; // Advanced

protected:
    void OnShown() override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The series list, the group of options and the buttons.
    void BuildContents();
    bool ScopeChart() const;
    void Finish(int result);
    bool m_finishing = false;
    ControlBinding* m_binding = nullptr; // the group's controls bound to one series' options
};

extern TGraph_Options* Graph_Options;
