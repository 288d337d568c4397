/*
 * Ties a widget's text property to WriteRegisterAnswer: the current text is the input box default,
 * and the outcome decides whether the text is replaced or an error is shown.
 */
#include "link/RegisterEditWidget.h"

#include "link/RegisterEdit.h"
#include "platform/UiService.h"

#include <QVariant>
#include <QWidget>

void EditRegisterValue(QWidget* control, uint16_t reg, uint16_t count)
{
    if (!control || !IsRegisterEditCount(count))
        return;
    const QString text = control->property("text").toString();
    const QString answer = Ui().InputBox(QStringLiteral("Update Value"), QStringLiteral("Insert Item New Value"), text);
    const RegisterEditOutcome outcome = WriteRegisterAnswer(text, answer, reg, count);
    switch (outcome.result) {
    case RegisterEditOutcome::Result::Written:
        // Typing "010" over "10" writes 10, yet the decimal text "10" is unchanged, so the
        // property is not set again.
        if (outcome.text != text)
            control->setProperty("text", outcome.text);
        break;
    case RegisterEditOutcome::Result::WriteFailed:
        ShowMessage(QStringLiteral("Unable to write data!"), kCaptionMessage, MsgIcon::Error);
        break;
    case RegisterEditOutcome::Result::Unchanged:
        break;
    }
}
