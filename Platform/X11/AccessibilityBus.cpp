// The worker that reads other applications' accessibility trees over a connection of its own to
// the accessibility bus, and the reads it does there. It speaks the bus's protocol through GIO
// rather than through the accessibility client library (libatspi), which cannot be kept off the
// main loop: it attaches the connection it opens to each application to GLib's default context,
// whatever context it is told to use, so the program's main loop dispatches it while the worker
// waits on it; and it handles some answers (a GTK application's list of all its elements) by
// asking again from inside its own dispatch of the connection, which waits for that dispatch, so
// for good. Each of GIO's calls waits for its own answer only, at most its time-out.
#include "Platform/X11/AccessibilityBus.h"

#include <atspi/atspi-constants.h>
#include <gio/gio.h>
#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <future>
#include <limits>
#include <map>
#include <mutex>
#include <string_view>
#include <utility>

namespace vorlane::platform::x11 {

namespace {

using Clock = std::chrono::steady_clock;

// An element on the bus: the application's connection and the element's object path.
struct Reference {
    std::string bus;
    std::string path;
    auto operator<=>(const Reference&) const = default;
};

const Reference desktop{ATSPI_DBUS_NAME_REGISTRY, ATSPI_DBUS_PATH_ROOT};
const Reference busDaemon{"org.freedesktop.DBus", "/org/freedesktop/DBus"};
constexpr const char* actionInterface = "org.a11y.atspi.Action";
constexpr const char* propertiesInterface = "org.freedesktop.DBus.Properties";

int milliseconds(Clock::duration left) {
    const auto count = std::chrono::duration_cast<std::chrono::milliseconds>(left).count();
    return static_cast<int>(std::clamp<std::int64_t>(count, 0, std::numeric_limits<int>::max()));
}

// The elements of an a(so) list, the null element left out.
std::vector<Reference> referencesIn(GVariant* list) {
    std::vector<Reference> references;
    GVariantIter iterator;
    g_variant_iter_init(&iterator, list);
    const gchar* bus = nullptr;
    const gchar* path = nullptr;
    while (g_variant_iter_next(&iterator, "(&s&o)", &bus, &path)) {
        if (std::string_view(path) != ATSPI_DBUS_PATH_NULL) {
            references.push_back({bus, path});
        }
    }
    return references;
}

} // namespace

// Lives on the worker: its connection, the elements handed out, and the deadline of the call
// running now, which bounds each request it makes.
struct AccessibilityBus::State {
    GMainContext* context = nullptr;
    // Where the session names the accessibility bus, read once: an address given outright, or
    // the session bus, whose launcher of the accessibility bus tells it.
    std::optional<std::string> givenAddress;
    std::optional<std::string> sessionAddress;
    GDBusConnection* connection = nullptr;
    std::map<std::uint64_t, Reference> objects;
    std::map<Reference, std::uint64_t> numbers;
    std::uint64_t next = 1;
    Clock::time_point deadline;

    ~State() {
        if (connection) {
            g_dbus_connection_close(connection, nullptr, nullptr, nullptr);
            g_object_unref(connection);
        }
    }

    // Connects on a call that needs the bus; whether it is connected. Where the session names
    // no bus (no session bus, as on a bare X server), every read answers none at once; a bus
    // that did not answer in time, or went away, is tried again on the next call.
    bool ready() {
        if (!givenAddress) {
            const char* given = std::getenv("AT_SPI_BUS_ADDRESS");
            const char* session = std::getenv("DBUS_SESSION_BUS_ADDRESS");
            givenAddress = given ? given : "";
            sessionAddress = session ? session : "";
        }
        if (connection && g_dbus_connection_is_closed(connection)) {
            g_object_unref(connection);
            connection = nullptr;
        }
        if (!connection) {
            const std::string address =
                givenAddress->empty() ? askedAddress(*sessionAddress) : *givenAddress;
            connection = address.empty() ? nullptr : open(address);
        }
        return connection != nullptr;
    }
    // The accessibility bus's address as the session bus's launcher of it tells.
    std::string askedAddress(const std::string& session) {
        if (session.empty()) {
            return {};
        }
        GDBusConnection* sessionBus = open(session);
        if (!sessionBus) {
            return {};
        }
        std::string address;
        const int timeout = left();
        if (GVariant* reply = timeout <= 0
                                  ? nullptr
                                  : g_dbus_connection_call_sync(
                                        sessionBus, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus",
                                        "GetAddress", nullptr, G_VARIANT_TYPE("(s)"),
                                        G_DBUS_CALL_FLAGS_NONE, timeout, nullptr, nullptr)) {
            const gchar* text = nullptr;
            g_variant_get(reply, "(&s)", &text);
            address = text;
            g_variant_unref(reply);
        }
        g_dbus_connection_close(sessionBus, nullptr, nullptr, nullptr);
        g_object_unref(sessionBus);
        return address;
    }
    // A message bus connection to `address`, made within what is left of the call: GIO's
    // connecting has no time-out of its own, so it is cancelled when the time is up.
    GDBusConnection* open(const std::string& address) {
        struct Opening {
            GDBusConnection* connection = nullptr;
            bool done = false;
        } opening;
        GCancellable* cancellable = g_cancellable_new();
        g_dbus_connection_new_for_address(
            address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, cancellable,
            [](GObject*, GAsyncResult* result, gpointer data) {
                auto* into = static_cast<Opening*>(data);
                into->connection = g_dbus_connection_new_for_address_finish(result, nullptr);
                into->done = true;
            },
            &opening);
        GSource* timer = g_timeout_source_new(static_cast<guint>(left()));
        g_source_set_callback(
            timer,
            [](gpointer data) -> gboolean {
                g_cancellable_cancel(static_cast<GCancellable*>(data));
                return G_SOURCE_REMOVE;
            },
            cancellable, nullptr);
        g_source_attach(timer, context);
        while (!opening.done) {
            g_main_context_iteration(context, TRUE);
        }
        g_source_destroy(timer);
        g_source_unref(timer);
        g_object_unref(cancellable);
        return opening.connection;
    }

