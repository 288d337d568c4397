/*
 * Decides which names the resources list and the label list offer, narrows them with a filter
 * text, and works out where a picked name or a generated statement goes. The names are read from
 * the board tables and the symbol tables of the last compile, directly or through the
 * symbol-source helpers, and are sorted without regard to case. The globals ResourceKind,
 * ResourceIndex and ResourcesChanged are the list's state, shared with its window, and
 * ResetResourceState puts back their start values. RoutePick or RouteStatement first builds a
 * PickRoute from WatchAddActive and TerminalClosed. DeliverToCommandLine then carries out only the
 * terminal targets and leaves the watch list and editor targets to its caller.
 */
#include "ide/pickers/ResourcePicks.h"

#include "compiler/BoardTables.h"
#include "compiler/Lookups.h"
#include "compiler/SymbolTables.h"
#include "ide/symbols/SymbolSources.h"
#include "platform/TextFile.h"
#include "terminal/loop/TerminalLoop.h"
#include "terminal/TerminalState.h"

#include <algorithm>

int32_t ResourceKind = kResourceKindObjects;
int32_t ResourceIndex = -1;
uint8_t ResourcesChanged = 1;

namespace {

// The DefTable Type value by which DefNames splits the STRING constants from the others.
constexpr uint8_t kStringType = 9;

QString Declared(const char* name) { return FromAnsi(QByteArray(name)); }

QStringList Sorted(QStringList names)
{
    // A stable sort keeps names that differ only in case in their table order; for example, "abc"
    // listed before "ABC" stays before it.
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return names;
}

QStringList DefNames(bool strings)
{
    QStringList names;
    // Stops at LastDef or at the table's capacity, whichever comes first; a LastDef of -1 yields
    // no program constants.
    for (int d = 0; d <= LastDef && d < kDefCapacity; ++d)
        if ((DefTable[d].Type == kStringType) == strings)
            names << Declared(DefTable[d].Declared);
    // The board's symbolic names join only the other-constants page, never the STRING page; their
    // table ends at the first row without a name.
    if (!strings) {
        for (const SystemDefInfo& def : SystemDefTable) {
            if (!def.Name)
                break;
            names << QString::fromLatin1(def.Name);
        }
    }
    return names;
}

// Records from the first up to the first free one.
template <typename Table, typename Keep>
QStringList RecordNames(const Table& table, Keep keep)
{
    QStringList names;
    for (const SymbolRecord& record : table) {
        if (record.Name[0] == '\0')
            break;
        // A record that keep rejects is skipped, but the scan goes on to the next one.
        if (keep(record))
            names << Declared(record.Declared);
    }
    return Sorted(names);
}

} // namespace

// Objects falls through to the final return, and so does any value outside the enumerators.
int ResourceKindOf(ResourcePage page)
{
    switch (page) {
    case ResourcePage::Variables: return kResourceKindVariables;
    case ResourcePage::StringDefs: return kResourceKindStringDefs;
    case ResourcePage::ConstDefs: return kResourceKindConstDefs;
    case ResourcePage::Objects: break;
    }
    return kResourceKindObjects;
}

ResourcePage ResourcePageOf(int kind)
{
    switch (kind) {
    case kResourceKindVariables: return ResourcePage::Variables;
    case kResourceKindStringDefs: return ResourcePage::StringDefs;
    case kResourceKindConstDefs: return ResourcePage::ConstDefs;
    default: return ResourcePage::Objects;
    }
}

// The same values the globals start with, so after a reset the list behaves as at start and
// rebuilds on its next showing.
void ResetResourceState()
{
    ResourceKind = kResourceKindObjects;
    ResourceIndex = -1;
    ResourcesChanged = 1;
}

QStringList ResourceNames(ResourcePage page)
{
    switch (page) {
    case ResourcePage::Objects: return Sorted(SystemObjectNameList());
    case ResourcePage::Variables: return Sorted(VariableNames());
    case ResourcePage::StringDefs: return Sorted(DefNames(true));
    case ResourcePage::ConstDefs: return Sorted(DefNames(false));
    }
    // Reached only for a page value outside the enumerators.
    return {};
}

QStringList FilterNames(const QStringList& names, const QString& filter)
{
    if (filter.isEmpty())
        return names;
    // Both sides are upper-cased, so the filter "pos" keeps "Motor_Position"; the kept names stay
    // in their given order.
    const QString wanted = filter.toUpper();
    QStringList kept;
    for (const QString& name : names)
        if (name.toUpper().contains(wanted))
            kept << name;
    return kept;
}

// For example, "ab" waits for Enter, while "abc" or an emptied field applies at once.
bool FilterAppliesWhileTyping(const QString& filter) { return filter.isEmpty() || filter.size() >= 3; }

QString PickedName(ResourcePage page, const QString& name, const QString& index)
{
    // With name "Foo" and index "3" this gives "Foo[3]"; on the other pages the index is ignored.
    if (page == ResourcePage::Objects && !index.isEmpty())
        return name + QLatin1Char('[') + index + QLatin1Char(']');
    return name;
}

PickRoute RoutePick(const QString& name)
{
    // An active watch-list add takes precedence even while the terminal is open.
    if (WatchAddActive == 1)
        return {PickTarget::WatchList, name};
    // Any value of TerminalClosed other than 1 counts as an open terminal.
    if (TerminalClosed != 1)
        return {PickTarget::CommandLineAppend, name};
    return {PickTarget::Editor, name};
}

PickRoute RouteStatement(PickStatement statement, const QString& name)
{
    const bool terminal = TerminalClosed != 1;
    // In the editor a whole statement ends its line; Set leaves the cursor
    // after ":= " for the value.
    const QString lineEnd = terminal ? QString() : QStringLiteral("\r\n");
    QString text;
    switch (statement) {
    // For the name X this gives "PRINT (X);\r\n" in the editor, and in the terminal "PRINT (X);",
    // which replaces the command line.
    case PickStatement::Print: text = QStringLiteral("PRINT (") + name + QStringLiteral(");") + lineEnd; break;
    case PickStatement::Set: text = name + QStringLiteral(" := "); break;
    case PickStatement::SetZero: text = name + QStringLiteral(" := 0;") + lineEnd; break;
    }
    // A statement is never sent to the watch list and never appended to the command line.
    return {terminal ? PickTarget::CommandLineReplace : PickTarget::Editor, text};
}

bool DeliverToCommandLine(const PickRoute& route)
{
    // Returns true only when the text was actually placed in the command line, so the caller
    // handles the watch list and editor itself.
    switch (route.Target) {
    case PickTarget::CommandLineAppend: AppendToCommandLine(route.Text); return true;
    case PickTarget::CommandLineReplace: SetCommandLineText(route.Text); return true;
    case PickTarget::WatchList:
    case PickTarget::Editor: break;
    }
    return false;
}

// A LastTask of -1 means the last compile recorded no task.
bool ProgramHasTasks() { return LastTask != -1; }

QStringList LabelPickNames()
{
    const bool tasks = ProgramHasTasks();
    return RecordNames(LabelTable, [tasks](const SymbolRecord& label) {
        // The lookup uses the record's Name rather than its declared spelling; a label that
        // FindTaskLine finds is left out.
        return !tasks || FindTaskLine(label.Name) == -1;
    });
}

QStringList TaskPickNames()
{
    return RecordNames(TaskTable, [](const SymbolRecord&) { return true; });
}

int LabelPickLine(const QString& name)
{
    // The ANSI bytes in key back the string_view, so key must outlive the lookup call.
    const QByteArray key = ToAnsi(name);
    return FindLabelLine(std::string_view(key.constData(), size_t(key.size())));
}
