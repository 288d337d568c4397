// morvan-sim: the simulated board as a program of its own, for running Morvan
// against it by hand and for tests that want a separate process.
#include "sim/BoardProfiles.h"
#include "sim/BoardServices.h"
#include "sim/CommandInterpreter.h"
#include "sim/DigitalIO.h"
#include "sim/SimBoard.h"
#include "sim/boardcfg/ConfigArea.h"
#include "sim/winding/TwHead.h"
#include "sim/winding/TwLoadCell.h"
#include "sim/xol/XolFunctionalTest.h"
#include "sim/canopen/CanNetwork.h"
#include "sim/carousel/CarouselMachine.h"
#include "sim/calib/CarouselCalibration.h"
#include "sim/qmz/QmzMachineCode.h"
#include "sim/firmware/FirmwareBoot.h"

#include <csignal>
#include <pthread.h>
#include <signal.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The --help text, printed as is. Options only take effect on the board types whose behaviours
// they adjust.
const char kUsage[] =
    "Usage: morvan-sim [options]\n"
    "A simulated KXR-family board: a Modbus slave (functions 3 and 16, and what\n"
    "libmodbus answers besides) on loopback TCP and on a pseudo-terminal.\n"
    "\n"
    "Ports:\n"
    "  --tcp PORT           Modbus TCP on 127.0.0.1:PORT (0 = a free port; default 0)\n"
    "  --no-tcp             no TCP server\n"
    "  --no-pty             no pseudo-terminal\n"
    "  --com-link PATH      make PATH a symbolic link to the pseudo-terminal, e.g.\n"
    "                       ~/.local/share/ZUNA/COM5 so that Morvan's COM5 is this board\n"
    "  On start the program prints \"tcp 127.0.0.1:PORT\", \"pty /dev/pts/N\" and\n"
    "  \"ready\", one per line. The pseudo-terminal serves any baud rate; the other\n"
    "  side may close and reopen it at will. With --log, \"baud N\" tells each baud\n"
    "  rate that the other side sets.\n"
    "\n"
    "Board:\n"
    "  --unit N             host unit N (1..127); may be repeated; default 1.\n"
    "                       Unit 0 is a broadcast: executed, never answered. Requests\n"
    "                       for units not hosted are ignored.\n"
    "  --board TYPE         board type of the units: plain, kxr, zdt, yzk, qmz, xol00ct,\n"
    "                       labelling, tarvo, drive or carousel (default plain); zdt\n"
    "                       and yzk are KXR-family boards, labelling a KXR board running\n"
    "                       a labelling machine, tarvo an XOL00CT board running a\n"
    "                       thread-winding head, drive an XOL00CT board with its motor\n"
    "                       drive, carousel a KXR board running the carousel program\n"
    "  --set UNIT:REG=VAL   preset a register (numbers in C notation: 0x4000=0x0400)\n"
    "\n"
    "Faults (N = how many requests, or \"always\"; default 1):\n"
    "  --no-reply [N]       neither execute nor answer\n"
    "  --bad-crc [N]        answer with a wrong CRC (RTU)\n"
    "  --exception CODE[:N] answer with Modbus exception CODE\n"
    "  --other-unit ID[:N]  answer as unit ID (0: the request's unit + 1)\n"
    "  --wrong-count [N]    a read reply's byte count 2 less (a write reply's count 1 more)\n"
    "  --delay MS[:N]       answer MS milliseconds late\n"
    "  --noise BYTES[:N]    RTU: BYTES bytes of line noise right after the request,\n"
    "                       ahead of its reply (late with --delay, while the board\n"
    "                       already hears the next request and its noise)\n"
    "  --drop [N]           close the TCP connection instead of answering\n"
    "  --silent-after N     answer the first N requests, then neither execute nor\n"
    "                       answer any until the signal SIGUSR1 (a board that hangs\n"
    "                       in the middle of a transfer)\n"
    "  --register REG       the faults given after this apply only to requests\n"
    "                       whose first register is REG (-1: to every request)\n"
    "  --echo               echo every byte received on the pseudo-terminal\n"
    "                       (the local echo of a half-duplex RS-422 line)\n"
    "  --line-time          answer on the pseudo-terminal as late as a serial line\n"
    "                       at the baud rate set there would: the request's bytes,\n"
    "                       then the reply's, at 10 bits each\n"
    "\n"
    "Board services (board types kxr, zdt, yzk, qmz, xol00ct, drive):\n"
    "  --boot-mode          the board runs its boot code\n"
    "  --old-boot           the board runs its boot code, a boot of version 1\n"
    "                       (\"KXR BOOT V 1.05\"), which cannot take an application\n"
    "  --no-ident           reads of the firmware identification text (0x4088) fail\n"
    "  --stuck-busy         the command mailbox never clears its busy bit\n"
    "  --not-ready [N]      the next N block-transfer opens leave the area not ready\n"
    "  --fail-after-block K every block command after the K-th block of a transfer fails\n"
    "  --erase-delay MS     an open (erase) is answered MS milliseconds late\n"
    "  --block-delay MS     each block write is answered MS milliseconds late\n"
    "  --config-block TYPE  the configuration block (area 0x04) the board holds: one\n"
    "                       of the family kxr, qmz or xol00ct, or empty (all zero);\n"
    "                       default: the board's own family\n"
    "\n"
    "Firmware update (board types kxr, zdt, yzk, qmz, xol00ct): the open of the\n"
    "firmware area (command 0x0101) erases the firmware; the boot code of the kxr\n"
    "and qmz boards then talks at 57600 baud on the serial line: the open's reply\n"
    "is lost when it came at another rate, and frames sent at any other rate are\n"
    "not understood (\"wrong speed\" in the log) until the board restarts. The\n"
    "end command (0x0100) is answered, then the board restarts: it answers\n"
    "nothing (and drops TCP connections) for 2 s (6 s on zdt, yzk and qmz boards,\n"
    "whose new firmware is activated), then runs the new firmware at any rate.\n"
    "  --restart-ms MS      the restart takes MS milliseconds (0: at once)\n"
    "\n"
    "Board program (board types kxr, qmz, xol00ct): a demo program of six\n"
    "instructions that counts variable 0 (V0 := 0; V0 := V0 + 1; V128 := V128 + 0.5;\n"
    "%MW1A0 := V0; IF V0 < 1000 THEN 1 ELSE 5; JMP 0). While it runs, every read\n"
    "of the status registers executes the next instruction; a breakpoint stops it\n"
    "with a BREAK reply, a failing instruction with an ERROR reply.\n"
    "  Start (JMP 0, 0)     runs from code index 0; reply ERROR 0 (system ready)\n"
    "  Step (JMP -1, 1)     executes one instruction; reply TRACE with the next\n"
    "                       code index (LIST of the instruction first when tracing)\n"
    "  Continue (JMP -1, 0) runs on from the program counter; reply ERROR 0\n"
    "  BREAK                stops; reply BREAK with the program counter\n"
    "  SYSTEM_RESET         stops at 0, frees the breakpoints; reply ERROR 0\n"
    "  PRINT, SET, ADD..AND on variables, objects, memory; TRACE(1/0) tracing on/off;\n"
    "  any other command    ERROR 9 (not recognised command)\n"
    "  --run                the program runs from code index 0 at start\n"
    "  --trace              tracing on at start: a LIST reply per instruction\n"
    "  --steps-per-read N   instructions executed per status read (default 1)\n"
    "\n"
    "Digital I/O (board types kxr, qmz, xol00ct): registers 0x1100-0x110D, two\n"
    "banks of 16 inputs and 16 outputs with edge latches and input simulation.\n"
    "  --inputs B0[:B1]     the wired inputs of bank 0 (and bank 1), as numbers\n"
    "\n"
    "Thread-winding head (board type tarvo): parameters 0x3300-0x37D7 (two\n"
    "registers each, high half first), commands at 0..1 (2 factory defaults,\n"
    "3 store), registers 64..65 non-zero while the defaults are restored.\n"
    "Live registers: head command 64..65 (bit 0 power, 1 run, 15 alarm reset)\n"
    "with its status 66..67, command word 76..77 echoed at 4..5 with the status\n"
    "word 14..15, M1 command 78..79 giving the M1 state 80..81, devices 82..83;\n"
    "drives 5..8 at 96 + 24 (n - 5): command bits 0 power, 1 enable, 2/3 jog,\n"
    "4..6 moves, 15 alarm reset; velocity, position, state, drive and error\n"
    "registers answer them (simulation flags 74..75 bits 5..8).\n"
    "  --tw-defaults-polls N  reads of 64..65 that see the head busy after the\n"
    "                       defaults command (default 2; \"always\": never done)\n"
    "The load-cell calibration (0x379C-0x379D) takes only its guard; the board\n"
    "also has the XOL00 functional test (see below).\n"
    "  --load-cell-guard N  the calibration's guard (default 0x4C43414C)\n"
    "\n"
    "CANopen master (board types kxr, qmz, xol00ct): the remote SDO blocks\n"
    "(0x200-0x209, QMZ 0x210-0x219) and the CAN baud register 0x30A0 (0 125K,\n"
    "1 250K, 2 500K, 3 1000K; default 2). Nodes answer at their own baud rate\n"
    "(500K) only. Default network: drives of the maker at 3 and 34, an I/O\n"
    "module of another maker at 5, an encoder without a vendor id at 12.\n"
    "  --no-can-nodes       an empty network (before the options below)\n"
    "  --can-drive ID       one of the maker's drives (device type 0x20192, vendor\n"
    "                       0x29A, node id 0x4000.07, baud code 0x4000.08, values)\n"
    "  --can-node ID:TYPE[:VENDOR]  a node with that device type (and vendor id)\n"
    "  --can-node-baud ID:B the node answers only at baud code B\n"
    "  --can-mute ID        the node never answers (the board reports failure)\n"
    "  --can-baud B         the board's CAN baud code\n"
    "  --drive-guards N:B   the guard bytes the drives want in the high byte of a\n"
    "                       node-id and a baud write (default 0x5A:0xA5)\n"
    "  --sdo-busy           the response block never leaves busy\n"
    "  --sdo-leftover       the response block starts with an unacknowledged done\n"
    "  --no-sdo             no SDO blocks (firmware before V1.07): refused\n"
    "  --no-can-baud        no baud register (firmware before V1.15): refused\n"
    "\n"
    "Motor drive (board type drive): the feedback scope block 0x2440-0x2478 takes\n"
    "a sample every 4 ms from fixed waveforms and hands the four newest over at\n"
    "each read (older ones are dropped); writes of 0x2440 (0 = end of run, 0x0200\n"
    "= high link speed) are printed with --log; the gains at 0x2800-0x281F.\n"
    "The XOL00 motors M1 (0x1400-0x1426), M3 (0x1000-0x1026) and M4 (0x1300-0x1326)\n"
    "with their drive, error and control registers take the commands of\n"
    "0x4101-0x4105; setting bit 2 of a control register clears the motor's errors.\n"
    "The functional test (0x3800-0x3837) starts with the activation guard\n"
    "0x54455354 at 0x3800 and takes one step per read of 0x3802; 1 at 0x3804\n"
    "repeats it, the guard 0x44454641 there restores the motors' start values.\n"
    "Test 8 fails (no RS485 loop-back).\n"
    "  --xol-guards A:D     the test's activation and factory-defaults guards\n"
    "                       (default 0x54455354:0x44454641)\n"
    "\n"
    "Carousel machine (board type carousel): the parameter map's registers start\n"
    "with the factory set; bit 0 of the command word 0x6000 shows in the machine\n"
    "status 0x6040 (Online; preset it with --set 1:0x6040=1); 1 written to 0x60D9,\n"
    "0x648A or 0x60DA stores the set, stores the dispenser part or restores the\n"
    "factory set. The application name is \"CAROUSEL V3.05\" (angles in tenths).\n"
    "  --no-network         the board has no network registers 0x3A80-0x3A85\n"
    "                       (their reads and writes are refused)\n"
    "Its calibrations: 1 written to 0x60DD starts the machine zero (state 0x60DE:\n"
    "1 while the carousel turns, 2 after --zero-turn-reads reads of the state),\n"
    "2 stores the position 0x6051 (0..36000, else state 3), 0xFFFF aborts; bit 2\n"
    "of 0x6000 runs the absolute-encoder calibration (state 0x6197, one step per\n"
    "read, values 0x6198 and 0x6199) until the bit is cleared.\n"
    "  --zero-turn-reads N  reads of 0x60DE that see the carousel turn (default 4)\n"
    "  --no-abs-encoder     the absolute-encoder calibration stops at state 3\n"
    "\n"
    "QMZ machine code (board type qmz): registers 80-81 (high half first) hold\n"
    "the machine code, 1000 + the machine model's row (0: never configured); 1\n"
    "written to 0x2300-0x2301 stores the board's settings, the code among them.\n"
    "  --qmz-machine CODE   the machine code the board holds at start\n"
    "\n"
    "Other:\n"
    "  --log                print every request on standard output\n"
    "  --help               this text\n";

