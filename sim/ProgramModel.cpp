/*
 * Interprets the board program one code index at a time against a unit's registers. Execute
 * dispatches on the opcode, and Assign combines values obtained by Read and writes the result
 * through Store. Read and Store reach variables in the unit's registers, system objects in a map,
 * and memory through the unit's memory window. An error ends the step and is returned as a board
 * error code. The caller moves the program counter using the returned next index.
 */
#include "sim/ProgramModel.h"

#include "sim/MemoryWindow.h"
#include "sim/SimUnit.h"

#include <cmath>
#include <limits>

namespace {

constexpr uint16_t kIntVariables = 0x3100;
constexpr uint16_t kRealVariables = 0x3200;
constexpr uint32_t kVariableCount = 256;
constexpr uint32_t kFirstRealVariable = 128;
constexpr uint16_t kStatusWord = 0x4001;

enum : uint8_t {
    kKindReal = 5, kKindVariable = 6, kKindIndirect = 7, kKindObject = 8, kKindString = 9,
    kKindCode = 10, kKindMemByte = 11, kKindMemWord = 12, kKindMemDouble = 13, kKindMemReal = 14,
};
enum : uint8_t { kOpAdd = 1, kOpSub = 2, kOpMul = 3, kOpDiv = 4, kOpAnd = 5, kOpIf = 20, kOpSet = 21, kOpJmp = 36, kOpError = 39 };

SimBoardError Error(int32_t code) { return {code, false, 0}; }

bool IsMemory(uint8_t kind) { return kind >= kKindMemByte && kind <= kKindMemReal; }

// Byte 1, word 2, and double or REAL 4 bytes.
int MemoryWidth(uint8_t kind) { return kind == kKindMemByte ? 1 : kind == kKindMemWord ? 2 : 4; }

// Integer variable 5 is at 0x3100 + 10 = 0x310A; REAL variable 130 is at 0x3200 + 2 * 2 = 0x3204.
uint16_t VariableRegisterOf(uint32_t number)
{
    return number < kFirstRealVariable ? uint16_t(kIntVariables + 2 * number)
                                       : uint16_t(kRealVariables + 2 * (number - kFirstRealVariable));
}

// A missing operand reads as a default operand instead of going out of range.
SimTermOperand Operand(const SimTermFrame& f, size_t i) { return i < f.operands.size() ? f.operands[i] : SimTermOperand{}; }

// Integer arithmetic as the board's 32-bit words do it.
int32_t IntResult(uint8_t opcode, int32_t a, int32_t b)
{
    // Add, subtract and multiply in unsigned so overflow wraps modulo 2^32, e.g. 0x7FFFFFFF + 1
    // gives INT32_MIN, without signed overflow.
    const uint32_t ua = uint32_t(a), ub = uint32_t(b);
    switch (opcode) {
    case kOpAdd: return int32_t(ua + ub);
    case kOpSub: return int32_t(ua - ub);
    case kOpMul: return int32_t(ua * ub);
    // INT32_MIN / -1 would overflow, so it yields INT32_MIN; a zero divisor is refused by Assign
    // before this is reached.
    case kOpDiv: return a == std::numeric_limits<int32_t>::min() && b == -1 ? a : a / b;
    default: return int32_t(ua & ub);
    }
}

// AND never reaches here, since Assign sends it to IntResult.
float RealResult(uint8_t opcode, float a, float b)
{
    switch (opcode) {
    case kOpAdd: return a + b;
    case kOpSub: return a - b;
    case kOpMul: return a * b;
    default: return a / b;
    }
}

bool Compare(int32_t comparison, const SimValue& a, const SimValue& b)
{
    // If either side is REAL both compare as floats, otherwise as integers; widening to double
    // keeps every int32 exact.
    const bool real = a.real || b.real;
    const double x = real ? double(a.AsReal()) : double(a.integer);
    const double y = real ? double(b.AsReal()) : double(b.integer);
    switch (comparison) {
    case 0: return x == y;
    case 1: return x != y;
    case 2: return x < y;
    case 3: return x > y;
    case 4: return x <= y;
    default: return x >= y;
    }
}

} // namespace

