// Measuring an asset file from its head and container headers, and keeping the answers.
#include "Hosting/Media/AssetMeasurements.h"

#include "Hosting/Media/AssetContentType.h"
#include "Platform/Scheduling/Cancellation.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Storage/FileDescriptor.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace vorlane {

namespace {

using Descriptor = platform::FileDescriptor;

// A file's bytes through one window of a few pages, so a walk over many small headers makes
// few reads, and one far away (an index at the end) costs one more.
class FileContainerBytes final : public ContainerBytes {
public:
    FileContainerBytes(int fd, std::int64_t size) : fd_(fd), size_(size) {}

    std::int64_t size() const override { return size_; }

    // Serves a read from the window when it lies wholly inside, and otherwise moves the window to
    // start at the requested offset.
    bool read(std::int64_t offset, std::span<std::uint8_t> out) override {
        const auto length = static_cast<std::int64_t>(out.size());
        // Compared by subtraction, because offset + length could overflow for an offset taken from
        // a damaged header. Past this test the sums below stay within size_.
        if (offset < 0 || offset > size_ || length > size_ - offset) {
            return false;
        }
        // A request larger than the window goes straight to the file and leaves the window as it
        // was.
        if (length > static_cast<std::int64_t>(window_.size())) {
            return readFileAt(fd_, offset, out);
        }
        // In a file of 20,000 bytes with the window at 0, reading 8 bytes at 16,380 would end at
        // 16,388, past 16,384. The window then reloads at 16,380 and holds the remaining 3,620
        // bytes.
        if (offset < windowStart_ || offset + length > windowStart_ + windowLength_) {
            windowStart_ = offset;
            windowLength_ =
                std::min(static_cast<std::int64_t>(window_.size()), size_ - windowStart_);
            if (!readFileAt(fd_, windowStart_,
                            std::span(window_.data(), static_cast<std::size_t>(windowLength_)))) {
                // A failed load may have overwritten part of the buffer, so the window is marked
                // empty and later reads load afresh.
                windowLength_ = 0;
                return false;
            }
        }
        // An empty span may have a null pointer, which memcpy must not be given even for zero
        // bytes.
        if (!out.empty()) {
            std::memcpy(out.data(), window_.data() + (offset - windowStart_), out.size());
        }
        return true;
    }

private:
    // Borrowed: the caller keeps it open while this object is in use and closes it.
    int fd_;
    std::int64_t size_;
    std::array<std::uint8_t, 16384> window_{};
    std::int64_t windowStart_ = 0;
    // The buffer holds the file's bytes from windowStart_ up to windowStart_ + windowLength_; zero
    // means nothing is loaded.
    std::int64_t windowLength_ = 0;
};

// The video types detect() can answer. One added there must be added here too, or its pixel size
// is never looked for.
bool isVideoType(std::string_view type) {
    return type == "video/mp4" || type == "video/quicktime" || type == "video/webm";
}

} // namespace

