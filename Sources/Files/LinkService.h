// How the link source opens web addresses and reads saved link files.
#pragma once

#include "Engine/Model/HostServiceKeys.h"
#include "Platform/Scheduling/Task.h"

#include <optional>
#include <string>
#include <string_view>

namespace vorlane {

// Main thread; nothing fails.
class LinkService {
public:
    // A LinkService.
    static constexpr std::string_view serviceKey = HostServiceKeys::linkService;
    // A membership reader of the link source, in the global context.
    static constexpr std::string_view membershipKey = HostServiceKeys::linkMembership;

    virtual ~LinkService() = default;

    // Opens the address with the desktop's default handler for its scheme (the default browser
    // for web addresses); true when the desktop accepted the request.
    virtual platform::Task<bool> open(std::string url) = 0;
    // The address stored in the saved link file at the path; absent when the file cannot be read
    // or holds none.
    virtual std::optional<std::string> resolvedURL(const std::string& linkFilePath) const = 0;
};

} // namespace vorlane
