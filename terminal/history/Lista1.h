#pragma once
#include "platform/ShownWindow.h"

#include <QDialog>

class QListWidget;
class QPushButton;

// "Board Errors History": the lines of the board's error log, newest first,
// in red. Shown modally by the terminal's Board Errors History command.
class TLista_Errori : public ShownWindow<QDialog> {
    Q_OBJECT
public:
    explicit TLista_Errori(QWidget* parent = nullptr);

    void FormResize();

    QListWidget* Lista;
    QPushButton* BitBtn1; // OK

protected:
    void OnShown() override;
    void resizeEvent(QResizeEvent* event) override;
};

extern TLista_Errori* Lista_Errori;

// The terminal's Board Errors History command: reads the board's error log
// (opening the link for it when it is closed), fills the list and shows the
// window modally. A failed read says "Unable to read buffer errors!" and keeps
// the list; the QMZ board's window is then not shown.
void BoardErrorsHistory();
