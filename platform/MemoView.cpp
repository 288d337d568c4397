/*
 * Editor view over a document that several views share: each view attaches to the source host's
 * Scintilla document and styles it through its own custom lexer, which the source's styler feeds.
 * Each view keeps its own fonts, margins and active-line highlight. The styler drives colouring,
 * through StyleLine for each line and a full restyle on ListsChanged, and it drives typing help:
 * call tips after '(' and a completion list from its word list. A key press goes first to
 * OnKeyDown, then to completion handling, then through a filter that keeps Ctrl/Alt chords from
 * typing text, and only then to Scintilla.
 */
#include "platform/MemoView.h"

#include "platform/MemoSource.h"
#include "platform/MemoStyler.h"

#include <Qsci/qscilexercustom.h>

#include <QFontDatabase>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>

// The lexer of one view: styles the shared text from the styler's lists and
// holds this view's fonts and colours.
class MemoLexer : public QsciLexerCustom {
public:
    MemoLexer(MemoStyler* styler, QObject* parent) : QsciLexerCustom(parent), m_styler(styler) {}

    const char* language() const override { return "Morvan"; }

    // Style FirstWordStyle + 2 asks for entry 2 and falls back to "Words 2" when the styler has no
    // description for it; a style outside every range gets an empty name.
    QString description(int style) const override
    {
        switch (style) {
        case MemoStyler::Default: return QStringLiteral("Default");
        case MemoStyler::Comment: return QStringLiteral("Comment");
        case MemoStyler::Number: return QStringLiteral("Number");
        case MemoStyler::String: return QStringLiteral("String");
        case MemoStyler::Symbol: return QStringLiteral("Symbol");
        default: break;
        }
        const int entry = style - MemoStyler::FirstWordStyle;
        if (entry >= 0 && entry < MemoStyler::kEntryCount) {
            const QString text = MemoStyler::EntryDescription(entry);
            return text.isEmpty() ? QStringLiteral("Words %1").arg(entry) : text;
        }
        return QString();
    }

    // Any style without a case is black; word styles such as FirstWordStyle + 0 differ from the
    // default only in their font (see StyleFont).
    QColor defaultColor(int style) const override
    {
        switch (style) {
        case MemoStyler::Comment: return QColor(0, 128, 0);
        case MemoStyler::Number: return QColor(128, 128, 128);
        case MemoStyler::String: return QColor(0, 0, 255);
        case MemoStyler::Symbol: return QColor(0, 0, 128);
        case MemoStyler::FirstWordStyle + 3:
        case MemoStyler::FirstWordStyle + 4: return QColor(0, 0, 128);
        case MemoStyler::FirstWordStyle + 5:
        case MemoStyler::FirstWordStyle + 6: return QColor(128, 0, 0);
        case MemoStyler::FirstWordStyle + 7: return QColor(185, 0, 0);
        default: return QColor(0, 0, 0);
        }
    }

    QColor defaultPaper(int) const override { return QColor(255, 255, 255); }

    // Reads m_points, so a style asked about after SetPointSize gets the current size rather than
    // the initial 10.
    QFont defaultFont(int style) const override { return StyleFont(style, m_points); }

    // m_points is updated first so defaultFont agrees; then the default font and the font of every
    // style in kStyles are set to the new size.
    void SetPointSize(int points)
    {
        m_points = points;
        setDefaultFont(StyleFont(MemoStyler::Default, points));
        for (int style : kStyles)
            setFont(StyleFont(style, points), style);
    }

    // Restyles whole lines: styling starts at the first line's start even when start lies
    // mid-line. Each line gets the styler's runs, then Default over its line ending, so the
    // styling position reaches the next line's start before the next turn. The runs must cover
    // exactly the line's bytes before the ending, or every later line is styled from the wrong
    // position.
    void styleText(int start, int end) override
    {
        QsciScintilla* view = editor();
        if (!view)
            return;
        const int firstLine = int(view->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, start));
        const int lastLine = int(view->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, end));
        startStyling(int(view->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, firstLine)));
        for (int line = firstLine; line <= lastLine; ++line) {
            const int from = int(view->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line));
            const int lineEnd = int(view->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line));
            // The last line has no next line, so next equals lineEnd and no ending is styled.
            // Example: line "AB\r\n" at 0 gives from 0, lineEnd 2, next 4: two bytes of runs, then
            // two Default bytes.
            const int next = line + 1 < view->lines()
                ? int(view->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line + 1))
                : lineEnd;
            // chopped(1) drops the terminating zero byte that bytes() appends, so StyleLine sees
            // only the line's text.
            for (const MemoStyler::Run& run : m_styler->StyleLine(view->bytes(from, lineEnd).chopped(1)))
                setStyling(run.length, run.style);
            setStyling(next - lineEnd, MemoStyler::Default);
        }
    }

