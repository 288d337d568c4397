#pragma once
#include <QMainWindow>

// "Terminal Window": the window of a terminal session. RunTerminalSession
// shows it and hides it again when the session ends, so "the terminal window
// is visible" is what the main window tests to learn that a session it asked
// to end has ended.
class TTerminal : public QMainWindow {
    Q_OBJECT
public:
    explicit TTerminal(QWidget* parent = nullptr);
    ~TTerminal() override;
};

extern TTerminal* Terminal;

// Runs a terminal session with the source-level debugger allowed or not, and
// returns when the session has ended (TerminalClosed set) and its window is
// hidden. Until the online loop is built it returns at once.
void RunTerminalSession(bool debugEnabled);
