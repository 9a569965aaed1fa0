// The launch over a lost or refused configuration, checked scene by scene on bars built over
// prepared folders: the newest usable retained version is recovered, versions that do not decode
// or do not apply are skipped and left as they were, the default is seeded when nothing is usable
// or recovery is off, the status menu says what happened as far as the user lets it, refused
// bytes are kept, and the bar state's arrangement is never replaced by a version's own.
#pragma once

#include "Hosting/History/ConfigRecoveryPolicy.h"
#include "Hosting/Stores/StoreDamage.h"
#include "Probes/Kit/ProbeRun.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view configRecoveryVariable = "VORLANE_PROBE_CONFIG_RECOVERY";

// The item sizes that tell the retained versions apart: the older one, the newest one and the
// value written after a launch to make the bar save.
inline constexpr int olderRecoveryMarker = 41;
inline constexpr int newestRecoveryMarker = 43;
inline constexpr int afterLaunchRecoveryMarker = 39;
// What the probe's copy of the user's configuration carries instead of one of the three.
inline constexpr int neutralRecoveryMarker = 37;

// The rounded item size of the chrome configuration the bytes (a loose file or a package) hold;
// none when they do not decode.
std::optional<int> configurationBytesMarker(std::span<const std::uint8_t> bytes);

// The per-item entries ("overrides", "membershipOverrides", "renderOverrides") an older build
// kept inside the configuration; 0 for bytes that are no such object.
int identityEntryCount(std::span<const std::uint8_t> bytes);

// The configuration with its first lockfile extension listed twice: it still decodes but no
// import accepts it. None when the bytes have no such list.
std::optional<std::vector<std::uint8_t>>
makeInapplicableVersionBytes(std::span<const std::uint8_t> bytes);

// The configuration as an older build retained it: at the format version before the current
// one, with one per-item "overrides" entry inside. None when the bytes are no JSON object with
// a "config" object.
std::optional<std::vector<std::uint8_t>>
makeLegacyRetainedVersionBytes(std::span<const std::uint8_t> bytes);

// The probe's copy of the user's configuration: the bytes as they are, unless their item size
// is one of the probe's markers, which becomes the neutral one (in the chrome record and in the
// chrome strategy's "icon-size" value).
std::vector<std::uint8_t> probeConfigurationCopy(std::span<const std::uint8_t> bytes);

// The text less its last `count` characters (code points); empty when it has no more.
std::string dropTrailingCharacters(std::size_t count, std::string_view text);

// The user's configuration text less its last 24 characters: bytes that do not decode. Text
// that is no valid UTF-8 counts as "{}".
std::vector<std::uint8_t> refusedConfigurationBytes(std::span<const std::uint8_t> bytes);

// Where the bytes once at `original` lie now: the file a damage report moved them to, else
// `original` itself.
std::filesystem::path currentStoredLocation(const std::filesystem::path& original,
                                            const std::vector<StoreDamage>& reports);

// The detail of a refused-bytes check: what lies at `url` against `refusedBytes`.
std::string describeConfigurationPath(const std::filesystem::path& url,
                                      std::span<const std::uint8_t> refusedBytes);

struct ArrangementCounts {
    std::size_t groups = 0;
    std::size_t pins = 0;
    std::size_t memberships = 0;
    std::size_t looks = 0;
    bool operator==(const ArrangementCounts&) const = default;
};
// "groups=1 pins=1 memberships=1 looks=1".
std::string describeArrangementCounts(const ArrangementCounts& counts);

// "recovered(<file name>)", "declined(retainedVersionAvailable: true)", "nothingLost",
// "noUsableVersion".
std::string recoveryOutcomeText(const ConfigRecoveryPolicy::Outcome& outcome);

// ["a", "b"].
std::string arrayText(const std::vector<std::string>& texts);

void runConfigRecoveryProbe(const ProbeRun& run);

} // namespace vorlane::probes