    // What is left of the call's time, in whole milliseconds.
    int left() const { return milliseconds(deadline - Clock::now()); }
    // A method call on the element, bounded by what is left of the call's time; none on an
    // error, a time-out or no time left. `refused`, when given, tells whether the element
    // answered with an error (rather than not in time).
    GVariant* call(const Reference& target, const char* interface, const char* method,
                   GVariant* parameters, const GVariantType* replyType,
                   bool* refused = nullptr) const {
        if (refused) {
            *refused = false;
        }
        const int timeout = left();
        if (!connection || timeout <= 0) {
            if (parameters) {
                g_variant_unref(g_variant_ref_sink(parameters));
            }
            return nullptr;
        }
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_sync(
            connection, target.bus.c_str(), target.path.c_str(), interface, method, parameters,
            replyType, G_DBUS_CALL_FLAGS_NO_AUTO_START, timeout, nullptr, &error);
        if (error) {
            if (refused) {
                *refused = g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_INTERFACE) ||
                           g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD) ||
                           g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY) ||
                           g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_INVALID_ARGS) ||
                           g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_FAILED);
            }
            g_error_free(error);
        }
        return reply;
    }
    GVariant* property(const Reference& target, const char* interface, const char* name,
                       bool* refused = nullptr) const {
        GVariant* reply =
            call(target, propertiesInterface, "Get", g_variant_new("(ss)", interface, name),
                 G_VARIANT_TYPE("(v)"), refused);
        if (!reply) {
            return nullptr;
        }
        GVariant* value = nullptr;
        g_variant_get(reply, "(v)", &value);
        g_variant_unref(reply);
        return value;
    }

    std::optional<std::vector<Reference>> childrenOf(const Reference& element) const {
        GVariant* reply = call(element, ATSPI_DBUS_INTERFACE_ACCESSIBLE, "GetChildren", nullptr,
                               G_VARIANT_TYPE("(a(so))"));
        if (!reply) {
            return std::nullopt;
        }
        GVariant* list = g_variant_get_child_value(reply, 0);
        auto children = referencesIn(list);
        g_variant_unref(list);
        g_variant_unref(reply);
        return children;
    }
    std::optional<AtspiRole> roleOf(const Reference& element) const {
        GVariant* reply = call(element, ATSPI_DBUS_INTERFACE_ACCESSIBLE, "GetRole", nullptr,
                               G_VARIANT_TYPE("(u)"));
        if (!reply) {
            return std::nullopt;
        }
        guint32 role = 0;
        g_variant_get(reply, "(u)", &role);
        g_variant_unref(reply);
        return static_cast<AtspiRole>(role);
    }
    std::optional<Reference> parentOf(const Reference& element) const {
        GVariant* value = property(element, ATSPI_DBUS_INTERFACE_ACCESSIBLE, "Parent");
        if (!value) {
            return std::nullopt;
        }
        std::optional<Reference> parent;
        if (g_variant_is_of_type(value, G_VARIANT_TYPE("(so)"))) {
            const gchar* bus = nullptr;
            const gchar* path = nullptr;
            g_variant_get(value, "(&s&o)", &bus, &path);
            if (std::string_view(path) != ATSPI_DBUS_PATH_NULL) {
                parent = Reference{bus, path};
            }
        }
        g_variant_unref(value);
        return parent;
    }
    std::optional<std::int32_t> processOf(const std::string& bus) const {
        GVariant* reply = call(busDaemon, "org.freedesktop.DBus", "GetConnectionUnixProcessID",
                               g_variant_new("(s)", bus.c_str()), G_VARIANT_TYPE("(u)"));
        if (!reply) {
            return std::nullopt;
        }
        guint32 pid = 0;
        g_variant_get(reply, "(u)", &pid);
        g_variant_unref(reply);
        return static_cast<std::int32_t>(pid);
    }
    // Depth-first search for the first descendant with the role, a few levels down at most.
    std::optional<Reference> findRole(const Reference& node, AtspiRole role, int depth) const {
        for (const auto& child : childrenOf(node).value_or(std::vector<Reference>{})) {
            if (left() <= 0) {
                return std::nullopt;
            }
            if (roleOf(child) == role) {
                return child;
            }
            if (depth > 0) {
                if (auto found = findRole(child, role, depth - 1)) {
                    return found;
                }
            }
        }
        return std::nullopt;
    }

    std::uint64_t remember(const Reference& element) {
        if (const auto found = numbers.find(element); found != numbers.end()) {
            return found->second;
        }
        const auto number = next++;
        objects[number] = element;
        numbers[element] = number;
        return number;
    }
    const Reference* object(std::uint64_t number) const {
        const auto found = objects.find(number);
        return found == objects.end() ? nullptr : &found->second;
    }
};