bool readFileAt(int fd, std::int64_t offset, std::span<std::uint8_t> out) {
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t got = ::pread(fd, out.data() + done, out.size() - done,
                                    static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
        if (got < 0) {
            // A signal interrupted the call before it read anything, so the same stretch is asked
            // for again.
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // The file ended before the span was full, for instance because it shrank after its size
        // was taken.
        if (got == 0) {
            return false;
        }
        done += static_cast<std::size_t>(got);
    }
    return true;
}

std::optional<AssetMeasurement> measureAssetFile(const std::filesystem::path& file) {
    // O_NOFOLLOW makes the open fail on a symbolic link, and O_NONBLOCK keeps it from waiting for
    // a writer if the path is a named pipe; the check for a regular file then turns the pipe away.
    const Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (fd.get() < 0) {
        return std::nullopt;
    }
    return measureOpenAssetFile(fd.get());
}

std::optional<AssetMeasurement> measureOpenAssetFile(int fd) {
    struct stat info {};
    // Asked of the descriptor and not of the path, so the file checked is the very one that is
    // read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    const auto size = static_cast<std::int64_t>(info.st_size);
    // An empty file gives an empty head, which reads successfully and is measured as 0 bytes of
    // the fallback type.
    std::vector<std::uint8_t> head(
        static_cast<std::size_t>(std::min(size, AssetContentType::signatureByteBound)));
    if (!readFileAt(fd, 0, head)) {
        return std::nullopt;
    }
    AssetMeasurement measurement;
    measurement.facts = AssetFacts{size, AssetContentType::detect(head)};
    if (isVideoType(measurement.facts.contentType)) {
        FileContainerBytes bytes(fd, size);
        measurement.pixelSize = VideoContainerDimensions::parse(bytes);
    }
    return measurement;
}

std::shared_ptr<AssetMeasurements> AssetMeasurements::create(std::filesystem::path storeDirectory,
                                                             platform::Worker& worker,
                                                             platform::Executor& executor) {
    // The constructor is private, which rules out std::make_shared. Shared ownership is required,
    // since measure() and start() take shared and weak references to this object.
    return std::shared_ptr<AssetMeasurements>(
        new AssetMeasurements(std::move(storeDirectory), worker, executor));
}

AssetMeasurements::AssetMeasurements(std::filesystem::path storeDirectory, platform::Worker& worker,
                                     platform::Executor& executor)
    : storeDirectory_(std::move(storeDirectory)), worker_(&worker), executor_(&executor) {}

std::optional<AssetMeasurement> AssetMeasurements::measurement(const std::string& hash) {
    platform::assertMainThread("AssetMeasurements.measurement");
    if (const auto found = kept_.find(hash); found != kept_.end()) {
        return found->second;
    }
    if (isAssetContentHash(hash)) {
        start(hash);
    }
    return std::nullopt;
}

platform::Task<std::optional<AssetMeasurement>> AssetMeasurements::measure(std::string hash) {
    // The strong reference is taken at the call, so the object cannot vanish before the
    // coroutine's first step.
    return measureIn(shared_from_this(), std::move(hash));
}

platform::Task<std::optional<AssetMeasurement>>
AssetMeasurements::measureIn(std::shared_ptr<AssetMeasurements> self, std::string hash) {
    platform::assertMainThread("AssetMeasurements.measure");
    if (const auto found = self->kept_.find(hash); found != self->kept_.end()) {
        co_return found->second;
    }
    if (!isAssetContentHash(hash)) {
        co_return std::nullopt;
    }
    const auto completion = self->start(hash);
    // Dropped before waiting, so a suspended caller does not keep the object alive; the completion
    // alone carries the result.
    self.reset();
    co_return co_await completion;
}

void AssetMeasurements::forget(const std::string& hash) {
    platform::assertMainThread("AssetMeasurements.forget");
    kept_.erase(hash);
}

std::uint64_t
AssetMeasurements::addMeasuredHandler(std::function<void(const std::string&)> handler) {
    return measured_.add(std::move(handler));
}

void AssetMeasurements::removeMeasuredHandler(std::uint64_t id) {
    measured_.remove(id);
}

// Callers asking for the same hash while it is being measured share one task. Both callers have
// checked isAssetContentHash() first, so the hash is a plain file name and the path stays inside
// the store's folder.
platform::TaskCompletion<AssetMeasurements::Result>
AssetMeasurements::start(const std::string& hash) {
    auto found = inFlight_.find(hash);
    if (found == inFlight_.end()) {
        auto handle = platform::spawn(*executor_, &AssetMeasurements::run, weak_from_this(), hash,
                                      storeDirectory_ / hash, worker_);
        found = inFlight_.emplace(hash, std::move(handle)).first;
    }
    return found->second.completion();
}

platform::Task<AssetMeasurements::Result>
AssetMeasurements::run(std::weak_ptr<AssetMeasurements> weak, std::string hash,
                       std::filesystem::path file, platform::Worker* worker) {
    // The closure owns the path and touches no member, so the worker shares no state with the main
    // thread.
    auto work = [file = std::move(file)] { return measureAssetFile(file); };
    Result measured;
    try {
        // Cancellation is caught first and passed on. Any other exception becomes an empty result,
        // so those awaiting see "not measured" and no throw.
        measured = co_await platform::runOffMain(*worker, std::move(work));
    } catch (const platform::CancellationError&) {
        throw;
    } catch (const std::exception&) {
        measured.reset();
    }
    const auto self = weak.lock();
    // The object went away during the measurement; whoever awaits the task still gets the result,
    // but nothing is kept or announced.
    if (!self) {
        co_return measured;
    }
    // Let go of this task's own handle without cancelling it.
    if (auto node = self->inFlight_.extract(hash); !node.empty()) {
        node.mapped().detach();
    }
    if (measured) {
        self->kept_[hash] = *measured;
        // Comes after the result is kept and the in-flight entry is gone, so a handler that calls
        // measurement() for this hash gets the answer at once.
        self->measured_.callEach(hash);
    }
    co_return measured;
}

} // namespace vorlane