// Written only by the signal handlers and read by the main loop; volatile sig_atomic_t is the type
// a handler may set.
volatile std::sig_atomic_t g_stop = 0;
volatile std::sig_atomic_t g_answerAgain = 0;
// SIGINT, SIGTERM and SIGHUP end the main loop. SIGUSR1 only raises a flag, and the main loop then
// calls AnswerAgain, so no board call runs inside a handler.
void OnSignal(int) { g_stop = 1; }
void OnAnswerAgain(int) { g_answerAgain = 1; }

// strtol with base 0 takes decimal, 0x hexadecimal and leading-0 octal, so "010" is 8 and "0x10"
// is 16. The whole text must be used up. The empty check is needed because strtol leaves end at
// the start of an empty text, where *end is already '\0'.
bool ParseNumber(const std::string& text, long& value)
{
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 0);
    return !text.empty() && end && *end == '\0';
}

// "N", "always" or nothing (1).
bool ParseCount(const char* text, int& count)
{
    // No count given means once; "always" maps to SimFaultSpec::kAlways and a negative count is
    // refused.
    if (!text) {
        count = 1;
        return true;
    }
    if (std::strcmp(text, "always") == 0) {
        count = SimFaultSpec::kAlways;
        return true;
    }
    long n = 0;
    if (!ParseNumber(text, n) || n < 0)
        return false;
    count = int(n);
    return true;
}

