// Each board register has one owner. For every board type, and for each
// machine program a KXR or XOL00CT board runs, the one list of the register
// ranges that the program's services use: the registers named in their
// headers and every board place of the parameter tables (carousel, labelling
// machine, thread-winding head). No two owners may use a register, except
// where the board itself shares it between two services: those shares are
// listed below, each with the reason. A new register (a parameter row, a
// service's constant) joins its owner's list; to find a free one, read the
// list of the board type and pick a range no owner holds.
#include "carousel/calib/CamCalibration.h"
#include "carousel/params/CamParamTable.h"
#include "carousel/params/CamRegisterMap.h"
#include "carousel/status/CamStatusCommands.h"
#include "config/canscan/CanScan.h"
#include "config/qmz/QmzMachine.h"
#include "ide/array/ArrayTransfer.h"
#include "link/BlockTransfer.h"
#include "link/BoardRegisters.h"
#include "panels/labelling/QptxDebug.h"
#include "panels/labelling/QptxSettings.h"
#include "panels/scope/FdbSample.h"
#include "panels/winding/TwParamTable.h"
#include "panels/winding/TwRegisters.h"
#include "panels/xol/XolDirCommands.h"
#include "panels/xol/XolTest.h"
#include "terminal/clock/BoardClock.h"
#include "terminal/history/BoardHistory.h"
#include "terminal/iowatch/IOWatch.h"
#include "terminal/nvram/Nvram.h"
#include "terminal/window/BoardDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct Owned {
    std::string owner; // the service
    std::string name;  // the register's name in its header, or the parameter's field
    uint16_t first;
    int count;
    uint16_t Last() const { return uint16_t(first + count - 1); }
};

#define REG(owner, reg, count) Owned{owner, #reg, uint16_t(reg), count}

using Map = std::vector<Owned>;

