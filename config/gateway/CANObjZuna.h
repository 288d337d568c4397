#pragma once
#include <QDialog>

class QListWidget;
class QPushButton;

// "ZUNA Drive CANopen Objects": the predefined objects of the maker's drives,
// in table order, the first one selected; a double click is OK.
class TCANObjZuna : public QDialog {
    Q_OBJECT
public:
    explicit TCANObjZuna(QWidget* parent = nullptr);

    // Puts the window against the right edge of beside, with its top and height.
    void PlaceBeside(const QWidget* beside);
    // The row chosen, or -1.
    int SelectedRow() const;

    QListWidget* ListBox1;
    QPushButton* BitBtn1; // OK
    QPushButton* BitBtn2; // Cancel
};

extern TCANObjZuna* CANObjZuna;
