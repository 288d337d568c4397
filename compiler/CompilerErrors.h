#pragma once

// The compiler's result codes; the index into CompilerErrorText.
enum CompileError : int {
    CompileOk = 0,
    ErrNotEnoughMemory = 1,   // a full string pool; the two passes disagreeing on a label
    ErrNameExists = 2,
    ErrTooManyVariables = 3,
    ErrBadDataType = 4,
    ErrSyntax = 5,
    ErrBadAssignment = 6,
    ErrLabelExists = 7,
    ErrLabelColon = 8,
    ErrTooManyLabels = 9,
    ErrTooManyCommands = 10,
    ErrUndefinedName = 11,
    ErrUndefinedLabel = 12,
    ErrIfWithoutThen = 13,    // never returned
    ErrUnrecognizedCommand = 14,
    ErrOpenFile = 15,
    ErrCompilerBusy = 16,     // "Compiler not found!": a compile asked for while one runs
    ErrMissingSemicolon = 17,
    ErrMissingEndVar = 18,
    ErrElseWithoutIf = 19,
    ErrTooDeeplyNested = 20,
    ErrMissingEndIf = 21,
    ErrEndIfWithoutIf = 22,
    ErrEndWhileWithoutWhile = 23,
    ErrWhileWithoutEndWhile = 24,
    ErrForWithoutEndFor = 25,
    ErrEndForWithoutFor = 26,
    ErrExitNotAllowed = 27,
    ErrImageTooBig = 28,
    ErrNameTooLong = 29,
};
constexpr int kCompilerErrorCount = 30;

// The message of each code, as the callers show it.
extern const char* const CompilerErrorText[kCompilerErrorCount];