Map operator+(Map a, const Map& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Every board place of a parameter table, in the order of its read plan.
Map PlacesOf(const std::string& owner, const ParamTable& table)
{
    Map map;
    for (const ParamTransfer& t : table.Plan(TransferDirection::Read))
        map.push_back({owner, std::string(t.field->name), t.reg, t.count});
    return map;
}

// A register constant that a source file keeps to itself: its name and value
// as it writes them (the check over the sources below holds them to it).
#define LOCAL(owner, name, value, count) Owned{owner, #name, uint16_t(value), count}

// The services of every board type.
Map BoardServices()
{
    return {
        REG("memory window", kRegMemWidth, 1),
        REG("memory window", kRegMemAddress, 2),
        REG("memory window", kRegMemValue, 2),
        REG("command mailbox", kRegHostControl, 2),
        REG("command mailbox", kRegMailboxStatus, 2),
        REG("command mailbox", kRegCommandFrame, kMailboxFrameRegisters),
        REG("command mailbox", kRegReplyFrame, kMailboxFrameRegisters),
        REG("debugger", kRegProgramCounter, 2),
        REG("debugger", kRegBreakpoints, 4),
        REG("board status", kRegBoardStatus, 2),
        REG("identification", kRegFirmwareName, kFirmwareNameRegisters),
        REG("identification", kRegFirmwareIdent, kFirmwareIdentRegisters),
        REG("identification", kRegFirmwareChecksum, 1),
        REG("identification", kRegBootIdent, kBootIdentRegisters),
        REG("identification", kRegBootChecksum, 1),
        REG("identification", kRegApplicationName, 16),
        REG("block transfer", kRegBtWindow, 32),
        REG("block transfer", kRegBtOffset, 2),
        REG("block transfer", kRegBtBlockLength, 1),
        REG("block transfer", kRegBtCommand, 1),
        REG("block transfer", kRegBtStatus, 1),
        // The exchange waits longer for the answer to a write of these two.
        LOCAL("block transfer", kBlockCommandRegister, 0x4063, 1),
        LOCAL("array memory", kStoreCommandRegister, 0x2300, 2),
        REG("array memory", kArrayIndexRegister, 1),
        REG("array memory", kArrayValueRegister, 2),
        REG("array memory", kFlashCommandRegister, 2),
        // The download writes the variables' initial values.
        LOCAL("program variables", kRegIntVariables, 0x3100, 256),
        LOCAL("program variables", kRegRealVariables, 0x3200, 256),
        REG("I/O watch", kRegInputsB0, 1),
        REG("I/O watch", kRegOutputsB0, 1),
        REG("I/O watch", kRegInputsB1, 1),
        REG("I/O watch", kRegOutputsB1, 1),
        REG("I/O watch", kRegRisingB0, 1),
        REG("I/O watch", kRegRisingB1, 1),
        REG("I/O watch", kRegFallingB0, 1),
        REG("I/O watch", kRegFallingB1, 1),
        REG("I/O watch", kRegSimEnableB0, 1),
        REG("I/O watch", kRegSimEnableB1, 1),
        REG("I/O watch", kRegSimMaskB0, 1),
        REG("I/O watch", kRegSimMaskB1, 1),
        REG("I/O watch", kRegSimStateB0, 1),
        REG("I/O watch", kRegSimStateB1, 1),
        REG("CANopen scan", kCanBaudRegister, 1),
    };
}

Map BoardClock()
{
    return {
        REG("board clock", kRtcFlagsRegister, 1),   REG("board clock", kRtcControlRegister, 1),
        REG("board clock", kRtcSecondsRegister, 1), REG("board clock", kRtcMinutesRegister, 1),
        REG("board clock", kRtcHoursRegister, 1),   REG("board clock", kRtcDayRegister, 1),
        REG("board clock", kRtcMonthRegister, 1),   REG("board clock", kRtcYearRegister, 1),
    };
}

Map ErrorLog()
{
    return {REG("error log", kErrorLogRegister, 66)};
}

// The XOL00 functional test, on the XOL00CT board and the thread-winding head.
Map XolFunctionalTest()
{
    return {
        REG("XOL00 functional test", kXolTestActivateReg, 2),
        REG("XOL00 functional test", kXolTestResultReg, 2),
        REG("XOL00 functional test", kXolTestCommandReg, 2),
        REG("XOL00 functional test", kXolTestFirstStatusReg, 2),
        REG("XOL00 functional test", kXolAnalogOutReg, 2),
        REG("XOL00 functional test", kXolAnalogInRegs[0], 6),
    };
}

Map KxrBoard()
{
    return BoardServices() + BoardClock() + ErrorLog();
}

Map XolBoard()
{
    return BoardServices() + ErrorLog() + XolFunctionalTest() + Map{
        REG("XOL00 direct commands", kXolFeedbackSettingsReg, 2),
        REG("XOL00 direct commands", kXolCommandCodeReg, 1),
        REG("XOL00 direct commands", kXolCommandStepsReg, 2),
        REG("XOL00 direct commands", kXolCommandGoReg, 1),
        REG("scope", kScopeBlockRegister, kScopeBlockRegisters),
    };
}

Map QmzBoard()
{
    return BoardServices() + BoardClock() + Map{
        REG("event history", kEventClearRegister, 1),
        REG("NVRAM", kNvramStoreRegister, 2),
        REG("NVRAM", kNvramRestoreRegister, 2),
        REG("board display", kRegBoardDisplay, kBoardDisplayRegisters),
        REG("QMZ machine", kQmzMachineCodeRegister, 2),
        REG("QMZ machine", kQmzStoreRegister, 2),
    };
}

Map CarouselBoard()
{
    return KxrBoard() + PlacesOf("carousel parameters", CamParamTable()) + Map{
        REG("carousel commands", kCamCommandWord, 1),
        REG("carousel commands", kCamMachineStatus, 1),
        REG("carousel commands", kCamCommitRegister, 1),
        REG("carousel commands", kCamStoreDispRegister, 1),
        REG("carousel commands", kCamFactoryRegister, 1),
        REG("carousel commands", kCamForceHoming, 1),
        REG("carousel commands", kCamForceNickFind, 1),
        REG("carousel commands", kCamResetPulseCounter, 1),
        LOCAL("carousel commands", kResetDispCounter, 0x6482, 1),
        LOCAL("carousel commands", kResetProdCounter, 0x648B, 1),
        LOCAL("carousel commands", kVisionCommand, 0x6140, 1),
        // The board's version text, which sets the angle unit.
        LOCAL("identification", kVersionTextRegister, 0x40A4, 16),
        REG("carousel calibration", kCamInhibitBus, 1),
        REG("carousel calibration", kCamZeroCommand, 1),
        REG("carousel calibration", kCamZeroState, 1),
        REG("carousel calibration", kCamCarouselPosition, 1),
        REG("carousel calibration", kCamAbsEncState, 1),
        REG("carousel calibration", kCamAbsEncActual, 1),
        REG("carousel calibration", kCamIncEncActual, 1),
        LOCAL("carousel status", kMachineStatus, 0x6040, 1),
        LOCAL("carousel status", kInputs, 0x1100, 1),
        LOCAL("carousel status", kOutputs, 0x1101, 1),
        LOCAL("carousel status", kPulseActual, 0x6068, 2),
        LOCAL("carousel status", kPulseLast, 0x606A, 2),
        LOCAL("carousel status", kMachineState, 0x6485, 1),
        LOCAL("carousel status", kProductCustomer, 0x6064, 2),
        LOCAL("carousel status", kProductMaker, 0x6066, 2),
        LOCAL("carousel status", kPlateNodes, 0x6062, 2),
        LOCAL("carousel status", kProductSpeed, 0x6900, 2),
        LOCAL("carousel status", kDataSource, 0x60C7, 1),
        LOCAL("carousel status", kInhibitBus, 0x60D8, 1),
        LOCAL("carousel status", kPlateStatusFirst, 0x6041, 16),
        LOCAL("carousel status", kPlateStatusSecond, 0x6052, 16),
        LOCAL("carousel status", kPlateInfo, 0x6100, 32),
        LOCAL("carousel status", kPlatePos, 0x6120, 32),
        LOCAL("carousel status", kPlateLabelLen, 0x64D8, 32),
        LOCAL("carousel status", kDispenserNodes, 0x63AC, 2),
        LOCAL("carousel status", kInverterStatus, 0x63A8, 1),
        LOCAL("carousel status", kCarouselPosition, 0x6051, 1),
    };
}

Map LabellingBoard()
{
    return KxrBoard() + PlacesOf("labelling settings", QptxParams()) + Map{
        REG("labelling settings", kQptxPresenceRegister, 1),
        REG("labelling settings", kQptxSeparatorRegister, 1),
        REG("labelling settings", kQptxCloseGateRegister, 1),
        REG("labelling settings", kQptxOpenGateRegister, 1),
        REG("labelling settings", kQptxCommandRegister, 1),
        REG("labelling settings", kQptxApplyRegister, kQptxUnits),
        REG("labelling debug", kQptxDebugStartRegister, 1),
        REG("labelling debug", kQptxGateRegister, 1),
        REG("labelling debug", kQptxEjectRegister, kQptxHeads),
        REG("labelling debug", kQptx3RollManualRegister, 1),
        REG("labelling debug", kQptxSeparatorManualRegister, 1),
        LOCAL("labelling debug", kAlarmWordARegister, 4, 2),
        LOCAL("labelling debug", kMachineStateRegister, 8, 2),
        LOCAL("labelling debug", kAlarmWordBRegister, 12, 2),
        LOCAL("labelling debug", kCanNodesRegister, 0x3720, 1),
        LOCAL("labelling debug", kRemoteInputsRegister, 0x6138, 1),
        LOCAL("labelling debug", kRemoteOutputsRegister, 0x6139, 1),
        LOCAL("labelling debug", kBoardInputsRegister, 0x1100, 1),
        LOCAL("labelling debug", kBoardOutputsRegister, 0x1101, 1),
    };
}

// The thread-winding head, an XOL00CT board (the terminal offers its panel
// there): its parameter table from 0x3300, its live values (two registers
// each) from 0 on, and the functional test its panel opens.
Map ThreadWindingBoard()
{
    const char* live = "thread-winding live";
    const char* params = "thread-winding parameters";
    Map map = BoardServices() + ErrorLog() + XolFunctionalTest() + Map{
        REG(live, kTwRegCommand, 2),         REG(live, kTwRegCan2, 2),          REG(live, kTwRegRxCommand, 2),
        REG(live, kTwRegRaTarget, 2),        REG(live, kTwRegRasSx, 2),         REG(live, kTwRegRasDx, 2),
        REG(live, kTwRegBobbinDiam, 2),      REG(live, kTwRegTxStatus, 2),      REG(live, kTwRegCaActual, 2),
        REG(live, kTwRegDoubleStrokes, 2),   REG(live, kTwRegFwProfAmp, 2),     REG(live, kTwRegBwProfAmp, 2),
        REG(live, kTwRegRulloFreq, 2),       REG(live, kTwRegRoccaSpeed, 2),    REG(live, kTwRegRaActual, 2),
        REG(live, kTwRegHeadCommand, 2),     REG(live, kTwRegHeadStatus, 2),    REG(live, kTwRegHeadAlarms, 2),
        REG(live, kTwRegTargetPhase, 2),     REG(live, kTwRegActualPhase, 2),   REG(live, kTwRegSimulation, 2),
        REG(live, kTwRegCommandWord, 2),     REG(live, kTwRegM1Command, 2),     REG(live, kTwRegM1State, 2),
        REG(live, kTwRegDevices, 2),         REG(live, kTwRegYarnMeasure, 2),
        REG(live, kTwRegDriveFirst, 4 * kTwDriveStride),
        REG(live, kTwRegM3Position, 2),      REG(live, kTwRegM3Velocity, 2),    REG(live, kTwRegM4Position, 2),
        REG(live, kTwRegM4Velocity, 2),      REG(params, kTwRegWindingMode, 2), REG(params, kTwRegLoadCellCalibration, 2),
        REG(params, kTwTaperFirst, 2),       REG(params, kTwRatioFirst, 2),     REG(params, kTwLoadCellFirst, 2),
        REG(params, kTwCrossAngleMax, 2),    REG(params, kTwPulleyDiameter, 2), REG(params, kTwConeMaxDiameter, 2),
        REG(params, kTwTaperAngleSx, 2),     REG(params, kTwTaperAngleDx, 2),   REG(params, kTwWrappingRatio, 2),
        REG(params, kTwLayoutConfig, 2),     REG(params, kTwMachineType, 2),    REG(params, kTwMotorsConfig, 2),
        REG(params, kTwFeederConfig, 2),
    };
    for (const TwParamEntry& e : TwParamTable)
        if (e.reg != kTwEndRegister)
            map.push_back({params, "row", uint16_t(e.reg), int(e.count)});
    return map;
}

// Registers the board itself gives to two services, each with the reason.
struct Share {
    const char* owner;
    const char* other;
    uint16_t first, last;
};
const Share kShares[] = {
    // The error log's 66 registers overlay the block-transfer registers from
    // 0x4040 on; the board shows the log there only for the read of 0x4020.
    {"error log", "block transfer", 0x4040, 0x4061},
    // The board's one store command: 3 stores the arrays, 4 the NVRAM (and
    // 4 at 0x2302 restores it), 1 the QMZ machine code.
    {"array memory", "NVRAM", 0x2300, 0x2301},
    {"array memory", "QMZ machine", 0x2300, 0x2301},
    {"NVRAM", "QMZ machine", 0x2300, 0x2301},
    // The digital I/O words, which the carousel's status shows as well.
    {"I/O watch", "carousel status", kRegInputsB0, kRegOutputsB0},
    {"I/O watch", "labelling debug", kRegInputsB0, kRegOutputsB0},
    // The machine's status word: the commands test its Online bit, the poll shows it.
    {"carousel commands", "carousel status", kCamMachineStatus, kCamMachineStatus},
    // The PLC bus inhibit: the calibration sets it, the poll shows it.
    {"carousel calibration", "carousel status", kCamInhibitBus, kCamInhibitBus},
    // The carousel position: the zero calibration shows it, as the poll does.
    {"carousel calibration", "carousel status", kCamCarouselPosition, kCamCarouselPosition},
};

bool Shared(const Owned& a, const Owned& b, uint16_t reg)
{
    for (const Share& s : kShares)
        if (reg >= s.first && reg <= s.last &&
            ((a.owner == s.owner && b.owner == s.other) || (a.owner == s.other && b.owner == s.owner)))
            return true;
    return false;
}

std::string Hex(uint16_t reg)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", unsigned(reg));
    return text;
}

