#pragma once
#include <Qsci/qsciscintilla.h>

#include <functional>

class MemoLexer;
class MemoSource;

// One view of a MemoSource: its own cursor, scroll position, font, insert or
// overwrite mode and active-line highlight, on the text, undo history,
// Modified flag and bookmarks that all views of the source share.
class MemoView : public QsciScintilla {
    Q_OBJECT
public:
    explicit MemoView(MemoSource* source, QWidget* parent = nullptr);
    ~MemoView() override;

    MemoSource* Source() const { return m_source; }

    // Cursor column (in characters) and line, both 0-based.
    int CurX() const;
    int CurY() const;
    // Moves the cursor (clamped to the text) and scrolls it into view.
    void SetCursor(int x, int y);
    // Moves the cursor to a line, keeping its column where the line allows.
    void SetCurY(int line);
    // Number of whole lines the view shows.
    int LinesInWindow() const;

    // The highlighted active line of this view (independent of the cursor).
    void SetActiveLine(int line);
    int ActiveLine() const { return m_activeLine; }
    void SetActiveLineVisible(bool show);
    bool ActiveLineVisible() const { return m_activeLineVisible; }
    // The active line's background and, when valid, its text colour (the
    // default: a light red background, the text as styled).
    void SetActiveLineColours(const QColor& background, const QColor& text = QColor());

    bool Overwrite() const { return overwriteMode(); }

    void SetFontSize(int points);
    int FontSize() const { return m_fontSize; }

    // Inserts text at the cursor and puts the cursor after it.
    void InsertText(const QString& text);

    // The key-down event of the view: return true when the key was handled.
    // A Ctrl or Alt chord it leaves runs the editor's command on that key, if
    // any, or goes to the menus; it never types its character. A character
    // typed with AltGr, which some systems report as Ctrl+Alt, still types.
    std::function<bool(QKeyEvent*)> OnKeyDown;

signals:
    // A mouse click in the view (text or gutter).
    void Clicked();
    // The view got the keyboard focus.
    void Entered();
    // A double-click in the gutter on the given line.
    void GutterDoubleClicked(int line);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void DefineMarkers();
    void DefineBookmarkMarkers(int lineHeight);
    void PlaceActiveLine();
    void CharAdded(int ch);
    void ShowCompletion(int minPrefix);
    void CompletionKey(const QKeyEvent* event);
    bool DeclaredInText(const QString& word);
    void CompletionEntryPressed();
    void Recolour();
    int GutterWidth() const;

    MemoSource* m_source;
    MemoLexer* m_lexer;
    int m_activeMarker;
    int m_activeLine = -1;
    int m_activeHandleLine = -1;
    int m_activeTextIndicator;
    bool m_activeTextColoured = false;
    bool m_activeLineVisible = false;
    int m_fontSize = 10;
    // The completion list's entry chosen when it opened, and whether the user
    // has moved through the list since.
    long m_offeredEntry = -1;
    bool m_entryPicked = false;
};
