#pragma once
// The built-in variants of the board tables and how each is expanded into a
// working table. Used by LoadBoardTables only.
#include "compiler/BoardTables.h"
#include "compiler/NameArena.h"

#include <cstdint>
#include <span>

// Each returns the number of rows written for the board (0 for an unknown
// board); out must hold them all.
int CopyInstructions(uint32_t board, std::span<InstructionInfo> out);
int ExpandSystemDefs(uint32_t board, NameArena& arena, std::span<SystemDefInfo> out);
int ExpandVectors(uint32_t board, NameArena& arena, std::span<SystemDefInfo> out);
int ExpandObjectNames(uint32_t board, NameArena& arena, std::span<const char*> out);
// The hint rows; objects are the board's object names already expanded (an
// object that the board indexes, NAME[..], is documented as an ARRAY).
int BuildObjectInfos(uint32_t board, std::span<const char* const> objects, NameArena& arena,
                     std::span<SystemObjectInfo> out);
