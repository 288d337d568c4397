// The program settings file ("MORVAN_KXR.ini") as the program reads it: every
// key read gives a value within its range, or none, whatever the file holds.
#include "platform/settings/ProgramSettings.h"
#include "platform/settings/Settings.h"
#include "fuzz/FuzzInput.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

// Runs once before any input. Pointing HOME and the XDG folders at a temporary folder here, before
// any settings path is computed, makes the settings folder and the settings file lie under that
// folder.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The settings folder lies under a folder of our own, never the user's.
    static QTemporaryDir home(QDir::tempPath() + QStringLiteral("/fuzz_program_settings_XXXXXX"));
    setenv("HOME", home.path().toLocal8Bit().constData(), 1);
    setenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toLocal8Bit().constData(), 1);
    setenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit().constData(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Static, so the folder is made on the first input only and later inputs reuse the result.
    static const bool folder = QDir().mkpath(SettingsFolder());
    FUZZ_CHECK(folder);
    const QString path = ProgramSettings::FilePath();
    // Stops the run if the settings file would lie outside the temporary area, so a real settings
    // file is never written over.
    FUZZ_CHECK(path.startsWith(QDir::tempPath()));
    FUZZ_CHECK(WriteFileAtomically(path, FuzzBytes(data, size)));
    (void)ProgramSettings::HomePage();
    (void)ProgramSettings::UpdateLocation();
    (void)ProgramSettings::SupportEmail();
    (void)ProgramSettings::SupportPhone();
    (void)ProgramSettings::RemoteSupportProgram();
    (void)ProgramSettings::UpdatePublicKey();
    (void)ProgramSettings::CanopenVendorId();
    (void)ProgramSettings::DriveNodeIdGuard();
    (void)ProgramSettings::DriveBaudGuard();
    (void)ProgramSettings::ProfibusIdentNumber();
    (void)ProgramSettings::DeviceNetVendorId();
    // Only the vendor name gets a content check: it must never hold a double quote. The other
    // getters are called just to run their parsing over the input.
    if (const auto name = ProgramSettings::DeviceVendorName())
        FUZZ_CHECK(!name->contains(QLatin1Char('"')));
    (void)ProgramSettings::XolTestActivationGuard();
    (void)ProgramSettings::XolFactoryDefaultsGuard();
    // Limits from 0 to the largest uint32_t. Any value the reader returns must not exceed the
    // limit it was given; with 255, a stored 300 must come back as no value.
    for (const uint32_t max : {0u, 255u, 0xFFFFu, 0xFFFFFFFFu})
        if (const auto value = ProgramSettings::NumberValue(QStringLiteral("Fuzz/Number"), max))
            FUZZ_CHECK(*value <= max);
    // Each input starts without a file left by the one before.
    QFile::remove(path);
    return 0;
}
