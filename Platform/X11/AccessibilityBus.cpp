// The accessibility bus's worker thread and the calls that queue for it; what the worker keeps
// and reads is in AccessibilityBusState, the menu bar's walk in AccessibilityMenuBarWalk.
#include "Platform/X11/AccessibilityBusState.h"

#include <atspi/atspi-constants.h>
#include <gio/gio.h>

#include <pthread.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <future>
#include <mutex>
#include <utility>

namespace vorlane::platform::x11 {

namespace {

using accessibility::actionInterface;
using accessibility::Clock;
using accessibility::desktop;
using accessibility::Reference;
using accessibility::Role;

} // namespace

// The queue shared by the callers and the thread. `mutex` guards `jobs` and `stopping`; the
// context needs no lock to be woken. Both the bus and the thread hold a share of it.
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

// Takes one job at a time in the order queued and runs it on this thread, so State is touched by
// no other thread and needs no lock.
void AccessibilityBus::Worker::serve() {
    pthread_setname_np(pthread_self(), "a11y-bus");
    // GIO delivers asynchronous results to the context that was the thread's default when the
    // operation began; without this they would go to the program's main loop.
    g_main_context_push_thread_default(context);
    {
        // The inner block destroys State while the context is still this thread's default.
        State state;
        state.context = context;
        for (;;) {
            std::optional<Job> job;
            {
                // The lock covers only the look at the queue, not the work, so callers can queue
                // more while a slow application is being asked.
                std::lock_guard lock(mutex);
                // Looked at before the queue, so a stop leaves the waiting jobs unrun.
                if (stopping) {
                    break;
                }
                if (!jobs.empty()) {
                    job = std::move(jobs.front());
                    jobs.pop_front();
                }
            }
            if (!job) {
                // Blocks until something happens on the context. A wake-up sent between the look
                // at the queue and this call is not lost: GLib then makes the next iteration
                // return at once. GIO's own events end the wait too, hence the fresh look at the
                // queue.
                g_main_context_iteration(context, TRUE);
                continue;
            }
            // A caller that gave up before the worker came to its call asks nothing more.
            if (Clock::now() < job->deadline) {
                // The deadline was fixed when the call was queued, so waiting counts against it: a
                // call given 200 ms that queued for 150 has 50 left for its requests.
                state.deadline = job->deadline;
                job->work(state);
            }
        }
    }
    g_main_context_pop_thread_default(context);
}

AccessibilityBus::AccessibilityBus() : worker_(std::make_shared<Worker>()) {
    // Started in the body, once `worker_` is set; the lambda keeps its own share of it.
    thread_ = std::thread([worker = worker_] { worker->serve(); });
}

AccessibilityBus::~AccessibilityBus() {
    {
        std::lock_guard lock(worker_->mutex);
        worker_->stopping = true;
    }
    // An idle worker sleeps in its context and would not see `stopping` without this, and the join
    // would not return.
    g_main_context_wakeup(worker_->context);
    thread_.join();
}

bool AccessibilityBus::run(std::function<void(State&)> work, Duration timeout) {
    // The job shares the promise, so one that finishes after the caller gave up still has
    // something to set.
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
    // The work may still be running after this return, so it must not refer to the caller's stack;
    // ask() and press() share their answers with it for that reason.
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
            // A list of applications that cannot be read counts as empty, and the answer is then
            // absent.
            for (const auto& application :
                 state.childrenOf(desktop).value_or(std::vector<Reference>{})) {
                if (state.processOf(application.bus) != pid) {
                    continue;
                }
                // An entry of the right process without a menu bar does not end the search, as a
                // later entry may belong to the same process.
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
            // This has to come first: a submenu's number leads to the same object as the item it
            // belongs to, which would otherwise be told as an item again.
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
                // A GTK "menu" can be an item or a real menu, and its parent's role decides.
                // Straight under the menu bar it is a bar item, under another parent that makes it
                // open a submenu it is a menu item.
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
                // When the parent cannot be read, the element is taken as an ordinary menu item.
                const bool onBar = parent && state.roleOf(*parent) == ATSPI_ROLE_MENU_BAR;
                result = onBar ? "AXMenuBarItem" : "AXMenuItem";
                break;
            }
            case ATSPI_ROLE_SEPARATOR:
                result = "AXMenuItem";
                break;
            default:
                // The element answered with a role the bar has no name for; an absent result means
                // that the role could not be read.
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
            // g_variant_get_string() accepts only string types, so any other type leaves the name
            // absent. The text is copied before the variant is released; an empty name is an
            // answer, not an absence.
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
            // An element without children gives an empty list; only a failed read is absent.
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
            // A count of another type is read as no action, so the element is told as not
            // pressable rather than unreadable.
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
            // Points into the memory of `words`, so the bit has to be tested before the variants
            // are released.
            const auto* bits =
                static_cast<const guint32*>(g_variant_get_fixed_array(words, &count, 4));
            const auto state32 = static_cast<gsize>(ATSPI_STATE_SENSITIVE);
            // State 40, for instance, would be bit 8 of word 1. The bound is tested first, so a
            // reply with too few words reads as not enabled.
            result = state32 / 32 < count && (bits[state32 / 32] & (1u << (state32 % 32))) != 0;
            g_variant_unref(words);
            g_variant_unref(reply);
        },
        timeout);
}

bool AccessibilityBus::press(std::uint64_t element, Duration timeout) {
    // Shared with the work, which may still write it after this call has timed out.
    auto result = std::make_shared<bool>(false);
    const bool finished = run(
        [result, element](State& state) {
            const Reference* object = state.object(element);
            if (!object) {
                return;
            }
            // Action 0 is the first the element offers; pressable() asks for at least one.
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
    // The flag is read only once the work has finished, as the worker could still be writing it.
    // False after a time-out does not prove that nothing was pressed: the request may already have
    // reached the application.
    return finished && *result;
}

} // namespace vorlane::platform::x11