private:
    // The styles whose font SetPointSize sets explicitly.
    static constexpr int kStyles[] = {
        MemoStyler::Default, MemoStyler::Comment, MemoStyler::Number, MemoStyler::String,
        MemoStyler::Symbol, 8, 9, 10, 11, 12, 13, 14, 15,
    };

    // Every style uses the system fixed-width font at the given size; a few styles are bold and
    // one is italic.
    static QFont StyleFont(int style, int points)
    {
        QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        f.setPointSize(points);
        switch (style) {
        case MemoStyler::Comment:
        case MemoStyler::Number:
        case MemoStyler::FirstWordStyle + 0:
        case MemoStyler::FirstWordStyle + 3:
        case MemoStyler::FirstWordStyle + 7: f.setBold(true); break;
        case MemoStyler::FirstWordStyle + 4: f.setItalic(true); break;
        default: break;
        }
        return f;
    }

    MemoStyler* m_styler;
    int m_points = 10;
};

namespace {

// Margin 0 shows line numbers and carries no markers; margin 1 shows the bookmark images.
constexpr int kLineNumberMargin = 0;
constexpr int kBookmarkMargin = 1;
// Markers 20..24 mark the active line, one number per view so that each view
// shows only its own.
constexpr int kFirstActiveMarker = 20;
constexpr int kActiveMarkers = 5;
// Indicators 20..24 give the active line its own text colour, where a view asks for one.
constexpr int kFirstActiveIndicator = 20;
// Shared by all views; each new view takes the next value modulo kActiveMarkers, so the sixth view
// reuses the first view's numbers. Example: counter 7 gives marker 22 and indicator 22.
int g_nextActiveMarker = 0;

} // namespace

MemoView::MemoView(MemoSource* source, QWidget* parent)
    : QsciScintilla(parent), m_source(source), m_lexer(new MemoLexer(source->Styler(), this)),
      m_activeMarker(kFirstActiveMarker + (g_nextActiveMarker % kActiveMarkers)),
      m_activeTextIndicator(kFirstActiveIndicator + (g_nextActiveMarker % kActiveMarkers))
{
    ++g_nextActiveMarker;
    setUtf8(true);
    // Attaching the host's document shares its text, undo history and markers with every other
    // view of the source.
    setDocument(source->Host()->document());
    setEolMode(EolWindows);
    setLexer(m_lexer);
    // No automatic source: ShowCompletion builds the list and shows it with SCI_AUTOCSHOW, and the
    // flag below makes choosing ignore case, as its prefix match does.
    setAutoCompletionSource(AcsNone);
    SendScintilla(SCI_AUTOCSETIGNORECASE, 1);
    SendScintilla(SCI_AUTOCSETORDER, 1); // the list is sorted by Scintilla
    setMarginType(kLineNumberMargin, NumberMargin);
    setMarginType(kBookmarkMargin, SymbolMargin);
    setMarginMarkerMask(kLineNumberMargin, 0);
    // Margin 1 shows only markers 0 to kBookmarkCount - 1, the numbers that DefineBookmarkMarkers
    // fills with images.
    setMarginMarkerMask(kBookmarkMargin, (1 << MemoSource::kBookmarkCount) - 1);
    setMarginSensitivity(kBookmarkMargin, false);
    setMarginsBackgroundColor(QColor(236, 236, 236));
    setMarginsForegroundColor(QColor(96, 96, 96));
    setCaretLineVisible(false);
    // The scroll width starts at one pixel and grows to the widest line shown, so the horizontal
    // scroll bar follows the text.
    SendScintilla(SCI_SETSCROLLWIDTH, 1);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1);
    DefineMarkers();
    // Applies the starting size to the lexer, the margins and the bookmark images; this needs the
    // lexer set above.
    SetFontSize(m_fontSize);
    connect(source->Styler(), &MemoStyler::ListsChanged, this, &MemoView::Recolour);
    connect(this, &QsciScintillaBase::SCN_CHARADDED, this, &MemoView::CharAdded);
    // Backspace moves the list to the shorter word's entry: no choice of the user.
    connect(this, &QsciScintillaBase::SCN_AUTOCCHARDELETED, this,
            [this] { m_offeredEntry = SendScintilla(SCI_AUTOCGETCURRENT); });
    // A change in line count can put the active line past the end; PlaceActiveLine then hides it
    // and shows it again once the line exists.
    connect(this, &QsciScintilla::linesChanged, this, &MemoView::PlaceActiveLine);
}

