// The carousel's parameter tables as the program derives them: the record's
// fields and reserved bytes against the register map as the board's makers
// give it, and every transfer's step, register and order, every control's
// place, caption and binding against the tables as they stood before they
// became one (CamTable.expected; MORVAN_WRITE_EXPECTED=1 writes it from what
// the program derives, for a deliberate change to review). And what one row
// more brings: a parameter is added in one row.
#include "carousel/editor/CamBinding.h"
#include "carousel/params/CamParamTable.h"
#include "platform/ControlBinding.h"
#include "carousel/editor/CamControlTable.h"
#include "carousel/params/CamParams.h"
#include "carousel/params/CamRegisterMap.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <climits>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

QString Q(std::string_view s) { return QString::fromLatin1(s.data(), qsizetype(s.size())); }

// A field of the record as the register map gives it: a signed 32-bit word
// at its byte offset, or an array of such words.
struct MapField {
    std::string name;
    int offset;
    int words = 1;
};

// The machine part in the order of the map, the two words kept in the record
// and the file only, and the dispensers' two blocks of seven words: block A
// at 1008 + 28d + 4k, block B from a base that puts dispensers 3..5 before 1
// and 2.
std::vector<MapField> RecordAsTheMapGivesIt()
{
    std::vector<MapField> fields = {
    {"CAM_NICK_FIND_ODD_ANGLES", 5012}, {"CAM_ZDT_CHANGE_IP_ADDR", 5328}, {"CAM_NUM_PLATES", 0},
    {"CAM_MACHINE_MASTER", 228}, {"CAM_CAROUSEL_CIRCUMF", 872}, {"CAM_CAROUSEL_CONTROL", 876},
    {"CAM_CAROUSEL_MAX_SPEED", 920}, {"CAM_MASTER_ENC_RES", 4}, {"CAM_MASTER_ENCODER_OFFSET", 8},
    {"CAM_PLATE_GEAR_RATIO", 12}, {"CAM_BUS_TYPE", 188}, {"CAM_NEW_CONF", 1152}, {"CAM_PLATE_SHIFT", 184},
    {"CAM_CHECK_CAN_DEVICES", 164}, {"CAM_SIGNAL_CAN_ERRORS", 168}, {"CAM_PROD_TARGET_LIMIT", 16},
    {"CAM_START_AT_SWITCHON", 192}, {"CAM_PROD_SENSOR_ENABLE", 116}, {"CAM_PROD_SENSOR_IN_LEVEL", 120},
    {"CAM_PROD_SENSOR_START_ANGLE", 124}, {"CAM_PROD_SENSOR_END_ANGLE", 128}, {"CAM_ORIENTATION_ENABLE", 132},
    {"CAM_ORIENTATION_START_ANGLE", 204}, {"CAM_ORIENTATION2_START_ANGLE", 212},
    {"CAM_ORIENTATION3_START_ANGLE", 220}, {"CAM_ORIENTATION_END_ANGLE", 208},
    {"CAM_ORIENTATION2_END_ANGLE", 216}, {"CAM_ORIENTATION3_END_ANGLE", 224}, {"CAM_ORIENTATION_TYPE", 136},
    {"CAM_ORIENTATION_IN1_LEVEL", 140}, {"CAM_ORIENTATION1", 144}, {"CAM_ORIENTATION_IN2_LEVEL", 152},
    {"CAM_ORIENTATION2", 148}, {"CAM_ORIENTATION_IN3_LEVEL", 160}, {"CAM_ORIENTATION3", 156},
    {"CAM_ABS_ENC_ENABLE", 172}, {"CAM_ABS_ENC_MISSING_ACT", 176}, {"CAM_ABS_ENC_DIRECTION", 180},
    {"CAM_PLATE_POWERCUT_ENABLE", 196}, {"CAM_PLATE_POWERCUT_IN_LEVEL", 200}, {"CAM_LABEL_LENGTH", 20},
    {"CAM_HOMING_ENABLE", 24}, {"CAM_HOMING_INPUT_TYPE", 28}, {"CAM_HOMING_INPUT_LEVEL", 32},
    {"CAM_HOMING_START_ANGLE", 36}, {"CAM_HOMING_END_ANGLE", 40}, {"CAM_HOMING_OFFSET", 44},
    {"CAM_HOMING_OFFSET_ADJ", 48}, {"CAM_HOMING_OVERRUN", 52}, {"CAM_HOMING_ACC", 56}, {"CAM_HOMING_DEC", 60},
    {"CAM_HOMING_VELOCITY", 64}, {"CAM_HOMING_OFFSETS", 5152, 30}, {"CAM_NICK_FIND_ENABLE", 68},
    {"CAM_NICK_FIND_TYPE", 72}, {"CAM_NICK_FIND_INPUT_LEVEL", 76}, {"CAM_NICK_FIND_DIR", 80},
    {"CAM_RESTART_NO_NICK", 112}, {"CAM_NICK_FIND_START_ANGLE", 84}, {"CAM_NICK_FIND_START_ANGLE2", 5016},
    {"CAM_NICK_FIND_END_ANGLE", 88}, {"CAM_NICK_FIND_END_ANGLE2", 5020}, {"CAM_NICK_FIND_OFFSET", 92},
    {"CAM_NICK_FIND_ADJ", 5024, 30}, {"CAM_NICK_FIND_OVERRUN", 96}, {"CAM_NICK_FIND_ACC", 100},
    {"CAM_NICK_FIND_DEC", 104}, {"CAM_NICK_FIND_VELOCITY", 108}, {"CAM_BOS_ENABLE", 5280},
    {"CAM_BOS_ADJUST_SPEED", 5284}, {"CAM_BOS_START_ADJUST_ROTATION", 5288},
    {"CAM_BOS_END_ADJUST_ROTATION", 5292}, {"CAM_BOS_OFFSET_ADJUST_ROTATION", 5296},
    {"CAM_BOS_ANGLE_ROTATION", 5300}, {"CAM_BOS_START_CHECK_ROTATION", 5304},
    {"CAM_BOS_END_CHECK_ROTATION", 5308}, {"CAM_BOS_START_PRECHECK_ROTATION", 5312},
    {"CAM_BOS_STOP_PRECHECK_ROTATION", 5316}, {"CAM_BOS_PRECHECK_ACCELERATION", 5320},
    {"CAM_BOS_PRECHECK_DECELERATION", 5324}, {"CAM_PLATE_ZUNA_CODE", 1228}, {"CAM_PLATE_USE_FDB", 1256},
    {"CAM_NOMINAL_CURRENT", 1244}, {"CAM_MAX_PROFILE_VELOCITY", 1276}, {"CAM_PROFILE_ACCELERATION", 1284},
    {"CAM_PROFILE_DECELERATION", 1288}, {"CAM_MIN_CURRENT_OPEN", 1232}, {"CAM_MAX_CURRENT_OPEN", 1236},
    {"CAM_BOOST_CURRENT_OPEN", 1240}, {"CAM_MIN_CURRENT_FBACK", 1260}, {"CAM_MAX_CURRENT_FBACK", 1264},
    {"CAM_BOOST_CURRENT_FBACK", 1268}, {"CAM_MOTOR_R", 1248}, {"CAM_MOTOR_L", 1252}, {"CAM_FEEDBACK_PPR", 1320},
    {"CAM_FEEDBACK_MAX_DISPL", 1292}, {"CAM_FEEDBACK_KP", 1300}, {"CAM_FEEDBACK_KV", 1304},
    {"CAM_FEEDBACK_KI", 1308}, {"CAM_FEEDBACK_KI_LIMIT", 1312}, {"CAM_FEEDBACK_KFFW", 1316},
    {"CAM_USE_ROTATIONS_TABLE", 2348}, {"CAM_ROT_START", 2352, 10}, {"CAM_ROT_END", 2416, 10},
    {"CAM_ROT_ANGLE", 2480, 10}, {"IP_ADDR", 5332}, {"IP_GW", 5336}, {"IP_NETMASK", 5340},
    {"CAM_DISP_PRESENT", 868}, {"CAM_DISP_MOT_PULLEY", 880}, {"CAM_DISP_ROLL_PULLEY", 884},
    {"CAM_DISP_ROLL_DIAMETER", 888}, {"CAM_DISP_SPEED_MAX", 892}, {"CAM_DISP_TEST_VEL", 896},
    {"CAM_DISP_MIN_CURRENT", 900}, {"CAM_DISP_MAX_CURRENT", 904}, {"CAM_DISP_BOOST_CURRENT", 908},
    {"CAM_DISP_ACCELERATION", 912}, {"CAM_DISP_DECELERATION", 916}, {"CAM_CAROUSEL_SPEED", 1148},
    };
    const char* const blockA[] = {"START_DELAY", "STOP_COURSE", "MAX_LAB_LEN", "GEAR_ADJ", "PROD_STEP", "STOP_FILTER", "OPTIONS"};
    const char* const blockB[] = {"PRINT_DELAY", "PRINT_TIME", "PRINT_MODE", "LAB_GAPBLADE", "LAB_MISSING", "RECOVERY_SPEED",
                                  "LABELS_ENDROLL"};
    const int baseB[] = {1156, 1184, 924, 952, 980};
    for (int d = 0; d < 5; ++d)
        for (int k = 0; k < 7; ++k) {
            const std::string prefix = "CAM_DISP_D" + std::to_string(d + 1) + "_";
            fields.push_back({prefix + blockA[k], 1008 + 28 * d + 4 * k});
            fields.push_back({prefix + blockB[k], baseB[d] + 4 * k});
        }
    return fields;
}

