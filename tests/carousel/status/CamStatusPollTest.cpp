// The carousel status poll without a board: what it reads under which
// conditions, how it puts words together and what it shows.
#include "carousel/params/CamParams.h"
#include "carousel/status/CamStatus.h"
#include "carousel/status/CamStatusPoll.h"
#include "carousel/status/CamStatusText.h"
#include "link/RegisterWords.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Registers and memory as a map; every read is logged; one register (or
// address) can be made to fail.
class FakeSource : public CamStatusSource {
public:
    // Logs the request before the failure check, so a read that fails is still the last entry in
    // the log. Only the first register of a request is compared with failAt, so a failure is set
    // up by naming the start of a block. Registers not in the map read as zero.
    int Regs(uint16_t first, uint16_t count, uint16_t* words) override
    {
        log.push_back({first, count, false});
        if (first == failAt)
            return 1;
        for (int i = 0; i < count; ++i)
            words[i] = regs.count(uint16_t(first + i)) ? regs[uint16_t(first + i)] : 0;
        return 0;
    }
    // Memory peeks share the log with register reads: the address goes in first, the width in
    // count, and memory is true. As with registers, an address not in the map reads as zero, and
    // only an exact match of failAt fails.
    int Mem(uint32_t address, uint16_t width, uint32_t* value) override
    {
        log.push_back({address, width, true});
        if (address == failAt)
            return 1;
        *value = mem.count(address) ? mem[address] : 0;
        return 0;
    }
    // One logged request. The defaulted equality lets a whole log be compared with an expected
    // plan in one EXPECT_EQ, order included.
    struct Read {
        uint32_t first;
        uint16_t count;
        bool memory;
        bool operator==(const Read&) const = default;
    };
    std::map<uint16_t, uint16_t> regs;
    std::map<uint32_t, uint32_t> mem;
    std::vector<Read> log;
    // -1 matches nothing, since both a register number and an address widen to non-negative
    // values; int64_t can hold either kind.
    int64_t failAt = -1;
};

// Keeps the last value written for each control name. A name never written has no entry, so
// count() tells whether the poll touched a control. Reading with operator[] inserts a default,
// which makes an untouched LED read as false.
class RecordingView : public CamStatusView {
public:
    void Text(const QString& c, const QString& t) override { text[c] = t; }
    void Hint(const QString& c, const QString& h) override { hint[c] = h; }
    void Led(const QString& c, bool on) override { led[c] = on; }
    void Pie(const QString& c, int s, int e) override { pie[c] = {s, e}; }
    void Checked(const QString& c, bool on) override { checked[c] = on; }
    void ComboIndex(const QString& c, int i) override { combo[c] = i; }
    void Shown(const QString& c, bool s) override { shown[c] = s; }
    void Lime(const QString& c, bool on) override { lime[c] = on; }

    std::map<QString, QString> text, hint;
    std::map<QString, bool> led, checked, shown, lime;
    std::map<QString, std::pair<int, int>> pie;
    std::map<QString, int> combo;
};

using Read = FakeSource::Read;

// The requests a poll makes under the default conditions, in this order. The last one, two words
// at 0x63AC, is the dispenser mask that decides whether the dispenser reads follow.
std::vector<Read> BasePlan()
{
    return {{0x6040, 1, false}, {0x1100, 1, false}, {0x1101, 1, false}, {0x6064, 2, false}, {0x6066, 2, false},
            {0x6062, 2, false}, {0x6900, 2, false}, {0x60C7, 1, false}, {0x60D8, 1, false}, {0x6041, 16, false},
            {0x6052, 16, false}, {0x6100, 32, false}, {0x6120, 32, false}, {0x64D8, 32, false},
            {0x63AC, 2, false}};
}

