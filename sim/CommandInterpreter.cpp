/*
 * Answers the terminal's commands that arrive through the command mailbox and steps the board's
 * program. Install registers one handler per opcode with the mailbox. Reads of the status
 * registers reach BeforeRead, which drives RunOn; RunOn executes instructions through StepOnce and
 * queues their BREAK, LIST or ERROR replies into the mailbox. Run state is shared through the
 * unit's registers (status bit 0, the program counter and the breakpoints), while m_running
 * records that this object started the run.
 */
#include "sim/CommandInterpreter.h"

#include "sim/ApplicationImage.h"
#include "sim/BlockTransferArea.h"
#include "sim/CommandMailbox.h"

namespace {

constexpr uint16_t kStatusWord = 0x4001;
constexpr uint16_t kProgramCounter = 0x3006;
constexpr uint16_t kBreakpoints = 0x300A;
constexpr int kBreakpointCount = 4;
constexpr uint16_t kFreeBreakpoint = 0xFFFF;
constexpr uint16_t kExecuting = 1u << 0;
constexpr uint16_t kBootMode = 1u << 10;
constexpr uint16_t kProgramPresent = 1u << 11;

enum : uint8_t {
    kOpAnd = 5, kOpSet = 21, kOpPrint = 29, kOpList = 30, kOpTrace = 35, kOpJmp = 36,
    kOpBreak = 37, kOpSystemReset = 92,
};
constexpr uint8_t kKindString = 9;
constexpr uint8_t kKindCode = 10;
constexpr uint8_t kKindMemDouble = 13;
// A JMP label of -1 means "from the program counter", not a code index.
constexpr int32_t kFromProgramCounter = -1;

SimTermFrame ErrorAt(const SimBoardError& error, uint32_t line)
{
    // For an error at a memory address, operand 1 is replaced by that address as a memory operand.
    SimTermFrame reply = SimCommandMailbox::ErrorReply(error.code, int32_t(line));
    if (error.atAddress)
        reply.operands[1] = {kKindMemDouble, error.address, {}};
    return reply;
}

// ERROR 0 is the success reply.
std::vector<SimTermFrame> Ready() { return {SimCommandMailbox::ErrorReply(0)}; }

std::vector<SimTermFrame> Failed(int32_t code) { return {SimCommandMailbox::ErrorReply(code)}; }

// A reply that names a code index: BREAK and TRACE.
SimTermFrame Position(uint8_t opcode, uint32_t codeIndex)
{
    return {0, opcode, {{kKindCode, codeIndex, {}}}};
}

SimTermFrame ListOf(const SimTermFrame& instruction, uint32_t codeIndex)
{
    SimTermFrame list{0, kOpList, {}};
    // For example, SET (21) at code index 7 gives 21 << 16 | 7 = 0x150007. The index is masked to
    // 16 bits, so it never reaches the opcode's bits.
    const int32_t position = int32_t(uint32_t(instruction.opcode) << 16 | (codeIndex & 0xFFFF));
    list.operands.push_back({SimIntKind(position), uint32_t(position), {}});
    for (size_t i = 0; i < instruction.operands.size() && i < 5; ++i)
        list.operands.push_back(instruction.operands[i]);
    return list;
}

uint32_t ProgramCounterOf(const SimUnit& unit) { return unit.Get(kProgramCounter); }

void SetExecutingBit(SimUnit& unit, bool on)
{
    const uint16_t word = unit.Get(kStatusWord);
    unit.Set(kStatusWord, on ? uint16_t(word | kExecuting) : uint16_t(word & ~kExecuting));
}

bool Executing(const SimUnit& unit) { return unit.Get(kStatusWord) & kExecuting; }

bool CanRun(const SimUnit& unit)
{
    const uint16_t word = unit.Get(kStatusWord);
    // For example, 0x0800 can run, but 0x0C00 (boot mode as well) cannot, and neither can 0x0000.
    return (word & kProgramPresent) && !(word & kBootMode);
}

SimTermOperand OperandOf(const SimTermFrame& f, size_t i) { return i < f.operands.size() ? f.operands[i] : SimTermOperand{}; }

} // namespace

