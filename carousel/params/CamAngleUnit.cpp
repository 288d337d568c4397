/*
 * Reads the carousel program's version text from the board over a register exchange and turns it
 * into the angle resolution flag, 1 for tenths and 0 for degrees. It hands that flag to the single
 * hook the window installs and gives the unit label for either flag.
 */
#include "carousel/params/CamAngleUnit.h"

#include "platform/settings/Settings.h"
#include "link/BoardIdent.h"
#include "link/Exchange.h"
#include "platform/UiService.h"

#include <cctype>

namespace {

constexpr uint16_t kVersionTextRegister = 0x40A4;
constexpr int kVersionTextRegisters = 16;
constexpr unsigned kFirstTenthsVersion = 3;

std::function<void(int)>& Hook()
{
    // One hook per run; setting a new one replaces the old.
    static std::function<void(int)> hook;
    return hook;
}

} // namespace

int AngleResolutionFromVersion(const std::string& text)
{
    // With no "V" the digits are read from the start. Examples: "V2" gives 0; "V12" reads 1, then
    // 12, and returns 1.
    size_t at = text.find('V');
    at = at == std::string::npos ? 0 : at + 1;
    unsigned version = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
        version = version * 10 + unsigned(text[at] - '0');
        // The early return also stops a long run of digits from overflowing version.
        if (version >= kFirstTenthsVersion)
            return 1; // further digits can only make it larger
    }
    return version >= kFirstTenthsVersion ? 1 : 0;
}

int ReadAngleResolution()
{
    uint8_t wire[2 * kVersionTextRegisters] = {};
    if (ReadRegsTo(uint8_t(Settings.BoardNodeId), kVersionTextRegister, kVersionTextRegisters, wire) != 0) {
        ShowMessage(QStringLiteral("Unable to read data from KXR"), kCaptionError, MsgIcon::Error);
        // A failed read falls back to tenths.
        return 1;
    }
    return AngleResolutionFromVersion(RegisterText(wire, 2 * kVersionTextRegisters));
}

void SetAngleUnitHook(std::function<void(int)> hook)
{
    Hook() = std::move(hook);
}

void NotifyAngleUnit(int tenths)
{
    if (Hook())
        Hook()(tenths);
}

const char* AngleUnitText(int tenths)
{
    return tenths ? "0.1\xC2\xB0" : "\xC2\xB0";
}
