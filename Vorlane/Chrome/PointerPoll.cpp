// The pointer poll's loop: tick, wait a period, repeat while the poll lives.
#include "Vorlane/Chrome/PointerPoll.h"

#include <utility>

namespace vorlane {

void PointerPoll::start(std::function<void()> tick) {
    if (isPolling()) {
        return;
    }
    loop_ = platform::spawn(*executor_, &PointerPoll::run, executor_,
                            std::weak_ptr<const int>(alive_), std::move(tick));
}

platform::Task<void> PointerPoll::run(platform::Executor* executor, std::weak_ptr<const int> poll,
                                      std::function<void()> tick) {
    const std::function<void()> held = std::move(tick);
    for (;;) {
        co_await platform::checkCancellation();
        if (poll.expired()) {
            co_return;
        }
        held();
        co_await platform::sleepFor(*executor, period);
    }
}

} // namespace vorlane