// The reserved byte ranges as the map gives them (entries 10..15 of the
// three rotation arrays among them).
const std::vector<std::pair<int, int>> kReservedAsTheMapGivesThem = {
    {232, 867},   {1212, 1227}, {1272, 1275}, {1280, 1283}, {1296, 1299}, {1324, 2347},
    {2392, 2415}, {2456, 2479}, {2520, 2543}, {2544, 5011}, {5144, 5151}, {5272, 5279},
};

std::vector<bool> ReservedBytes(const std::vector<CamReservedRange>& ranges)
{
    std::vector<bool> bytes(kCamParamsSize, false);
    for (const CamReservedRange& r : ranges)
        for (int b = r.first; b <= r.last; ++b)
            bytes[size_t(b)] = true;
    return bytes;
}

QStringList PlanLines()
{
    QStringList lines;
    for (const CamDirection d : {CamDirection::Read, CamDirection::Send})
        for (const bool dispenserOnly : {false, true})
            for (const CamTransfer& t : CamTransferPlan(d, dispenserOnly))
                lines << QStringLiteral("plan %1%2 %3 %4 %5 %6 %7 %8 %9 %10")
                             .arg(d == CamDirection::Read ? "R" : "S")
                             .arg(dispenserOnly ? 1 : 0)
                             .arg(t.step)
                             .arg(t.reg, 4, 16, QLatin1Char('0'))
                             .arg(t.count)
                             .arg(t.offset)
                             .arg(int(t.coding))
                             .arg(QString::fromStdString(t.field))
                             .arg(Q(t.row->name))
                             .arg(t.index);
    return lines;
}

