#pragma once
#include "platform/ShownWindow.h"

#include <QDialog>

class QListWidget;
class QPushButton;

// "ZUNA Drive CANopen Objects": the predefined objects of the maker's drives,
// in table order, the first one selected; a double click is OK.
class TCANObjZuna : public ShownWindow<QDialog> {
    Q_OBJECT
public:
    explicit TCANObjZuna(QWidget* parent = nullptr);

    // Puts the window against the right edge of beside, with its top and height.
    void PlaceBeside(const QWidget* beside);
    // The row chosen, or -1.
    int SelectedRow() const;

    QListWidget* ListBox1 = nullptr;
    QPushButton* BitBtn1 = nullptr; // OK
    QPushButton* BitBtn2 = nullptr; // Cancel

private:
    // The list of objects and the buttons.
    void BuildContents();
};

extern TCANObjZuna* CANObjZuna;
