// The launcher-entry sender over GDBus.
#include "tests/VorlaneX11/LauncherEntrySender.h"

#include <gio/gio.h>

namespace vorlane::test_support {

struct LauncherEntrySender::Connection {
    GDBusConnection* bus = nullptr;
};

LauncherEntrySender::LauncherEntrySender() : connection_(std::make_unique<Connection>()) {
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (address == nullptr) {
        return;
    }
    connection_->bus = g_dbus_connection_new_for_address_sync(
        address,
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    g_free(address);
}

LauncherEntrySender::~LauncherEntrySender() {
    leave();
}

bool LauncherEntrySender::connected() const {
    return connection_->bus != nullptr;
}

bool LauncherEntrySender::send(const std::string& desktopFileID, std::int64_t count, bool visible) {
    if (connection_->bus == nullptr) {
        return false;
    }
    const std::string uri = "application://" + desktopFileID;
    GVariantBuilder properties;
    g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&properties, "{sv}", "count", g_variant_new_int64(count));
    g_variant_builder_add(&properties, "{sv}", "count-visible", g_variant_new_boolean(visible));
    const gboolean sent =
        g_dbus_connection_emit_signal(connection_->bus, nullptr, "/com/example/LauncherEntry",
                                      "com.canonical.Unity.LauncherEntry", "Update",
                                      g_variant_new("(sa{sv})", uri.c_str(), &properties), nullptr);
    return sent != FALSE && g_dbus_connection_flush_sync(connection_->bus, nullptr, nullptr);
}

void LauncherEntrySender::leave() {
    if (connection_->bus == nullptr) {
        return;
    }
    g_dbus_connection_close_sync(connection_->bus, nullptr, nullptr);
    g_object_unref(connection_->bus);
    connection_->bus = nullptr;
}

} // namespace vorlane::test_support
