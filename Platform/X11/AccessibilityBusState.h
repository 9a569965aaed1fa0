// What the accessibility bus's worker keeps and the reads it does there: its connection to the
// bus, the elements it handed out, and the deadline of the call running now. For the files of
// AccessibilityBus only.
#pragma once

#include "Platform/X11/AccessibilityBus.h"

#include <chrono>
#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

typedef struct _GDBusConnection GDBusConnection;
typedef struct _GMainContext GMainContext;
typedef struct _GVariant GVariant;
typedef struct _GVariantType GVariantType;

namespace vorlane::platform::x11 {

namespace accessibility {

using Clock = std::chrono::steady_clock;
// An element's role (an accessibility::Role) as the bus sends it.
using Role = std::uint32_t;

// An element on the bus: the application's connection and the element's object path.
struct Reference {
    std::string bus;
    std::string path;
    auto operator<=>(const Reference&) const = default;
};

// The registry's root, whose children are the applications, and the message bus itself.
extern const Reference desktop;
extern const Reference busDaemon;
inline constexpr const char* actionInterface = "org.a11y.atspi.Action";
inline constexpr const char* propertiesInterface = "org.freedesktop.DBus.Properties";

// A span of time in whole milliseconds, as GIO takes time-outs: 0 for none left.
int milliseconds(Clock::duration left);

// The elements of an a(so) list, the null element left out.
std::vector<Reference> referencesIn(GVariant* list);

} // namespace accessibility

// Lives on the worker: its connection, the elements handed out, and the deadline of the call
// running now, which bounds each request it makes.
struct AccessibilityBus::State {
    GMainContext* context = nullptr;
    // Where the session names the accessibility bus, read once: an address given outright, or
    // the session bus, whose launcher of the accessibility bus tells it.
    std::optional<std::string> givenAddress;
    std::optional<std::string> sessionAddress;
    GDBusConnection* connection = nullptr;
    std::map<std::uint64_t, accessibility::Reference> objects;
    std::map<accessibility::Reference, std::uint64_t> numbers;
    // The stand-ins for GTK items' submenus, by number, each with its item's number, and back.
    std::map<std::uint64_t, std::uint64_t> submenus;
    std::map<std::uint64_t, std::uint64_t> submenuOf;
    std::uint64_t next = 1;
    accessibility::Clock::time_point deadline;

    ~State();

    // Connects on a call that needs the bus; whether it is connected. Where the session names
    // no bus (no session bus, as on a bare X server), every read answers none at once; a bus
    // that did not answer in time, or went away, is tried again on the next call.
    bool ready();
    // The accessibility bus's address as the session bus's launcher of it tells.
    std::string askedAddress(const std::string& session);
    // A message bus connection to `address`, made within what is left of the call: GIO's
    // connecting has no time-out of its own, so it is cancelled when the time is up.
    GDBusConnection* open(const std::string& address);

    // What is left of the call's time, in whole milliseconds.
    int left() const { return accessibility::milliseconds(deadline - accessibility::Clock::now()); }
    // A method call on the element, bounded by what is left of the call's time; none on an
    // error, a time-out or no time left. `refused`, when given, tells whether the element
    // answered with an error (rather than not in time).
    GVariant* call(const accessibility::Reference& target, const char* interface,
                   const char* method, GVariant* parameters, const GVariantType* replyType,
                   bool* refused = nullptr) const;
    GVariant* property(const accessibility::Reference& target, const char* interface,
                       const char* name, bool* refused = nullptr) const;

    std::optional<std::vector<accessibility::Reference>>
    childrenOf(const accessibility::Reference& element) const;
    std::optional<accessibility::Role> roleOf(const accessibility::Reference& element) const;
    // A request of a batch, and the batch sent at once: every request goes out before any
    // answer is waited for, each bounded by what is left of the call's time; an answer is none
    // on an error or a time-out. Parameters are consumed.
    struct Request {
        accessibility::Reference target;
        const char* interface;
        const char* method;
        GVariant* parameters;
        const GVariantType* replyType;
    };
    std::vector<GVariant*> callAll(const std::vector<Request>& requests) const;
    static std::optional<std::string> nameIn(GVariant* reply);
    static std::optional<bool> sensitiveIn(GVariant* reply);
    static std::optional<accessibility::Role> roleIn(GVariant* reply);
    static std::optional<std::vector<accessibility::Reference>> childrenIn(GVariant* reply);
    // Whether an element of the role, under a parent of that role, is a GTK item that opens a
    // submenu: a "menu" straight on the bar or in another menu (a menu of other toolkits hangs
    // under its item).
    static bool opensSubmenu(std::optional<accessibility::Role> role,
                             std::optional<accessibility::Role> parent);
    // The number of the stand-in for the submenu of the item numbered `item`.
    std::uint64_t submenuNumber(std::uint64_t item);
    bool isSubmenu(std::uint64_t number) const { return submenus.count(number) != 0; }

    std::optional<accessibility::Reference> parentOf(const accessibility::Reference& element) const;
    std::optional<std::int32_t> processOf(const std::string& bus) const;
    // Depth-first search for the first descendant with the role, a few levels down at most.
    std::optional<accessibility::Reference> findRole(const accessibility::Reference& node,
                                                     accessibility::Role role, int depth) const;

    std::uint64_t remember(const accessibility::Reference& element);
    // The element a number names; a submenu's stand-in names its item.
    const accessibility::Reference* object(std::uint64_t number) const;
};

} // namespace vorlane::platform::x11
