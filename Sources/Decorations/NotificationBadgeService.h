// The live notification counts of the applications, as the system's application tiles show them.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace vorlane {

// Main thread only; never fails. An implementation that cannot read the counts answers none.
class NotificationBadgeService {
public:
    virtual ~NotificationBadgeService() = default;

    // Bundle identifier to count, for each application that has one.
    virtual std::map<std::string, std::int64_t> counts() const = 0;
};

} // namespace vorlane
