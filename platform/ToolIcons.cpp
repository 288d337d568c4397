#include "platform/ToolIcons.h"

#include <QFile>
#include <QString>
#include <QToolBar>

namespace {

QString OwnIconPath(const char* name)
{
    return QStringLiteral(":/icons/") + QLatin1String(name) + QStringLiteral(".svg");
}

} // namespace

bool HasOwnToolIcon(const char* name) { return QFile::exists(OwnIconPath(name)); }

QIcon ToolIcon(const char* name)
{
    const QIcon own(OwnIconPath(name));
    return QIcon::fromTheme(QLatin1String(name), own);
}

void SetToolBarLook(QToolBar* toolBar, QSize iconSize, Qt::ToolButtonStyle captions)
{
    toolBar->setIconSize(iconSize);
    toolBar->setToolButtonStyle(captions);
}
