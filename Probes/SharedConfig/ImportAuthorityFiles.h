// What the import authority check reads of and writes into the shared files it stages: the
// declared and carried extension ids, a stored string setting, the trust classes a lockfile
// claims, the edits a sender could make by hand (a trust claim, a lockfile entry, a bag nobody
// declared), the bags a round trip lost, the trust state a defaults suite holds, and the
// extension this machine does not have. None of the readers throws; every failure is a value.
#pragma once

#include "Engine/Configuration/SettingsBag.h"
#include "Engine/Extensions/Extension.h"
#include "Engine/Extensions/ExtensionCandidate.h"
#include "Engine/Extensions/ExtensionManifest.h"
#include "Platform/Storage/UserDefaults.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

// The top-level object of a shared file: a loose file's own, a package's configuration entry's;
// an empty object for anything else (not JSON, not an object, a package that cannot be read).
nlohmann::json authorityFileObject(std::span<const std::uint8_t> bytes);

// The string "id" of each entry of "lockfile" -> "extensions" (entries without one skipped);
// empty when a member is missing or of another kind.
std::set<std::string> lockfileExtensionIDs(std::span<const std::uint8_t> bytes);
// The same over "config" -> "extensionSettings".
std::set<std::string> extensionSettingsIDs(std::span<const std::uint8_t> bytes);
// The first "config" -> "extensionSettings" entry of the id, then "settings" -> "values" -> key
// -> "string" -> "_0"; none when a step is missing or of another kind (a later entry of the same
// id is not read).
std::optional<std::string> storedStringSetting(std::span<const std::uint8_t> bytes,
                                               const std::string& extensionID,
                                               const std::string& key);
// The "trustClass" text of each lockfile entry with a string id and class, by id (a later entry
// of an id wins).
std::map<std::string, std::string> lockfileTrustClasses(std::span<const std::uint8_t> bytes);

// Every "lockfile" -> "extensions" entry given the top trust class "A", and one more entry
// claiming it for `claimedID` (as authorityLockfileEntry makes it); the object unchanged without
// a lockfile object holding an extensions list.
nlohmann::json withTopTrustClaim(nlohmann::json object, const std::string& claimedID);
// One more lockfile entry for the id: bundled, class "A", version 1.0.0, at the end; the object
// unchanged without a lockfile object holding an extensions list.
nlohmann::json withLockfileEntry(nlohmann::json object, const std::string& id);
nlohmann::json authorityLockfileEntry(const std::string& id);
// One more "config" -> "extensionSettings" entry for the id, holding the one string value, at the
// end; the object unchanged without a config object holding an extensionSettings list.
nlohmann::json withStringBag(nlohmann::json object, const std::string& id, const std::string& key,
                             const std::string& value);
// The object written with its keys sorted; `fallback` when it cannot be written.
std::vector<std::uint8_t> sortedObjectBytes(const nlohmann::json& object,
                                            std::span<const std::uint8_t> fallback);

// The ids, sorted, of the bags of `before` that `after` lacks or holds with other values.
std::vector<std::string> bagsLostOrChanged(const std::map<std::string, SettingsBag>& before,
                                           const std::map<std::string, SettingsBag>& after);

// What a defaults suite keeps of trust: every key under "vorlane.trust." (consent, pinned
// digests, quarantine) and "vorlane.ext." (switches, recorded manifests) with its value.
std::map<std::string, platform::DefaultsValue> trustStateOf(const platform::UserDefaults& defaults);
// The keys whose values differ between two such readings (held by one only, or by both with
// other values), sorted.
std::vector<std::string>
trustStateChanges(const std::map<std::string, platform::DefaultsValue>& before,
                  const std::map<std::string, platform::DefaultsValue>& after);

// An extension this machine does not ship: its manifest alone ("Unsigned", no contribution),
// activating to nothing. The check only classifies it; it is never loaded.
class UnclassifiedProbeExtension final : public Extension {
public:
    explicit UnclassifiedProbeExtension(const std::string& id);
    const ExtensionManifest& manifest() const override { return manifest_; }
    void activate(std::shared_ptr<ExtensionContext> context) override;

private:
    ExtensionManifest manifest_;
};

// The text written into the unclassified extension's image, 18 bytes.
inline constexpr std::string_view unsignedImageText = "not a signed image";

// The unclassified extension's candidate over the image file (no digest).
ExtensionCandidate unclassifiedProbeCandidate(const std::string& id,
                                              const std::filesystem::path& image);

} // namespace vorlane::probes
