#pragma once
// Keeps what the terminal printed to it, line by line with its colour.
#include "terminal/reply/TermPrint.h"

#include <QList>
#include <QPair>
#include <QString>

class RecordedOutput : public TerminalOutput {
public:
    void AppendTerminalLine(const QString& line, TermColour colour) override { lines.append({line, colour}); }
    // The lines whose text (after "NNNN : ") is text.
    int Count(const QString& text) const
    {
        int n = 0;
        for (const auto& line : lines)
            n += line.first.endsWith(QStringLiteral(" : ") + text);
        return n;
    }
    QList<QPair<QString, TermColour>> lines;
};
