// The Profibus-DP GSD file: its template and the module line.
#include "config/gsd/DeviceFiles.h"

#include <algorithm>

namespace {

constexpr int kChunkBytes = 64;

// "0x" and the value in upper-case hex, at least digits wide.
QString Hex(uint32_t value, int digits)
{
    return QStringLiteral("0x") + QString::number(value, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

// A chunk of k bytes (1..64) is coded as 0x7F + k.
QString ChunkCode(int bytes) { return Hex(uint32_t(0x7F + bytes), 2); }

// What follows the first chunk of one direction (area "0x81" input, "0x41"
// output): a full chunk when more than 64 bytes remain, then the rest.
QString ModuleRest(const QString& area, int rest)
{
    QString text;
    if (rest > kChunkBytes) {
        text += QLatin1Char(',') + area + QLatin1Char(',') + ChunkCode(kChunkBytes) + QStringLiteral(",0xBC");
        rest -= kChunkBytes;
    }
    if (rest > 0)
        text += QLatin1Char(',') + area + QLatin1Char(',') + ChunkCode(rest) + QStringLiteral(",0xBC");
    return text;
}

// The template, one entry per line; @VENDOR@ and @IDENT@ are filled in.
const char* const kGsdTemplate[] = {
    "#Profibus_DP",
    "",
    "GSD_Revision = 1",
    "",
    "Vendor_Name = \"@VENDOR@\"",
    "",
    "Model_Name = \"KXR 0001\"",
    "",
    "Revision = \"1.0\"",
    "",
    "Revision_Number = 0x01",
    "",
    "Ident_Number = @IDENT@",
    "",
    "Protocol_Ident = 0",
    "",
    "Station_Type = 0",
    "",
    "Hardware_Release = \"V. 1.0\"",
    "",
    "Software_Release = \"V. 1.0\"",
    "",
    "9.6_supp   = 1",
    "19.2_supp  = 1",
    "93.75_supp = 1",
    "187.5_supp = 1",
    "500_supp   = 1",
    "1.5M_supp  = 1",
    "3M_supp    = 1",
    "6M_supp    = 1",
    "12M_supp   = 1",
    "",
    "MaxTsdr_9.6   = 11",
    "MaxTsdr_19.2  = 11",
    "MaxTsdr_93.75 = 11",
    "MaxTsdr_187.5 = 11",
    "MaxTsdr_500   = 11",
    "MaxTsdr_1.5M  = 11",
    "MaxTsdr_3M    = 11",
    "MaxTsdr_6M    = 25",
    "MaxTsdr_12M   = 50",
    "",
    "Repeater_Ctrl_Sig = 2",
    "",
    "24V_Pins = 0",
    "",
    "Slave_Family = 9",
    "",
    "Freeze_Mode_supp = 0",
    "",
    "Sync_Mode_supp = 0",
    "",
    "Auto_Baud_supp = 1",
    "",
    "Fail_Safe = 0",
    "",
    "Set_Slave_Add_supp = 0",
    "",
    "Min_Slave_Intervall = 1",
    "",
    "Modular_Station = 0",
    "",
    "Modul_Offset = 1",
    "",
    "Max_Diag_Data_Len = 8",
    "",
    "Max_User_Prm_Data_Len = 0",
    "",
};

} // namespace

QString ProfibusModuleLine(int inputBytes, int outputBytes)
{
    const int in1 = std::min(inputBytes, kChunkBytes);
    const int out1 = std::min(outputBytes, kChunkBytes);
    return QStringLiteral("Module=\"I/O Byte\" 0x81,") + ChunkCode(in1) + QStringLiteral(",0xBC,0x41,")
           + ChunkCode(out1) + QStringLiteral(",0xBC") + ModuleRest(QStringLiteral("0x81"), inputBytes - in1)
           + ModuleRest(QStringLiteral("0x41"), outputBytes - out1);
}

QStringList ProfibusFileLines(const QString& vendorName, uint16_t identNumber, int inputBytes, int outputBytes)
{
    QStringList lines;
    for (const char* line : kGsdTemplate)
        lines << QString::fromLatin1(line)
                     .replace(QLatin1String("@VENDOR@"), vendorName)
                     .replace(QLatin1String("@IDENT@"), Hex(identNumber, 4));
    lines << ProfibusModuleLine(inputBytes, outputBytes) << QStringLiteral("1") << QStringLiteral("EndModule");
    return lines;
}
