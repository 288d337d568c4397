#pragma once
#include <QDialog>

class QLabel;
class QTimer;

// The about box, also the start-up splash: it closes itself 3 s after showing.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    void Visualize();
    void Timeout();

    QLabel* Label5;
    QTimer* Timer1;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* Image2;
};

// The version line: "Release: 2.8.4  (Build: 0)" or "Experimental: ...".
QString AboutVersionLine(const QString& fileVersion, bool experimental);

extern TAboutBox* AboutBox;
