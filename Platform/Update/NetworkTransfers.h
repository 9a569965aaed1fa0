// The update fetcher's transfers over the network, which alone link Qt's network library: a
// module of their own beside the program (libVorlaneUpdateNetwork.so), opened with the first
// request, so that a start of the bar never loads, relocates and initialises that library and the
// Kerberos and proxy libraries it pulls in. The module links none of the layers; what it hands
// back is plain values and the calls its starter gave it.
#pragma once

#include "Platform/Update/UpdateError.h"
#include "Platform/Update/UpdateFetcher.h"

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::platform::update {

// How a transfer ended: its bytes (none when they went to a file), or the failure's code with
// the detail an error gets. A transfer refused for its length says how long the server said it
// was and how much came, for the starter to word.
struct TransferEnd {
    std::vector<std::uint8_t> bytes;
    std::optional<UpdateErrorCode> failure;
    std::string detail;
    bool overLimit = false;
    std::uint64_t received = 0;
    std::optional<std::uint64_t> announced;
};

// One transfer as its starter hands it over. Its calls run on the transfers' thread.
struct TransferStart {
    std::uint64_t id = 0;
    FetchRequest request;
    // Opened by the starter when the request names a file to save into.
    std::ofstream file;
    // How many bytes came so far: at most once an interval, once more with what came after the
    // last, and at once when the bytes reach the request's limit.
    std::function<void(std::uint64_t)> receiving;
    // Once, unless the transfer was dropped first.
    std::function<void(TransferEnd)> ended;
};

// The transfers' own thread with its network manager. Destroying it ends every transfer under
// way and waits for the thread.
class NetworkTransfers {
public:
    virtual ~NetworkTransfers() = default;
    // From any thread; the transfer starts on the transfers' thread.
    virtual void begin(std::shared_ptr<TransferStart> start) = 0;
    // From any thread: the transfer ends without a word more.
    virtual void drop(std::uint64_t id) = 0;
};

// "6.1 of 17.0 MB", as the fetcher words it; handed to the module, which links no words of its
// own.
using PortionWords = std::string (*)(std::uint64_t bytes, std::uint64_t whole);

// The module's one entry, by this name: the transfers, with their thread started.
inline constexpr const char* networkTransfersEntryName = "vorlane_update_network_transfers";
using NetworkTransfersEntry = NetworkTransfers* (*)(PortionWords portion);

} // namespace vorlane::platform::update
