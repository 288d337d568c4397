#include "platform/QtUiService.h"

#include "platform/BoxOwner.h"
#include "platform/ScreenCentre.h"
#include "platform/WindowFit.h"

#include <QApplication>
#include <QChildEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QScrollBar>
#include <QSpacerItem>
#include <QStyle>
#include <QTreeView>

#include <algorithm>
#include <array>

namespace {

QMessageBox::Icon ToQt(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Warning: return QMessageBox::Warning;
    case MsgIcon::Error: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ToQt(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MsgButtons::AbortRetryIgnore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case MsgButtons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    case MsgButtons::Ok: break;
    }
    return QMessageBox::Ok;
}

MsgResult FromQt(int button)
{
    switch (button) {
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    case QMessageBox::Cancel: return MsgResult::Cancel;
    case QMessageBox::Abort: return MsgResult::Abort;
    case QMessageBox::Retry: return MsgResult::Retry;
    case QMessageBox::Ignore: return MsgResult::Ignore;
    default: return MsgResult::Ok;
    }
}

QString StartPath(const FileDialogRequest& request)
{
    if (request.fileName.isEmpty())
        return request.initialDir;
    if (QFileInfo(request.fileName).isAbsolute() || request.initialDir.isEmpty())
        return request.fileName;
    return QDir(request.initialDir).filePath(request.fileName);
}

// A short box is made as wide as its caption needs, so the window manager
// does not cut the title ("Syste... uest").
void FitCaption(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    const int width = WholeTitleWidth(box.windowTitle());
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

int RunMessageBox(QMessageBox::Icon icon, const QString& caption, const QString& text,
                  QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, caption, text, buttons, BoxOwner());
    FitCaption(box);
    return ExecBox(&box);
}

// A one-line text input box: true on OK with the answer.
bool RunInputDialog(const QString& caption, const QString& prompt, QLineEdit::EchoMode echo, int maxLength,
                    QString& value)
{
    QInputDialog dialog(BoxOwner());
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextEchoMode(echo);
    dialog.setTextValue(value);
    if (maxLength > 0)
        if (auto* edit = dialog.findChild<QLineEdit*>())
            edit->setMaxLength(maxLength);
    // As wide as its caption needs, so the window manager shows it whole; its
    // layout is made when it is first asked for its size.
    static_cast<void>(dialog.minimumSizeHint());
    KeepTitleWhole(&dialog);
    if (ExecBox(&dialog) != QDialog::Accepted)
        return false;
    value = dialog.textValue();
    return true;
}

// The file of that name in its folder, or the one file there whose name
// differs from it only in the case of its letters; empty when there is none
// or more than one.
QString FileOfNameInAnyCase(const QString& path)
{
    const QFileInfo wanted(path);
    if (wanted.exists())
        return path;
    const QDir folder = wanted.absoluteDir();
    QString found;
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (name.compare(wanted.fileName(), Qt::CaseInsensitive) != 0)
            continue;
        if (!found.isEmpty())
            return {};
        found = folder.filePath(name);
    }
    return found;
}

// The columns of the chooser's list after the name.
constexpr int kSizeColumn = 1;
constexpr int kTypeColumn = 2;
constexpr int kDateColumn = 3;
constexpr int kFirstDetailColumn = kSizeColumn;
constexpr int kLastDetailColumn = kDateColumn;
// The entries of a folder whose texts are measured before the chooser opens.
constexpr int kMeasuredEntries = 2000;

// The widths of the texts the list shows for the entries of a folder, per
// column, as the list writes them (the type from the name's extension).
std::array<int, kLastDetailColumn + 1> DetailTextWidths(const QFontMetrics& metrics, const QDir& folder)
{
    std::array<int, kLastDetailColumn + 1> widths{};
    const QLocale locale = QLocale::system();
    const QFileIconProvider icons;
    const QMimeDatabase types;
    int count = 0;
    for (const QFileInfo& entry : folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (++count > kMeasuredEntries)
            break;
        const QString type = entry.isFile() && !entry.isSymLink()
                                 ? types.mimeTypeForFile(entry, QMimeDatabase::MatchExtension).comment()
                                 : icons.type(entry);
        if (entry.isFile())
            widths[kSizeColumn] =
                std::max(widths[kSizeColumn], metrics.horizontalAdvance(locale.formattedDataSize(entry.size())));
        widths[kTypeColumn] = std::max(widths[kTypeColumn], metrics.horizontalAdvance(type));
        widths[kDateColumn] = std::max(
            widths[kDateColumn], metrics.horizontalAdvance(locale.toString(entry.lastModified(), QLocale::ShortFormat)));
    }
    return widths;
}

