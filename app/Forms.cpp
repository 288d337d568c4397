#include "app/Forms.h"

#include "app/Formenumeratecomport1.h"
#include "app/Setup1.h"
#include "ide/Main.h"

#include "Version.h"

#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

void CreateForms()
{
    Form1 = new TForm1;
    Setup = new TSetup(Form1);
    FormEnumerateComPort = new TFormEnumerateComPort(Setup);
    QObject::connect(Setup, &TSetup::FontSizeStored, Form1, [](int) {});
}

void ShowSplash()
{
    QDialog splash;
    splash.setWindowFlags(Qt::SplashScreen);
    auto* layout = new QVBoxLayout(&splash);
    layout->addWidget(new QLabel(QStringLiteral("<h2>MORVAN for KXR</h2><p>Version %1</p>")
                                     .arg(QStringLiteral(MORVAN_VERSION_TEXT))));
    QTimer::singleShot(3000, &splash, &QDialog::accept);
    splash.exec();
}
