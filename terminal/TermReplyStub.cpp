#include "terminal/TermReply.h"

// Placeholders until the reply decoder and printer are written.
char TermReplyFrame[256] = {};

int ParseTermReply() { return 1; }

void PrintTermMessage(bool) {}

QString FormatTermOperand(int) { return {}; }

int FindLabelAtCode(int) { return -1; }
