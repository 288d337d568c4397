#pragma once
// The folder a picture writer puts its PNG files in: MORVAN_SHOTS_DIR.
#include <QString>

inline QString ShotsDir()
{
    return qEnvironmentVariable("MORVAN_SHOTS_DIR");
}

inline constexpr const char* kShotsDirMissing = "MORVAN_SHOTS_DIR names no folder for the pictures";
