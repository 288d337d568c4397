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

    QListWidget* PDO_Cob;
    QSpinBox* PDO_Len;
    QLineEdit* PDO_Desc;
    QSpinBox* PDO_TType;
    QSpinBox* PDO_ETimer;
    QPushButton* BitBtn4;

protected:
    void OnShown() override;
};

extern TKXR_CobIds_Conf* KXR_CobIds_Conf;
