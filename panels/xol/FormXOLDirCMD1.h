#pragma once
#include "platform/ShownWindow.h"

#include <QDialog>
#include <QHash>
#include <QSet>

#include <array>
#include <cstdint>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimer;
struct XolCodeItem;
struct XolRegRow;

// "Direct Commands & Status": the service panel of the XOL00 board's motors
// M1 (brushless DC with feedback), M3 and M4 (steppers). While "Refresh Data"
// is checked it polls, every 500 ms, the registers of the page on view.
class TFormXOLDirCMD : public ShownWindow<QDialog> {
    Q_OBJECT
public:
    explicit TFormXOLDirCMD(QWidget* parent = nullptr);

    void ONLINEClick();
    void Timer1Timer();
    // One poll of the page on view: false after a failed read (reported).
    bool PollXolStatus();
    void WriteFeedbackSettings();
    // Move and Stop of a motor page (0 M1, 1 M3, 2 M4).
    void MoveClick(int motorPage);
    void StopClick(int motorPage);
    // Alarm Reset of a motor page.
    void AlarmResetClick(int motorPage);

    QTabWidget* PageControl1 = nullptr;
    std::array<QTabWidget*, 3> SubPages{};
    QCheckBox* ONLINE = nullptr;
    QTimer* Timer1 = nullptr;
    QComboBox* FDB_CTRL = nullptr;
    QComboBox* FDB_SET_ERR = nullptr;
    QLabel* FDB_SET_ERR_LABEL = nullptr;
    QComboBox* FDB_SET_OPT2 = nullptr;
    QComboBox* FDBSET_SENS = nullptr;
    QComboBox* FDB_SET_OPT1 = nullptr;
    QCheckBox* FDB_SET_T_SPEED_EN = nullptr;
    struct MotorCommands {
        QComboBox* moveType = nullptr;
        QLineEdit* moveSteps = nullptr;
        QComboBox* stopType = nullptr;
        QLineEdit* stopSteps = nullptr;
    };
    std::array<MotorCommands, 3> Motors{};

protected:
    // At the screen's right edge, polling when the terminal is online; the
    // timer stops when it is closed (Esc too).
    void OnShown() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildContents();
    QWidget* BuildPage(int motorPage, int subPage, QWidget* parent);
    QWidget* BuildMoveStop(int motorPage, QWidget* parent);
    void AddRow(const XolRegRow& row, class QGridLayout* grid, int& line, QWidget* box);
    void AddFeedbackLists(class QGridLayout* grid, int& line, QWidget* box);
    QComboBox* PolledList(const QString& name, const QStringList& items, QWidget* parent);
    void ListChosen(const XolRegRow& row, int index);
    void BitClicked(const XolRegRow& row, bool on);
    bool ShowRow(const XolRegRow& row);
    void ShowFeedbackSettings(uint16_t word);
    bool Dropped(const XolRegRow& row) const;
    // Move (go 1) or stop (go 0) with the code of the type chosen and the steps typed.
    void SendCommand(QComboBox* type, QLineEdit* steps, const std::vector<XolCodeItem>& codes, uint16_t go);
    // Runs command on the link: false after telling why the link did not open.
    template <class Command> bool OnLink(Command&& command);

    QHash<QObject*, const XolRegRow*> m_editRows;
    QSet<const QComboBox*> m_dropped;
};

extern TFormXOLDirCMD* FormXOLDirCMD;
