// The system objects of the three board families: the names the compiler
// numbers (ranges expanded at load) and the hint rows of the Objects list.
#include "platform/settings/Settings.h"
#include "compiler/BoardTables.h"
#include "compiler/Lookups.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>

#include <string>

namespace {

// Every lookup reads the tables of the board loaded last, so each case loads its own board before
// asking.
void Load(uint32_t board)
{
    Settings.TargetBoard = board;
    LoadBoardTables(Settings.TargetBoard);
}

struct ObjectCase {
    uint32_t board;
    const char* name;
    int number; // -1 = the board has no such object
};

// Lookups ignore case, and each element of a range gets its own number: B0_DIGITAL_IN[0] to [15]
// take 5 to 20, and the next run starts at 21. Elements of one array need not be consecutive, as
// CAM_TABLE_INDEX[3] and [4] show, nor start at 0, as DATA_STACK_DINT on kBoardKxr shows. On
// kBoardXol, OBJ takes hexadecimal elements and each number here equals that value, 7A giving 122;
// there, M3 is also numbered before M1.
const ObjectCase kObjectCases[] = {
    // The same on every board.
    {kBoardKxr, "free", 0}, {kBoardQmz, "free", 0}, {kBoardXol, "FREE", 0},
    {kBoardKxr, "B0_DIGITAL_INPUTS", 1}, {kBoardQmz, "B0_DIGITAL_INPUTS", 1}, {kBoardXol, "b0_digital_inputs", 1},
    // One name, three numbers.
    {kBoardKxr, "ANALOG_OUT[0]", 317}, {kBoardQmz, "ANALOG_OUT[0]", 295}, {kBoardXol, "ANALOG_OUT[0]", 345},
    // Board 0: first and last of runs, list forms, the last entry.
    {kBoardKxr, "B0_DIGITAL_IN[0]", 5},
    {kBoardKxr, "B0_DIGITAL_IN[15]", 20},
    {kBoardKxr, "B0_DIGITAL_OUT[0]", 21},
    {kBoardKxr, "B0_DIGITAL_IN[16]", -1},
    {kBoardKxr, "TIMER[15]", 88},
    {kBoardKxr, "DIP[7]", 103},
    {kBoardKxr, "DATA_STACK_DINT[1]", 281},
    {kBoardKxr, "DATA_STACK_DINT[8]", 288},
    {kBoardKxr, "DATA_STACK_DINT[0]", -1},
    {kBoardKxr, "ENCODER_ACTUAL_VALUE[1]", 235},
    {kBoardKxr, "DISPLAY_VALUE[1]", 299},
    {kBoardKxr, "CAM_HOMING_OFFSET[0]", 362},
    {kBoardKxr, "CAM_HOMING_OFFSET[31]", 393},
    {kBoardKxr, "ANALOG_IN[2]", 404},
    {kBoardKxr, "ROT_ENCODER_TRIGGER_POSITION[4]", 458},
    {kBoardKxr, "Rot_Status", 461},
    {kBoardKxr, "KEYBOARD_KEY[0]", -1},
    // Board 1: motor letters A..D, then S, E, F singly.
    {kBoardQmz, "KEYBOARD_KEY[0]", 116},
    {kBoardQmz, "KEYBOARD_KEY[31]", 147},
    {kBoardQmz, "POSITION_ACTUAL_VALUE[A]", 183},
    {kBoardQmz, "POSITION_ACTUAL_VALUE[D]", 186},
    {kBoardQmz, "MOTOR_RUNNING[A]", 187},
    {kBoardQmz, "ANALOG_IN[11]", 308},
    {kBoardQmz, "CAM_TABLE_INDEX[3]", 495},
    {kBoardQmz, "CAM_TABLE_INDEX[4]", 597},
    {kBoardQmz, "DATA_STACK_DINT[9]", 662},
    {kBoardQmz, "DATA_STACK_REAL[16]", 677},
    {kBoardQmz, "POSITION_ACTUAL_VALUE[S]", 608},
    {kBoardQmz, "MOTOR_GEAR[F]", 693},
    {kBoardQmz, "CAM_SLAVE_VELOCITY_ERROR[5]", 708},
    {kBoardQmz, "ROT_STATUS", -1},
    // Board 2: hexadecimal object names, M1..M4 and FW/BW forms.
    {kBoardXol, "DIP[3]", 99},
    {kBoardXol, "DIP[4]", -1},
    {kBoardXol, "OBJ[75]", 117},
    {kBoardXol, "OBJ[78]", 120},
    {kBoardXol, "OBJ[7A]", 122},
    {kBoardXol, "obj[7f]", 127},
    {kBoardXol, "OBJ[9F]", 159},
    {kBoardXol, "OBJ[14E]", 334},
    {kBoardXol, "POSITION_ACTUAL_VALUE[M3]", 183},
    {kBoardXol, "POSITION_ACTUAL_VALUE[M1]", 185},
    {kBoardXol, "HOMING_OVERRUN[M1][FW]", 189},
    {kBoardXol, "HOMING_OVERRUN[M1][BW]", 190},
    {kBoardXol, "HOMING_OFFSET[M1][BW]", 209},
    {kBoardXol, "ERROR_REGISTER[M1]", 329},
    {kBoardXol, "CANOPEN_EVENT_CH1", 396},
    {kBoardXol, "ANALOG_OUT[1]", -1},
    // Not names of objects.
    {kBoardKxr, "", -1},
    {kBoardKxr, "B0_DIGITAL_IN", -1},
};

TEST(SystemObjects, NamesGiveTheBoardsObjectNumbers)
{
    for (const ObjectCase& c : kObjectCases) {
        SCOPED_TRACE(std::to_string(c.board) + " " + c.name);
        Load(c.board);
        EXPECT_EQ(FindSystemObject(c.name), c.number);
    }
}

// An array of objects and the elements that name its objects, as a message
// tells them to the user who typed no element or one the array lacks.
TEST(SystemObjects, ArraysOfObjectsTellTheirElements)
{
    // SystemObjectNeedsIndex holds for the bare name of an array on a board that has it, not for
    // an element, part of a name or a plain object. The element text lists two elements with a
    // comma and collapses three or more consecutive numbers to first..last. For two-level names it
    // is everything between the outer brackets, hence M1][FW.
    const struct {
        uint32_t board;
        const char* name;
        bool array;
        const char* elements;
    } cases[] = {
        {kBoardKxr, "Aux_Counter", true, "0, 1"},
        {kBoardKxr, "ANALOG_IN", true, "0..2"}, // 0 and 1, and 2 further on in the table
        {kBoardKxr, "Cam_Homing_Offset", true, "0..31"},
        {kBoardQmz, "Position_Actual_Value", true, "A, B, C, D, S, E, F"},
        {kBoardQmz, "DATA_STACK_DINT", true, "1..16"},
        {kBoardXol, "Motor_Running", true, "M3, M4"},
        {kBoardXol, "Homing_Overrun", true, "M1][FW, M1][BW"},
        {kBoardKxr, "TIME", false, ""},             // an object of its own
        {kBoardKxr, "AUX_COUNTER[0]", false, ""},   // an element
        {kBoardKxr, "Aux_Count", false, ""},        // a part of a name
        {kBoardQmz, "Aux_Counter", false, ""},      // not on that board
        {kBoardKxr, "", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.board) + " " + c.name);
        Load(c.board);
        EXPECT_EQ(SystemObjectNeedsIndex(c.name), c.array);
        EXPECT_EQ(SystemObjectElementsText(c.name), c.elements);
    }
}

