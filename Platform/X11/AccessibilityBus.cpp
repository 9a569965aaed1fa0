// The worker that has the accessibility bus library and turns its connections, and the reads it
// does there.
#include "Platform/X11/AccessibilityBus.h"

#include <atspi/atspi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <future>
#include <limits>
#include <map>
#include <mutex>

namespace vorlane::platform::x11 {

namespace {

using Clock = std::chrono::steady_clock;

// How long a reader that stops waits for its worker past the running call's time-out before it
// leaves the worker behind.
constexpr auto stopGrace = std::chrono::seconds(1);

// The context the library's connections are attached to, turned only by the worker that has the
// library. The library keeps the context it is given for the rest of the process, so there is
// one, made once and never freed.
GMainContext* libraryContext() {
    static GMainContext* const context = g_main_context_new();
    return context;
}

// Which worker has the library: one at a time, the next once the last has let it go. Never
// destroyed: a worker left behind may still hold it as the program ends.
struct Turn {
    std::mutex mutex;
    std::condition_variable released;
    bool taken = false;
};

Turn& turn() {
    static Turn* const shared = new Turn;
    return *shared;
}

int milliseconds(Duration timeout) {
    const auto count = std::chrono::duration_cast<std::chrono::milliseconds>(timeout).count();
    return static_cast<int>(std::clamp<std::int64_t>(count, 0, std::numeric_limits<int>::max()));
}

} // namespace

// Lives on the worker: the elements handed out, each holding a reference to its object, and the
// deadline of the call running now.
struct AccessibilityBus::State {
    bool initialised = false;
    bool available = false;
    std::map<std::uint64_t, AtspiAccessible*> objects;
    std::map<AtspiAccessible*, std::uint64_t> numbers;
    std::uint64_t next = 1;
    Clock::time_point deadline;

    ~State() {
        for (auto& [number, object] : objects) {
            g_object_unref(object);
        }
    }
    bool ready() {
        if (!initialised) {
            initialised = true;
            // atspi_init answers 2 when it reaches no accessibility bus (no session bus, as on a
            // bare X server), and any later call then ends the process; 1 means someone in this
            // process initialised it already, which says nothing about the bus.
            const int status = atspi_init();
            available = status == 0 || (status == 1 && atspi_get_a11y_bus() != nullptr);
            if (available) {
                // atspi_init attaches the bus connection to the default context, which the
                // program's main loop turns: it would dispatch the library's messages on the main
                // thread while this worker uses the library, and the two then wait for each other.
                atspi_set_main_context(libraryContext());
                atspi_dbus_connection_setup_with_g_main(atspi_get_a11y_bus(), libraryContext());
            }
        }
        return available;
    }
    // Bounds the library's next calls by what is left of the caller's wait; whether any is left.
    // The library's wait for an answer that never comes can run to twice the time-out it is
    // given (a call given 0.4 s took 0.79 s), so it is given half of what is left. No grace for
    // applications that have just started: they answer in time or not at all.
    bool bound() const {
        const auto left = deadline - Clock::now();
        if (left <= Duration::zero()) {
            return false;
        }
        atspi_set_timeout(std::max(milliseconds(left / 2), 1), -1);
        return true;
    }
    // The library opens a connection of its own to an application on the first call that reaches
    // it and attaches that one to the default context too, whatever context it was given: moved
    // here after each call that may have opened it, so the main loop never dispatches it.
    static void settle(AtspiAccessible* object) {
        AtspiApplication* application = object ? object->parent.app : nullptr;
        if (application && application->bus) {
            atspi_dbus_connection_setup_with_g_main(application->bus, libraryContext());
        }
    }
    // The number of an object; takes over the caller's reference.
    std::uint64_t remember(AtspiAccessible* object) {
        if (const auto found = numbers.find(object); found != numbers.end()) {
            g_object_unref(object);
            return found->second;
        }
        const auto number = next++;
        objects[number] = object;
        numbers[object] = number;
        return number;
    }
    AtspiAccessible* object(std::uint64_t number) const {
        const auto found = objects.find(number);
        return found == objects.end() ? nullptr : found->second;
    }
};

// Shared by the reader and its worker thread, which holds it while it runs, so a worker left
// behind by its reader still has it.
struct AccessibilityBus::Worker {
    struct Job {
        std::function<void(State&)> work;
        Clock::time_point deadline;
    };

    std::mutex mutex;
    std::deque<Job> jobs;
    std::atomic<bool> stopping = false;
    // The deadline of the job running now.
    std::optional<Clock::time_point> busyUntil;
    std::promise<void> ended;
    std::future<void> endedFuture = ended.get_future();

