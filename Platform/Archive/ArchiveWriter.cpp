// Sequential writing of archive entries.
#include "Platform/Archive/ArchiveWriter.h"

#include "Platform/Archive/ArchiveError.h"

namespace vorlane::platform {

// Builds the archive in one growing buffer while enforcing the order of calls. writeHeader queues
// the key and size of each blob field, writeBlob must then serve that queue from front to back,
// and neither a new header nor finish is accepted until it is used up.
void ArchiveWriter::requireNoPendingBlob() const {
    if (nextBlob_ < blobs_.size()) {
        throw ArchiveError("the archive entry still awaits the data of blob \"" +
                           blobs_[nextBlob_].first + "\"");
    }
}

void ArchiveWriter::writeHeader(const ArchiveHeader& header) {
    requireNoPendingBlob();
    // Both calls can throw, so they run before the queue or output changes.
    const std::vector<std::uint8_t> bytes = header.encode();
    (void)header.dataSize(); // refuses blob sizes that add up past 64 bits
    blobs_.clear();
    nextBlob_ = 0;
    for (const ArchiveField& f : header.fields()) {
        if (const auto* blob = f.as<ArchiveField::Blob>()) {
            blobs_.emplace_back(f.key(), blob->size);
        }
    }
    out_.insert(out_.end(), bytes.begin(), bytes.end());
}

void ArchiveWriter::writeBlob(std::string_view key, std::span<const std::uint8_t> bytes) {
    // An empty blob needs its call too, with an empty span, or the entry stays pending.
    if (nextBlob_ >= blobs_.size() || blobs_[nextBlob_].first != key) {
        throw ArchiveError("the archive entry does not expect blob \"" + std::string(key) +
                           "\" next");
    }
    if (blobs_[nextBlob_].second != bytes.size()) {
        throw ArchiveError("the data of blob \"" + std::string(key) +
                           "\" does not match the size its header declares");
    }
    out_.insert(out_.end(), bytes.begin(), bytes.end());
    ++nextBlob_;
}

std::vector<std::uint8_t> ArchiveWriter::finish() {
    requireNoPendingBlob();
    return std::move(out_);
}

} // namespace vorlane::platform
