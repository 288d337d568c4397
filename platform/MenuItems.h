#pragma once
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QString>

// A menu item as the forms build them: the component name (so tests and the
// board-type rules find it), the caption, an optional shortcut and the form's
// handler for a click.
template <class Form>
QAction* AddMenuItem(QMenu* menu, const char* name, const QString& caption, Form* form, void (Form::*handler)(),
                     const QKeySequence& shortcut = {})
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    if (handler)
        QObject::connect(action, &QAction::triggered, form, handler);
    return action;
}
