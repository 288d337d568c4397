#pragma once
#include "config/boardcfg/PdoTables.h"
#include "platform/ControlBinding.h"
#include "platform/ShownWindow.h"
#include "platform/UiService.h"

#include <QDialog>
#include <QString>

#include <functional>

class QPushButton;

// The texts of one family's configuration dialog.
struct ConfDialogTexts {
    QString getQuestion, getNoComm, getBootMode, getFailed, getDone, getInvalid;
    QString sendQuestion, sendOldBoot, sendNoComm, sendDone, sendFailed;
    QString fileKind;  // "KXR", "QMZ", "XOL": the file choosers' titles and filters
    QString extension; // "kxrcfg"
    // KXR: the firmware type is checked against the packed image (warnings
    // only), and a board in boot mode stores without the firmware read. The
    // others read the firmware version in boot mode too.
    bool firmwareTypeWarnings = false;
};

// What the configuration dialogs of the three families share: the record
// bound to the controls through one binding table (record to controls at
// each show, back at each close), Load from Disk, Save to Disk, and Get from
// and Send to the board with their checks. A family's dialog builds its
// controls and its binding table and names its texts.
class TConfDialogBase : public ShownWindow<QDialog> {
    Q_OBJECT
public:
    ConfigFamily Family() const { return m_family; }
    ControlBinding* Binding() const { return m_binding; }

    // Record to controls (then the enabling rules), controls to record; the
    // controls are built first where they wait for the window's first show.
    void ConfigToForm();
    void FormToConfig();

    void BitBtn4Click(); // Load from Disk
    void BitBtn2Click(); // Save to Disk (refused while a typed value is not valid)
    void BitBtn3Click(); // Get from the board
    void BitBtn1Click(); // Send to the board (refused as Save is)

    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn4 = nullptr;

public slots:
    void done(int result) override;

protected:
    TConfDialogBase(ConfigFamily family, ConfDialogTexts texts, QWidget* parent);
    // The binding table over the family's record (after the controls exist).
    void Bind(std::vector<::Binding> rows);
    // The command buttons with their captions and hints, as a row.
    QWidget* CommandPanel(const QString& getCaption, const QString& getHint, const QString& sendCaption,
                          const QString& sendHint);
    // Opens the PDO window on one channel of the family's tables.
    void OpenPdoWindow(int channel);
    // Rules beyond the binding's enabling groups (forced ticks, shown buttons).
    virtual void ApplyRules() {}

    void OnShown() override;
    const ConfDialogTexts& Texts() const { return m_texts; }

private:
    bool CheckFirmwareBeforeStore(int bootMode);
    // False, with a box naming the field and the focus in its edit, when a
    // typed value cannot be stored: the record would not be what the dialog shows.
    bool TypedValuesValid();
    FileDialogRequest FileRequest(bool save) const;

    ConfigFamily m_family;
    ConfDialogTexts m_texts;
    ControlBinding* m_binding = nullptr;
};

// Tells a failure to open the link (a stop box and the main window's panel 6).
void ReportLinkOpenFailure();
// Where the configuration windows' texts for the main window's status bar (its
// panel 6) go; the window list installs it. Until then they go nowhere.
void SetConfigStatusPanel(std::function<void(const QString&)> panel);

class QCheckBox;
class QGroupBox;
class QComboBox;
class QSpinBox;

// Controls of the configuration dialogs, named after their record fields.
namespace confui {
QCheckBox* Check(QWidget* parent, const char* name, const QString& caption);
QComboBox* Combo(QWidget* parent, const char* name, const QStringList& items);
// A spin edit; typing false: only the arrows change it.
QSpinBox* Spin(QWidget* parent, const char* name, int min, int max, const QString& suffix, bool typing = true, int step = 1);
QPushButton* Push(QWidget* parent, const char* name, const QString& caption);
QGroupBox* Group(QWidget* parent, const char* name, const QString& title);
// The control with its unit written after it ("bps", "Bytes"), as one form field.
QWidget* WithUnit(QWidget* control, const QString& unit);
// The "Configuration File Version" group with its CFGVERSION edit (the QMZ and XOL00CT dialogs).
QGroupBox* VersionGroup(QWidget* parent);
inline const QStringList kCanBauds = {QStringLiteral("125K"), QStringLiteral("250K"), QStringLiteral("500K"), QStringLiteral("1000K")};
inline const QStringList kModbusBauds = {QStringLiteral("9600"), QStringLiteral("19200"), QStringLiteral("38400"),
                                         QStringLiteral("57600"), QStringLiteral("115200")};
inline const QStringList kFormats = {QStringLiteral("8N1"), QStringLiteral("8E1"), QStringLiteral("8O1"),
                                     QStringLiteral("8N2"), QStringLiteral("8E2"), QStringLiteral("8O2")};
// The CFGVERSION row: signed decimal text of the word, stored as the low 16
// bits of the number typed. A text that is not a number keeps the word when
// the dialog closes; Save to Disk and Send refuse it, naming the field.
::Binding VersionRow();
// The three CANopen master options on COP_FLAGS with their times (KXR's
// options dialog, the QMZ dialog; XOL00CT without the SYNC pair).
std::vector<::Binding> CanopenOptionRows(bool withSync);
} // namespace confui

class QFormLayout;
namespace confui {
// The option controls of CanopenOptionRows as form rows: heartbeat, SYNC (withSync), SDO.
void AddCanopenOptionControls(QWidget* parent, QFormLayout* form, bool withSync);
}
