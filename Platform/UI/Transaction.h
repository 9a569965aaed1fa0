// Transactions group layer changes: whether they animate, how long and along which curve, and
// what runs once every animation they started is over. Transactions nest; a nested one starts
// with its outer one's settings. Outside any transaction the defaults hold (actions on, 0.25 s,
// the system curve). Main thread only.
#pragma once

#include "Platform/Scheduling/Clock.h"
#include "Platform/UI/Animation.h"

#include <functional>
#include <memory>

namespace vorlane::platform {

class Transaction {
public:
    static void begin();
    // Ends the innermost transaction. Its completion runs on a later executor turn once every
    // animation started inside it has finished or been removed, or soon when it started none.
    // Throws std::logic_error without a matching begin.
    static void commit();

    static void setDisableActions(bool disable);
    static bool disableActions();
    static void setAnimationDuration(Duration duration);
    static Duration animationDuration();
    static void setTimingFunction(TimingFunction timing);
    static TimingFunction timingFunction();
    static void setCompletion(std::function<void()> completion);

    // Whether views animate their frame and alpha: true only inside animateViews.
    static bool animatesViews();

    // Held by every animation started in the innermost transaction; the completion runs when
    // the last holder lets go. Absent outside any transaction.
    static std::shared_ptr<void> completionHold();

    // Runs `changes` in a transaction in which view frame and alpha changes glide from their
    // presented values over `duration` along `timing`, then `completion` once they are done.
    static void animateViews(Duration duration, TimingFunction timing,
                             const std::function<void()>& changes,
                             std::function<void()> completion = {});

    // Runs `changes` with actions disabled, so they show at once.
    static void withoutActions(const std::function<void()>& changes);
};

} // namespace vorlane::platform
