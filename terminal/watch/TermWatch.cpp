// The terminal's watch-list commands; the loop's batch is RunWatchBatch
// (terminal/watch/WatchBatch.h), the list's logic terminal/watch/WatchList.h.
#include "terminal/window/Term.h"

#include "platform/settings/Settings.h"
#include "compiler/SymbolTables.h"
#include "link/Exchange.h"
#include "platform/TextFile.h"
#include "platform/UiService.h"
#include "terminal/command/ExecTermCommand.h"
#include "terminal/TerminalState.h"
#include "terminal/watch/WatchList.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>

namespace {

const QString kWatchListEmpty = QStringLiteral("Watch List is empty!");
const QString kWatchListFull = QStringLiteral("Watch List is full!");
const QString kCompileFirst = QStringLiteral("You must compile the MORVAN source program first!!");
const QString kErrorOpening = QStringLiteral("Error Opening File!");
const QString kErrorSaving = QStringLiteral("Error Saving File!");

// Both the open and the save dialog of the watch list use this request, so they filter and default
// to the same .wtc extension.
FileDialogRequest WatchFileRequest(const QString& title)
{
    return FileRequest(title, QStringLiteral("Watch List Files|*.wtc"), QStringLiteral("wtc"));
}

// On Modbus TCP the session's link is closed while a dialog waits for the
// user, and opened again afterwards.
class TcpLinkPause {
public:
    // The link is paused only when the settings choose the Ethernet link and it is open; m_paused
    // remembers that, so the destructor reopens only what the constructor closed.
    TcpLinkPause() : m_paused(Settings.LinkIsEthernet == 1 && LinkOpen == 1)
    {
        if (m_paused)
            CloseComm();
    }
    ~TcpLinkPause()
    {
        if (m_paused)
            OpenComm();
    }
    TcpLinkPause(const TcpLinkPause&) = delete;
    TcpLinkPause& operator=(const TcpLinkPause&) = delete;

private:
    bool m_paused;
};

} // namespace

// WatchListView: the two lists.
int TTerminal::WatchLineCount() const
{
    // Each accessor first calls EnsureContents, since the lists exist only once the window's
    // contents are built.
    EnsureContents();
    return ListBox1->count();
}

QString TTerminal::WatchName(int i) const
{
    EnsureContents();
    // QListWidget::item gives null for a row out of range, so an unknown index yields an empty
    // name here and SetWatchLine below ignores it.
    const QListWidgetItem* item = BufList->item(i);
    return item ? item->text() : QString();
}

QString TTerminal::WatchLine(int i) const
{
    EnsureContents();
    const QListWidgetItem* item = ListBox1->item(i);
    return item ? item->text() : QString();
}

void TTerminal::SetWatchLine(int i, const QString& line)
{
    EnsureContents();
    if (QListWidgetItem* item = ListBox1->item(i))
        item->setText(line);
}

// Both lists gain the item together, keeping index i paired; the shown line starts as the name
// with kUnknownWatchValue until a value arrives.
void TTerminal::AddWatchItem(const QString& name)
{
    BufList->addItem(name);
    ListBox1->addItem(name + kUnknownWatchValue);
}

// Called after every change of the lists: rebuilding the table also puts the batch cursor back to
// 0, and Save is enabled only while there are items.
void TTerminal::WatchListChanged()
{
    RebuildWatchTable(*this);
    WatchSave->setEnabled(ListBox1->count() > 0);
    ShowWatchStatus(WatchStatusText(UnresolvedWatchNames(*this)));
}

void TTerminal::ShowWatchStatus(const QString& text)
{
    WatchStatus->setText(text);
    WatchStatus->setVisible(!text.isEmpty());
}

