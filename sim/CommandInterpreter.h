#pragma once
// The board's command interpreter: what the board does with the terminal's
// commands that reach it through the command mailbox, and the program it runs.
//
// Program state lives in the registers the terminal reads: bit 0 of the status
// word 0x4001 is set while the program runs (bit 11, a program is present, must
// be set for it to start; in boot mode, bit 10, it never runs), the program
// counter is register 0x3006 and the four breakpoints are registers
// 0x300A-0x300D (0xFFFF = free), each code index low byte first (the
// register's high byte is the index's low byte), as the host writes them. While the program runs (started by a command
// or Run; a status bit 0 set from outside only shows as running), every read of the
// status registers 0x4000-0x4001 executes the next instruction(s) of the
// program (SimProgramModel), one per read by default (SetStepsPerRead).
// Before an instruction executes, a breakpoint on its code index stops the
// program with a BREAK reply; an instruction that fails stops it with an ERROR
// reply at its code index (or at the memory address it touched); running past
// the last instruction stops it with ERROR 10 (END OF PROGRAM EXECUTION). With
// tracing on, each instruction executed first sends a LIST reply (operand 0 =
// opcode << 16 | code index, then the instruction's operands), and the program
// waits while a reply stands in the mailbox, so no trace line is lost.
//
// Commands and their replies (ERROR n = opcode 39 with the code n and the
// position; a command's own errors are at line 0):
// A program downloaded into the application area (0x02) replaces the one the
// board runs at the next JMP, once its transfer has ended.
//
//   JMP (36) Start (label 0 or another code index, operand 1 = 0): the program
//       runs from that code index; reply ERROR 0. A code index past the
//       program: ERROR 4 (LINE NOT EXIST) at that line.
//   JMP Continue (label -1, operand 1 = 0): the program runs on from the
//       program counter, without stopping at a breakpoint on that very code
//       index; reply ERROR 0.
//   JMP Step (label -1, operand 1 = 1; or a code index to step from): the
//       program stops if it ran, and executes the one instruction at the
//       program counter; replies LIST of it (tracing on only), then TRACE (35)
//       with the code index where it now stands, or the ERROR that the
//       instruction raised (the program counter stays on it).
//   Start, Step and Continue without a program (status bit 11 clear) or in
//       boot mode: ERROR 5 (NO PROGRAM IN MEMORY).
//   BREAK (37): the program stops; reply BREAK with the program counter.
//   SYSTEM_RESET (92): the program stops at code index 0, the breakpoints are
//       freed, tracing goes off, the system objects go back to 0 and replies
//       not yet taken are dropped; reply ERROR 0.
//   TRACE (35) with operand 0 non-zero / zero: tracing on / off; reply ERROR 0.
//   PRINT (29) of a variable, indirect variable, system object, memory
//       location or constant: reply PRINT with the value (operand 0) and the
//       thing printed (operand 1); of a text: PRINT with the text and the
//       command's operand 1. Errors: ERROR 6 (variable number), 36 (object),
//       15 at the address (memory from 0x1000000 up).
//   SET (21), ADD, SUB, MUL, DIV, AND (1-5): operand 0 := operand 1 (op
//       operand 2); reply ERROR 0, or ERROR 1 (DIVIDE BY 0), 6, 9 (a constant
//       as target), 15, 36.
//   Any other opcode: ERROR 9 (NOT RECOGNIZED COMMAND); a frame that fails its
//       checks as well (the mailbox's own reply).
#include "sim/ProgramModel.h"
#include "sim/SimUnit.h"

class SimCommandMailbox;

class SimCommandInterpreter : public RegisterBehaviour {
public:
    static constexpr uint16_t kStatusFirst = 0x4000;
    static constexpr uint16_t kStatusLast = 0x4001;

    // Answers the mailbox's commands from now on (the mailbox must outlive it
    // or be attached to the same unit).
    void Install(SimCommandMailbox& mailbox);

    uint8_t BeforeRead(SimUnit& unit, uint16_t first, uint16_t count) override;

    SimProgramModel& Program() { return m_program; }
    void SetTracing(bool on) { m_tracing = on; }
    bool Tracing() const { return m_tracing; }
    void SetStepsPerRead(int n) { m_stepsPerRead = n < 1 ? 1 : n; }
    // Starts the program at codeIndex (as Start does, without a reply).
    void Run(SimUnit& unit, uint32_t codeIndex);

private:
    std::vector<SimTermFrame> Jump(const SimTermFrame& command, SimUnit& unit);
    std::vector<SimTermFrame> Break(SimUnit& unit);
    std::vector<SimTermFrame> Reset(SimUnit& unit);
    std::vector<SimTermFrame> Trace(const SimTermFrame& command);
    std::vector<SimTermFrame> Print(const SimTermFrame& command, SimUnit& unit);
    std::vector<SimTermFrame> Assign(const SimTermFrame& command, SimUnit& unit);

    // Executes the instruction at the program counter: its replies (a LIST
    // when tracing, an ERROR when it fails); false when the program must stop.
    bool StepOnce(SimUnit& unit, std::vector<SimTermFrame>& replies);
    void RunOn(SimUnit& unit);
    bool AtBreakpoint(const SimUnit& unit, uint32_t codeIndex) const;
    void LoadDownloadedProgram(const SimUnit& unit);
    // Sets or clears the running state and with it status bit 0.
    void SetExecuting(SimUnit& unit, bool on);

    SimCommandMailbox* m_mailbox = nullptr;
    SimProgramModel m_program;
    bool m_running = false; // the program runs because this interpreter started it
    bool m_tracing = false;
    bool m_skipBreakpointOnce = false;
    int m_stepsPerRead = 1;
    int m_loadedImageEnds = 0; // transfers of the application area ended when the program was last loaded
    static constexpr uint8_t kApplicationArea = 0x02;
};
