#pragma once
// The built-in variants of the board tables. Their names and name indexes are
// built when the program is built (compiler/TableImage.h); LoadBoardTables
// copies the rows of the board it loads. Used by LoadBoardTables only.
#include "compiler/BoardTables.h"
#include "compiler/NameArena.h"
#include "compiler/TableImage.h"

#include <cstdint>
#include <span>

// The table of a board among the three boards' images (or mnemonic lists),
// built for an index over StorageSlots slots; none for another board.
template <size_t StorageSlots, const auto& Kxr, const auto& Qmz, const auto& Xol>
constexpr PrebuiltSlots BoardIndex(uint32_t board)
{
    switch (board) {
    case kBoardKxr:
        return kImageIndex<Kxr, StorageSlots>.View();
    case kBoardQmz:
        return kImageIndex<Qmz, StorageSlots>.View();
    case kBoardXol:
        return kImageIndex<Xol, StorageSlots>.View();
    default:
        return {};
    }
}

template <size_t StorageSlots, const auto& Kxr, const auto& Qmz, const auto& Xol>
constexpr BoardTableImage BoardImage(uint32_t board)
{
    switch (board) {
    case kBoardKxr:
        return ImageOf<Kxr, StorageSlots>();
    case kBoardQmz:
        return ImageOf<Qmz, StorageSlots>();
    case kBoardXol:
        return ImageOf<Xol, StorageSlots>();
    default:
        return {};
    }
}

// The board's instruction rows into out (index = opcode): kOpcodeCount, or 0
// for an unknown board.
int CopyInstructions(uint32_t board, std::span<InstructionInfo> out);
// The slots of the board's instruction index, over its mnemonics.
PrebuiltSlots InstructionIndexSlots(uint32_t board);
// The board's symbolic arguments, interrupt vectors and system object names
// (each row's value: the object's number), with their name indexes; no rows
// for an unknown board.
BoardTableImage SystemDefsImage(uint32_t board);
BoardTableImage VectorsImage(uint32_t board);
BoardTableImage ObjectNamesImage(uint32_t board);
// The hint rows; objects are the board's object names already expanded (an
// object that the board indexes, NAME[..], is documented as an ARRAY).
int BuildObjectInfos(uint32_t board, std::span<const char* const> objects, NameArena& arena,
                     std::span<SystemObjectInfo> out);
