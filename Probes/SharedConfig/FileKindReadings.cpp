// The file-kind check's readings of bytes, files and folders.
#include "Probes/SharedConfig/FileKindReadings.h"

#include "Engine/Configuration/PresetEnvelope.h"
#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Engine/Configuration/PresetFileKind.h"
#include "Engine/Configuration/PresetPackage.h"
#include "Hosting/Settings/SettingsHostModel.h"
#include "Hosting/Stores/BundledPalette.h"
#include "Platform/Json/JsonReader.h"
#include "Platform/Storage/AtomicFile.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Versions/FutureFormatGuardProbe.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>
#include <functional>
#include <system_error>

namespace vorlane::probes {

namespace {

// Joins the lambdas' call operators into one overload set for std::visit. As none of the handlers
// in actionResultText is generic, a new kind of result without its own handler fails to compile
// there.
template <class... Cases> struct Overloaded : Cases... { using Cases::operator()...; };

// Unwraps a package first, so a packaged and a loose configuration are read alike. Bytes that do
// not parse and JSON that is no object, such as an array, both give nothing.
std::optional<nlohmann::json> parsedObject(std::span<const std::uint8_t> bytes) {
    const Bytes configuration = configurationBytes(bytes);
    try {
        auto document = nlohmann::json::parse(configuration.begin(), configuration.end());
        if (document.is_object()) {
            return document;
        }
    } catch (const std::exception&) {
        // Not JSON: no object.
    }
    return std::nullopt;
}

} // namespace

std::string FileOutcome::summary() const {
    if (isReview()) {
        return "review(" + std::to_string(rows.size()) + " parts)";
    }
    return "refusal(" + refusal.value_or(std::string()) + ")";
}

std::string actionResultText(const PresetActionResult& answer) {
    return std::visit(Overloaded{
                          [](const PresetSaved& saved) { return "saved(" + saved.name + ")"; },
                          [](const PresetImported&) { return std::string("imported"); },
                          [](const PresetImportRefused& refused) {
                              return "refused(" + std::string(refused.refusal.what()) + ")";
                          },
                          [](const PresetImportKeptNothing& nothing) {
                              // Keeps a selection that resolved to no part apart from the other
                              // way of keeping nothing.
                              return std::string(nothing.resolvedNoPart ? "keptNothing(no part)"
                                                                        : "keptNothing");
                          },
                          [](const PresetSaveFailed&) { return std::string("saveFailed"); },
                          [](const PresetImportReadFailed&) { return std::string("readFailed"); },
                          [](const PresetImportStopped&) { return std::string("stopped"); },
                      },
                      answer);
}

bool refusedAsUnrecognizedKind(const PresetActionResult& answer) {
    const auto* refused = std::get_if<PresetImportRefused>(&answer);
    return refused && refused->refusal.is<PresetRefusal::UnrecognizedFileKind>();
}

// The refusal must name exactly this version. A refusal for version 7 does not satisfy a question
// about version 8, and neither does a refusal of another kind.
bool refusedForVersion(const PresetActionResult& answer, std::int64_t version) {
    const auto* refused = std::get_if<PresetImportRefused>(&answer);
    const auto* unknown =
        refused ? refused->refusal.as<PresetRefusal::UnknownFormatVersion>() : nullptr;
    return unknown && unknown->version == version;
}

// The order of the checks decides the outcome: unreadable bytes come first, then a load that
// showed no review, then the reader's own verdict. Rows and author words are filled in only when
// all three are passed, so a refusal carries neither.
FileOutcome fileOutcome(const std::optional<Bytes>& bytes, const PresetActionResult& answer,
                        const std::optional<SharedConfigImportReview>& review) {
    FileOutcome outcome;
    // Testing the bytes here is also what allows them to be dereferenced further down.
    if (!bytes || std::holds_alternative<PresetImportReadFailed>(answer)) {
        outcome.refusal = "unreadable";
        return outcome;
    }
    if (!review) {
        outcome.refusal = actionResultText(answer);
        return outcome;
    }
    try {
        // Reads the same bytes again, independently of the answer, to see whether the reader
        // agrees with the review that was shown.
        outcome.imported = PresetEnvelopeIO::importPreset(*bytes, BundledPalette{});
    } catch (const std::exception& error) {
        // The door reviewed what the reader refuses: told apart from every review.
        outcome.refusal = "reviewed-but-refused(" + std::string(error.what()) + ")";
        return outcome;
    }
    for (const auto& row : review->rows()) {
        outcome.rows.push_back(row.id);
    }
    outcome.words = authorWords(*bytes);
    return outcome;
}

// Returns a copy in every case: the inner configuration for a package that opens, otherwise the
// bytes as given, including those of no recognised kind.
Bytes configurationBytes(std::span<const std::uint8_t> bytes) {
    if (sniffPresetFileKind(bytes) == PresetFileKind::package) {
        try {
            return PresetPackage::configBytes(bytes);
        } catch (const std::exception&) {
            // A package whose entry cannot be taken out is read as it stands.
        }
    }
    return Bytes(bytes.begin(), bytes.end());
}

std::string configurationText(std::span<const std::uint8_t> bytes) {
    return repairedUtf8(configurationBytes(bytes));
}

// Copies well-formed UTF-8 through and puts one U+FFFD in place of each byte that starts no valid
// sequence. The result can therefore be searched or printed as text whatever the input was.
std::string repairedUtf8(std::span<const std::uint8_t> bytes) {
    static constexpr std::string_view replacement = "\xEF\xBF\xBD";
    std::string text;
    text.reserve(bytes.size());
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::uint8_t lead = bytes[at];
        // A length left at zero marks a byte that cannot lead a sequence, such as a stray
        // continuation byte. `lowest` is the smallest code point that needs the chosen length.
        std::size_t length = 0;
        std::uint32_t lowest = 0;
        if (lead < 0x80) {
            length = 1;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            lowest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            lowest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            lowest = 0x10000;
        }
        // Checked before the following bytes are read, so a sequence cut off at the end is not
        // read past the buffer. A final E2 82 fails here at E2 and again at 82, which gives two
        // replacement marks.
        bool valid = length > 0 && at + length <= bytes.size();
        // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. E2 82 AC starts with 2, becomes 0x82 after the second byte and 0x20AC
        // after the third.
        std::uint32_t point = length == 1 ? lead : (lead & (0x7F >> length));
        for (std::size_t follow = 1; valid && follow < length; ++follow) {
            const std::uint8_t next = bytes[at + follow];
            valid = (next & 0xC0) == 0x80;
            point = (point << 6) | (next & 0x3F);
        }
        // Refuses overlong forms, surrogates and points beyond Unicode's end. C0 80 decodes to 0,
        // which is below 0x80, so it is not taken as a two-byte form of zero.
        valid = valid && point >= lowest && point <= 0x10FFFF && (point < 0xD800 || point > 0xDFFF);
        if (valid) {
            text.append(reinterpret_cast<const char*>(bytes.data() + at), length);
            at += length;
        } else {
            text += replacement;
            // Steps over one byte only, so a valid character right after a broken lead is still
            // found.
            ++at;
        }
    }
    return text;
}

