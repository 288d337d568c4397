#pragma once
#include "platform/ShownWindow.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QShowEvent;

// "QMZ Machine Selection": the machine models a QMZ board can be built into,
// with their features; reads the model stored in the board and writes a new
// one, which the board then stores.
class TQMZ_Machine : public ShownWindow<QDialog> {
    Q_OBJECT
public:
    explicit TQMZ_Machine(QWidget* parent = nullptr);

    void FormShow();
    void Machine_NameChange();
    void BitBtn4Click(); // Get from QMZ
    void BitBtn5Click(); // Set to QMZ

    // The row shown (-1: none).
    int SelectedRow() const { return m_row; }

    QComboBox* Machine_Name;
    QPushButton* BitBtn4;
    QPushButton* BitBtn5;
    QGroupBox* GroupBox1;
    QComboBox* Mach_Type;
    QComboBox* Exam_Type;
    QLabel* Label3;
    QComboBox* Digital_Type;
    QComboBox* Panel_Type;

protected:
    void OnShown() override;

private:
    // Selects row in Machine_Name and shows its features (none for -1).
    void ShowRow(int row);
    void Tell(const QString& text, bool failure);

    int m_row = -1;
};

extern TQMZ_Machine* QMZ_Machine;
