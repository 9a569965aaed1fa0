// An archive entry header: typed fields in the order they were appended, and its wire form
// ("AA01", a 16-bit total size, then each field as key, type letter and value).
#pragma once

#include "Platform/Archive/ArchiveField.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace vorlane::platform {

class ArchiveHeader {
public:
    // The fixed start of every header: four magic bytes and the 16-bit total size.
    static constexpr std::size_t prefixSize = 6;
    static constexpr std::size_t maximumSize = 65535;

    void append(ArchiveField field) { fields_.push_back(std::move(field)); }

    // The first field with that key, or nullptr.
    const ArchiveField* field(std::string_view key) const;
    const std::vector<ArchiveField>& fields() const { return fields_; }

    // The bytes of all blobs that follow the header; ArchiveError when they add up past what
    // 64 bits hold.
    std::uint64_t dataSize() const;

    // The wire form. ArchiveError for a key that is not three bytes, a string longer than
    // 65,535 bytes, a digest of no known length, or a header longer than 65,535 bytes.
    std::vector<std::uint8_t> encode() const;

    // Reads a whole header, `bytes` holding exactly the size its prefix declares. Blob offsets
    // are recomputed from the sizes in field order. ArchiveError on a wrong magic, a field of
    // unknown type or a field that runs past the header.
    static ArchiveHeader decode(std::span<const std::uint8_t> bytes);

    // True for the two magics an archive header may start with.
    static bool isMagic(std::span<const std::uint8_t> fourBytes);

    bool operator==(const ArchiveHeader&) const = default;

private:
    std::vector<ArchiveField> fields_;
};

} // namespace vorlane::platform
