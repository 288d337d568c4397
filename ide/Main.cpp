/*
 * Builds the main window: it centres the window, creates its timers, loads the settings, and wires
 * File > Exit, Edit > Configuration and the Setup toolbar button. Accepting the Setup dialog saves
 * the settings and applies the auto-save timer again. Exit and closing the window both pass
 * through Fine, which stores the current folder and saves. m_exiting keeps a close that follows
 * Exit from running Fine a second time.
 */
#include "ide/Main.h"

#include "app/LoadSettings.h"
#include "app/Settings.h"
#include "app/Setup1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    resize(900, 640);
    // Centred on the primary screen's whole geometry; on 1920x1080 the 900x640 window goes to
    // (510, 220).
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move((area.width() - width()) / 2, (area.height() - height()) / 2);
    }

    AutoSave = new QTimer(this);
    AutoSave->setObjectName(QStringLiteral("AutoSave"));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);

    RegisterAutoSaveTimer(AutoSave);
    LoadSettings();

    BuildMenus();
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
}

void TForm1::BuildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("File1"));
    Exit1 = file->addAction(QStringLiteral("E&xit"));
    Exit1->setObjectName(QStringLiteral("Exit1"));
    connect(Exit1, &QAction::triggered, this, &TForm1::Exit1Click);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("Edit3"));
    Configuration1 = edit->addAction(QStringLiteral("Co&nfiguration"));
    Configuration1->setObjectName(QStringLiteral("Configuration1"));
    Configuration1->setShortcut(QKeySequence(Qt::Key_F10));
    connect(Configuration1, &QAction::triggered, this, &TForm1::Configuration1Click);

    ToolBar1 = addToolBar(QStringLiteral("ToolBar1"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolButton10 = new QToolButton(ToolBar1);
    ToolButton10->setObjectName(QStringLiteral("ToolButton10"));
    ToolButton10->setText(QStringLiteral("Setup"));
    ToolButton10->setToolTip(QStringLiteral("Setup"));
    ToolBar1->addWidget(ToolButton10);
    connect(ToolButton10, &QToolButton::clicked, this, &TForm1::ToolButton10Click);
}

void TForm1::RunSetup()
{
    // With no Setup dialog yet, both commands do nothing.
    if (!Setup)
        return;
    if (Setup->exec() == QDialog::Accepted) {
        SaveSettings();
        ApplyAutoSaveTimer();
    }
}

void TForm1::Configuration1Click() { RunSetup(); }

void TForm1::ToolButton10Click() { RunSetup(); }

void TForm1::Exit1Click()
{
    Fine();
    // Set after Fine and before quitting, so a close event that arrives later does not save again.
    m_exiting = true;
    QCoreApplication::quit();
}

void TForm1::Fine()
{
    // The current folder is cut to its first 512 characters before it is stored.
    SetPathField(Settings.WorkingFolder, QDir::currentPath().left(512));
    SaveSettings();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (!m_exiting)
        Fine();
    event->accept();
}
