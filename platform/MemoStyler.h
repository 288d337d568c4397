#pragma once
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>

// The syntax styler of the program editor: the word lists that colour the
// board language in every view that uses it, the word-completion list and the
// parameter-hint list. One styler serves several views; changing a list
// recolours all of them.
class MemoStyler : public QObject {
    Q_OBJECT
public:
    // Style numbers of the coloured text.
    enum Style : int {
        Default = 0,
        Comment = 1,   // "(*" to the end of the line
        Number = 2,
        String = 3,    // between double or single quotes
        Symbol = 4,    // delimiters and operators
        FirstWordStyle = 8, // word-list entry n is style FirstWordStyle + n
    };
    static constexpr int kEntryCount = 8;

    // A run of equally styled bytes of a line.
    struct Run {
        int length;
        int style;
        bool operator==(const Run&) const = default;
    };

    explicit MemoStyler(QObject* parent = nullptr);

    // Keyword lists of the style entries 0..7, matched without regard to case.
    void ClearWords(int entry);
    void AddWord(int entry, const QString& word);
    void AddWords(int entry, const QStringList& words);
    QStringList Words(int entry) const;
    // The description text of an entry ("Morvan Microinstructions", ...).
    static QString EntryDescription(int entry);

    // Word completion: the names offered while typing; parameter hints: syntax
    // templates such as "CAL (<Line>)", shown after the name and "(".
    void ClearCompletion();
    void AddCompletion(const QString& word);
    const QStringList& Completion() const { return m_completion; }
    // Whether a word, regardless of case, is one of the keyword lists' words
    // or a name of the completion list: a whole word of the language or of
    // the program.
    bool IsWholeWord(const QString& word) const;
    // Whether the program text declares a name, regardless of case: a line
    // that starts with it, after blanks, and goes on with ':' (a variable or
    // a constant, "COUNT : INT := 5;" or "COUNT: INT;", or a label,
    // "COUNT:"), not with ":=". One pass over the text, for the one name.
    static bool DeclaresName(QByteArrayView text, const QString& name);
    void ClearHints();
    void AddHint(const QString& syntaxTemplate);
    // The template of a name, empty when none is known.
    QString HintFor(const QString& name) const;

    // Colouring on or off (off: every character in the default style).
    void SetHighlight(bool on);
    bool Highlight() const { return m_highlight; }

    // The runs of one line (UTF-8 bytes, without its line end).
    QList<Run> StyleLine(const QByteArray& line) const;

    // Tells the views to recolour after a batch of list changes.
    void Changed() { emit ListsChanged(); }

signals:
    void ListsChanged();

private:
    int EntryOf(const QByteArray& upperWord) const;

    std::array<QStringList, kEntryCount> m_words;
    std::array<QSet<QByteArray>, kEntryCount> m_upper;
    QStringList m_completion;
    QStringList m_hints;
    bool m_highlight = true;
};
