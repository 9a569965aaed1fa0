// The link hold probe: a web address and a saved link file dropped between the two fixture items
// are each pinned by the link source under "link:" and the full address, at the drop's place
// between the two items, shown with the full address as title, kept in the bar state and never
// in the configuration, removed everywhere when unpinned, and hidden and shown again, pins
// untouched, by the link extension's "enabled" setting. It never opens a link.
#pragma once

#include "Engine/Resolution/ItemPlacement.h"
#include "Probes/Kit/ProbeRun.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view linkHoldVariable = "VORLANE_PROBE_LINK_HOLD";
inline constexpr std::string_view linkHoldDirVariable = "VORLANE_PROBE_LINK_HOLD_DIR";
inline constexpr std::string_view linkHoldTag = "LINK-HOLD-1";
inline constexpr int linkHoldProbeNumber = 823;

// The probe's own two addresses, on reserved example domains.
inline constexpr std::string_view linkHoldBareAddress =
    "https://reports.example.com/reports?session=probe";
inline constexpr std::string_view linkHoldSavedAddress = "https://saved.example.org/saved";
inline constexpr std::string_view linkHoldSavedFileName = "Saved Link.webloc";

// The saved link file's bytes: an XML property list whose one key "URL" holds the address.
std::string savedLinkFileText(std::string_view address);

// Whether a stored file's text carries the identity, as written or with every "/" escaped as
// "\/" (both are valid JSON for the same string).
bool storedTextHoldsIdentity(std::string_view text, std::string_view identity);

// Where the probe's two held links were found after a save: the bar state must carry every one
// of the probe's identities, the configuration none. An unreadable bar state counts as empty
// text; an unreadable configuration cannot be judged clean and fails.
struct StoredLinkReading {
    bool stateHolds = false;
    std::optional<bool> configHolds;

    bool passes() const { return stateHolds && configHolds == false; }
    // "state.json contains \"link:\"=<b>, config.vorlanepreset contains it=<b>", or
    // "config.vorlanepreset unreadable" when the configuration could not be read.
    std::string detail() const;
};

StoredLinkReading readStoredLinks(const std::optional<std::string>& stateText,
                                  const std::optional<std::string>& configText,
                                  const std::vector<std::string>& identities);

// Whether the link's placement is the pinned kind at an ordinal inside the gap it was dropped
// into: after A's ordinal and no later than B's.
bool pinnedInGap(const std::optional<ItemPlacement>& placement, std::int64_t ordinalA,
                 std::int64_t ordinalB);
// "pinned(<n>)", "index(<n>)", "after(<id>)", "before(<id>)", "start", "end" or "none".
std::string placementWords(const std::optional<ItemPlacement>& placement);

void runLinkHoldProbe(const ProbeRun& run);

} // namespace vorlane::probes
