#pragma once
#include "ide/download/Download.h"
#include "platform/BusyDialog.h"

#include <QWidget>

class QLabel;
class QProgressBar;

// "Application Download": the progress window of the download. It shows the
// image file, the link, the baud rate, the node id and the state, with a bar
// that moves block by block. It stays on top, and while it is shown the other
// windows take no input (so nothing starts a second job meanwhile). Created
// once; the download shows and hides it.
class TTrasm : public BusyWindow<QWidget>, public TransmitView {
    Q_OBJECT
public:
    explicit TTrasm(QWidget* parent = nullptr);

    void ShowLink(const QString& link, const QString& baud, const QString& node) override;
    void ShowFileName(const QString& name) override;
    void ShowState(const QString& state) override;
    void SetProgressMaximum(int maximum) override;
    void SetProgress(int position) override;
    void Open() override;
    void Close() override;

    QLabel* Label5; // file name
    QLabel* Label6; // link
    QLabel* Label7; // baud rate
    QLabel* Label9; // node id
    QLabel* STATUS;
    QProgressBar* ProgressBar1;

    // The user cannot close the window while the download runs.
    bool Busy() const override { return DownloadRunning(); }

protected:
    void hideEvent(QHideEvent* event) override;
};

extern TTrasm* Trasm;