// Widens a column of the list that is narrower than `needed` or than its title.
void WidenColumn(QHeaderView* header, int column, int needed)
{
    needed = std::max(needed, header->sectionSizeHint(column));
    if (needed > header->sectionSize(column))
        header->resizeSection(column, needed);
}

void FitChooserWidth(QFileDialog& dialog);

// Each column of the chooser's list as wide as its texts for the folder it
// opens in: its own first widths cut them ("64....KiB", "17 Dec...:07:55").
// Once the list has read a folder, a column its texts outgrow is widened, and
// a chooser on the screen grows with its list and is centred again at its
// new size (the folder is read while it opens, often after it is placed).
void FitChooserColumns(QFileDialog& dialog)
{
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!view)
        return;
    QHeaderView* header = view->header();
    const int margin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    const auto widths = DetailTextWidths(view->fontMetrics(), dialog.directory());
    for (int column = kFirstDetailColumn; column <= kLastDetailColumn; ++column)
        WidenColumn(header, column, widths[column] + margin);
    if (auto* model = dialog.findChild<QFileSystemModel*>())
        QObject::connect(model, &QFileSystemModel::directoryLoaded, view, [view, &dialog] {
            for (int column = kFirstDetailColumn; column <= kLastDetailColumn; ++column)
                WidenColumn(view->header(), column,
                            static_cast<const QAbstractItemView*>(view)->sizeHintForColumn(column));
            if (!dialog.isVisible())
                return;
            const QSize before = dialog.size();
            FitChooserWidth(dialog);
            if (dialog.size() != before)
                CentreOnOwner(&dialog);
        });
}

// As wide as its title and the columns of its list need, within the work
// area: called when it shows, once its parts have their sizes.
void FitChooserWidth(QFileDialog& dialog)
{
    const auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!view)
        return;
    const int listWidth =
        view->header()->length() + view->verticalScrollBar()->sizeHint().width() + 2 * view->frameWidth();
    int width = std::max(dialog.width() + std::max(0, listWidth - view->width()), WholeTitleWidth(dialog.windowTitle()));
    if (const QRect area = WorkArea(); !area.isEmpty())
        width = std::min(width, area.width() * 9 / 10);
    // Its least width too: a window manager that hands it the size it was
    // mapped with, or a user, makes it no narrower.
    if (width > dialog.minimumWidth())
        dialog.setMinimumWidth(width);
    if (width > dialog.width())
        dialog.resize(width, dialog.height());
}

// The file dialog of the program. When it opens a file, a name that names
// no file (with the default extension a name typed without one gets) takes
// the one file whose name differs from it only in case: "count" opens
// count.mrv where the extension is "MRV", as on the system the program's
// files come from, whose names have no case. It shows its texts whole: its
// title, the columns of its list and the titles of its own boxes.
class FileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        if (fileMode() != Directory && ShowTypedPattern())
            return;
        if (acceptMode() == AcceptOpen && fileMode() == ExistingFile) {
            const QStringList chosen = selectedFiles();
            if (chosen.size() == 1)
                if (const QString found = FileOfNameInAnyCase(chosen.first()); !found.isEmpty() && found != chosen.first())
                    TakeName(found);
        }
        QFileDialog::accept();
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QFileDialog::showEvent(event);
        FitChooserWidth(*this);
    }
    // Its own boxes (the question before a file is replaced, a file not
    // found) are as wide as their title, the dialog's, needs.
    void childEvent(QChildEvent* event) override
    {
        if (event->polished())
            if (auto* box = qobject_cast<QMessageBox*>(event->child()))
                FitCaption(*box);
        QFileDialog::childEvent(event);
    }

