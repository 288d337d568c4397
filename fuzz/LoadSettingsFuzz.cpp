// The settings file's way through start-up: the record from its bytes, the
// working folder it names made current, the AutoSave timer and the board's
// language tables. The timer runs exactly when AutoSave is on, at a period the
// Setup dialog offers; the record goes back to the same bytes.
#include "platform/settings/LoadSettings.h"
#include "platform/settings/Settings.h"
#include "platform/settings/SettingsFileBytes.h"
#include "compiler/BoardTables.h"
#include "fuzz/FuzzInput.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_load_settings";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static QTimer timer;
    static const QString startFolder = QDir::currentPath();
    RegisterAutoSaveTimer(&timer);
    SetSettingsLoadedHook([] { LoadBoardTables(Settings.TargetBoard); }); // as the program's start installs it
    std::array<uint8_t, kSettingsFileSize> bytes{};
    std::memcpy(bytes.data(), data, std::min(size, bytes.size()));
    TakeSettingsBytes(bytes);
    UseLoadedSettings();
    FUZZ_CHECK(timer.isActive() == (Settings.AutoSaveOn == 1));
    FUZZ_CHECK(timer.interval() >= int(kAutoSaveMinutesMin) * 60000 &&
               timer.interval() <= int(kAutoSaveMinutesMax) * 60000);
    FUZZ_CHECK(SettingsToBytes(Settings) == bytes);
    timer.stop();
    QDir::setCurrent(startFolder); // the next input, and libFuzzer's own files, start where it began
    RegisterAutoSaveTimer(nullptr);
    return 0;
}