std::string sniffedKindText(std::span<const std::uint8_t> bytes) {
    const auto kind = sniffPresetFileKind(bytes);
    if (!kind) {
        return "none";
    }
    return *kind == PresetFileKind::package ? "package" : "looseObject";
}

// No words come back when the bytes hold no JSON object or the envelope does not decode. It needs
// the whole envelope to decode, unlike storedFormatVersion, which looks at a single key.
std::optional<SharedConfigAuthorWords> authorWords(std::span<const std::uint8_t> bytes) {
    const auto document = parsedObject(bytes);
    if (!document) {
        return std::nullopt;
    }
    try {
        const platform::JsonReader reader(*document);
        const PresetEnvelope envelope = decodePresetEnvelope(reader, ChromeDecodingContext{});
        return SharedConfigAuthorWords(envelope.meta);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<std::int64_t> storedFormatVersion(std::span<const std::uint8_t> bytes) {
    const auto document = parsedObject(bytes);
    if (!document) {
        return std::nullopt;
    }
    const auto found = document->find("formatVersion");
    // Only a JSON integer counts. A version written as "3" or 3.0 gives nothing and is not
    // converted.
    if (found == document->end() || !found->is_number_integer()) {
        return std::nullopt;
    }
    return found->get<std::int64_t>();
}

std::optional<Bytes> rewritingFormatVersion(std::span<const std::uint8_t> bytes,
                                            std::int64_t version) {
    // The newer-format guard's own fixture making, over the configuration the file carries.
    return withFormatVersion(configurationBytes(bytes), version).bytes;
}

// One line per readable regular file, made of its name, size and content hash, so two readings can
// be compared to see whether the store changed. std::hash promises equal results only within one
// run of the program, so the lines are not meant to be kept and compared with a later run.
std::vector<std::string> storeFingerprint(const std::filesystem::path& folder) {
    std::vector<std::string> lines;
    std::error_code error;
    std::filesystem::recursive_directory_iterator walk(folder, error);
    // A folder that cannot be opened gives the same empty list as a folder without files.
    if (error) {
        return lines;
    }
    for (const auto& entry : walk) {
        std::error_code kindError;
        if (!entry.is_regular_file(kindError)) {
            continue;
        }
        std::optional<Bytes> bytes;
        try {
            bytes = platform::readFile(entry.path());
        } catch (const std::exception&) {
            // A file that cannot be read adds no line and does not end the walk.
            continue;
        }
        if (!bytes) {
            continue;
        }
        const std::string_view view(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        lines.push_back(entry.path().filename().string() + ":" + std::to_string(bytes->size()) +
                        ":" + std::to_string(std::hash<std::string_view>{}(view)));
    }
    // Directory iteration has no set order, so without sorting two readings of an unchanged folder
    // could differ.
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Plain, case-sensitive substring search. The order and any repeats in `strings` are kept, and an
// empty string counts as contained in any text.
std::vector<std::string> containedStrings(const std::vector<std::string>& strings,
                                          std::string_view text) {
    std::vector<std::string> found;
    for (const auto& candidate : strings) {
        if (text.find(candidate) != std::string_view::npos) {
            found.push_back(candidate);
        }
    }
    return found;
}

std::vector<std::string> identityHits(std::string_view text, std::string_view token) {
    std::vector<std::string> hits;
    for (const auto prefix : identityPrefixes) {
        if (text.find(prefix) != std::string_view::npos) {
            hits.emplace_back(prefix);
        }
    }
    // An empty token would be found in every text, so it is left out of the search.
    if (!token.empty() && text.find(token) != std::string_view::npos) {
        hits.emplace_back(token);
    }
    return hits;
}

bool isFreeOfIdentity(std::string_view name, std::string_view token) {
    return identityHits(name, token).empty();
}

// An empty list of names counts as free.
bool allFreeOfIdentity(const std::vector<std::string>& names, std::string_view token) {
    return std::all_of(names.begin(), names.end(),
                       [token](const std::string& name) { return isFreeOfIdentity(name, token); });
}

std::vector<std::string> fileVerbTitles(const std::vector<std::string>& labels) {
    std::vector<std::string> verbs;
    for (const auto& label : labels) {
        // The whole label must match, including the single ellipsis character. A title ending in
        // three full stops is not counted.
        if (label == "Save\u2026" || label == "Load\u2026") {
            verbs.push_back(label);
        }
    }
    return verbs;
}

// The layout manager's id, a slash, then the source ids joined by plus signs in their order:
// manager m with sources a and b gives m/a+b, and with no sources m/.
std::string describeSnapshot(const std::optional<ConfigSnapshot>& snapshot) {
    if (!snapshot) {
        return "none";
    }
    std::string text = snapshot->layoutManager.id + "/";
    for (std::size_t index = 0; index < snapshot->sources.size(); ++index) {
        text += (index == 0 ? "" : "+") + snapshot->sources[index].id;
    }
    return text;
}

std::vector<std::string>
presetsRowLabels(const std::vector<SettingsRenderedDestination>& destinations) {
    std::vector<std::string> labels;
    for (const auto& destination : destinations) {
        if (destination.id != SettingsHostModel::generalID) {
            continue;
        }
        for (const auto& owned : destination.sections) {
            if (owned.section.title == "Presets") {
                for (const auto& row : owned.section.rows) {
                    labels.push_back(row.searchLabel());
                }
                // The first section with this title ends the search, so a later one of the same
                // title is not added.
                return labels;
            }
        }
        // Destinations after the general one are not searched. Without a matching section the list
        // comes back empty.
        break;
    }
    return labels;
}

std::vector<std::string> presetsRowLabels() {
    return presetsRowLabels(inspection::settingsHostDestinations());
}

} // namespace vorlane::probes