void TTerminal::WatchAddClick()
{
    EnsureContents();
    const WatchPicker& picker = TheWatchPicker();
    if (!picker.choose)
        return;
    // While WatchAddActive is 1 the display timer skips its board reads.
    WatchAddActive = 1;
    if (picker.begin)
        picker.begin();
    {
        TcpLinkPause pause;
        QString name;
        // The picker stays open for one pick after another until choose gives false; each pick is
        // refused with its reason, refused when the list already holds kWatchCapacity items, or
        // added with the table rebuilt at once.
        while (picker.choose(name)) {
            if (IsWatchableName(name) != 0) {
                ShowWatchStatus(WatchRefusalReason(name));
                ShowMessage(kNotValidObject, kCaptionError, MsgIcon::Error);
            } else if (ListBox1->count() >= kWatchCapacity) {
                ShowMessage(kWatchListFull, kCaptionMessage, MsgIcon::Warning);
            } else {
                AddWatchItem(name);
                WatchListChanged();
            }
        }
        if (picker.end)
            picker.end();
        // Cleared inside the pause's scope, so the flag is already 0 when the destructor reopens
        // the link.
        WatchAddActive = 0;
    }
}

void TTerminal::WatchDelClick()
{
    EnsureContents();
    const int row = ListBox1->currentRow();
    if (row < 0 || row >= ListBox1->count())
        return;
    // takeItem hands the item over, so it is deleted here; the same row leaves both lists so they
    // stay paired.
    delete ListBox1->takeItem(row);
    delete BufList->takeItem(row);
    WatchListChanged();
}

void TTerminal::ClearAll1Click()
{
    EnsureContents();
    ListBox1->clear();
    BufList->clear();
    WatchListChanged();
}

void TTerminal::ListBox1DblClick()
{
    EnsureContents();
    const int row = ListBox1->currentRow();
    if (row < 0 || row >= ListBox1->count())
        return;
    // A row beyond WatchCount, or a name that resolved to nothing, has no target for a SET.
    if (row >= WatchCount || WatchTable[row].kind == kWatchNothing) {
        ShowMessage(kNotValidObject, kCaptionError, MsgIcon::Error);
        return;
    }
    QString answer;
    {
        TcpLinkPause pause;
        answer = Ui().InputBox(QStringLiteral("Update Value"), QStringLiteral("Insert Item New Value"), QString());
    }
    // An empty answer, cancelled or typed, changes nothing.
    if (answer.isEmpty())
        return;
    if (PrepareWatchChange(row, answer) != WatchChange::Ok) {
        ShowMessage(kNotValidValue, kCaptionError, MsgIcon::Error);
        return;
    }
    // PrepareWatchChange left the SET command in the command buffer; ExecTermCommand sends it.
    ExecTermCommand(*this);
}

void TTerminal::WatchOpenClick()
{
    EnsureContents();
    // A negative CompiledLastCode is treated as no compiled program, whose symbol tables the names
    // need.
    if (CompiledLastCode < 0) {
        ShowMessage(kCompileFirst, kCaptionMessage, MsgIcon::Error);
        return;
    }
    QString path;
    if (!AskOpenFile(WatchFileRequest(QStringLiteral("Open Watch List")), path))
        return;
    QByteArray bytes;
    QStringList names;
    // The file is read and parsed whole before the lists are touched, so a failed open leaves the
    // current list as it was.
    if (!ReadFileBytes(path, bytes) || !ParseWatchFile(bytes, names)) {
        ShowMessage(kErrorOpening, kCaptionMessage, MsgIcon::Error);
        return;
    }
    ListBox1->clear();
    BufList->clear();
    for (const QString& name : names)
        AddWatchItem(name);
    WatchListChanged();
}

void TTerminal::WatchSaveClick()
{
    EnsureContents();
    if (BufList->count() == 0) {
        ShowMessage(kWatchListEmpty, kCaptionMessage, MsgIcon::Warning);
        return;
    }
    QString path;
    if (!AskSaveFile(WatchFileRequest(QStringLiteral("Save Watch List")), path))
        return;
    QStringList names;
    // The names as chosen are saved, not the shown lines with their values.
    for (int i = 0; i < BufList->count(); ++i)
        names << BufList->item(i)->text();
    if (!WriteFileAtomically(path, WatchFileBytes(names)))
        ShowMessage(kErrorSaving, kCaptionMessage, MsgIcon::Error);
}
