// The scratch store, the token search, the modal verdict and the version comparison of the
// shared configuration checks.
#include "Probes/SharedConfig/SharedConfigProbeKit.h"

#include "Engine/Configuration/PresetFileKind.h"
#include "Engine/Configuration/PresetPackage.h"
#include "Platform/Crypto/Uuid.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/SupportDirectory.h"
#include "Platform/Text/UnicodeText.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Probes/Kit/ProbeStores.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>
#include <system_error>

namespace vorlane::probes {

namespace fs = std::filesystem;

namespace {

// Prepares an isolated store for a check and judges what the check left behind. The configuration
// in force is read, the stores are redirected, and the copy is written into the new folder under
// this entry name, which is also the name the store row is looked up by. The judging functions
// keep no state: they take file bytes, ledgers or version lists and return a verdict with text for
// the report. File readers first sniff for a package, so packed and plain configurations go
// through the same search and the same member lookup.
constexpr std::string_view configEntry = "config.vorlanepreset";

std::optional<std::vector<std::uint8_t>> configurationInForce() {
    for (const auto& row : programStoreRows()) {
        if (row.entryName == configEntry && row.location) {
            try {
                // A failed read ends the lookup with none, which the scratch treats like a launch
                // that had no configuration.
                return platform::readFile(row.location());
            } catch (const std::exception&) {
                return std::nullopt;
            }
        }
    }
    return std::nullopt;
}

std::optional<nlohmann::json> parsedConfiguration(std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> text(bytes.begin(), bytes.end());
    if (sniffPresetFileKind(bytes) == PresetFileKind::package) {
        try {
            text = PresetPackage::configBytes(bytes);
        } catch (const std::exception&) {
            // Read as it stands: a damaged package parses as no object.
        }
    }
    // Parsing with exceptions off yields a discarded value for malformed text, turned into none
    // below, so callers need no catch.
    auto parsed = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded()) {
        return std::nullopt;
    }
    return parsed;
}

} // namespace

SharedConfigScratch openSharedConfigScratch(std::string_view token,
                                            const fs::path& defaultsFolder) {
    SharedConfigScratch scratch;
    // Must come before the stores are isolated: afterwards the store row would point into the
    // scratch folder and the launch's configuration would no longer be found through it.
    scratch.developerConfiguration = configurationInForce();
    scratch.folder = isolateNamedProbeStores(token);
    // Returns with no defaults suite at all, so a caller has to test the folder before using the
    // defaults.
    if (scratch.folder.empty()) {
        return scratch;
    }
    if (scratch.developerConfiguration) {
        try {
            platform::writeFileAtomically(scratch.folder / configEntry,
                                          *scratch.developerConfiguration);
        } catch (const std::exception&) {
            // The bar then starts without a stored configuration, which its checks read.
        }
    }
    // The fresh UUID keeps two runs with the same token from sharing a suite.
    scratch.suiteName = "vorlane.probe." + std::string(token) + "." + platform::makeUuidString();
    fs::path folder = defaultsFolder;
    if (folder.empty()) {
        try {
            folder = platform::configDirectory();
        } catch (const std::exception&) {
            folder.clear();
        }
    }
    if (!folder.empty()) {
        try {
            auto suite =
                std::make_shared<platform::JsonFileUserDefaults>(folder, scratch.suiteName);
            // The path is taken before the suite is moved from. It stays empty for an in-memory
            // suite, and removal then has no file to delete.
            scratch.defaultsFile = suite->filePath();
            scratch.defaults = std::move(suite);
        } catch (const std::exception&) {
            scratch.defaults.reset();
        }
    }
    // Reached when no folder was found or the file suite threw.
    if (!scratch.defaults) {
        scratch.defaults = std::make_shared<platform::InMemoryUserDefaults>();
        scratch.defaultsInMemory = true;
    }
    return scratch;
}

void removeScratchDefaults(const SharedConfigScratch& scratch) {
    if (scratch.defaults) {
        for (const auto& key : scratch.defaults->keys()) {
            scratch.defaults->remove(key);
        }
    }
    if (!scratch.defaultsFile.empty()) {
        std::error_code ignored;
        // The error code overload reports a failed delete through the ignored code instead of
        // throwing.
        fs::remove(scratch.defaultsFile, ignored);
    }
}

bool holdsChromeValue(std::span<const std::uint8_t> configuration) {
    return !chromeMembersOf(configuration).empty();
}

std::optional<std::string> configurationTextOf(std::span<const std::uint8_t> bytes) {
    if (sniffPresetFileKind(bytes) == PresetFileKind::package) {
        try {
            const auto entry = PresetPackage::configBytes(bytes);
            return std::string(entry.begin(), entry.end());
        } catch (const std::exception&) {
            // Unlike the JSON reading above, a damaged package gives none here, so a search lists
            // it as unsearched instead of passing over its compressed bytes.
            return std::nullopt;
        }
    }
    std::string text(bytes.begin(), bytes.end());
    // NUL is tested separately because it is valid UTF-8.
    if (text.find('\0') != std::string::npos || !platform::isWellFormedUtf8(text)) {
        return std::nullopt;
    }
    return text;
}

