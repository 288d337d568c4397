/*
 * Maps a statement's first word to its keyword code, then to the number of code records that
 * statement produces.
 */
#include "compiler/RecordCount.h"

#include "compiler/LanguageTables.h"
#include "compiler/Lookups.h"

int StatementRecordCount(std::string_view firstWord)
{
    return KeywordRecordCount(FindKeyword(firstWord));
}

int KeywordRecordCount(int keyword)
{
    switch (keyword) {
    // -1 is a word that is no keyword, such as an instruction or an assignment target, and it
    // gives one record.
    case -1:
    case KwElse:
    case KwEndWhile:
    case KwExit:
    case KwWhile:
    case KwWhileBitset:
    case KwWhileBitreset:
        return 1;
    case KwFor:
    case KwEndFor:
        return 2;
    default: // END_IF, COMMENT, PWD_FILE, VAR, END_VAR, CONSTANT, OF
        return 0;
    }
}
