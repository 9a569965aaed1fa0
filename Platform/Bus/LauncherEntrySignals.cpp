// Launcher-entry signals over GDBus.
#include "Platform/Bus/LauncherEntrySignals.h"

#include "Platform/Bus/BusAddress.h"
#include "Platform/Bus/SerializedBody.h"
#include "Platform/Scheduling/FirstPicture.h"

#include <gio/gio.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vorlane::platform {

namespace {

constexpr const char* kInterface = "com.canonical.Unity.LauncherEntry";
// The scheme and the longest desktop entry id (a file name): a longer URI names no entry, and a
// flood of such signals is refused before it is copied anywhere.
constexpr std::size_t kLongestAppURI = std::string_view("application://").size() + 255;
// Updates waiting for the listener's thread at most: beyond them a flood's updates are dropped
// where they are read (a sender leaving is never dropped).
constexpr std::size_t kMostWaitingUpdates = 4096;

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

namespace {

// What the bus's own thread has read and the listener's thread has not yet heard, in the order it
// came: a sender's update of an application for which one is still waiting takes that one's
// place, so a flood from one sender waits as one update per application, and every message is
// let go on the bus's thread as soon as it is read rather than queued whole for the listener.
class LauncherEntryInbox final : public std::enable_shared_from_this<LauncherEntryInbox> {
public:
    struct Event {
        std::string sender;
        std::string appURI;
        // Absent: the sender left the bus.
        std::optional<LauncherEntryUpdate> update;
    };

    explicit LauncherEntryInbox(GMainContext* context) : context_(context) {}
    ~LauncherEntryInbox() { g_main_context_unref(context_); }
    LauncherEntryInbox(const LauncherEntryInbox&) = delete;
    LauncherEntryInbox& operator=(const LauncherEntryInbox&) = delete;

    // Any thread.
    void put(Event event) {
        std::lock_guard lock(mutex_);
        if (event.update) {
            std::string key = event.sender + '\n' + event.appURI;
            if (const auto waiting = waitingUpdates_.find(key); waiting != waitingUpdates_.end()) {
                events_[waiting->second].update = event.update;
                return;
            }
            if (waitingUpdates_.size() >= kMostWaitingUpdates) {
                return;
            }
            waitingUpdates_.emplace(std::move(key), events_.size());
        }
        events_.push_back(std::move(event));
        if (!scheduled_) {
            scheduled_ = true;
            GSource* source = g_idle_source_new();
            // As GDBus dispatches a signal to its subscriber.
            g_source_set_priority(source, G_PRIORITY_DEFAULT);
            g_source_set_callback(
                source, &LauncherEntryInbox::deliverWaiting,
                new std::shared_ptr<LauncherEntryInbox>(shared_from_this()), [](gpointer held) {
                    delete static_cast<std::shared_ptr<LauncherEntryInbox>*>(held);
                });
            g_source_attach(source, context_);
            g_source_unref(source);
        }
    }

    // The listener's thread: what waits is handed to `deliver` in order, while the listener lives.
    void setDelivery(std::function<void(const Event&)> deliver) { deliver_ = std::move(deliver); }
    void close() { closed_ = true; }

private:
    static gboolean deliverWaiting(gpointer held) {
        auto& inbox = **static_cast<std::shared_ptr<LauncherEntryInbox>*>(held);
        std::vector<Event> taken;
        {
            std::lock_guard lock(inbox.mutex_);
            taken.swap(inbox.events_);
            inbox.waitingUpdates_.clear();
            inbox.scheduled_ = false;
        }
        for (const auto& event : taken) {
            // A handler may end the listener; nothing is told after that.
            if (inbox.closed_ || !inbox.deliver_) {
                break;
            }
            inbox.deliver_(event);
        }
        return G_SOURCE_REMOVE;
    }

    GMainContext* context_;
    std::mutex mutex_;
    std::vector<Event> events_;
    std::unordered_map<std::string, std::size_t> waitingUpdates_;
    bool scheduled_ = false;
    std::function<void(const Event&)> deliver_;
    std::atomic<bool> closed_ = false;
};

} // namespace

struct LauncherEntryListener::State {
    LauncherEntryHandlers handlers;
    GDBusConnection* connection = nullptr;
    GCancellable* cancellable = g_cancellable_new();
    std::shared_ptr<LauncherEntryInbox> inbox =
        std::make_shared<LauncherEntryInbox>(g_main_context_ref_thread_default());
    guint filter = 0;
    guint updateSubscription = 0;
    guint ownerSubscription = 0;