// Each register used by two owners that do not share it, once per pair.
std::vector<std::string> TakenTwice(const Map& map)
{
    std::vector<std::string> clashes;
    for (size_t i = 0; i < map.size(); ++i)
        for (size_t j = i + 1; j < map.size(); ++j) {
            const Owned& a = map[i];
            const Owned& b = map[j];
            if (a.owner == b.owner || a.first > b.Last() || b.first > a.Last())
                continue;
            const uint16_t from = std::max(a.first, b.first), to = std::min(a.Last(), b.Last());
            for (uint32_t reg = from; reg <= to; ++reg)
                if (!Shared(a, b, uint16_t(reg))) {
                    clashes.push_back(Hex(uint16_t(reg)) + ": " + a.owner + " (" + a.name + ") and " + b.owner +
                                      " (" + b.name + ")");
                    break;
                }
        }
    return clashes;
}

struct BoardCase {
    const char* name;
    Map (*map)();
};

void PrintTo(const BoardCase& board, std::ostream* os) { *os << board.name; }

class BoardRegisters : public ::testing::TestWithParam<BoardCase> {};

TEST_P(BoardRegisters, EachRegisterHasOneOwner)
{
    const Map map = GetParam().map();
    ASSERT_GT(map.size(), 20u);
    for (const std::string& clash : TakenTwice(map))
        ADD_FAILURE() << clash;
}

