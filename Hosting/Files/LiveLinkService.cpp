// Saved link files and web addresses on the live desktop.
#include "Hosting/Files/LiveLinkService.h"

#include "Platform/Storage/AtomicFile.h"
#include "Platform/Text/PropertyList.h"

#include <exception>

namespace vorlane {

namespace {

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The "URL=" line of the "[InternetShortcut]" section; the first such line wins.
std::optional<std::string> fromInternetShortcut(std::string_view bytes) {
    bool inSection = false;
    std::size_t start = 0;
    while (start <= bytes.size()) {
        const auto end = bytes.find('\n', start);
        const auto line = trimmed(bytes.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (!line.empty() && line.front() == '[') {
            inSection = line == "[InternetShortcut]";
        } else if (inSection && line.size() > 4 && line.substr(0, 4) == "URL=") {
            const auto address = trimmed(line.substr(4));
            if (!address.empty()) {
                return std::string(address);
            }
        }
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> linkAddressFromBytes(std::string_view bytes,
                                                const LinkFileLimits& limits) {
    if (bytes.size() > limits.maxBytes) {
        return std::nullopt;
    }
    // A UTF-8 byte-order mark may open either form.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        bytes.remove_prefix(3);
    }
    const auto firstVisible = trimmed(bytes.substr(0, 64));
    if (!firstVisible.empty() && firstVisible.front() == '<') {
        auto address = platform::propertyListTopLevelString(
            bytes, "URL", platform::PropertyListLimits{limits.maxDepth, limits.maxObjects});
        // An empty string is no address, in this form as in the other.
        if (address && address->empty()) {
            return std::nullopt;
        }
        return address;
    }
    return fromInternetShortcut(bytes);
}

LiveLinkService::LiveLinkService(DesktopOpener& opener, LinkFileLimits limits)
    : opener_(&opener), limits_(limits) {}

platform::Task<bool> LiveLinkService::open(std::string url) {
    return opener_->openURI(std::move(url));
}

std::optional<std::string> LiveLinkService::resolvedURL(const std::string& linkFilePath) const {
    try {
        const auto bytes = platform::readRegularFile(linkFilePath, limits_.maxBytes,
                                                     platform::SymbolicLinks::follow);
        if (!bytes) {
            return std::nullopt;
        }
        return linkAddressFromBytes(
            std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), limits_);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace vorlane
