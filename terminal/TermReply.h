#pragma once
#include <QString>

// The reply frame as read from the board's mailbox registers.
extern char TermReplyFrame[256];

// Decodes TermReplyFrame into the command buffer: 0 ok, 1 bad frame.
int ParseTermReply();
// Prints the command about to be sent (echo) or the reply just decoded.
void PrintTermMessage(bool echo);
// Text of operand i of the command buffer, without a trailing blank.
QString FormatTermOperand(int i);
// Row of LabelTable whose code index is codeIndex (first match up to
// CompiledLastLabel), -1 if none.
int FindLabelAtCode(int codeIndex);
