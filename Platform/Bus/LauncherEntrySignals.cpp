// Launcher-entry signals over GDBus.
#include "Platform/Bus/LauncherEntrySignals.h"

#include "Platform/Bus/BusAddress.h"

#include <gio/gio.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vorlane::platform {

namespace {

constexpr const char* kInterface = "com.canonical.Unity.LauncherEntry";
// The scheme and the longest desktop entry id (a file name): a longer URI names no entry, and a
// flood of such signals is refused before it is copied anywhere.
constexpr std::size_t kLongestAppURI = std::string_view("application://").size() + 255;

std::optional<std::int64_t> integerOf(GVariant* value) {
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_INT64)) {
        return g_variant_get_int64(value);
    }
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_INT32)) {
        return g_variant_get_int32(value);
    }
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_UINT32)) {
        return g_variant_get_uint32(value);
    }
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_UINT64)) {
        const auto wide = g_variant_get_uint64(value);
        if (wide <= static_cast<guint64>(INT64_MAX)) {
            return static_cast<std::int64_t>(wide);
        }
    }
    return std::nullopt;
}

} // namespace

struct LauncherEntryListener::State {
    LauncherEntryHandlers handlers;
    GDBusConnection* connection = nullptr;
    GCancellable* cancellable = g_cancellable_new();
    guint updateSubscription = 0;
    guint ownerSubscription = 0;

    ~State() {
        g_cancellable_cancel(cancellable);
        if (connection != nullptr) {
            g_dbus_connection_signal_unsubscribe(connection, updateSubscription);
            g_dbus_connection_signal_unsubscribe(connection, ownerSubscription);
            g_object_unref(connection);
        }
        g_object_unref(cancellable);
    }
};

namespace {

using State = LauncherEntryListener::State;

// Takes the body (of type "(sa{sv})") as it is.
LauncherEntrySignal signalOf(GVariant* parameters) {
    const gchar* uri = nullptr;
    GVariantIter* properties = nullptr;
    g_variant_get(parameters, "(&sa{sv})", &uri, &properties);
    LauncherEntrySignal signal;
    signal.appURI = uri;
    const gchar* key = nullptr;
    GVariant* value = nullptr;
    while (g_variant_iter_loop(properties, "{&sv}", &key, &value)) {
        const std::string_view name(key);
        if (name == "count") {
            signal.update.count = integerOf(value);
        } else if (name == "count-visible" && g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN)) {
            signal.update.countVisible = g_variant_get_boolean(value) != FALSE;
        }
    }
    g_variant_iter_free(properties);
    return signal;
}

void onUpdate(GDBusConnection*, const gchar* sender, const gchar*, const gchar*, const gchar*,
              GVariant* parameters, gpointer data) {
    auto* state = static_cast<State*>(data);
    if (sender == nullptr || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sa{sv})"))) {
        return;
    }
    const auto signal = signalOf(parameters);
    // No desktop entry id is longer than a file name: a longer one names nothing the bar shows.
    if (signal.appURI.size() > kLongestAppURI) {
        return;
    }
    if (state->handlers.update) {
        state->handlers.update(sender, signal.appURI, signal.update);
    }
}

void onOwnerChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                    GVariant* parameters, gpointer data) {
    auto* state = static_cast<State*>(data);
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sss)"))) {
        return;
    }
    const gchar* name = nullptr;
    const gchar* oldOwner = nullptr;
    const gchar* newOwner = nullptr;
    g_variant_get(parameters, "(&s&s&s)", &name, &oldOwner, &newOwner);
    if (newOwner[0] == '\0' && oldOwner[0] != '\0' && state->handlers.senderLeft) {
        state->handlers.senderLeft(oldOwner);
    }
}

// Holds the state weakly: a listener destroyed before the connection is made lets it go.
struct Pending {
    std::weak_ptr<State> state;
};

void subscribe(State& state, GDBusConnection* connection) {
    state.connection = connection;
    state.updateSubscription = g_dbus_connection_signal_subscribe(
        connection, nullptr, kInterface, "Update", nullptr, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
        &onUpdate, &state, nullptr);
    state.ownerSubscription = g_dbus_connection_signal_subscribe(
        connection, "org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged",
        "/org/freedesktop/DBus", nullptr, G_DBUS_SIGNAL_FLAGS_NONE, &onOwnerChanged, &state,
        nullptr);
}

void onConnected(GObject*, GAsyncResult* result, gpointer data) {
    std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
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
        g_object_unref(connection);
        return;
    }
    subscribe(*state, connection);
}

} // namespace

std::optional<LauncherEntrySignal> readLauncherEntrySignal(std::span<const std::uint8_t> body) {
    // Copied, so the bytes are aligned as GVariant wants them; not trusted, so every part is
    // checked as it is read, as the bus does for a message from another client.
    GBytes* bytes = g_bytes_new(body.data(), body.size());
    GVariant* parameters =
        g_variant_ref_sink(g_variant_new_from_bytes(G_VARIANT_TYPE("(sa{sv})"), bytes, FALSE));
    g_bytes_unref(bytes);
    std::optional<LauncherEntrySignal> signal;
    if (G_BYTE_ORDER != G_LITTLE_ENDIAN) {
        GVariant* swapped = g_variant_byteswap(parameters);
        g_variant_unref(parameters);
        parameters = swapped;
    }
    // Only a body in normal form is read, as GDBus's own reading of a message makes it (one
    // out of normal form reads as the type's defaults in its faulty parts).
    if (g_variant_is_normal_form(parameters)) {
        signal = signalOf(parameters);
    }
    g_variant_unref(parameters);
    return signal;
}

LauncherEntryListener::LauncherEntryListener(const std::string& busAddress,
                                             LauncherEntryHandlers handlers)
    : state_(std::make_shared<State>()) {
    state_->handlers = std::move(handlers);
    const auto address = busAddressOrSession(busAddress);
    if (!address) {
        return;
    }
    g_dbus_connection_new_for_address(
        address->c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, state_->cancellable, &onConnected, new Pending{state_});
}

LauncherEntryListener::~LauncherEntryListener() = default;

bool LauncherEntryListener::isListening() const {
    return state_->connection != nullptr;
}

} // namespace vorlane::platform
