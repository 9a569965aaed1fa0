// The raw-event reader: its thread, the check against our own windows, and the hand-over.
#include "Platform/X11/GlobalInputSource.h"

#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/X11/XcbConnection.h"
#include "Platform/X11/XcbRawInput.h"

#include <pthread.h>
#include <unistd.h>

#include <deque>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vorlane::platform::x11 {
namespace {

GlobalInputEvent::Kind kindOf(RawEvent::Kind kind) {
    // windowGone never becomes an event.
    switch (kind) {
    case RawEvent::Kind::keyDown:
        return GlobalInputEvent::Kind::keyDown;
    case RawEvent::Kind::keyUp:
        return GlobalInputEvent::Kind::keyUp;
    case RawEvent::Kind::buttonDown:
        return GlobalInputEvent::Kind::buttonDown;
    case RawEvent::Kind::buttonUp:
        return GlobalInputEvent::Kind::buttonUp;
    case RawEvent::Kind::motion:
    case RawEvent::Kind::windowGone:
        break;
    }
    return GlobalInputEvent::Kind::motion;
}

} // namespace

std::shared_ptr<X11GlobalInputSource> X11GlobalInputSource::start(Executor& executor,
                                                                  const char* displayName) {
    return std::shared_ptr<X11GlobalInputSource>(new X11GlobalInputSource(
        executor, displayName ? std::optional<std::string>(displayName) : std::nullopt));
}

X11GlobalInputSource::X11GlobalInputSource(Executor& executor,
                                           std::optional<std::string> displayName)
    : executor_(&executor), displayName_(std::move(displayName)),
      ownPid_(static_cast<std::int32_t>(::getpid())) {}

void X11GlobalInputSource::open() {
    if (std::exchange(openTried_, true)) {
        return;
    }
    auto connection = XcbConnection::open(displayName_ ? displayName_->c_str() : nullptr);
    if (!connection) {
        debugLog("desktop input: the display cannot be reached; global monitors stay silent");
        return;
    }
    auto rawInput = std::make_unique<XcbRawInput>(*connection);
    if (!rawInput->selectRawInput()) {
        debugLog("desktop input: the display has no XInput 2; global monitors stay silent");
        return;
    }
    connection_ = std::move(connection);
    rawInput_ = std::move(rawInput);
    reader_ = std::thread(&X11GlobalInputSource::read, this,
                          std::weak_ptr<X11GlobalInputSource>(weak_from_this()));
}

X11GlobalInputSource::~X11GlobalInputSource() {
    stopping_ = true;
    wake_.wake();
    if (reader_.joinable()) {
        reader_.join();
    }
}

namespace {

// Tells, for raw events in their order, where each went and whether that window is ours,
// without ever waiting on the server: each question is sent, and its answer collected on a
// later turn of the reader. Motion that comes while a question is out is folded into one event,
// and the owner of a window is asked once and remembered until the window is destroyed.
class RawEventResolver {
public:
    RawEventResolver(XcbConnection& connection, XcbRawInput& rawInput, std::int32_t ownPid)
        : connection_(connection), rawInput_(rawInput), ownPid_(ownPid) {}

    void add(const RawEvent& raw) {
        if (raw.kind == RawEvent::Kind::windowGone) {
            owners_.erase(raw.window);
            return;
        }
        // Only where the pointer is now is of use: one motion stands for a run of them.
        if (raw.kind == RawEvent::Kind::motion && !waiting_.empty() &&
            waiting_.back().kind == GlobalInputEvent::Kind::motion &&
            (waiting_.size() > 1 || stage_ == Stage::idle)) {
            waiting_.back().time = raw.time;
            return;
        }
        GlobalInputEvent event;
        event.kind = kindOf(raw.kind);
        event.detail = raw.detail;
        event.time = raw.time;
        waiting_.push_back(event);
    }

    // Collects what has come and asks the next question; calls `deliver` for each event whose
    // window is known and not ours. Whether anything moved on.
    bool advance(const std::function<void(const GlobalInputEvent&)>& deliver) {
        bool moved = false;
        while (!waiting_.empty()) {
            const Progress progress = step(waiting_.front());
            if (progress == Progress::waiting) {
                break;
            }
            moved = true;
            if (progress == Progress::done) {
                const auto event = waiting_.front();
                waiting_.pop_front();
                stage_ = Stage::idle;
                const auto owner = owners_.find(event.window);
                if (owner == owners_.end() || owner->second != ownPid_) {
                    deliver(event);
                }
            }
        }
        return moved;
    }

private:
    enum class Stage { idle, focus, pointer, owner };
    enum class Progress { waiting, moved, done };

