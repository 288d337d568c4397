#pragma once
#include "platform/ShownWindow.h"

#include <QDialog>

class ControlBinding;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class UpDown;

// "Setup Configuration": target board, editor options and the board link.
class TSetup : public ShownWindow<QDialog> {
    Q_OBJECT
public:
    explicit TSetup(QWidget* parent = nullptr);

    // Fills the controls from Settings (run on every show).
    void Mostra();
    // OK: stores the controls into Settings in the order the record expects;
    // false, nothing stored, when a field is refused (its message was shown).
    bool BitBtn1Click();

    void RadioButtonSerialClick();
    void RadioButtonEthClick();
    void ServiceSerialClick();
    void Image2Click();
    void BitBtn4Click();

    // The target chosen on the target page (0 KXR, 1 QMZ, 2 XOL00CT).
    int TargetTag() const { return m_targetTag; }
    // Selects a port of the list (0 for COM1), as the system's port list does.
    void SelectSerialPort(int index);

    QComboBox* SerialPortList = nullptr;

signals:
    // OK stored a font size; both editor views take it at once.
    void FontSizeStored(int points);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The pages, the buttons and the binding of the controls to the settings.
    void BuildContents();
    QWidget* BuildTargetPage();
    QWidget* BuildEditorPage();
    QWidget* BuildLinkPage();
    void BindControls();
    // The identifier edit shows the number the up-down holds, the typed one clamped to the range.
    void TakeTypedNodeId();

    int m_targetTag = 0;
    ControlBinding* m_binding = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QRadioButton* RadioButton6 = nullptr;
    QRadioButton* RadioButton5 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QLineEdit* ASAVE_INT = nullptr;
    UpDown* UpDown3 = nullptr;
    QLineEdit* FSIZE = nullptr;
    UpDown* UpDown4 = nullptr;
    QRadioButton* RadioButtonSerial = nullptr;
    QRadioButton* RadioButtonEth = nullptr;
    QLabel* LabelPort = nullptr;
    QToolButton* BitBtn4 = nullptr;
    QLabel* LabelBaud = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QCheckBox* RS422HD = nullptr;
    QCheckBox* ServiceSerial = nullptr;
    QLabel* LabelNode = nullptr;
    QLineEdit* Edit1 = nullptr;
    UpDown* UpDown1 = nullptr;
    QLabel* LabelIp = nullptr;
    QLineEdit* IPAddress = nullptr;
    QLabel* LabelTcpPort = nullptr;
    QLineEdit* TCPPORT = nullptr;
    QToolButton* Image2 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
};

extern TSetup* Setup;
