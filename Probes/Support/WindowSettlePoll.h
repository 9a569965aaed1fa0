// Reads a value until two reads in a row agree: a window that is still moving, resizing or
// retitling after a request answers its settled value, or the last one seen once the bound is
// spent. The wait between reads is the caller's, so a probe sleeps through its executor and a
// test steps virtual time.
#pragma once

#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"

#include <functional>
#include <optional>
#include <stdexcept>

namespace vorlane {

class WindowSettlePoll final {
public:
    WindowSettlePoll() = delete;

    // Absent initial: absent, with no wait and no read. Otherwise at most `maxPolls` rounds of
    // one wait then one read: a failed read answers the last value seen, a read equal to the
    // last value answers it, anything else becomes the last value. After the last round the
    // last value. 0 rounds answer `initial` at once. A negative `maxPolls` is the caller's
    // mistake: the task fails with std::invalid_argument before anything is waited for or read.
    template <class T>
    static platform::Task<std::optional<T>> poll(std::optional<T> initial, int maxPolls,
                                                 std::function<std::optional<T>()> read,
                                                 std::function<platform::Task<void>()> wait) {
        if (!initial) {
            co_return std::nullopt;
        }
        if (maxPolls < 0) {
            throw std::invalid_argument("WindowSettlePoll.poll: negative maxPolls");
        }
        T last = std::move(*initial);
        for (int round = 0; round < maxPolls; ++round) {
            co_await wait();
            std::optional<T> value = read();
            if (!value || *value == last) {
                co_return last;
            }
            last = std::move(*value);
        }
        co_return last;
    }

    // The same with a plain pause of `interval` on `executor` between reads.
    template <class T>
    static platform::Task<std::optional<T>>
    poll(std::optional<T> initial, int maxPolls, std::function<std::optional<T>()> read,
         platform::Executor& executor, platform::Duration interval) {
        std::function<platform::Task<void>()> wait = [executor = &executor, interval] {
            return pause(executor, interval);
        };
        co_return co_await poll<T>(std::move(initial), maxPolls, std::move(read), std::move(wait));
    }

private:
    static platform::Task<void> pause(platform::Executor* executor, platform::Duration interval) {
        co_await platform::sleepFor(*executor, interval);
    }
};

} // namespace vorlane
