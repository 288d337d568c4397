#pragma once
#include <QDir>
#include <QString>

// The private home folder that the test main set up, and folders in it.
inline QString TestHome() { return QDir::homePath(); }