private:
    // A name holding '*' or '?' names no file but a pattern, as in the file
    // dialogs of the system the program's files come from: the list shows
    // the files of its folder that match it, and nothing is opened or saved.
    // A folder that is not there is told. False when the name is no pattern.
    bool ShowTypedPattern()
    {
        auto* field = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QString typed = field ? field->text().trimmed() : QString();
        const auto wild = [](const QString& text) {
            return text.contains(QLatin1Char('*')) || text.contains(QLatin1Char('?'));
        };
        if (!wild(typed))
            return false;
        const qsizetype slash = typed.lastIndexOf(QLatin1Char('/'));
        const QString folderPart = slash < 0 ? QString() : typed.left(slash + 1);
        const QString pattern = typed.mid(slash + 1);
        const QString folder =
            QDir::cleanPath(directory().absoluteFilePath(folderPart.isEmpty() ? QStringLiteral(".") : folderPart));
        if (wild(folderPart) || !QFileInfo(folder).isDir()) {
            QMessageBox box(QMessageBox::Warning, windowTitle(),
                            QStringLiteral("%1\nFolder not found.\nPlease verify the correct folder name was given.")
                                .arg(folderPart),
                            QMessageBox::Ok, this);
            box.exec();
            return true;
        }
        setDirectory(folder);
        if (auto* model = findChild<QFileSystemModel*>())
            model->setNameFilters({pattern});
        field->setText(pattern);
        return true;
    }

    // The dialog reads the name from its name field, which selectFile leaves
    // as it is while the field has the keyboard.
    void TakeName(const QString& path)
    {
        if (auto* field = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            field->setText(path);
        else
            selectFile(path);
    }
};

// A file dialog: the chosen path, or an empty text when cancelled. A name
// typed without an extension gets `defaultSuffix` inside the dialog, so the
// dialog looks for that file when it opens one and asks about replacing it
// when it saves.
QString RunFileDialog(const QString& title, const QString& start, const QString& filter, QFileDialog::FileMode mode,
                      QFileDialog::AcceptMode accept, QFileDialog::Options options,
                      const QString& defaultSuffix = QString())
{
    FileDialog dialog(BoxOwner(), title, start, filter);
    dialog.setOptions(options);
    dialog.setFileMode(mode);
    dialog.setAcceptMode(accept);
    dialog.setDefaultSuffix(defaultSuffix);
    FitChooserColumns(dialog);
    if (ExecBox(&dialog) != QDialog::Accepted)
        return {};
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.first();
}

} // namespace

QtUiService::QtUiService() { FollowWindowActivation(); }

MsgResult QtUiService::Message(const QString& text, const QString& caption, MsgIcon icon, MsgButtons buttons)
{
    return FromQt(RunMessageBox(ToQt(icon), caption, text, ToQt(buttons)));
}

QString QtUiService::InputBox(const QString& caption, const QString& prompt, const QString& defaultText)
{
    QString answer = defaultText;
    return RunInputDialog(caption, prompt, QLineEdit::Normal, 0, answer) ? answer : defaultText;
}

bool QtUiService::InputQuery(const QString& caption, const QString& prompt, QString& value)
{
    return RunInputDialog(caption, prompt, QLineEdit::Normal, 0, value);
}

bool QtUiService::PasswordQuery(const QString& caption, const QString& prompt, int maxLength, QString& value)
{
    QString answer;
    if (!RunInputDialog(caption, prompt, QLineEdit::Password, maxLength, answer))
        return false;
    value = answer;
    return true;
}

bool QtUiService::OpenFileName(const FileDialogRequest& request, QString& path)
{
    const QString chosen = RunFileDialog(request.title, StartPath(request), QtFilterFromPairs(request.filter),
                                         QFileDialog::ExistingFile, QFileDialog::AcceptOpen, {}, request.defaultExt);
    if (chosen.isEmpty())
        return false;
    path = chosen;
    return true;
}

bool QtUiService::SaveFileName(const FileDialogRequest& request, QString& path)
{
    QFileDialog::Options options;
    if (!request.confirmOverwrite)
        options |= QFileDialog::DontConfirmOverwrite;
    const QString chosen = RunFileDialog(request.title, StartPath(request), QtFilterFromPairs(request.filter),
                                         QFileDialog::AnyFile, QFileDialog::AcceptSave, options, request.defaultExt);
    if (chosen.isEmpty())
        return false;
    path = chosen;
    return true;
}

bool QtUiService::SelectFolder(const QString& title, const QString& initialDir, QString& path)
{
    const QString chosen = RunFileDialog(title, initialDir, QString(), QFileDialog::Directory, QFileDialog::AcceptOpen,
                                         QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty())
        return false;
    path = chosen;
    return true;
}

void QtUiService::ShowException(const QString& text)
{
    RunMessageBox(QMessageBox::Critical, ApplicationTitle(), text, QMessageBox::Ok);
}