void SimCommandInterpreter::Install(SimCommandMailbox& mailbox)
{
    m_mailbox = &mailbox;
    using Frames = std::vector<SimTermFrame>;
    // Each handler captures this, so the interpreter must stay alive while the mailbox can call
    // it.
    mailbox.SetReply(kOpJmp, [this](const SimTermFrame& c, SimUnit& u) { return Jump(c, u); });
    mailbox.SetReply(kOpBreak, [this](const SimTermFrame&, SimUnit& u) { return Break(u); });
    mailbox.SetReply(kOpSystemReset, [this](const SimTermFrame&, SimUnit& u) { return Reset(u); });
    mailbox.SetReply(kOpTrace, [this](const SimTermFrame& c, SimUnit&) { return Trace(c); });
    mailbox.SetReply(kOpPrint, [this](const SimTermFrame& c, SimUnit& u) { return Print(c, u); });
    for (int op : {int(kOpSet), 1, 2, 3, 4, int(kOpAnd)}) // SET, ADD, SUB, MUL, DIV, AND
        mailbox.SetReply(uint8_t(op), [this](const SimTermFrame& c, SimUnit& u) { return Assign(c, u); });
    mailbox.SetDefaultReply([](const SimTermFrame&, SimUnit&) { return Frames{Failed(SimProgramModel::kNotRecognised)}; });
}

uint8_t SimCommandInterpreter::BeforeRead(SimUnit& unit, uint16_t first, uint16_t count)
{
    // Only reads that include 0x4001 step the program. A read of 0x4000 alone (count 1) does not;
    // a read of 0x4000-0x4001 (count 2) does.
    if (first <= kStatusWord && uint32_t(first) + count > kStatusWord)
        RunOn(unit);
    return 0;
}

void SimCommandInterpreter::Run(SimUnit& unit, uint32_t codeIndex)
{
    unit.Set(kProgramCounter, uint16_t(codeIndex));
    SetExecuting(unit, true);
}

void SimCommandInterpreter::SetExecuting(SimUnit& unit, bool on)
{
    m_running = on;
    SetExecutingBit(unit, on);
}

void SimCommandInterpreter::RunOn(SimUnit& unit)
{
    // A status bit 0 set from outside does nothing while m_running is false.
    if (!m_running)
        return;
    // The run ends here if bit 0 was cleared from outside, or if the program is absent or the
    // board is in boot mode.
    if (!Executing(unit) || !CanRun(unit)) {
        SetExecuting(unit, false);
        return;
    }
    // Tracing forces one step per read, so each LIST can be taken before the next one is made.
    const int steps = m_tracing ? 1 : m_stepsPerRead;
    for (int i = 0; i < steps; ++i) {
        if (m_tracing && m_mailbox && m_mailbox->RepliesWaiting() > 0)
            return; // the board waits until the host took its trace line
        std::vector<SimTermFrame> replies;
        const uint32_t pc = ProgramCounterOf(unit);
        bool goOn = true;
        // The breakpoint is tested before the instruction executes. After a Continue, the flag
        // lets the first instruction pass even if it holds a breakpoint, and the flag is cleared
        // after every step.
        if (!m_skipBreakpointOnce && AtBreakpoint(unit, pc)) {
            replies.push_back(Position(kOpBreak, pc));
            goOn = false;
        } else {
            goOn = StepOnce(unit, replies);
        }
        m_skipBreakpointOnce = false;
        if (!goOn)
            SetExecuting(unit, false);
        if (m_mailbox)
            for (const SimTermFrame& reply : replies)
                m_mailbox->QueueReply(reply);
        if (!goOn)
            return;
    }
}

bool SimCommandInterpreter::StepOnce(SimUnit& unit, std::vector<SimTermFrame>& replies)
{
    const uint32_t pc = ProgramCounterOf(unit);
    // A program counter with no code ends the run with the end-of-program ERROR at that index.
    if (!m_program.HasCode(pc)) {
        replies.push_back(ErrorAt({SimProgramModel::kEndOfProgram, false, 0}, pc));
        return false;
    }
    if (m_tracing)
        replies.push_back(ListOf(m_program.Program()[pc], pc));
    const SimProgramModel::Step step = m_program.Execute(pc, unit);
    // A failing instruction leaves the program counter on itself.
    if (step.error) {
        replies.push_back(ErrorAt(step.error, pc));
        return false;
    }
    // The counter advances before the next index is checked. After running off the end, it points
    // past the program, while the ERROR names the last instruction executed.
    unit.Set(kProgramCounter, uint16_t(step.next));
    if (!m_program.HasCode(step.next)) {
        replies.push_back(ErrorAt({SimProgramModel::kEndOfProgram, false, 0}, pc));
        return false;
    }
    return true;
}