INSTANTIATE_TEST_SUITE_P(Boards, BoardRegisters,
                         ::testing::Values(BoardCase{"Kxr", KxrBoard}, BoardCase{"Qmz", QmzBoard},
                                           BoardCase{"Xol00ct", XolBoard}, BoardCase{"Carousel", CarouselBoard},
                                           BoardCase{"Labelling", LabellingBoard},
                                           BoardCase{"ThreadWinding", ThreadWindingBoard}),
                         [](const auto& info) { return std::string(info.param.name); });

// The check itself: a register a second owner takes is found, a share is not.
TEST(BoardRegisterCheck, FindsARegisterTakenTwiceAndLetsAShareBe)
{
    const Map twice = {{"carousel status", "kDataSource", 0x60C7, 1}, {"carousel parameters", "NEW_ROW", 0x60C6, 2}};
    ASSERT_EQ(TakenTwice(twice).size(), 1u);
    EXPECT_EQ(TakenTwice(twice)[0], "0x60C7: carousel status (kDataSource) and carousel parameters (NEW_ROW)");
    const Map shared = {{"array memory", "store", 0x2300, 2}, {"NVRAM", "store", 0x2300, 4}};
    EXPECT_TRUE(TakenTwice(shared).empty());
    const Map beyond = {{"array memory", "store", 0x2300, 2}, {"NVRAM", "restore", 0x2301, 3}};
    EXPECT_TRUE(TakenTwice(beyond).empty()) << "0x2302 is the NVRAM's alone";
}

