// The thread that serves every X11 window stream, what it does each turn, and the streams'
// handles.
#include "Platform/X11/X11WindowStream.h"

#include "Platform/X11/XcbConnection.h"
#include "Platform/X11/XcbPictures.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace vorlane::platform::x11 {

using Clock = std::chrono::steady_clock;

struct X11StreamHub::Shared {
    struct Entry {
        std::uint32_t frame = 0;
        std::uint32_t window = 0;
        WindowStreamSettings settings;
        std::shared_ptr<FrameSink> sink;
        Clock::duration interval{};
        Clock::time_point due;
    };

    std::optional<std::string> displayName;
    std::shared_ptr<const DoubtedWindows> doubted;

    std::mutex lock;
    std::condition_variable changed;
    std::map<std::uint64_t, Entry> entries;
    // The streams whose frame the thread is taking now.
    std::set<std::uint64_t> serving;
    std::uint64_t nextID = 1;
    bool stopping = false;
    // Whether the thread is in its loop; once it is not, `thread` has only to be joined.
    bool running = false;
    // Main thread only.
    std::thread thread;

    void run();
};

namespace {

// One stream's turn, copied out of the entry so that the picture is read without the lock.
struct Turn {
    std::uint64_t id = 0;
    std::uint32_t frame = 0;
    std::uint32_t window = 0;
    WindowStreamSettings settings;
    std::shared_ptr<FrameSink> sink;
};

void takeFrames(X11StreamHub::Shared& shared, XcbConnection& connection, XcbPictures& pictures,
                const std::vector<Turn>& turns) {
    // Nothing is selected on this connection; what reaches its queue (errors of requests that
    // are not waited for) is let go of.
    while (connection.pollEvent()) {
    }
    // Every due window's place in one exchange with the server.
    std::vector<WindowID> asked;
    asked.reserve(turns.size() * 2);
    for (const Turn& turn : turns) {
        asked.push_back(turn.frame);
        asked.push_back(turn.window);
    }
    const auto placed = connection.placements(asked);
    for (std::size_t index = 0; index < turns.size(); ++index) {
        const Turn& turn = turns[index];
        const auto& outer = placed[index * 2];
        const auto& inner = placed[index * 2 + 1];
        // An unmapped window (minimized, on another desktop, closed) has no picture this turn,
        // nor has one whose picture still holds what covered it.
        if (!outer || !inner || !outer->viewable ||
            (shared.doubted && shared.doubted->contains(turn.frame))) {
            continue;
        }
        {
            // A stream stopped since the turn began wants no picture.
            const std::lock_guard<std::mutex> held(shared.lock);
            if (!shared.entries.contains(turn.id) || shared.stopping) {
                continue;
            }
        }
        const Rect area{Point{inner->rect.origin.x - outer->rect.origin.x,
                              inner->rect.origin.y - outer->rect.origin.y},
                        inner->rect.size};
        auto image = pictures.captureTopLevel(turn.frame, area, outer->depth != 32);
        if (image) {
            turn.sink->offer(
                fittedImage(std::move(*image), turn.settings.width, turn.settings.height));
        }
    }
}

class HubStream final : public WindowStream {
public:
    HubStream(std::shared_ptr<X11StreamHub::Shared> shared, std::uint64_t id)
        : shared_(std::move(shared)), id_(id) {}

    ~HubStream() override {
        std::unique_lock<std::mutex> held(shared_->lock);
        remove();
        // Once this returns no picture of this stream is being read.
        shared_->changed.wait(held, [&] { return !shared_->serving.contains(id_); });
    }

    void requestStop() override {
        const std::lock_guard<std::mutex> held(shared_->lock);
        remove();
    }

    bool hasEnded() const override {
        const std::lock_guard<std::mutex> held(shared_->lock);
        return !shared_->entries.contains(id_) && !shared_->serving.contains(id_);
    }

private:
    // Under the lock.
    void remove() {
        if (shared_->entries.erase(id_) != 0) {
            shared_->changed.notify_all();
        }
    }

    std::shared_ptr<X11StreamHub::Shared> shared_;
    std::uint64_t id_;
};

} // namespace

void X11StreamHub::Shared::run() {
    auto connection = XcbConnection::open(displayName ? displayName->c_str() : nullptr);
    std::unique_ptr<XcbPictures> pictures;
    if (connection) {
        pictures = std::make_unique<XcbPictures>(*connection);
    }
    std::unique_lock<std::mutex> held(lock);
    while (!stopping && !entries.empty()) {
        if (!connection || connection->hasError()) {
            // No frames; the thread waits for its streams to go.
            changed.wait(held, [&] { return stopping || entries.empty(); });
            continue;
        }
        const auto now = Clock::now();
        std::vector<Turn> turns;
        auto next = Clock::time_point::max();
        for (auto& [id, entry] : entries) {
            if (entry.due <= now) {
                turns.push_back(Turn{id, entry.frame, entry.window, entry.settings, entry.sink});
                // A turn comes once the interval has passed since the last one began.
                entry.due = now + entry.interval;
                serving.insert(id);
            }
            next = std::min(next, entry.due);
        }
        if (turns.empty()) {
            changed.wait_until(held, next);
            continue;
        }
        held.unlock();
        takeFrames(*this, *connection, *pictures, turns);
        held.lock();
        serving.clear();
        changed.notify_all();
    }
    running = false;
    changed.notify_all();
    held.unlock();
    // The connection closes as the thread ends: a desktop that streams nothing holds none.
}

X11StreamHub::X11StreamHub(std::optional<std::string> displayName,
                           std::shared_ptr<const DoubtedWindows> doubted)
    : shared_(std::make_shared<Shared>()) {
    shared_->displayName = std::move(displayName);
    shared_->doubted = std::move(doubted);
}

X11StreamHub::~X11StreamHub() {
    {
        const std::lock_guard<std::mutex> held(shared_->lock);
        shared_->stopping = true;
        shared_->changed.notify_all();
    }
    if (shared_->thread.joinable()) {
        shared_->thread.join();
    }
}

std::unique_ptr<WindowStream> X11StreamHub::start(std::uint32_t frame, std::uint32_t window,
                                                  WindowStreamSettings settings,
                                                  std::shared_ptr<FrameSink> sink) {
    Shared::Entry entry;
    entry.frame = frame;
    entry.window = window;
    entry.settings = settings;
    entry.sink = std::move(sink);
    entry.interval = std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) /
                     (settings.framesPerSecond > 0 ? settings.framesPerSecond : 1);
    entry.due = Clock::now();
    std::uint64_t id = 0;
    bool starts = false;
    {
        const std::lock_guard<std::mutex> held(shared_->lock);
        id = shared_->nextID++;
        shared_->entries.emplace(id, std::move(entry));
        starts = !shared_->running;
        shared_->running = true;
        shared_->changed.notify_all();
    }
    if (starts) {
        // The thread before, if any, has left its loop and only closes its connection.
        if (shared_->thread.joinable()) {
            shared_->thread.join();
        }
        shared_->thread = std::thread([shared = shared_.get()] { shared->run(); });
    }
    return std::make_unique<HubStream>(shared_, id);
}

std::size_t X11StreamHub::streamCount() const {
    const std::lock_guard<std::mutex> held(shared_->lock);
    return shared_->entries.size();
}

bool X11StreamHub::threadRuns() const {
    const std::lock_guard<std::mutex> held(shared_->lock);
    return shared_->running;
}

} // namespace vorlane::platform::x11