TEST(SystemObjects, EntriesAreSpelledAsTheBoardNamesThem)
{
    // Names are kept in the board's spelling, upper case apart from free, whatever case a lookup
    // used.
    Load(kBoardKxr);
    EXPECT_STREQ(SystemObjectNames[0], "free");
    EXPECT_STREQ(SystemObjectNames[5], "B0_DIGITAL_IN[0]");
    EXPECT_STREQ(SystemObjectNames[461], "ROT_STATUS");
    Load(kBoardXol);
    EXPECT_STREQ(SystemObjectNames[190], "HOMING_OVERRUN[M1][BW]");
    EXPECT_STREQ(SystemObjectNames[127], "OBJ[7F]");
    EXPECT_STREQ(SystemObjectNames[396], "CANOPEN_EVENT_CH1");
}

TEST(SystemObjects, EveryNameIsFoundAtItsOwnNumber)
{
    // Boards 0 to 2 are the three families. Finding every stored name at its own number also shows
    // that no board stores one name twice, since a duplicate would answer with a single number for
    // both.
    for (uint32_t board = 0; board <= 2; ++board) {
        Load(board);
        for (int i = 0; i < LoadedBoardTableCounts().ObjectNames; ++i)
            ASSERT_EQ(FindSystemObject(SystemObjectNames[i]), i) << board << " " << SystemObjectNames[i];
    }
}

struct HintCase {
    uint32_t board;
    const char* name;
    const char* text;
};

