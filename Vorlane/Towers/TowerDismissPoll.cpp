// The dismiss poll's loop: tick, wait a period, repeat while the poll lives.
#include "Vorlane/Towers/TowerDismissPoll.h"

#include <utility>

namespace vorlane {

void TowerDismissPoll::start(std::function<void()> tick) {
    if (isRunning()) {
        return;
    }
    loop_ = platform::spawn(*executor_, &TowerDismissPoll::run, executor_,
                            std::weak_ptr<const int>(alive_), std::move(tick));
}

platform::Task<void> TowerDismissPoll::run(platform::Executor* executor,
                                           std::weak_ptr<const int> poll,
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