// The check over the sources, so that no register escapes the lists: every
// 16-bit constant of the program's folders that is a register is named in
// the list of a board type, with the value its source gives it; the others
// (values, bits, signatures, offsets) are named here.
const std::set<std::string> kNotRegisters = {
    "kFreeBreakpoint", "kWidth", "kKxrSignature", "kQmzSignature", "kXolSignature", "kBuiltInTransmissionType",
    "kDriveObject", // a CANopen object of the drives
    "kCamVariantZdtValue", "kCamZeroStart", "kCamZeroStore", "kCamZeroAbort", "kCamZeroStoreAsked", "kWordWidth",
    "kKeptBits", "kTorqueLimitBit", "kCalibrationMomentBit", "kCalibrationKindBit", "kSensorBits",
    "kQptxPresenceWritten", "kRestoreDefaults", "kAlarmReset", "kPistonBit", "kStartBit", "kGateOpenBit",
    "kScopeBlockRegisters", "kTwDriveStride",
    "kStateOffset", // a drive's state within its block (kTwRegDriveFirst)
    "kEventClearCommand", "kTaskTimeNotMeasured", "kRtcSetMode", "kRtcRunMode", "kMsgSignature", "kMsgNoText",
};

struct SourceConstant {
    std::string file;
    std::string name;
    uint16_t value;
};

