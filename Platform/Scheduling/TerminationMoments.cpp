/*
 * Keeps one process-wide list of observers in the order they were added. Each announcement walks a
 * copy of it and checks every match against the live list just before calling it.
 */
#include "Platform/Scheduling/TerminationMoments.h"

#include "Platform/Scheduling/MainThread.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace vorlane::platform {

namespace {

struct Observer {
    std::uint64_t id = 0;
    TerminationMoment moment = TerminationMoment::willTerminate;
    std::function<void()> call;
};

struct Observers {
    std::vector<Observer> list;
    // Counts up and is not reused, so an old token cannot match a later observer.
    std::uint64_t nextID = 1;
};

Observers& observers() {
    static Observers shared;
    return shared;
}

bool stillObserving(std::uint64_t id) {
    const auto& list = observers().list;
    return std::any_of(list.begin(), list.end(),
                       [id](const Observer& held) { return held.id == id; });
}

// Has no destructor that disposes: dropping the token leaves its observer registered.
class ObserverToken final : public Disposable {
public:
    explicit ObserverToken(std::uint64_t id) : id_(id) {}
    void dispose() override {
        // Matches by id, not position, so a second dispose finds nothing and does no harm.
        std::erase_if(observers().list, [this](const Observer& held) { return held.id == id_; });
    }

private:
    std::uint64_t id_;
};

} // namespace

std::shared_ptr<Disposable> observeTermination(TerminationMoment moment,
                                               std::function<void()> observer) {
    assertMainThread("observeTermination");
    auto& shared = observers();
    const std::uint64_t id = shared.nextID++;
    shared.list.push_back(Observer{id, moment, std::move(observer)});
    return std::make_shared<ObserverToken>(id);
}

void announceTermination(TerminationMoment moment) {
    assertMainThread("announceTermination");
    // A copy: an observer may dispose itself or another, or add one, while it runs.
    const auto calling = observers().list;
    for (const auto& observer : calling) {
        // If the first observer disposes the second, the copy still holds the second, but its id
        // has left the live list and it is skipped.
        if (observer.moment == moment && observer.call && stillObserving(observer.id)) {
            observer.call();
        }
    }
}

} // namespace vorlane::platform
