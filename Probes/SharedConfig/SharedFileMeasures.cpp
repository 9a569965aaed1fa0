// The shared-file measures.
#include "Probes/SharedConfig/SharedFileMeasures.h"

#include "Engine/Configuration/PresetFileKind.h"
#include "Engine/Configuration/PresetPackage.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Text/UnicodeText.h"

#include <algorithm>
#include <exception>
#include <set>
#include <system_error>

namespace vorlane::probes {

namespace {

namespace fs = std::filesystem;

// A file that is a package is searched and parsed through its configuration entry; one that
// cannot be unpacked is taken as the bytes it is.
std::vector<std::uint8_t> unpackedBytes(std::span<const std::uint8_t> bytes) {
    if (sniffPresetFileKind(bytes) == PresetFileKind::package) {
        try {
            // When unpacking throws, control falls through to the plain copy below, so the caller
            // still gets bytes to search.
            return PresetPackage::configBytes(bytes);
        } catch (const std::exception&) {
        }
    }
    return {bytes.begin(), bytes.end()};
}

std::optional<nlohmann::json> parsedObject(std::span<const std::uint8_t> bytes) {
    const auto unpacked = unpackedBytes(bytes);
    // With exceptions turned off, a malformed text comes back as a discarded value. Valid JSON
    // that is not an object, such as an array or a number, is turned away by the same test.
    auto parsed = nlohmann::json::parse(unpacked.begin(), unpacked.end(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        return std::nullopt;
    }
    return parsed;
}

// The value wrapped in a one-element array, as the writer serialises it; none when it cannot be.
std::optional<std::string> serialisedChoice(const nlohmann::json& value) {
    // Serialising throws on a string that is not valid UTF-8, which is the case reported as none.
    try {
        return nlohmann::json::array({value}).dump();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

nlohmann::json choiceOf(const std::string& key, const nlohmann::json& object) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto found = object.find(key);
    // A missing key and a key holding null give the same answer, so the comparison treats them as
    // equal.
    return found == object.end() ? nlohmann::json(nullptr) : *found;
}

} // namespace

// Gathers each identity once, in the order first met: groups, then pins, looks and membership
// edits.
std::vector<std::string> identityTokens(const std::vector<UserGroupRecord>& groups,
                                        const std::vector<PresetOverride>& placements,
                                        const std::vector<MembershipOverrideRecord>& memberships,
                                        const std::vector<PresetRenderOverride>& renders,
                                        bool groupMembers) {
    std::vector<std::string> tokens;
    std::set<std::string> seen;
    // An empty identity names nothing, and an empty needle would be found in any text.
    const auto add = [&](const std::string& token) {
        // The set's insertion reports whether the token is new, so the vector keeps first-seen
        // order without repeats.
        if (!token.empty() && seen.insert(token).second) {
            tokens.push_back(token);
        }
    };
    for (const auto& group : groups) {
        add(group.identityToken);
        if (groupMembers) {
            for (const auto& member : group.memberIdentities) {
                add(member.token);
            }
        }
    }
    for (const auto& placement : placements) {
        add(placement.identity.token);
    }
    for (const auto& render : renders) {
        add(render.identity.token);
    }
    for (const auto& membership : memberships) {
        // Removed members are gathered as well as added ones, since an edit names an identity
        // either way.
        for (const auto& added : membership.added) {
            add(added.token);
        }
        for (const auto& removed : membership.removed) {
            add(removed.token);
        }
    }
    return tokens;
}

std::string sharedFileText(std::span<const std::uint8_t> bytes) {
    const auto unpacked = unpackedBytes(bytes);
    std::string text(unpacked.begin(), unpacked.end());
    // Bytes that are not well-formed UTF-8 count as no text, and a search in them finds nothing.
    return platform::isWellFormedUtf8(text) ? text : std::string();
}

std::vector<std::string> tokensFoundInFile(const std::vector<std::string>& tokens,
                                           std::span<const std::uint8_t> bytes) {
    if (tokens.empty()) {
        return {};
    }
    const std::string text = sharedFileText(bytes);
    std::vector<std::string> found;
    for (const auto& token : tokens) {
        // This is a plain substring test, so "window:probe-a" is also found inside
        // "window:probe-ab". A token listed twice is reported once.
        if (text.find(token) != std::string::npos &&
            std::find(found.begin(), found.end(), token) == found.end()) {
            found.push_back(token);
        }
    }
    return found;
}

StoreWalk walkScratchStore(const fs::path& root, const fs::path& stateFile,
                           const std::vector<std::string>& tokens) {
    StoreWalk walk;
    std::error_code error;
    fs::recursive_directory_iterator entries(root, error);
    if (error) {
        return walk;
    }
    // Both paths are resolved before they are compared, so a link or a different spelling of the
    // folder does not turn the state file into an offender.
    const fs::path state = fs::weakly_canonical(stateFile, error);
    for (auto end = fs::recursive_directory_iterator(); entries != end; entries.increment(error)) {
        if (error) {
            break;
        }
        std::error_code kindError;
        if (!entries->is_regular_file(kindError) || kindError) {
            continue;
        }
        std::optional<std::vector<std::uint8_t>> bytes;
        // A file that cannot be read is passed over and does not appear among the walked names.
        try {
            bytes = platform::readFile(entries->path());
        } catch (const std::exception&) {
        }
        if (!bytes) {
            continue;
        }
        const std::string name = entries->path().filename().string();
        // Recorded before the search, so the list shows how much was looked at, not just what
        // matched. It holds bare file names, so equal names in different folders look alike.
        walk.walked.push_back(name);
        if (tokensFoundInFile(tokens, *bytes).empty()) {
            continue;
        }
        std::error_code sameError;
        if (fs::weakly_canonical(entries->path(), sameError) == state) {
            walk.stateCarries = true;
        } else {
            walk.offenders.push_back(name);
        }
    }
    return walk;
}

std::optional<SharedFileWords> fileOwnWords(std::span<const std::uint8_t> bytes) {
    const auto object = parsedObject(bytes);
    if (!object) {
        return std::nullopt;
    }
    const auto meta = object->find("meta");
    if (meta == object->end() || !meta->is_object()) {
        return std::nullopt;
    }
    const auto name = meta->find("name");
    // The name is required and its absence means no words at all; a missing or non-text
    // description just stays empty.
    if (name == meta->end() || !name->is_string()) {
        return std::nullopt;
    }
    SharedFileWords words;
    words.name = name->get<std::string>();
    const auto description = meta->find("description");
    if (description != meta->end() && description->is_string()) {
        words.description = description->get<std::string>();
    }
    return words;
}

nlohmann::json configObject(std::span<const std::uint8_t> bytes) {
    const auto object = parsedObject(bytes);
    if (object) {
        const auto config = object->find("config");
        if (config != object->end() && config->is_object()) {
            return *config;
        }
    }
    // An unreadable file or one without a configuration gives an empty object, so callers can go
    // through the keys without a check.
    return nlohmann::json::object();
}

bool choiceDiffers(const std::string& key, const nlohmann::json& first,
                   const nlohmann::json& second) {
    // Values are compared by their serialised form: 44 and 28 become "[44]" and "[28]" and differ,
    // while a missing key and a null both become "[null]" and do not. Two values that cannot be
    // serialised count as equal, and one alone counts as a difference.
    const auto one = serialisedChoice(choiceOf(key, first));
    const auto other = serialisedChoice(choiceOf(key, second));
    if (one && other) {
        return *one != *other;
    }
    return one.has_value() != other.has_value();
}

std::vector<std::string> differingBehaviourChoices(std::span<const std::uint8_t> first,
                                                   std::span<const std::uint8_t> second) {
    const nlohmann::json one = configObject(first);
    const nlohmann::json other = configObject(second);
    // The union of both files' keys, so a choice present in just one is compared too. For {a:1,
    // b:2} and {b:2, c:3} the keys are a, b and c, and the result is a and c, in sorted order.
    std::set<std::string> keys;
    for (const auto& [key, value] : one.items()) {
        keys.insert(key);
    }
    for (const auto& [key, value] : other.items()) {
        keys.insert(key);
    }
    std::vector<std::string> differing;
    for (const auto& key : keys) {
        if (choiceDiffers(key, one, other)) {
            differing.push_back(key);
        }
    }
    return differing;
}

} // namespace vorlane::probes