    void serve();
    // Turns the library's context between calls, so its connections are read and its deferred
    // work done here; a queued call or a stop wakes it.
    void serveCalls(State& state);
};

void AccessibilityBus::Worker::serve() {
    {
        std::unique_lock lock(turn().mutex);
        turn().released.wait(lock, [&] { return !turn().taken || stopping; });
        if (stopping) {
            ended.set_value();
            return;
        }
        turn().taken = true;
    }
    GMainContext* context = libraryContext();
    g_main_context_push_thread_default(context);
    {
        State state;
        serveCalls(state);
        // The objects go on the thread that made them, while it has the library.
    }
    g_main_context_pop_thread_default(context);
    {
        std::lock_guard lock(turn().mutex);
        turn().taken = false;
    }
    turn().released.notify_all();
    ended.set_value();
}

void AccessibilityBus::Worker::serveCalls(State& state) {
    for (;;) {
        std::optional<Job> job;
        {
            std::lock_guard lock(mutex);
            if (stopping) {
                return;
            }
            if (!jobs.empty()) {
                job = std::move(jobs.front());
                jobs.pop_front();
                busyUntil = job->deadline;
            }
        }
        if (!job) {
            g_main_context_iteration(libraryContext(), TRUE);
            continue;
        }
        // A caller that gave up before the worker came to its call asks nothing more.
        if (Clock::now() < job->deadline) {
            state.deadline = job->deadline;
            job->work(state);
        }
        job.reset();
        std::lock_guard lock(mutex);
        busyUntil.reset();
    }
}

namespace {

// Depth-first search for the first descendant with the role, a few levels down at most.
AtspiAccessible* findRole(const AccessibilityBus::State& state, AtspiAccessible* node,
                          AtspiRole role, int depth) {
    if (!state.bound()) {
        return nullptr;
    }
    GError* error = nullptr;
    const gint count = atspi_accessible_get_child_count(node, &error);
    AccessibilityBus::State::settle(node);
    g_clear_error(&error);
    for (gint index = 0; index < count && state.bound(); ++index) {
        AtspiAccessible* child = atspi_accessible_get_child_at_index(node, index, &error);
        g_clear_error(&error);
        if (!child) {
            continue;
        }
        if (atspi_accessible_get_role(child, &error) == role) {
            g_clear_error(&error);
            return child;
        }
        g_clear_error(&error);
        AtspiAccessible* found = depth > 0 ? findRole(state, child, role, depth - 1) : nullptr;
        g_object_unref(child);
        if (found) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

AccessibilityBus::AccessibilityBus() : worker_(std::make_shared<Worker>()) {
    thread_ = std::thread([worker = worker_] { worker->serve(); });
}

AccessibilityBus::~AccessibilityBus() {
    std::optional<Clock::time_point> busyUntil;
    {
        std::lock_guard lock(worker_->mutex);
        worker_->stopping = true;
        busyUntil = worker_->busyUntil;
    }
    // A worker still waiting for its turn hears it as well as one turning the context.
    { std::lock_guard lock(turn().mutex); }
    turn().released.notify_all();
    g_main_context_wakeup(libraryContext());
    const auto now = Clock::now();
    const auto limit = std::max(now, busyUntil.value_or(now)) + stopGrace;
    if (worker_->endedFuture.wait_until(limit) == std::future_status::ready) {
        thread_.join();
    } else {
        thread_.detach();
    }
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
    g_main_context_wakeup(libraryContext());
    if (finished.wait_until(deadline) != std::future_status::ready) {
        return false;
    }
    // A call dropped unrun (the worker stopped) leaves its promise broken.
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
            if (!state.ready() || !state.bound()) {
                return;
            }
            AtspiAccessible* desktop = atspi_get_desktop(0);
            GError* error = nullptr;
            const gint count = atspi_accessible_get_child_count(desktop, &error);
            g_clear_error(&error);
            for (gint index = 0; index < count && !result && state.bound(); ++index) {
                AtspiAccessible* application =
                    atspi_accessible_get_child_at_index(desktop, index, &error);
                g_clear_error(&error);
                if (!application) {
                    continue;
                }
                State::settle(application);
                if (static_cast<std::int32_t>(
                        atspi_accessible_get_process_id(application, &error)) == pid) {
                    // Read every answer from the application (some toolkits keep no cache), but
                    // its elements' states: the library fills its cache of an application from
                    // one answer holding all its elements and checks each one's states as it
                    // goes, and were they not cached, that check would ask the application from
                    // inside the library's own dispatch of the connection, which then waits for
                    // itself for good (GTK applications' answers do that). Where the bar needs
                    // states, they are read afresh (enabled()).
                    atspi_accessible_set_cache_mask(application, ATSPI_CACHE_STATES);
                    if (AtspiAccessible* bar =
                            findRole(state, application, ATSPI_ROLE_MENU_BAR, 3)) {
                        result = state.remember(bar);
                    }
                }
                g_clear_error(&error);
                g_object_unref(application);
            }
            g_object_unref(desktop);
        },
        timeout);
}

std::optional<std::string> AccessibilityBus::role(std::uint64_t element, Duration timeout) {
    return ask<std::string>(
        [element](State& state, std::optional<std::string>& result) {
            AtspiAccessible* object = state.object(element);
            if (!object || !state.bound()) {
                return;
            }
            GError* error = nullptr;
            const AtspiRole role = atspi_accessible_get_role(object, &error);
            State::settle(object);
            if (error) {
                g_clear_error(&error);
                return;
            }
            switch (role) {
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
                if (!state.bound()) {
                    return;
                }
                // An item straight on the bar opens a menu; the rest are menu items.
                AtspiAccessible* parent = atspi_accessible_get_parent(object, &error);
                g_clear_error(&error);
                const bool onBar = parent && state.bound() &&
                                   atspi_accessible_get_role(parent, &error) == ATSPI_ROLE_MENU_BAR;
                g_clear_error(&error);
                if (parent) {
                    g_object_unref(parent);
                }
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
            AtspiAccessible* object = state.object(element);
            if (!object || !state.bound()) {
                return;
            }
            GError* error = nullptr;
            gchar* text = atspi_accessible_get_name(object, &error);
            State::settle(object);
            if (!error && text) {
                result = std::string(text);
            }
            g_clear_error(&error);
            g_free(text);
        },
        timeout);
}

std::optional<std::vector<std::uint64_t>> AccessibilityBus::children(std::uint64_t element,
                                                                     Duration timeout) {
    return ask<std::vector<std::uint64_t>>(
        [element](State& state, std::optional<std::vector<std::uint64_t>>& result) {
            AtspiAccessible* object = state.object(element);
            if (!object || !state.bound()) {
                return;
            }
            GError* error = nullptr;
            const gint count = atspi_accessible_get_child_count(object, &error);
            State::settle(object);
            if (error) {
                g_clear_error(&error);
                return;
            }
            std::vector<std::uint64_t> numbers;
            for (gint index = 0; index < count; ++index) {
                // Children the time left no longer covers make the answer unreadable, not short.
                if (!state.bound()) {
                    return;
                }
                AtspiAccessible* child = atspi_accessible_get_child_at_index(object, index, &error);
                g_clear_error(&error);
                if (child) {
                    numbers.push_back(state.remember(child));
                }
            }
            result = std::move(numbers);
        },
        timeout);
}

std::optional<bool> AccessibilityBus::pressable(std::uint64_t element, Duration timeout) {
    return ask<bool>(
        [element](State& state, std::optional<bool>& result) {
            AtspiAccessible* object = state.object(element);
            if (!object || !state.bound()) {
                return;
            }
            AtspiAction* action = atspi_accessible_get_action_iface(object);
            if (!action) {
                result = false;
                return;
            }
            GError* error = nullptr;
            const gint count = atspi_action_get_n_actions(action, &error);
            State::settle(object);
            result = !error && count > 0;
            g_clear_error(&error);
            g_object_unref(action);
        },
        timeout);
}

std::optional<bool> AccessibilityBus::enabled(std::uint64_t element, Duration timeout) {
    return ask<bool>(
        [element](State& state, std::optional<bool>& result) {
            AtspiAccessible* object = state.object(element);
            if (!object || !state.bound()) {
                return;
            }
            // The library caches states (see menuBar): they are asked for again, so the answer
            // is the one of now.
            atspi_accessible_clear_cache(object);
            AtspiStateSet* states = atspi_accessible_get_state_set(object);
            State::settle(object);
            if (!states) {
                return;
            }
            result = atspi_state_set_contains(states, ATSPI_STATE_SENSITIVE) != FALSE;
            g_object_unref(states);
        },
        timeout);
}

bool AccessibilityBus::press(std::uint64_t element, Duration timeout) {
    auto result = std::make_shared<bool>(false);
    const bool finished = run(
        [result, element](State& state) {
            AtspiAccessible* object = state.object(element);
            if (!object || !state.bound()) {
                return;
            }
            AtspiAction* action = atspi_accessible_get_action_iface(object);
            if (!action) {
                return;
            }
            GError* error = nullptr;
            *result = atspi_action_do_action(action, 0, &error) && !error;
            State::settle(object);
            g_clear_error(&error);
            g_object_unref(action);
        },
        timeout);
    return finished && *result;
}

} // namespace vorlane::platform::x11
