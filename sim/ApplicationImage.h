#pragma once
// The board's reading of an application image downloaded into its flash, so
// that the program it runs is the one the host compiled. The image is
// little-endian: the index of the last code record at 0x112, a code directory
// at 0x114 (8 bytes per record: the opcode in its first u16, the word index of
// its operands in the u32 at +4), the operand area's offset at 0x102; per
// record the operand count, then per operand its kind and the value's low
// word, and its high word too for kinds 4, 5 and 11-14. Written for the
// simulator alone.
#include "sim/TermFrames.h"

#include <cstdint>
#include <vector>

// The code of an image, one frame per code index; false (code untouched) when
// the bytes are no image.
bool DecodeApplicationImage(const std::vector<uint8_t>& image, std::vector<SimTermFrame>& code);
