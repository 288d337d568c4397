#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

// "Remote Support": how to reach the maker, and the start of its remote-support program.
class TFormRemoteSupport : public QDialog {
    Q_OBJECT
public:
    explicit TFormRemoteSupport(QWidget* parent = nullptr);

    void BitBtn2Click(); // Send Mail
    void BitBtn3Click(); // Start Castovel

    QLabel* Label1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;

protected:
    void showEvent(QShowEvent* event) override;
};

// The remote-support program's path: the setting, taken in the program's
// folder when it is relative.
QString RemoteSupportProgramPath();

extern TFormRemoteSupport* FormRemoteSupport;
