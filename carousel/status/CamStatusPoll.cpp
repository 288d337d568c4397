/*
 * Reads the carousel board's status into the shared status arrays and onto a CamStatusView, with
 * no window of its own. CamStatusPoll runs one tick. A Tick object funnels every read through the
 * CamStatusSource, and Poll runs the sections in fixed order: machine status, board I/O, machine
 * master, counters and node masks, plates and dispensers, then Vision or Info by sub-page. It
 * stops at the first failed read. The plate node mask read in CountersAndFlags decides which plate
 * words Plates keeps, and MachineMaster uses the outputs BoardIo stored. CamPositionPoll is a
 * separate one-register read for the position dial.
 */
#include "carousel/status/CamStatusPoll.h"

#include "platform/settings/Settings.h"
#include "carousel/params/CamParams.h"
#include "carousel/status/CamStatus.h"
#include "carousel/status/CamStatusText.h"
#include "link/BoardMemory.h"
#include "link/Exchange.h"
#include "link/RegisterWords.h"

#include <array>

namespace {

constexpr uint16_t kMachineStatus = 0x6040;
constexpr uint16_t kInputs = 0x1100;
constexpr uint16_t kOutputs = 0x1101;
constexpr uint16_t kPulseActual = 0x6068;
constexpr uint16_t kPulseLast = 0x606A;
constexpr uint16_t kMachineState = 0x6485;
constexpr uint16_t kProductCustomer = 0x6064;
constexpr uint16_t kProductMaker = 0x6066;
constexpr uint16_t kPlateNodes = 0x6062;
constexpr uint16_t kProductSpeed = 0x6900;
constexpr uint16_t kDataSource = 0x60C7;
constexpr uint16_t kInhibitBus = 0x60D8;
constexpr uint16_t kPlateStatusFirst = 0x6041;  // plates 1..16
constexpr uint16_t kPlateStatusSecond = 0x6052; // plates 17..30
constexpr uint16_t kPlateInfo = 0x6100;
constexpr uint16_t kPlatePos = 0x6120;
constexpr uint16_t kPlateLabelLen = 0x64D8;
constexpr uint16_t kDispenserNodes = 0x63AC;
constexpr uint16_t kInverterStatus = 0x63A8;
constexpr uint16_t kCarouselPosition = 0x6051;
// The bit of the dispenser node mask that drives the inverter lamp.
constexpr int kInverterBit = 9;

// For example, Name("CAN_NODE%1", 3) gives CAN_NODE3.
QString Name(const char* format, int n)
{
    return QString::fromLatin1(format).arg(n);
}

QString Decimal(int64_t value)
{
    return QString::number(value);
}

// One tick: every read through here; the first failure ends the tick.
class Tick {
public:
    Tick(CamStatusSource& source, CamStatusView& view) : m_source(source), m_view(view) {}

    bool Word(uint16_t reg, uint16_t& out) { return m_source.Regs(reg, 1, &out) == 0; }
    // Reads into a temporary, so first and second stay untouched when the read fails.
    bool Pair(uint16_t reg, uint16_t& first, uint16_t& second)
    {
        uint16_t w[2] = {};
        if (m_source.Regs(reg, 2, w) != 0)
            return false;
        first = w[0];
        second = w[1];
        return true;
    }
    // LowFirst and HighFirst differ only in combining the pair with LowWordFirst or HighWordFirst;
    // each register pair is read with the order used for it below.
    bool LowFirst(uint16_t reg, uint32_t& out)
    {
        uint16_t a = 0, b = 0;
        if (!Pair(reg, a, b))
            return false;
        out = LowWordFirst(a, b);
        return true;
    }
    bool HighFirst(uint16_t reg, uint32_t& out)
    {
        uint16_t a = 0, b = 0;
        if (!Pair(reg, a, b))
            return false;
        out = HighWordFirst(a, b);
        return true;
    }
    bool Block(uint16_t reg, uint16_t count, uint16_t* words) { return m_source.Regs(reg, count, words) == 0; }
    bool Mem(uint32_t address, uint16_t width, uint32_t& out) { return m_source.Mem(address, width, &out) == 0; }

