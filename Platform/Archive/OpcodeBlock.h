// The payload of a "bvxn" block: the byte-oriented LZ kind whose opcodes carry literal counts,
// match lengths and distances in one to three bytes. Only decoding is needed here.
#pragma once

#include "Platform/Archive/LzWindow.h"

#include <cstdint>
#include <span>

namespace vorlane::platform {

class OpcodeBlock {
public:
    // Decodes opcodes from `payload` into the window's current block until the end-of-stream
    // opcode. Throws ArchiveError on an undefined opcode, a payload that ends early, or a
    // length or distance the window refuses.
    static void decode(std::span<const std::uint8_t> payload, LzWindow& window);
};

} // namespace vorlane::platform
