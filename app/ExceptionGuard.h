#pragma once
#include <QApplication>

// The application object: every event handler runs inside the exception guard.
class MorvanApplication : public QApplication {
public:
    MorvanApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Shows an exception that reached the top, then asks whether to close the
// program; Yes ends it. Returns true when the user chose to close.
bool ReportEscapedException(const QString& text);
