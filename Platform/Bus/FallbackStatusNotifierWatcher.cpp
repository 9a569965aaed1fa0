// The StatusNotifierItem watcher over GDBus.
#include "Platform/Bus/FallbackStatusNotifierWatcher.h"

#include "Platform/Bus/BusAddress.h"
#include "Platform/Bus/StatusNotifierReplies.h"
#include "Platform/Lifetime/GObjectPointer.h"

#include <gio/gio.h>

#include <algorithm>

namespace vorlane::platform {

namespace {

constexpr const char* kInterface = "org.kde.StatusNotifierWatcher";
constexpr const char* kPath = "/StatusNotifierWatcher";

constexpr const char* kIntrospection = R"(<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem">
      <arg name="service" type="s" direction="in"/>
    </method>
    <method name="RegisterStatusNotifierHost">
      <arg name="service" type="s" direction="in"/>
    </method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
    <signal name="StatusNotifierHostUnregistered"/>
  </interface>
</node>)";

} // namespace

struct FallbackStatusNotifierWatcher::State {
    struct Item {
        std::string busName; // whose leaving drops the item
        std::string entry;   // as listed: the bus name followed by the object path
    };

    GObjectPointer<GDBusConnection> connection;
    GObjectPointer<GCancellable> cancellable{g_cancellable_new()};
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
    guint objectRegistration = 0;
    guint ownerSubscription = 0;
    guint nameOwnership = 0;
    bool owned = false;
    std::vector<Item> items;

    ~State() {
        g_cancellable_cancel(cancellable.get());
        if (connection) {
            if (nameOwnership != 0) {
                g_bus_unown_name(nameOwnership);
            }
            g_dbus_connection_unregister_object(connection.get(), objectRegistration);
            g_dbus_connection_signal_unsubscribe(connection.get(), ownerSubscription);
            // The connection is ours alone: closing it gives the name back at once, whoever
            // still holds a reference to it.
            g_dbus_connection_close(connection.get(), nullptr, nullptr, nullptr);
        }
        g_dbus_node_info_unref(node);
    }

    void announce(const char* signal, const std::string& entry) const {
        g_dbus_connection_emit_signal(connection.get(), nullptr, kPath, kInterface, signal,
                                      g_variant_new("(s)", entry.c_str()), nullptr);
    }

    void add(const std::string& busName, const std::string& path) {
        const std::string entry = busName + path;
        const bool known = std::any_of(items.begin(), items.end(),
                                       [&](const Item& item) { return item.entry == entry; });
        if (known) {
            return;
        }
        items.push_back(Item{busName, entry});
        announce("StatusNotifierItemRegistered", entry);
    }

    void dropItemsOf(const std::string& busName) {
        std::vector<std::string> dropped;
        std::erase_if(items, [&](const Item& item) {
            if (item.busName != busName) {
                return false;
            }
            dropped.push_back(item.entry);
            return true;
        });
        for (const auto& entry : dropped) {
            announce("StatusNotifierItemUnregistered", entry);
        }
    }
};

namespace {

using State = FallbackStatusNotifierWatcher::State;

// A registration waiting for the bus to say that the name it gave has an owner. Holds the state
// weakly: a watcher gone meanwhile refuses it.
struct PendingRegistration {
    std::weak_ptr<State> state;
    GDBusMethodInvocation* invocation;
    std::string busName;
    std::string path;
};

void onNameOwner(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<PendingRegistration> pending(static_cast<PendingRegistration*>(data));
    GError* error = nullptr;
    GVariant* reply =
        g_dbus_connection_call_finish(reinterpret_cast<GDBusConnection*>(source), result, &error);
    if (reply == nullptr) {
        if (error != nullptr) {
            g_error_free(error);
        }
        g_dbus_method_invocation_return_error(
            pending->invocation, G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER,
            "%s has no owner on the bus", pending->busName.c_str());
        return;
    }
    g_variant_unref(reply);
    auto state = pending->state.lock();
    if (!state) {
        g_dbus_method_invocation_return_error(pending->invocation, G_DBUS_ERROR,
                                              G_DBUS_ERROR_FAILED, "the watcher is gone");
        return;
    }
    state->add(pending->busName, pending->path);
    g_dbus_method_invocation_return_value(pending->invocation, nullptr);
}

// Holds the state weakly, as the registrations do: the handlers of the bus are handed a plain
// pointer to it, which stays valid while the object and the subscriptions are registered.
struct WatcherHandle {
    std::weak_ptr<State> state;
};

void onMethodCall(GDBusConnection* connection, const gchar* sender, const gchar*, const gchar*,
                  const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation,
                  gpointer data) {
    auto state = static_cast<WatcherHandle*>(data)->state.lock();
    if (!state || sender == nullptr) {
        g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR, G_DBUS_ERROR_FAILED,
                                              "the watcher is gone");
        return;
    }
    const std::string name(method);
    if (name == "RegisterStatusNotifierHost") {
        g_dbus_method_invocation_return_value(invocation, nullptr);
        return;
    }
    if (name != "RegisterStatusNotifierItem") {
        g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD,
                                              "no method %s", method);
        return;
    }
    const gchar* service = nullptr;
    g_variant_get(parameters, "(&s)", &service);
    const auto item = statusNotifierItemRegistration(service, sender);
    if (!item) {
        g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR, G_DBUS_ERROR_INVALID_ARGS,
                                              "%s names no item", service);
        return;
    }
    const std::string& busName = item->busName;
    const std::string& path = item->path;
    if (busName == sender) {
        state->add(busName, path);
        g_dbus_method_invocation_return_value(invocation, nullptr);
        return;
    }
    // A name nobody holds would never be dropped, since it never leaves.
    g_dbus_connection_call(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                           "org.freedesktop.DBus", "GetNameOwner",
                           g_variant_new("(s)", busName.c_str()), G_VARIANT_TYPE("(s)"),
                           G_DBUS_CALL_FLAGS_NONE, -1, state->cancellable.get(), &onNameOwner,
                           new PendingRegistration{state, invocation, busName, path});
}

