// The DeviceNet EDS file: one template for the four I/O-size variants.
#include "config/gsd/DeviceFiles.h"

namespace {

// The template, one entry per line. Filled in: @STARS@ the banner's 58
// asterisks, @N@ the byte count each way, @NNN@ it in three digits, @CODE@ the
// product code, @VENDORID@ the DeviceNet vendor id, @VENDOR@ the vendor name.
const char* const kEdsTemplate[] = {
    "$@STARS@",
    "$",
    "$ EDS File for Zuna KXR",
    "$@STARS@",
    "",
    "",
    "",
    "[File]",
    "$ File Description Section:",
    "$ This section is described in the",
    "$ DeviceNet Specification Volume II Chapter 4-3.5.1",
    "DescText    = \"KXR DeviceNet @N@b\";",
    "CreateDate  = 10-19-2005;",
    "CreateTime  = 12:00:00;",
    "ModDate     = 10-19-2005;",
    "ModTime     = 15:00:00;",
    "Revision    = 1.0;",
    "$HomeURL     = \"\";",
    "",
    "",
    "",
    "[Device]",
    "$ Device Description Section:",
    "$ This section is described in the",
    "$ DeviceNet Specification Volume II Chapter 4-3.5.2",
    "VendCode    = @VENDORID@;                   $ Identity Object - Vendor ID",
    "ProdType    = 0;                   $ Identity Object - Device Type - Generic",
    "ProdCode    = @CODE@;                   $ Identity Object - Product Code",
    "MajRev      = 1;",
    "MinRev      = 1;",
    "ProdName    = \"ZUNA KXR @NNN@b\";",
    "VendName    = \"@VENDOR@\";",
    "ProdTypeStr = \"Generic Device\";",
    "Catalog     = \"\";",
    "$Icon        = \"\";",
    "",
    "",
    "",
    "[IO_Info]",
    "$ IO Characteristics Section:",
    "$ This section is described in the",
    "$ DeviceNet Specification Volume II Chapter 4-3.5.3",
    "Default=0x0001;                     $ default is Poll Only",
    "PollInfo=",
    "        0x0007,                     $ compatible with all",
    "        1,                          $ default input = Input1",
    "        1;                          $ default output = Output1",
    "StrobeInfo=",
    "        0x0007,                     $ compatible with all",
    "        1,                          $ default input = Input1",
    "        1;                          $ default output = Output1",
    "COSInfo=",
    "        0x0007,                     $ compatible with all",
    "        1,                          $ default input = Input1",
    "        1;                          $ default output = Output1",
    "$ Input and output connections: the connection paths are described in the",
    "$ DeviceNet Specification Volume I Appendix I",
    "Input1=",
    "        @N@,                        $ @N@ bytes are transfered",
    "        0,",
    "        0x0007,",
    "        \"Assembly Instance 102\",",
    "        6, \"20 04 24 66 30 03\",",
    "        \"Assembly Instance 102\";",
    "Output1=",
    "        @N@,                        $ @N@ bytes are transfered",
    "        0,",
    "        0x0007,",
    "        \"Assembly Instance 101\",",
    "        6, \"20 04 24 65 30 03\",",
    "        \"Assembly Instance 101\";",
    "",
    "",
    "",
    "[ParamClass]",
    "$ Parameter Class Section:",
    "$ This section is described in the",
    "$ DeviceNet Specification Volume II Chapter 4-3.5.4",
    "$ and in Chapter 6-14.1",
    "$MaxInst     = 2;",
    "MaxInst     = 0;",
    "Descriptor  = 0;",
    "$Descriptor  = 0x0003;",
    "CfgAssembly = 0;",
    "",
    "",
    "",
    "[Params]",
    "$ Parameter Section:",
    "$ This section is described in the",
    "$ DeviceNet Specification Volume II Chapter 4-3.5.5",
    "$ and in Chapter 6-14.2",
    "$Param1 =",
    "$        0,                          $ reserved, shall equal 0",
    "$        6, \"20 64 24 01 30 01\",      $ Link Path Size, Link Path",
    "$        0x0000,                     $ Descriptor",
    "$        0xC6,                       $ Data Type",
    "$        @N@,                        $ Data Size in bytes",
    "$        \"First @N@ Output byte\",     $ name",
    "$        \"\",                         $ units",
    "$        \"Read and Write first @N@ byte output\", $ help string",
    "$        0,0,0,                      $ min, max, default data values",
    "$        ,,,,                        $ mult, div, base, offset scaling",
    "$        ,,,,                        $ mult, div, base, offset links",
    "$        0;                          $ decimal places",
    "$Param2 =",
    "$        0,                          $ reserved, shall equal 0",
    "$        6, \"20 64 24 01 30 02\",      $ Link Path Size, Link Path",
    "$        0x0000,                     $ Descriptor",
    "$        0xC6,                       $ Data Type",
    "$        @N@,                        $ Data Size in bytes",
    "$        \"First @N@ Input byte\",      $ name",
    "$        \"\",                         $ units",
    "$        \"Read first @N@ byte input\", $ help string",
    "$        0,0,0,                      $ min, max, default data values",
    "$        ,,,,                        $ mult, div, base, offset scaling",
    "$        ,,,,                        $ mult, div, base, offset links",
    "$        0;                          $ decimal places",
    "",
    "",
    "",
    "[EnumPar]",
    "$ Enumerated Parameter Section:",
    "$ This section is described in the",
    "$ DeviceNet Specification Volume II Chapter 4-3.5.6",
    "",
    "",
    "",
    "[Groups]",
    "$   Not used here",
    "$ Parameter Groups Section:",
    "$ This section is described in the",
    "$ DeviceNet Specification Volume II Chapter 4-3.5.7",
    "",
    "",
    "",
    "$ End of File",
};

// Bytes each way of the four variants, indexed by variant; a variant's product code is its index
// plus one, so the 8-byte variant is product 1 and the 128-byte one product 4.
constexpr int kEdsBytes[kEdsVariantCount] = {8, 32, 64, 128};

} // namespace

