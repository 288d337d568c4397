#pragma once
#include "platform/ShownWindow.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

// "PDO Configuration": the edit dialog of one PDO entry, shown modally by the
// PDO window. It offers the COB-IDs 0x180..0x57E that no enabled entry of the
// channel uses (and the entry's own, PdoCobId); OK hands the chosen one back
// in PdoCobId. Closing any other way is a cancel.
class TKXR_CobIds_Conf : public ShownWindow<QDialog> {
    Q_OBJECT
public:
    explicit TKXR_CobIds_Conf(QWidget* parent = nullptr);

    void FormShow();
    void BitBtn4Click(); // OK
    QListWidget* PDO_Cob = nullptr;
    QSpinBox* PDO_Len = nullptr;
    QLineEdit* PDO_Desc = nullptr;
    QSpinBox* PDO_TType = nullptr;
    QSpinBox* PDO_ETimer = nullptr;
    QPushButton* BitBtn4 = nullptr;

protected:
    void OnShown() override;

private:
    // The COB-ID list, the entry's fields and the OK button.
    void BuildContents();
};

extern TKXR_CobIds_Conf* KXR_CobIds_Conf;
