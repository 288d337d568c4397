#pragma once
#include "config/boardcfg/PdoChecks.h"
#include "platform/ShownWindow.h"

#include <QDialog>

class QGroupBox;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;

// The PDO window: the transmit and receive PDOs of one CAN channel
// (PdoChannel) of one family's tables (PdoFamily), with Enable, Disable and
// Change, and on the KXR family the choice of a built-in set. It closes only
// when no COB-ID is used twice by enabled entries; the chosen set then goes
// into the KXR record's PDO_SET_CH0/PDO_SET_CH1.
class TKXR_PDO_Conf : public ShownWindow<QDialog> {
    Q_OBJECT
public:
    explicit TKXR_PDO_Conf(QWidget* parent = nullptr);

    void FormShow();
    // The conflict check: false (with its message) keeps the window open.
    bool FormClose();
    void RefreshPdoLists();

    void BitBtn1Click(); // TX Enable
    void BitBtn5Click(); // TX Disable
    void BitBtn3Click(); // TX Change
    void BitBtn7Click(); // RX Enable
    void BitBtn4Click(); // RX Disable
    void BitBtn6Click(); // RX Change
    void EN_NONEClick();
    void EN_DIR_CMD_PDOClick();
    void EN_CAM_PDOClick();

    QGroupBox* GroupBox1 = nullptr; // Transmit PDOs
    QGroupBox* GroupBox2 = nullptr; // Receive PDOs
    QGroupBox* GroupBox3 = nullptr; // Enable Built-in PDOs
    QListWidget* TPDO_List = nullptr;
    QListWidget* RPDO_List = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QPushButton* BitBtn5 = nullptr;
    QPushButton* BitBtn6 = nullptr;
    QPushButton* BitBtn7 = nullptr;
    QPushButton* BitBtn2 = nullptr; // OK
    QRadioButton* EN_CAM_PDO = nullptr;
    QRadioButton* EN_DIR_CMD_PDO = nullptr;
    QRadioButton* EN_NONE = nullptr;
    QMenu* PopupMenu1 = nullptr; // TX list
    QMenu* PopupMenu2 = nullptr; // RX list

public slots:
    void done(int result) override;

protected:
    void OnShown() override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The two lists with their buttons and menus, the built-in sets and OK.
    void BuildContents();
    QGroupBox* ListGroup(const QString& title, QListWidget*& list, const char* listName, QPushButton*& change,
                         const char* changeName, QPushButton*& enable, const char* enableName, QPushButton*& disable,
                         const char* disableName);
    QMenu* ListMenu(QListWidget* list, PdoKind kind);
    PdoEntry* Selected(PdoKind kind) const;
    void Enable(PdoKind kind);
    void Disable(PdoKind kind);
    void Change(PdoKind kind);
    void ChooseSet(uint8_t recordCode);
    uint8_t TickedSet() const;
    PdoTableSet Tables() const;
    bool BuiltInGroupShown() const;
};

extern TKXR_PDO_Conf* KXR_PDO_Conf;
