// Feeds arbitrary bytes to the readers of what the StatusNotifierItem peers on the session bus
// say, any client among them: the watcher's answer listing the registered items, an item's
// answer naming its "Id", and the name an item registers by with the bar's own watcher. The
// first byte picks the reader and bounds the list. Besides never crashing, an item read names a
// well-formed bus name and object path taken from what was said, a list keeps its bound, and an
// item registered by its path alone is the caller's own.
#include "Platform/Bus/StatusNotifierReplies.h"
#include "fuzz/FuzzFinding.h"

#include <gio/gio.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace {

using namespace vorlane::platform;

using vorlane::fuzz::finding;

void checkAddress(const StatusNotifierItemAddress& item) {
    if (item.busName.find('\0') != std::string::npos || item.path.find('\0') != std::string::npos ||
        !g_dbus_is_name(item.busName.c_str()) || !g_variant_is_object_path(item.path.c_str())) {
        finding("an item that names no well-formed bus name and path");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    const std::string_view text(reinterpret_cast<const char*>(rest.data()), rest.size());
    switch (data[0] % 3) {
    case 0: {
        const std::size_t bound = data[0] / 3;
        const auto items = readRegisteredStatusNotifierItems(rest, bound);
        if (items.size() > bound) {
            finding("more items than the bound asked for");
        }
        for (const auto& item : items) {
            checkAddress(item);
            // Each entry is the bus name, then its path or nothing at the usual one.
            if (text.find(item.busName) == std::string_view::npos) {
                finding("an item's bus name the reply never gave");
            }
        }
        break;
    }
    case 1:
        if (const auto id = readStatusNotifierItemId(rest)) {
            if (id->size() > rest.size() || text.find(*id) == std::string_view::npos) {
                finding("an id the reply never gave");
            }
        }
        break;
    default: {
        // The name given, then after a NUL the caller's unique name.
        const auto split = text.find('\0');
        const std::string_view given = text.substr(0, split);
        const std::string_view sender =
            split == std::string_view::npos ? std::string_view() : text.substr(split + 1);
        if (const auto item = statusNotifierItemRegistration(given, sender)) {
            checkAddress(*item);
            const bool pathOnly = !given.empty() && given.front() == '/';
            if (pathOnly ? (item->busName != sender || item->path != given)
                         : (item->busName != given || item->path != "/StatusNotifierItem")) {
                finding("a registration names another item than the one given");
            }
        }
        break;
    }
    }
    return 0;
}
