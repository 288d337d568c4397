#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class MemoStyler;
class MemoView;
class QsciScintilla;

// The text shared by one or more editor views: the lines, the undo history,
// the Modified flag and the nine bookmarks live here once, so every view of
// the source shows and edits the same program. Line ends inside are CR LF.
class MemoSource : public QObject {
    Q_OBJECT
public:
    static constexpr int kBookmarkCount = 9;

    explicit MemoSource(QObject* parent = nullptr);
    ~MemoSource() override;

    // The styler that colours every view of this source.
    MemoStyler* Styler() const { return m_styler; }

    QString Text() const;
    // The lines of the text; an empty text has none.
    QStringList Lines() const;
    int LineCount() const;
    // Line n without its line end (empty outside the text).
    QString Line(int n) const;

    // Replaces the text: undo history and bookmarks cleared, not modified.
    void Load(const QStringList& lines);
    // Empties the text, the undo history and the bookmarks.
    void Clear();

    bool Modified() const;
    // Marks the text as saved.
    void SetUnmodified();

    // Bookmarks 0..8: the line of a bookmark, -1 while it is not set.
    void SetBookmark(int index, int line);
    int BookmarkLine(int index) const;
    bool LineHasBookmark(int line) const;
    void ClearBookmarks();

    // The hidden editor that holds the document (the views display it).
    QsciScintilla* Host() const { return m_host.get(); }

signals:
    void ModifiedChanged(bool modified);

private:
    std::unique_ptr<QsciScintilla> m_host;
    MemoStyler* m_styler;
};
