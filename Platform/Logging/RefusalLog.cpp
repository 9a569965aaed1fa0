#include "Platform/Logging/RefusalLog.h"

#include "Platform/Logging/NoticeLog.h"

#include <deque>
#include <mutex>
#include <set>
#include <string>

namespace vorlane::platform {
namespace {

// The refusals told so far. Past this many different ones the oldest is forgotten, so a file
// that changes size at every read cannot grow the set without end.
constexpr std::size_t rememberedRefusals = 256;

struct ToldRefusals {
    std::mutex mutex;
    std::set<std::string> lines;
    std::deque<std::string> order;
};

ToldRefusals& told() {
    static ToldRefusals refusals;
    return refusals;
}

} // namespace

void noticeRefusal(std::string_view what, std::string_view why) {
    std::string line = std::string(what) + " passed over: " + std::string(why);
    {
        ToldRefusals& refusals = told();
        const std::lock_guard lock(refusals.mutex);
        if (!refusals.lines.insert(line).second) {
            return;
        }
        refusals.order.push_back(line);
        if (refusals.order.size() > rememberedRefusals) {
            refusals.lines.erase(refusals.order.front());
            refusals.order.pop_front();
        }
    }
    noticeLog(line);
}

} // namespace vorlane::platform
