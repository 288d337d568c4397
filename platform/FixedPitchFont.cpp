/*
 * Picks a font whose printable characters all take equal widths. It tries the system fixed font,
 * then the same font with a typewriter hint and the Monospace family, then every installed family,
 * checking each with HasEqualAdvances.
 */
#include "platform/FixedPitchFont.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

#include <algorithm>

bool HasEqualAdvances(const QFont& font)
{
    const QFontMetrics metrics(font);
    const int advance = metrics.horizontalAdvance(QLatin1Char(' '));
    // The loop covers every printable ASCII character from '!' to '~', each compared with the
    // space's advance.
    for (char c = '!'; c <= '~'; ++c)
        if (metrics.horizontalAdvance(QLatin1Char(c)) != advance)
            return false;
    // A zero advance fails the check even when every width matches.
    return advance > 0;
}

QFont FixedPitchFont()
{
    const QFont system = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (HasEqualAdvances(system))
        return system;
    QFont typewriter = system;
    typewriter.setStyleHint(QFont::TypeWriter);
    typewriter.setFamilies({QStringLiteral("Monospace")});
    if (HasEqualAdvances(typewriter))
        return typewriter;
    // Flagged fixed-pitch families first, then any other.
    QStringList families = QFontDatabase::families();
    // stable_partition keeps the database's order within both groups.
    std::stable_partition(families.begin(), families.end(),
                          [](const QString& family) { return QFontDatabase::isFixedPitch(family); });
    for (const QString& family : families) {
        QFont candidate = system;
        candidate.setFamilies({family});
        if (HasEqualAdvances(candidate))
            return candidate;
    }
    // When no family passes, the system font is returned unchanged.
    return system;
}
