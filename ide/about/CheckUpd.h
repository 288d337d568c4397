#pragma once
#include <QDialog>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

// "Check Updates": our version, the published one, and a link to fetch it.
class TFormCheckUpd : public QDialog {
    Q_OBJECT
public:
    explicit TFormCheckUpd(QWidget* parent = nullptr);

    void FormShow();
    void Update_LinkClick();
    void FormClose();

    QLabel* Current_Ver;
    QLabel* Latest_Ver;
    QLabel* Update_Link;
    QCheckBox* CheckBox1;
    QPushButton* BitBtn1;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The window shown while the setup program is fetched at start.
class TFormUpd : public QDialog {
    Q_OBJECT
public:
    explicit TFormUpd(QWidget* parent = nullptr);
    // Progress of a transfer: received / total as a percentage.
    void OnProgress(qint64 received, qint64 total);

    QProgressBar* ProgressBar1;
};

// The start-up check: silent unless an update exists, then offers to fetch it.
void RunStartupUpdateCheck();
// Asks where to save the setup program, fetches it with progress, checks its
// signature and, when it passes, starts it and ends the program.
void DownloadAndRunUpdate();

extern TFormCheckUpd* FormCheckUpd;
extern TFormUpd* FormUpd;
