#pragma once
#include <QString>

#include <cstdint>

// The colours of the terminal's lines (RGB).
enum class TermColour : uint32_t {
    Black = 0x000000, // the echo of a command sent
    Grey = 0x808080,  // trace lines that rebuild a statement
    Green = 0x008000, // "<< SYSTEM READY", trace and break positions
    Red = 0xFF0000,   // board errors and the terminal's own failures
    Blue = 0x0000FF,  // values and other replies
};

// Where the printed lines go: the terminal window's message list implements
// it; whoever prints is handed it (the loop its view, a window the terminal's).
class TerminalOutput {
public:
    virtual ~TerminalOutput() = default;
    // One finished line ("0007 : text") in its colour.
    virtual void AppendTerminalLine(const QString& line, TermColour colour) = 0;
};

// Prints one numbered line ("%04d : " + text) to output, advances the line
// counter and lets the message loop run once.
void PrintTerminalLine(TerminalOutput& output, const QString& text, TermColour colour);

// The number the next line gets; Clear starts again at 0.
int TerminalLineCounter();
void ResetTerminalLineCounter();
