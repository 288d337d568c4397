#include "link/RegisterEditWidget.h"

#include "link/RegisterEdit.h"

#include <QVariant>
#include <QWidget>

void EditRegisterValue(QWidget* control, uint16_t reg, uint16_t count)
{
    if (!control)
        return;
    const QString text = control->property("text").toString();
    const QString shown = EditRegisterText(text, reg, count);
    if (shown != text)
        control->setProperty("text", shown);
}
