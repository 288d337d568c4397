#pragma once
#include <string>
#include <vector>

// The program text as the compiler reads it: the editor's lines, 8-bit text as
// the file holds it, taken once when a compile starts.
using SourceLines = std::vector<std::string>;