// The array size in a hint follows the board's elements. Data_Stack_Dint is ARRAY[8] where
// elements 1 to 8 exist and ARRAY[16] where DATA_STACK_DINT[9] also does. Dip gives 4 and 8,
// matching DIP[3] and DIP[7], and Position_Actual_Value's 7 on kBoardQmz counts A to D plus S, E
// and F.
const HintCase kHintCases[] = {
    {kBoardKxr, "Display_Value", "USINT ARRAY[2]: Value of 7 segment display"},
    {kBoardKxr, "Task_Current", "USINT: Number of the task that is currently in execution"},
    {kBoardKxr, "Data_Stack_Dint", "DINT ARRAY[8]: Access the elements that are allocated in DINT Data Stack"},
    {kBoardKxr, "CANopen_SDO_Timeout", "UINT: Timeout for SDO communications"},
    {kBoardKxr, "ROT_Encoder_Position_No_Offset",
     "DINT: Contains the encoder position with no offset of carousel trigger feature"},
    // An object indexed on one board with more entries than on another.
    {kBoardQmz, "Data_Stack_Dint", "DINT ARRAY[16]: Access the elements that are allocated in DINT Data Stack"},
    {kBoardKxr, "Timer", "DINT ARRAY[16]: Timers of the user program, counting in milliseconds"},
    {kBoardXol, "Dip", "BOOL ARRAY[4]: State of one DIP switch"},
    {kBoardKxr, "Dip", "BOOL ARRAY[8]: State of one DIP switch"},
    {kBoardQmz, "Position_Actual_Value", "DINT ARRAY[7]: Actual position of a motor in steps"},
    {kBoardXol, "Position_Actual_Value", "DINT ARRAY[3]: Actual position of a motor in steps"},
    {kBoardKxr, "Analog_In", "UINT ARRAY[3]: Value of one analog input"},
    {kBoardQmz, "Analog_In", "UINT ARRAY[12]: Value of one analog input"},
};

TEST(SystemObjects, HintTextsOfQuotedAndIndexedObjects)
{
    for (const HintCase& c : kHintCases) {
        SCOPED_TRACE(std::to_string(c.board) + " " + c.name);
        Load(c.board);
        const int row = FindSystemObjectInfo(c.name);
        ASSERT_GE(row, 0);
        // Rows keep the spelling of the hint list, mixed case included, which the exact comparison
        // checks.
        EXPECT_STREQ(SystemObjectInfoTable[row].Name, c.name);
        EXPECT_STREQ(SystemObjectInfoTable[row].Text, c.text);
    }
}

// Each hint must start with one of the listed types, optionally followed by ARRAY[n] with n from 1
// and no leading zero. Then comes a colon, one blank, and text that neither starts nor ends with a
// blank.
TEST(SystemObjects, EveryHintTextIsTypeColonBlankDescription)
{
    const QRegularExpression form(
        "^(BOOL|SINT|USINT|INT|UINT|DINT|REAL|STRING)( ARRAY\\[[1-9][0-9]*\\])?: [^ ].*[^ ]$");
    for (uint32_t board = 0; board <= 2; ++board) {
        Load(board);
        for (int row = 0; row < LoadedBoardTableCounts().ObjectInfos; ++row) {
            const SystemObjectInfo& info = SystemObjectInfoTable[row];
            // Asserted first, so a row without text stops that board's loop instead of being
            // converted.
            ASSERT_NE(info.Text, nullptr) << board << " " << info.Name;
            EXPECT_TRUE(form.match(QString::fromLatin1(info.Text)).hasMatch())
                << board << " " << info.Name << ": " << info.Text;
            // The names carry no text of their own.
            EXPECT_EQ(QString::fromLatin1(info.Name).indexOf(':'), -1) << info.Name;
        }
    }
}

struct HintRowCase {
    uint32_t board;
    int row;
    const char* name;
};

// Row numbers follow each board's own hint order, so one name can sit at different rows on
// different boards, and Timer is row 0 only on kBoardQmz and kBoardXol.
const HintRowCase kHintRows[] = {
    {kBoardKxr, 0, "Display_Value"},
    {kBoardKxr, 164, "ROT_Encoder_Position_No_Offset"},
    {kBoardKxr, 165, "ROT_Encoder_Product_Sensor_Min_Pos"},
    {kBoardKxr, 178, "TCP_Client_Status"},
    {kBoardQmz, 0, "Timer"},
    {kBoardQmz, 160, "DO_HV_Time_On"},
    {kBoardXol, 0, "Timer"},
    {kBoardXol, 185, "Obj"},
};

TEST(SystemObjects, HintRowsInTheBoardsOrder)
{
    for (const HintRowCase& c : kHintRows) {
        SCOPED_TRACE(std::to_string(c.board) + " " + c.name);
        Load(c.board);
        EXPECT_STREQ(SystemObjectInfoTable[c.row].Name, c.name);
        EXPECT_EQ(FindSystemObjectInfo(c.name), c.row);
    }
    Load(kBoardKxr);
    // The hint lookup ignores case, and kBoardKxr, which has no KEYBOARD_KEY objects, has no hint
    // row for them either.
    EXPECT_EQ(FindSystemObjectInfo("display_value"), 0);
    EXPECT_EQ(FindSystemObjectInfo("Keyboard_Key"), -1);
}

} // namespace
