/*
 * A dialog that lists either the program's labels or its tasks and scrolls the editor to the one
 * that is double-clicked. Each time the dialog is shown, FormShow goes back to the label list and
 * enables Tasks only when the program has tasks. Whichever list is showing, the clicked name goes
 * to LabelPickLine to find its line.
 */
#include "ide/pickers/FLabel.h"

#include "ide/InsertCode.h"
#include "ide/pickers/ResourcePicks.h"
#include "platform/Named.h"
#include "platform/WindowFit.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

TFormLabel* FormLabel = nullptr;

TFormLabel::TFormLabel(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FormLabel"));
    setWindowTitle(QStringLiteral("Jump to Label/Routine/Task"));
    resize(260, 420);

    ListBox1 = Named(new QListWidget(this), "ListBox1");
    T_ROUTS = Named(new QRadioButton(QStringLiteral("Labels/Routines"), this), "T_ROUTS");
    T_TASKS = Named(new QRadioButton(QStringLiteral("Tasks"), this), "T_TASKS");
    // Labels are the default choice; FormShow sets this again on every show.
    T_ROUTS->setChecked(true);
    connect(T_ROUTS, &QRadioButton::clicked, this, &TFormLabel::T_ROUTSClick);
    connect(T_TASKS, &QRadioButton::clicked, this, &TFormLabel::T_TASKSClick);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TFormLabel::ListBox1DblClick);

    auto* choice = new QHBoxLayout;
    choice->addWidget(T_ROUTS);
    choice->addWidget(T_TASKS);
    choice->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ListBox1);
    layout->addLayout(choice);
    KeepTitleWhole(this);
}

void TFormLabel::showEvent(QShowEvent* event)
{
    // FormShow runs before the base showEvent, so the list is refilled every time the dialog
    // opens, not only the first time.
    FormShow();
    QDialog::showEvent(event);
}

void TFormLabel::FormShow()
{
    T_ROUTS->setChecked(true);
    T_TASKS->setEnabled(ProgramHasTasks());
    ShowNames(LabelPickNames());
}

void TFormLabel::T_ROUTSClick() { ShowNames(LabelPickNames()); }

void TFormLabel::T_TASKSClick() { ShowNames(TaskPickNames()); }

void TFormLabel::ShowNames(const QStringList& names)
{
    ListBox1->clear();
    ListBox1->addItems(names);
}

void TFormLabel::ListBox1DblClick()
{
    const QListWidgetItem* item = ListBox1->currentItem();
    // The current item can remain after the selection has been cleared, so a double click acts
    // only on a selected item.
    if (!item || !item->isSelected())
        return;
    const int line = LabelPickLine(item->text());
    // A negative line means the name was not found, and the view is left where it is.
    if (line >= 0)
        ShowLineAtTop(line);
}
