// The fetcher opens the update network module with its first request and hands each request to
// the module's transfers. What the starter hears crosses from the transfers' thread to its
// executor as posted work: how far a request came and its outcome. Both sides share a request's
// delivery: the starter's side alone reads or changes its callbacks, and once it ended
// (delivered or cancelled) nothing posted for it runs them.
#include "Platform/Update/UpdateFetcher.h"

#include "Platform/Loading/DynamicImage.h"
#include "Platform/Text/NumberText.h"
#include "Platform/Update/NetworkTransfers.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vorlane::platform::update {

// The starter's side of one request; touched on the executor's thread only.
struct FetchDelivery {
    bool ended = false;
    std::function<void(std::uint64_t)> receiving;
    std::function<void(FetchResult)> done;
};

// The module's transfers, with their thread, as the fetcher and its handles share them.
struct FetchThreadState {
    std::unique_ptr<NetworkTransfers> transfers;
};

namespace {

constexpr const char* moduleFileName = "libVorlaneUpdateNetwork.so";

#ifndef VORLANE_UPDATE_NETWORK_MODULE
#define VORLANE_UPDATE_NETWORK_MODULE nullptr
#endif

using OpenedModule = DynamicImage::ModuleWithEntry<NetworkTransfersEntry>;

// Opened once per process and kept: the transfers' code runs on their thread until the last
// fetcher ends.
const OpenedModule& networkModule() {
    static const OpenedModule opened = DynamicImage::openModuleWith<NetworkTransfersEntry>(
        moduleFileName, VORLANE_UPDATE_NETWORK_MODULE, networkTransfersEntryName);
    return opened;
}

// Runs on the starter's executor: hands the delivery's callback what it is told, unless the
// request ended there first. The callback is taken out before it runs, since what it does may
// end the request (and clear the delivery) meanwhile.
void tellReceiving(const std::shared_ptr<FetchDelivery>& delivery, std::uint64_t bytes) {
    if (delivery->ended || !delivery->receiving) {
        return;
    }
    auto receiving = delivery->receiving;
    receiving(bytes);
}

void tellDone(const std::shared_ptr<FetchDelivery>& delivery, FetchResult& result) {
    if (delivery->ended) {
        return;
    }
    delivery->ended = true;
    auto done = std::move(delivery->done);
    delivery->receiving = {};
    delivery->done = {};
    if (done) {
        done(std::move(result));
    }
}

FetchResult resultOf(const OverLimitWords& overLimitWords, UpdateErrorCode failed,
                     TransferEnd outcome) {
    if (outcome.failure) {
        if (outcome.overLimit && overLimitWords) {
            return UpdateError::make(*outcome.failure,
                                     overLimitWords(outcome.received, outcome.announced));
        }
        const auto code =
            *outcome.failure == UpdateErrorCode::downloadFailed ? failed : *outcome.failure;
        return UpdateError::make(code, outcome.detail);
    }
    return std::move(outcome.bytes);
}

void postDone(Executor& executor, const std::shared_ptr<FetchDelivery>& delivery,
              FetchResult result) {
    auto shared = std::make_shared<FetchResult>(std::move(result));
    executor.post([delivery, shared] { tellDone(delivery, *shared); });
}

} // namespace

