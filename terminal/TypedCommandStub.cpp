#include "terminal/TypedCommand.h"

// Placeholder until typed command lines are compiled: the line is dropped.
void HandleTypedCommandLine() {}