std::size_t occurrenceCount(std::string_view text, std::string_view token) {
    if (token.empty()) {
        return 0;
    }
    std::size_t count = 0;
    // Each search resumes past the whole match: "aa" in "aaaa" is found at 0 and 2, giving 2, not
    // 3.
    for (auto at = text.find(token); at != std::string_view::npos;
         at = text.find(token, at + token.size())) {
        ++count;
    }
    return count;
}

std::string TokenSearch::detail() const {
    std::vector<std::string> all = hits;
    all.insert(all.end(), unsearched.begin(), unsearched.end());
    return joinedTexts(all);
}

TokenSearch searchFilesForTokens(const std::vector<SearchedFile>& files,
                                 const std::vector<std::string>& tokens) {
    TokenSearch search;
    for (const auto& token : tokens) {
        // Seeding with zero lets a report show a token that was found nowhere.
        search.occurrences[token] = 0;
    }
    for (const auto& file : files) {
        const auto text = configurationTextOf(file.bytes);
        if (!text) {
            search.unsearched.push_back("unsearched:" + file.name);
            continue;
        }
        for (const auto& token : tokens) {
            const auto count = occurrenceCount(*text, token);
            if (count > 0) {
                search.occurrences[token] += count;
                search.hits.push_back(file.name + ":" + token);
            }
        }
    }
    return search;
}

ModalVerdict modalVerdict(const ModalCensus& census, const std::vector<std::string>& ledgerBefore,
                          const std::vector<std::string>& ledgerAfter) {
    ModalVerdict verdict;
    std::vector<std::string> shown;
    // The size test guards std::equal, which would otherwise read past a shorter second ledger.
    // Where the old ledger is a prefix, just the tail is shown: [A] then [A, B] shows [B]. A
    // ledger that was rewritten, such as [A, B] then [B], is shown whole.
    if (ledgerAfter.size() >= ledgerBefore.size() &&
        std::equal(ledgerBefore.begin(), ledgerBefore.end(), ledgerAfter.begin())) {
        shown.assign(ledgerAfter.begin() + static_cast<std::ptrdiff_t>(ledgerBefore.size()),
                     ledgerAfter.end());
    } else if (ledgerAfter != ledgerBefore) {
        shown = ledgerAfter;
    }
    // Compared apart from the shown list, because a ledger that shrank to nothing shows no entries
    // and must still fail.
    const bool ledgerMoved = ledgerAfter != ledgerBefore;
    verdict.passed = !census.applicationModal && census.windowModal == 0 && !ledgerMoved;
    verdict.detail = "applicationModal=" + truthText(census.applicationModal) +
                     " windowModal=" + std::to_string(census.windowModal) +
                     " shown=" + quotedTexts(shown);
    return verdict;
}

std::string VersionIdDelta::detail() const {
    return "added=" + quotedTexts(added) + " removed=" + quotedTexts(removed);
}

VersionIdDelta compareVersionIds(const std::vector<HistoryEntry>& before,
                                 const std::vector<HistoryEntry>& after) {
    std::set<std::string> beforeIds;
    std::set<std::string> afterIds;
    for (const auto& entry : before) {
        beforeIds.insert(entry.id);
    }
    for (const auto& entry : after) {
        afterIds.insert(entry.id);
    }
    // The sets answer membership, while the walks over the lists keep their order and the find
    // drops repeats. Before [a, b] and after [b, c, c] give added [c] and removed [a], though the
    // count went up by just one.
    VersionIdDelta delta;
    for (const auto& entry : after) {
        if (!beforeIds.contains(entry.id) &&
            std::find(delta.added.begin(), delta.added.end(), entry.id) == delta.added.end()) {
            delta.added.push_back(entry.id);
        }
    }
    for (const auto& entry : before) {
        if (!afterIds.contains(entry.id) && std::find(delta.removed.begin(), delta.removed.end(),
                                                      entry.id) == delta.removed.end()) {
            delta.removed.push_back(entry.id);
        }
    }
    return delta;
}

std::map<std::string, nlohmann::json> chromeMembersOf(std::span<const std::uint8_t> bytes) {
    std::map<std::string, nlohmann::json> members;
    const auto parsed = parsedConfiguration(bytes);
    // Each level is checked to be an object before the next is looked up, so a file of another
    // shape yields an empty map, not an exception.
    if (!parsed || !parsed->is_object()) {
        return members;
    }
    const auto config = parsed->find("config");
    if (config == parsed->end() || !config->is_object()) {
        return members;
    }
    const auto chrome = config->find("chrome");
    if (chrome == config->end() || !chrome->is_object()) {
        return members;
    }
    for (const auto& [name, value] : chrome->items()) {
        // Copies the value, since the parsed document ends with this function.
        members.emplace(name, value);
    }
    return members;
}

std::optional<std::string> caseNameOf(const nlohmann::json& value) {
    // The size test also keeps begin() off an empty object. {"solid": {}} gives "solid"; a bare
    // string "solid" or an object with two keys gives none.
    if (!value.is_object() || value.size() != 1) {
        return std::nullopt;
    }
    return value.begin().key();
}

} // namespace vorlane::probes
