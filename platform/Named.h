#pragma once
#include <QString>

// Gives a control its component name (tests and the forms' lookups find it by
// that name) and returns it, so a control is made and named in one line.
template <typename W>
W* Named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}
