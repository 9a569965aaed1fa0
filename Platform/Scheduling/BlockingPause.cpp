// The pause that really sleeps.
#include "Platform/Scheduling/BlockingPause.h"

#include <thread>

namespace vorlane::platform {
namespace {

// Blocks the calling thread for a positive duration, through one stateless object that all callers
// share.
class ThreadPause final : public BlockingPause {
public:
    void pause(Duration duration) override {
        if (duration > Duration::zero()) {
            std::this_thread::sleep_for(duration);
        }
    }
};

} // namespace

std::shared_ptr<BlockingPause> threadPause() {
    // Built on the first call, once even when threads race here.
    static const auto shared = std::make_shared<ThreadPause>();
    return shared;
}

} // namespace vorlane::platform
