#include "platform/BusyDialog.h"

#include <QCloseEvent>

void BusyDialog::reject()
{
    if (!Busy())
        QDialog::reject();
}

void BusyDialog::done(int result)
{
    if (!Busy())
        QDialog::done(result);
}

void BusyDialog::closeEvent(QCloseEvent* event)
{
    if (Busy())
        event->ignore();
    else
        QDialog::closeEvent(event);
}
