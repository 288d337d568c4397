#pragma once
#include <string_view>

// The number of code records a statement produces, by its first word: the
// declarations pass counts with it to give labels their code indices, and the
// code pass checks every statement it compiles against it, so the two can
// never disagree. ELSE, END_WHILE and EXIT produce one jump, FOR and END_FOR
// two records each, WHILE and its bit forms one test; END_IF, COMMENT,
// PWD_FILE and the declaration words none; any other word (an instruction or
// the target of an assignment) one.
int StatementRecordCount(std::string_view firstWord);
// The same for a first word whose keyword code (FindKeyword) is known.
int KeywordRecordCount(int keyword);
