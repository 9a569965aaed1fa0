// A blocking pause that never sleeps: it adds each pause to its virtual time, remembers it, and
// runs the test's hook, so a test can change what the next read sees while "time passes".
#pragma once

#include "Platform/Scheduling/BlockingPause.h"

#include <functional>
#include <vector>

namespace vorlane::test_support {

class RecordingPause final : public platform::BlockingPause {
public:
    void pause(platform::Duration duration) override {
        pauses.push_back(duration);
        elapsed += duration;
        if (onPause) {
            onPause();
        }
    }

    std::vector<platform::Duration> pauses;
    platform::Duration elapsed{0};
    std::function<void()> onPause;
};

} // namespace vorlane::test_support
