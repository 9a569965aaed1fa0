// A private copy of an image file in memory, sealed so that nothing can change it once made: the
// bytes a caller checks are the bytes the dynamic loader later maps, whatever happens to the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

namespace vorlane::platform {

class SealedImage final {
public:
    // Reads the file once into an anonymous memory file and seals it against writing, growing,
    // shrinking and further seals. Absent when the path names no regular file (symbolic links are
    // followed), it cannot be read, or the copy cannot be made or sealed; never waits on a pipe.
    static std::shared_ptr<const SealedImage> copy(const std::filesystem::path& file);

    SealedImage(const SealedImage&) = delete;
    SealedImage& operator=(const SealedImage&) = delete;
    ~SealedImage();

    // The copy's bytes, mapped read-only.
    std::span<const uint8_t> bytes() const { return {mapping_, size_}; }
    // The name the dynamic loader opens the copy by, "/proc/self/fd/" and the copy's descriptor;
    // it names this copy only while the copy lives.
    std::filesystem::path loadablePath() const;
    // The name a child process (of this user) opens the copy by, through this process's
    // descriptor table; it names this copy only while the copy lives.
    std::filesystem::path sharedPath() const;

private:
    SealedImage(int descriptor, const uint8_t* mapping, std::size_t size)
        : descriptor_(descriptor), mapping_(mapping), size_(size) {}

    int descriptor_;
    const uint8_t* mapping_;
    std::size_t size_;
};

} // namespace vorlane::platform
