// Reading the StatusNotifierItem peers' replies and registrations.
#include "Platform/Bus/StatusNotifierReplies.h"

#include "Platform/Bus/SerializedBody.h"

#include <gio/gio.h>

namespace vorlane::platform {

namespace {

// Where an item lives when it is named by its bus name alone.
constexpr std::string_view defaultItemPath = "/StatusNotifierItem";

std::optional<StatusNotifierItemAddress> wellFormed(std::string busName, std::string path) {
    // Checked as C strings: text past a NUL would go unchecked.
    if (busName.find('\0') != std::string::npos || path.find('\0') != std::string::npos ||
        !g_dbus_is_name(busName.c_str()) || !g_variant_is_object_path(path.c_str())) {
        return std::nullopt;
    }
    return StatusNotifierItemAddress{std::move(busName), std::move(path)};
}

// The value a Get's answer carries, owned by the caller; null for bytes that are no answer.
GVariant* answeredValue(std::span<const std::uint8_t> reply) {
    GVariant* body = readSerializedBody(reply, G_VARIANT_TYPE("(v)"));
    if (body == nullptr) {
        return nullptr;
    }
    GVariant* value = g_variant_get_child_value(body, 0);
    g_variant_unref(body);
    GVariant* inner = g_variant_get_variant(value);
    g_variant_unref(value);
    return inner;
}

} // namespace

std::vector<StatusNotifierItemAddress> registeredStatusNotifierItems(GVariant* value,
                                                                     std::size_t maxItems) {
    std::vector<StatusNotifierItemAddress> items;
    if (value == nullptr || !g_variant_is_of_type(value, G_VARIANT_TYPE_STRING_ARRAY)) {
        return items;
    }
    const gsize count = g_variant_n_children(value);
    for (gsize i = 0; i < count && i < maxItems; ++i) {
        gsize length = 0;
        GVariant* child = g_variant_get_child_value(value, i);
        // The length is known once the text is taken, so not in the same expression.
        const gchar* text = g_variant_get_string(child, &length);
        const std::string entry(text, length);
        g_variant_unref(child);
        // "<bus name><object path>", or a bare bus name at the usual path.
        const auto slash = entry.find('/');
        auto item = wellFormed(entry.substr(0, slash), slash == std::string::npos
                                                           ? std::string(defaultItemPath)
                                                           : entry.substr(slash));
        if (item) {
            items.push_back(std::move(*item));
        }
    }
    return items;
}

std::vector<StatusNotifierItemAddress>
readRegisteredStatusNotifierItems(std::span<const std::uint8_t> reply, std::size_t maxItems) {
    GVariant* value = answeredValue(reply);
    auto items = registeredStatusNotifierItems(value, maxItems);
    if (value != nullptr) {
        g_variant_unref(value);
    }
    return items;
}

std::optional<std::string> statusNotifierItemId(GVariant* value) {
    if (value == nullptr || !g_variant_is_of_type(value, G_VARIANT_TYPE_STRING)) {
        return std::nullopt;
    }
    gsize length = 0;
    const gchar* text = g_variant_get_string(value, &length);
    return std::string(text, length);
}

std::optional<std::string> readStatusNotifierItemId(std::span<const std::uint8_t> reply) {
    GVariant* value = answeredValue(reply);
    auto id = statusNotifierItemId(value);
    if (value != nullptr) {
        g_variant_unref(value);
    }
    return id;
}

std::optional<StatusNotifierItemAddress> statusNotifierItemRegistration(std::string_view given,
                                                                        std::string_view sender) {
    const bool pathOnly = !given.empty() && given.front() == '/';
    return wellFormed(std::string(pathOnly ? sender : given),
                      std::string(pathOnly ? given : defaultItemPath));
}

} // namespace vorlane::platform
