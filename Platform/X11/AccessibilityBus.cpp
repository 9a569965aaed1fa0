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
    // The stand-ins for GTK items' submenus, by number, each with its item's number, and back.
    std::map<std::uint64_t, std::uint64_t> submenus;
    std::map<std::uint64_t, std::uint64_t> submenuOf;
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
    // A request of a batch, and the batch sent at once: every request goes out before any
    // answer is waited for, each bounded by what is left of the call's time; an answer is none
    // on an error or a time-out. Parameters are consumed.
    struct Request {
        Reference target;
        const char* interface;
        const char* method;
        GVariant* parameters;
        const GVariantType* replyType;
    };
    std::vector<GVariant*> callAll(const std::vector<Request>& requests) const {
        std::vector<GVariant*> replies(requests.size(), nullptr);
        const int timeout = left();
        if (!connection || timeout <= 0) {
            for (const auto& request : requests) {
                if (request.parameters) {
                    g_variant_unref(g_variant_ref_sink(request.parameters));
                }
            }
            return replies;
        }
        struct Waiting {
            GVariant** reply;
            std::size_t* outstanding;
        };
        std::size_t outstanding = requests.size();
        for (std::size_t index = 0; index < requests.size(); ++index) {
            const auto& request = requests[index];
            g_dbus_connection_call(
                connection, request.target.bus.c_str(), request.target.path.c_str(),
                request.interface, request.method, request.parameters, request.replyType,
                G_DBUS_CALL_FLAGS_NO_AUTO_START, timeout, nullptr,
                [](GObject* source, GAsyncResult* result, gpointer data) {
                    const auto* waiting = static_cast<Waiting*>(data);
                    GError* error = nullptr;
                    *waiting->reply =
                        g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
                    if (error) {
                        g_error_free(error);
                    }
                    --*waiting->outstanding;
                    delete waiting;
                },
                new Waiting{&replies[index], &outstanding});
        }
        // Every call ends by its time-out at the latest.
        while (outstanding > 0) {
            g_main_context_iteration(context, TRUE);
        }
        return replies;
    }
    static std::optional<std::string> nameIn(GVariant* reply) {
        std::optional<std::string> name;
        if (!reply) {
            return name;
        }
        GVariant* value = nullptr;
        g_variant_get(reply, "(v)", &value);
        if (g_variant_is_of_type(value, G_VARIANT_TYPE_STRING)) {
            name = std::string(g_variant_get_string(value, nullptr));
        }
        g_variant_unref(value);
        g_variant_unref(reply);
        return name;
    }
    static std::optional<bool> sensitiveIn(GVariant* reply) {
        if (!reply) {
            return std::nullopt;
        }
        // The states are bits of 32-bit words, the first word holding states 0 to 31.
        GVariant* words = g_variant_get_child_value(reply, 0);
        gsize count = 0;
        const auto* bits = static_cast<const guint32*>(g_variant_get_fixed_array(words, &count, 4));
        const auto state32 = static_cast<gsize>(ATSPI_STATE_SENSITIVE);
        const bool sensitive =
            state32 / 32 < count && (bits[state32 / 32] & (1u << (state32 % 32))) != 0;
        g_variant_unref(words);
        g_variant_unref(reply);
        return sensitive;
    }
    static std::optional<AtspiRole> roleIn(GVariant* reply) {
        if (!reply) {
            return std::nullopt;
        }
        guint32 role = 0;
        g_variant_get(reply, "(u)", &role);
        g_variant_unref(reply);
        return static_cast<AtspiRole>(role);
    }
    static std::optional<std::vector<Reference>> childrenIn(GVariant* reply) {
        if (!reply) {
            return std::nullopt;
        }
        GVariant* list = g_variant_get_child_value(reply, 0);
        auto children = referencesIn(list);
        g_variant_unref(list);
        g_variant_unref(reply);
        return children;
    }
    // Whether an element of the role, under a parent of that role, is a GTK item that opens a
    // submenu: a "menu" straight on the bar or in another menu (a menu of other toolkits hangs
    // under its item).
    static bool opensSubmenu(std::optional<AtspiRole> role, std::optional<AtspiRole> parent) {
        return role == ATSPI_ROLE_MENU &&
               (parent == ATSPI_ROLE_MENU_BAR || parent == ATSPI_ROLE_MENU);
    }
    // The number of the stand-in for the submenu of the item numbered `item`.
    std::uint64_t submenuNumber(std::uint64_t item) {
        if (const auto found = submenuOf.find(item); found != submenuOf.end()) {
            return found->second;
        }
        const auto number = next++;
        submenus[number] = item;
        submenuOf[item] = number;
        return number;
    }
    bool isSubmenu(std::uint64_t number) const { return submenus.count(number) != 0; }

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
    // The element a number names; a submenu's stand-in names its item.
    const Reference* object(std::uint64_t number) const {
        if (const auto submenu = submenus.find(number); submenu != submenus.end()) {
            number = submenu->second;
        }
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
            if (state.isSubmenu(element)) {
                result = "AXMenu";
                return;
            }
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
            case ATSPI_ROLE_MENU: {
                const auto parent = state.parentOf(*object);
                const auto parentRole = parent ? state.roleOf(*parent) : std::nullopt;
                if (State::opensSubmenu(role, parentRole)) {
                    result = parentRole == ATSPI_ROLE_MENU_BAR ? "AXMenuBarItem" : "AXMenuItem";
                } else {
                    result = "AXMenu";
                }
                break;
            }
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
            if (!state.isSubmenu(element) && state.roleOf(*object) == ATSPI_ROLE_MENU) {
                const auto parent = state.parentOf(*object);
                if (State::opensSubmenu(ATSPI_ROLE_MENU,
                                        parent ? state.roleOf(*parent) : std::nullopt)) {
                    result = std::vector<std::uint64_t>{state.submenuNumber(element)};
                    return;
                }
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

namespace {

using MenuNode = MenuBarAccess::Node;
using MenuRequest = AccessibilityBus::State::Request;

// A menu element of one level of the walk, where its node stands and with its parent's role.
struct MenuLevelItem {
    Reference element;
    MenuNode* node;
    std::optional<AtspiRole> parentRole;
};

// An item that opens at this level, with its own role.
struct OpenedMenuItem {
    MenuLevelItem item;
    std::optional<AtspiRole> role;
};

// One breadth-first walk down an application's menu bar, `levels` deep: every level's requests
// go out together and their answers come back together.
class MenuBarWalk {
public:
    MenuBarWalk(AccessibilityBus::State& state, int levels) : state_(state), levels_(levels) {}

    std::optional<MenuNode> tree(const Reference& bar) {
        MenuNode root{
            {state_.remember(bar)}, std::string("AXMenuBar"), std::nullopt, std::nullopt, {}};
        const auto topLevel = state_.childrenOf(bar);
        if (!topLevel) {
            return std::nullopt;
        }
        std::vector<MenuLevelItem> items;
        adoptForNextLevel(items, root, *topLevel, ATSPI_ROLE_MENU_BAR);
        for (int level = 1; !items.empty(); ++level) {
            const std::vector<OpenedMenuItem> opened = describe(items, level);
            if (opened.empty()) {
                break;
            }
            items = openLevel(opened);
        }
        return root;
    }

private:
    // Gives `parent` a node for each child, remembered for later calls; where the first of them
    // stands.
    std::size_t adopt(MenuNode& parent, const std::vector<Reference>& children) {
        const std::size_t first = parent.children.size();
        parent.children.reserve(first + children.size());
        for (const auto& child : children) {
            parent.children.push_back(
                MenuNode{{state_.remember(child)}, std::nullopt, std::nullopt, std::nullopt, {}});
        }
        return first;
    }

    // Adopts the children and queues each for the next level, as items of a `role`.
    void adoptForNextLevel(std::vector<MenuLevelItem>& queue, MenuNode& parent,
                           const std::vector<Reference>& children, AtspiRole role) {
        const std::size_t first = adopt(parent, children);
        for (std::size_t at = 0; at < children.size(); ++at) {
            queue.push_back(MenuLevelItem{children[at], &parent.children[first + at], role});
        }
    }

    // Each item's title, state and role; the titled items this level may open.
    std::vector<OpenedMenuItem> describe(const std::vector<MenuLevelItem>& items, int level) {
        std::vector<MenuRequest> asks;
        for (const auto& item : items) {
            asks.push_back({item.element, propertiesInterface, "Get",
                            g_variant_new("(ss)", ATSPI_DBUS_INTERFACE_ACCESSIBLE, "Name"),
                            G_VARIANT_TYPE("(v)")});
            asks.push_back({item.element, ATSPI_DBUS_INTERFACE_ACCESSIBLE, "GetState", nullptr,
                            G_VARIANT_TYPE("(au)")});
            asks.push_back({item.element, ATSPI_DBUS_INTERFACE_ACCESSIBLE, "GetRole", nullptr,
                            G_VARIANT_TYPE("(u)")});
        }
        const auto answers = state_.callAll(asks);
        std::vector<OpenedMenuItem> opened;
        for (std::size_t index = 0; index < items.size(); ++index) {
            const auto& item = items[index];
            item.node->title = AccessibilityBus::State::nameIn(answers[index * 3]);
            const auto sensitive = AccessibilityBus::State::sensitiveIn(answers[index * 3 + 1]);
            const auto role = AccessibilityBus::State::roleIn(answers[index * 3 + 2]);
            const bool opens = AccessibilityBus::State::opensSubmenu(role, item.parentRole);
            if (opens || role == ATSPI_ROLE_MENU_ITEM || role == ATSPI_ROLE_CHECK_MENU_ITEM ||
                role == ATSPI_ROLE_RADIO_MENU_ITEM) {
                item.node->role =
                    item.parentRole == ATSPI_ROLE_MENU_BAR ? "AXMenuBarItem" : "AXMenuItem";
            }
            if (!item.node->title || item.node->title->empty()) {
                continue;
            }
            item.node->enabled = sensitive;
            if (level <= levels_) {
                opened.push_back({item, role});
            }
        }
        return opened;
    }

    // The opened items' children: a submenu's items directly, other toolkits' children once
    // their roles tell which of them are menus. They are the next level.
    std::vector<MenuLevelItem> openLevel(const std::vector<OpenedMenuItem>& opened) {
        std::vector<MenuRequest> asks;
        for (const auto& [item, role] : opened) {
            asks.push_back({item.element, ATSPI_DBUS_INTERFACE_ACCESSIBLE, "GetChildren", nullptr,
                            G_VARIANT_TYPE("(a(so))")});
        }
        const auto answers = state_.callAll(asks);
        std::vector<MenuLevelItem> next;
        std::vector<std::pair<MenuNode*, Reference>> unsorted;
        for (std::size_t index = 0; index < opened.size(); ++index) {
            const auto& item = opened[index].item;
            const auto children = AccessibilityBus::State::childrenIn(answers[index]);
            if (!children) {
                continue;
            }
            if (AccessibilityBus::State::opensSubmenu(opened[index].role, item.parentRole)) {
                // The stand-in for its submenu, and the submenu's items.
                const auto itemNumber = item.node->element.handle;
                item.node->children.push_back(MenuNode{{state_.submenuNumber(itemNumber)},
                                                       std::string("AXMenu"),
                                                       std::nullopt,
                                                       std::nullopt,
                                                       {}});
                adoptForNextLevel(next, item.node->children.back(), *children, ATSPI_ROLE_MENU);
                continue;
            }
            const std::size_t first = adopt(*item.node, *children);
            for (std::size_t at = 0; at < children->size(); ++at) {
                unsorted.emplace_back(&item.node->children[first + at], (*children)[at]);
            }
        }
        sortToolkitChildren(unsorted, next);
        return next;
    }

    // Children of other toolkits' items: their roles, and the items of those that are menus.
    void sortToolkitChildren(const std::vector<std::pair<MenuNode*, Reference>>& unsorted,
                             std::vector<MenuLevelItem>& next) {
        if (unsorted.empty()) {
            return;
        }
        std::vector<MenuRequest> asks;
        for (const auto& [node, element] : unsorted) {
            asks.push_back({element, ATSPI_DBUS_INTERFACE_ACCESSIBLE, "GetRole", nullptr,
                            G_VARIANT_TYPE("(u)")});
        }
        auto answers = state_.callAll(asks);
        std::vector<std::pair<MenuNode*, Reference>> menus;
        for (std::size_t index = 0; index < unsorted.size(); ++index) {
            const auto role = AccessibilityBus::State::roleIn(answers[index]);
            if (role == ATSPI_ROLE_MENU || role == ATSPI_ROLE_POPUP_MENU) {
                unsorted[index].first->role = "AXMenu";
                menus.push_back(unsorted[index]);
            } else {
                unsorted[index].first->role =
                    role == ATSPI_ROLE_SEPARATOR || role == ATSPI_ROLE_MENU_ITEM ||
                            role == ATSPI_ROLE_CHECK_MENU_ITEM || role == ATSPI_ROLE_RADIO_MENU_ITEM
                        ? "AXMenuItem"
                        : "AXUnknown";
            }
        }
        asks.clear();
        for (const auto& [node, element] : menus) {
            asks.push_back({element, ATSPI_DBUS_INTERFACE_ACCESSIBLE, "GetChildren", nullptr,
                            G_VARIANT_TYPE("(a(so))")});
        }
        answers = state_.callAll(asks);
        for (std::size_t index = 0; index < menus.size(); ++index) {
            const auto children = AccessibilityBus::State::childrenIn(answers[index]);
            if (!children) {
                continue;
            }
            adoptForNextLevel(next, *menus[index].first, *children, ATSPI_ROLE_MENU);
        }
    }

    AccessibilityBus::State& state_;
    int levels_;
};

} // namespace

std::optional<MenuBarAccess::Node> AccessibilityBus::menuBarTree(std::int32_t pid, int levels,
                                                                 Duration timeout) {
    return ask<MenuBarAccess::Node>(
        [pid, levels](State& state, std::optional<MenuBarAccess::Node>& result) {
            if (!state.ready()) {
                return;
            }
            std::optional<Reference> bar;
            for (const auto& application :
                 state.childrenOf(desktop).value_or(std::vector<Reference>{})) {
                if (state.processOf(application.bus) == pid) {
                    bar = state.findRole(application, ATSPI_ROLE_MENU_BAR, 3);
                    if (bar) {
                        break;
                    }
                }
            }
            if (bar) {
                result = MenuBarWalk(state, levels).tree(*bar);
            }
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
