/*
 * Holds the board's error texts, indexed by error code, and turns a code into the text the
 * terminal shows. The table ends in a null entry. BoardErrorTextCount walks to that entry on each
 * call, so a text added before it widens the range that BoardErrorMessage accepts with no other
 * change.
 */
#include "terminal/history/BoardErrors.h"

// The position of each text is its board error code, so the entries must stay in order with no
// gaps; the trailing nullptr only marks the end and is no code.
const char* const BoardErrorText[] = {
    "SYSTEM BOOT UP",                       // 0
    "DIVIDE BY 0",                          // 1
    "STACK FULL",                           // 2
    "TOO MANY RET",                         // 3
    "LINE NOT EXIST",                       // 4
    "NO PROGRAM IN MEMORY",                 // 5
    "VARIABLE NUMBER OUT RANGE",            // 6
    "TOO MANY BREAKPOINTS",                 // 7
    "VALUE OUT RANGE",                      // 8
    "NOT RECOGNIZED COMMAND",               // 9
    "END OF PROGRAM EXECUTION",             // 10
    "TOO MANY ARGUMENTS",                   // 11
    "VARIABLE VALUE OUT OF RANGE",          // 12
    "SPEED TOO HIGH",                       // 13
    "NOT VALID STEPS PER REV",              // 14
    "NOT ALLOCATED MEMORY",                 // 15
    "OUT OF MEMORY",                        // 16
    "NOT RECOGNIZED INTERRUPT",             // 17
    "CPU BUS ERROR",                        // 18
    "ILLEGAL INSTRUCTION",                  // 19
    "SPURIOUS INTERRUPT",                   // 20
    "THERMAL PROTECTION",                   // 21
    "VOLTAGE PROTECTION",                   // 22
    "CURRENT PROTECTION",                   // 23
    "AC FAIL",                              // 24
    "SYSTEM HALTED",                        // 25
    "WATCHDOG OCCURRED",                    // 26
    "CAN BUS COMMUNICATION ERROR",          // 27
    "IRQ6 OCCURRED",                        // 28
    "ERROR PROGRAMMING/ERASING EXT FLASH",  // 29
    "SYSTEM SWITCHED OFF",                  // 30
    "IRQ7 OCCURRED",                        // 31
    "MISSING SETUP",                        // 32
    "RESET SYSTEM!",                        // 33
    "ERROR PROGRAMMING/ERASING INT FLASH",  // 34
    "SETUP DISABLED",                       // 35
    "OBJECT NOT AVAILABLE",                 // 36
    "NOT DEFINED INTERRUPT VECTOR",         // 37
    "VARIABLE INTERRUPTS BUFFER FULL",      // 38
    "A/D CONVERTER FAILURE",                // 39
    "MISSING CALIBRATION",                  // 40
    "CPU NMI",                              // 41
    "CPU STACK OVERFLOW",                   // 42
    "CPU STACK UNDERFLOW",                  // 43
    "CPU UNDEFINED OPCODE",                 // 44
    "CPU PROTECTION FAULT",                 // 45
    "CPU ILLEGAL WORD OPERAND ACCESS",      // 46
    "CPU ILLEGAL INSTRUCTION ACCESS",       // 47
    "CPU ILLEGAL EXTERNAL BUS ACCESS",      // 48
    "STORED DATA LOST!",                    // 49
    "VOLTAGE RIPPLE OUT OF RANGE",          // 50
    "OPEN PHASE",                           // 51
    "LOW BATTERY",                          // 52
    "CAN BUS INITIALIZATION ERROR",         // 53
    "NOT VALID MOTOR PARAMETERS",           // 54
    "UNAVAILABLE RESOURCE",                 // 55
    "WRONG STRUCT AXES",                    // 56
    "MASTER MODBUS ERROR",                  // 57
    "DATA STACK FULL",                      // 58
    "PROG STACK FULL",                      // 59
    "DATA STACK EMPTY",                     // 60
    "BACKUP TIMER HV",                      // 61
    "UNDEFINED MESSAGE",                    // 62
    "MISSING OR CORRUPTED MESSAGES TABLE",  // 63
    "MASTER MODBUS WRONG ANSWER",           // 64
    nullptr,
};

// Counts linearly up to the null entry on every call: 65 as the table stands, so codes 0..64 have
// texts.
int BoardErrorTextCount()
{
    int n = 0;
    while (BoardErrorText[n])
        ++n;
    return n;
}

const char* BoardErrorMessage(int32_t code)
{
    // Code 0 is left out even though it has a text, so a boot-up code prints as "Unknown Error";
    // negative codes and codes from the count upward fail the same test.
    if (code >= 1 && code < BoardErrorTextCount())
        return BoardErrorText[code];
    return "Unknown Error";
}
