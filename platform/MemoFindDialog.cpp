/*
 * Builds a modeless find dialog, and a replace dialog derived from it, that search the editor view
 * set by SetMemo through the view's own find calls. The grid leaves row 1 and the middle of the
 * button column free so the replace dialog can fill them. Find Next runs Search with a not-found
 * message, and Replace and Replace All build on the same search fields. Every action does nothing
 * while no view is set or the find text is empty.
 */
#include "platform/MemoFindDialog.h"

#include "platform/MemoView.h"
#include "platform/UiService.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

MemoFindDialog::MemoFindDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Find"));
    m_grid = new QGridLayout(this);
    auto* findLabel = new QLabel(QStringLiteral("Fi&nd what:"), this);
    m_grid->addWidget(findLabel, 0, 0);
    m_findEdit = new QLineEdit(this);
    m_findEdit->setObjectName(QStringLiteral("FindText"));
    findLabel->setBuddy(m_findEdit);
    m_findEdit->setMinimumWidth(220);
    m_grid->addWidget(m_findEdit, 0, 1);

    auto* options = new QVBoxLayout;
    m_matchCase = new QCheckBox(QStringLiteral("Match &case"), this);
    m_matchCase->setObjectName(QStringLiteral("MatchCase"));
    m_wholeWord = new QCheckBox(QStringLiteral("Match &whole word only"), this);
    m_wholeWord->setObjectName(QStringLiteral("WholeWord"));
    options->addWidget(m_wholeWord);
    options->addWidget(m_matchCase);
    // Row 1 stays empty here; the replace dialog puts its replacement field there.
    m_grid->addLayout(options, 2, 0, 1, 2);

    auto* direction = new QGroupBox(QStringLiteral("Direction"), this);
    auto* dirLayout = new QHBoxLayout(direction);
    m_up = new QRadioButton(QStringLiteral("&Up"), direction);
    m_up->setObjectName(QStringLiteral("Up"));
    m_down = new QRadioButton(QStringLiteral("&Down"), direction);
    m_down->setObjectName(QStringLiteral("Down"));
    m_down->setChecked(true);
    dirLayout->addWidget(m_up);
    dirLayout->addWidget(m_down);
    m_grid->addWidget(direction, 3, 0, 1, 2);

    // The button column is kept so the replace dialog can insert its buttons between Find Next and
    // Cancel.
    auto* buttons = m_buttons = new QVBoxLayout;
    m_findNext = new QPushButton(QStringLiteral("&Find Next"), this);
    m_findNext->setObjectName(QStringLiteral("FindNext"));
    // As the default button, Find Next runs when Enter is pressed in the find field.
    m_findNext->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("Cancel"));
    buttons->addWidget(m_findNext);
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    m_grid->addLayout(buttons, 0, 2, 5, 1);

    connect(m_findNext, &QPushButton::clicked, this, [this] { FindNext(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void MemoFindDialog::SetFindText(const QString& text) { m_findEdit->setText(text); }
QString MemoFindDialog::FindText() const { return m_findEdit->text(); }
void MemoFindDialog::SetMatchCase(bool on) { m_matchCase->setChecked(on); }
void MemoFindDialog::SetWholeWord(bool on) { m_wholeWord->setChecked(on); }
void MemoFindDialog::SetForward(bool on) { (on ? m_down : m_up)->setChecked(true); }

void MemoFindDialog::Execute()
{
    show();
    // Raising and activating bring an already open dialog to the front; selecting the text lets
    // new typing replace it.
    raise();
    activateWindow();
    m_findEdit->setFocus();
    m_findEdit->selectAll();
}

int MemoFindDialog::SearchFlags() const
{
    return (m_matchCase->isChecked() ? QsciScintillaBase::SCFIND_MATCHCASE : 0)
        | (m_wholeWord->isChecked() ? QsciScintillaBase::SCFIND_WHOLEWORD : 0);
}

bool MemoFindDialog::Search(bool reportMissing)
{
    const QString text = FindText();
    if (!m_memo || text.isEmpty())
        return false;
    const bool forward = m_down->isChecked();
    int lineFrom = 0, indexFrom = 0, lineTo = 0, indexTo = 0;
    if (m_memo->hasSelectedText()) {
        m_memo->getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
    } else {
        m_memo->getCursorPosition(&lineFrom, &indexFrom);
        lineTo = lineFrom;
        indexTo = indexFrom;
    }
    // Forward search starts at the selection's end and backward search at its start, so the
    // occurrence already selected is skipped; without a selection both start at the cursor.
    // Wrapping is off, so the search stops at the document's end or start.
    const bool found = forward
        ? m_memo->findFirst(text, false, m_matchCase->isChecked(), m_wholeWord->isChecked(), false, true, lineTo, indexTo)
        : m_memo->findFirst(text, false, m_matchCase->isChecked(), m_wholeWord->isChecked(), false, false, lineFrom, indexFrom);
    if (!found && reportMissing)
        ShowMessage(NotFoundText, kCaptionMessage, MsgIcon::Information);
    return found;
}

bool MemoFindDialog::FindNext() { return Search(true); }

bool MemoFindDialog::SelectionMatches() const
{
    if (!m_memo || !m_memo->hasSelectedText())
        return false;
    const Qt::CaseSensitivity cs = m_matchCase->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // The whole selection must equal the find text, with case as the checkbox says; the whole-word
    // option is not consulted here.
    return m_memo->selectedText().compare(FindText(), cs) == 0;
}

MemoReplaceDialog::MemoReplaceDialog(QWidget* parent) : MemoFindDialog(parent)
{
    setWindowTitle(QStringLiteral("Replace"));
    NotFoundText = QStringLiteral("Text not found");
    auto* replaceLabel = new QLabel(QStringLiteral("Re&place with:"), this);
    m_grid->addWidget(replaceLabel, 1, 0);
    m_replaceEdit = new QLineEdit(this);
    m_replaceEdit->setObjectName(QStringLiteral("ReplaceText"));
    replaceLabel->setBuddy(m_replaceEdit);
    m_grid->addWidget(m_replaceEdit, 1, 1);
    m_replace = new QPushButton(QStringLiteral("&Replace"), this);
    m_replace->setObjectName(QStringLiteral("Replace"));
    m_replaceAll = new QPushButton(QStringLiteral("Replace &All"), this);
    m_replaceAll->setObjectName(QStringLiteral("ReplaceAll"));
    m_buttons->insertWidget(1, m_replace);
    m_buttons->insertWidget(2, m_replaceAll);
    connect(m_replace, &QPushButton::clicked, this, &MemoReplaceDialog::ReplaceOne);
    connect(m_replaceAll, &QPushButton::clicked, this, [this] { ReplaceAll(); });
}

void MemoReplaceDialog::SetReplaceText(const QString& text) { m_replaceEdit->setText(text); }
QString MemoReplaceDialog::ReplaceText() const { return m_replaceEdit->text(); }

void MemoReplaceDialog::ReplaceOne()
{
    // When the selection is not an occurrence, nothing is replaced and the press only finds the
    // next one; after a replacement, the search starts at the end of the inserted text.
    if (SelectionMatches())
        m_memo->replaceSelectedText(ReplaceText());
    FindNext();
}

int MemoReplaceDialog::ReplaceAll()
{
    // The texts go to the editor as UTF-8 bytes, since the target calls take byte lengths.
    const QByteArray find = FindText().toUtf8();
    if (!m_memo || find.isEmpty())
        return 0;
    const QByteArray replacement = ReplaceText().toUtf8();
    int count = 0;
    long pos = 0;
    m_memo->SendScintilla(QsciScintillaBase::SCI_SETSEARCHFLAGS, SearchFlags());
    m_memo->beginUndoAction();
    for (;;) {
        // The range is reset on each pass, from the last replacement's end to the current length,
        // which changes as replacements differ in size; starting after the inserted text means it
        // is never searched again. Replacing 'a' with 'aa' in 'aXa' finds 0, continues from 2 in
        // 'aaXa', finds 3, and stops with 2 replaced.
        const long length = m_memo->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
        m_memo->SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, pos, length);
        if (m_memo->SendScintilla(QsciScintillaBase::SCI_SEARCHINTARGET, find.size(), find.constData()) < 0)
            break;
        m_memo->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, replacement.size(), replacement.constData());
        pos = m_memo->SendScintilla(QsciScintillaBase::SCI_GETTARGETEND);
        ++count;
    }
    m_memo->endUndoAction();
    if (count == 0)
        ShowMessage(NotFoundText, kCaptionMessage, MsgIcon::Information);
    return count;
}