    ~State() {
        inbox->close();
        g_cancellable_cancel(cancellable);
        if (connection != nullptr) {
            g_dbus_connection_remove_filter(connection, filter);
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

// On the bus's own thread, before any subscription would hear the message: the signals the
// listener asked the bus for are read here and let go.
GDBusMessage* takeIncoming(GDBusConnection*, GDBusMessage* message, gboolean incoming,
                           gpointer data) {
    if (!incoming || g_dbus_message_get_message_type(message) != G_DBUS_MESSAGE_TYPE_SIGNAL) {
        return message;
    }
    const gchar* interface = g_dbus_message_get_interface(message);
    const gchar* member = g_dbus_message_get_member(message);
    const gchar* sender = g_dbus_message_get_sender(message);
    GVariant* body = g_dbus_message_get_body(message);
    if (interface == nullptr || member == nullptr || sender == nullptr) {
        return message;
    }
    auto& inbox = **static_cast<std::shared_ptr<LauncherEntryInbox>*>(data);
    if (std::strcmp(interface, kInterface) == 0 && std::strcmp(member, "Update") == 0) {
        if (body != nullptr && g_variant_is_of_type(body, G_VARIANT_TYPE("(sa{sv})"))) {
            auto signal = signalOf(body);
            // No desktop entry id is longer than a file name: a longer one names nothing the bar
            // shows.
            if (signal.appURI.size() <= kLongestAppURI) {
                inbox.put({sender, std::move(signal.appURI), signal.update});
            }
        }
        g_object_unref(message);
        return nullptr;
    }
    // Only the bus itself says who left it.
    if (std::strcmp(sender, "org.freedesktop.DBus") == 0 &&
        std::strcmp(interface, "org.freedesktop.DBus") == 0 &&
        std::strcmp(member, "NameOwnerChanged") == 0) {
        if (body != nullptr && g_variant_is_of_type(body, G_VARIANT_TYPE("(sss)"))) {
            const gchar* name = nullptr;
            const gchar* oldOwner = nullptr;
            const gchar* newOwner = nullptr;
            g_variant_get(body, "(&s&s&s)", &name, &oldOwner, &newOwner);
            if (newOwner[0] == '\0' && oldOwner[0] != '\0') {
                inbox.put({oldOwner, {}, std::nullopt});
            }
        }
        g_object_unref(message);
        return nullptr;
    }
    return message;
}

// The subscriptions only ask the bus to route the signals here; the filter takes them first.
void heardByTheFilter(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                      GVariant*, gpointer) {}

// Holds the state weakly: a listener destroyed before the connection is made lets it go.
struct Pending {
    std::weak_ptr<State> state;
};

void subscribe(State& state, GDBusConnection* connection) {
    state.connection = connection;
    state.inbox->setDelivery([&state](const LauncherEntryInbox::Event& event) {
        if (event.update) {
            if (state.handlers.update) {
                state.handlers.update(event.sender, event.appURI, *event.update);
            }
        } else if (state.handlers.senderLeft) {
            state.handlers.senderLeft(event.sender);
        }
    });
    state.filter = g_dbus_connection_add_filter(
        connection, &takeIncoming, new std::shared_ptr<LauncherEntryInbox>(state.inbox),
        [](gpointer held) { delete static_cast<std::shared_ptr<LauncherEntryInbox>*>(held); });
    state.updateSubscription = g_dbus_connection_signal_subscribe(
        connection, nullptr, kInterface, "Update", nullptr, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
        &heardByTheFilter, nullptr, nullptr);
    state.ownerSubscription = g_dbus_connection_signal_subscribe(
        connection, "org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged",
        "/org/freedesktop/DBus", nullptr, G_DBUS_SIGNAL_FLAGS_NONE, &heardByTheFilter, nullptr,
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

// What the connection is asked for with, once the context turns; the state held weakly too.
struct Connect {
    std::weak_ptr<State> state;
    std::string busAddress;
};

gboolean connectWhenTurned(gpointer data) {
    const auto& connect = *static_cast<Connect*>(data);
    const auto state = connect.state.lock();
    if (!state) {
        return G_SOURCE_REMOVE;
    }
    const auto address = busAddressOrSession(connect.busAddress);
    if (!address) {
        return G_SOURCE_REMOVE;
    }
    g_dbus_connection_new_for_address(
        address->c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, state->cancellable, &onConnected, new Pending{state});
    return G_SOURCE_REMOVE;
}

} // namespace

std::optional<LauncherEntrySignal> readLauncherEntrySignal(std::span<const std::uint8_t> body) {
    GVariant* parameters = readSerializedBody(body, G_VARIANT_TYPE("(sa{sv})"));
    if (parameters == nullptr) {
        return std::nullopt;
    }
    auto signal = signalOf(parameters);
    g_variant_unref(parameters);
    return signal;
}

LauncherEntryListener::LauncherEntryListener(const std::string& busAddress,
                                             LauncherEntryHandlers handlers)
    : state_(std::make_shared<State>()) {
    state_->handlers = std::move(handlers);
    // Asked for once the context next turns rather than here, and in the bar only once its first
    // picture is drawn: the first bus connection of the process makes the bus's types, which in
    // the bar cost more than drawing its first picture, and would otherwise run in the middle of
    // the first refresh. Nothing is heard before the connection is made either way.
    afterFirstPicture([weak = std::weak_ptr<State>(state_), busAddress] {
        GSource* turn = g_idle_source_new();
        g_source_set_priority(turn, G_PRIORITY_DEFAULT);
        g_source_set_callback(turn, &connectWhenTurned, new Connect{weak, busAddress},
                              [](gpointer data) { delete static_cast<Connect*>(data); });
        GMainContext* context = g_main_context_ref_thread_default();
        g_source_attach(turn, context);
        g_main_context_unref(context);
        g_source_unref(turn);
    });
}

LauncherEntryListener::~LauncherEntryListener() = default;

bool LauncherEntryListener::isListening() const {
    return state_->connection != nullptr;
}

} // namespace vorlane::platform
