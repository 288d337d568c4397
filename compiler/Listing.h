#pragma once
#include "platform/FileReplace.h"
#include "compiler/CompileStamp.h"
#include "compiler/Passes.h"
#include "compiler/SymbolTables.h"

#include <optional>
#include <string>
#include <string_view>

// The listing of the last compile: the banner, the variables with their
// numbers and starting values, then every source line followed by the code
// records generated from it. The listing window and the debugger find the rows
// by their first character: '+' and five digits for a source row, '*' for a
// code row.

// Source lines longer than this appear cut in the listing.
constexpr int kListingLineLength = 255;

// A REAL value as printf's "%e" (exponent) or "%f" writes it in the C locale,
// whatever the user's locale: the listing's bytes never depend on it.
std::string PrintfReal(double value, bool exponent);

// One operand item of a code row, by the slot's kind (" Tvar     0 ",
// " Tsnt  FFFFFFFBH ").
std::string ListingItem(const CodeRecord& record, int slot);
// The code row of record i, without its line end.
std::string ListingCodeRow(int i);

// The whole listing for the tables of the last compile, with CR LF line ends.
// listingPath (UTF-8) is printed on the FILE line in Windows-1252. progress gets 67..90 at every 32nd
// record (a program of one record stays at 67).
std::string ListingText(const SourceLines& lines, std::string_view listingPath, const CompileStamp& stamp,
                        const CompileProgressFn& progress);

// Makes the listing's folder the current directory and writes the listing
// there through a temporary file, so a failure leaves an older listing as it
// was. listingPath is made absolute first. 0, or 15 when the file cannot be
// written.
int WriteListing(const SourceLines& lines, const std::string& listingPath, const CompileStamp& stamp,
                 const CompileProgressFn& progress);
// The same up to the listing's last byte: the file is left in its temporary
// file, which file holds for the caller to put in place (Commit), so that
// another output can be written while this one goes to the disk. 0, or 15
// (file then puts nothing in place, and cause, when given, takes the system's).
int WriteListingFile(const SourceLines& lines, const std::string& listingPath, const CompileStamp& stamp,
                     const CompileProgressFn& progress, std::optional<FileReplacement>& file,
                     std::string* cause = nullptr);
