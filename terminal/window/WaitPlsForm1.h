#pragma once
#include <QDialog>

class FileCopyAnimation;

// "Wait Please...": shown while a long read of the board runs (the board
// event history); its animation plays while it is shown. It shows without
// taking the keyboard.
class TWaitPlsForm : public QDialog {
    Q_OBJECT
public:
    explicit TWaitPlsForm(QWidget* parent = nullptr);
    ~TWaitPlsForm() override;

    FileCopyAnimation* Animate1;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};

extern TWaitPlsForm* WaitPlsForm;
