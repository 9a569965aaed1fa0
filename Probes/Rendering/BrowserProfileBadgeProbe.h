// The browser profile badge from end to end against the browser the launch names: the badge's
// unit registers its own settings page and its badge kind, the browser's profile catalogue reads,
// one catalogued profile draws no badge while two do, every browser window carries the badge of
// its profile in the hover tower of the grouped browser item and on the bar when the windows
// stand alone, windows of two profiles carry two different badges, turning the badge off clears
// every badge, nothing the feature stores names a profile, and stopping the bar withdraws the
// unit. The probe reads the real catalogue and the real open browser windows and mirrors those
// windows into a fixture bar over service stand-ins, each with the real window's identity, so
// the badge finds its mark; legs that need windows or several profiles measure nothing on a
// machine without them.
#pragma once

#include "Probes/Kit/ProbeRun.h"
#include "Sources/Decorations/BrowserProfile.h"
#include "Sources/Windows/WindowInfo.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {
class BarController;
class BoxItemView;
} // namespace vorlane

namespace vorlane::probes {

inline constexpr std::string_view browserProfileVariable = "VORLANE_PROBE_BROWSER_PROFILE";
inline constexpr std::string_view browserProfileDirVariable = "VORLANE_PROBE_BROWSER_PROFILE_DIR";

// Identity to badge text.
using ProfileBadges = std::map<std::string, std::string>;

// The probe's readings and judgements, pure so they read the same on every stage.
namespace BrowserProfileBadgeChecks {

// "[" then each name in double quotes, separated by ", ", then "]".
std::string nameList(const std::vector<std::string>& names);
// "[" then each entry "key": "value" separated by ", ", then "]"; "[:]" when empty.
std::string badgeMapping(const ProfileBadges& badges);
std::vector<std::string> profileNames(const std::vector<BrowserProfile>& catalog);
ProfileBadges markInitials(const std::map<std::string, BrowserProfileMark>& marks);
// How many different texts the badges carry.
std::size_t distinctTexts(const ProfileBadges& badges);

// One fixture window per marked identity, in ascending identity order, owned by the browser and
// titled "browser window <position from 0>".
std::vector<WindowInfo> fixtureWindows(const std::map<std::string, BrowserProfileMark>& marks,
                                       const std::string& browserID);

// What a criterion came to: held or failed with a detail, or unmeasured with a reason.
struct Judgement {
    enum class Outcome { held, failed, unmeasured };
    Outcome outcome = Outcome::failed;
    std::string text;

    bool operator==(const Judgement&) const = default;
};

// Two or more profiles hold; a single one measures nothing (a machine with one profile cannot
// show a badge); none fails.
Judgement catalogReads(const std::vector<BrowserProfile>& catalog);
// A title naming the first profile gets no mark against a catalogue of that profile alone and a
// mark against the first two. Unmeasured with fewer than two profiles.
Judgement oneProfileDrawsNothing(const std::vector<BrowserProfile>& catalog);

// Whether the bytes are well-formed UTF-8.
bool isUtf8(std::string_view bytes);

struct StorageFinding {
    // The first name found in the text, in catalogue and display-name order.
    std::optional<std::string> leaked;
    // How many names were looked for.
    std::size_t checked = 0;
};
// Looks in the text for each name under which a window title can name a profile, of more than
// three characters.
StorageFinding findProfileNames(std::string_view text, const std::vector<BrowserProfile>& catalog);
// The text from 40 characters before the needle's first occurrence to 200 after its end, each
// bound stopping at the text's ends; none when the needle does not occur.
std::optional<std::string> excerptAround(std::string_view text, std::string_view needle);

} // namespace BrowserProfileBadgeChecks

// The text of the first placed profile badge's text per badge (in placement order) of the view.
std::vector<std::string> profileBadgeTexts(const BoxItemView& view);
// Over the bar's item views and the member views directly inside them: identity to the first
// profile badge's text, for the views that carry one.
ProfileBadges drawnProfileBadges(const BarController& controller);
// The same over the cells of the open hover tower.
ProfileBadges towerProfileBadges(const BarController& controller);

// The probe's entry: starts the run on the launch's executor; the run ends the process.
void runBrowserProfileBadgeProbe(const ProbeRun& run);

} // namespace vorlane::probes
