// An MPRIS player's volume over GDBus.
#include "Platform/Bus/MediaPlayerVolume.h"

#include <gio/gio.h>

#include <cmath>

namespace vorlane::platform {

std::optional<std::int32_t> readMediaPlayerVolume(const std::string& playerName,
                                                  std::chrono::milliseconds timeout) {
    const std::string service = "org.mpris.MediaPlayer2." + playerName;
    if (playerName.empty() || !g_dbus_is_name(service.c_str())) {
        return std::nullopt;
    }
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (bus == nullptr) {
        return std::nullopt;
    }
    GVariant* reply = g_dbus_connection_call_sync(
        bus, service.c_str(), "/org/mpris/MediaPlayer2", "org.freedesktop.DBus.Properties", "Get",
        g_variant_new("(ss)", "org.mpris.MediaPlayer2.Player", "Volume"), G_VARIANT_TYPE("(v)"),
        G_DBUS_CALL_FLAGS_NO_AUTO_START, static_cast<int>(timeout.count()), nullptr, nullptr);
    g_object_unref(bus);
    if (reply == nullptr) {
        return std::nullopt;
    }
    GVariant* value = nullptr;
    g_variant_get(reply, "(v)", &value);
    g_variant_unref(reply);
    std::optional<std::int32_t> level;
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_DOUBLE)) {
        const double volume = g_variant_get_double(value);
        if (std::isfinite(volume) && volume >= 0 && volume <= 1000) {
            level = static_cast<std::int32_t>(std::lround(volume * 100.0));
        }
    }
    g_variant_unref(value);
    return level;
}

} // namespace vorlane::platform