    Progress step(GlobalInputEvent& event) {
        const bool key = event.kind == GlobalInputEvent::Kind::keyDown ||
                         event.kind == GlobalInputEvent::Kind::keyUp;
        switch (stage_) {
        case Stage::idle:
            // The window the event goes to: the focus for keys, the window under the pointer for
            // the rest (and for keys when the focus follows the pointer).
            if (key) {
                stage_ = Stage::focus;
                question_ = rawInput_.askFocus();
            } else {
                askPointer(connection_.root());
            }
            return Progress::moved;
        case Stage::focus: {
            const auto answer = rawInput_.focusAnswer(question_);
            if (!answer) {
                return Progress::waiting;
            }
            event.window = answer->value_or(0);
            if (event.window == 0) {
                askPointer(connection_.root());
                return Progress::moved;
            }
            return askOwner(event);
        }
        case Stage::pointer: {
            const auto answer = rawInput_.pointerAnswer(question_);
            if (!answer) {
                return Progress::waiting;
            }
            if (!*answer) {
                // The window went while the pointer was followed down: the deepest one known.
                return askOwner(event);
            }
            if (!key && asked_ == connection_.root()) {
                event.location = (*answer)->location;
            }
            if ((*answer)->child != 0) {
                event.window = (*answer)->child;
                askPointer((*answer)->child);
                return Progress::moved;
            }
            return askOwner(event);
        }
        case Stage::owner: {
            const auto answer = rawInput_.creatorPidAnswer(question_);
            if (!answer) {
                return Progress::waiting;
            }
            owners_[event.window] = answer->value_or(0);
            return Progress::done;
        }
        }
        return Progress::done;
    }

    void askPointer(WindowID window) {
        stage_ = Stage::pointer;
        asked_ = window;
        question_ = rawInput_.askPointer(window);
    }

    Progress askOwner(const GlobalInputEvent& event) {
        if (event.window == 0 || owners_.count(event.window) != 0) {
            return Progress::done;
        }
        // Remembered until the window is destroyed, so it is asked once.
        rawInput_.followDestruction(event.window);
        stage_ = Stage::owner;
        question_ = rawInput_.askCreatorPid(event.window);
        return Progress::moved;
    }

    XcbConnection& connection_;
    XcbRawInput& rawInput_;
    std::int32_t ownPid_;
    // In arrival order; the first is being resolved.
    std::deque<GlobalInputEvent> waiting_;
    Stage stage_ = Stage::idle;
    Question question_;
    WindowID asked_ = 0;
    // The creating process of each window met, 0 when the server cannot tell.
    std::unordered_map<WindowID, std::int32_t> owners_;
};

} // namespace

void X11GlobalInputSource::read(std::weak_ptr<X11GlobalInputSource> self) {
    pthread_setname_np(pthread_self(), "desktop-input");
    RawEventResolver resolver(*connection_, *rawInput_, ownPid_);
    const auto deliver = [&](const GlobalInputEvent& event) {
        executor_->post([self, event] {
            if (const auto held = self.lock()) {
                held->dispatch(event);
            }
        });
    };
    while (!stopping_) {
        bool busy = false;
        while (const auto raw = rawInput_->pollRawEvent(true)) {
            resolver.add(*raw);
            busy = true;
        }
        busy = resolver.advance(deliver) || busy;
        if (connection_->hasError()) {
            return;
        }
        if (busy) {
            continue;
        }
        // Collecting a reply may have read events into xcb's queue, where the descriptor does
        // not show them.
        if (const auto raw = rawInput_->pollRawEvent(false)) {
            resolver.add(*raw);
            continue;
        }
        // Nothing is due until the server sends something or the source stops.
        wake_.wait(connection_->fileDescriptor());
    }
}

void X11GlobalInputSource::dispatch(const GlobalInputEvent& event) {
    // A handler may dispose its own or another token; call the ones present when it came.
    std::vector<std::uint64_t> ids;
    for (const auto& [id, handler] : handlers_) {
        ids.push_back(id);
    }
    for (const auto id : ids) {
        const auto found = handlers_.find(id);
        if (found != handlers_.end()) {
            const auto handler = found->second;
            handler(event);
        }
    }
}

std::shared_ptr<Disposable>
X11GlobalInputSource::subscribe(std::function<void(const GlobalInputEvent&)> handler) {
    open();
    const std::uint64_t id = nextHandler_++;
    handlers_.emplace(id, std::move(handler));
    return makeRegistryToken<X11GlobalInputSource>(
        weak_from_this(), [id](X11GlobalInputSource& source) { source.handlers_.erase(id); });
}

} // namespace vorlane::platform::x11
