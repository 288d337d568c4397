/*
 * Sets the wait override cursor on construction; Restore removes it only once.
 */
#include "platform/WaitCursor.h"

#include <QApplication>

WaitCursor::WaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void WaitCursor::Restore()
{
    if (m_on)
        QApplication::restoreOverrideCursor();
    m_on = false;
}
