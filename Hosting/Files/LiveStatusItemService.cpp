// StatusNotifierItem registrations over GDBus, read on a worker.
#include "Hosting/Files/LiveStatusItemService.h"

#include <gio/gio.h>
#include <nlohmann/json.hpp>

#include <map>
#include <mutex>

namespace vorlane {

std::vector<StatusItemInfo> statusItemsFromOwners(const std::vector<std::string>& ownerIds) {
    std::vector<StatusItemInfo> result;
    std::map<std::string, int> counted;
    for (const auto& owner : ownerIds) {
        if (owner.empty()) {
            continue;
        }
        const int index = counted[owner]++;
        result.push_back(StatusItemInfo{
            ItemIdentity{"status:" + owner + ":" + std::to_string(index)}, owner, owner});
    }
    return result;
}

struct LiveStatusItemService::Bus {
    std::string address;
    int timeoutMs = 500;
    std::mutex mutex;
    GDBusConnection* connection = nullptr;

    ~Bus() {
        if (connection != nullptr) {
            g_object_unref(connection);
        }
    }

    // The connection, made on first use; null when the bus cannot be reached.
    GDBusConnection* connect() {
        std::lock_guard lock(mutex);
        if (connection != nullptr && !g_dbus_connection_is_closed(connection)) {
            return connection;
        }
        if (connection != nullptr) {
            g_object_unref(connection);
            connection = nullptr;
        }
        std::string target = address;
        if (target.empty()) {
            gchar* session = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
            if (session == nullptr) {
                return nullptr;
            }
            target = session;
            g_free(session);
        }
        connection = g_dbus_connection_new_for_address_sync(
            target.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        return connection;
    }

    // A property's value, or null; the caller unrefs it.
    GVariant* property(GDBusConnection* bus, const char* service, const char* path,
                       const char* interface, const char* name) const {
        GVariant* reply = g_dbus_connection_call_sync(
            bus, service, path, "org.freedesktop.DBus.Properties", "Get",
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

    std::vector<std::string> ownerIds() {
        std::vector<std::string> owners;
        GDBusConnection* bus = connect();
        if (bus == nullptr) {
            return owners;
        }
        GVariant* registered =
            property(bus, "org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
                     "org.kde.StatusNotifierWatcher", "RegisteredStatusNotifierItems");
        if (registered == nullptr) {
            return owners;
        }
        if (g_variant_is_of_type(registered, G_VARIANT_TYPE_STRING_ARRAY)) {
            gsize count = 0;
            const gchar** entries = g_variant_get_strv(registered, &count);
            for (gsize i = 0; i < count && i < kMaxItems; ++i) {
                // "<bus name><object path>", or a bare bus name at the usual path.
                const std::string entry(entries[i]);
                const auto slash = entry.find('/');
                const std::string service = entry.substr(0, slash);
                const std::string path =
                    slash == std::string::npos ? "/StatusNotifierItem" : entry.substr(slash);
                if (!g_dbus_is_name(service.c_str()) || !g_variant_is_object_path(path.c_str())) {
                    continue;
                }
                GVariant* id = property(bus, service.c_str(), path.c_str(),
                                        "org.kde.StatusNotifierItem", "Id");
                if (id == nullptr) {
                    continue;
                }
                if (g_variant_is_of_type(id, G_VARIANT_TYPE_STRING)) {
                    owners.emplace_back(g_variant_get_string(id, nullptr));
                }
                g_variant_unref(id);
            }
            g_free(entries);
        }
        g_variant_unref(registered);
        return owners;
    }
};

LiveStatusItemService::LiveStatusItemService(platform::Worker& worker, std::string busAddress,
                                             std::chrono::milliseconds callTimeout)
    : worker_(&worker), bus_(std::make_shared<Bus>()) {
    bus_->address = std::move(busAddress);
    bus_->timeoutMs = static_cast<int>(callTimeout.count());
}

namespace {

platform::Task<std::vector<StatusItemInfo>>
readItems(platform::Worker* worker, std::shared_ptr<LiveStatusItemService::Bus> bus) {
    auto read = [bus = std::move(bus)] { return bus->ownerIds(); };
    const auto owners = co_await platform::runOffMain(*worker, read);
    co_return statusItemsFromOwners(owners);
}

platform::Task<ServiceInvocationResult> invoke(platform::Worker* worker,
                                               std::shared_ptr<LiveStatusItemService::Bus> bus,
                                               std::string methodKey) {
    if (methodKey != StatusItemService::currentStatusItemsMethod) {
        co_return ServiceInvocationResult::absent();
    }
    const auto items = co_await readItems(worker, std::move(bus));
    nlohmann::json array = nlohmann::json::array();
    for (const auto& item : items) {
        array.push_back(toJson(item));
    }
    const std::string text = array.dump();
    co_return ServiceInvocationResult::value(std::vector<std::uint8_t>(text.begin(), text.end()));
}

} // namespace

platform::Task<std::vector<StatusItemInfo>> LiveStatusItemService::currentStatusItems() {
    return readItems(worker_, bus_);
}

platform::Task<ServiceInvocationResult>
LiveStatusItemService::invokeService(std::string methodKey, std::vector<std::uint8_t>) {
    return invoke(worker_, bus_, std::move(methodKey));
}

} // namespace vorlane
