/*
 * Swallows reject and done while Busy() reports a running job.
 */
#include "platform/BusyDialog.h"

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
