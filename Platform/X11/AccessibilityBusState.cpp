// The worker that reads other applications' accessibility trees over a connection of its own to
// the accessibility bus, and the reads it does there. It speaks the bus's protocol through GIO
// rather than through the accessibility client library (libatspi), which cannot be kept off the
// main loop: it attaches the connection it opens to each application to GLib's default context,
// whatever context it is told to use, so the program's main loop dispatches it while the worker
// waits on it; and it handles some answers (a GTK application's list of all its elements) by
// asking again from inside its own dispatch of the connection, which waits for that dispatch, so
// for good. Each of GIO's calls waits for its own answer only, at most its time-out.
#include "Platform/X11/AccessibilityBusState.h"

#include <atspi/atspi-constants.h>
#include <gio/gio.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace vorlane::platform::x11 {

namespace accessibility {

// Turns questions about elements into D-Bus requests and their replies into plain optionals, with
// no reply becoming an empty result. ready() comes first, since call and callAll answer null
// without a connection. Every wait takes its limit from left(), so the deadline has to be set
// before a request is made and is shared by all the requests under it. Single reads go through
// call, batches through callAll, and the static "In" functions unpack a reply and release it.
// remember and submenuNumber hand out numbers for elements, and object leads from a number back to
// the element.
const Reference desktop{ATSPI_DBUS_NAME_REGISTRY, ATSPI_DBUS_PATH_ROOT};
const Reference busDaemon{"org.freedesktop.DBus", "/org/freedesktop/DBus"};

// The cast cuts fractions off, so 1.9 ms becomes 1 and 0.9 ms becomes 0, which callers treat as no
// time left. A deadline already past gives a negative count, raised to 0 because GIO reads a
// time-out of -1 as its own default rather than as expired.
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
    // The & in the format borrows both strings from the list instead of copying them. They are
    // copied into the Reference, so the result outlives the list, which the caller still owns.
    while (g_variant_iter_next(&iterator, "(&s&o)", &bus, &path)) {
        if (std::string_view(path) != ATSPI_DBUS_PATH_NULL) {
            references.push_back({bus, path});
        }
    }
    return references;
}

} // namespace accessibility

namespace {

using accessibility::busDaemon;
using accessibility::Clock;
using accessibility::milliseconds;
using accessibility::propertiesInterface;
using accessibility::Reference;
using accessibility::referencesIn;
using accessibility::Role;

} // namespace

AccessibilityBus::State::~State() {
    if (connection) {
        // Closing is asynchronous and has no callback here, so the destructor does not wait for
        // it. The unref gives up this State's own reference.
        g_dbus_connection_close(connection, nullptr, nullptr, nullptr);
        g_object_unref(connection);
    }
}

bool AccessibilityBus::State::ready() {
    // The environment is read on the first call only. An unset variable is kept as an empty
    // string, so the optional also records that the reading was done.
    if (!givenAddress) {
        const char* given = std::getenv("AT_SPI_BUS_ADDRESS");
        const char* session = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        givenAddress = given ? given : "";
        sessionAddress = session ? session : "";
    }
    // A closed connection is never reopened by GIO, so it is dropped here and the step below makes
    // a new one within the same call.
    if (connection && g_dbus_connection_is_closed(connection)) {
        g_object_unref(connection);
        connection = nullptr;
    }
    if (!connection) {
        // An address given outright skips the session bus. Otherwise asking for it and then
        // opening it both draw on the same deadline, so a slow session bus leaves less time for
        // the second connection.
        const std::string address =
            givenAddress->empty() ? askedAddress(*sessionAddress) : *givenAddress;
        connection = address.empty() ? nullptr : open(address);
    }
    return connection != nullptr;
}

std::string AccessibilityBus::State::askedAddress(const std::string& session) {
    if (session.empty()) {
        return {};
    }
    GDBusConnection* sessionBus = open(session);
    if (!sessionBus) {
        return {};
    }
    std::string address;
    // Taken after open, which may have used up the time. At 0 the request is skipped, but the
    // session connection is still closed below.
    const int timeout = left();
    if (GVariant* reply = timeout <= 0
                              ? nullptr
                              : g_dbus_connection_call_sync(
                                    sessionBus, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus",
                                    "GetAddress", nullptr, G_VARIANT_TYPE("(s)"),
                                    G_DBUS_CALL_FLAGS_NONE, timeout, nullptr, nullptr)) {
        const gchar* text = nullptr;
        g_variant_get(reply, "(&s)", &text);
        // The text belongs to the reply, so it has to be copied before the reply is released.
        address = text;
        g_variant_unref(reply);
    }
    g_dbus_connection_close(sessionBus, nullptr, nullptr, nullptr);
    g_object_unref(sessionBus);
    return address;
}