MemoView::~MemoView() = default;

// Bookmark n is a small blue tag with its number, as high as a text line.
void MemoView::DefineBookmarkMarkers(int lineHeight)
{
    // Example: text height 17 gives 16-pixel images, 13-pixel digits and a 20-pixel margin; any
    // height under 11 still gives 10-pixel images. Bookmark i shows the digit i + 1.
    const int size = std::max(10, lineHeight - 1);
    for (int i = 0; i < MemoSource::kBookmarkCount; ++i) {
        QImage image(size, size, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 70, 160));
        painter.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), 3, 3);
        QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setBold(true);
        font.setPixelSize(std::max(8, size - 3));
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QString::number(i + 1));
        painter.end();
        // painter.end() finishes the drawing before markerDefine takes the image.
        markerDefine(image, i);
    }
    setMarginWidth(kBookmarkMargin, size + 4);
}

void MemoView::DefineMarkers()
{
    // A background marker tints the whole line instead of drawing a margin symbol; light red stays
    // until SetActiveLineColours changes it.
    markerDefine(Background, m_activeMarker);
    setMarkerBackgroundColor(QColor(255, 200, 200), m_activeMarker);
}

int MemoView::CurX() const
{
    int line = 0, index = 0;
    getCursorPosition(&line, &index);
    return index;
}

int MemoView::CurY() const
{
    int line = 0, index = 0;
    getCursorPosition(&line, &index);
    return line;
}

void MemoView::SetCursor(int x, int y)
{
    const int lastLine = std::max(0, lines() - 1);
    // Example: with 10 lines, y 50 becomes 9, and then x is clamped to that line's length in the
    // source.
    y = std::clamp(y, 0, lastLine);
    x = std::clamp(x, 0, int(m_source->Line(y).size()));
    setCursorPosition(y, x);
}

// The old column passes through SetCursor's clamp, so on a shorter line the cursor lands at that
// line's end.
void MemoView::SetCurY(int line) { SetCursor(CurX(), line); }

int MemoView::LinesInWindow() const { return int(SendScintilla(SCI_LINESONSCREEN)); }

void MemoView::SetActiveLine(int line)
{
    // Not range-checked: any value is stored, and PlaceActiveLine shows it only while it lies
    // within the text; -1 means no line.
    m_activeLine = line;
    PlaceActiveLine();
}

void MemoView::SetActiveLineVisible(bool show)
{
    m_activeLineVisible = show;
    PlaceActiveLine();
}

void MemoView::SetActiveLineColours(const QColor& background, const QColor& text)
{
    setMarkerBackgroundColor(background, m_activeMarker);
    // An invalid text colour turns text colouring off; a valid one redefines this view's
    // text-colour indicator.
    m_activeTextColoured = text.isValid();
    if (m_activeTextColoured) {
        indicatorDefine(TextColorIndicator, m_activeTextIndicator);
        setIndicatorForegroundColor(text, m_activeTextIndicator);
    }
    PlaceActiveLine();
}

void MemoView::PlaceActiveLine()
{
    // Rebuilds the highlight on every call: this view's marker is removed everywhere, then added
    // back on the active line when shown.
    markerDeleteAll(m_activeMarker);
    const bool shown = m_activeLineVisible && m_activeLine >= 0 && m_activeLine < lines();
    if (shown)
        markerAdd(m_activeLine, m_activeMarker);
    if (!m_activeTextColoured)
        return;
    SendScintilla(SCI_SETINDICATORCURRENT, m_activeTextIndicator);
    // The indicator is cleared over the whole document, then filled from the line's start to its
    // end, without its line ending.
    SendScintilla(SCI_INDICATORCLEARRANGE, 0, SendScintilla(SCI_GETLENGTH));
    if (shown) {
        const long from = SendScintilla(SCI_POSITIONFROMLINE, m_activeLine);
        const long to = SendScintilla(SCI_GETLINEENDPOSITION, m_activeLine);
        SendScintilla(SCI_INDICATORFILLRANGE, from, to - from);
    }
}