struct AccessibilityBus::Worker {
    struct Job {
        std::function<void(State&)> work;
        Clock::time_point deadline;
    };

    std::mutex mutex;
    std::deque<Job> jobs;
    bool stopping = false;
    // The worker's own context, where it waits between calls (a queued call or a stop wakes
    // it) and where GIO tells it of its connecting; nothing else turns it.
    GMainContext* context = g_main_context_new();

    ~Worker() { g_main_context_unref(context); }
    void serve();
};

void AccessibilityBus::Worker::serve() {
    pthread_setname_np(pthread_self(), "a11y-bus");
    g_main_context_push_thread_default(context);
    {
        State state;
        state.context = context;
        for (;;) {
            std::optional<Job> job;
            {
                std::lock_guard lock(mutex);
                if (stopping) {
                    break;
                }
                if (!jobs.empty()) {
                    job = std::move(jobs.front());
                    jobs.pop_front();
                }
            }
            if (!job) {
                g_main_context_iteration(context, TRUE);
                continue;
            }
            // A caller that gave up before the worker came to its call asks nothing more.
            if (Clock::now() < job->deadline) {
                state.deadline = job->deadline;
                job->work(state);
            }
        }
    }
    g_main_context_pop_thread_default(context);
}

AccessibilityBus::AccessibilityBus() : worker_(std::make_shared<Worker>()) {
    thread_ = std::thread([worker = worker_] { worker->serve(); });
}

AccessibilityBus::~AccessibilityBus() {
    {
        std::lock_guard lock(worker_->mutex);
        worker_->stopping = true;
    }
    g_main_context_wakeup(worker_->context);
    thread_.join();
}

bool AccessibilityBus::run(std::function<void(State&)> work, Duration timeout) {
    auto done = std::make_shared<std::promise<void>>();
    auto finished = done->get_future();
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(timeout);
    {
        std::lock_guard lock(worker_->mutex);
        worker_->jobs.push_back({[work = std::move(work), done](State& state) {
                                     work(state);
                                     done->set_value();
                                 },
                                 deadline});
    }
    g_main_context_wakeup(worker_->context);
    if (finished.wait_until(deadline) != std::future_status::ready) {
        return false;
    }
    // A call dropped unrun leaves its promise broken.
    try {
        finished.get();
        return true;
    } catch (const std::future_error&) {
        return false;
    }
}

std::optional<std::uint64_t> AccessibilityBus::menuBar(std::int32_t pid, Duration timeout) {
    return ask<std::uint64_t>(
        [pid](State& state, std::optional<std::uint64_t>& result) {
            if (!state.ready()) {
                return;
            }
            for (const auto& application :
                 state.childrenOf(desktop).value_or(std::vector<Reference>{})) {
                if (state.processOf(application.bus) != pid) {
                    continue;
                }
                if (const auto bar = state.findRole(application, ATSPI_ROLE_MENU_BAR, 3)) {
                    result = state.remember(*bar);
                    return;
                }
            }
        },
        timeout);
}

