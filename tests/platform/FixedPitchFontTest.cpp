// The font of lists written in columns: every character advances alike.
#include "platform/FixedPitchFont.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>

namespace {

TEST(FixedPitchFont, EveryCharacterAdvancesAlike)
{
    EXPECT_TRUE(HasEqualAdvances(FixedPitchFont()));
}

TEST(FixedPitchFont, AProportionalFontIsToldApart)
{
    QFont proportional = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    proportional.setStyleHint(QFont::SansSerif);
    if (!QFontInfo(proportional).fixedPitch()) {
        EXPECT_FALSE(HasEqualAdvances(proportional)) << QFontInfo(proportional).family().toStdString();
    }
}

} // namespace
