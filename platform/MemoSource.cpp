/*
 * Keeps one document in a hidden UTF-8 editor with CR LF line ends and answers text, line,
 * modified-state and bookmark queries from it. Bookmarks are the editor markers 0..8, the marker
 * number equal to the bookmark index. Each is set on at most one line, because setting one first
 * deletes every marker of its number.
 */
#include "platform/MemoSource.h"

#include "platform/MemoStyler.h"

#include <Qsci/qsciscintilla.h>

namespace {

QString WithoutLineEnd(QString line)
{
    while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    return line;
}

} // namespace

MemoSource::MemoSource(QObject* parent)
    : QObject(parent), m_host(std::make_unique<QsciScintilla>()), m_styler(new MemoStyler(this))
{
    m_host->setUtf8(true);
    m_host->setEolMode(QsciScintilla::EolWindows);
    // The editor only places markers it has defined; the views draw their own.
    for (int i = 0; i < kBookmarkCount; ++i)
        m_host->markerDefine(QsciScintilla::Circle, i);
    connect(m_host.get(), &QsciScintilla::modificationChanged, this, &MemoSource::ModifiedChanged);
}

MemoSource::~MemoSource() = default;

QString MemoSource::Text() const { return m_host->text(); }

int MemoSource::LineCount() const
{
    // An empty document still counts one line in the editor, so a zero length is reported as no
    // lines.
    return m_host->length() == 0 ? 0 : m_host->lines();
}

QStringList MemoSource::Lines() const
{
    QStringList lines;
    const int n = LineCount();
    lines.reserve(n);
    for (int i = 0; i < n; ++i)
        lines << Line(i);
    return lines;
}

QString MemoSource::Line(int n) const
{
    if (n < 0 || n >= LineCount())
        return QString();
    return WithoutLineEnd(m_host->text(n));
}

void MemoSource::Load(const QStringList& lines)
{
    ClearBookmarks();
    m_host->setText(lines.join(QStringLiteral("\r\n")));
    // Emptying the undo history after setText means the load itself cannot be undone.
    m_host->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    SetUnmodified();
}

void MemoSource::Clear() { Load({}); }

bool MemoSource::Modified() const { return m_host->isModified(); }

void MemoSource::SetUnmodified() { m_host->setModified(false); }

void MemoSource::SetBookmark(int index, int line)
{
    if (index < 0 || index >= kBookmarkCount)
        return;
    m_host->markerDeleteAll(index);
    if (line >= 0 && line < m_host->lines())
        m_host->markerAdd(line, index);
}

int MemoSource::BookmarkLine(int index) const
{
    if (index < 0 || index >= kBookmarkCount)
        return -1;
    return m_host->markerFindNext(0, 1u << index);
}

bool MemoSource::LineHasBookmark(int line) const
{
    // The mask (1 << 9) - 1 = 0x1FF keeps markers 0..8, so markers of other numbers do not count
    // as bookmarks.
    return (unsigned(m_host->markersAtLine(line)) & ((1u << kBookmarkCount) - 1)) != 0;
}

void MemoSource::ClearBookmarks()
{
    for (int i = 0; i < kBookmarkCount; ++i)
        m_host->markerDeleteAll(i);
}
