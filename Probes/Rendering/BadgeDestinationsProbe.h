// Where the settings of the badge kinds live: every setting a registered kind brings has exactly
// one destination, the Badges page (the arbiter) or the pane of the extension that produces the
// kind; a kind whose visibility another extension's setting claims follows that claim; and
// withdrawing a badge extension takes exactly its own settings away. Two built-in badge
// extensions load into registries of the probe's own, nothing shared with a running bar; the
// pages are laid out offscreen and, when a folder is named, written there as images.
#pragma once

#include "Engine/Configuration/DeclaredSettingsPane.h"
#include "Engine/Configuration/SettingsRow.h"
#include "Engine/Configuration/SettingsSection.h"
#include "Engine/Contributions/BadgeKindDescriptor.h"
#include "Probes/Kit/ProbeRun.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {
class BadgeKindUnionRegistry;
class DeclaredSettingsPaneRegistry;
class ExtensionLoader;
class SettingsSidebarNode;
} // namespace vorlane

namespace vorlane::probes {

inline constexpr std::string_view badgeDestinationsVariable = "VORLANE_PROBE_BADGES";
inline constexpr std::string_view badgeDestinationsFolderVariable = "VORLANE_PROBE_BADGES_DIR";

// The setting keys one row shows: a single control's binding key, a custom view's or list's own
// key, and every cell's binding key of a matrix, row by row.
std::vector<std::string> settingsRowKeys(const SettingsRow& row);
// Those of every row, section by section.
std::vector<std::string> settingsSectionRowKeys(const std::vector<SettingsSection>& sections);

// Per kind in order: its visibility key when the kind has a row of its own, then its look and
// colour keys; with `pageKeys`, the Badges page's content, size and corner wells keys after them.
std::vector<std::string> expectedBadgeKeys(const std::vector<BadgeKindDescriptor>& kinds,
                                           bool pageKeys);

// The panes sorted by extension identifier (code-point order, stable).
std::vector<DeclaredSettingsPane> panesInOrder(std::vector<DeclaredSettingsPane> panes);

// The census of step one: the keys shown on the arbiter page and the panes, and the findings.
struct BadgeDestinationCensus {
    std::vector<std::string> arbiterKeys;
    // Per pane in pane order: its row keys (all sections of its page, subpages included).
    std::vector<std::vector<std::string>> paneKeys;
    std::vector<std::string> shownKeys;
    // Shown and expected keys are equal as sorted lists.
    bool conserved = false;
    // No key is shown twice.
    bool unique = false;
};
BadgeDestinationCensus badgeDestinationCensus(const std::vector<SettingsSection>& arbiterSections,
                                              const std::vector<DeclaredSettingsPane>& panes,
                                              const std::vector<BadgeKindDescriptor>& kinds);

// "BADGES: registeredPanes=... conserved=... unique=...".
std::string badgeCensusLine(const std::vector<SettingsSection>& arbiterSections,
                            const std::vector<DeclaredSettingsPane>& panes,
                            const BadgeDestinationCensus& census);

// "ownRow", or "claimedBy:" and the claim condition's one key ("many" when it tests more or
// fewer than one).
std::string badgeVisibilityText(const BadgeKindDescriptor& kind);

// Each claimed kind is drawn when the claiming extension's setting holds the claim's first
// visible value and not when every read answers a value no claim lists; true without claims.
bool claimedBadgeKindsFollowClaims(const std::vector<BadgeKindDescriptor>& kinds);

// The keys of `before` that `after` no longer shows, sorted, each once.
std::vector<std::string> droppedBadgeKeys(const std::vector<std::string>& before,
                                          const std::vector<std::string>& after);

// The title of the node's entry, and its children's texts in "[...]" joined by ",".
std::string describeSidebarNode(const SettingsSidebarNode& node);

// "badges-producer-<title>.png", every path separator of the title replaced so the image stays
// inside the evidence folder.
std::string producerImageFileName(std::string_view pageTitle);

// "[" + the items each in double quotes, separated by ", " + "]".
std::string quotedBadgeList(const std::vector<std::string>& items);

// The fixture: a new badge kind registry, pane registry and loader with the window-count and
// notification probe extensions loaded, in that order; prints the activation line.
struct BadgeProbeFixture {
    std::shared_ptr<BadgeKindUnionRegistry> kinds;
    std::shared_ptr<DeclaredSettingsPaneRegistry> panes;
    std::shared_ptr<ExtensionLoader> loader;
    std::string activationLine;
    bool bothActive = false;
};
BadgeProbeFixture makeBadgeProbeLoader();

// What the verdict weighs: the run passes only when every one holds.
struct BadgeDestinationFindings {
    // Both probe extensions activated: without one, its kind and pane are missing and the rest
    // judges only what is left.
    bool bothActive = false;
    bool conserved = false;
    bool unique = false;
    bool claimsFollowed = false;
    bool asDeclared = false;
    // Every page image before the withdrawal, and the one after it, made and written.
    bool images = false;
    bool withdrawnImage = false;
};
bool badgeDestinationsPassed(const BadgeDestinationFindings& findings);

// The probe's two extension identifiers.
const std::string& windowCountProbeExtensionID();
const std::string& notificationProbeExtensionID();

// Runs every step and ends the process (0 or 1). Main thread only.
void runBadgeDestinationsProbe(const ProbeRun& run);

} // namespace vorlane::probes
