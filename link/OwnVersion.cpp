/*
 * Keeps the build's version text up to its last dot as OwnVersionMajor; a text without a dot is
 * kept whole.
 */
#include "link/OwnVersion.h"

#include "Version.h"

QString OwnVersionMajor;

QString OwnVersionText() { return QStringLiteral(MORVAN_VERSION_TEXT); }

bool OwnVersionIsExperimental() { return MORVAN_EXPERIMENTAL != 0; }

void ReadOwnVersion()
{
    const QString full = OwnVersionText();
    const int dot = full.lastIndexOf(QLatin1Char('.'));
    OwnVersionMajor = dot < 0 ? full : full.left(dot);
}