// Runs an asynchronous connect to its end by turning the worker's context by hand. GIO delivers
// the completion to the calling thread's default context, so `context` must be that one, or the
// loop would never see `done`. Returns null on failure or cancellation; otherwise the caller owns
// the connection.
GDBusConnection* AccessibilityBus::State::open(const std::string& address) {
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
    // With no time left the interval is 0, so the timer is due at once and cancels the attempt.
    GSource* timer = g_timeout_source_new(static_cast<guint>(left()));
    g_source_set_callback(
        timer,
        [](gpointer data) -> gboolean {
            g_cancellable_cancel(static_cast<GCancellable*>(data));
            return G_SOURCE_REMOVE;
        },
        cancellable, nullptr);
    g_source_attach(timer, context);
    // Cancelling does not end the loop by itself; only the completion callback does. Leaving
    // earlier would let that callback write into `opening` after this stack frame is gone.
    while (!opening.done) {
        g_main_context_iteration(context, TRUE);
    }
    // The timer holds a bare pointer to the cancellable, so it is destroyed before the cancellable
    // is released. Destroying it is harmless if it has already fired.
    g_source_destroy(timer);
    g_source_unref(timer);
    g_object_unref(cancellable);
    return opening.connection;
}

// Takes over floating `parameters` on every path, so callers build them inline and never release
// them. A reply that is not null belongs to the caller and has the type `replyType` asks for,
// which lets callers unpack it without checking.
GVariant* AccessibilityBus::State::call(const Reference& target, const char* interface,
                                        const char* method, GVariant* parameters,
                                        const GVariantType* replyType, bool* refused) const {
    if (refused) {
        *refused = false;
    }
    const int timeout = left();
    if (!connection || timeout <= 0) {
        if (parameters) {
            // GIO would consume the floating parameters, but it is not reached here. Sinking the
            // floating reference and then dropping it frees them.
            g_variant_unref(g_variant_ref_sink(parameters));
        }
        return nullptr;
    }
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(
        connection, target.bus.c_str(), target.path.c_str(), interface, method, parameters,
        replyType, G_DBUS_CALL_FLAGS_NO_AUTO_START, timeout, nullptr, &error);
    if (error) {
        // Only errors that show the target handled the request count as refusal. A time-out, a
        // vanished connection or an early return leaves `refused` false, so a caller can tell
        // "does not support this" from "no answer".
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

// The reply wraps the value in a variant. Unpacking it gives a reference of its own, so the value
// stays valid after the reply is released, and the caller must release it. Its type is whatever
// the application sent and has to be checked before reading.
GVariant* AccessibilityBus::State::property(const Reference& target, const char* interface,
                                            const char* name, bool* refused) const {
    GVariant* reply = call(target, propertiesInterface, "Get",
                           g_variant_new("(ss)", interface, name), G_VARIANT_TYPE("(v)"), refused);
    if (!reply) {
        return nullptr;
    }
    GVariant* value = nullptr;
    g_variant_get(reply, "(v)", &value);
    g_variant_unref(reply);
    return value;
}

// An empty vector means the element answered that it has no children; nullopt means it gave no
// usable answer. childrenIn accepts the null reply and releases any other.
std::optional<std::vector<Reference>>
AccessibilityBus::State::childrenOf(const Reference& element) const {
    return childrenIn(call(element, ATSPI_DBUS_INTERFACE_ACCESSIBLE, "GetChildren", nullptr,
                           G_VARIANT_TYPE("(a(so))")));
}

std::optional<Role> AccessibilityBus::State::roleOf(const Reference& element) const {
    GVariant* reply =
        call(element, ATSPI_DBUS_INTERFACE_ACCESSIBLE, "GetRole", nullptr, G_VARIANT_TYPE("(u)"));
    if (!reply) {
        return std::nullopt;
    }
    guint32 role = 0;
    g_variant_get(reply, "(u)", &role);
    g_variant_unref(reply);
    return role;
}

// Replies stand at the index of their request: if the second of three fails, the result is {reply,
// null, reply}. The caller owns each reply that is not null. An empty batch returns at once.
std::vector<GVariant*>
AccessibilityBus::State::callAll(const std::vector<Request>& requests) const {
    std::vector<GVariant*> replies(requests.size(), nullptr);
    // One time-out is taken for the whole batch. With 400 ms left, thirty requests each get 400 ms
    // side by side, so the batch takes about 400 ms at worst, not thirty times that.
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
    // The callbacks keep pointers into `replies` and to `outstanding`, so the vector must not be
    // resized and the function must not return before the count reaches 0. The callbacks run while
    // the loop below turns the context, which therefore has to be the thread's default one.
    for (std::size_t index = 0; index < requests.size(); ++index) {
        const auto& request = requests[index];
        g_dbus_connection_call(
            connection, request.target.bus.c_str(), request.target.path.c_str(), request.interface,
            request.method, request.parameters, request.replyType, G_DBUS_CALL_FLAGS_NO_AUTO_START,
            timeout, nullptr,
            [](GObject* source, GAsyncResult* result, gpointer data) {
                const auto* waiting = static_cast<Waiting*>(data);
                GError* error = nullptr;
                *waiting->reply =
                    g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
                if (error) {
                    g_error_free(error);
                }
                // Counted down on failure as well as success; otherwise one failed request would
                // keep the loop below waiting for good.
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

// Takes ownership of the reply, as the other functions here that unpack one do. A value that is
// not a string gives nullopt, while an empty name gives an empty string.
std::optional<std::string> AccessibilityBus::State::nameIn(GVariant* reply) {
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

std::optional<bool> AccessibilityBus::State::sensitiveIn(GVariant* reply) {
    if (!reply) {
        return std::nullopt;
    }
    // The states are bits of 32-bit words, the first word holding states 0 to 31.
    GVariant* words = g_variant_get_child_value(reply, 0);
    gsize count = 0;
    // The array is borrowed from `words`, so the bit is tested before `words` is released. The 4
    // is the size of one element in bytes, and `count` is in elements.
    const auto* bits = static_cast<const guint32*>(g_variant_get_fixed_array(words, &count, 4));
    const auto state32 = static_cast<gsize>(ATSPI_STATE_SENSITIVE);
    // The quotient picks the word and the remainder the bit: state 40 would be bit 8 of word 1.
    // The count is compared first, so a reply with too few words reads as not sensitive instead of
    // reading past its end.
    const bool sensitive =
        state32 / 32 < count && (bits[state32 / 32] & (1u << (state32 % 32))) != 0;
    g_variant_unref(words);
    g_variant_unref(reply);
    return sensitive;
}

std::optional<Role> AccessibilityBus::State::roleIn(GVariant* reply) {
    if (!reply) {
        return std::nullopt;
    }
    guint32 role = 0;
    g_variant_get(reply, "(u)", &role);
    g_variant_unref(reply);
    return role;
}

std::optional<std::vector<Reference>> AccessibilityBus::State::childrenIn(GVariant* reply) {
    if (!reply) {
        return std::nullopt;
    }
    GVariant* list = g_variant_get_child_value(reply, 0);
    auto children = referencesIn(list);
    g_variant_unref(list);
    g_variant_unref(reply);
    return children;
}

// An unknown role equals none of these constants, so an element or parent whose role could not be
// read gives false.
bool AccessibilityBus::State::opensSubmenu(std::optional<Role> role, std::optional<Role> parent) {
    return role == ATSPI_ROLE_MENU && (parent == ATSPI_ROLE_MENU_BAR || parent == ATSPI_ROLE_MENU);
}

std::uint64_t AccessibilityBus::State::submenuNumber(std::uint64_t item) {
    if (const auto found = submenuOf.find(item); found != submenuOf.end()) {
        return found->second;
    }
    // Draws on the same counter as remember, so a submenu's number never equals an element's. Both
    // maps are written together, and asking again for the same item returns the same number.
    const auto number = next++;
    submenus[number] = item;
    submenuOf[item] = number;
    return number;
}

// nullopt covers both a failed read and an element whose parent is the null element, so it does
// not prove that the element is a root.
std::optional<Reference> AccessibilityBus::State::parentOf(const Reference& element) const {
    GVariant* value = property(element, ATSPI_DBUS_INTERFACE_ACCESSIBLE, "Parent");
    if (!value) {
        return std::nullopt;
    }
    std::optional<Reference> parent;
    // A property may hold any type, and unpacking it with a format that does not match is a GLib
    // usage error, so the type is tested first.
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

// The bus daemon is asked, not the application, so this works even while the application itself is
// not answering.
std::optional<std::int32_t> AccessibilityBus::State::processOf(const std::string& bus) const {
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

// Tests each child before going below it. `depth` counts the levels below the children: 0 looks at
// the children alone, and 3 reaches four levels down. Children that could not be read count as
// none, and a child whose role is unknown is still searched.
std::optional<Reference> AccessibilityBus::State::findRole(const Reference& node, Role role,
                                                           int depth) const {
    for (const auto& child : childrenOf(node).value_or(std::vector<Reference>{})) {
        // Each child costs at least one round trip, so the search stops once the time is used up.
        // nullopt may therefore mean "not found in time".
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

// The same bus name and path always give the same number, so a number handed out earlier still
// fits when the element is read again.
std::uint64_t AccessibilityBus::State::remember(const Reference& element) {
    if (const auto found = numbers.find(element); found != numbers.end()) {
        return found->second;
    }
    const auto number = next++;
    objects[number] = element;
    numbers[element] = number;
    return number;
}

// A submenu's number is first swapped for its item's: if submenu 9 belongs to item 5, both lead to
// item 5's element. An unknown number gives null. The pointer refers into the map, where later
// insertions do not move it.
const Reference* AccessibilityBus::State::object(std::uint64_t number) const {
    if (const auto submenu = submenus.find(number); submenu != submenus.end()) {
        number = submenu->second;
    }
    const auto found = objects.find(number);
    return found == objects.end() ? nullptr : &found->second;
}

} // namespace vorlane::platform::x11
