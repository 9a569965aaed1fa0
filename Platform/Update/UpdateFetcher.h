// The updater's requests (the feed, its signature, an archive), each run on a thread of the
// fetcher's own with a network manager of its own, so the pieces a download arrives in cost the
// main thread nothing: it hears how far a request came a few times a second, and its outcome
// once, through the executor it named.
#pragma once

#include "Platform/Scheduling/Executor.h"
#include "Platform/Update/UpdateError.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vorlane::platform::update {

// What one request ended with: the bytes, or why not.
using FetchResult = std::variant<std::vector<std::uint8_t>, UpdateError>;

// What one read takes off a connection at most, and what Qt buffers for a request at most before
// it stops reading from the socket: a refused request has read at most its limit and one piece.
inline constexpr std::uint64_t fetchPieceBytes = 256 * 1024;

// Why a request got more than its limit, for the user: the bytes that came (at most the limit
// and one piece), and the length the server's head announced, when it did.
using OverLimitWords =
    std::function<std::string(std::uint64_t received, std::optional<std::uint64_t> announced)>;

struct FetchRequest {
    std::string url;          // the address to ask, encoded
    std::string written;      // the address as the feed or the delegate wrote it
    std::uint64_t limit = 0;  // more bytes than this end the request
    bool exactLength = false; // fewer bytes than `limit` fail too (a declared length)
    UpdateErrorCode overLimit = UpdateErrorCode::downloadTooLong;
    // What a request that fails (an HTTP error, a broken connection) ends in: the file it asks
    // for is named by the code's words.
    UpdateErrorCode failed = UpdateErrorCode::downloadFailed;
    OverLimitWords overLimitWords; // none: the detail is the address as written
    // Where the bytes go, piece by piece as they arrive, none of them kept; empty: kept in
    // memory (a small request, under its limit).
    std::filesystem::path saveAs;
    bool reportsProgress = false; // a download the user watches: its reasons say how far it came
};

// How often the executor hears that a request is receiving, however small its pieces come.
inline constexpr Duration fetchProgressInterval = std::chrono::milliseconds(250);

// "6.1 of 17.0 MB", "12.0 KB of 18.5 MB", "0.5 KB of 18.5 MB": how far a download came, as a
// user reads it, in kilobytes at the least; what has come is told in a unit that shows it.
std::string portionOf(std::uint64_t bytes, std::uint64_t whole);
// "20.5 MB", "64.0 KB", "500 bytes": a size in the largest unit it reaches one of.
std::string sizeOf(std::uint64_t bytes);

struct FetchDelivery;
struct FetchThreadState;

// One request as its starter holds it, on the executor's thread. Dropping or cancelling it ends
// the request; nothing of it is told after that.
class FetchHandle {
public:
    FetchHandle() = default;
    FetchHandle(FetchHandle&&) noexcept;
    FetchHandle& operator=(FetchHandle&&) noexcept;
    FetchHandle(const FetchHandle&) = delete;
    FetchHandle& operator=(const FetchHandle&) = delete;
    ~FetchHandle();

    void cancel();

private:
    friend class UpdateFetcher;
    std::shared_ptr<FetchDelivery> delivery_;
    std::weak_ptr<FetchThreadState> thread_;
    std::uint64_t id_ = 0;
};

class UpdateFetcher {
public:
    // The thread starts with the first request.
    UpdateFetcher();
    // Ends every request under way and waits for the thread.
    ~UpdateFetcher();
    UpdateFetcher(const UpdateFetcher&) = delete;
    UpdateFetcher& operator=(const UpdateFetcher&) = delete;

    // Starts `request`. On `executor`'s thread, `receiving` hears the bytes come so far whenever
    // the server sent something (its headers or bytes): at most once an interval, once more with
    // what came after the last, and at once when the bytes reach `limit`; then `done` hears the
    // outcome once. A status other than 200, a declared or received length over the limit, a
    // short body where the length was exact, and a connection lost are failures whose detail
    // says what happened, for the address as written. The file to save into is made here, on
    // the caller's thread.
    FetchHandle start(FetchRequest request, Executor& executor,
                      std::function<void(std::uint64_t)> receiving,
                      std::function<void(FetchResult)> done);

private:
    std::shared_ptr<FetchThreadState> thread_;
    std::uint64_t nextId_ = 1;
};

} // namespace vorlane::platform::update
