// The system converter: each conversion runs in a process of its own (the conversion program,
// beside the bar's), which alone maps the FFmpeg libraries; the bar hands it the source file's
// descriptor as its standard input (so the bar never reads the source itself), reads the
// converted file back from a memory file, hears its progress on a pipe and stops it by ending
// it. Whatever the libraries allocated goes with the process.
#include "Platform/Media/VideoConverter.h"

#include "Platform/Ipc/ChildProcess.h"
#include "Platform/Loading/DynamicImage.h"
#include "Platform/Media/Module/WebMConversion.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace vorlane::platform {

namespace {

constexpr const char* programFileName = "VorlaneVideoConversion";

#ifndef VORLANE_VIDEO_CONVERSION_PROGRAM
#define VORLANE_VIDEO_CONVERSION_PROGRAM nullptr
#endif

// How often a waiting conversion looks whether it was cancelled while the process says nothing.
constexpr int cancelLookMilliseconds = 20;

// The descriptor the conversion program writes its output into.
constexpr int outputInChild = 3;

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&&) = delete;
    ~Descriptor() { reset(); }
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    void reset(int fd = -1) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = fd;
    }

private:
    int fd_;
};

// A memory file the child can read or write like any file, never on the disk. Its number is kept
// above the child's standard streams and its output descriptor, so giving the child its
// descriptors never overwrites one before it is given.
Descriptor aboveChildNumbers(Descriptor made) {
    if (!made || made.get() > outputInChild) {
        return made;
    }
    return Descriptor(::fcntl(made.get(), F_DUPFD_CLOEXEC, outputInChild + 1));
}

Descriptor memoryFile(const char* name) {
    return aboveChildNumbers(Descriptor(::memfd_create(name, MFD_CLOEXEC)));
}

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

