// The worker that owns the accessibility bus connection, and the reads it does there.
#include "Platform/X11/AccessibilityBus.h"

#include <atspi/atspi.h>

#include <chrono>
#include <future>
#include <map>

namespace vorlane::platform::x11 {

// Lives on the worker: the elements handed out, each holding a reference to its object.
struct AccessibilityBus::State {
    bool initialised = false;
    bool available = false;
    std::map<std::uint64_t, AtspiAccessible*> objects;
    std::map<AtspiAccessible*, std::uint64_t> numbers;
    std::uint64_t next = 1;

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
        }
        return available;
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

namespace {

int milliseconds(Duration timeout) {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(timeout).count());
}

// Depth-first search for the first descendant with the role, a few levels down at most.
AtspiAccessible* findRole(AtspiAccessible* node, AtspiRole role, int depth) {
    GError* error = nullptr;
    const gint count = atspi_accessible_get_child_count(node, &error);
    g_clear_error(&error);
    for (gint index = 0; index < count; ++index) {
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
        AtspiAccessible* found = depth > 0 ? findRole(child, role, depth - 1) : nullptr;
        g_object_unref(child);
        if (found) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

AccessibilityBus::AccessibilityBus() : state_(std::make_shared<State>()) {
    worker_ = std::thread(&AccessibilityBus::serve, this);
}

AccessibilityBus::~AccessibilityBus() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void AccessibilityBus::serve() {
    for (;;) {
        std::function<void(State&)> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
            if (stopping_) {
                break;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job(*state_);
    }
    // The objects go on the thread that made them.
    state_.reset();
}

bool AccessibilityBus::run(std::function<void(State&)> work, Duration timeout) {
    auto done = std::make_shared<std::promise<void>>();
    auto finished = done->get_future();
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back([work = std::move(work), done](State& state) {
            work(state);
            done->set_value();
        });
    }
    wake_.notify_all();
    return finished.wait_for(timeout) == std::future_status::ready;
}

std::optional<std::uint64_t> AccessibilityBus::menuBar(std::int32_t pid, Duration timeout) {
    const int bound = milliseconds(timeout);
    return ask<std::uint64_t>(
        [pid, bound](State& state, std::optional<std::uint64_t>& result) {
            if (!state.ready()) {
                return;
            }
            atspi_set_timeout(bound, bound);
            AtspiAccessible* desktop = atspi_get_desktop(0);
            GError* error = nullptr;
            const gint count = atspi_accessible_get_child_count(desktop, &error);
            g_clear_error(&error);
            for (gint index = 0; index < count && !result; ++index) {
                AtspiAccessible* application =
                    atspi_accessible_get_child_at_index(desktop, index, &error);
                g_clear_error(&error);
                if (!application) {
                    continue;
                }
                if (static_cast<std::int32_t>(
                        atspi_accessible_get_process_id(application, &error)) == pid) {
                    // Read every answer from the application: some toolkits keep no cache.
                    atspi_accessible_set_cache_mask(application, ATSPI_CACHE_NONE);
                    if (AtspiAccessible* bar = findRole(application, ATSPI_ROLE_MENU_BAR, 3)) {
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
            if (!object) {
                return;
            }
            GError* error = nullptr;
            const AtspiRole role = atspi_accessible_get_role(object, &error);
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
                // An item straight on the bar opens a menu; the rest are menu items.
                AtspiAccessible* parent = atspi_accessible_get_parent(object, &error);
                g_clear_error(&error);
                const bool onBar =
                    parent && atspi_accessible_get_role(parent, &error) == ATSPI_ROLE_MENU_BAR;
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
            if (!object) {
                return;
            }
            GError* error = nullptr;
            gchar* text = atspi_accessible_get_name(object, &error);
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
            if (!object) {
                return;
            }
            GError* error = nullptr;
            const gint count = atspi_accessible_get_child_count(object, &error);
            if (error) {
                g_clear_error(&error);
                return;
            }
            std::vector<std::uint64_t> numbers;
            for (gint index = 0; index < count; ++index) {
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
            if (!object) {
                return;
            }
            AtspiAction* action = atspi_accessible_get_action_iface(object);
            if (!action) {
                result = false;
                return;
            }
            GError* error = nullptr;
            const gint count = atspi_action_get_n_actions(action, &error);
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
            if (!object) {
                return;
            }
            AtspiStateSet* states = atspi_accessible_get_state_set(object);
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
            if (!object) {
                return;
            }
            AtspiAction* action = atspi_accessible_get_action_iface(object);
            if (!action) {
                return;
            }
            GError* error = nullptr;
            *result = atspi_action_do_action(action, 0, &error) && !error;
            g_clear_error(&error);
            g_object_unref(action);
        },
        timeout);
    return finished && *result;
}

} // namespace vorlane::platform::x11