// "VALUE[:N]".
bool ParseValueCount(const std::string& text, int& value, int& count)
{
    // Without a colon, find gives npos, substr takes the whole text and the count defaults to 1.
    // So "3" is value 3 once and "3:always" is value 3 always, while "3:" fails because an empty
    // count does not parse.
    const size_t colon = text.find(':');
    long v = 0;
    if (!ParseNumber(text.substr(0, colon), v))
        return false;
    value = int(v);
    return ParseCount(colon == std::string::npos ? nullptr : text.c_str() + colon + 1, count);
}

// One --set, holding unit, register and value. Only the register is range-checked; the value is
// cut to 16 bits when applied, so -1 becomes 0xFFFF.
struct Preset {
    int unit;
    int reg;
    int value;
};

// Everything the command line sets. The -1 fields mean the option was not given, so the board
// type's own value stays; the other defaults match the usage text.
struct Options {
    SimPorts ports;
    std::vector<int> units;
    std::string board = "plain";
    std::vector<Preset> presets;
    std::vector<SimFaultSpec> faults;
    std::string comLink;
    SimServiceFaults services;
    bool run = false;
    bool trace = false;
    int stepsPerRead = 1;
    bool echo = false;
    bool lineTime = false;
    bool log = false;
    bool noNetwork = false;
    int zeroTurnReads = 4;
    bool noAbsEncoder = false;
    long inputs[2] = {0, 0};
    std::string configBlock;
    int twDefaultsPolls = 2;
    bool noCanNodes = false;
    std::vector<SimCanNode> canNodes;
    std::vector<std::pair<int, int>> canNodeBauds;
    std::vector<int> canMute;
    int canBaud = -1;
    int guards[2] = {-1, -1};
    long xolGuards[2] = {-1, -1};
    long loadCellGuard = -1;
    SimSdoFaults sdo;
    int restartMs = -1; // the board type's own
    long qmzMachine = -1; // the board's own
    int silentAfter = -1; // -1: never silent
};

