#pragma once
// Scripts the shared password prompt (FormPWD) for a window test.
#include "carousel/password/FormPWD1.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

// The next time the prompt runs it gets text and OK; a null text closes it without OK.
inline void AnswerPasswordPrompt(const QString& text)
{
    QTimer::singleShot(0, [text] {
        if (text.isNull()) {
            FormPWD->reject();
            return;
        }
        FormPWD->EditPWD->setText(text);
        FormPWD->BitBtn1->click();
    });
}
