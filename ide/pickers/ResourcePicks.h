#pragma once
#include <QString>
#include <QStringList>

#include <cstdint>

// The logic of the resources list and the label list: which names they offer
// (from the board tables and the tables of the last compile), how a filter
// narrows them, and where a picked name or statement goes.

// The resources list's pages and the kind each stands for.
enum class ResourcePage { Objects, Variables, StringDefs, ConstDefs };
constexpr int kResourceKindObjects = 8;
constexpr int kResourceKindVariables = 6;
constexpr int kResourceKindStringDefs = 255;
constexpr int kResourceKindConstDefs = 254;
int ResourceKindOf(ResourcePage page);
// The page of a kind; the objects page for any other value.
ResourcePage ResourcePageOf(int kind);

// The kind of the page in front, 8 at start.
extern int32_t ResourceKind;
// The list index of the entry last inserted, -1 before the first.
extern int32_t ResourceIndex;
// 1 when the lists must be rebuilt at the next showing: set by every compile
// and at start, cleared by the resources list when it rebuilds.
extern uint8_t ResourcesChanged;
void ResetResourceState();

// The names a page offers, sorted without regard to case: the system objects
// in their mixed case; the declared names of the integer and REAL variables;
// of the STRING constants; of the other constants, then the symbolic names of
// the board.
QStringList ResourceNames(ResourcePage page);
// The entries that hold the filter text, compared in upper case; an empty
// filter keeps all.
QStringList FilterNames(const QStringList& names, const QString& filter);
// Whether a filter text is applied while it is typed: when it is empty or has
// at least 3 characters (otherwise only Enter applies it).
bool FilterAppliesWhileTyping(const QString& filter);
// The name as it is handed on: an object with an element index gets "[index]".
QString PickedName(ResourcePage page, const QString& name, const QString& index);

// Where a pick goes.
enum class PickTarget {
    WatchList,          // the watch list's add command chose it: close the list with OK
    CommandLineAppend,  // the terminal runs: append to its command line
    CommandLineReplace, // the terminal runs: replace its command line
    Editor,             // insert at the cursor of the active editor
};
struct PickRoute {
    PickTarget Target;
    QString Text;
};
// A double-clicked name.
PickRoute RoutePick(const QString& name);
// The Print, Set and Set 0 buttons: a statement on the name.
enum class PickStatement { Print, Set, SetZero };
PickRoute RouteStatement(PickStatement statement, const QString& name);
// Puts a route for the terminal into its command line; false for the other targets.
bool DeliverToCommandLine(const PickRoute& route);

// The label list: whether the program has tasks; the declared names of the
// labels up to the first free record (without the task entry labels when tasks
// exist), or of the tasks, sorted without regard to case.
bool ProgramHasTasks();
QStringList LabelPickNames();
QStringList TaskPickNames();
// The source line of a listed label or task, -1 when it is not known.
int LabelPickLine(const QString& name);