// "A:B" as two numbers, B optional (then -1).
bool ParsePair(const char* text, long& a, long& b)
{
    // A null text parses as empty and fails. "5" gives a = 5 and b = -1, "5:7" gives b = 7, and
    // "5:x" fails.
    const std::string s = text ? text : "";
    const size_t colon = s.find(':');
    b = -1;
    return ParseNumber(s.substr(0, colon), a) && (colon == std::string::npos || ParseNumber(s.substr(colon + 1), b));
}

// Prints the message to standard error and returns exit status 2, so each option branch can return
// it directly.
int Fail(const std::string& what)
{
    std::fprintf(stderr, "morvan-sim: %s (see --help)\n", what.c_str());
    return 2;
}

// Returns 0 to run, 1 after --help, 2 on a bad option.
int ParseOptions(int argc, char** argv, Options& o)
{
    // Options are read left to right, and list options accumulate. Each fault option records the
    // --register filter in force when it is parsed, so "--register 0x4000 --delay 100" filters
    // only that delay, and a later "--register -1" lifts the filter for the faults after it.
    int onlyRegister = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
        // A following argument that does not start with '-' counts as this option's optional
        // value. So "--no-reply --bad-crc" gives --no-reply a count of 1, while "--no-reply x"
        // consumes x and fails.
        const bool nextIsValue = next && next[0] != '-';
        // value() takes the next argument whatever it looks like, so a required value may begin
        // with '-'. At the end of the arguments it returns null without moving i.
        const auto value = [&]() -> const char* { return next ? argv[++i] : nullptr; };
        const auto optionalCount = [&](SimFault kind) {
            // Each fault spec is built with the current --register filter; its count (and value)
            // then come from the argument.
            SimFaultSpec f{kind, 1, 0, onlyRegister};
            if (!ParseCount(nextIsValue ? argv[++i] : nullptr, f.count))
                return false;
            o.faults.push_back(f);
            return true;
        };
        const auto valueCount = [&](SimFault kind) {
            const char* v = value();
            SimFaultSpec f{kind, 1, 0, onlyRegister};
            if (!v || !ParseValueCount(v, f.value, f.count))
                return false;
            o.faults.push_back(f);
            return true;
        };
        long n = 0;
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 1;
        } else if (arg == "--tcp") {
            const char* v = value();
            // Port 0 asks for a free port; the port actually bound is printed after start.
            if (!v || !ParseNumber(v, n) || n < 0 || n > 65535)
                return Fail("--tcp needs a port number");
            o.ports.tcpPort = int(n);
        } else if (arg == "--no-tcp") {
            o.ports.tcpPort = SimPorts::kNoTcp;
        } else if (arg == "--no-pty") {
            o.ports.pty = false;
        } else if (arg == "--com-link") {
            const char* v = value();
            if (!v)
                return Fail("--com-link needs a path");
            o.comLink = v;
        } else if (arg == "--unit") {
            const char* v = value();
            // Unit 0 is the broadcast address, so only 1..127 can be hosted; each --unit adds one
            // id.
            if (!v || !ParseNumber(v, n) || n < 1 || n > 127)
                return Fail("--unit needs an id 1..127");
            o.units.push_back(int(n));
        } else if (arg == "--board") {
            const char* v = value();
            if (!v || !IsBoardProfile(v))
                return Fail("unknown board type");
            o.board = v;
        } else if (arg == "--set") {
            const char* v = value();
            Preset p{};
            long u = 0, r = 0, x = 0;
            const std::string s = v ? v : "";
            const size_t colon = s.find(':'), equals = s.find('=');
            // For "1:0x4000=0x0400" the colon is at 1 and the equals sign at 8, giving unit 1,
            // register 0x4000 and value 0x0400. An equals sign before the colon, or a register
            // outside 0..65535, is refused.
            if (colon == std::string::npos || equals == std::string::npos || equals < colon
                || !ParseNumber(s.substr(0, colon), u) || !ParseNumber(s.substr(colon + 1, equals - colon - 1), r)
                || !ParseNumber(s.substr(equals + 1), x) || r < 0 || r > 65535)
                return Fail("--set needs UNIT:REG=VALUE");
            p = {int(u), int(r), int(x)};
            o.presets.push_back(p);
        } else if (arg == "--no-reply") {
            if (!optionalCount(SimFault::NoReply))
                return Fail("bad count for --no-reply");
        } else if (arg == "--bad-crc") {
            if (!optionalCount(SimFault::BadCrc))
                return Fail("bad count for --bad-crc");
        } else if (arg == "--wrong-count") {
            if (!optionalCount(SimFault::WrongByteCount))
                return Fail("bad count for --wrong-count");
        } else if (arg == "--drop") {
            if (!optionalCount(SimFault::DropConnection))
                return Fail("bad count for --drop");
        } else if (arg == "--silent-after") {
            const char* v = value();
            // --silent-after 0 leaves the board silent from the first request.
            if (!v || !ParseNumber(v, n) || n < 0 || n > 0x7FFFFFFF)
                return Fail("--silent-after needs a number of requests");
            o.silentAfter = int(n);
        } else if (arg == "--exception") {
            if (!valueCount(SimFault::Exception))
                return Fail("--exception needs CODE[:N]");
        } else if (arg == "--other-unit") {
            if (!valueCount(SimFault::OtherUnit))
                return Fail("--other-unit needs ID[:N]");
        } else if (arg == "--delay") {
            if (!valueCount(SimFault::Delay))
                return Fail("--delay needs MS[:N]");
        } else if (arg == "--noise") {
            // valueCount has already stored the spec, so the byte count is checked on the last
            // fault; a failure ends the program anyway.
            if (!valueCount(SimFault::Noise) || o.faults.back().value < 1 || o.faults.back().value > 255)
                return Fail("--noise needs BYTES[:N], 1..255 bytes");
        } else if (arg == "--register") {
            const char* v = value();
            // -1 is allowed and returns the filter to every request.
            if (!v || !ParseNumber(v, n) || n < -1 || n > 65535)
                return Fail("--register needs a register number");
            onlyRegister = int(n);
        } else if (arg == "--boot-mode") {
            o.services.bootMode = true;
        } else if (arg == "--old-boot") {
            o.services.oldBoot = true;
        } else if (arg == "--no-ident") {
            o.services.unreadableIdent = true;
        } else if (arg == "--stuck-busy") {
            o.services.stuckBusy = true;
        } else if (arg == "--not-ready") {
            // Takes its optional count like the fault options, "always" included.
            if (!ParseCount(nextIsValue ? argv[++i] : nullptr, o.services.notReadyOpens))
                return Fail("bad count for --not-ready");
        } else if (arg == "--fail-after-block") {
            const char* v = value();
            if (!v || !ParseNumber(v, n) || n < 0)
                return Fail("--fail-after-block needs a block count");
            o.services.failAfterBlock = int(n);
        } else if (arg == "--erase-delay") {
            const char* v = value();
            if (!v || !ParseNumber(v, n) || n < 0 || n > 60000)
                return Fail("--erase-delay needs milliseconds");
            o.services.eraseDelayMs = int(n);
        } else if (arg == "--run") {
            o.run = true;
        } else if (arg == "--trace") {
            o.trace = true;
        } else if (arg == "--steps-per-read") {
            const char* v = value();
            if (!v || !ParseNumber(v, n) || n < 1 || n > 1000)
                return Fail("--steps-per-read needs a number 1..1000");
            o.stepsPerRead = int(n);
        } else if (arg == "--block-delay") {
            const char* v = value();
            if (!v || !ParseNumber(v, n) || n < 0 || n > 60000)
                return Fail("--block-delay needs milliseconds");
            o.services.blockDelayMs = int(n);
        } else if (arg == "--config-block") {
            const char* v = value();
            if (!v || !IsConfigBlockFamily(v))
                return Fail("--config-block needs kxr, qmz, xol00ct or empty");
            o.configBlock = v;
        } else if (arg == "--restart-ms") {
            const char* v = value();
            if (!v || !ParseNumber(v, n) || n < 0 || n > 60000)
                return Fail("--restart-ms needs milliseconds");
            o.restartMs = int(n);
        } else if (arg == "--inputs") {
            const char* v = value();
            const std::string s = v ? v : "";
            const size_t colon = s.find(':');
            // Bank 1 keeps 0 when no colon is given; both numbers are cut to 16 bits when applied.
            if (!ParseNumber(s.substr(0, colon), o.inputs[0])
                || (colon != std::string::npos && !ParseNumber(s.substr(colon + 1), o.inputs[1])))
                return Fail("--inputs needs B0[:B1]");
        } else if (arg == "--tw-defaults-polls") {
            if (!ParseCount(value(), o.twDefaultsPolls))
                return Fail("--tw-defaults-polls needs a count or \"always\"");
        } else if (arg == "--no-can-nodes") {
            // Only records the clear; SetUpCanNetwork performs it before any node is added.
            o.noCanNodes = true;
        } else if (arg == "--can-drive") {
            const char* v = value();
            if (!v || !ParseNumber(v, n) || n < 1 || n > 127)
                return Fail("--can-drive needs a node id 1..127");
            // A temporary network object only supplies the maker's drive description for node n.
            // The node joins each unit's network in SetUpCanNetwork.
            SimCanNode drive = SimCanNetwork(false).Drive(uint8_t(n));
            o.canNodes.push_back(drive);
        } else if (arg == "--can-node") {
            const char* v = value();
            const std::string s = v ? v : "";
            const size_t colon = s.find(':');
            long id = 0, type = 0, vendor = 0;
            // For "5:0x191" the id is 5 and the type is 0x191 with no vendor, which becomes vendor
            // 0; the id must be 1..127.
            if (colon == std::string::npos || !ParseNumber(s.substr(0, colon), id) || id < 1 || id > 127
                || !ParsePair(s.c_str() + colon + 1, type, vendor))
                return Fail("--can-node needs ID:TYPE[:VENDOR]");
            o.canNodes.push_back(SimCanNetwork::GenericNode(uint8_t(id), uint32_t(type), vendor < 0 ? 0 : uint32_t(vendor)));
        } else if (arg == "--can-node-baud") {
            long id = 0, b = 0;
            // B is required: without a colon b stays -1 and the range check refuses it.
            if (!ParsePair(value(), id, b) || b < 0 || b > 3)
                return Fail("--can-node-baud needs ID:B");
            o.canNodeBauds.emplace_back(int(id), int(b));
        } else if (arg == "--can-mute") {
            const char* v = value();
            if (!v || !ParseNumber(v, n))
                return Fail("--can-mute needs a node id");
            o.canMute.push_back(int(n));
        } else if (arg == "--can-baud") {
            const char* v = value();
            if (!v || !ParseNumber(v, n) || n < 0 || n > 3)
                return Fail("--can-baud needs a code 0..3");
            o.canBaud = int(n);
        } else if (arg == "--drive-guards") {
            long a = 0, b = 0;
            // Both bytes are required: without a colon b stays -1 and the range check refuses it.
            if (!ParsePair(value(), a, b) || a < 0 || a > 255 || b < 0 || b > 255)
                return Fail("--drive-guards needs N:B");
            o.guards[0] = int(a);
            o.guards[1] = int(b);
        } else if (arg == "--xol-guards") {
            long a = 0, b = 0;
            if (!ParsePair(value(), a, b) || a < 0 || a > 0xFFFFFFFFL || b < 0 || b > 0xFFFFFFFFL)
                return Fail("--xol-guards needs A:D");
            o.xolGuards[0] = a;
            o.xolGuards[1] = b;
        } else if (arg == "--load-cell-guard") {
            const char* v = value();
            if (!v || !ParseNumber(v, n) || n < 0 || n > 0xFFFFFFFFL)
                return Fail("--load-cell-guard needs a 32-bit number");
            // The guards are kept as long so that -1 can mean "not given" while every 32-bit guard
            // still fits.
            o.loadCellGuard = n;
        } else if (arg == "--sdo-busy") {
            o.sdo.stuckBusy = true;
        } else if (arg == "--sdo-leftover") {
            o.sdo.leftoverDone = true;
        } else if (arg == "--no-sdo") {
            o.sdo.absent = true;
        } else if (arg == "--no-can-baud") {
            o.sdo.noBaudRegister = true;
        } else if (arg == "--echo") {
            o.echo = true;
        } else if (arg == "--line-time") {
            o.lineTime = true;
        } else if (arg == "--log") {
            o.log = true;
        } else if (arg == "--no-network") {
            o.noNetwork = true;
        } else if (arg == "--zero-turn-reads") {
            const char* v = value();
            if (!v || !ParseNumber(v, n) || n < 0 || n > 1000)
                return Fail("--zero-turn-reads needs a number 0..1000");
            o.zeroTurnReads = int(n);
        } else if (arg == "--no-abs-encoder") {
            o.noAbsEncoder = true;
        } else if (arg == "--qmz-machine") {
            const char* v = value();
            // Parsed straight into the option, so its range is checked afterwards; -1 keeps the
            // board's own code.
            if (!v || !ParseNumber(v, o.qmzMachine) || o.qmzMachine < 0 || o.qmzMachine > 0x7FFFFFFF)
                return Fail("--qmz-machine needs a machine code");
        } else {
            return Fail("unknown option " + arg);
        }
    }
    // With no --unit given, the board hosts unit 1 alone.
    if (o.units.empty())
        o.units.push_back(1);
    return 0;
}