void MemoView::SetFontSize(int points)
{
    m_fontSize = points;
    m_lexer->SetPointSize(points);
    QFont margins = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    margins.setPointSize(std::max(6, points - 1));
    setMarginsFont(margins);
    setMarginWidth(kLineNumberMargin, QFontMetrics(margins).horizontalAdvance(QStringLiteral("00000")) + 4);
    DefineBookmarkMarkers(int(SendScintilla(SCI_TEXTHEIGHT, 0)));
}

void MemoView::InsertText(const QString& text)
{
    const long pos = SendScintilla(SCI_GETCURRENTPOS);
    insert(text);
    // The cursor is placed after the text explicitly; Scintilla positions count UTF-8 bytes, so
    // inserting "é" at 10 puts it at 12.
    SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(pos + text.toUtf8().size()));
}

void MemoView::Recolour()
{
    // Runs on the styler's ListsChanged: recolor() restyles the whole document through styleText,
    // and the viewport is repainted.
    recolor();
    viewport()->update();
}

void MemoView::CharAdded(int ch)
{
    // For "MOVE (" with the caret after '(', end steps back from the '(' over the space to just
    // after MOVE, and MOVE is looked up. No tip shows when HintFor returns empty.
    if (ch == '(') {
        const long pos = SendScintilla(SCI_GETCURRENTPOS);
        long end = pos - 1;
        while (end > 0 && SendScintilla(SCI_GETCHARAT, end - 1) == ' ')
            --end;
        const long start = SendScintilla(SCI_WORDSTARTPOSITION, end, true);
        const QString hint = m_source->Styler()->HintFor(QString::fromUtf8(bytes(int(start), int(end)).chopped(1)));
        if (!hint.isEmpty())
            SendScintilla(SCI_CALLTIPSHOW, pos, hint.toUtf8().constData());
        return;
    }
    // Letters, digits and '_' open completion once the word reaches 3 characters.
    if (QChar(ch).isLetterOrNumber() || ch == '_')
        ShowCompletion(3);
}

// The prefix is the word from its start to the caret. Completion words that start with it,
// ignoring case, are offered once each, separated by spaces. pos - start is the typed length, so a
// chosen entry replaces the prefix. With minPrefix 0 (Ctrl+Space), any word is offered even when
// nothing is typed.
void MemoView::ShowCompletion(int minPrefix)
{
    const long pos = SendScintilla(SCI_GETCURRENTPOS);
    const long start = SendScintilla(SCI_WORDSTARTPOSITION, pos, true);
    const QString prefix = QString::fromUtf8(bytes(int(start), int(pos)).chopped(1));
    if (prefix.size() < minPrefix)
        return;
    QStringList matches;
    for (const QString& word : m_source->Styler()->Completion())
        if (word.startsWith(prefix, Qt::CaseInsensitive) && !matches.contains(word))
            matches << word;
    if (matches.isEmpty())
        return;
    SendScintilla(SCI_AUTOCSHOW, pos - start, matches.join(QLatin1Char(' ')).toUtf8().constData());
    // Records the entry highlighted at opening, so CompletionKey can tell whether the user has
    // moved since.
    m_offeredEntry = SendScintilla(SCI_AUTOCGETCURRENT);
    m_entryPicked = false;
    // A click on an entry chooses it, even the one chosen when the list opened.
    for (QListWidget* list : findChildren<QListWidget*>())
        connect(list, &QListWidget::itemPressed, this, &MemoView::CompletionEntryPressed, Qt::UniqueConnection);
}

void MemoView::CompletionEntryPressed() { m_entryPicked = true; }

// Enter takes the list's entry when the user chose one (moving through the
// list or clicking an entry) or when the word typed is no whole word; after a
// whole word such as VAR or JMP it closes the list and starts a new line.
void MemoView::CompletionKey(const QKeyEvent* event)
{
    if (!SendScintilla(SCI_AUTOCACTIVE))
        return;
    // Keypad is masked out, so keypad Enter counts like Return.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        if (mods == Qt::NoModifier)
            m_entryPicked = true;
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        break;
    default:
        return;
    }
    // The list is closed only when Enter has no modifier, nothing has been picked and the
    // highlight is still on the offered entry; the cancel happens before Scintilla gets the key,
    // so Scintilla then treats it as a plain Enter.
    if (mods != Qt::NoModifier || m_entryPicked || SendScintilla(SCI_AUTOCGETCURRENT) != m_offeredEntry)
        return;
    const long pos = SendScintilla(SCI_GETCURRENTPOS);
    const long start = SendScintilla(SCI_WORDSTARTPOSITION, pos, true);
    // With nothing typed before the caret, the list keeps Enter.
    if (start >= pos)
        return;
    const QString word = QString::fromUtf8(bytes(int(start), int(pos)).chopped(1));
    if (m_source->Styler()->IsWholeWord(word) || DeclaredInText(word))
        SendScintilla(SCI_AUTOCCANCEL);
}

