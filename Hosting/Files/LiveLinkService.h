// The link source's live service: opening a web address with the desktop's default handler for
// its scheme, and reading the address a saved link file holds. Saved link files come in two
// forms: a property list (XML) whose top level is a dictionary with a "URL" string, and the
// text form with an "[InternetShortcut]" section and a "URL=" line. Files larger than the cap
// are refused unread, and the property-list reader stops at a depth and object count no link
// file comes near, so a hostile file costs little.
#pragma once

#include "Hosting/Files/DesktopOpener.h"
#include "Sources/Files/LinkService.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane {

struct LinkFileLimits {
    std::size_t maxBytes = 64 * 1024;
    std::size_t maxDepth = 16;
    std::size_t maxObjects = 2048;
};

// The address in a saved link file's bytes, in either form; absent when neither form holds one
// or a limit is passed. The address is not checked here (the link source checks its scheme).
std::optional<std::string> linkAddressFromBytes(std::string_view bytes,
                                                const LinkFileLimits& limits = {});

class LiveLinkService final : public LinkService {
public:
    // The opener must outlive the service.
    explicit LiveLinkService(DesktopOpener& opener, LinkFileLimits limits = {});

    platform::Task<bool> open(std::string url) override;
    // Reads at most the cap of a regular file (a symbolic link is followed); a larger file, a
    // folder, a pipe or a device answers nothing.
    std::optional<std::string> resolvedURL(const std::string& linkFilePath) const override;

private:
    DesktopOpener* opener_;
    LinkFileLimits limits_;
};

} // namespace vorlane