    CamStatusView& View() { return m_view; }

private:
    CamStatusSource& m_source;
    CamStatusView& m_view;
};

// The wedge is two degrees wide from CamPieAngle of the value; for example, an angle of 90 gives
// 90..92.
void ShowPie(CamStatusView& view, const QString& control, uint32_t hundredths)
{
    const int a = CamPieAngle(hundredths);
    view.Pie(control, a, a + 2);
}

bool MachineStatus(Tick& t, const CamPollConditions& c)
{
    uint16_t word = 0;
    if (!t.Word(kMachineStatus, word))
        return false;
    // masterIsKxr changes how the same word is captioned and hinted.
    const CamMachineStatusText status = CamMachineStatus(word, c.masterIsKxr);
    t.View().Text(QStringLiteral("CAM_KXR_STATUS"), CamHexText(word, 4));
    t.View().Text(QStringLiteral("CAM_KXR_STATUS_LABEL"), status.caption);
    t.View().Hint(QStringLiteral("CAM_KXR_STATUS"), status.hint);
    return true;
}

bool BoardIo(Tick& t, const CamPollConditions& c)
{
    uint16_t w = 0;
    if (!t.Word(kInputs, w))
        return false;
    // Inputs and outputs are stored even when the I/O window is hidden, because MachineMaster
    // reads the outputs later in the same tick.
    CamIOWords.inputs = w;
    if (!t.Word(kOutputs, w))
        return false;
    CamIOWords.outputs = w;
    // The pulse counters are read only while the I/O window is visible, which saves two pair reads
    // per tick otherwise.
    if (!c.ioWindowShown)
        return true;
    return t.LowFirst(kPulseActual, CamIOWords.pulseActual) && t.LowFirst(kPulseLast, CamIOWords.pulseLast);
}

bool MachineMaster(Tick& t, const CamPollConditions& c)
{
    CamStatusView& v = t.View();
    // Set on every tick, so the group hides again once the setting is cleared.
    v.Shown(QStringLiteral("GroupKXRMaster"), c.masterIsKxr);
    if (!c.masterIsKxr)
        return true;
    uint16_t state = 0;
    if (!t.Word(kMachineState, state))
        return false;
    // Bits 4, 5 and 6 come from BoardIo's read this tick. For example, outputs 0x30 gives
    // Dispensers ON, Infeed RUN, Carousel STOP.
    const uint32_t out = CamIOWords.outputs;
    v.Text(QStringLiteral("LabelMachineState"), CamMachineStateText(state));
    v.Text(QStringLiteral("LabelDispensers"), (out >> 4 & 1u) ? QStringLiteral("ON") : QStringLiteral("OFF"));
    v.Text(QStringLiteral("LabelInfeed"), (out >> 5 & 1u) ? QStringLiteral("RUN") : QStringLiteral("STOP"));
    v.Text(QStringLiteral("LabelCarousel"), (out >> 6 & 1u) ? QStringLiteral("RUN") : QStringLiteral("STOP"));
    return true;
}

bool CountersAndFlags(Tick& t, uint32_t& nodes)
{
    CamStatusView& v = t.View();
    uint32_t value = 0;
    if (!t.LowFirst(kProductCustomer, value))
        return false;
    // The counter is shown signed, so a value with bit 31 set appears negative.
    v.Text(QStringLiteral("CAM_PRODUCT_ACTUAL_COUNTER"), Decimal(int32_t(value)));
    if (!t.LowFirst(kProductMaker, value))
        return false;
    v.Text(QStringLiteral("CAM_PRODUCT_ACTUAL_COUNTER_MANUF"), Decimal(int32_t(value)));
    // nodes goes back to Poll for Plates; bit i is plate i+1, so bits above 29 are ignored.
    if (!t.LowFirst(kPlateNodes, nodes))
        return false;
    v.Text(QStringLiteral("CAM_CAN_NODESTATUS"), CamHexText(nodes, 8));
    for (int i = 0; i < kCamStatusPlates; ++i)
        v.Led(Name("CAN_NODE%1", i + 1), nodes >> i & 1u);
    if (!t.HighFirst(kProductSpeed, value))
        return false;
    v.Text(QStringLiteral("CAM_PRODUCT_SPEED"), Decimal(CamSpeedMagnitude(value)));
    uint16_t w = 0;
    if (!t.Word(kDataSource, w))
        return false;
    // Any non-zero word selects the first caption; zero shows NVRAM.
    v.Text(QStringLiteral("CAM_DATA_SOURCE"), w ? QStringLiteral("MORVAN App") : QStringLiteral("NVRAM"));
    if (!t.Word(kInhibitBus, w))
        return false;
    v.Checked(QStringLiteral("CAM_INHIBIT_BUS"), w != 0);
    return true;
}

// A plate's word counts only when its CAN node is present.
uint32_t Present(uint32_t nodes, int plate, uint16_t word)
{
    // For example, nodes 0b101 keeps the words of plates 1 and 3, while plate 2 reads as 0.
    return (nodes >> plate & 1u) ? word : 0;
}

void ShowPlateStatus(CamStatusView& v, uint32_t nodes, const uint16_t* words, int firstPlate, int plates)
{
    for (int k = 0; k < plates; ++k) {
        const int i = firstPlate + k;
        CamPlateStatus[size_t(i)] = Present(nodes, i, words[k]);
        v.Text(Name("CAM_PLATE%1_STATUS", i + 1), CamHexText(CamPlateStatus[size_t(i)], 4));
    }
}

bool Plates(Tick& t, uint32_t nodes)
{
    CamStatusView& v = t.View();
    // 32 words hold the largest block read; the status blocks fill only the first 16.
    uint16_t block[32] = {};
    if (!t.Block(kPlateStatusFirst, 16, block))
        return false;
    ShowPlateStatus(v, nodes, block, 0, 16);
    if (!t.Block(kPlateStatusSecond, 16, block))
        return false;
    // The second block covers plates 17..30, so only 14 of its 16 words are used, going to indices
    // 16..29.
    ShowPlateStatus(v, nodes, block, 16, kCamStatusPlates - 16);

    // Info words and label lengths are stored only, with nothing sent to the view.
    if (!t.Block(kPlateInfo, 32, block))
        return false;
    for (int i = 0; i < kCamStatusPlates; ++i)
        CamPlateInfo[size_t(i)] = Present(nodes, i, block[i]);

    if (!t.Block(kPlatePos, 32, block))
        return false;
    for (int i = 0; i < kCamStatusPlates; ++i) {
        const uint32_t pos = Present(nodes, i, block[i]);
        CamPlatePos[size_t(i)] = pos;
        v.Text(Name("CAM_PLATE%1_POS", i + 1), CamHundredths(pos));
        ShowPie(v, Name("CAM_PLATE%1_P", i + 1), pos);
    }

    if (!t.Block(kPlateLabelLen, 32, block))
        return false;
    for (int i = 0; i < kCamStatusPlates; ++i)
        CamPlateLabelLen[size_t(i)] = Present(nodes, i, block[i]);
    return true;
}

// One dispenser's reads, in the board's order.
bool Dispenser(Tick& t, int d)
{
    CamStatusView& v = t.View();
    CamDispStatusArrays& s = CamDispStatus;
    const size_t k = size_t(d);
    // Each dispenser has a run of eight registers from 0x6380; for example, index 2 (dispenser 3)
    // starts at 0x6390.
    const uint16_t base = uint16_t(0x6380 + 8 * d);
    uint16_t w = 0;
    if (!t.Word(base, w))
        return false;
    s.status[k] = w;
    v.Text(Name("CAM_DISP%1_STATUS", d + 1), CamHexText(w, 4));
    if (!t.Word(uint16_t(base + 1), w))
        return false;
    s.speed[k] = w;
    v.Text(Name("CAM_DISP%1_ACTSPEED", d + 1), Decimal(w));
    // The label counter comes from a separate bank of register pairs, two registers per dispenser,
    // read high word first.
    if (!t.HighFirst(uint16_t(0x6910 + 2 * d), s.labelCounter[k]))
        return false;
    v.Text(Name("CAM_DISP%1_LABCNT", d + 1), Decimal(int32_t(s.labelCounter[k])));
    const struct {
        uint16_t reg;
        uint32_t* into;
    } rest[] = {
        {uint16_t(base + 4), &s.labelLength[k]},   {uint16_t(0x64B0 + d), &s.inputs[k]},
        {uint16_t(base + 7), &s.alarmCode[k]},     {uint16_t(base + 5), &s.errorRegister[k]},
        {uint16_t(base + 6), &s.driveRegister[k]}, {uint16_t(0x64BA + 2 * d), &s.phase[k]},
    };
    // A failure part-way leaves the later fields of this and the following dispensers holding
    // their previous values.
    for (const auto& r : rest) {
        if (!t.Word(r.reg, w))
            return false;
        *r.into = w;
    }
    return true;
}

bool Dispensers(Tick& t)
{
    CamStatusView& v = t.View();
    uint32_t mask = 0;
    if (!t.LowFirst(kDispenserNodes, mask))
        return false;
    for (int d = 0; d < kCamStatusDispensers; ++d)
        v.Led(Name("CAM_DISP%1", d + 1), mask >> d & 1u);
    v.Led(QStringLiteral("CAM_INV1"), mask >> kInverterBit & 1u);
    v.Text(QStringLiteral("CAM_DISP_NODESTATUS"), CamHexText(mask, 4));
    // A zero mask also means no inverter bit. The per-dispenser reads and the inverter status are
    // then skipped, and the arrays keep their earlier values.
    if (mask == 0)
        return true;
    // Any non-zero mask reads all five dispensers, whether their own bits are set or not.
    for (int d = 0; d < kCamStatusDispensers; ++d)
        if (!Dispenser(t, d))
            return false;
    uint16_t w = 0;
    if (!t.Word(kInverterStatus, w))
        return false;
    v.Text(QStringLiteral("CAM_INV1_STATUS"), CamHexText(w, 4));
    return true;
}

// How a vision word is shown.
enum class Shape { Decimal, SignedTenths, Hundredths, Tenths };

struct VisionValue {
    uint16_t reg;
    const char* control;
    Shape shape;
};

QString Format(uint16_t w, Shape shape)
{
    switch (shape) {
    case Shape::Decimal:
        return Decimal(w);
    case Shape::SignedTenths:
        // The word is reinterpreted as int16; for example, 0xFFF6 becomes -10 before CamTenths
        // formats it.
        return CamTenths(int16_t(w));
    case Shape::Hundredths:
        return CamHundredths(w);
    case Shape::Tenths:
        return CamTenths(w);
    }
    return {};
}

bool VisionValues(Tick& t, const VisionValue* values, int n)
{
    for (int k = 0; k < n; ++k) {
        uint16_t w = 0;
        if (!t.Word(values[k].reg, w))
            return false;
        t.View().Text(QString::fromLatin1(values[k].control), Format(w, values[k].shape));
    }
    return true;
}

bool Vision(Tick& t)
{
    CamStatusView& v = t.View();
    uint16_t command = 0;
    if (!t.Word(0x6140, command))
        return false;
    v.Text(QStringLiteral("CAM_BOS_COMMAND"), CamHexText(command, 4));
    v.Hint(QStringLiteral("CAM_BOS_COMMAND"), CamVisionCommandHint(command));
    v.Checked(QStringLiteral("CAM_BOS_CMD_B1"), command >> 1 & 1u);
    v.Checked(QStringLiteral("CAM_BOS_CMD_B4"), command >> 4 & 1u);
    v.Checked(QStringLiteral("CAM_BOS_CMD_B5"), command >> 5 & 1u);
    // Bits 8 and 9 together give a combo index of 0..3.
    v.ComboIndex(QStringLiteral("CAM_BOS_CMD_B8_B9"), command >> 8 & 3);

    static const VisionValue kAdjust[] = {
        {0x6141, "CAM_BOS_OUT_ADJUST", Shape::SignedTenths}, {0x6142, "CAM_BOS_OUT_PLATE_NUM", Shape::Decimal},
        {0x6143, "CAM_BOS_START_ADJ_ROT", Shape::Decimal},   {0x6144, "CAM_BOS_STOP_ADJ_ROT", Shape::Decimal},
        {0x6145, "CAM_BOS_ADJ_ROT", Shape::SignedTenths},    {0x6146, "CAM_BOS_ANGLE_ROT", Shape::SignedTenths},
    };
    if (!VisionValues(t, kAdjust, int(std::size(kAdjust))))
        return false;

    uint16_t status = 0;
    if (!t.Word(0x6147, status))
        return false;
    v.Text(QStringLiteral("CAM_BOS_STATUS"), CamHexText(status, 4));
    v.Hint(QStringLiteral("CAM_BOS_STATUS"), CamVisionStatusHint(status));
    v.Led(QStringLiteral("CAM_BOS_COMM"), status >> 15 & 1u);

    static const VisionValue kPlate[] = {
        {0x6148, "CAM_BOS_ACTUAL_PLATE", Shape::Decimal},  {0x6149, "CAM_BOS_ACTUAL_PLATE_POS", Shape::Hundredths},
        {0x614A, "CAM_BOS_START_ROT_P1", Shape::Hundredths}, {0x614B, "CAM_BOS_STOP_ROT_P12", Shape::Hundredths},
        {0x614C, "CAM_BOS_DELTA_PX", Shape::Tenths},       {0x614D, "CAM_BOS_STEP_NEW_FORMAT", Shape::Decimal},
    };
    if (!VisionValues(t, kPlate, int(std::size(kPlate))))
        return false;

    uint16_t adjust[32] = {};
    if (!t.Block(0x6170, 32, adjust))
        return false;
    for (int i = 0; i < kCamStatusPlates; ++i)
        CamPlateBosAdj[size_t(i)] = int16_t(adjust[i]);
    uint32_t adjusted = 0;
    // Bit i of this mask set paints plate i+1's adjustment field lime.
    if (!t.LowFirst(0x6190, adjusted))
        return false;
    for (int i = 0; i < kCamStatusPlates; ++i) {
        const QString name = Name("CAM_PLATE_BOS_ADJ_%1", i + 1);
        const int32_t a = CamPlateBosAdj[size_t(i)];
        v.Text(name, a == -1 ? QStringLiteral("----") : CamTenths(a));
        v.Lime(name, adjusted >> i & 1u);
    }
    return true;
}

bool Info(Tick& t)
{
    CamStatusView& v = t.View();
    uint32_t value = 0;
    // Info reads board memory rather than registers: first a 2-byte value, then two 4-byte window
    // masks, each shown as hex and as plate text.
    if (!t.Mem(0x400000, 2, value))
        return false;
    v.Text(QStringLiteral("CAM_LAST_PROD_DETECTED"), Decimal(value));
    if (!t.Mem(0x400004, 4, value))
        return false;
    v.Text(QStringLiteral("CAM_PR_PROD_WINDOW"), CamHexText(value, 8));
    v.Text(QStringLiteral("CAM_PP_WIN_PLATES"), CamPlatesText(value));
    if (!t.Mem(0x400008, 4, value))
        return false;
    v.Text(QStringLiteral("CAM_NF_WIN_PLATES"), CamPlatesText(value));
    v.Text(QStringLiteral("CAM_NICK_FIND_WINDOW"), CamHexText(value, 8));
    static const VisionValue kEncoder[] = {
        {0x6198, "CAM_ABS_ENC_POS_DEBUG", Shape::Decimal},
        {0x6199, "CAM_INCR_ENC_POS_DEBUG", Shape::Decimal},
        {0x619A, "CAM_ENC_ZERO_POS_DEBUG", Shape::Hundredths},
    };
    return VisionValues(t, kEncoder, int(std::size(kEncoder)));
}

bool Poll(Tick& t, const CamPollConditions& c)
{
    uint32_t nodes = 0;
    // The order matters: BoardIo must run before MachineMaster, and CountersAndFlags must fill
    // nodes before Plates uses it.
    if (!MachineStatus(t, c) || !BoardIo(t, c) || !MachineMaster(t, c) || !CountersAndFlags(t, nodes) ||
        !Plates(t, nodes) || !Dispensers(t))
        return false;
    // At most one of Vision and Info runs, chosen by the sub-page shown; the other sub-pages read
    // neither.
    if (c.subPage == CamSubVision && !Vision(t))
        return false;
    if (c.subPage == CamSubInfo && !Info(t))
        return false;
    return true;
}

} // namespace

