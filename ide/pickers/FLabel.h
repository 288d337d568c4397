#pragma once
#include <QDialog>

class QListWidget;
class QRadioButton;

// "Jump to Label/Routine/Task": the program's labels or tasks; a double click
// brings the chosen one to the top of the editor's view.
class TFormLabel : public QDialog {
    Q_OBJECT
public:
    explicit TFormLabel(QWidget* parent = nullptr);

    void FormShow();
    void T_ROUTSClick();
    void T_TASKSClick();
    void ListBox1DblClick();

    QListWidget* ListBox1;
    QRadioButton* T_ROUTS; // "Labels/Routines"
    QRadioButton* T_TASKS; // "Tasks"

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowNames(const QStringList& names);
};

extern TFormLabel* FormLabel;
