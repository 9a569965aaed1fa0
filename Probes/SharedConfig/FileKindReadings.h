// What the file-kind check makes of one configuration file, and the readings it takes of bytes and
// folders: the configuration a file carries (a package's configuration entry, or the bytes
// themselves), its stored format version, the same bytes at another version, a folder's
// fingerprint and the item identities a text or a name holds. None of them throws: every failure
// of reading, parsing or unwrapping is a value.
#pragma once

#include "Engine/Configuration/ConfigSnapshot.h"
#include "Engine/Configuration/PresetImport.h"
#include "Hosting/Settings/SettingsRenderedDestination.h"
#include "Hosting/SharedConfiguration/SharedConfigAuthorWords.h"
#include "Hosting/SharedConfiguration/SharedConfigImportReview.h"
#include "Probes/Seam/BarDriving.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

using Bytes = std::vector<std::uint8_t>;

// What the load door made of one file.
struct FileOutcome {
    // The part ids the door's review listed, in review order; empty when nothing was reviewed.
    std::vector<std::string> rows;
    // The file's name, author and description; none when they cannot be read.
    std::optional<SharedConfigAuthorWords> words;
    // What the envelope reader produced from the file's bytes; none when the door reviewed nothing.
    std::optional<PresetImport> imported;
    // Why the door reviewed nothing: "unreadable" when the file's bytes could not be read, else
    // the door's answer in words.
    std::optional<std::string> refusal;

    bool isReview() const { return imported.has_value(); }
    // "review(<rows> parts)" or "refusal(<refusal>)".
    std::string summary() const;
    bool operator==(const FileOutcome&) const = default;
};

// The outcome from what was read and answered: the file's bytes (none: unreadable), the door's
// answer, and the review the door showed before it was stopped (none: it showed none).
FileOutcome fileOutcome(const std::optional<Bytes>& bytes, const PresetActionResult& answer,
                        const std::optional<SharedConfigImportReview>& review);

// The door's answer in words: its case, and for a refusal the refusal's case and payload.
std::string actionResultText(const PresetActionResult& answer);
// Whether the answer is a refusal of this case (and, with `version`, carrying that version).
bool refusedAsUnrecognizedKind(const PresetActionResult& answer);
bool refusedForVersion(const PresetActionResult& answer, std::int64_t version);

// The configuration bytes of a file: a package's configuration entry, or the bytes themselves
// when they are no package or the entry cannot be taken out.
Bytes configurationBytes(std::span<const std::uint8_t> bytes);
// Those bytes as text, invalid UTF-8 sequences replaced (never dropped silently to nothing).
std::string configurationText(std::span<const std::uint8_t> bytes);
// Bytes as UTF-8 text, each byte that begins no valid sequence replaced by U+FFFD.
std::string repairedUtf8(std::span<const std::uint8_t> bytes);
// "package", "looseObject" or "none".
std::string sniffedKindText(std::span<const std::uint8_t> bytes);

// The name, author and description of the file's envelope, read with no version gate.
std::optional<SharedConfigAuthorWords> authorWords(std::span<const std::uint8_t> bytes);
// The integer "formatVersion" of the configuration's top-level object.
std::optional<std::int64_t> storedFormatVersion(std::span<const std::uint8_t> bytes);
// The configuration's object with "formatVersion" set (added when missing), written with sorted
// keys: always a loose object, never a package. None when the configuration is no JSON object.
std::optional<Bytes> rewritingFormatVersion(std::span<const std::uint8_t> bytes,
                                            std::int64_t version);

// One line per readable file anywhere below the folder, "<name>:<byte count>:<hash>", sorted;
// empty for a folder that cannot be walked.
std::vector<std::string> storeFingerprint(const std::filesystem::path& folder);

// The prefixes of the item identities of application groups, user groups and windows.
inline constexpr std::array<std::string_view, 3> identityPrefixes = {
    "group:app:", "group:usergroup:", "window:"};
// The strings of the list the text contains, in list order.
std::vector<std::string> containedStrings(const std::vector<std::string>& strings,
                                          std::string_view text);
// The identity prefixes the text holds, in table order, then the token when it holds it.
std::vector<std::string> identityHits(std::string_view text, std::string_view token);
bool isFreeOfIdentity(std::string_view name, std::string_view token);
bool allFreeOfIdentity(const std::vector<std::string>& names, std::string_view token);

// The Presets rows of the General page as shipped, in order.
inline constexpr std::array<std::string_view, 8> shippedPresetsRows = {
    "Active preset",
    "Save\u2026",
    "Explain what a shared file carries",
    "Start each save with",
    "Load\u2026",
    "Start each review with",
    "Reset Arrangement\u2026",
    "Reset All Settings\u2026"};
// The labels of the General page's Presets section's rows among `destinations` (the settings
// window's, as a bar gives them), in order; none without the page or the section.
std::vector<std::string>
presetsRowLabels(const std::vector<SettingsRenderedDestination>& destinations);
// The same among the destinations of the settings window's own host.
std::vector<std::string> presetsRowLabels();
// The labels that are exactly "Save…" or "Load…", in list order.
std::vector<std::string> fileVerbTitles(const std::vector<std::string>& labels);
// The layout manager's id, "/", the sources' ids joined by "+"; "none" without a configuration.
std::string describeSnapshot(const std::optional<ConfigSnapshot>& snapshot);

} // namespace vorlane::probes
