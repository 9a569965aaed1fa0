// StatusNotifierItem registrations over GDBus.
#include "Platform/Bus/StatusNotifierWatcher.h"

#include "Platform/Bus/BusAddress.h"
#include "Platform/Bus/StatusNotifierReplies.h"

#include <gio/gio.h>

namespace vorlane::platform {

namespace {

// A property's value, or null; the caller unrefs it.
GVariant* property(GDBusConnection* bus, int timeoutMs, const char* service, const char* path,
                   const char* interface, const char* name) {
    GVariant* reply =
        g_dbus_connection_call_sync(bus, service, path, "org.freedesktop.DBus.Properties", "Get",
                                    g_variant_new("(ss)", interface, name), G_VARIANT_TYPE("(v)"),
                                    G_DBUS_CALL_FLAGS_NO_AUTO_START, timeoutMs, nullptr, nullptr);
    if (reply == nullptr) {
        return nullptr;
    }
    GVariant* value = nullptr;
    g_variant_get(reply, "(v)", &value);
    g_variant_unref(reply);
    return value;
}

} // namespace

StatusNotifierWatcher::StatusNotifierWatcher(std::string busAddress,
                                             std::chrono::milliseconds callTimeout)
    : address_(std::move(busAddress)), timeoutMs_(static_cast<int>(callTimeout.count())) {}

StatusNotifierWatcher::~StatusNotifierWatcher() {
    if (connection_ != nullptr) {
        g_object_unref(static_cast<GDBusConnection*>(connection_));
    }
}

void* StatusNotifierWatcher::connect() {
    const std::lock_guard lock(mutex_);
    auto* connection = static_cast<GDBusConnection*>(connection_);
    if (connection != nullptr && !g_dbus_connection_is_closed(connection)) {
        return g_object_ref(connection);
    }
    if (connection != nullptr) {
        g_object_unref(connection);
        connection_ = nullptr;
    }
    const auto target = busAddressOrSession(address_);
    if (!target) {
        return nullptr;
    }
    connection = g_dbus_connection_new_for_address_sync(
        target->c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    if (connection == nullptr) {
        return nullptr;
    }
    connection_ = connection;
    return g_object_ref(connection);
}

std::vector<std::string> StatusNotifierWatcher::itemIds(std::size_t maxItems) {
    std::vector<std::string> owners;
    auto* bus = static_cast<GDBusConnection*>(connect());
    if (bus == nullptr) {
        return owners;
    }
    GVariant* registered =
        property(bus, timeoutMs_, "org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
                 "org.kde.StatusNotifierWatcher", "RegisteredStatusNotifierItems");
    if (registered == nullptr) {
        g_object_unref(bus);
        return owners;
    }
    for (const auto& item : registeredStatusNotifierItems(registered, maxItems)) {
        GVariant* id = property(bus, timeoutMs_, item.busName.c_str(), item.path.c_str(),
                                "org.kde.StatusNotifierItem", "Id");
        if (id == nullptr) {
            continue;
        }
        if (auto text = statusNotifierItemId(id)) {
            owners.push_back(std::move(*text));
        }
        g_variant_unref(id);
    }
    g_variant_unref(registered);
    g_object_unref(bus);
    return owners;
}

} // namespace vorlane::platform
