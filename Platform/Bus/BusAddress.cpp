#include "Platform/Bus/BusAddress.h"

#include <gio/gio.h>

namespace vorlane::platform {

std::optional<std::string> busAddressOrSession(const std::string& address) {
    if (!address.empty()) {
        return address;
    }
    gchar* session = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (session == nullptr) {
        return std::nullopt;
    }
    std::string named = session;
    g_free(session);
    return named;
}

} // namespace vorlane::platform