bool readAllAt(int fd, std::vector<std::uint8_t>& bytes) {
    struct stat facts {};
    if (::fstat(fd, &facts) != 0 || facts.st_size < 0) {
        return false;
    }
    bytes.resize(static_cast<std::size_t>(facts.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got =
            ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(got);
    }
    return true;
}

std::optional<std::filesystem::path> conversionProgram(std::string& why) {
    for (const auto& candidate :
         DynamicImage::modulePlaces(programFileName, VORLANE_VIDEO_CONVERSION_PROGRAM)) {
        std::error_code failed;
        if (std::filesystem::is_regular_file(candidate, failed) &&
            ::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        why = candidate.string() + " is not there";
    }
    return std::nullopt;
}

// What the process said, line by line.
struct Heard {
    std::optional<int> status;
    std::string reason;
};

void hear(std::string_view line, Heard& heard, VideoConversionControl& control) {
    const auto rest = [&line](std::string_view word) -> std::optional<std::string_view> {
        if (line.size() > word.size() && line.substr(0, word.size()) == word &&
            line[word.size()] == ' ') {
            return line.substr(word.size() + 1);
        }
        return std::nullopt;
    };
    if (const auto value = rest("progress")) {
        double fraction = 0;
        const auto parsed = std::from_chars(value->data(), value->data() + value->size(), fraction);
        if (parsed.ec == std::errc{} && control.progress && fraction >= 0 && fraction <= 1) {
            control.progress(fraction);
        }
    } else if (const auto value = rest("reason")) {
        heard.reason = std::string(*value);
    } else if (const auto value = rest("status")) {
        int status = 0;
        const auto parsed = std::from_chars(value->data(), value->data() + value->size(), status);
        if (parsed.ec == std::errc{}) {
            heard.status = status;
        }
    }
}

void waitFor(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

class SystemVideoConverter final : public VideoConverter {
public:
    VideoConversion convertFileToWebM(int source, VideoConversionControl& control) const override {
        std::string why;
        const auto program = conversionProgram(why);
        if (!program) {
            return {VideoConversion::Kind::unavailable,
                    {},
                    "the video conversion program could not be found (" + why + ")"};
        }
        struct stat facts {};
        if (::fstat(source, &facts) != 0 || !S_ISREG(facts.st_mode)) {
            return {VideoConversion::Kind::failed, {}, "the source is no file to hand over"};
        }
        // A number of its own, sharing the source's reading position, which the child reads on
        // from its start.
        const Descriptor input = aboveChildNumbers(Descriptor(::fcntl(source, F_DUPFD_CLOEXEC, 0)));
        const Descriptor output = memoryFile("vorlane-video-converted");
        int ends[2] = {-1, -1};
        if (!input || !output || ::pipe2(ends, O_CLOEXEC) != 0) {
            return {VideoConversion::Kind::failed, {}, "no memory file or pipe for the conversion"};
        }
        Descriptor reading(ends[0]);
        Descriptor writing(ends[1]);
        if (::lseek(input.get(), 0, SEEK_SET) != 0) {
            return {VideoConversion::Kind::failed, {}, "the source could not be handed over"};
        }
        const auto child = startChildProcess(program->string(), {},
                                             {{input.get(), STDIN_FILENO},
                                              {writing.get(), STDOUT_FILENO},
                                              {output.get(), outputInChild}});
        if (!child) {
            return {VideoConversion::Kind::unavailable,
                    {},
                    "the video conversion program could not be started (" + program->string() +
                        ")"};
        }
        // Only the child writes the pipe now, so it reads as ended once the child is gone.
        writing.reset();

        Heard heard;
        std::string pending;
        bool ended = false;
        while (!ended) {
            if (control.cancelled.load()) {
                ::kill(*child, SIGKILL);
                waitFor(*child);
                return {VideoConversion::Kind::cancelled, {}, "cancelled"};
            }
            pollfd watch{reading.get(), POLLIN, 0};
            const int ready = ::poll(&watch, 1, cancelLookMilliseconds);
            if (ready < 0 && errno != EINTR) {
                ::kill(*child, SIGKILL);
                break;
            }
            if (ready <= 0) {
                continue;
            }
            char chunk[4096];
            const ssize_t got = ::read(reading.get(), chunk, sizeof chunk);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                ended = true;
                continue;
            }
            pending.append(chunk, static_cast<std::size_t>(got));
            std::size_t start = 0;
            for (std::size_t end = pending.find('\n'); end != std::string::npos;
                 end = pending.find('\n', start)) {
                hear(std::string_view(pending).substr(start, end - start), heard, control);
                start = end + 1;
                // A stop asked for while progress was reported ends the conversion there.
                if (control.cancelled.load()) {
                    break;
                }
            }
            pending.erase(0, start);
        }
        if (control.cancelled.load()) {
            ::kill(*child, SIGKILL);
            waitFor(*child);
            return {VideoConversion::Kind::cancelled, {}, "cancelled"};
        }
        waitFor(*child);
        if (!heard.status) {
            return {VideoConversion::Kind::failed, {}, "the video conversion program ended early"};
        }
        switch (*heard.status) {
        case vorlaneVideoConverted: {
            std::vector<std::uint8_t> bytes;
            if (!readAllAt(output.get(), bytes) || bytes.empty()) {
                return {VideoConversion::Kind::failed, {}, "the converted file could not be read"};
            }
            return {VideoConversion::Kind::converted, std::move(bytes), {}};
        }
        case vorlaneVideoUnreadable:
            return {VideoConversion::Kind::unreadable, {}, std::move(heard.reason)};
        case vorlaneVideoCancelled:
            return {VideoConversion::Kind::cancelled, {}, "cancelled"};
        default:
            return {VideoConversion::Kind::failed, {}, std::move(heard.reason)};
        }
    }
};

} // namespace

VideoConversion VideoConverter::convertToWebM(std::span<const std::uint8_t> source,
                                              VideoConversionControl& control) const {
    const Descriptor file = memoryFile("vorlane-video-source");
    if (!file) {
        return {VideoConversion::Kind::failed, {}, "no memory file for the conversion"};
    }
    if (!writeAll(file.get(), source)) {
        return {VideoConversion::Kind::failed, {}, "the source could not be handed over"};
    }
    return convertFileToWebM(file.get(), control);
}

const VideoConverter& systemVideoConverter() {
    static const SystemVideoConverter converter;
    return converter;
}

} // namespace vorlane::platform