GVariant* onGetProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                        const gchar* property, GError** error, gpointer data) {
    auto state = static_cast<WatcherHandle*>(data)->state.lock();
    const std::string name(property);
    if (state && name == "RegisteredStatusNotifierItems") {
        GVariantBuilder list;
        g_variant_builder_init(&list, G_VARIANT_TYPE("as"));
        for (const auto& item : state->items) {
            g_variant_builder_add(&list, "s", item.entry.c_str());
        }
        return g_variant_builder_end(&list);
    }
    if (state && name == "IsStatusNotifierHostRegistered") {
        return g_variant_new_boolean(TRUE);
    }
    if (state && name == "ProtocolVersion") {
        return g_variant_new_int32(0);
    }
    g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "no property %s", property);
    return nullptr;
}

void onOwnerChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                    GVariant* parameters, gpointer data) {
    auto state = static_cast<WatcherHandle*>(data)->state.lock();
    if (!state || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sss)"))) {
        return;
    }
    const gchar* name = nullptr;
    const gchar* oldOwner = nullptr;
    const gchar* newOwner = nullptr;
    g_variant_get(parameters, "(&s&s&s)", &name, &oldOwner, &newOwner);
    if (newOwner[0] == '\0') {
        state->dropItemsOf(name);
    }
}

void onNameAcquired(GDBusConnection*, const gchar*, gpointer data) {
    if (auto state = static_cast<WatcherHandle*>(data)->state.lock()) {
        state->owned = true;
    }
}

// Another watcher took the name (or it was never free): the applications register with that one
// now, so what was registered here is let go of without a word.
void onNameLost(GDBusConnection*, const gchar*, gpointer data) {
    if (auto state = static_cast<WatcherHandle*>(data)->state.lock()) {
        state->owned = false;
        state->items.clear();
    }
}

void freeHandle(gpointer data) {
    delete static_cast<WatcherHandle*>(data);
}

void serve(const std::shared_ptr<State>& state, GDBusConnection* connection) {
    state->connection.reset(connection);
    static const GDBusInterfaceVTable vtable = {&onMethodCall, &onGetProperty, nullptr, {}};
    state->objectRegistration =
        g_dbus_connection_register_object(connection, kPath, state->node->interfaces[0], &vtable,
                                          new WatcherHandle{state}, &freeHandle, nullptr);
    state->ownerSubscription = g_dbus_connection_signal_subscribe(
        connection, "org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged",
        "/org/freedesktop/DBus", nullptr, G_DBUS_SIGNAL_FLAGS_NONE, &onOwnerChanged,
        new WatcherHandle{state}, &freeHandle);
    // Queued behind a watcher already there, and ready to give the name up to the desktop's own.
    state->nameOwnership = g_bus_own_name_on_connection(
        connection, FallbackStatusNotifierWatcher::kName, G_BUS_NAME_OWNER_FLAGS_ALLOW_REPLACEMENT,
        &onNameAcquired, &onNameLost, new WatcherHandle{state}, &freeHandle);
}

void onConnected(GObject*, GAsyncResult* result, gpointer data) {
    std::unique_ptr<WatcherHandle> pending(static_cast<WatcherHandle*>(data));
    GError* error = nullptr;
    GDBusConnection* connection = g_dbus_connection_new_for_address_finish(result, &error);
    if (connection == nullptr) {
        if (error != nullptr) {
            g_error_free(error);
        }
        return;
    }
    auto state = pending->state.lock();
    if (!state) {
        g_dbus_connection_close(connection, nullptr, nullptr, nullptr);
        g_object_unref(connection);
        return;
    }
    serve(state, connection);
}

} // namespace

FallbackStatusNotifierWatcher::FallbackStatusNotifierWatcher(const std::string& busAddress)
    : state_(std::make_shared<State>()) {
    const auto address = busAddressOrSession(busAddress);
    if (!address) {
        return;
    }
    g_dbus_connection_new_for_address(
        address->c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, state_->cancellable.get(), &onConnected, new WatcherHandle{state_});
}

FallbackStatusNotifierWatcher::~FallbackStatusNotifierWatcher() = default;

bool FallbackStatusNotifierWatcher::ownsName() const {
    return state_->owned;
}

std::vector<std::string> FallbackStatusNotifierWatcher::registeredItems() const {
    std::vector<std::string> entries;
    for (const auto& item : state_->items) {
        entries.push_back(item.entry);
    }
    return entries;
}

} // namespace vorlane::platform
