#pragma once
// Keeps what the terminal printed, line by line with its colour, while it lives.
#include "terminal/reply/TermPrint.h"

#include <QList>
#include <QPair>
#include <QString>

class RecordedOutput : public TerminalOutput {
public:
    RecordedOutput() { SetTerminalOutput(this); }
    ~RecordedOutput() override { SetTerminalOutput(nullptr); }
    void AppendTerminalLine(const QString& line, TermColour colour) override { lines.append({line, colour}); }
    QList<QPair<QString, TermColour>> lines;
};
