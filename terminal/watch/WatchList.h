#pragma once
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// The terminal's watch list: variables, system objects and board memory
// locations whose values the terminal refreshes while it is online.
//
// The terminal window holds the list as two string lists, item i in both: the
// names as the user chose them (BufList) and the lines shown (ListBox1: the
// name, " := " and the value). WatchTable is rebuilt from the names after every
// change of the lists and follows the symbol tables of the last compile.

// What an item is.
enum WatchKind : uint16_t {
    kWatchNothing = 0,   // a name that resolves to nothing: not read
    kWatchVariable = 6,  // value = variable number 0..255 (128 up: REAL)
    kWatchObject = 8,    // value = system object number
    kWatchMemByte = 11,  // value = board memory address
    kWatchMemWord = 12,
    kWatchMemDouble = 13,
    kWatchMemReal = 14,
};

struct WatchItem {
    uint16_t kind = kWatchNothing;
    uint32_t value = 0;
};

constexpr int kWatchCapacity = 256;
extern WatchItem WatchTable[kWatchCapacity];
// The index of the next item a batch refreshes (0..WatchCount - 1).
extern int32_t WatchCursor;

// The line that an item shows before its value is known.
inline const QString kUnknownWatchValue = QStringLiteral(" := ???");

// The two lists of the terminal window, handed to what reads or refreshes
// them (tests hand their own).
class WatchListView {
public:
    virtual ~WatchListView() = default;
    virtual int WatchLineCount() const = 0;
    virtual QString WatchName(int i) const = 0;  // BufList
    virtual QString WatchLine(int i) const = 0;  // ListBox1
    virtual void SetWatchLine(int i, const QString& line) = 0;
};

// What a name stands for: a variable, else a system object, else a constant
// whose text is a variable, a system object or "%MB", "%MW", "%MD", "%MR" with
// a hexadecimal address; anything else is kWatchNothing.
WatchItem ResolveWatchName(const QString& name);
// 0 when the name is a variable, a system object or a constant, else 1.
int IsWatchableName(const QString& name);
// Clears the table, WatchCount := the number of lines, the cursor := 0, and
// resolves every name of lists.
void RebuildWatchTable(const WatchListView& lists);
// The names of the table's items that resolve to nothing, in list order.
QStringList UnresolvedWatchNames(const WatchListView& lists);
// The watch pane's status line: which names did not resolve (empty when all did).
QString WatchStatusText(const QStringList& unresolved);
// Why a name chosen for the list was refused, for the same status line.
QString WatchRefusalReason(const QString& name);

// The text of a value: a REAL in the general form with 7 significant digits,
// anything else as "decimal (HEXH)", for example "255 (FFH)".
QString WatchValueText(uint32_t value, bool real);
// The line of item i of lists with that value text.
QString WatchLineText(const WatchListView& lists, int i, const QString& valueText);
// Item i's line of lists := line, when it differs.
void SetWatchLineIfChanged(WatchListView& lists, int i, const QString& line);

// The object request of a batch: PRINT of the object, its other operands
// cleared, sent without echo; its result is not checked.
void SendWatchObjectRequest(uint32_t object);
// The watch hook of the terminal's printer (PrintTermMessage): a PRINT reply
// of a watched system object updates the line in lists of every item that
// watches that object and is not printed (0); any other reply, or while WTimer
// is not enabled, -1.
int UpdateWatchFromReply(WatchListView& lists);

// The change command of item i: the SET command of the typed answer, or a
// refusal. A kind-0 item cannot be changed; the answer (upper-cased, its
// first "," read as ".", at most 255 characters) is hexadecimal when it ends
// in "H", else a REAL when it looks like one, else a decimal integer, and must
// be a complete number. Ok: the command buffer holds SET item := value.
enum class WatchChange { Ok, NotChangeable, BadValue };
WatchChange PrepareWatchChange(int i, const QString& answer);
inline const QString kNotValidObject = QStringLiteral("Not Valid Object Selected!");
inline const QString kNotValidValue = QStringLiteral("Not Valid Value!");

// The watch-list file (.wtc): the count, then one name per line. Parse:
// false for a file that cannot be loaded whole (no count, a count beyond
// the list's capacity, fewer names than it promises, an empty name).
bool ParseWatchFile(const QByteArray& bytes, QStringList& names);
QByteArray WatchFileBytes(const QStringList& names);

// Everything back to the start (tests).
void ResetWatchList();

// The resources list as the add command uses it; the window list installs it.
// begin and end put the list into its choosing state and back; choose shows
// it modally and gives true with the picked name when it closes with OK.
struct WatchPicker {
    std::function<void()> begin;
    std::function<bool(QString& name)> choose;
    std::function<void()> end;
};
void SetWatchPicker(WatchPicker picker);
const WatchPicker& TheWatchPicker();
