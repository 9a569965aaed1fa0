// The X server's screen read as the server draws it, from the file a display started by
// scripts/with-x11-desktop keeps it in (VORLANE_X11_FRAMEBUFFER names it): the time-to-screen
// benchmark and the start's picture tests read every frame the server shows this way, with no
// request that would wait behind the clients' own.
#pragma once

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace vorlane::test_support {

// The X server's screen as it keeps it in its file (Xvfb -fbdir: an XWD image the server draws
// into through a shared mapping, so a mapping of ours sees each pixel as it is written).
class ServerFramebuffer {
public:
    static std::unique_ptr<ServerFramebuffer> open(const char* path) {
        const int file = ::open(path, O_RDONLY | O_CLOEXEC);
        if (file < 0) {
            return nullptr;
        }
        struct stat status {};
        void* mapped = MAP_FAILED;
        if (::fstat(file, &status) == 0 && status.st_size > 100) {
            mapped = ::mmap(nullptr, static_cast<std::size_t>(status.st_size), PROT_READ,
                            MAP_SHARED, file, 0);
        }
        ::close(file);
        if (mapped == MAP_FAILED) {
            return nullptr;
        }
        auto framebuffer = std::unique_ptr<ServerFramebuffer>(new ServerFramebuffer(
            static_cast<const std::uint8_t*>(mapped), static_cast<std::size_t>(status.st_size)));
        return framebuffer->valid() ? std::move(framebuffer) : nullptr;
    }
    ~ServerFramebuffer() { ::munmap(const_cast<std::uint8_t*>(bytes_), size_); }
    ServerFramebuffer(const ServerFramebuffer&) = delete;
    ServerFramebuffer& operator=(const ServerFramebuffer&) = delete;

    int width() const { return static_cast<int>(field(4)); }
    int height() const { return static_cast<int>(field(5)); }
    std::size_t rowBytes() const { return field(12); }
    std::size_t pixelBytes() const { return field(11) / 8; }
    const std::uint8_t* row(int y) const {
        return pixels_ + rowBytes() * static_cast<std::size_t>(y);
    }

private:
    ServerFramebuffer(const std::uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(size) {
        // The header's fields are 32-bit, most significant byte first; the pixels follow it and
        // the colour map (12 bytes an entry).
        pixels_ = bytes_ + field(0) + field(19) * 12;
    }
    std::size_t field(int index) const {
        const auto* at = bytes_ + 4 * index;
        return (std::size_t(at[0]) << 24) | (std::size_t(at[1]) << 16) | (std::size_t(at[2]) << 8) |
               std::size_t(at[3]);
    }
    bool valid() const {
        return field(0) >= 100 && field(11) >= 8 && width() > 0 && height() > 0 &&
               rowBytes() >= static_cast<std::size_t>(width()) * pixelBytes() &&
               pixels_ + rowBytes() * static_cast<std::size_t>(height()) <= bytes_ + size_;
    }

    const std::uint8_t* bytes_;
    std::size_t size_;
    const std::uint8_t* pixels_ = nullptr;
};

} // namespace vorlane::test_support
