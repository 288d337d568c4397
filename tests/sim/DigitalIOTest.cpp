// The simulated board's digital I/O and the variables' second register map,
// driven through the unit's hooks as a request would drive them.
#include "sim/BoardProfiles.h"
#include "sim/DigitalIO.h"
#include "sim/SimUnit.h"
#include "sim/VariableRegisters.h"

#include <gtest/gtest.h>

namespace {

class SimIO : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ApplyBoardProfile(m_unit));
        m_io = m_unit.FindBehaviour<SimDigitalIO>();
        ASSERT_NE(m_io, nullptr);
    }
    uint16_t Read(uint16_t reg)
    {
        // Runs the read hooks, which must not answer with an exception, then gives the stored
        // value.
        EXPECT_EQ(m_unit.RunBeforeRead(reg, 1), 0);
        return m_unit.Get(reg);
    }
    uint8_t Write(uint16_t reg, uint16_t value)
    {
        // A nonzero result is the exception code of the refusal, and the value is then neither
        // stored nor acted on.
        if (const uint8_t refused = m_unit.RunBeforeWrite(reg, 1, &value))
            return refused;
        m_unit.Set(reg, value);
        m_unit.RunAfterWrite(reg, 1);
        return 0;
    }
    SimUnit m_unit{1, "kxr"};
    SimDigitalIO* m_io = nullptr;
};

TEST_F(SimIO, EdgesLatchUntilWrittenZero)
{
    // For bank 0, 0x1100 holds the states, 0x1104 the rising edges and 0x1106 the falling edges;
    // going from 0x0003 to 0x0002 drops bit 0, hence falling 0x0001.
    m_io->SetPhysicalInputs(m_unit, 0, 0x0003);
    EXPECT_EQ(Read(0x1100), 0x0003);
    EXPECT_EQ(Read(0x1104), 0x0003) << "rising";
    m_io->SetPhysicalInputs(m_unit, 0, 0x0002);
    EXPECT_EQ(Read(0x1106), 0x0001) << "falling";
    EXPECT_EQ(Read(0x1104), 0x0003) << "latched";
    EXPECT_EQ(Write(0x1104, 0), 0);
    EXPECT_EQ(Read(0x1104), 0);
    // Bank 1 shows its states at 0x1102 and its rising edges at 0x1105, apart from bank 0.
    m_io->SetPhysicalInputs(m_unit, 1, 0x8000);
    EXPECT_EQ(Read(0x1102), 0x8000);
    EXPECT_EQ(Read(0x1105), 0x8000);
    EXPECT_EQ(Read(0x1104), 0) << "banks apart";
}

TEST_F(SimIO, SimulationReplacesTheMaskedInputs)
{
    m_io->SetPhysicalInputs(m_unit, 0, 0x00F0);
    // Mask 0x0011 picks bits 0 and 4, with bit 0 simulated on and bit 4 off: once simulation is
    // on, 0x00F0 reads as 0x00E1.
    EXPECT_EQ(Write(0x110A, 0x0011), 0); // mask
    EXPECT_EQ(Write(0x110C, 0x0001), 0); // simulated states
    EXPECT_EQ(Read(0x1100), 0x00F0) << "simulation still off";
    EXPECT_EQ(Write(0x1108, 5), 0);
    EXPECT_EQ(Read(0x1100), 0x00E1) << "any value other than 0 is on";
    EXPECT_EQ(Write(0x1108, 0), 0);
    EXPECT_EQ(Read(0x1100), 0x00F0);
    // Exception code 2 refuses the write of the input states.
    EXPECT_EQ(Write(0x1100, 1), 2) << "input states are read only";
    EXPECT_EQ(Write(0x1101, 0x1234), 0);
    EXPECT_EQ(Read(0x1101), 0x1234);
}

TEST_F(SimIO, VariablesFromRegisterTwiceTheirNumber)
{
    // Integer variable 3 also reads at register 6 and real variable 129 at register 258, twice the
    // number.
    m_unit.SetValue32(SimVariableRegisters::kIntFirst + 2 * 3, 0x12345678);
    m_unit.SetValue32(SimVariableRegisters::kRealFirst + 2, 0x3FC00000);
    ASSERT_EQ(m_unit.RunBeforeRead(6, 2), 0);
    EXPECT_EQ(m_unit.Value32(6), 0x12345678u);
    ASSERT_EQ(m_unit.RunBeforeRead(2 * 129, 2), 0);
    EXPECT_EQ(m_unit.Value32(2 * 129), 0x3FC00000u);
    m_unit.SetValue32(8, 77);
    // The after-write hook on register 8 carries the value into integer variable 4.
    m_unit.RunAfterWrite(8, 2);
    EXPECT_EQ(SimVariableRegisters::IntValue(m_unit, 4), 77);
}

} // namespace
