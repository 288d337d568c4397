/*
 * Tests the memo editor pieces together: one MemoSource holds the text, undo, modified flag and
 * bookmarks that two MemoViews show, while each view keeps its own cursor and active line.
 * MemoStyler splits a line into runs of styles and finds declared names and hints by name. The
 * find and replace dialogs work on one view, and MemoPrinter prints a view to a PDF file. The
 * fixture builds both views on the one source, and ScriptedUi gathers the messages the dialogs
 * give so that tests can read them back.
 */
#include "platform/MemoFindDialog.h"
#include "platform/MemoPrinter.h"
#include "platform/MemoSource.h"
#include "platform/MemoStyler.h"
#include "platform/MemoView.h"
#include "tests/support/ScriptedUi.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTest>
#include <QTemporaryDir>

namespace {

class Memo : public ::testing::Test {
protected:
    MemoSource source;
    MemoView one{&source};
    MemoView two{&source};
    ScriptedUi ui;
};

TEST_F(Memo, TwoViewsShareTextUndoModifiedFlagAndBookmarks)
{
    source.Load({QStringLiteral("VAR"), QStringLiteral("END_VAR")});
    EXPECT_FALSE(source.Modified());
    EXPECT_FALSE(one.isUndoAvailable());
    two.SetCursor(3, 0);
    two.InsertText(QStringLiteral(" x"));
    // The text inserted through the other view shows here at once, with the CR LF line end the
    // source hands back.
    EXPECT_EQ(one.text(0), QStringLiteral("VAR x\r\n"));
    EXPECT_TRUE(source.Modified());
    // Inserting two characters at column 3 moves this view's cursor on to column 5.
    EXPECT_EQ(two.CurX(), 5);
    ASSERT_TRUE(one.isUndoAvailable());
    // Undoing through the other view also clears the modified flag, since the text is back as it
    // was loaded.
    one.undo();
    EXPECT_EQ(source.Line(0), QStringLiteral("VAR"));
    EXPECT_FALSE(source.Modified());

    source.SetBookmark(4, 1);
    EXPECT_EQ(source.BookmarkLine(4), 1);
    EXPECT_TRUE(source.LineHasBookmark(1));
    EXPECT_EQ(one.markersAtLine(1) & (1 << 4), 1 << 4);
    EXPECT_EQ(two.markersAtLine(1) & (1 << 4), 1 << 4);
    source.SetBookmark(4, 0); // a bookmark moves, it is not copied
    EXPECT_EQ(source.BookmarkLine(4), 0);
    EXPECT_FALSE(source.LineHasBookmark(1));
    EXPECT_EQ(source.BookmarkLine(0), -1);
    source.Clear();
    EXPECT_EQ(source.BookmarkLine(4), -1);
    EXPECT_EQ(source.LineCount(), 0);
}

TEST_F(Memo, CursorIsCountedInCharactersAndClampedToTheText)
{
    // The line holds non-ASCII characters, so column 6 checks that columns count characters and
    // not bytes.
    source.Load({QStringLiteral("Caf\u00E9 \u20AC x"), QStringLiteral("ab")});
    one.SetCursor(6, 0);
    EXPECT_EQ(one.CurX(), 6);
    EXPECT_EQ(one.CurY(), 0);
    one.SetCursor(40, 7);
    EXPECT_EQ(one.CurY(), 1);
    EXPECT_EQ(one.CurX(), 2);
    one.SetCursor(1, -3);
    EXPECT_EQ(one.CurY(), 0);
    one.SetCursor(8, 0);
    one.SetCurY(1); // keeps the column where the line allows
    EXPECT_EQ(one.CurX(), 2);
    EXPECT_EQ(two.CurY(), 0); // the other view keeps its own cursor
}

TEST_F(Memo, ActiveLineBelongsToOneView)
{
    // The active line is a marker of this view only, not a bookmark of the shared source, and
    // hiding it leaves the line with no markers.
    source.Load({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    one.SetActiveLine(2);
    one.SetActiveLineVisible(true);
    EXPECT_NE(one.markersAtLine(2), 0);
    EXPECT_EQ(source.BookmarkLine(0), -1);
    one.SetActiveLineVisible(false);
    EXPECT_EQ(one.markersAtLine(2), 0);
}

TEST(MemoStylerLines, RunsOfAStyledLine)
{
    MemoStyler styler;
    styler.AddWords(0, {QStringLiteral("IF"), QStringLiteral("THEN")});
    styler.AddWord(4, QStringLiteral("Speed"));
    using R = MemoStyler::Run;
    // Words from list 0 take this style, and words from list 4 take kw + 4, as the first case
    // shows.
    const int kw = MemoStyler::FirstWordStyle;
    struct Case {
        const char* name;
        QByteArray line;
        QList<R> runs;
    };
    // Each run is a length and a style, and the lengths add up to the line: 2+1+5+1+1+1+2+1+4 = 18
    // for the first line. Keywords match in any case, and the ';' inside the string stays in the
    // string run.
    const Case cases[] = {
        {"keyword in any case, variable, number",
         "if speed > 50 THEN",
         {{2, kw}, {1, 0}, {5, kw + 4}, {1, 0}, {1, MemoStyler::Symbol}, {1, 0}, {2, MemoStyler::Number}, {1, 0}, {4, kw}}},
        {"comment past its close to the line end", "x (* note *) y", {{2, 0}, {12, MemoStyler::Comment}}},
        {"unclosed comment runs to the line end", "(* open", {{7, MemoStyler::Comment}}},
        {"string", "PRINT (\"a;b\");", {{6, 0}, {1, MemoStyler::Symbol}, {5, MemoStyler::String}, {2, MemoStyler::Symbol}}},
        {"unknown word", "Foo", {{3, 0}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(styler.StyleLine(c.line), c.runs) << c.name;
    // With highlighting off, the whole line is one run of style 0.
    styler.SetHighlight(false);
    EXPECT_EQ(styler.StyleLine("IF x"), (QList<R>{{4, 0}}));
}

TEST_F(Memo, ViewsColourTheSharedTextAndReportGutterDoubleClicks)
{
    source.Load({QStringLiteral("IF x THEN (* c *)"), QStringLiteral("second"), QStringLiteral("third")});
    source.Styler()->AddWord(0, QStringLiteral("IF"));
    source.Styler()->Changed();
    // After Changed() the views hold the styles: position 0 is the IF keyword, and position 12
    // lies inside the comment.
    EXPECT_EQ(one.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 0), MemoStyler::FirstWordStyle);
    EXPECT_EQ(two.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 12), MemoStyler::Comment);

    one.resize(400, 300);
    one.show();
    QList<int> lines;
    QObject::connect(&one, &MemoView::GutterDoubleClicked, [&lines](int line) { lines << line; });
    const int lineHeight = int(one.SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0));
    QTest::mouseDClick(one.viewport(), Qt::LeftButton, {}, QPoint(4, lineHeight * 2 + lineHeight / 2));
    QTest::mouseDClick(one.viewport(), Qt::LeftButton, {}, QPoint(200, 2)); // in the text: a word selection
    EXPECT_EQ(lines, QList<int>{2});
}

TEST(MemoStylerLines, HintsAreFoundByTheirName)
{
    MemoStyler styler;
    styler.AddHint(QStringLiteral("CAL (<Line>)"));
    // A hint is found by its leading name in any case, but a mere prefix of that name finds
    // nothing.
    EXPECT_EQ(styler.HintFor(QStringLiteral("cal")), QStringLiteral("CAL (<Line>)"));
    EXPECT_TRUE(styler.HintFor(QStringLiteral("CA")).isEmpty());
}

// A name is declared by a line that starts with it and goes on with ':', in
// any case, whatever line ends the text has; a use, an assignment, a longer
// name or a comment declares nothing.
TEST(MemoStylerLines, DeclaredNamesAreFoundInTheText)
{
    const struct {
        const char* text;
        bool declared;
    } cases[] = {
        {"VAR\r\nCOUNT : INT := 5;\r\nEND_VAR\r\n", true},
        {"VAR\ncount: INT;\nEND_VAR", true},
        {"\t  Count\t:REAL;", true},
        {"START:\nCOUNT:", true},
        {"COUNT :", true},
        {"COUNT := 5;", false},
        {"COUNTER : INT;", false},
        {"MY_COUNT : INT;", false},
        {"X : INT; COUNT : INT;", false},
        {"(* COUNT : INT *)", false},
        {"COUNT", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MemoStyler::DeclaresName(QByteArrayView(c.text), QStringLiteral("COUNT")), c.declared) << c.text;
    // An empty name declares nothing, even in a line that would match.
    EXPECT_FALSE(MemoStyler::DeclaresName("COUNT : INT;", QString()));
}

TEST_F(Memo, FindReportsItsNotFoundTextAndReplaceAllIsOneUndo)
{
    source.Load({QStringLiteral("Speed := 1;"), QStringLiteral("speed := speed + 1;")});
    MemoFindDialog find;
    find.SetMemo(&one);
    find.SetFindText(QStringLiteral("SPEED"));
    one.SetCursor(0, 0);
    EXPECT_TRUE(find.FindNext());
    EXPECT_TRUE(find.FindNext());
    EXPECT_EQ(one.CurY(), 1);
    EXPECT_TRUE(find.FindNext());
    EXPECT_FALSE(find.FindNext());
    EXPECT_EQ(ui.Messages(), QStringList{"Finished searching the document. The search item was not found."});
    find.SetForward(false);
    // Searching backward after that failure finds a match again.
    EXPECT_TRUE(find.FindNext());

    MemoReplaceDialog replace;
    replace.SetMemo(&two);
    replace.SetFindText(QStringLiteral("speed"));
    replace.SetMatchCase(true);
    replace.SetReplaceText(QStringLiteral("speed speed"));
    EXPECT_EQ(replace.ReplaceAll(), 2);
    EXPECT_EQ(source.Line(1), QStringLiteral("speed speed := speed speed + 1;"));
    // One undo takes back both replacements.
    two.undo();
    EXPECT_EQ(source.Line(1), QStringLiteral("speed := speed + 1;"));
    replace.SetFindText(QStringLiteral("Gain"));
    // When nothing matches, the replace returns 0 and adds its own message.
    EXPECT_EQ(replace.ReplaceAll(), 0);
    EXPECT_EQ(ui.Messages().last(), QStringLiteral("Text not found"));
}

TEST_F(Memo, PrintsToAFile)
{
    source.Load({QStringLiteral("VAR"), QStringLiteral("END_VAR")});
    QTemporaryDir dir;
    MemoPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("p.pdf")));
    EXPECT_TRUE(printer.PrintView(&one, false, QStringLiteral("/plant/prog"), QStringLiteral("prog")));
    // The document name is the path passed in, not the short name.
    EXPECT_EQ(printer.docName(), QStringLiteral("/plant/prog"));
    EXPECT_GT(QFileInfo(dir.filePath(QStringLiteral("p.pdf"))).size(), 0);
}

} // namespace