std::optional<std::string> AccessibilityBus::role(std::uint64_t element, Duration timeout) {
    return ask<std::string>(
        [element](State& state, std::optional<std::string>& result) {
            const Reference* object = state.object(element);
            if (!object) {
                return;
            }
            const auto role = state.roleOf(*object);
            if (!role) {
                return;
            }
            switch (*role) {
            case ATSPI_ROLE_MENU_BAR:
                result = "AXMenuBar";
                break;
            case ATSPI_ROLE_MENU:
            case ATSPI_ROLE_POPUP_MENU:
                result = "AXMenu";
                break;
            case ATSPI_ROLE_MENU_ITEM:
            case ATSPI_ROLE_CHECK_MENU_ITEM:
            case ATSPI_ROLE_RADIO_MENU_ITEM: {
                // An item straight on the bar opens a menu; the rest are menu items.
                const auto parent = state.parentOf(*object);
                const bool onBar = parent && state.roleOf(*parent) == ATSPI_ROLE_MENU_BAR;
                result = onBar ? "AXMenuBarItem" : "AXMenuItem";
                break;
            }
            case ATSPI_ROLE_SEPARATOR:
                result = "AXMenuItem";
                break;
            default:
                result = "AXUnknown";
                break;
            }
        },
        timeout);
}

std::optional<std::string> AccessibilityBus::name(std::uint64_t element, Duration timeout) {
    return ask<std::string>(
        [element](State& state, std::optional<std::string>& result) {
            const Reference* object = state.object(element);
            if (!object) {
                return;
            }
            GVariant* value = state.property(*object, ATSPI_DBUS_INTERFACE_ACCESSIBLE, "Name");
            if (!value) {
                return;
            }
            if (g_variant_is_of_type(value, G_VARIANT_TYPE_STRING)) {
                result = std::string(g_variant_get_string(value, nullptr));
            }
            g_variant_unref(value);
        },
        timeout);
}

std::optional<std::vector<std::uint64_t>> AccessibilityBus::children(std::uint64_t element,
                                                                     Duration timeout) {
    return ask<std::vector<std::uint64_t>>(
        [element](State& state, std::optional<std::vector<std::uint64_t>>& result) {
            const Reference* object = state.object(element);
            if (!object) {
                return;
            }
            const auto children = state.childrenOf(*object);
            if (!children) {
                return;
            }
            std::vector<std::uint64_t> numbers;
            for (const auto& child : *children) {
                numbers.push_back(state.remember(child));
            }
            result = std::move(numbers);
        },
        timeout);
}

std::optional<bool> AccessibilityBus::pressable(std::uint64_t element, Duration timeout) {
    return ask<bool>(
        [element](State& state, std::optional<bool>& result) {
            const Reference* object = state.object(element);
            if (!object) {
                return;
            }
            // An element without the action interface refuses to tell of its actions: it has
            // none. One that does not answer in time stays unreadable.
            bool refused = false;
            GVariant* value = state.property(*object, actionInterface, "NActions", &refused);
            if (!value) {
                if (refused) {
                    result = false;
                }
                return;
            }
            result =
                g_variant_is_of_type(value, G_VARIANT_TYPE_INT32) && g_variant_get_int32(value) > 0;
            g_variant_unref(value);
        },
        timeout);
}

std::optional<bool> AccessibilityBus::enabled(std::uint64_t element, Duration timeout) {
    return ask<bool>(
        [element](State& state, std::optional<bool>& result) {
            const Reference* object = state.object(element);
            if (!object) {
                return;
            }
            GVariant* reply = state.call(*object, ATSPI_DBUS_INTERFACE_ACCESSIBLE, "GetState",
                                         nullptr, G_VARIANT_TYPE("(au)"));
            if (!reply) {
                return;
            }
            // The states are bits of 32-bit words, the first word holding states 0 to 31.
            GVariant* words = g_variant_get_child_value(reply, 0);
            gsize count = 0;
            const auto* bits =
                static_cast<const guint32*>(g_variant_get_fixed_array(words, &count, 4));
            const auto state32 = static_cast<gsize>(ATSPI_STATE_SENSITIVE);
            result = state32 / 32 < count && (bits[state32 / 32] & (1u << (state32 % 32))) != 0;
            g_variant_unref(words);
            g_variant_unref(reply);
        },
        timeout);
}

bool AccessibilityBus::press(std::uint64_t element, Duration timeout) {
    auto result = std::make_shared<bool>(false);
    const bool finished = run(
        [result, element](State& state) {
            const Reference* object = state.object(element);
            if (!object) {
                return;
            }
            GVariant* reply = state.call(*object, actionInterface, "DoAction",
                                         g_variant_new("(i)", 0), G_VARIANT_TYPE("(b)"));
            if (!reply) {
                return;
            }
            gboolean accepted = FALSE;
            g_variant_get(reply, "(b)", &accepted);
            *result = accepted != FALSE;
            g_variant_unref(reply);
        },
        timeout);
    return finished && *result;
}

} // namespace vorlane::platform::x11
