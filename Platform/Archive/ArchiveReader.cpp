// Sequential reading of archive entries.
#include "Platform/Archive/ArchiveReader.h"

#include "Platform/Archive/ArchiveError.h"
#include "Platform/Archive/ByteOrder.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace vorlane::platform {

// Walks an archive forward once, without ever rewinding its source. The constructor draws four
// bytes to check the magic and keeps them pending, and the first readHeader builds its prefix from
// them. From then on dataPosition_ counts how much of the current entry's dataSize_ bytes has been
// consumed: opening a blob skips ahead to its offset, and the next readHeader skips what remains.
// The source is held by reference and must outlive the reader.
ArchiveReader::ArchiveReader(ByteSource& source) : source_(source) {
    firstBytesPending_ = source_.read(firstBytes_);
    if (firstBytesPending_ == 0) {
        return;
    }
    if (firstBytesPending_ < firstBytes_.size() || !ArchiveHeader::isMagic(firstBytes_)) {
        throw ArchiveError("the content is not an archive");
    }
}

// Uses up pending bytes before asking the source for the rest, and treats a short read as damage.
// It leaves dataPosition_ alone, so callers reading blob data must advance it themselves.
void ArchiveReader::readExactly(std::span<std::uint8_t> into) {
    std::size_t filled = 0;
    if (firstBytesPending_ > 0) {
        const std::size_t start = firstBytes_.size() - firstBytesPending_;
        const std::size_t count = std::min(firstBytesPending_, into.size());
        std::memcpy(into.data(), firstBytes_.data() + start, count);
        firstBytesPending_ -= count;
        filled = count;
    }
    if (filled < into.size() && source_.read(into.subspan(filled)) != into.size() - filled) {
        throw ArchiveError("the archive is cut off");
    }
}

void ArchiveReader::skipExactly(std::uint64_t count) {
    if (count > 0 && source_.skip(count) != count) {
        throw ArchiveError("the archive is cut off");
    }
}

std::optional<ArchiveHeader> ArchiveReader::readHeader() {
    if (current_) {
        // Brings the source to the next header: with 100 bytes of data and 40 consumed, 60 are
        // skipped.
        skipExactly(dataSize_ - dataPosition_);
        current_.reset();
        dataSize_ = 0;
        dataPosition_ = 0;
    }
    std::uint8_t prefix[ArchiveHeader::prefixSize];
    std::size_t got = 0;
    if (firstBytesPending_ > 0) {
        const std::size_t start = firstBytes_.size() - firstBytesPending_;
        std::memcpy(prefix, firstBytes_.data() + start, firstBytesPending_);
        got = firstBytesPending_;
        firstBytesPending_ = 0;
    }
    // The first header already has four bytes and asks for two more; later ones ask for all six.
    got += source_.read(std::span<std::uint8_t>(prefix + got, sizeof prefix - got));
    // No bytes at all at a header boundary is the regular end; one to five bytes are a damaged
    // archive.
    if (got == 0) {
        return std::nullopt;
    }
    if (got < sizeof prefix) {
        throw ArchiveError("an archive header is cut off");
    }
    if (!ArchiveHeader::isMagic(std::span<const std::uint8_t>(prefix, 4))) {
        throw ArchiveError("an archive header does not start with an archive magic");
    }
    const auto size = byteorder::loadLittle<std::uint16_t>(prefix + 4);
    // A smaller size would make the buffer too short for the prefix copied into it below.
    if (size < ArchiveHeader::prefixSize) {
        throw ArchiveError("an archive header declares a size shorter than its own start");
    }
    // The size field is 16 bits wide, so a header can never claim more than 64 KiB.
    std::vector<std::uint8_t> bytes(size);
    std::memcpy(bytes.data(), prefix, sizeof prefix);
    readExactly(std::span<std::uint8_t>(bytes).subspan(sizeof prefix));
    ArchiveHeader header = ArchiveHeader::decode(bytes);
    dataSize_ = header.dataSize();
    dataPosition_ = 0;
    // Set only after decoding has succeeded; the blob methods look up keys in this copy, not in
    // the one returned.
    current_ = header;
    return header;
}

std::uint64_t ArchiveReader::openBlob(std::string_view key) {
    if (!current_) {
        throw ArchiveError("no archive entry is open to read a blob from");
    }
    const ArchiveField* field = current_->field(key);
    const ArchiveField::Blob* blob = field ? field->as<ArchiveField::Blob>() : nullptr;
    if (blob == nullptr) {
        throw ArchiveError("the archive entry has no blob \"" + std::string(key) + "\"");
    }
    // Sizes 10 and 20 give offsets 0 and 10; after the second blob the position is 30, so the
    // first is out of reach.
    if (blob->offset < dataPosition_) {
        throw ArchiveError("the blob \"" + std::string(key) + "\" has already been passed");
    }
    skipExactly(blob->offset - dataPosition_);
    dataPosition_ = blob->offset;
    return blob->size;
}

void ArchiveReader::readBlob(std::string_view key, std::span<std::uint8_t> into) {
    if (current_) {
        const ArchiveField* field = current_->field(key);
        const ArchiveField::Blob* blob = field ? field->as<ArchiveField::Blob>() : nullptr;
        // Checked before openBlob moves the source, so a wrong buffer size costs no data. A
        // missing entry or blob is left for openBlob to report.
        if (blob != nullptr && blob->size != into.size()) {
            throw ArchiveError("the buffer for blob \"" + std::string(key) +
                               "\" does not match its size");
        }
    }
    openBlob(key);
    readExactly(into);
    dataPosition_ += into.size();
}

void ArchiveReader::readBlobInPieces(
    std::string_view key, std::span<std::uint8_t> buffer,
    const std::function<void(std::span<const std::uint8_t>)>& take) {
    // Pieces of zero bytes would never reduce what is left, and the loop would not end.
    if (buffer.empty()) {
        throw ArchiveError("a blob cannot be read through an empty buffer");
    }
    std::uint64_t left = openBlob(key);
    while (left > 0) {
        // A blob of 10 bytes through a buffer of 4 arrives as 4, 4 and 2; an empty blob never
        // calls take.
        const auto piece =
            buffer.first(static_cast<std::size_t>(std::min<std::uint64_t>(left, buffer.size())));
        readExactly(piece);
        // Counted before take runs, so if it throws, the next readHeader still skips the right
        // amount.
        dataPosition_ += piece.size();
        left -= piece.size();
        take(piece);
    }
}

} // namespace vorlane::platform
