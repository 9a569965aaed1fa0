// The raw-event reader: its thread, the check against our own windows, and the hand-over.
#include "Platform/X11/GlobalInputSource.h"

#include "Platform/Scheduling/Executor.h"
#include "Platform/X11/XcbConnection.h"

#include <unistd.h>

#include <vector>

namespace vorlane::platform::x11 {
namespace {

// How long one wait for an event may last, which bounds how long stopping takes.
constexpr int readIntervalMilliseconds = 100;

GlobalInputEvent::Kind kindOf(RawEvent::Kind kind) {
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
        break;
    }
    return GlobalInputEvent::Kind::motion;
}

} // namespace

std::shared_ptr<X11GlobalInputSource> X11GlobalInputSource::start(Executor& executor,
                                                                  const char* displayName) {
    auto connection = XcbConnection::open(displayName);
    if (!connection || !connection->selectRawInput()) {
        return nullptr;
    }
    std::shared_ptr<X11GlobalInputSource> source(
        new X11GlobalInputSource(executor, std::move(connection)));
    source->reader_ = std::thread(&X11GlobalInputSource::read, source.get(),
                                  std::weak_ptr<X11GlobalInputSource>(source));
    return source;
}

X11GlobalInputSource::X11GlobalInputSource(Executor& executor,
                                           std::unique_ptr<XcbConnection> connection)
    : executor_(&executor), connection_(std::move(connection)),
      ownPid_(static_cast<std::int32_t>(::getpid())) {}

X11GlobalInputSource::~X11GlobalInputSource() {
    stopping_ = true;
    if (reader_.joinable()) {
        reader_.join();
    }
}

void X11GlobalInputSource::read(std::weak_ptr<X11GlobalInputSource> self) {
    while (!stopping_) {
        const auto raw = connection_->nextRawEvent(readIntervalMilliseconds);
        if (!raw) {
            if (connection_->hasError()) {
                return;
            }
            continue;
        }
        GlobalInputEvent event;
        event.kind = kindOf(raw->kind);
        event.detail = raw->detail;
        event.time = raw->time;
        // The window the event goes to: the focus for keys, the window under the pointer for
        // the rest (and for keys when the focus follows the pointer).
        std::uint32_t target = 0;
        const bool key = raw->kind == RawEvent::Kind::keyDown || raw->kind == RawEvent::Kind::keyUp;
        if (key) {
            target = connection_->inputFocus();
        }
        if (!key || target == 0) {
            if (const auto pointer = connection_->pointer()) {
                if (!key) {
                    event.location = pointer->first;
                }
                target = target == 0 ? pointer->second : target;
            }
        }
        if (connection_->creatorPid(target) == ownPid_) {
            continue;
        }
        event.window = target;
        executor_->post([self, event] {
            if (const auto held = self.lock()) {
                held->dispatch(event);
            }
        });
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
    const std::uint64_t id = nextHandler_++;
    handlers_.emplace(id, std::move(handler));
    return makeRegistryToken<X11GlobalInputSource>(
        weak_from_this(), [id](X11GlobalInputSource& source) { source.handlers_.erase(id); });
}

} // namespace vorlane::platform::x11