bool SimCommandInterpreter::AtBreakpoint(const SimUnit& unit, uint32_t codeIndex) const
{
    for (int i = 0; i < kBreakpointCount; ++i) {
        // The host writes each code index low byte first: the register's high byte is the index's low byte.
        const uint16_t reg = unit.Get(uint16_t(kBreakpoints + i));
        // For example, the host writes code index 0x0012 as the bytes 0x12, 0x00, which the
        // register holds as 0x1200; swapping the bytes gives back 0x0012.
        const uint16_t bp = uint16_t(reg << 8 | reg >> 8);
        if (bp != kFreeBreakpoint && bp == codeIndex)
            return true;
    }
    return false;
}

void SimCommandInterpreter::LoadDownloadedProgram(const SimUnit& unit)
{
    const SimBlockTransfer* transfer = unit.FindBehaviour<SimBlockTransfer>();
    const SimBlockTransfer::Area* area = transfer ? transfer->Find(kApplicationArea) : nullptr;
    // The program is reloaded only when the application area has ended a transfer since the last
    // load and is not open again. An image that fails to decode still updates the count, so it is
    // not decoded again and the old program stays.
    if (!area || area->ends == m_loadedImageEnds || transfer->OpenArea() == kApplicationArea)
        return;
    m_loadedImageEnds = area->ends;
    std::vector<SimTermFrame> code;
    if (DecodeApplicationImage(area->data, code))
        m_program.SetProgram(std::move(code));
}

std::vector<SimTermFrame> SimCommandInterpreter::Jump(const SimTermFrame& command, SimUnit& unit)
{
    LoadDownloadedProgram(unit);
    if (command.operands.empty())
        return Failed(SimProgramModel::kNotRecognised);
    if (!CanRun(unit))
        return Failed(SimProgramModel::kNoProgram);
    const int32_t label = int32_t(command.operands[0].value);
    const bool step = OperandOf(command, 1).value == 1;
    const uint32_t from = label == kFromProgramCounter ? ProgramCounterOf(unit) : uint32_t(label);
    if (!m_program.HasCode(from))
        return {ErrorAt({SimProgramModel::kLineNotExist, false, 0}, from)};
    unit.Set(kProgramCounter, uint16_t(from));
    if (!step) {
        // Only Continue (label -1) skips a breakpoint at its first index. A Start from an explicit
        // index stops on a breakpoint there.
        m_skipBreakpointOnce = label == kFromProgramCounter;
        SetExecuting(unit, true);
        return Ready();
    }
    // A step first halts a running program and then executes just one instruction. TRACE with the
    // new position follows only when that instruction succeeded.
    SetExecuting(unit, false);
    std::vector<SimTermFrame> replies;
    if (StepOnce(unit, replies))
        replies.push_back(Position(kOpTrace, ProgramCounterOf(unit)));
    return replies;
}

std::vector<SimTermFrame> SimCommandInterpreter::Break(SimUnit& unit)
{
    SetExecuting(unit, false);
    return {Position(kOpBreak, ProgramCounterOf(unit))};
}

std::vector<SimTermFrame> SimCommandInterpreter::Reset(SimUnit& unit)
{
    SetExecuting(unit, false);
    unit.Set(kProgramCounter, 0);
    for (int i = 0; i < kBreakpointCount; ++i)
        unit.Set(uint16_t(kBreakpoints + i), kFreeBreakpoint);
    m_tracing = false;
    m_skipBreakpointOnce = false;
    m_program.ClearObjects();
    // Replies queued before the reset are dropped here; the ERROR 0 returned below is not among
    // them.
    if (m_mailbox)
        m_mailbox->ClearReplies();
    return Ready();
}

std::vector<SimTermFrame> SimCommandInterpreter::Trace(const SimTermFrame& command)
{
    m_tracing = OperandOf(command, 0).value != 0;
    return Ready();
}

std::vector<SimTermFrame> SimCommandInterpreter::Print(const SimTermFrame& command, SimUnit& unit)
{
    if (command.operands.empty())
        return Failed(SimProgramModel::kNotRecognised);
    const SimTermOperand& printed = command.operands[0];
    SimTermFrame reply{0, kOpPrint, {}};
    if (printed.kind == kKindString) {
        reply.operands = {printed, OperandOf(command, 1)};
        return {reply};
    }
    SimValue value;
    if (const SimBoardError error = m_program.Read(printed, unit, value))
        return {ErrorAt(error, 0)};
    reply.operands = {value.Operand(), printed};
    return {reply};
}

std::vector<SimTermFrame> SimCommandInterpreter::Assign(const SimTermFrame& command, SimUnit& unit)
{
    if (const SimBoardError error = m_program.Assign(command, unit))
        return {ErrorAt(error, 0)};
    return Ready();
}
