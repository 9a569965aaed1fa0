// What the shared-file checks read of the files the bar and its exporter write: the identities a
// bar state names, which of them occur in a file's text (a package's configuration entry, not
// its compressed bytes), a walk of a store folder for them, a shared file's own words and
// configuration object, and which behaviour choices two shared files disagree on. None of them
// prints, throws or changes anything; every failure is a value.
#pragma once

#include "Engine/Configuration/PresetOverrideRecords.h"
#include "Sources/Composition/UserGroupRecord.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vorlane::probes {

// The distinct identity texts the lists name, each once and none empty, in the order first met:
// every group's token and, with `groupMembers`, its members (group by group); every pin's
// identity, then every look edit's; every membership change's added and removed identities.
// Item preference records are not read.
std::vector<std::string> identityTokens(const std::vector<UserGroupRecord>& groups,
                                        const std::vector<PresetOverride>& placements,
                                        const std::vector<MembershipOverrideRecord>& memberships,
                                        const std::vector<PresetRenderOverride>& renders,
                                        bool groupMembers = true);

// The text a search reads of a file: a package's configuration entry (its bytes as they are when
// it cannot be unpacked), other bytes as they are; empty when that is not well-formed UTF-8.
std::string sharedFileText(std::span<const std::uint8_t> bytes);

// The tokens, in list order and each once, that occur in the file's text.
std::vector<std::string> tokensFoundInFile(const std::vector<std::string>& tokens,
                                           std::span<const std::uint8_t> bytes);

struct StoreWalk {
    // The state file's text holds a token.
    bool stateCarries = false;
    // The last path components of the other files whose text holds one, in walk order.
    std::vector<std::string> offenders;
    // The last path components of every regular file read, in walk order.
    std::vector<std::string> walked;
};
// Every regular file under `root`, hidden ones and subfolders included; a file whose bytes cannot
// be read is skipped and not walked. With no tokens files are only walked.
StoreWalk walkScratchStore(const std::filesystem::path& root,
                           const std::filesystem::path& stateFile,
                           const std::vector<std::string>& tokens);

struct SharedFileWords {
    std::string name;
    std::string description;
    bool operator==(const SharedFileWords&) const = default;
};
// The "meta" object's "name" and "description" (empty when it is not a string); none without a
// "meta" object holding a string "name".
std::optional<SharedFileWords> fileOwnWords(std::span<const std::uint8_t> bytes);

// The top-level "config" object; an empty object when there is none or the text does not parse.
nlohmann::json configObject(std::span<const std::uint8_t> bytes);

// Whether the key's values differ, a missing key read as null: a key on one side only differs, a
// null on one side and a missing key on the other does not.
bool choiceDiffers(const std::string& key, const nlohmann::json& first,
                   const nlohmann::json& second);

// The top-level configuration keys whose values differ between the two files, sorted.
std::vector<std::string> differingBehaviourChoices(std::span<const std::uint8_t> first,
                                                   std::span<const std::uint8_t> second);

} // namespace vorlane::probes