int CamBoardSource::Regs(uint16_t first, uint16_t count, uint16_t* words)
{
    // Settings.BoardNodeId is read on every call rather than stored.
    return ReadRegWords(uint8_t(Settings.BoardNodeId), first, count, words);
}

int CamBoardSource::Mem(uint32_t address, uint16_t width, uint32_t* value)
{
    return ReadBoardMem(uint8_t(Settings.BoardNodeId), address, width, value);
}

bool CamMasterIsKxr()
{
    // The offset is looked up once, on the first call; a negative offset counts as not KXR.
    static const int offset = CamFieldOffset("CAM_MACHINE_MASTER");
    return offset >= 0 && CamParams.Word(offset) != 0;
}

int CamStatusPoll(CamStatusSource& source, CamStatusView& view, const CamPollConditions& conditions)
{
    // Set for the whole tick and cleared on success and failure alike.
    CamUpdating = 1;
    Tick tick(source, view);
    const bool ok = Poll(tick, conditions);
    CamUpdating = 0;
    return ok ? 0 : 1;
}

int CamPositionPoll(CamStatusSource& source, CamStatusView& view)
{
    uint16_t position = 0;
    // Unlike the status poll, this reads one register and leaves CamUpdating alone.
    if (source.Regs(kCarouselPosition, 1, &position) != 0)
        return 1;
    view.Text(QStringLiteral("CAM_PLATE1_POSITION"), CamHundredths(position));
    ShowPie(view, QStringLiteral("GIOSTRA_POS"), position);
    return 0;
}
