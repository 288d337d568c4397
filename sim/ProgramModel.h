#pragma once
// The board's program and its data as the simulator keeps them: the code the
// program counter walks, the variables, the system objects and the memory.
//
// Data: integer variables 0..127 in registers 0x3100 + 2n, REAL variables
// 128..255 in registers 0x3200 + 2(n - 128) (two registers each, high half
// first); system objects 0..2047 in a table of their own (DRIVER_STATUS, 104,
// reads the status word 0x4001); board memory through the memory window's
// store, where addresses from 0x1000000 up are not allocated.
//
// Code: one instruction per code index, in the form of a command frame
// (opcode and operands). Executed: SET (21) and the operators ADD, SUB, MUL,
// DIV, AND (1-5) as target := operand (op operand); IF (20: operand 0,
// comparison 0..5 of =, <>, <, >, <=, >=, operand 2, then the code indices for
// true and false); JMP (36, to its code index); ERROR (39, raises its code).
// Every other instruction only moves on to the next code index. The demo
// program counts: 0 SET V0 := 0; 1 ADD V0 := V0 + 1; 2 ADD V128 := V128 + 0.5;
// 3 SET %MW1A0 := V0; 4 IF V0 < 1000 THEN 1 ELSE 5; 5 JMP 0.
#include "sim/TermFrames.h"

#include <cstdint>
#include <map>
#include <vector>

class SimUnit;

// A board error: its code (as the terminal's error table numbers them) and
// where it happened, a code index or a memory address.
struct SimBoardError {
    int32_t code = 0;
    bool atAddress = false;
    uint32_t address = 0;
    explicit operator bool() const { return code != 0; }
};

struct SimValue {
    bool real = false;
    int32_t integer = 0;
    float realValue = 0;
    static SimValue Int(int32_t v) { return {false, v, 0}; }
    static SimValue Real(float v) { return {true, 0, v}; }
    float AsReal() const { return real ? realValue : float(integer); }
    int32_t AsInt() const;
    // The operand a reply carries for it (an integer kind 0..4 by range, or kind 5).
    SimTermOperand Operand() const;
};

class SimProgramModel {
public:
    static constexpr int32_t kDivideByZero = 1;
    static constexpr int32_t kLineNotExist = 4;
    static constexpr int32_t kNoProgram = 5;
    static constexpr int32_t kVariableOutOfRange = 6;
    static constexpr int32_t kNotRecognised = 9;
    static constexpr int32_t kEndOfProgram = 10;
    static constexpr int32_t kNotAllocatedMemory = 15;
    static constexpr int32_t kObjectNotAvailable = 36;
    static constexpr uint32_t kObjectCount = 2048;
    static constexpr uint32_t kDriverStatus = 104;
    static constexpr uint32_t kFirstUnallocatedAddress = 0x1000000;

    SimProgramModel();

    static std::vector<SimTermFrame> DemoProgram();
    void SetProgram(std::vector<SimTermFrame> code) { m_code = std::move(code); }
    const std::vector<SimTermFrame>& Program() const { return m_code; }
    bool HasCode(uint32_t codeIndex) const { return codeIndex < m_code.size(); }

    // The value of an operand, or the error reading it gives.
    SimBoardError Read(const SimTermOperand& op, SimUnit& unit, SimValue& value) const;
    // Stores a value into a variable, system object or memory location.
    SimBoardError Store(const SimTermOperand& target, const SimValue& value, SimUnit& unit);
    // SET or an operator (opcodes 21 and 1..5) on the instruction's operands.
    SimBoardError Assign(const SimTermFrame& instruction, SimUnit& unit);

    struct Step {
        uint32_t next = 0;
        SimBoardError error;
    };
    // Executes the instruction at codeIndex (which must exist).
    Step Execute(uint32_t codeIndex, SimUnit& unit);

    // System objects back to 0.
    void ClearObjects() { m_objects.clear(); }

private:
    SimBoardError VariableRegister(const SimTermOperand& op, SimUnit& unit, uint32_t& number) const;

    std::vector<SimTermFrame> m_code;
    std::map<uint32_t, SimValue> m_objects;
};
