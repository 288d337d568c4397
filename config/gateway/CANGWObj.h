#pragma once
#include "config/gateway/GatewayObjects.h"
#include "platform/ShownWindow.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class UpDown;

// "CANopen Object Definition": node, index, subindex, length, data type and
// description of one gateway object; "Zuna Obj" fills it from the maker's
// drive objects. It keeps its last values between uses.
class TCANGWObj : public ShownWindow<QDialog> {
    Q_OBJECT
public:
    explicit TCANGWObj(QWidget* parent = nullptr);

    void FormShow();
    void BitBtn3Click(); // Zuna Obj

    // The object the dialog shows (no value, no error).
    GatewayObject Definition() const;
    void SetDefinition(const GatewayObject& object);

    QLineEdit* DevObjIdx = nullptr;
    QLineEdit* DevObjSub = nullptr;
    QLineEdit* Edit1 = nullptr; // the node id the up-down shows; typed too (1..127)
    UpDown* DevId = nullptr;
    QComboBox* DevObjLen = nullptr;
    QComboBox* DevObjDType = nullptr;
    QLineEdit* DevObjDesc = nullptr;
    QPushButton* BitBtn1 = nullptr; // OK
    QPushButton* BitBtn2 = nullptr; // Cancel
    QPushButton* BitBtn3 = nullptr; // Zuna Obj

public slots:
    void accept() override;

protected:
    void OnShown() override;

private:
    // The fields of the object and the buttons.
    void BuildContents();
    void SetDescription(const QString& text);
    void TakeTypedNodeId();
};

extern TCANGWObj* CANGWObj;
