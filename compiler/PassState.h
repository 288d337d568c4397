#pragma once
#include "compiler/SymbolTables.h"

#include <array>
#include <cstdint>
#include <string_view>

// What the two passes keep besides the symbol tables: the program's comment
// and PWD_FILE value for the image header, the block stacks of the code pass
// and its record of where each label fell. The driver resets it all at the
// start of every compile (ResetPassState) and, after a code pass that is not
// check-only, asks OpenBlockError for blocks left open.

constexpr int kBlockStackDepth = 64;
constexpr int kCommentLength = 128; // the image header's comment field

// A stack of fixed depth; its top index starts at -1.
template <typename Entry>
class BlockStack {
public:
    // False, and nothing pushed, when the stack is full.
    bool Push(const Entry& entry)
    {
        if (m_top + 1 >= kBlockStackDepth)
            return false;
        m_entries[size_t(++m_top)] = entry;
        return true;
    }
    void Pop()
    {
        if (m_top >= 0)
            m_entries[size_t(m_top--)] = {};
    }
    bool Empty() const { return m_top < 0; }
    // The index of the top entry, -1 when empty.
    int TopIndex() const { return m_top; }
    // The top entry; only for a stack that is not empty.
    Entry& Top() { return m_entries[size_t(m_top)]; }
    const Entry& Top() const { return m_entries[size_t(m_top)]; }
    void Clear()
    {
        m_entries.fill({});
        m_top = -1;
    }

private:
    std::array<Entry, kBlockStackDepth> m_entries{};
    int m_top = -1;
};

struct IfBlock {
    int32_t IfRecord;  // code index of the IF record
    int32_t ElseJump;  // code index of the ELSE jump, 0 = no ELSE yet
};

struct WhileLoop {
    int32_t TestRecord; // code index of the loop's test record
};

struct ForLoop {
    int32_t TestRecord; // code index of the loop's test record (the IF after the SET)
    uint32_t StepKind;
    int32_t StepValue;
    float StepReal;     // the step when StepKind is Treal
    int32_t Line;       // the line of the FOR statement
};

// The kind of an open loop, innermost on top of LoopKindStack.
enum LoopKind : uint8_t {
    WhileLoopKind = 1,
    ForLoopKind = 2,
};

struct ExitFixup {
    int32_t Jump;      // code index of the EXIT jump
    uint8_t Kind;      // LoopKind of the loop it leaves
    int32_t LoopIndex; // that loop's index in its own stack
};

extern BlockStack<IfBlock> IfStack;
extern BlockStack<WhileLoop> WhileStack;
extern BlockStack<ForLoop> ForStack;
extern BlockStack<uint8_t> LoopKindStack;
extern BlockStack<ExitFixup> ExitFixups;

// The PWD_FILE value (0 without a PWD_FILE statement).
extern uint32_t PwdFileValue;
// The text of the last COMMENT statement, cut to the header's field; empty
// without one.
extern char CommentText[kCommentLength + 1];

// The code index each label got in the code pass, by LabelTable record
// (-1 = not met yet); the code pass checks it against the declarations pass.
extern std::array<int32_t, kLabelCapacity> CodePassLabelIndex;
// The code pass meets a label: its code index into CodePassLabelIndex.
void SetCodePassLabelIndex(int label, int32_t codeIndex);

// The program comment and the PWD_FILE value of the last declarations pass,
// for the image header.
std::string_view ProgramCommentText();
uint32_t ProgramPwdFileValue();

// Everything above back to its state before a compile: the driver calls it at
// the start of every compile.
void ResetPassState();
// The block stacks and CodePassLabelIndex only: the code pass starts with them.
void ResetBlockStacks();

// After the code pass: a block still open is error 21 (an IF, at the line of
// the innermost open IF), else 24 (a WHILE, at the line of its test) or 25 (a
// FOR, at the line of the FOR statement); 0 when every block was closed.
int OpenBlockError(int& errorLine);
