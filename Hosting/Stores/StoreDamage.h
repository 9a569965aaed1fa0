// What damage of a stored file means for one store (its declaration), and the report of one
// damaged file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vorlane {

// One file a store owns, with a line naming what it holds (the title of the user's notice).
struct StoreFile {
    std::filesystem::path url;
    std::string subject;

    bool operator==(const StoreFile&) const = default;
};

// What damage means for one store.
struct StoreDamageDeclaration {
    // "bar-config", "bar-state", "bar-history".
    std::string storeKey;
    // What the damage costs the user and what the program does about it.
    std::string consequence;
    // What the user may do with the moved file.
    std::string remedy;
    // The store's current files, asked at each assessment.
    std::function<std::vector<StoreFile>()> files;
    // Nothing when the bytes are acceptable; else the sentence saying why this build refuses
    // them.
    std::function<std::optional<std::string>(std::span<const std::uint8_t> bytes)> refusal;
    // Whether refused bytes were written by a newer build. Such a file stays where it is and
    // the store is latched, so that the newer build finds it as it wrote it; empty: none is.
    std::function<bool(std::span<const std::uint8_t> bytes)> writtenByNewerBuild;
    // The largest file the store reads: a larger one is refused with `tooLargeRefusal` before
    // its bytes are read, so a huge file costs no memory to judge.
    std::size_t maximumBytes = std::numeric_limits<std::size_t>::max();
    std::string tooLargeRefusal;
};

// The report of one damaged file.
struct StoreDamage {
    std::string storeKey;
    std::string subject;
    std::string consequence;
    std::string refusal;
    std::string remedy;
    // Where the damaged bytes are now: the file's own place, or where it was moved aside.
    std::filesystem::path fileURL;
    bool wasPreserved = false;
    // A newer build's file: it is never moved aside, and its store does not write.
    bool heldInPlace = false;
    // What the store could still read from the damaged file and kept ("2 groups, 1 placement
    // pin"); empty when it kept nothing.
    std::string kept;

    bool operator==(const StoreDamage&) const = default;
};

} // namespace vorlane
