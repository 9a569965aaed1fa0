// The items registered with the desktop's StatusNotifierItem watcher
// ("org.kde.StatusNotifierWatcher") on a session bus, read by their "Id" property. Every call is
// bounded by a time-out, so a hung watcher or item answers nothing rather than holding the
// caller; without a watcher the list is empty.
#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace vorlane::platform {

// Blocking: call it off the main thread. Safe from any thread, reads in parallel; one connection,
// made on first use and made again when the bus closed it.
class StatusNotifierWatcher final {
public:
    // An empty address is the user's session bus.
    StatusNotifierWatcher(std::string busAddress, std::chrono::milliseconds callTimeout);
    ~StatusNotifierWatcher();
    StatusNotifierWatcher(const StatusNotifierWatcher&) = delete;
    StatusNotifierWatcher& operator=(const StatusNotifierWatcher&) = delete;

    // The "Id" of each registered item, in registration order, of at most the first `maxItems`
    // registrations; an item that does not answer, or names no well-formed bus name and path,
    // is left out.
    std::vector<std::string> itemIds(std::size_t maxItems);

private:
    // The bus connection, made on first use; held by each read while it runs.
    void* connect();

    std::string address_;
    int timeoutMs_;
    std::mutex mutex_;
    void* connection_ = nullptr; // a GDBusConnection, ours to release
};

} // namespace vorlane::platform
