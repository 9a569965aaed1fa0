// Browser profile marks from the live catalogue and window list.
#include "Hosting/Files/LiveBrowserProfileStore.h"

#include "Engine/Model/ItemIdentityForms.h"

#include <cstdint>
#include <cstdlib>
#include <limits>

namespace vorlane {

namespace {

// Works out which browser and catalogue to follow, and turns window titles into profile marks. The
// setup is resolved from environment variables, the titles come from the window list filtered by
// owning application, and the store matches them against the catalogue's profiles. The store
// caches its last answer with the time it was built, and both are changed from a const method
// without a lock, so calls must stay on one thread.
std::optional<std::filesystem::path> catalogLocation(const char* config, const char* home) {
    if (config != nullptr && config[0] == '/') {
        return std::filesystem::path(config) / "google-chrome" / "Local State";
    }
    if (home != nullptr && home[0] == '/') {
        return std::filesystem::path(home) / ".config" / "google-chrome" / "Local State";
    }
    return std::nullopt;
}

// Null means the name is not in the map, while a variable set to nothing gives an empty string.
// The pointer refers into the map and is valid only while that entry stays unchanged.
const char* valueOf(const std::map<std::string, std::string>& environment, std::string_view name) {
    const auto found = environment.find(std::string(name));
    return found == environment.end() ? nullptr : found->second.c_str();
}

} // namespace

std::optional<std::filesystem::path> browserCatalogLocation() {
    return catalogLocation(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

BrowserProfileSetup browserProfileSetup(const std::map<std::string, std::string>& environment) {
    BrowserProfileSetup setup{LiveBrowserProfileStore::browserID, std::nullopt};
    if (const char* browser = valueOf(environment, browserProfileBrowserVariable);
        browser != nullptr && browser[0] != '\0') {
        setup.browserID = browser;
    }
    // A relative path is ignored and the folders decide instead. Naming another browser alone does
    // not move the catalogue: it still resolves to the default browser's location.
    if (const char* catalog = valueOf(environment, browserProfileCatalogVariable);
        catalog != nullptr && catalog[0] == '/') {
        setup.catalog = std::filesystem::path(catalog);
    } else {
        setup.catalog =
            catalogLocation(valueOf(environment, "XDG_CONFIG_HOME"), valueOf(environment, "HOME"));
    }
    return setup;
}

BrowserProfileSetup browserProfileSetup() {
    std::map<std::string, std::string> environment;
    for (const std::string_view name :
         {browserProfileBrowserVariable, browserProfileCatalogVariable,
          std::string_view("XDG_CONFIG_HOME"), std::string_view("HOME")}) {
        // Unset variables are left out of the map, so they look the same to the other overload as
        // they do in the process. The copy into a string supplies the terminator getenv needs.
        if (const char* value = std::getenv(std::string(name).c_str())) {
            environment.emplace(name, value);
        }
    }
    return browserProfileSetup(environment);
}

std::map<std::string, std::string> browserWindowTitles(const platform::WindowServer& server,
                                                       const platform::Workspace& workspace,
                                                       const std::string& browserID) {
    std::map<std::string, std::string> titles;
    const auto windows = server.windowList(platform::WindowListScope::all);
    // No window list gives no titles, the same answer as no matching windows.
    if (!windows) {
        return titles;
    }
    std::map<std::int64_t, bool> isBrowser; // by process, asked once each
    for (const auto& window : *windows) {
        // A window's identity holds a 32-bit number, so no other number could key a mark.
        if (!window.number || *window.number <= 0 ||
            *window.number > std::numeric_limits<std::uint32_t>::max() || !window.name ||
            !window.ownerPID) {
            continue;
        }
        const std::int64_t pid = *window.ownerPID;
        auto known = isBrowser.find(pid);
        if (known == isBrowser.end()) {
            const auto app = workspace.runningApplication(static_cast<std::int32_t>(pid));
            // A process without a known application is remembered as false, so its other windows
            // do not ask again.
            known = isBrowser.emplace(pid, app && app->bundleID == browserID).first;
        }
        if (known->second) {
            titles[WindowIdentity::token(browserID, static_cast<std::uint32_t>(*window.number))] =
                *window.name;
        }
    }
    return titles;
}

LiveBrowserProfileStore::LiveBrowserProfileStore(std::filesystem::path catalog,
                                                 const platform::Clock& clock,
                                                 BrowserWindowTitles titles)
    : catalog_(std::move(catalog)), clock_(&clock), titles_(std::move(titles)) {}

std::map<std::string, BrowserProfileMark> LiveBrowserProfileStore::marks() const {
    const auto now = clock_->now();
    // Built at 0 ms, the answer is reused at 499 ms and rebuilt at 500 ms.
    if (cacheBuiltAt_ && now - *cacheBuiltAt_ < cacheTTL) {
        return cachedMarks_;
    }
    std::map<std::string, BrowserProfileMark> result;
    const auto profiles = catalog_.profiles();
    // With too few profiles to need telling apart, the titles are not even requested, and the
    // empty result is cached like any other.
    if (profiles.size() >= BrowserProfilePolicy::minimumProfilesForABadge) {
        for (const auto& [identity, title] : titles_()) {
            // A title that yields no mark leaves its window out of the answer.
            if (auto mark = BrowserProfilePolicy::mark(title, profiles)) {
                result.emplace(identity, std::move(*mark));
            }
        }
    }
    cachedMarks_ = std::move(result);
    // This is the time taken before the work began, so a slow rebuild uses up part of its own half
    // second.
    cacheBuiltAt_ = now;
    return cachedMarks_;
}

} // namespace vorlane
