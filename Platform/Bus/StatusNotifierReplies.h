// What the StatusNotifierItem convention's peers say, read as any client on the bus may say it:
// the watcher's list of registered items, an item's "Id", and the name an item registers by.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// GLib's own declaration, so that callers need not see GLib's headers.
typedef struct _GVariant GVariant;

namespace vorlane::platform {

// Where a registered item answers: a well-formed unique or well-known bus name and object path.
struct StatusNotifierItemAddress {
    std::string busName;
    std::string path;

    bool operator==(const StatusNotifierItemAddress&) const = default;
};

// The items of the watcher's RegisteredStatusNotifierItems value (a list of strings, each
// "<bus name><object path>" or a bare bus name at the usual path), of at most the first
// `maxItems` entries; an entry that names no well-formed bus name and path is left out, as is
// every entry of a value of another type.
std::vector<StatusNotifierItemAddress> registeredStatusNotifierItems(GVariant* value,
                                                                     std::size_t maxItems);
// The same from the body of the watcher's answer to the property's Get ("(v)", serialized as
// the bus hands it over); nothing for bytes that are no such body.
std::vector<StatusNotifierItemAddress>
readRegisteredStatusNotifierItems(std::span<const std::uint8_t> reply, std::size_t maxItems);

// An item's "Id" value; absent for a value that is no string.
std::optional<std::string> statusNotifierItemId(GVariant* value);
// The same from the body of the item's answer to the property's Get ("(v)").
std::optional<std::string> readStatusNotifierItemId(std::span<const std::uint8_t> reply);

// The item a RegisterStatusNotifierItem call names: an object path names an item of the caller's
// own (`sender`), anything else a bus name whose item lives at the usual path. Absent when that
// is no well-formed bus name and path.
std::optional<StatusNotifierItemAddress> statusNotifierItemRegistration(std::string_view given,
                                                                        std::string_view sender);

} // namespace vorlane::platform
