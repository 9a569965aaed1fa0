// The sealed copy over a memory file: read and written in chunks, sealed, then mapped read-only.
#include "Platform/Loading/SealedImage.h"

#include "Platform/Logging/DebugLog.h"
#include "Platform/Storage/FileDescriptor.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string>

namespace vorlane::platform {
namespace {

// Copies a file into an anonymous memory file, seals it and hands it out as a shared object.
// SealedImage::copy fills the memory file through copyInto and writeAll, adds these seals and only
// then maps the bytes, so what is mapped can no longer change. A step that fails there returns
// through refuse, which logs the reason and gives null. The finished object owns both descriptor
// and mapping.
constexpr int allSeals = F_SEAL_WRITE | F_SEAL_GROW | F_SEAL_SHRINK | F_SEAL_SEAL;

// write may take fewer bytes than asked: of 65536, a first call that takes 40000 leaves 25536 for
// the next round. A call interrupted before it wrote anything is repeated.
bool writeAll(int descriptor, const uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(descriptor, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Copies the whole source into the memory file; false on any read or write failure.
bool copyInto(int source, int target) {
    std::array<uint8_t, 64 * 1024> chunk{};
    for (;;) {
        const ssize_t count = ::read(source, chunk.data(), chunk.size());
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (count == 0) {
            return true;
        }
        if (!writeAll(target, chunk.data(), static_cast<std::size_t>(count))) {
            return false;
        }
    }
}

std::shared_ptr<const SealedImage> refuse(const std::filesystem::path& file, const char* why) {
    debugLog([&] {
        return "could not make a sealed copy of " + file.string() + ": " + why + ": " +
               std::strerror(errno);
    });
    return nullptr;
}

} // namespace

std::shared_ptr<const SealedImage> SealedImage::copy(const std::filesystem::path& file) {
    // O_NONBLOCK keeps the open from waiting when the path is a pipe. The type is checked
    // afterwards on the open descriptor, so the check and the reads concern the same file.
    const int sourceDescriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (sourceDescriptor < 0) {
        return refuse(file, "open");
    }
    const FileDescriptor source(sourceDescriptor);
    struct stat sourceFacts {};
    if (::fstat(source.get(), &sourceFacts) != 0 || !S_ISREG(sourceFacts.st_mode)) {
        errno = EINVAL;
        return refuse(file, "not a regular file");
    }
    const int copyDescriptor = ::memfd_create("vorlane-image", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (copyDescriptor < 0) {
        return refuse(file, "memfd_create");
    }
    // Closed on every way out until the copy is handed to its object.
    struct Pending {
        int descriptor;
        ~Pending() {
            if (descriptor >= 0) {
                ::close(descriptor);
            }
        }
        int get() const { return descriptor; }
    } copy{copyDescriptor};
    if (!copyInto(source.get(), copy.get())) {
        return refuse(file, "copy");
    }
    if (::fcntl(copy.get(), F_ADD_SEALS, allSeals) != 0 ||
        (::fcntl(copy.get(), F_GET_SEALS) & allSeals) != allSeals) {
        return refuse(file, "seal");
    }
    struct stat copyFacts {};
    if (::fstat(copy.get(), &copyFacts) != 0) {
        return refuse(file, "size");
    }
    const auto size = static_cast<std::size_t>(copyFacts.st_size);
    const uint8_t* mapping = nullptr;
    // mmap rejects a length of zero, so an empty file gives a null mapping and an empty span, and
    // the destructor skips munmap.
    if (size > 0) {
        void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, copy.get(), 0);
        if (mapped == MAP_FAILED) {
            return refuse(file, "mmap");
        }
        mapping = static_cast<const uint8_t*>(mapped);
    }
    std::shared_ptr<const SealedImage> sealed(new SealedImage(copy.descriptor, mapping, size));
    // The object closes the descriptor from here on; left set, Pending would close it as well.
    copy.descriptor = -1;
    return sealed;
}

SealedImage::~SealedImage() {
    if (mapping_ != nullptr) {
        ::munmap(const_cast<uint8_t*>(mapping_), size_);
    }
    ::close(descriptor_);
}

std::filesystem::path SealedImage::loadablePath() const {
    return "/proc/self/fd/" + std::to_string(descriptor_);
}

// The process number is written out because in a child "/proc/self" would mean the child, and
// MFD_CLOEXEC closes the descriptor there at exec.
std::filesystem::path SealedImage::sharedPath() const {
    return "/proc/" + std::to_string(::getpid()) + "/fd/" + std::to_string(descriptor_);
}

} // namespace vorlane::platform
