/*
 * Builds the fixed-size compile progress window by hand: a sunken panel holding a bold caption, a
 * file-name label and a progress bar from 0 to 100 without text. The compile reaches it only
 * through the CompileProgressView interface, ShowFileName and SetProgress. Showing the window
 * centres it on the screen, hiding it hands activation back, and destroying it clears the
 * registered progress view and the global Compiler pointer when either still points at it, so
 * neither is left dangling.
 */
#include "compiler/Comp.h"

#include "platform/BoxOwner.h"
#include "platform/ScreenCentre.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

TCompiler* Compiler = nullptr;

TCompiler::TCompiler(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Compiler"));
    setWindowTitle(QStringLiteral("MORVAN Compiler"));
    setFixedSize(266, 115);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setGeometry(8, 8, 250, 99);

    Label1 = new QLabel(QStringLiteral("Compiling:"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label1->move(12, 12);
    Label1->adjustSize();

    Label2 = new QLabel(Panel1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(12, 34, kCompilerFileNameWidth, 18);
    Label2->setFixedWidth(kCompilerFileNameWidth);

    ProgressBar1 = new QProgressBar(Panel1);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setGeometry(12, 64, 226, 18);
}

TCompiler::~TCompiler()
{
    // Cleared only when this window is the registered view, so a different view registered later
    // stays in place.
    if (CompileProgressViewInUse() == this)
        SetCompileProgressView(nullptr);
    if (Compiler == this)
        Compiler = nullptr;
}

void TCompiler::ShowFileName(const QString& name)
{
    // Elided to the label's fixed width, so a long path ends in an ellipsis instead of running
    // past the label.
    Label2->setText(Label2->fontMetrics().elidedText(name, Qt::ElideRight, kCompilerFileNameWidth));
}

void TCompiler::SetProgress(int percent) { ProgressBar1->setValue(percent); }

void TCompiler::showEvent(QShowEvent* event)
{
    CentreOnScreen(this);
    QDialog::showEvent(event);
}

void TCompiler::hideEvent(QHideEvent* event)
{
    HandBackActivation(this);
    QDialog::hideEvent(event);
}