// Nine reads for each of five dispensers, then the word at 0x63A8. Only the 0x6910 + 2 * d reads,
// which fall in 0x6910 to 0x6919, take two words. For d = 2 the order is 0x6390, 0x6391, 0x6914
// (two words), 0x6394, 0x64B2, 0x6397, 0x6395, 0x6396, 0x64BE.
std::vector<Read> DispenserPlan()
{
    std::vector<Read> plan;
    for (uint16_t d = 0; d < 5; ++d)
        for (uint16_t reg : {uint16_t(0x6380 + 8 * d), uint16_t(0x6381 + 8 * d), uint16_t(0x6910 + 2 * d),
                             uint16_t(0x6384 + 8 * d), uint16_t(0x64B0 + d), uint16_t(0x6387 + 8 * d),
                             uint16_t(0x6385 + 8 * d), uint16_t(0x6386 + 8 * d), uint16_t(0x64BA + 2 * d)})
            plan.push_back({reg, uint16_t(reg >= 0x6910 && reg < 0x691A ? 2 : 1), false});
    plan.push_back({0x63A8, 1, false});
    return plan;
}

// The poll writes global parameters and status arrays, so these are reset before and after every
// test. Without that, values from one test would show up in the next.
class CamPoll : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetCamParams();
        ResetCamStatus();
    }
    void TearDown() override
    {
        ResetCamParams();
        ResetCamStatus();
    }
    // Set32LowFirst puts the low half at reg and the high half at reg + 1; Set32HighFirst swaps
    // them. Each test uses the order the poll reads that register in, for example high first for
    // 0x6900 and 0x6910.
    void Set32LowFirst(uint16_t reg, uint32_t v)
    {
        src.regs[reg] = uint16_t(v);
        src.regs[uint16_t(reg + 1)] = uint16_t(v >> 16);
    }
    void Set32HighFirst(uint16_t reg, uint32_t v)
    {
        src.regs[reg] = uint16_t(v >> 16);
        src.regs[uint16_t(reg + 1)] = uint16_t(v);
    }
    // Default conditions make the poll read only BasePlan, as the zero-mask check in
    // DispensersAndInverter shows.
    int Poll(CamPollConditions c = {}) { return CamStatusPoll(src, view, c); }

    FakeSource src;
    RecordingView view;
};

