#pragma once
// The pieces of the terminal's lines for commands and replies (used by
// PrintTermMessage, terminal/reply/TermReply.h). Texts are 8-bit; the line printer
// turns them into window text.
#include <string>

// Operand i of the command buffer as the echo line and the replies of other
// opcodes show it, with its trailing blank.
std::string EchoOperandText(int i);
// Operand i as the statements of trace lines show it, without a trailing blank.
std::string ListOperandText(int i);

// The texts after the header of the replies that have their own form.
std::string PrintReplyText();
std::string ListReplyText();
std::string PositionReplyText(const char* what);
std::string ErrorReplyText();
