#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The shared password prompt: one masked line of at most 10 characters. The
// caller sets the caption and Label1's text, runs it modally and, on OK, reads
// EditPWD's text and decides what it means. There is no Cancel button: closing
// the prompt any other way is not OK.
class TFormPWD : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 10;

    explicit TFormPWD(QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* EditPWD;
    QPushButton* BitBtn1;

    // Sets the texts, runs the prompt and hands back the text on OK; false otherwise.
    bool Ask(const QString& caption, const QString& label, QString& text);

    void FormShow();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TFormPWD* FormPWD;
