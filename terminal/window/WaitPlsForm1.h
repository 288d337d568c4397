#pragma once
#include <QDialog>
#include <QPointer>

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

    // When shown, shows it again as a window that belongs to `window` until
    // it is hidden: a window manager keeps a window above the one it belongs
    // to, where it stacks one that shows without the keyboard below the
    // window the user works in (the history it waits for).
    void ShowAbove(QWidget* window);
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QPointer<QWidget> m_owner; // the window it belongs to when it is not shown above another
};

extern TWaitPlsForm* WaitPlsForm;