namespace {

// The units a size is told in: whole bytes below a kilobyte, then kilobytes below what reads
// as a megabyte, then megabytes, so that a small size never reads "0.0 MB".
enum class SizeUnit { bytes, kilobytes, megabytes };

SizeUnit unitOf(std::uint64_t bytes) {
    if (bytes < 1'000) {
        return SizeUnit::bytes;
    }
    // From here on the kilobytes would round to "1000.0 KB".
    return bytes < 999'950 ? SizeUnit::kilobytes : SizeUnit::megabytes;
}

std::string numberIn(std::uint64_t count, SizeUnit unit) {
    switch (unit) {
    case SizeUnit::bytes:
        return std::to_string(count);
    case SizeUnit::kilobytes:
        return formatFixed(static_cast<double>(count) / 1'000.0, 1);
    case SizeUnit::megabytes:
        break;
    }
    return formatFixed(static_cast<double>(count) / 1'000'000.0, 1);
}

std::string unitName(SizeUnit unit, std::uint64_t count) {
    switch (unit) {
    case SizeUnit::bytes:
        return count == 1 ? "byte" : "bytes";
    case SizeUnit::kilobytes:
        return "KB";
    case SizeUnit::megabytes:
        break;
    }
    return "MB";
}

} // namespace

std::string portionOf(std::uint64_t bytes, std::uint64_t whole) {
    // A download's progress counts in kilobytes at the least: a first few hundred bytes read
    // "0.5 KB", as the rest of the way will.
    const auto counted = [](std::uint64_t count) {
        const SizeUnit unit = unitOf(count);
        return unit == SizeUnit::bytes ? SizeUnit::kilobytes : unit;
    };
    const SizeUnit unit = counted(whole);
    // Nothing yet reads in the whole's unit; what has come in its own once that unit shows less.
    if (bytes == 0 || counted(bytes) == unit) {
        return numberIn(bytes, unit) + " of " + numberIn(whole, unit) + " " + unitName(unit, whole);
    }
    const SizeUnit come = counted(bytes);
    return numberIn(bytes, come) + " " + unitName(come, bytes) + " of " + sizeOf(whole);
}

std::string sizeOf(std::uint64_t bytes) {
    const SizeUnit unit = unitOf(bytes);
    return numberIn(bytes, unit) + " " + unitName(unit, bytes);
}

FetchHandle::FetchHandle(FetchHandle&& other) noexcept
    : delivery_(std::move(other.delivery_)), thread_(std::move(other.thread_)), id_(other.id_) {}

FetchHandle& FetchHandle::operator=(FetchHandle&& other) noexcept {
    if (this != &other) {
        cancel();
        delivery_ = std::move(other.delivery_);
        thread_ = std::move(other.thread_);
        id_ = other.id_;
    }
    return *this;
}

FetchHandle::~FetchHandle() {
    cancel();
}

void FetchHandle::cancel() {
    const auto delivery = std::move(delivery_);
    delivery_.reset();
    if (!delivery || delivery->ended) {
        return;
    }
    delivery->ended = true;
    delivery->receiving = {};
    delivery->done = {};
    if (const auto thread = thread_.lock()) {
        thread->transfers->drop(id_);
    }
}

UpdateFetcher::UpdateFetcher() = default;

// The transfers end every request under way and wait for their thread.
UpdateFetcher::~UpdateFetcher() = default;

FetchHandle UpdateFetcher::start(FetchRequest request, Executor& executor,
                                 std::function<void(std::uint64_t)> receiving,
                                 std::function<void(FetchResult)> done) {
    FetchHandle handle;
    handle.delivery_ = std::make_shared<FetchDelivery>();
    handle.delivery_->receiving = std::move(receiving);
    handle.delivery_->done = std::move(done);
    handle.id_ = nextId_++;
    if (!thread_) {
        const OpenedModule& module = networkModule();
        if (module.entry == nullptr) {
            postDone(executor, handle.delivery_,
                     UpdateError::make(request.failed, "the network module could not be opened (" +
                                                           module.module.why + ")"));
            return handle;
        }
        thread_ = std::make_shared<FetchThreadState>();
        thread_->transfers.reset(module.entry(&portionOf));
    }
    handle.thread_ = thread_;

    auto start = std::make_shared<TransferStart>();
    start->id = handle.id_;
    start->request = std::move(request);
    if (!start->request.saveAs.empty()) {
        start->file.open(start->request.saveAs, std::ios::binary | std::ios::trunc);
        if (!start->file) {
            postDone(executor, handle.delivery_,
                     UpdateError::make(start->request.failed,
                                       start->request.saveAs.filename().string()));
            return handle;
        }
    }
    start->receiving = [&executor, delivery = handle.delivery_](std::uint64_t bytes) {
        executor.post([delivery, bytes] { tellReceiving(delivery, bytes); });
    };
    start->ended = [&executor, delivery = handle.delivery_, words = start->request.overLimitWords,
                    failed = start->request.failed](TransferEnd outcome) {
        postDone(executor, delivery, resultOf(words, failed, std::move(outcome)));
    };
    thread_->transfers->begin(std::move(start));
    return handle;
}

} // namespace vorlane::platform::update