// Applies the CAN options to one unit's network in a fixed order: clear, add nodes, per-node baud
// and mute, the board's baud register, guards, then SDO faults.
void SetUpCanNetwork(SimUnit& unit, SimCanNetwork& network, const Options& o)
{
    // The clear comes first whatever the option order, so added nodes survive it. The baud and
    // mute settings then apply to default and added nodes alike.
    if (o.noCanNodes)
        network.ClearNodes();
    for (const SimCanNode& node : o.canNodes)
        network.AddNode(node);
    // Bauds and mutes look nodes up by id, and an id with no node is skipped.
    for (const auto& [id, baud] : o.canNodeBauds)
        if (SimCanNode* node = network.Node(uint8_t(id)))
            node->baud = baud;
    for (int id : o.canMute)
        if (SimCanNode* node = network.Node(uint8_t(id)))
            node->mute = true;
    // -1 leaves the baud register at the network's own value.
    if (o.canBaud >= 0)
        unit.Set(SimCanNetwork::kBaudRegister, uint16_t(o.canBaud));
    if (o.guards[0] >= 0)
        network.SetGuards(uint8_t(o.guards[0]), uint8_t(o.guards[1]));
    // Always applied, so a unit gets the SDO settings even when no SDO option was given.
    network.SetFaults(unit, o.sdo);
}

} // namespace