int32_t SimValue::AsInt() const
{
    if (!real)
        return integer;
    // NaN and infinities become 0; other values truncate toward zero and saturate, so 3.9 gives 3,
    // -3.9 gives -3 and 1e10 gives INT32_MAX.
    if (!std::isfinite(realValue))
        return 0;
    const double v = std::trunc(double(realValue));
    if (v >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return int32_t(v);
}

SimTermOperand SimValue::Operand() const
{
    if (real)
        return {kKindReal, SimRealBits(realValue), {}};
    return {SimIntKind(integer), uint32_t(integer), {}};
}

SimProgramModel::SimProgramModel() : m_code(DemoProgram()) {}

std::vector<SimTermFrame> SimProgramModel::DemoProgram()
{
    const auto op = [](uint8_t kind, uint32_t value) { return SimTermOperand{kind, value, {}}; };
    return {
        {0, kOpSet, {op(kKindVariable, 0), op(0, 0)}},
        {0, kOpAdd, {op(kKindVariable, 0), op(kKindVariable, 0), op(0, 1)}},
        {0, kOpAdd, {op(kKindVariable, 128), op(kKindVariable, 128), op(kKindReal, SimRealBits(0.5f))}},
        {0, kOpSet, {op(kKindMemWord, 0x1A0), op(kKindVariable, 0)}},
        {0, kOpIf, {op(kKindVariable, 0), op(4, 2), op(3, 1000), op(kKindCode, 1), op(kKindCode, 5)}},
        {0, kOpJmp, {op(kKindCode, 0), op(0, 0)}},
    };
}

SimBoardError SimProgramModel::VariableRegister(const SimTermOperand& op, SimUnit& unit, uint32_t& number) const
{
    number = op.value;
    // The operand's own number is checked first, so an indirect operand must name a valid variable
    // before that variable's content is checked as well.
    if (number >= kVariableCount)
        return Error(kVariableOutOfRange);
    if (op.kind == kKindIndirect) {
        number = unit.Value32(VariableRegisterOf(number)); // the variable holds a variable number
        if (number >= kVariableCount)
            return Error(kVariableOutOfRange);
    }
    return {};
}

SimBoardError SimProgramModel::Read(const SimTermOperand& op, SimUnit& unit, SimValue& value) const
{
    if (op.kind == kKindReal) {
        value = SimValue::Real(SimRealFromBits(op.value));
    } else if (op.kind < kKindReal || op.kind == kKindCode) {
        value = SimValue::Int(int32_t(op.value));
    } else if (op.kind == kKindVariable || op.kind == kKindIndirect) {
        uint32_t number = 0;
        if (const SimBoardError e = VariableRegister(op, unit, number))
            return e;
        const uint32_t bits = unit.Value32(VariableRegisterOf(number));
        value = number < kFirstRealVariable ? SimValue::Int(int32_t(bits)) : SimValue::Real(SimRealFromBits(bits));
    } else if (op.kind == kKindObject) {
        if (op.value >= kObjectCount)
            return Error(kObjectNotAvailable);
        const auto it = m_objects.find(op.value);
        // DRIVER_STATUS reads the live status word; an object never stored reads 0.
        value = op.value == kDriverStatus ? SimValue::Int(unit.Get(kStatusWord))
                : it != m_objects.end()   ? it->second
                                          : SimValue::Int(0);
    } else if (IsMemory(op.kind)) {
        // Unallocated memory errors carry the address instead of a code index.
        if (op.value >= kFirstUnallocatedAddress)
            return {kNotAllocatedMemory, true, op.value};
        const SimMemoryWindow* memory = unit.FindBehaviour<SimMemoryWindow>();
        // Without a memory window memory reads 0, and stores below are dropped.
        const uint32_t raw = memory ? memory->Load(op.value, MemoryWidth(op.kind)) : 0;
        value = op.kind == kKindMemReal ? SimValue::Real(SimRealFromBits(raw)) : SimValue::Int(int32_t(raw));
    } else {
        return Error(kNotRecognised); // a text, or no kind at all
    }
    return {};
}

SimBoardError SimProgramModel::Store(const SimTermOperand& target, const SimValue& value, SimUnit& unit)
{
    if (target.kind == kKindVariable || target.kind == kKindIndirect) {
        uint32_t number = 0;
        if (const SimBoardError e = VariableRegister(target, unit, number))
            return e;
        // The value takes the target variable's type: integer variables get AsInt, which truncates
        // a REAL, and REAL variables get AsReal.
        const uint32_t bits = number < kFirstRealVariable ? uint32_t(value.AsInt()) : SimRealBits(value.AsReal());
        unit.SetValue32(VariableRegisterOf(number), bits);
    } else if (target.kind == kKindObject) {
        if (target.value >= kObjectCount)
            return Error(kObjectNotAvailable);
        // A store to DRIVER_STATUS succeeds but changes nothing, because reads of it come from the
        // status word.
        if (target.value != kDriverStatus)
            m_objects[target.value] = value;
    } else if (IsMemory(target.kind)) {
        if (target.value >= kFirstUnallocatedAddress)
            return {kNotAllocatedMemory, true, target.value};
        if (SimMemoryWindow* memory = unit.FindBehaviour<SimMemoryWindow>()) {
            const uint32_t raw = target.kind == kKindMemReal ? SimRealBits(value.AsReal()) : uint32_t(value.AsInt());
            memory->Store(target.value, MemoryWidth(target.kind), raw);
        }
    } else {
        return Error(kNotRecognised); // a constant is no place to store
    }
    return {};
}

SimBoardError SimProgramModel::Assign(const SimTermFrame& instruction, SimUnit& unit)
{
    SimValue a;
    if (const SimBoardError e = Read(Operand(instruction, 1), unit, a))
        return e;
    // SET copies operand 1 into operand 0; the operators combine operands 1 and 2 into operand 0.
    if (instruction.opcode == kOpSet)
        return Store(Operand(instruction, 0), a, unit);
    SimValue b;
    if (const SimBoardError e = Read(Operand(instruction, 2), unit, b))
        return e;
    const uint8_t opcode = instruction.opcode;
    // Division by an integer or REAL zero is an error and nothing is stored.
    if (opcode == kOpDiv && (b.real ? b.realValue == 0.0f : b.integer == 0))
        return Error(kDivideByZero);
    SimValue result;
    // Mixed operands compute in REAL, e.g. 1 + 0.5 gives REAL 1.5; AND always uses integers,
    // truncating REALs first.
    if (opcode != kOpAnd && (a.real || b.real))
        result = SimValue::Real(RealResult(opcode, a.AsReal(), b.AsReal()));
    else
        result = SimValue::Int(IntResult(opcode, a.AsInt(), b.AsInt()));
    return Store(Operand(instruction, 0), result, unit);
}

SimProgramModel::Step SimProgramModel::Execute(uint32_t codeIndex, SimUnit& unit)
{
    const SimTermFrame& instruction = m_code.at(codeIndex);
    // By default the next index is the following one, which may lie past the end of the code;
    // Execute leaves that to the caller.
    Step step{codeIndex + 1, {}};
    switch (instruction.opcode) {
    case kOpSet:
    case kOpAdd:
    case kOpSub:
    case kOpMul:
    case kOpDiv:
    case kOpAnd: step.error = Assign(instruction, unit); break;
    case kOpIf: {
        SimValue a, b;
        // An error reading either operand ends the step with next still pointing just past the IF.
        if ((step.error = Read(Operand(instruction, 0), unit, a)) || (step.error = Read(Operand(instruction, 2), unit, b)))
            break;
        // Operand 1's value picks the comparison: in the demo, IF V0 < 1000 goes to index 1 with
        // V0 = 999 and to index 5 with V0 = 1000.
        const bool taken = Compare(int32_t(Operand(instruction, 1).value), a, b);
        step.next = Operand(instruction, taken ? 3 : 4).value;
        break;
    }
    case kOpJmp: step.next = Operand(instruction, 0).value; break;
    case kOpError: step.error = Error(int32_t(Operand(instruction, 0).value)); break;
    // Any other opcode only advances to the next index.
    default: break;
    }
    return step;
}
