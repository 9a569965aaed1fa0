// Building archive and compressed-stream bytes by hand in tests, and expecting the archive
// layer's refusals.
#pragma once

#include "Platform/Archive/ArchiveError.h"
#include "tests/Support/Bytes.h"
#include "tests/Support/Noise.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace vorlane::test_support {

using Bytes = std::vector<std::uint8_t>;

// Runs `work`, which must throw an ArchiveError whose text contains `reason`.
inline void expectRefusal(const std::function<void()>& work, std::string_view reason) {
    try {
        work();
        ADD_FAILURE() << "no error; expected: " << reason;
    } catch (const platform::ArchiveError& error) {
        EXPECT_NE(std::string_view(error.what()).find(reason), std::string_view::npos)
            << "error: " << error.what() << "\nexpected: " << reason;
    }
}

inline void append(Bytes& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
}

inline void appendLittle(Bytes& out, std::uint64_t value, int width) {
    for (int i = 0; i < width; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

inline void appendBig(Bytes& out, std::uint64_t value, int width) {
    for (int i = width - 1; i >= 0; --i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

inline Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

// Text over a small alphabet with repeated words: compressible both by matches and by the
// entropy coding of its literals.
inline Bytes wordy(std::size_t size, std::uint64_t seed) {
    static constexpr std::string_view words[] = {
        "\"monitor\": ", "\"sections\": [",           "true, ", "\"justify\": \"start\"", "1.0, ",
        "}, {",          "\"affinity\": \"leading\"", "null"};
    const Bytes dice = noise(size, seed);
    Bytes out;
    out.reserve(size);
    std::size_t i = 0;
    while (out.size() < size) {
        if (dice[i % dice.size()] % 3 == 0) {
            append(out, words[dice[(i + 1) % dice.size()] % 8]);
        } else {
            out.push_back(static_cast<std::uint8_t>('a' + dice[(i + 2) % dice.size()] % 16));
        }
        ++i;
    }
    out.resize(size);
    return out;
}

// A block that holds its content as it is.
inline Bytes rawBlock(const Bytes& content) {
    Bytes out = bytesOf("bvx-");
    appendLittle(out, content.size(), 4);
    out.insert(out.end(), content.begin(), content.end());
    return out;
}

// The marker that ends a block stream.
inline const Bytes endOfStream = bytesOf("bvx$");

} // namespace vorlane::test_support
