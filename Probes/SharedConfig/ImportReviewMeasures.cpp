// The import review check's plain measures.
#include "Probes/SharedConfig/ImportReviewMeasures.h"
#include "Probes/SharedConfig/SharedFileMeasures.h"

#include "Engine/Configuration/PresetFileKind.h"
#include "Engine/Configuration/PresetPackage.h"
#include "Platform/Storage/AtomicFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>

namespace vorlane::probes {

namespace reviewmeasures {

// Reads configuration files and import reviews into plain values that a check can compare. The
// functions that look inside a file first unwrap it to its configuration entry, then search it as
// text or parse it as a JSON object. Unreadable input does not throw: it comes back as an empty
// value or as the bytes unchanged, so callers must not take an empty answer for a good one. The
// others compare fields, rows and tokens already in memory.
std::optional<nlohmann::json> parsedObject(const std::vector<std::uint8_t>& bytes) {
    nlohmann::json document = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        return std::nullopt;
    }
    return document;
}

} // namespace reviewmeasures

// Only a package is opened; other bytes are returned as they are. A package that cannot be read
// also comes back whole, and it is then up to the caller's parsing or UTF-8 test to turn it down.
std::vector<std::uint8_t> configurationEntryBytes(const std::vector<std::uint8_t>& bytes) {
    if (sniffPresetFileKind(bytes) != PresetFileKind::package) {
        return bytes;
    }
    try {
        return PresetPackage::configBytes(bytes);
    } catch (const std::exception&) {
        return bytes;
    }
}

// Unwraps first, because a token inside a package need not appear as plain text in the package's
// own bytes. An empty result means there was nothing that could be searched.
std::string searchableFileText(const std::vector<std::uint8_t>& bytes) {
    const auto entry = configurationEntryBytes(bytes);
    std::string text(entry.begin(), entry.end());
    try {
        // Throws on text that is not UTF-8, which a token search cannot read.
        (void)nlohmann::json(text).dump();
    } catch (const std::exception&) {
        return {};
    }
    return text;
}

// Returns the bare configuration object even when the input was a package. If the input does not
// parse, it comes back unchanged and still carries its old version.
std::vector<std::uint8_t> futureFormatBytes(const std::vector<std::uint8_t>& bytes) {
    auto document = reviewmeasures::parsedObject(configurationEntryBytes(bytes));
    if (!document) {
        return bytes;
    }
    (*document)["formatVersion"] = unknownReviewFormatVersion;
    // nlohmann's objects keep their keys sorted, so the dump writes them in sorted order.
    std::string text;
    try {
        text = document->dump();
    } catch (const std::exception&) {
        return bytes;
    }
    return {text.begin(), text.end()};
}

// Keeps the file's order and any duplicates. A missing or non-array list gives no IDs, and a
// malformed entry is passed over without dropping the rest.
std::vector<std::string> declaredPartIDs(const std::vector<std::uint8_t>& bytes) {
    const auto document = reviewmeasures::parsedObject(configurationEntryBytes(bytes));
    if (!document) {
        return {};
    }
    const auto parts = document->find("carriedParts");
    if (parts == document->end() || !parts->is_array()) {
        return {};
    }
    std::vector<std::string> ids;
    for (const auto& part : *parts) {
        // The order of the tests matters: contains() comes before the lookup because operator[] on
        // a const JSON object requires the key to exist.
        if (part.is_object() && part.contains("id") && part["id"].is_string()) {
            ids.push_back(part["id"].get<std::string>());
        }
    }
    return ids;
}

std::string fieldText(const SettingsField& field) {
    return field.extensionID + "/" + field.key;
}

// Looks only at the given fields, so a change elsewhere goes unseen. The result is sorted by its
// text, not by the order of the fields.
std::vector<std::string> differingFields(const std::vector<SettingsField>& fields,
                                         const ValueTexts& before, const ValueTexts& after) {
    std::vector<std::string> differing;
    for (const auto& field : fields) {
        const auto was = before.find(field);
        const auto is = after.find(field);
        const bool inBefore = was != before.end();
        const bool inAfter = is != after.end();
        // A field missing on both sides is no difference. The second half runs only when both
        // sides have the field, so neither end iterator is dereferenced.
        if (inBefore != inAfter || (inBefore && was->second != is->second)) {
            differing.push_back(fieldText(field));
        }
    }
    std::sort(differing.begin(), differing.end());
    return differing;
}

// Each field appears once: all of the first map, then those found only in the second. With {a, b}
// and {b, c} the list is a, b, c.
std::vector<SettingsField> fieldsOfEither(const ValueTexts& first, const ValueTexts& second) {
    std::vector<SettingsField> fields;
    for (const auto& [field, text] : first) {
        fields.push_back(field);
    }
    for (const auto& [field, text] : second) {
        if (!first.contains(field)) {
            fields.push_back(field);
        }
    }
    return fields;
}

std::vector<std::string> identityTokens(const BarState& state) {
    return identityTokens(state.groups, state.placementOverrides, state.membershipOverrides,
                          state.renderOverrides);
}

// Matches plain substrings, so a token also counts when it is part of a longer one.
std::vector<std::string> tokensFound(const std::vector<std::string>& tokens,
                                     const std::string& text) {
    std::vector<std::string> found;
    for (const auto& token : tokens) {
        if (text.find(token) != std::string::npos) {
            found.push_back(token);
        }
    }
    return found;
}

// False when there are no parts; true when there are parts but no IDs.
bool somePartOutside(const std::vector<SharedConfigPart>& parts,
                     const std::vector<std::string>& ids) {
    return std::ranges::any_of(parts, [&](const SharedConfigPart& part) {
        return std::ranges::find(ids, part.id) == ids.end();
    });
}

// ID and title must match on the same part, so a row with a known ID under another part's title
// fails. No rows at all passes, so callers need their own test for that.
bool everyRowUnderOwnTitle(const std::vector<SharedConfigImportReviewRow>& rows,
                           const std::vector<SharedConfigPart>& parts) {
    return std::ranges::all_of(rows, [&](const SharedConfigImportReviewRow& row) {
        return std::ranges::any_of(parts, [&](const SharedConfigPart& part) {
            return part.id == row.id && part.title == row.title;
        });
    });
}

std::optional<std::string> firstLineContaining(const std::string& title,
                                               const std::vector<std::string>& lines) {
    for (const auto& line : lines) {
        if (line.find(title) != std::string::npos) {
            return line;
        }
    }
    return std::nullopt;
}

// A file that is missing, unreadable or really empty gives the same answer.
std::vector<std::uint8_t> fileBytesOrEmpty(const std::filesystem::path& file) {
    try {
        return platform::readFile(file).value_or(std::vector<std::uint8_t>{});
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace vorlane::probes
