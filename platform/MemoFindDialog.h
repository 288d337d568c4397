#pragma once
#include <QDialog>

class MemoView;
class QCheckBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

// The find dialog of the editor: searches the view it points at from its
// cursor, forward or backward, optionally matching case and whole words.
class MemoFindDialog : public QDialog {
    Q_OBJECT
public:
    explicit MemoFindDialog(QWidget* parent = nullptr);

    void SetMemo(MemoView* view) { m_memo = view; }
    MemoView* Memo() const { return m_memo; }

    void SetFindText(const QString& text);
    QString FindText() const;
    void SetMatchCase(bool on);
    void SetWholeWord(bool on);
    void SetForward(bool on);

    // Shows the dialog (modeless) with the find text selected.
    void Execute();
    // Selects the next occurrence after the cursor (before it when searching
    // backward); shows NotFoundText when there is none. True when found.
    bool FindNext();

    // The box shown when the text does not occur.
    QString NotFoundText = QStringLiteral("Finished searching the document. The search item was not found.");

protected:
    bool Search(bool reportMissing);
    int SearchFlags() const;
    bool SelectionMatches() const;

    MemoView* m_memo = nullptr;
    QGridLayout* m_grid;
    QVBoxLayout* m_buttons;
    QLineEdit* m_findEdit;
    QCheckBox* m_matchCase;
    QCheckBox* m_wholeWord;
    QRadioButton* m_up;
    QRadioButton* m_down;
    QPushButton* m_findNext;
    QPushButton* m_cancel;
};

// The find-and-replace dialog: the find dialog plus a replacement text,
// Replace (the selected occurrence, then the next is found) and Replace All.
class MemoReplaceDialog : public MemoFindDialog {
    Q_OBJECT
public:
    explicit MemoReplaceDialog(QWidget* parent = nullptr);

    void SetReplaceText(const QString& text);
    QString ReplaceText() const;

    // Replaces the selection when it is an occurrence, then finds the next one.
    void ReplaceOne();
    // Replaces every occurrence in the text as one undo step; the number replaced.
    int ReplaceAll();

private:
    QLineEdit* m_replaceEdit;
    QPushButton* m_replace;
    QPushButton* m_replaceAll;
};
