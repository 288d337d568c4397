#pragma once
#include <QMainWindow>

class QAction;
class QTimer;
class QToolBar;
class QToolButton;

// The main window: the program editor, its files, the build commands and the
// menus that open every other window.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    // Edit > Configuration (F10) and its toolbar button: the Setup dialog.
    void Configuration1Click();
    void ToolButton10Click();
    // File > Exit; closing the window runs the same.
    void Exit1Click();
    void Fine();

    QTimer* AutoSave;
    QTimer* Timer1;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    void RunSetup();

    QToolBar* ToolBar1;
    QAction* Configuration1;
    QAction* Exit1;
    QToolButton* ToolButton10;
    bool m_exiting = false;
};

extern TForm1* Form1;
