// The placement schema authority probe: the stored configuration, not the bar-state file, decides
// the bar's placement schema. Fixture bars are started over copies of the launch's configuration
// and bar state (the configuration as it is, and three fixtures that differ only in the stored
// version), each saves its configuration, and what the store wrote is read back: the version must
// land at this build's target every time, and the section order stay or go as the migration rule
// says for the version the copy was stored at.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view placementSchemaAuthorityVariable =
    "VORLANE_PROBE_PLACEMENT_SCHEMA_AUTHORITY";
inline constexpr std::string_view placementSchemaAuthorityOutputVariable =
    "VORLANE_PROBE_OUTPUT_DIR";
inline constexpr std::string_view placementSchemaAuthorityTag = "PLACEMENT-SCHEMA-AUTHORITY";

namespace PlacementSchemaAuthority {

// What a saved configuration holds: its stored version (none for a missing one or another shape)
// and whether it holds a section order.
struct Stored {
    std::optional<std::int64_t> version;
    bool orderPresent = false;

    bool operator==(const Stored&) const = default;
};

// The stored configuration's version and order; none without layout values.
std::optional<Stored> storedOf(std::span<const std::uint8_t> bytes);

// Whether a launch over a configuration stored like `source` saves a section order, by the
// migration rule: a version below the target (or none) walks up keeping or seeding the order, one
// above falls to the target and loses it, the target keeps what was stored.
bool orderExpectedAfterLaunch(const Stored& source);

// The word a result key carries for that expectation: "kept" or "dropped" for an order the
// source holds, "absent" for one it never held and must not gain.
std::string orderExpectationWord(const Stored& source);

// A fixture leg's stored version (none: the key removed) and what its order must do.
struct FixtureLeg {
    std::string name;
    std::optional<std::int64_t> version;
};
// marker2 (above the target), marker1 (at it), markerless (none), in that order.
const std::vector<FixtureLeg>& fixtureLegs();

// The configuration with the fixture's version written (or removed) and, when it holds no section
// order, one inserted, so that every fixture has an order to keep or drop; every other value as
// it was. None without layout values.
std::optional<std::vector<std::uint8_t>> fixtureConfiguration(std::span<const std::uint8_t> source,
                                                              const FixtureLeg& leg);

// A leg's results into `results`: "<name>_landed_at_target" and "<name>_order_<word>", both
// false when the bar did not write the configuration again (`saved` none).
void judgeLeg(std::map<std::string, bool>& results, const std::string& name, const Stored& source,
              const std::optional<Stored>& saved);

// The results sorted by key: [(key: "a", value: true), (key: "b", value: false)].
std::string resultsText(const std::map<std::string, bool>& results);

} // namespace PlacementSchemaAuthority

void runPlacementSchemaAuthorityProbe(const ProbeRun& run);

} // namespace vorlane::probes