TEST_F(CamPoll, ReadPlanFollowsTheConditions)
{
    struct Case {
        const char* name;
        bool master;
        bool ioWindow;
        int subPage;
        uint32_t dispMask;
    };
    const Case cases[] = {
        {"bare", false, false, CamSubPlates, 0},
        {"io window", false, true, CamSubPlates, 0},
        {"kxr master", true, false, CamSubDispensers, 0},
        {"dispensers", false, false, CamSubPlates, 1u << 9},
        {"vision", false, false, CamSubVision, 0},
        {"info", false, false, CamSubInfo, 0},
        {"all", true, true, CamSubVision, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh source per case empties the log and the registers. The view is kept, since only
        // the reads are checked here.
        src = FakeSource{};
        // Any nonzero mask turns on the dispenser reads; the cases use bit 9 alone and bits 0 and
        // 1.
        Set32LowFirst(0x63AC, c.dispMask);
        std::vector<Read> plan = BasePlan();
        // The window's two counters go right after the three status words 0x6040, 0x1100 and
        // 0x1101.
        if (c.ioWindow)
            plan.insert(plan.begin() + 3, {{0x6068, 2, false}, {0x606A, 2, false}});
        // The master state word comes after the window reads when there are any, and otherwise in
        // the same place after the status words.
        if (c.master)
            plan.insert(plan.begin() + (c.ioWindow ? 5 : 3), Read{0x6485, 1, false});
        if (c.dispMask) {
            const auto disp = DispenserPlan();
            plan.insert(plan.end(), disp.begin(), disp.end());
        }
        // The vision page adds fourteen single reads from 0x6140 to 0x614D, then a 32-word block
        // and a two-word mask.
        if (c.subPage == CamSubVision) {
            for (uint16_t r = 0x6140; r <= 0x614D; ++r)
                plan.push_back({r, 1, false});
            plan.push_back({0x6170, 32, false});
            plan.push_back({0x6190, 2, false});
        }
        // The info page peeks memory three times (widths 2, 4 and 4) before it reads three single
        // registers.
        if (c.subPage == CamSubInfo)
            plan.insert(plan.end(), {{0x400000, 2, true}, {0x400004, 4, true}, {0x400008, 4, true},
                                     {0x6198, 1, false}, {0x6199, 1, false}, {0x619A, 1, false}});
        EXPECT_EQ(CamStatusPoll(src, view, {c.master, c.ioWindow, c.subPage}), 0);
        EXPECT_EQ(src.log, plan);
        // A poll that succeeds leaves CamUpdating at zero.
        EXPECT_EQ(CamUpdating, 0);
    }
}

TEST_F(CamPoll, WordOrders)
{
    // LowWordFirst takes the low word first and HighWordFirst the high word first; both pairs here
    // make 0x12345678.
    EXPECT_EQ(LowWordFirst(0x5678, 0x1234), 0x12345678u);
    EXPECT_EQ(HighWordFirst(0x1234, 0x5678), 0x12345678u);
    CamParams.SetWord(CamFieldOffset("CAM_MACHINE_MASTER"), 1);
    Set32LowFirst(0x6064, 123456);
    // All ones shows as -1, so this counter is read as signed. 0x6062 shows as eight hex digits
    // and lights one CAN LED per set bit, bit n for node n + 1: bits 0, 3 and 29 give nodes 1, 4
    // and 30, and node 2 stays dark.
    Set32LowFirst(0x6066, 0xFFFFFFFF);
    Set32LowFirst(0x6062, 0x20000009);
    // The speed is stored high word first and shown by its size, so -1200 becomes 1200.
    Set32HighFirst(0x6900, uint32_t(-1200));
    Set32LowFirst(0x6068, 70000);
    Set32LowFirst(0x606A, 65537);
    // Mask bit 0 turns on the dispenser reads, so the label counter at 0x6910, stored high word
    // first, reaches both the view and CamDispStatus.
    Set32LowFirst(0x63AC, 1);
    Set32HighFirst(0x6910, 100000);
    // Master and I/O window are both on, so 0x6068 and 0x606A are read into CamIOWords low word
    // first. 65537 is 0x00010001, which catches swapped halves.
    ASSERT_EQ(Poll({true, true, CamSubPlates}), 0);
    EXPECT_EQ(view.text["CAM_PRODUCT_ACTUAL_COUNTER"], "123456");
    EXPECT_EQ(view.text["CAM_PRODUCT_ACTUAL_COUNTER_MANUF"], "-1");
    EXPECT_EQ(view.text["CAM_CAN_NODESTATUS"], "20000009H");
    EXPECT_EQ(view.text["CAM_PRODUCT_SPEED"], "1200");
    EXPECT_EQ(CamIOWords.pulseActual, 70000u);
    EXPECT_EQ(CamIOWords.pulseLast, 65537u);
    EXPECT_EQ(view.text["CAM_DISP1_LABCNT"], "100000");
    EXPECT_EQ(CamDispStatus.labelCounter[0], 100000u);
    EXPECT_TRUE(view.led["CAN_NODE1"]);
    EXPECT_FALSE(view.led["CAN_NODE2"]);
    EXPECT_TRUE(view.led["CAN_NODE4"]);
    EXPECT_TRUE(view.led["CAN_NODE30"]);
    // The most negative speed has no positive signed twin: it still shows its size.
    Set32HighFirst(0x6900, 0x80000000u);
    ASSERT_EQ(Poll(), 0);
    EXPECT_EQ(view.text["CAM_PRODUCT_SPEED"], "2147483648");
}

TEST_F(CamPoll, MachineStatusHint)
{
    const QString crlf = "\r\n";
    struct Case {
        uint16_t word;
        bool master;
        const char* caption;
        QString hint;
    };
    // Bit 0 chooses Online or Offline, bit 9 chooses the Ready or NOT Ready line, and bit 15 adds
    // In Alarm to caption and hint, as 0x0203, 0x0202, 0x7200 and 0x8C01 show. Only the non-master
    // cases carry a Devices Present line. Hints are compared whole, so every separator, present or
    // absent, is part of the expected text.
    const Case cases[] = {
        {0x0000, false, "Offline", "Offline" + crlf + "Not all Devices Present" + crlf +
                                       "Plates and Dispensers NOT Ready for Production"},
        {0x0000, true, "Offline", "Offline" + crlf + "Plates and Dispensers NOT Ready for Production"},
        {0x0203, false, "Online", "Online" + crlf + "All Devices Present" + crlf +
                                      "Plates and Dispensers Ready for Production"},
        {0x0202, true, "Offline", "Offline" + crlf + "Filedbus Error" + crlf +
                                      "Plates and Dispensers Ready for Production"},
        {0x8C01, true, "Online,In Alarm",
         "Online" + crlf + "Plates and Dispensers NOT Ready for Production" +
             "Waiting Carousel Stop for Absolute Encoder Calibration" + crlf +
             "Waiting Carousel Start for Absolute Encoder Calibration" + crlf + crlf + "In Alarm"},
        {0x01FC, true, "Offline",
         "Offline" + crlf + "Missing Parameters" + crlf + "CAM Update Executed" + crlf +
             "Absolute Encoder Calibration Executed" + crlf + "Change Plate Procedure in Progress" + crlf +
             "Errors during Change Plate Procedure" + crlf + "Node Number Updated" + crlf + "Alarm Reset Executed" +
             crlf + "Plates and Dispensers NOT Ready for Production"},
        {0x7200, true, "Offline",
         "Offline" + crlf + "Plates and Dispensers Ready for Production" + "Absolute Encoder Not Calibrated!" +
             crlf + "Absolute Encoder Not Present or Not Working" + crlf +
             "Plate Incremental Encoder Test Executed" + crlf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const CamMachineStatusText s = CamMachineStatus(c.word, c.master);
        EXPECT_EQ(s.caption, c.caption);
        EXPECT_EQ(s.hint, c.hint);
    }
    // Through the poll, 0x6040 shows as four hex digits and its caption goes to the label. The
    // default conditions are non-master, so the hint carries the device line.
    src.regs[0x6040] = 0x00A1;
    ASSERT_EQ(Poll(), 0);
    EXPECT_EQ(view.text["CAM_KXR_STATUS"], "00A1H");
    EXPECT_EQ(view.text["CAM_KXR_STATUS_LABEL"], "Online");
    EXPECT_TRUE(view.hint["CAM_KXR_STATUS"].startsWith("Online\r\nNot all Devices Present"));
}

TEST_F(CamPoll, TextsOfStatesVisionAndWindows)
{
    // Hex texts are padded to the given width and are not cut when longer: 161 gives 00A1H, and
    // 0x123456 keeps all six digits.
    EXPECT_EQ(CamHexText(161, 4), "00A1H");
    EXPECT_EQ(CamHexText(0x123456, 4), "123456H");
    EXPECT_EQ(CamMachineStateText(0), "STOPPED");
    EXPECT_EQ(CamMachineStateText(4), "SYSTEM INIT");
    // Only states 0 to 4 have names; 5 falls outside them.
    EXPECT_EQ(CamMachineStateText(5), "Undefined!");
    // Vision hints list one name per set bit, joined by newlines with no trailing one. 0x0383 sets
    // bits 0, 1, 7, 8 and 9; bit 6 alone has no name and gives an empty text.
    EXPECT_EQ(CamVisionCommandHint(0x0383), "BOS_Present\nBOS_Settings\nNext_Step\nSpeed_B0\nSpeed_B1");
    EXPECT_EQ(CamVisionCommandHint(0x0040), "");
    EXPECT_EQ(CamVisionStatusHint(0x830C), "P1_Stored\nP12_Stored\nMove\nReached_Px");
    // Bit n stands for plate n + 1, and each number is followed by a space: 0x9 gives plates 1 and
    // 4, bit 29 gives plate 30, and bits 30 and 31 give nothing.
    EXPECT_EQ(CamPlatesText(0x9), "Plates #: 1 4 ");
    EXPECT_EQ(CamPlatesText(0xC0000000u), "Plates #: ");
    EXPECT_EQ(CamPlatesText(0x20000000u), "Plates #: 30 ");
}

TEST_F(CamPoll, PieAngles)
{
    struct Case {
        uint32_t position;
        int start;
    };
    // Values past a full turn (the register is 16 bits wide) still land on the circle.
    const Case cases[] = {{0, 90}, {99, 90}, {100, 91}, {26999, 359}, {27000, 0}, {35999, 89},
                          {36000, 90}, {63000, 0}, {65535, 25}};
    // The start is 90 plus position / 100 in integer division, taken modulo 360. 26999 gives 90 +
    // 269 = 359, 27000 wraps to 0, and 65535 gives 90 + 655 = 745, which is 25.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(CamPieAngle(c.position), c.start);
    }
    // CamPositionPoll makes the single read of 0x6051 and shows it in hundredths of a degree. It
    // draws a pie from the start angle to two degrees past it.
    src.regs[0x6051] = 35999;
    ASSERT_EQ(CamPositionPoll(src, view), 0);
    EXPECT_EQ(view.text["CAM_PLATE1_POSITION"], "359.99");
    EXPECT_EQ(view.pie["GIOSTRA_POS"], std::make_pair(89, 91));
    EXPECT_EQ(src.log, (std::vector<Read>{{0x6051, 1, false}}));
    // A failed read is passed on as 1.
    src.failAt = 0x6051;
    EXPECT_EQ(CamPositionPoll(src, view), 1);
}

// Plate n's status comes from the block at 0x6041 for plates 1 to 16 and from 0x6052 for plates 17
// on. 0x6062 marks present plates by bit n - 1, here plates 1 and 21.
TEST_F(CamPoll, AbsentPlatesShowZeroWhateverTheBoardSays)
{
    for (uint16_t i = 0; i < 16; ++i) {
        src.regs[uint16_t(0x6041 + i)] = 0x1111;
        src.regs[uint16_t(0x6052 + i)] = 0x2222;
    }
    Set32LowFirst(0x6062, 0x1 | 1u << 20);
    for (uint16_t i = 0; i < 32; ++i) {
        src.regs[uint16_t(0x6100 + i)] = 0x0080;
        src.regs[uint16_t(0x6120 + i)] = 12345;
        src.regs[uint16_t(0x64D8 + i)] = 777;
    }
    // Absent plates show and store zero status, info and position, though the board returns data
    // for every plate. Positions are hundredths: 12345 gives 123.45 and a pie from 90 + 123 = 213
    // to 215, while an absent plate's zero gives 90 to 92.
    ASSERT_EQ(Poll(), 0);
    EXPECT_EQ(view.text["CAM_PLATE1_STATUS"], "1111H");
    EXPECT_EQ(view.text["CAM_PLATE2_STATUS"], "0000H");
    EXPECT_EQ(view.text["CAM_PLATE21_STATUS"], "2222H");
    EXPECT_EQ(view.text["CAM_PLATE30_STATUS"], "0000H");
    EXPECT_EQ(view.text["CAM_PLATE1_POS"], "123.45");
    EXPECT_EQ(view.text["CAM_PLATE2_POS"], "0.00");
    EXPECT_EQ(view.pie["CAM_PLATE1_P"], std::make_pair(213, 215));
    EXPECT_EQ(view.pie["CAM_PLATE2_P"], std::make_pair(90, 92));
    EXPECT_EQ(CamPlateStatus[20], 0x2222u);
    EXPECT_EQ(CamPlateInfo[0], 0x80u);
    EXPECT_EQ(CamPlateInfo[1], 0u);
    EXPECT_EQ(CamPlatePos[20], 12345u);
    // Label lengths also keep the board's value only for present plates.
    EXPECT_EQ(CamPlateLabelLen[20], 777u);
    EXPECT_EQ(CamPlateLabelLen[29], 0u);
}

TEST_F(CamPoll, MachineMasterGroup)
{
    struct Case {
        bool master;
        uint16_t state;
        uint16_t outputs;
        const char *stateText, *dispensers, *infeed, *carousel;
    };
    // State 2 shows as RUNNING and 0 as STOPPED. The outputs word 0x1101 gives the dispensers from
    // bit 4, the infeed from bit 5 and the carousel from bit 6, as 0x70, 0x10 and 0x40 show.
    const Case cases[] = {
        {true, 2, 0x0070, "RUNNING", "ON", "RUN", "RUN"},
        {true, 7, 0x0010, "Undefined!", "ON", "STOP", "STOP"},
        {true, 0, 0x0040, "STOPPED", "OFF", "STOP", "RUN"},
    };
    for (const Case& c : cases) {
        // A new view per case, so every label checked comes from this case's poll.
        view = RecordingView{};
        src.regs[0x6485] = c.state;
        src.regs[0x1101] = c.outputs;
        ASSERT_EQ(Poll({c.master, false, CamSubPlates}), 0);
        EXPECT_TRUE(view.shown["GroupKXRMaster"]);
        EXPECT_EQ(view.text["LabelMachineState"], c.stateText);
        EXPECT_EQ(view.text["LabelDispensers"], c.dispensers);
        EXPECT_EQ(view.text["LabelInfeed"], c.infeed);
        EXPECT_EQ(view.text["LabelCarousel"], c.carousel);
    }
    view = RecordingView{};
    // Without master the group is hidden and its labels are not written at all.
    ASSERT_EQ(Poll({false, false, CamSubPlates}), 0);
    EXPECT_FALSE(view.shown["GroupKXRMaster"]);
    EXPECT_EQ(view.text.count("LabelMachineState"), 0u);
}

TEST_F(CamPoll, DispensersAndInverter)
{
    // Mask 0x0205 sets bits 0, 2 and 9: the LEDs of dispensers 1 and 3 and of the inverter light,
    // and dispenser 2 stays off. All five dispensers are still read, as DispenserPlan shows.
    Set32LowFirst(0x63AC, 0x0205);
    for (uint16_t d = 0; d < 5; ++d) {
        // Each register gets a value that carries its dispenser's number, so every check below
        // shows which register a field comes from and that dispenser d + 1 is index d.
        src.regs[uint16_t(0x6380 + 8 * d)] = uint16_t(0xC000 + d);
        src.regs[uint16_t(0x6381 + 8 * d)] = uint16_t(100 + d);
        src.regs[uint16_t(0x6384 + 8 * d)] = uint16_t(400 + d);
        src.regs[uint16_t(0x6385 + 8 * d)] = uint16_t(500 + d);
        src.regs[uint16_t(0x6386 + 8 * d)] = uint16_t(600 + d);
        src.regs[uint16_t(0x6387 + 8 * d)] = uint16_t(700 + d);
        src.regs[uint16_t(0x64B0 + d)] = uint16_t(d + 1);
        src.regs[uint16_t(0x64BA + 2 * d)] = uint16_t(900 + d);
    }
    src.regs[0x63A8] = 0xBEEF;
    ASSERT_EQ(Poll(), 0);
    EXPECT_TRUE(view.led["CAM_DISP1"]);
    EXPECT_FALSE(view.led["CAM_DISP2"]);
    EXPECT_TRUE(view.led["CAM_DISP3"]);
    EXPECT_TRUE(view.led["CAM_INV1"]);
    EXPECT_EQ(view.text["CAM_DISP_NODESTATUS"], "0205H");
    EXPECT_EQ(view.text["CAM_DISP2_STATUS"], "C001H");
    EXPECT_EQ(view.text["CAM_DISP5_ACTSPEED"], "104");
    EXPECT_EQ(view.text["CAM_INV1_STATUS"], "BEEFH");
    // labelLength comes from 0x6384, errorRegister from 0x6385, driveRegister from 0x6386,
    // alarmCode from 0x6387, inputs from 0x64B0 and phase from 0x64BA, each at the dispenser's
    // offset.
    EXPECT_EQ(CamDispStatus.labelLength[4], 404u);
    EXPECT_EQ(CamDispStatus.errorRegister[1], 501u);
    EXPECT_EQ(CamDispStatus.driveRegister[2], 602u);
    EXPECT_EQ(CamDispStatus.alarmCode[3], 703u);
    EXPECT_EQ(CamDispStatus.inputs[0], 1u);
    EXPECT_EQ(CamDispStatus.phase[4], 904u);

    // A mask of zero leaves the dispensers and the inverter as they were.
    view = RecordingView{};
    // Clearing the log keeps only this poll's reads.
    src.log.clear();
    Set32LowFirst(0x63AC, 0);
    ASSERT_EQ(Poll(), 0);
    EXPECT_EQ(src.log, BasePlan());
    EXPECT_EQ(view.text.count("CAM_DISP2_STATUS"), 0u);
    EXPECT_EQ(view.text.count("CAM_INV1_STATUS"), 0u);
    // The node status text is still written, now as 0000H, while the dispenser texts and
    // CamDispStatus keep their earlier content.
    EXPECT_EQ(view.text["CAM_DISP_NODESTATUS"], "0000H");
    EXPECT_EQ(CamDispStatus.labelLength[4], 404u);
}

TEST_F(CamPoll, VisionAndInfoPages)
{
    // Command 0x0232 sets bits 1, 4, 5 and 9, which give four hint names and tick the B1, B4 and
    // B5 boxes. Bits 8 and 9 together, here 2, choose the combo index.
    src.regs[0x6140] = 0x0232;
    // These are signed tenths, so 0xFFFB shows as -0.5. The angle at 0x6146 is in tenths too, with
    // 900 giving 90.0.
    src.regs[0x6141] = uint16_t(-5);
    src.regs[0x6142] = 7;
    src.regs[0x6146] = 900;
    src.regs[0x6147] = 0x8001;
    // 0x6149 is in hundredths, so 40000 shows as 400.00. 0x614C is in unsigned tenths, so 65535
    // gives 6553.5.
    src.regs[0x6149] = 40000;
    src.regs[0x614C] = 65535;
    // Every adjustment is first set to 0xFFFF, which shows as ----. Plates 1 and 2 then get -5 and
    // 25, shown as -0.5 and 2.5.
    for (uint16_t i = 0; i < 32; ++i)
        src.regs[uint16_t(0x6170 + i)] = uint16_t(-1);
    src.regs[0x6170] = uint16_t(-5);
    src.regs[0x6171] = 25;
    // Mask bit 1 marks plate 2 lime and leaves plate 1 plain.
    Set32LowFirst(0x6190, 0x2);
    ASSERT_EQ(Poll({false, false, CamSubVision}), 0);
    EXPECT_EQ(view.text["CAM_BOS_COMMAND"], "0232H");
    EXPECT_EQ(view.hint["CAM_BOS_COMMAND"], "BOS_Settings\nNew_Format_ACQ\nNew_Format_Validation\nSpeed_B1");
    EXPECT_TRUE(view.checked["CAM_BOS_CMD_B1"]);
    EXPECT_TRUE(view.checked["CAM_BOS_CMD_B4"]);
    EXPECT_TRUE(view.checked["CAM_BOS_CMD_B5"]);
    EXPECT_EQ(view.combo["CAM_BOS_CMD_B8_B9"], 2);
    EXPECT_EQ(view.text["CAM_BOS_OUT_ADJUST"], "-0.5");
    EXPECT_EQ(view.text["CAM_BOS_OUT_PLATE_NUM"], "7");
    EXPECT_EQ(view.text["CAM_BOS_ANGLE_ROT"], "90.0");
    EXPECT_EQ(view.hint["CAM_BOS_STATUS"], "BOS_Present");
    EXPECT_TRUE(view.led["CAM_BOS_COMM"]);
    EXPECT_EQ(view.text["CAM_BOS_ACTUAL_PLATE_POS"], "400.00");
    EXPECT_EQ(view.text["CAM_BOS_DELTA_PX"], "6553.5");
    EXPECT_EQ(view.text["CAM_PLATE_BOS_ADJ_1"], "-0.5");
    EXPECT_EQ(view.text["CAM_PLATE_BOS_ADJ_2"], "2.5");
    EXPECT_EQ(view.text["CAM_PLATE_BOS_ADJ_3"], "----");
    EXPECT_FALSE(view.lime["CAM_PLATE_BOS_ADJ_1"]);
    EXPECT_TRUE(view.lime["CAM_PLATE_BOS_ADJ_2"]);
    // The stored adjustment stays signed.
    EXPECT_EQ(CamPlateBosAdj[0], -5);

    // On the info page the last product counter is decimal, and each window shows as eight hex
    // digits and as a plate list. 0x6198 is shown raw, and 0x619A is in hundredths, 18000 giving
    // 180.00.
    src.mem[0x400000] = 321;
    src.mem[0x400004] = 0x9;
    src.mem[0x400008] = 0x20000000;
    src.regs[0x6198] = 1234;
    src.regs[0x619A] = 18000;
    ASSERT_EQ(Poll({false, false, CamSubInfo}), 0);
    EXPECT_EQ(view.text["CAM_LAST_PROD_DETECTED"], "321");
    EXPECT_EQ(view.text["CAM_PR_PROD_WINDOW"], "00000009H");
    EXPECT_EQ(view.text["CAM_PP_WIN_PLATES"], "Plates #: 1 4 ");
    EXPECT_EQ(view.text["CAM_NF_WIN_PLATES"], "Plates #: 30 ");
    EXPECT_EQ(view.text["CAM_NICK_FIND_WINDOW"], "20000000H");
    EXPECT_EQ(view.text["CAM_ABS_ENC_POS_DEBUG"], "1234");
    EXPECT_EQ(view.text["CAM_ENC_ZERO_POS_DEBUG"], "180.00");
}

TEST_F(CamPoll, FirstFailedReadEndsTheTick)
{
    // All plates are present and the first status block is set, so what the poll wrote before the
    // failure can be seen.
    Set32LowFirst(0x6062, 0xFFFFFFFF);
    for (uint16_t i = 0; i < 16; ++i)
        src.regs[uint16_t(0x6041 + i)] = 0x0101;
    // A stale value for plate 21 shows that a failed block leaves the stored array alone.
    CamPlateStatus[20] = 0x5555;
    // The second status block fails. The poll returns 1, clears CamUpdating, reads nothing after
    // it and keeps what the first block wrote.
    src.failAt = 0x6052;
    EXPECT_EQ(Poll(), 1);
    EXPECT_EQ(CamUpdating, 0);
    EXPECT_EQ(src.log.back(), (Read{0x6052, 16, false}));
    EXPECT_EQ(view.text["CAM_PLATE16_STATUS"], "0101H");
    EXPECT_EQ(view.text.count("CAM_PLATE17_STATUS"), 0u);
    EXPECT_EQ(CamPlateStatus[15], 0x0101u);
    EXPECT_EQ(CamPlateStatus[20], 0x5555u);
    // A failing memory peek ends it as well.
    src = FakeSource{};
    src.failAt = 0x400004;
    EXPECT_EQ(Poll({false, false, CamSubInfo}), 1);
    EXPECT_EQ(src.log.back(), (Read{0x400004, 4, true}));
}

} // namespace