// The program's own names are in the styler's lists from the last open, save
// or compile on; one declared since is looked up in the text itself, only when
// Enter asks about it.
bool MemoView::DeclaredInText(const QString& word)
{
    const long length = SendScintilla(SCI_GETLENGTH);
    // SCI_GETCHARACTERPOINTER exposes the document as one contiguous byte buffer, searched in
    // place; a null pointer counts as not declared.
    const auto* text = reinterpret_cast<const char*>(SendScintilla(SCI_GETCHARACTERPOINTER));
    return text && MemoStyler::DeclaresName(QByteArrayView(text, qsizetype(length)), word);
}

namespace {

// Whether a Ctrl+Alt key press carries a character of the keyboard's third
// level: some systems report AltGr as Ctrl+Alt. That character differs from
// the one the key stands for on its own (its symbol: the keysym on X11 and
// Wayland, the virtual key on Windows), which is all a plain Ctrl+Alt chord
// carries, if anything.
bool IsAltGrCharacter(const QKeyEvent* event)
{
    // Qt reports letter keys as upper-case codes, so both sides are upper-cased before comparing.
    // Example: text '@' on a key whose symbol is Q differs, so the press counts as AltGr and
    // types. Text that is empty, longer than one character or not printable never counts.
    const QString text = event->text();
    if (text.size() != 1 || !text[0].isPrint())
        return false;
    quint32 symbol = event->nativeVirtualKey() != 0 ? event->nativeVirtualKey() : quint32(event->key());
    // A keysym for a Unicode character is its code point plus 0x01000000; any symbol beyond 16
    // bits is not compared.
    if (symbol >= 0x01000000)
        symbol -= 0x01000000; // a keysym that is a Unicode code point
    if (symbol > 0xFFFF)
        return false;
    return QChar(char16_t(symbol)).toUpper() != text[0].toUpper();
}

} // namespace

int MemoView::GutterWidth() const
{
    int width = 0;
    // Sums margins 0 to 4; a margin with zero width adds nothing.
    for (int m = 0; m < 5; ++m)
        width += marginWidth(m);
    return width;
}

void MemoView::keyPressEvent(QKeyEvent* event)
{
    if (OnKeyDown && OnKeyDown(event))
        return;
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::ControlModifier) {
        ShowCompletion(0);
        return;
    }
    CompletionKey(event);
    const Qt::KeyboardModifiers mods = event->modifiers();
    // Ctrl+Alt is a chord unless IsAltGrCharacter finds a third-level character in the press.
    const bool chord = (mods & (Qt::AltModifier | Qt::ControlModifier))
        && !((mods & Qt::AltModifier) && (mods & Qt::ControlModifier) && IsAltGrCharacter(event));
    if (chord && !event->text().isEmpty()) {
        // A Ctrl or Alt chord is a command or a menu's access key, never
        // text: the editor's own commands still run, but nothing is typed.
        QKeyEvent command(event->type(), event->key(), mods, event->nativeScanCode(), event->nativeVirtualKey(),
                          event->nativeModifiers(), QString(), event->isAutoRepeat(), event->count());
        // The copy carries no text, so Scintilla runs only its key bindings; its acceptance is
        // copied back, so an unused chord stays unaccepted and Qt can pass it on.
        QsciScintilla::keyPressEvent(&command);
        event->setAccepted(command.isAccepted());
        return;
    }
    QsciScintilla::keyPressEvent(event);
}

void MemoView::mousePressEvent(QMouseEvent* event)
{
    // The base handler runs first, so the cursor has already moved when Clicked is emitted.
    QsciScintilla::mousePressEvent(event);
    emit Clicked();
}

void MemoView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // A double-click left of the gutter's edge finds its line through the first text pixel on the
    // same row. It then skips the base handler, so no word gets selected.
    if (p.x() < GutterWidth()) {
        const int line = int(SendScintilla(SCI_LINEFROMPOSITION,
            SendScintilla(SCI_POSITIONFROMPOINT, GutterWidth() + 1, p.y())));
        emit GutterDoubleClicked(line);
        return;
    }
    QsciScintilla::mouseDoubleClickEvent(event);
}

void MemoView::focusInEvent(QFocusEvent* event)
{
    QsciScintilla::focusInEvent(event);
    emit Entered();
}
