// The browser profile badge's live service for one browser: its profile catalogue ("Local
// State" in the browser's configuration folder) and the titles of its open windows, turned into
// a mark per window item identity. The answer is kept for half a second, however often the
// decoration asks.
#pragma once

#include "Platform/Desktop/WindowServer.h"
#include "Platform/Desktop/Workspace.h"
#include "Platform/Scheduling/Clock.h"
#include "Sources/Decorations/BrowserProfileCatalog.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane {

// Window item identity token ("window:<application id>:<window number>") to the window's title.
using BrowserWindowTitles = std::function<std::map<std::string, std::string>()>;

// $XDG_CONFIG_HOME/google-chrome/Local State, or under $HOME/.config; absent without either.
std::optional<std::filesystem::path> browserCatalogLocation();

// The browser whose profiles the badge follows, as the launch configures it.
struct BrowserProfileSetup {
    // The browser's desktop-file id.
    std::string browserID;
    // Its "Local State" catalogue; absent when none can be located.
    std::optional<std::filesystem::path> catalog;

    bool operator==(const BrowserProfileSetup&) const = default;
};

// The variables that name another browser than the default one.
inline constexpr std::string_view browserProfileBrowserVariable = "VORLANE_BROWSER_PROFILE_BROWSER";
inline constexpr std::string_view browserProfileCatalogVariable = "VORLANE_BROWSER_PROFILE_CATALOG";

// VORLANE_BROWSER_PROFILE_BROWSER's desktop-file id when set and not empty, else the default
// browser's; VORLANE_BROWSER_PROFILE_CATALOG's file when it is an absolute path, else the default
// browser's catalogue under the given configuration and home folders (XDG_CONFIG_HOME, HOME).
BrowserProfileSetup browserProfileSetup(const std::map<std::string, std::string>& environment);
// The same over the process's environment.
BrowserProfileSetup browserProfileSetup();

// The titles of the windows whose owning process runs the application `browserID`, keyed by
// their window item identity; windows without a number (or numbered 0) or a title are left
// out, and a later window with the same key replaces the earlier.
std::map<std::string, std::string> browserWindowTitles(const platform::WindowServer& server,
                                                       const platform::Workspace& workspace,
                                                       const std::string& browserID);

class LiveBrowserProfileStore final : public BrowserProfileService {
public:
    static constexpr platform::Duration cacheTTL = std::chrono::milliseconds(500);
    // The browser's desktop-file id.
    static constexpr const char* browserID = "google-chrome.desktop";

    // The clock must outlive the store. The catalogue is read with BrowserProfileCatalog, so
    // an unchanged file is not parsed again.
    LiveBrowserProfileStore(std::filesystem::path catalog, const platform::Clock& clock,
                            BrowserWindowTitles titles);

    // Main thread.
    std::map<std::string, BrowserProfileMark> marks() const override;

private:
    mutable BrowserProfileCatalog catalog_;
    const platform::Clock* clock_;
    BrowserWindowTitles titles_;
    mutable std::map<std::string, BrowserProfileMark> cachedMarks_;
    mutable std::optional<platform::MonotonicInstant> cacheBuiltAt_;
};

} // namespace vorlane
