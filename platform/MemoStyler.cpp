/*
 * Colours lines of the board language by scanning their bytes into runs of style numbers. Eight
 * keyword lists are each kept twice: as given, for display, and as a set of ASCII-uppercased UTF-8
 * words, for lookups that ignore case. It also holds the completion names and parameter-hint
 * templates. Changing a list signals nothing by itself, while SetHighlight signals on a real
 * change only.
 */
#include "platform/MemoStyler.h"

namespace {

// '%' counts as a word start, so a name such as %X is one word and can be looked up in the lists.
bool IsWordStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '%'; }
bool IsWordChar(char c) { return IsWordStart(c) || (c >= '0' && c <= '9'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSymbol(char c) { return QByteArrayView(";:=()[],+-*/<>.#&@").contains(c); }

// Only ASCII letters are raised; other bytes, including those of multi-byte UTF-8 characters, pass
// unchanged, so list matching ignores case for ASCII letters only.
char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

QByteArray UpperAscii(QByteArray word)
{
    for (char& c : word)
        c = UpperAscii(c);
    return word;
}

// The name of a syntax template: the text before its "(" without blanks.
QString TemplateName(const QString& syntaxTemplate)
{
    const qsizetype paren = syntaxTemplate.indexOf(QLatin1Char('('));
    return (paren < 0 ? syntaxTemplate : syntaxTemplate.left(paren)).trimmed().toUpper();
}

} // namespace

MemoStyler::MemoStyler(QObject* parent) : QObject(parent) {}

void MemoStyler::ClearWords(int entry)
{
    if (entry < 0 || entry >= kEntryCount)
        return;
    m_words[entry].clear();
    m_upper[entry].clear();
}

void MemoStyler::AddWord(int entry, const QString& word)
{
    if (entry < 0 || entry >= kEntryCount || word.isEmpty())
        return;
    m_words[entry] << word;
    // The set keeps one copy of each word while the display list keeps duplicates.
    m_upper[entry].insert(UpperAscii(word.toUtf8()));
}

void MemoStyler::AddWords(int entry, const QStringList& words)
{
    for (const QString& w : words)
        AddWord(entry, w);
}

QStringList MemoStyler::Words(int entry) const
{
    return entry >= 0 && entry < kEntryCount ? m_words[entry] : QStringList();
}

QString MemoStyler::EntryDescription(int entry)
{
    // Entries 1 and 2 have no description and yield an empty string.
    switch (entry) {
    case 0: return QStringLiteral("Morvan Microinstructions");
    case 3: return QStringLiteral("Morvan Objects");
    case 4: return QStringLiteral("Morvan User Variables");
    case 5: return QStringLiteral("Morvan Default Const Definition");
    case 6: return QStringLiteral("Morvan User Const Definition");
    case 7: return QStringLiteral("Morvan Labels");
    default: return QString();
    }
}

void MemoStyler::ClearCompletion() { m_completion.clear(); }

void MemoStyler::AddCompletion(const QString& word)
{
    if (!word.isEmpty())
        m_completion << word;
}

bool MemoStyler::IsWholeWord(const QString& word) const
{
    if (word.isEmpty())
        return false;
    // Keyword lists are matched through the uppercased sets; completion names are compared with
    // Qt's case-insensitive comparison.
    if (EntryOf(UpperAscii(word.toUtf8())) >= 0)
        return true;
    for (const QString& name : m_completion)
        if (name.compare(word, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool MemoStyler::DeclaresName(QByteArrayView text, const QString& name)
{
    const QByteArray word = UpperAscii(name.toUtf8());
    if (word.isEmpty())
        return false;
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    const qsizetype n = text.size();
    for (qsizetype line = 0; line < n;) {
        qsizetype i = line;
        while (i < n && blank(text[i]))
            ++i;
        qsizetype matched = 0;
        while (matched < word.size() && i + matched < n && UpperAscii(text[i + matched]) == word[matched])
            ++matched;
        // A line matches when, after blanks, the name occurs ignoring case and is not followed by
        // a word character, and after more blanks a ':' follows that is not part of ':='. For the
        // name Count, '  count : INT;' matches, while 'COUNT := 5;' and 'COUNTER:' do not.
        if (matched == word.size()) {
            qsizetype k = i + matched;
            if (k == n || !IsWordChar(text[k])) {
                while (k < n && blank(text[k]))
                    ++k;
                if (k < n && text[k] == ':' && (k + 1 == n || text[k + 1] != '='))
                    return true;
            }
        }
        const qsizetype end = text.indexOf('\n', i);
        if (end < 0)
            break;
        line = end + 1;
    }
    return false;
}

void MemoStyler::ClearHints() { m_hints.clear(); }

void MemoStyler::AddHint(const QString& syntaxTemplate)
{
    if (!syntaxTemplate.isEmpty())
        m_hints << syntaxTemplate;
}

QString MemoStyler::HintFor(const QString& name) const
{
    // The first template whose name before '(' matches wins: 'cal' finds 'CAL (<Line>)'.
    const QString key = name.trimmed().toUpper();
    for (const QString& h : m_hints)
        if (TemplateName(h) == key)
            return h;
    return QString();
}

void MemoStyler::SetHighlight(bool on)
{
    if (m_highlight == on)
        return;
    m_highlight = on;
    emit ListsChanged();
}

int MemoStyler::EntryOf(const QByteArray& upperWord) const
{
    for (int e = 0; e < kEntryCount; ++e)
        if (m_upper[e].contains(upperWord))
            return e;
    return -1;
}

QList<MemoStyler::Run> MemoStyler::StyleLine(const QByteArray& line) const
{
    QList<Run> runs;
    auto add = [&runs](int length, int style) {
        if (length <= 0)
            return;
        // Neighbouring pieces of one style merge, so 'X := 5; (* c' with X in no list gives
        // Default 2, Symbol 2, Default 1, Number 1, Symbol 1, Default 1, Comment 4.
        if (!runs.isEmpty() && runs.last().style == style)
            runs.last().length += length;
        else
            runs.append({length, style});
    };
    const int n = int(line.size());
    if (!m_highlight) {
        add(n, Default);
        return runs;
    }
    int i = 0;
    while (i < n) {
        const char c = line[i];
        int j = i + 1;
        if (c == '(' && j < n && line[j] == '*') {
            // A comment runs to the line end, as the compiler reads it: text
            // after a "*)" is not compiled either.
            j = n;
            add(j - i, Comment);
        } else if (c == '"' || c == '\'') {
            while (j < n && line[j] != c)
                ++j;
            // A string without its closing quote runs to the line end; otherwise the closing quote
            // is part of the run.
            j = std::min(j + 1, n);
            add(j - i, String);
        } else if (IsDigit(c)) {
            // A number takes in word characters and dots, so 1.5E3 is one run.
            while (j < n && (IsWordChar(line[j]) || line[j] == '.'))
                ++j;
            add(j - i, Number);
        } else if (IsWordStart(c)) {
            while (j < n && IsWordChar(line[j]))
                ++j;
            const int entry = EntryOf(UpperAscii(line.mid(i, j - i)));
            add(j - i, entry < 0 ? Default : FirstWordStyle + entry);
        } else if (IsSymbol(c)) {
            add(1, Symbol);
        } else {
            add(1, Default);
        }
        i = j;
    }
    return runs;
}