std::vector<SourceConstant> SourceConstants()
{
    static const std::regex constant(R"(constexpr\s+uint16_t\s+(k\w+)\s*=\s*(0x[0-9A-Fa-f]+|[0-9]+)\s*;)");
    std::vector<SourceConstant> found;
    const std::filesystem::path root(MORVAN_SOURCE_DIR);
    for (const char* folder : {"link", "config", "carousel", "panels", "terminal", "ide", "app", "platform"})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".h" && ext != ".cpp")
                continue;
            std::ifstream in(entry.path());
            std::string line;
            while (std::getline(in, line))
                if (std::smatch m; line.find("constexpr") != std::string::npos && std::regex_search(line, m, constant))
                    found.push_back({std::filesystem::relative(entry.path(), root).string(), m[1].str(),
                                     uint16_t(std::stoul(m[2].str(), nullptr, 0))});
        }
    return found;
}

Map EveryBoardType()
{
    return KxrBoard() + QmzBoard() + XolBoard() + CarouselBoard() + LabellingBoard() + ThreadWindingBoard();
}

TEST(BoardRegisterLists, EveryRegisterConstantOfTheSourcesIsInTheListOfItsBoardType)
{
    const std::vector<SourceConstant> constants = SourceConstants();
    ASSERT_GT(constants.size(), 100u);
    const Map map = EveryBoardType();
    for (const SourceConstant& c : constants) {
        if (kNotRegisters.count(c.name))
            continue;
        const bool listed = std::any_of(map.begin(), map.end(), [&](const Owned& o) {
            return o.name == c.name && o.first == c.value;
        });
        EXPECT_TRUE(listed) << c.file << ": " << c.name << " = " << Hex(c.value)
                            << " is in the register list of no board type (or with another value)";
    }
    // A constant of the lists that no source holds any more.
    for (const Owned& o : map) {
        const bool constantName = o.name.size() > 1 && o.name[0] == 'k' &&
                                  std::isupper(static_cast<unsigned char>(o.name[1])) &&
                                  o.name.find('[') == std::string::npos;
        if (!constantName)
            continue;
        EXPECT_TRUE(std::any_of(constants.begin(), constants.end(), [&](const SourceConstant& c) {
            return c.name == o.name && c.value == o.first;
        })) << o.owner << ": " << o.name << " = " << Hex(o.first) << " is in no source";
    }
}

// A share that no two owners need is no exception to keep.
TEST(BoardRegisterLists, EveryShareIsNeeded)
{
    const Map map = EveryBoardType();
    const auto holds = [&](const char* owner, const Share& s) {
        return std::any_of(map.begin(), map.end(),
                           [&](const Owned& o) { return o.owner == owner && o.first <= s.last && s.first <= o.Last(); });
    };
    for (const Share& s : kShares)
        EXPECT_TRUE(holds(s.owner, s) && holds(s.other, s)) << s.owner << " and " << s.other << " at " << Hex(s.first);
}

} // namespace
