/*
 * Builds the masked password prompt and runs it modally on request. The caller sets the caption
 * and label through Ask, which hands back the typed text only when the dialog is accepted, either
 * by the Ok button or by Enter in the edit. Each showing recentres the dialog and clears the edit,
 * so the one prompt object can serve every question.
 */
#include "carousel/password/FormPWD1.h"

#include "platform/BoxOwner.h"
#include "platform/Named.h"
#include "platform/ScreenCentre.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormPWD* FormPWD = nullptr;

TFormPWD::TFormPWD(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FormPWD"));
    setWindowTitle(QStringLiteral("Insert Password"));
    setModal(true);
    Label1 = Named(new QLabel(QStringLiteral("Insert a number from 0 to 4294967295"), this), "Label1");
    EditPWD = Named(new QLineEdit(this), "EditPWD");
    EditPWD->setMaxLength(kMaxLength);
    EditPWD->setEchoMode(QLineEdit::Password);
    EditPWD->setStyleSheet(QStringLiteral("lineedit-password-character: 42")); // every character shows as "*"
    EditPWD->installEventFilter(this);
    BitBtn1 = Named(new QPushButton(QStringLiteral("Ok"), this), "BitBtn1");
    // Enter in the edit is taken by eventFilter, which accepts the dialog itself, so the button
    // does not need to be the default.
    BitBtn1->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(EditPWD);
    layout->addWidget(BitBtn1, 0, Qt::AlignHCenter);
    // A dialog border: the prompt cannot be resized.
    setFixedSize(280, sizeHint().height());
}

bool TFormPWD::Ask(const QString& caption, const QString& label, QString& text)
{
    setWindowTitle(caption);
    Label1->setText(label);
    // Over the window that asks (the carousel window, the thread-winding panel), not its creator.
    if (ExecBox(this) != QDialog::Accepted)
        return false;
    // On any other close, text is left as the caller passed it.
    text = EditPWD->text();
    return true;
}

void TFormPWD::FormShow()
{
    // Clearing on every show keeps an earlier entry from reappearing when the dialog is shown
    // again.
    EditPWD->clear();
    EditPWD->setFocus();
}

void TFormPWD::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    CentreOnScreen(this);
    FormShow();
}

// Enter (or the keypad's Enter) in the edit closes the prompt with OK.
bool TFormPWD::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == EditPWD && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            accept();
            // Returning true keeps the key from reaching the edit.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
