/*
 * Creates the listing window as its own top-level window that stays on top. Its central widget is
 * a read-only view over a text source owned by the window.
 */
#include "terminal/Unit2.h"

#include "platform/MemoSource.h"
#include "platform/MemoView.h"

TForm2* Form2 = nullptr;

TForm2::TForm2(QWidget* parent) : QMainWindow(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Show Listing File"));
    setMinimumSize(200, 200);
    LstSource = new MemoSource(this);
    LstSource->setObjectName(QStringLiteral("LstSource"));
    LstFile = new MemoView(LstSource, this);
    LstFile->setObjectName(QStringLiteral("LstFile"));
    LstFile->setReadOnly(true);
    setCentralWidget(LstFile);
}

// Form2 is cleared only when it points at this instance, so destroying any other instance leaves
// the global alone.
TForm2::~TForm2()
{
    if (Form2 == this)
        Form2 = nullptr;
}
