// The plain measures the import review check compares: what a file declares and holds as text, the
// file a newer format would write, the values two configurations disagree on, and the identity
// strings a bar state carries.
#pragma once

#include "Engine/Configuration/PresetEnvelope.h"
#include "Hosting/Settings/SettingsField.h"
#include "Hosting/SharedConfiguration/SharedConfigImportReview.h"
#include "Hosting/SharedConfiguration/SharedConfigPart.h"
#include "Hosting/Stores/BarState.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace vorlane::probes {

// The format version no build reads yet, which the format refuses by name.
inline constexpr std::int64_t unknownReviewFormatVersion = 106;

// A file's configuration bytes: a package's configuration entry, other bytes as they are (also a
// package whose entry cannot be read).
std::vector<std::uint8_t> configurationEntryBytes(const std::vector<std::uint8_t>& bytes);
// The text a token search reads of a file: its configuration entry as UTF-8, empty when that is
// not UTF-8.
std::string searchableFileText(const std::vector<std::uint8_t>& bytes);
// The file's configuration object with "formatVersion" set to the unknown version and its keys
// written in sorted order; the input unchanged when it holds no JSON object.
std::vector<std::uint8_t> futureFormatBytes(const std::vector<std::uint8_t>& bytes);
// The id of every part the file's envelope declares, in file order; none for an undecodable file
// or one that declares nothing.
std::vector<std::string> declaredPartIDs(const std::vector<std::uint8_t>& bytes);

using ValueTexts = SharedConfigImportReview::ValueTexts;
// The fields of `fields` whose text differs between the two maps, each as "extension/key", sorted:
// held by exactly one map, or by both with other texts. A field neither holds does not differ.
std::vector<std::string> differingFields(const std::vector<SettingsField>& fields,
                                         const ValueTexts& before, const ValueTexts& after);
// Every field either map holds.
std::vector<SettingsField> fieldsOfEither(const ValueTexts& first, const ValueTexts& second);
// "extension/key".
std::string fieldText(const SettingsField& field);

// The distinct identity strings of a bar state: its user groups' tokens and members, the
// identities of its placement and look overrides, and its membership additions and removals, in
// that order of first appearance.
std::vector<std::string> identityTokens(const BarState& state);
// The entries of `tokens` the text holds as plain, case-sensitive substrings, in list order.
std::vector<std::string> tokensFound(const std::vector<std::string>& tokens,
                                     const std::string& text);

// Whether some part of `parts` has an id outside `ids`.
bool somePartOutside(const std::vector<SharedConfigPart>& parts,
                     const std::vector<std::string>& ids);
// Whether every row is listed under the title of this machine's part of the same id (true for no
// rows; a row whose id no part has fails).
bool everyRowUnderOwnTitle(const std::vector<SharedConfigImportReviewRow>& rows,
                           const std::vector<SharedConfigPart>& parts);
// The first line that holds `title`; none when no line does.
std::optional<std::string> firstLineContaining(const std::string& title,
                                               const std::vector<std::string>& lines);

// A file's bytes, empty when it cannot be read.
std::vector<std::uint8_t> fileBytesOrEmpty(const std::filesystem::path& file);

} // namespace vorlane::probes