QStringList ControlLines()
{
    QStringList lines;
    for (const CamControlSpec& s : CamControlSpecs())
        lines << QStringLiteral("control %1 %2 %3 [%4] [%5] [%6]")
                     .arg(QString::fromLatin1(s.place))
                     .arg(int(s.kind))
                     .arg(QString::fromLatin1(s.name))
                     .arg(QString::fromUtf8(s.caption), QString::fromUtf8(s.unit), QString::fromUtf8(s.items));
    for (const ParamRow& r : CamParamTable().Rows())
        if (*r.control.shownBy)
            lines << QStringLiteral("shown %1 %2").arg(QString::fromLatin1(r.control.shownBy), QString::fromLatin1(r.control.name));
    for (const CamPlace& p : CamPlaces())
        lines << QStringLiteral("place %1 %2 [%3] [%4] [%5]")
                     .arg(QString::fromLatin1(p.key))
                     .arg(p.page)
                     .arg(QString::fromUtf8(p.subPage), QString::fromUtf8(p.group), QString::fromLatin1(p.groupName));
    for (const char* name : CamAngleEdits())
        lines << QStringLiteral("angle %1").arg(QString::fromLatin1(name));
    return lines;
}

QStringList Expected()
{
    QFile file(QStringLiteral(MORVAN_TEST_DATA_DIR "/CamTable.expected"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void Compare(const QStringList& all, const char* prefix)
{
    const QStringList derived = all.filter(QRegularExpression(QStringLiteral("^") + QLatin1String(prefix)));
    QStringList expected;
    for (const QString& line : Expected())
        if (line.startsWith(QLatin1String(prefix)))
            expected << line;
    ASSERT_FALSE(expected.isEmpty()) << prefix;
    const qsizetype n = std::min(derived.size(), expected.size());
    for (qsizetype i = 0; i < n; ++i)
        ASSERT_EQ(derived[i].toStdString(), expected[i].toStdString()) << "line " << i;
    EXPECT_EQ(derived.size(), expected.size());
}

// Each bound control: how it shows its field, the field and word, the bit or
// octet, and the range a typed value must lie in (the grids' cells are not
// listed: the window tests take them).
QStringList BindingLines()
{
    QStringList lines;
    for (const Binding& b : CamBindingRows()) {
        if (b.cellRow >= 0)
            continue;
        const RecordField& f = CamParamsLayout().Field(b.field);
        const ParamRow& row = *CamParamTable().FindControl(b.control.toStdString());
        const bool homing = b.field == "CAM_HOMING_ENABLE", vision = b.field == "CAM_BOS_ENABLE";
        QString conv;
        int arg = 0;
        int64_t min = 0, max = 0;
        switch (b.conversion) {
        case Conversion::Number:
            conv = row.control.kind == ControlKind::UpDown ? "plates"
                   : b.view.kind == ViewKind::Low16Signed  ? "s16"
                   : b.view.kind == ViewKind::Bits         ? "octet"
                                                           : "decimal";
            arg = b.view.kind == ViewKind::Bits ? b.view.lo / 8 : 0;
            min = b.min;
            max = b.max;
            break;
        case Conversion::Combo: conv = homing ? "homing" : vision ? "vision" : "combo"; break;
        case Conversion::Enable: conv = homing ? "homing" : "vision"; break;
        case Conversion::Flag: conv = "check"; break;
        case Conversion::Bit:
            conv = "bit";
            while (!(b.mask >> arg & 1u))
                ++arg;
            break;
        default: conv = "?"; break;
        }
        lines << QStringLiteral("bind %1 %2 %3 %4 %5 %6 %7")
                     .arg(b.control, conv, Q(b.field))
                     .arg(f.ElementOffset(b.index))
                     .arg(arg)
                     .arg(min)
                     .arg(max);
    }
    return lines;
}

TEST(CamTable, WriteExpectedOnRequest)
{
    if (qEnvironmentVariable("MORVAN_WRITE_EXPECTED") != QLatin1String("1"))
        GTEST_SKIP() << "MORVAN_WRITE_EXPECTED not set";
    QFile file(QStringLiteral(MORVAN_TEST_DATA_DIR "/CamTable.expected"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    const QStringList all = PlanLines() + ControlLines() + BindingLines();
    file.write((all.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

TEST(CamTable, RecordLayoutAsTheMapGivesIt)
{
    const std::vector<MapField> expected = RecordAsTheMapGivesIt();
    for (const MapField& m : expected) {
        SCOPED_TRACE(m.name);
        const RecordField& f = CamParamsLayout().Field(m.name);
        ASSERT_EQ(f.name, m.name);
        EXPECT_EQ(f.offset, m.offset);
        EXPECT_EQ(f.count, m.words);
        EXPECT_EQ(f.width, 4);
        EXPECT_EQ(f.Stride(), 4);
        EXPECT_EQ(f.kind, FieldKind::Signed);
    }
    EXPECT_EQ(CamParamsLayout().Fields().size(), expected.size()) << "a field the map does not give";
}

TEST(CamTable, ReservedRangesAreTheBytesNoParameterTakes)
{
    std::vector<CamReservedRange> stated;
    for (const auto& [first, last] : kReservedAsTheMapGivesThem)
        stated.push_back({first, last});
    EXPECT_EQ(ReservedBytes(CamReservedRanges()), ReservedBytes(stated));
    // Adjacent reserved bytes make one range: the rotation arrays' spare entries
    // run on into the block after them.
    ASSERT_FALSE(CamReservedRanges().empty());
    for (size_t i = 1; i < CamReservedRanges().size(); ++i)
        EXPECT_GT(CamReservedRanges()[i].first, CamReservedRanges()[i - 1].last + 1);
}
TEST(CamTable, TransferPlansAsBefore) { Compare(PlanLines(), "plan "); }
TEST(CamTable, ControlsAsBefore) { Compare(ControlLines(), "control "); }
TEST(CamTable, PlacesAndAngleEditsAsBefore)
{
    Compare(ControlLines(), "place ");
    Compare(ControlLines(), "angle ");
}
TEST(CamTable, BindingsAsBefore) { Compare(BindingLines(), "bind "); }
TEST(CamTable, EnableBoxesShowAsBefore) { Compare(ControlLines(), "shown "); }

// A panel whose enable box shows and hides its controls: a control placed
// there names the box, but for the one that serves another page as well.
TEST(CamTable, EveryControlBesideAnEnableBoxNamesIt)
{
    const std::set<std::string> servesMore = {"CAM_NICK_FIND_DIR"}; // "Nick Find & Homing Direction"
    std::map<std::string, std::string> boxOfPlace;
    for (const ParamRow& r : CamParamTable().Rows())
        if (*r.control.shownBy)
            boxOfPlace[CamParamTable().FindControl(r.control.shownBy)->control.place] = r.control.shownBy;
    EXPECT_EQ(boxOfPlace.size(), 7u);
    for (const ParamRow& r : CamParamTable().Rows()) {
        const auto box = boxOfPlace.find(r.control.place);
        if (!r.HasControl() || box == boxOfPlace.end() || box->second == r.control.name || servesMore.count(r.control.name))
            continue;
        EXPECT_EQ(std::string(r.control.shownBy), box->second) << r.control.name << " on the panel " << r.control.place;
    }
}

// The guide's example row (docs/ARCHITECTURE.md, "Adding a parameter"): a word
// of the reserved plate block, one register travelling right after the
// feedback PPR, an edit on the plate motor panel.
ParamRow SpeedLimitRow()
{
    return param::Field(field::S32("CAM_PLATE_SPEED_LIMIT", 1324))
        .Board(93, 0x60D2, 1)
        .Control(ControlKind::Edit, "CAM_PLATE_SPEED_LIMIT")
        .Caption("Plate Speed Limit:", "\xC2\xB0/s")
        .Place("plates");
}

std::vector<std::string> PlanFields(const ParamTable& table, TransferDirection d, int first, int last)
{
    std::vector<std::string> fields;
    for (const ParamTransfer& t : table.Plan(d, first, last))
        fields.push_back(std::string(t.field->name) + "[" + std::to_string(t.index) + "] " + std::to_string(t.reg));
    return fields;
}

TEST(CamTable, AParameterIsOneRow)
{
    // The example is a parameter the table does not have: were its name, its
    // word or its register a row's, the table below would list a field twice
    // or share bytes or a register between two fields.
    const ParamTable& before = CamParamTable();
    const std::string move = "; the example (and the guide's with it) takes a name, word and register no row takes";
    ASSERT_EQ(before.Layout().Find("CAM_PLATE_SPEED_LIMIT"), nullptr)
        << "a row is named CAM_PLATE_SPEED_LIMIT, as the example is" << move;
    const std::vector<bool> unused = ReservedBytes(CamReservedRanges());
    for (int b = 1324; b < 1328; ++b)
        ASSERT_TRUE(unused[size_t(b)]) << "a row takes byte " << b << " of the example's word" << move;
    for (const TransferDirection d : {TransferDirection::Read, TransferDirection::Send})
        for (const ParamTransfer& t : before.Plan(d, 1, INT_MAX))
            ASSERT_NE(t.reg, 0x60D2) << t.field->name << " travels on 0x60D2, the example's register" << move;

    std::vector<ParamRow> rows = CamMachineRows();
    const auto ppr = std::find_if(rows.begin(), rows.end(), [](const ParamRow& r) { return r.field.name == "CAM_FEEDBACK_PPR"; });
    ASSERT_NE(ppr, rows.end());
    rows.insert(ppr + 1, SpeedLimitRow());
    const ParamTable table = BuildCamParamTable(std::move(rows));
    ASSERT_TRUE(table.IsSound()) << table.Problem().toStdString();

    // The record: the field at its word, out of the reserved bytes.
    const RecordField& f = table.Layout().Field("CAM_PLATE_SPEED_LIMIT");
    EXPECT_EQ(f.name, "CAM_PLATE_SPEED_LIMIT");
    EXPECT_EQ(f.offset, 1324);
    EXPECT_EQ(f.width, 4);
    EXPECT_EQ(table.Layout().Fields().size(), before.Layout().Fields().size() + 1);
    std::vector<bool> reserved = ReservedBytes(CamReservedRanges());
    for (int b = 1324; b < 1328; ++b)
        reserved[size_t(b)] = false;
    EXPECT_EQ(ReservedBytes(CamReservedRangesOf(table.Layout())), reserved);

    // The plans: read and sent with the machine part, right after the feedback
    // PPR; the dispenser part (Write Work Param) as it was.
    for (const TransferDirection d : {TransferDirection::Read, TransferDirection::Send}) {
        std::vector<std::string> machine = PlanFields(before, d, 1, kCamLastMachineStep);
        const auto at = std::find(machine.begin(), machine.end(), "CAM_FEEDBACK_PPR[0] " + std::to_string(0x60A5));
        ASSERT_NE(at, machine.end());
        machine.insert(at + 1, "CAM_PLATE_SPEED_LIMIT[0] " + std::to_string(0x60D2));
        EXPECT_EQ(PlanFields(table, d, 1, kCamLastMachineStep), machine);
        EXPECT_EQ(PlanFields(table, d, kCamFirstDispenserStep, INT_MAX), PlanFields(before, d, kCamFirstDispenserStep, INT_MAX));
    }

    // The binding: the edit tied to the word, a typed value checked against
    // one register's range, named by its caption in a message.
    const std::vector<Binding> bindings = BindingRows(table, &CamControlLabel);
    EXPECT_EQ(bindings.size(), CamBindingRows().size() + 1);
    const auto b = std::find_if(bindings.begin(), bindings.end(),
                                [](const Binding& x) { return x.control == QLatin1String("CAM_PLATE_SPEED_LIMIT"); });
    ASSERT_NE(b, bindings.end());
    EXPECT_EQ(b->field, "CAM_PLATE_SPEED_LIMIT");
    EXPECT_EQ(b->conversion, Conversion::Number);
    EXPECT_TRUE(b->hasRange);
    EXPECT_EQ(b->min, -32768);
    EXPECT_EQ(b->max, 65535);
    EXPECT_EQ(b->label, QStringLiteral("Plate Speed Limit (CAM_PLATE_SPEED_LIMIT)"));

    // The control: on the plate motor panel, after the feedback PPR.
    const ParamRow* control = table.FindControl("CAM_PLATE_SPEED_LIMIT");
    ASSERT_NE(control, nullptr);
    EXPECT_STREQ(control->control.place, "plates");
    EXPECT_STREQ(control->control.caption, "Plate Speed Limit:");
}

} // namespace
