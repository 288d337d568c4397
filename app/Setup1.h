#pragma once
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
class TSetup : public QDialog {
    Q_OBJECT
public:
    explicit TSetup(QWidget* parent = nullptr);

    // Fills the controls from Settings (run on every show).
    void Mostra();
    // OK: stores the controls into Settings in the order the record expects.
    void BitBtn1Click();

    void RadioButtonSerialClick();
    void RadioButtonEthClick();
    void ServiceSerialClick();
    void Image2Click();
    void BitBtn4Click();

    // The target chosen on the target page (0 KXR, 1 QMZ, 2 XOL00CT).
    int TargetTag() const { return m_targetTag; }

    QComboBox* SerialPortList;

signals:
    // OK stored a font size; both editor views take it at once.
    void FontSizeStored(int points);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* BuildTargetPage();
    QWidget* BuildEditorPage();
    QWidget* BuildLinkPage();
    void BindControls();

    int m_targetTag = 0;
    ControlBinding* m_binding = nullptr;
    QTabWidget* PageControl1;
    QRadioButton* RadioButton6;
    QRadioButton* RadioButton5;
    QRadioButton* RadioButton1;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QLineEdit* ASAVE_INT;
    UpDown* UpDown3;
    QLineEdit* FSIZE;
    UpDown* UpDown4;
    QRadioButton* RadioButtonSerial;
    QRadioButton* RadioButtonEth;
    QLabel* LabelPort;
    QToolButton* BitBtn4;
    QLabel* LabelBaud;
    QComboBox* ComboBox2;
    QCheckBox* RS422HD;
    QCheckBox* ServiceSerial;
    QLabel* LabelNode;
    QLineEdit* Edit1;
    UpDown* UpDown1;
    QLabel* LabelIp;
    QLineEdit* IPAddress;
    QLabel* LabelTcpPort;
    QLineEdit* TCPPORT;
    QToolButton* Image2;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
};

extern TSetup* Setup;