// Zero means no such variant: DeviceNetFileLines and WriteTemplateFile both test for it before
// they use a size, so no size is ever given for variant -1 or 4.
int EdsVariantBytes(int variant)
{
    // The range test comes first so kEdsBytes is only indexed with 0..3; variant 2 gives 64 and
    // variant 4 gives 0.
    return variant >= 0 && variant < kEdsVariantCount ? kEdsBytes[variant] : 0;
}

// Fills every template line's placeholders for one variant and returns the lines in template
// order, one list entry per file line; an out-of-range variant gives an empty list.
QStringList DeviceNetFileLines(const QString& vendorName, uint16_t vendorId, int variant)
{
    const int n = EdsVariantBytes(variant);
    if (n == 0)
        return {};
    // The banner lines start with "$", so with 58 asterisks each one comes to 59 characters.
    const QString stars(58, QLatin1Char('*'));
    const QString bytes = QString::number(n);
    // The three-digit form for the product name: 8 becomes "008", 32 becomes "032", and 128 stays
    // "128" because rightJustified does not cut a longer string when truncate is left false.
    const QString bytes3 = bytes.rightJustified(3, QLatin1Char('0'));
    // The product code is the variant plus one: variant 0 writes ProdCode = 1 and variant 3 writes
    // ProdCode = 4.
    const QString code = QString::number(variant + 1);
    // The vendor id is written in decimal, since QString::number uses base 10 by default, so 300
    // becomes "300"; the GSD writer writes its ident number in hex instead.
    const QString vendor = QString::number(vendorId);
    QStringList lines;
    // Each replace changes the line's QString in place and returns it, so the chain applies all
    // six fills to one copy of the line. No placeholder is a substring of another, so their order
    // does not matter for the template itself. The vendor name goes in last, so any text in it
    // that looks like a placeholder is left as written. The template is ASCII, so fromLatin1 keeps
    // it unchanged.
    for (const char* line : kEdsTemplate)
        lines << QString::fromLatin1(line)
                     .replace(QLatin1String("@STARS@"), stars)
                     .replace(QLatin1String("@NNN@"), bytes3)
                     .replace(QLatin1String("@N@"), bytes)
                     .replace(QLatin1String("@CODE@"), code)
                     .replace(QLatin1String("@VENDORID@"), vendor)
                     .replace(QLatin1String("@VENDOR@"), vendorName);
    // For variant 1 the Input1 and Output1 size lines read "32," with a "$ 32 bytes are
    // transfered" note, and the description text ends in "32b".
    return lines;
}
