#include "sim/BoardProfiles.h"

#include "sim/ArrayMemory.h"
#include "sim/BoardServices.h"
#include "sim/DigitalIO.h"
#include "sim/DisplayText.h"
#include "sim/NvramFlash.h"
#include "sim/ErrorLogs.h"
#include "sim/EventRing.h"
#include "sim/RtcRegisters.h"
#include "sim/TaskBlocks.h"
#include "sim/SimUnit.h"
#include "sim/VariableMirror.h"
#include "sim/boardcfg/ConfigArea.h"
#include "sim/labelling/LabellingMachine.h"
#include "sim/winding/TwHead.h"
#include "sim/winding/TwLive.h"
#include "sim/winding/TwLoadCell.h"
#include "sim/canopen/CanNetwork.h"
#include "sim/drive/DriveScope.h"
#include "sim/carousel/CarouselMachine.h"
#include "sim/calib/CarouselCalibration.h"
#include "sim/carstatus/CarouselStatus.h"
#include "sim/firmware/FirmwareBoot.h"
#include "sim/qmz/QmzMachineCode.h"
#include "sim/xol/XolFunctionalTest.h"
#include "sim/xol/XolMotors.h"

namespace {

// Plain registers: they hold what was last written, nothing else.
void PlainBoard(SimUnit&) {}

// The digital I/O registers and the variables' second register map, which
// the terminal's I/O watch and watch list read.
void AddWatchedRegisters(SimUnit& unit)
{
    unit.AddBehaviour(SimDigitalIO::kFirst, SimDigitalIO::kLast, std::make_shared<SimDigitalIO>());
    unit.AddBehaviour(SimVariableMirror::kFirst, SimVariableMirror::kLast, std::make_shared<SimVariableMirror>());
}

// The board families. Their services are added here as they are simulated.
// Array memory: 65536 elements on the QMZ board, 49152 on the others. The QMZ
// board has its NVRAM with a flash copy too.
constexpr uint32_t kArrayElements = 49152;
constexpr uint32_t kQmzArrayElements = 65536;

void KxrBoard(SimUnit& unit)
{
    AddBoardServices(unit);
    SetConfigBlock(unit, unit.Board());
    AddWatchedRegisters(unit);
    AttachArrayMemory(unit, kArrayElements);
    AttachTaskBlocks(unit);
    AttachRtc(unit);
    AttachErrorLogRegisters(unit);
    AttachCanNetwork(unit, false);
    AttachFirmwareBoot(unit);
}

// A KXR board running the carousel labelling machine's program.
void CarouselBoard(SimUnit& unit)
{
    KxrBoard(unit);
    AttachCarousel(unit);
    AttachCarouselCalibration(unit);
    AttachCarouselStatus(unit);
}

void QmzBoard(SimUnit& unit)
{
    AddBoardServices(unit);
    SetConfigBlock(unit, unit.Board());
    AddWatchedRegisters(unit);
    AttachArrayMemory(unit, kQmzArrayElements);
    SetDisplayText(unit, "QMZ02  READY", "AUTO    0 PCS");
    // The NVRAM's flash commands share 0x2300-0x2301 with the array store (value 3).
    AttachNvramFlash(unit);
    AttachTaskBlocks(unit);
    AttachRtc(unit);
    FillQmzErrorLog(unit);
    AttachEventRing(unit);
    AttachCanNetwork(unit, true);
    AttachFirmwareBoot(unit);
    AttachQmzMachineCode(unit);
}

void Xol00ctBoard(SimUnit& unit)
{
    AddBoardServices(unit);
    SetConfigBlock(unit, unit.Board());
    AddWatchedRegisters(unit);
    AttachArrayMemory(unit, kArrayElements);
    AttachTaskBlocks(unit);
    AttachErrorLogRegisters(unit);
    AttachCanNetwork(unit, false);
}

// A KXR board running a labelling machine.
void LabellingBoard(SimUnit& unit)
{
    KxrBoard(unit);
    AttachLabellingMachine(unit);
}

// An XOL00CT board that runs a thread-winding head (the terminal offers the
// head's panel on XOL00CT boards): the head's registers take 0x0000-0x01FF,
// where other boards mirror the program's variables.
void TarvoBoard(SimUnit& unit)
{
    AddBoardServices(unit);
    SetConfigBlock(unit, "xol00ct");
    unit.AddBehaviour(SimDigitalIO::kFirst, SimDigitalIO::kLast, std::make_shared<SimDigitalIO>());
    AttachArrayMemory(unit, kArrayElements);
    AttachTaskBlocks(unit);
    AttachRtc(unit);
    AttachErrorLogRegisters(unit);
    AttachTwHead(unit);
    AttachTwLive(unit);
    AttachTwLoadCell(unit);
    // The thread-winding panel opens the board's functional test.
    AttachXolFunctionalTest(unit);
}

// An XOL00CT board driving its motors: the board plus the drive's feedback
// scope and gains, the motors' registers and the functional test.
void DriveBoard(SimUnit& unit)
{
    Xol00ctBoard(unit);
    SetConfigBlock(unit, "xol00ct");
    AttachDriveScope(unit);
    AttachFirmwareBoot(unit);
    AttachXolMotors(unit);
    AttachXolFunctionalTest(unit);
}

struct Profile {
    const char* name;
    void (*setUp)(SimUnit&);
};

constexpr Profile kProfiles[] = {
    {"plain", PlainBoard},
    {"kxr", KxrBoard},
    {"zdt", KxrBoard},
    {"yzk", KxrBoard},
    {"qmz", QmzBoard},
    {"carousel", CarouselBoard},
    {"xol00ct", Xol00ctBoard},
    {"labelling", LabellingBoard},
    {"tarvo", TarvoBoard},
    {"drive", DriveBoard},
};

const Profile* Find(const std::string& name)
{
    for (const Profile& p : kProfiles)
        if (name == p.name)
            return &p;
    return nullptr;
}

} // namespace

bool IsBoardProfile(const std::string& name)
{
    return Find(name) != nullptr;
}

std::vector<std::string> BoardProfileNames()
{
    std::vector<std::string> names;
    for (const Profile& p : kProfiles)
        names.emplace_back(p.name);
    return names;
}

bool ApplyBoardProfile(SimUnit& unit)
{
    const Profile* p = Find(unit.Board());
    if (!p)
        return false;
    p->setUp(unit);
    return true;
}
