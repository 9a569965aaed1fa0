// Handlers registered by id and called in the order they were added, where a handler may remove
// itself or another while it runs.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace vorlane::platform {

template <typename... Args> class HandlerList {
public:
    using Handler = std::function<void(const Args&...)>;

    std::uint64_t add(Handler handler) {
        const std::uint64_t id = next_++;
        handlers_.emplace(id, std::move(handler));
        return id;
    }

    void remove(std::uint64_t id) { handlers_.erase(id); }

    bool empty() const { return handlers_.empty(); }

    // Calls the handlers present when the call began that are still present when their turn
    // comes; one added meanwhile waits for the next call.
    void callEach(const Args&... args) {
        std::vector<std::uint64_t> ids;
        ids.reserve(handlers_.size());
        for (const auto& entry : handlers_) {
            ids.push_back(entry.first);
        }
        for (const auto id : ids) {
            const auto found = handlers_.find(id);
            if (found != handlers_.end()) {
                // A copy: the handler may remove itself and so destroy the stored one.
                const Handler handler = found->second;
                handler(args...);
            }
        }
    }

private:
    std::map<std::uint64_t, Handler> handlers_;
    std::uint64_t next_ = 1;
};

} // namespace vorlane::platform
