/*
 * Reads a golden program's ".records" text into a GoldenRecords, one item per line keyed by its
 * first word, and fills the compiler's tables from it in place of the declarations and code
 * passes. PrepareGolden must run first, because it takes the board family from the records and
 * loads that board's tables before the source is read. ApplyGoldenDeclarations adds variables and
 * labels, and ApplyGoldenCode adds the string pool in file order and then the code records.
 * ExpectGoldenOutputs compares the written listing and image with the expected files, after
 * swapping the FILE line that names the output folder.
 */
#include "GoldenRecords.h"

#include "platform/settings/Settings.h"
#include "compiler/BoardTables.h"
#include "compiler/CompilerErrors.h"
#include "compiler/LanguageTables.h"
#include "compiler/Lookups.h"
#include "compiler/SymbolTables.h"
#include "platform/TextFile.h"

#include <QDir>

#include <gtest/gtest.h>

#include <charconv>
#include <sstream>

namespace {

// The names in OperandKindNames carry trailing spaces, which are stripped before comparing. An
// unknown name gives -1.
int KindByName(const std::string& name)
{
    for (int kind = 0; kind < kOperandKindCount; ++kind) {
        std::string known = OperandKindNames[kind];
        known.erase(known.find_last_not_of(' ') + 1);
        if (known == name)
            return kind;
    }
    return -1;
}

// Numbers of the file, read the same whatever the locale.
float RealOf(const std::string& text)
{
    float value = 0;
    // from_chars ignores the locale and stops at the first character that can't be part of the
    // number, so "12abc" gives 12. On failure the value stays 0.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

int32_t IntOf(const std::string& text)
{
    int32_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::string RestOf(std::istringstream& in)
{
    // Skips the whitespace after the keyword and keeps the rest of the line, inner spaces
    // included.
    std::string rest;
    std::getline(in >> std::ws, rest);
    return rest;
}

bool ReadItem(const std::string& word, std::istringstream& in, GoldenRecords& records, std::string& error)
{
    if (word == "board") {
        in >> records.Board;
    } else if (word == "comment") {
        records.Comment = RestOf(in);
    } else if (word == "pwd") {
        in >> records.Pwd;
    } else if (word == "var") {
        GoldenRecords::Var var;
        in >> var.Name >> var.Type;
        // HasValue is true only when another token follows the type.
        var.HasValue = bool(in >> var.Value);
        records.Vars.push_back(var);
    } else if (word == "label") {
        GoldenRecords::Label label;
        in >> label.Name >> label.Line >> label.CodeIndex;
        records.Labels.push_back(label);
    } else if (word == "string") {
        records.Strings.push_back(RestOf(in));
    } else if (word == "code") {
        GoldenRecords::Code code;
        in >> code.Line >> code.Mnemonic;
        std::string kind, value;
        // Reads kind and value pairs until the line ends. A lone trailing kind without a value
        // ends the loop and is dropped.
        while (in >> kind >> value) {
            // One unknown operand kind fails the whole read.
            if (KindByName(kind) < 0) {
                error = "unknown operand kind " + kind;
                return false;
            }
            code.Slots.push_back({uint32_t(KindByName(kind)), value});
        }
        records.Codes.push_back(code);
    } else {
        // A line of only spaces is not skipped as empty, so its empty word ends up here as an
        // unknown item.
        error = "unknown item " + word;
        return false;
    }
    return true;
}

} // namespace

// The folder is fixed when the tests are built, through MORVAN_GOLDEN_DIR.
QString GoldenDir() { return QStringLiteral(MORVAN_GOLDEN_DIR); }

// The extension is appended to the name, so "board0" with ".records" gives board0.records in the
// golden folder.
QString GoldenPath(const QString& name, const char* extension)
{
    return QDir(GoldenDir()).filePath(name + QLatin1String(extension));
}

bool ReadGoldenRecords(const QString& path, GoldenRecords& records, std::string& error)
{
    QByteArray bytes;
    if (!ReadFileBytes(path, bytes)) {
        error = "cannot read " + path.toStdString();
        return false;
    }
    // Cleared only after the file was read, so a failed read leaves the caller's records as they
    // were. A bad line further on leaves them partly filled.
    records = {};
    for (const QByteArray& line : SplitLines(bytes)) {
        // Blank lines and '#' remarks are skipped.
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        std::istringstream in(line.toStdString());
        std::string word;
        in >> word;
        if (!ReadItem(word, in, records, error))
            return false;
    }
    return true;
}

SourceLines ReadGoldenSource(const QString& path)
{
    QByteArray bytes;
    // The read's result is not checked, so an unreadable file gives no lines, which PrepareGolden
    // reports as an error.
    ReadFileBytes(path, bytes);
    SourceLines lines;
    for (const QByteArray& line : SplitLines(bytes))
        lines.push_back(line.toStdString());
    return lines;
}

bool PrepareGolden(const QString& name, GoldenRecords& records, SourceLines& source, std::string& error)
{
    if (!ReadGoldenRecords(GoldenPath(name, ".records"), records, error))
        return false;
    // The board is set from the records before its tables load, so the records must be read first.
    Settings.TargetBoard = records.Board;
    LoadBoardTables(Settings.TargetBoard);
    source = ReadGoldenSource(GoldenPath(name, ".mrv"));
    if (source.empty())
        error = "no source lines for " + name.toStdString();
    return !source.empty();
}

int ApplyGoldenDeclarations(const GoldenRecords& records)
{
    for (const GoldenRecords::Var& var : records.Vars) {
        const int type = FindType(var.Type);
        // The same name serves as both the lookup form and the declared spelling.
        const StoreResult added = AddVariable(var.Name, var.Name, uint8_t(type));
        if (type < 0 || !added.Ok())
            return ErrSyntax;
        SymbolRecord& record = VarTable[size_t(added.Index)];
        record.HasInitial = var.HasValue ? 1 : 0;
        // REAL values are parsed as floats, and any other type as a 32-bit integer.
        if (var.HasValue && type == TypeReal)
            record.RealInitialValue = RealOf(var.Value);
        else if (var.HasValue)
            record.InitialValue = IntOf(var.Value);
    }
    for (const GoldenRecords::Label& label : records.Labels) {
        if (!AddLabel(label.Name, label.Name, label.Line, label.CodeIndex).Ok())
            return ErrSyntax;
    }
    return CompileOk;
}

int ApplyGoldenCode(const GoldenRecords& records)
{
    // Strings are added in file order, so each one takes the pool position its order gives it.
    for (const std::string& text : records.Strings) {
        if (AddString(text) < 0)
            return ErrSyntax;
    }
    for (const GoldenRecords::Code& code : records.Codes) {
        const int opcode = FindInstruction(code.Mnemonic);
        // The mnemonic must be known and have exactly as many slots as its instruction's operand
        // count. Otherwise the result is ErrSyntax.
        if (opcode < 0 || InstructionTable[size_t(opcode)].OperandCount != int(code.Slots.size()))
            return ErrSyntax;
        const int32_t index = AddCodeRecord(code.Line, uint32_t(opcode));
        if (index < 0)
            return ErrTooManyCommands;
        CodeRecord& record = CodeTable[size_t(index)];
        for (size_t slot = 0; slot < code.Slots.size(); ++slot) {
            record.Kind[slot] = code.Slots[slot].Kind;
            // A Treal slot fills the Real array, and every other kind fills Value.
            if (code.Slots[slot].Kind == Treal)
                record.Real[slot] = RealOf(code.Slots[slot].Value);
            else
                record.Value[slot] = IntOf(code.Slots[slot].Value);
        }
    }
    return CompileOk;
}

void ExpectGoldenOutputs(const QString& name, const QString& folder)
{
    QByteArray listing;
    QByteArray image;
    QByteArray expectedListing;
    QByteArray expectedImage;
    const QString listingPath = QDir(folder).absoluteFilePath(name + QStringLiteral(".LST"));
    ASSERT_TRUE(ReadFileBytes(listingPath, listing));
    ASSERT_TRUE(ReadFileBytes(QDir(folder).filePath(name + QStringLiteral(".BOBJ")), image));
    ASSERT_TRUE(ReadFileBytes(GoldenPath(name, ".LST"), expectedListing));
    ASSERT_TRUE(ReadFileBytes(GoldenPath(name, ".BOBJ"), expectedImage));
    // The written FILE line carries the real output folder. Swapping it for the golden path lets
    // the rest of the listing be compared byte for byte.
    const QByteArray written = "       FILE: " + ToAnsi(listingPath) + "\r\n";
    const QByteArray golden = "       FILE: /morvan/golden/" + ToAnsi(name) + ".LST\r\n";
    EXPECT_TRUE(listing.contains(written));
    listing.replace(written, golden);
    EXPECT_EQ(listing.toStdString(), expectedListing.toStdString());
    // The sizes are checked apart from the loop, which covers only the shorter length and stops at
    // the first differing byte with its offset.
    EXPECT_EQ(image.size(), expectedImage.size());
    for (qsizetype i = 0; i < std::min(image.size(), expectedImage.size()); ++i)
        ASSERT_EQ(uint8_t(image[i]), uint8_t(expectedImage[i])) << "first difference at image offset " << i;
}
