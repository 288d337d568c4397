/*
 * Holds one BoardNames for the whole run, each name kUnknownName until it is set.
 */
#include "link/BoardNames.h"

namespace {

BoardNames g_names{kUnknownName, kUnknownName, kUnknownName, kUnknownName};

} // namespace

const BoardNames& IdentifiedBoardNames() { return g_names; }

void SetIdentifiedBoardNames(const BoardNames& names) { g_names = names; }
