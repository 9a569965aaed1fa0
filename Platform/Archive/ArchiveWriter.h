// Writes an uncompressed archive in memory: each entry's header, then the data of each of its
// blobs in field order.
#pragma once

#include "Platform/Archive/ArchiveHeader.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorlane::platform {

class ArchiveWriter {
public:
    // Writes a header whose blob fields declare the sizes of the data to follow. ArchiveError
    // when the header cannot be represented (see ArchiveHeader::encode) or when the previous
    // entry still awaits blob data.
    void writeHeader(const ArchiveHeader& header);

    // Writes the data of the current entry's next blob, which must have this key and size.
    void writeBlob(std::string_view key, std::span<const std::uint8_t> bytes);

    // The archive written so far; ArchiveError when an entry still awaits blob data.
    std::vector<std::uint8_t> finish();

private:
    void requireNoPendingBlob() const;

    std::vector<std::uint8_t> out_;
    std::vector<std::pair<std::string, std::uint64_t>> blobs_;
    std::size_t nextBlob_ = 0;
};

} // namespace vorlane::platform