// Parses the options and builds the board with the listed units. It then adjusts each unit's
// behaviours, starts the ports, prints their addresses and sleeps in sigsuspend until a stop
// signal arrives.
int main(int argc, char** argv)
{
    Options o;
    // Exit status is 0 after --help and 2 after a bad option.
    if (const int rc = ParseOptions(argc, argv, o))
        return rc == 1 ? 0 : rc;

    SimBoard board(o.board);
    // Unit 1 is removed so that exactly the listed units exist; it is added again fresh if it was
    // listed.
    board.RemoveUnit(1); // the units asked for, and only those
    for (int id : o.units) {
        board.AddUnit(uint8_t(id), o.board);
        // Every adjustment below applies only when the board type attached that behaviour.
        // FindBehaviour gives null otherwise, so options meant for other types are ignored without
        // a message.
        board.WithUnit(uint8_t(id), [&](SimUnit& unit) {
            ApplyServiceFaults(unit, o.services);
            if (!o.configBlock.empty())
                SetConfigBlock(unit, o.configBlock);
            // -1 keeps the restart time AttachFirmwareBoot chose from the board type; 0 restarts
            // at once.
            if (SimFirmwareBoot* boot = unit.FindBehaviour<SimFirmwareBoot>(); boot && o.restartMs >= 0)
                boot->SetRestartMs(o.restartMs);
            // Both banks are always set, so bank 1 is wired to 0 unless --inputs gave it a value;
            // values are cut to 16 bits.
            if (SimDigitalIO* io = unit.FindBehaviour<SimDigitalIO>()) {
                io->SetPhysicalInputs(unit, 0, uint16_t(o.inputs[0]));
                io->SetPhysicalInputs(unit, 1, uint16_t(o.inputs[1]));
            }
            // The defaults polls are always passed on: 2 unless --tw-defaults-polls gave another
            // count or "always".
            if (SimTwHead* head = unit.FindBehaviour<SimTwHead>())
                head->SetDefaultsPolls(o.twDefaultsPolls);
            if (SimTwLoadCell* loadCell = unit.FindBehaviour<SimTwLoadCell>(); loadCell && o.loadCellGuard >= 0)
                loadCell->SetGuard(uint32_t(o.loadCellGuard));
            if (SimXolFunctionalTest* test = unit.FindBehaviour<SimXolFunctionalTest>(); test && o.xolGuards[0] >= 0)
                test->SetGuards(uint32_t(o.xolGuards[0]), uint32_t(o.xolGuards[1]));
            if (SimCanNetwork* network = unit.FindBehaviour<SimCanNetwork>())
                SetUpCanNetwork(unit, *network, o);
            if (SimQmzMachineCode* machine = unit.FindBehaviour<SimQmzMachineCode>(); machine && o.qmzMachine >= 0)
                machine->SetCode(uint32_t(o.qmzMachine));
            // The network registers are present unless --no-network was given; without them, their
            // reads and writes are refused.
            if (SimCarousel* carousel = unit.FindBehaviour<SimCarousel>())
                carousel->SetNetworkRegisters(!o.noNetwork);
            // Both calibration settings are always passed on, with the defaults of 4 turn reads
            // and the absolute encoder present.
            if (SimCarouselCalibration* calibration = unit.FindBehaviour<SimCarouselCalibration>()) {
                calibration->SetTurnReads(o.zeroTurnReads);
                calibration->SetAbsoluteEncoder(!o.noAbsEncoder);
            }
            if (SimCommandInterpreter* interpreter = unit.FindBehaviour<SimCommandInterpreter>()) {
                interpreter->SetTracing(o.trace);
                interpreter->SetStepsPerRead(o.stepsPerRead);
                // Run comes after tracing and the steps per read are set, so the program already
                // runs with them; it starts at code index 0.
                if (o.run)
                    interpreter->Run(unit, 0);
            }
        });
    }
    // Presets come after the behaviours wrote their start values, so --set overrides them; for
    // example --set 1:0x6040=1 gives an Online carousel.
    for (const Preset& p : o.presets)
        board.SetRegister(uint8_t(p.unit), uint16_t(p.reg), uint16_t(p.value));
    // Faults are injected in command-line order, each carrying the --register filter it was parsed
    // under.
    for (const SimFaultSpec& f : o.faults)
        board.InjectFault(f);
    // Silence is set only when --silent-after was given. After that many answered requests the
    // board stays silent until SIGUSR1 reaches the main loop below.
    if (o.silentAfter >= 0)
        board.FallSilentAfter(o.silentAfter);
    board.SetEcho(o.echo);
    board.SetLineTime(o.lineTime);
    // The last baud printed. The hook prints "baud N" only when an RTU request arrives at a rate
    // other than the last one logged.
    int lastBaud = 0;
    if (o.log)
        board.SetLogHook([&](const SimRequest& r) {
            // Only RTU requests carry a rate, so TCP requests give 0 and print no baud line.
            const int baud = r.link == SimLinkKind::Rtu ? board.PtyBaud() : 0;
            if (baud && baud != lastBaud) {
                std::printf("baud %d\n", baud);
                lastBaud = baud;
            }
            // DescribeRequest gives the request's log line, flushed at once so a reader sees it
            // without waiting for more output.
            std::printf("%s\n", DescribeRequest(r).c_str());
            std::fflush(stdout);
        });

    // The signals wait for the main thread, which takes them in sigsuspend below:
    // the board's thread, started now, inherits the blocked mask.
    sigset_t handled, previous;
    // The four signals are blocked before Start, so the board's thread inherits the mask and only
    // the main thread takes them. previous holds the mask that sigsuspend restores while waiting.
    sigemptyset(&handled);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGUSR1})
        sigaddset(&handled, s);
    pthread_sigmask(SIG_BLOCK, &handled, &previous);
    // On failure the board's error text is printed and the program exits with status 2.
    if (!board.Start(o.ports))
        return Fail(board.Error());
    // TcpPort is the port actually bound, which differs from the option when 0 asked for a free
    // one.
    if (o.ports.tcpPort != SimPorts::kNoTcp)
        std::printf("tcp 127.0.0.1:%u\n", board.TcpPort());
    if (o.ports.pty) {
        std::printf("pty %s\n", board.PtyPath().c_str());
        if (!o.comLink.empty()) {
            ::unlink(o.comLink.c_str());
            if (::symlink(board.PtyPath().c_str(), o.comLink.c_str()) != 0)
                std::fprintf(stderr, "morvan-sim: cannot link %s: %s\n", o.comLink.c_str(), std::strerror(errno));
        }
    }
    // "ready" follows the port lines. The flush makes them visible at once to a parent reading
    // through a pipe, where stdout is fully buffered.
    std::printf("ready\n");
    std::fflush(stdout);

    // Handlers are installed only now. A signal arriving earlier stays pending under the blocked
    // mask and is delivered in the first sigsuspend.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGHUP, OnSignal);
    std::signal(SIGUSR1, OnAnswerAgain);
    // A stop signal ends the loop only after any pending answer-again request in the same wake-up
    // has been handled.
    while (!g_stop) {
        // sigsuspend switches to the previous mask and waits in one step, so a signal cannot land
        // between the g_stop test and the wait; it returns after a handler has run.
        sigsuspend(&previous);
        if (g_answerAgain) {
            // The flag is cleared before AnswerAgain. A SIGUSR1 arriving during the call stays
            // pending under the blocked mask and is handled on the next round.
            g_answerAgain = 0;
            board.AnswerAgain();
        }
    }
    // Stops the board, then removes the --com-link path.
    board.Stop();
    if (!o.comLink.empty())
        ::unlink(o.comLink.c_str());
    return 0;
}
