// What the part offer check reads in the files a save writes.
#include "Probes/SharedConfig/PartOfferReaders.h"

#include "Hosting/SharedConfiguration/SharedConfigText.h"
#include "Platform/Text/NumberText.h"
#include "Probes/SharedConfig/ImportReviewMeasures.h"
#include "Probes/SharedConfig/SharedConfigProbeKit.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace vorlane::probes {

namespace partofferreaders {

// A carried path of the form config.extensionSettings[2].settings.values.size starts with the
// prefix and contains the marker; whatever follows the marker, here size, is the key inside that
// extension's values.
constexpr std::string_view bagMarker = "].settings.values.";
constexpr std::string_view bagsPrefix = "config.extensionSettings[";

// Parsing runs with exceptions off, so broken JSON comes back as a discarded value and is replaced
// by an empty object, as is a root that is an array or a scalar. The readers below then find
// nothing instead of throwing, which means an empty result can also stand for an unreadable file.
nlohmann::json parsedFile(std::span<const std::uint8_t> bytes) {
    const auto entry =
        configurationEntryBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    auto parsed = nlohmann::json::parse(entry.begin(), entry.end(), nullptr, false);
    return parsed.is_object() ? parsed : nlohmann::json::object();
}

// The whole text has to be the number: 12 is accepted, while 12x, an empty text and a value too
// large for long long give nullopt. A leading minus is accepted, so the caller has to refuse
// negative indexes itself.
std::optional<long long> indexText(std::string_view text) {
    long long index = 0;
    const auto* end = text.data() + text.size();
    const auto [stopped, error] = std::from_chars(text.data(), end, index);
    if (text.empty() || error != std::errc() || stopped != end) {
        return std::nullopt;
    }
    return index;
}

// One row serves both sides: name finds the number in a file, field reads the same number from a
// live ChromeConfig. Both bounds are inclusive.
struct Band {
    std::string_view name;
    double ChromeConfig::*field;
    double lower;
    double upper;
};
// A number without a row here is invisible to all the chrome readers below. The array size has to
// change together with the rows, because a size larger than the row count leaves a row with a null
// member pointer that chromeNumerics would read through.
constexpr std::array<Band, 11> bands{{
    {"edgeInset", &ChromeConfig::edgeInset, 0.0, 4096.0},
    {"itemSize", &ChromeConfig::itemSize, 0.0, 4096.0},
    {"gapModifier", &ChromeConfig::gapModifier, -3.5, 16.0},
    {"wallMinimum", &ChromeConfig::wallMinimum, 0.0, 3.0},
    {"containerPadMinimum", &ChromeConfig::containerPadMinimum, 0.0, 40.0},
    {"containerPadMaximum", &ChromeConfig::containerPadMaximum, 0.0, 40.0},
    {"endPad", &ChromeConfig::endPad, 0.0, 4096.0},
    {"crossPad", &ChromeConfig::crossPad, 0.0, 4096.0},
    {"cornerRoundness", &ChromeConfig::cornerRoundness, 0.0, 1.0},
    {"itemCornerRoundness", &ChromeConfig::itemCornerRoundness, 0.0, 1.0},
    {"revealDebounce", &ChromeConfig::revealDebounce, 0.0, 3.0},
}};

} // namespace partofferreaders

// Follows a dotted path one piece at a time and returns a pointer into the document, valid only
// while that document lives and is unchanged. Null means a step was missing or had the wrong type;
// a member that is present with a JSON null still gives a non-null pointer. A key that itself
// contains a dot can't be reached, since every dot splits.
const nlohmann::json* offerValueAtPath(std::string_view path, const nlohmann::json& document) {
    const nlohmann::json* current = &document;
    std::size_t start = 0;
    while (true) {
        const auto dot = path.find('.', start);
        const auto piece =
            path.substr(start, dot == std::string_view::npos ? path.npos : dot - start);
        std::string_view name = piece;
        std::optional<long long> index;
        // For list[12] the bracket is at 4 and the size is 8, so the name is list and the index
        // text is the 8 - 4 - 2 = 2 characters from position 5.
        const auto open = piece.rfind('[');
        if (open != std::string_view::npos && piece.ends_with(']')) {
            name = piece.substr(0, open);
            index = partofferreaders::indexText(piece.substr(open + 1, piece.size() - open - 2));
        }
        // A piece with no name, such as [0], applies its index directly to the value reached so
        // far.
        if (!name.empty()) {
            if (!current->is_object()) {
                return nullptr;
            }
            const auto found = current->find(std::string(name));
            if (found == current->end()) {
                return nullptr;
            }
            current = &*found;
        }
        if (index) {
            // The bounds are checked here because the const operator[] on a JSON array doesn't
            // check them; with three elements, index 3 is refused.
            if (!current->is_array() || *index < 0 ||
                static_cast<std::size_t>(*index) >= current->size()) {
                return nullptr;
            }
            current = &(*current)[static_cast<std::size_t>(*index)];
        }
        if (dot == std::string_view::npos) {
            return current;
        }
        start = dot + 1;
    }
}

// Returns the subset of the given values that the file holds, spelled as in their own paths. A
// settings value bound to a field is looked up by extension ID, so the index in its path plays no
// part; every other value is looked up at its literal path.
std::set<std::string> carriedValuePathsInFile(std::span<const std::uint8_t> bytes,
                                              const std::vector<SharedConfigCarriedValue>& values) {
    std::set<std::string> held;
    const auto document = partofferreaders::parsedFile(bytes);
    const auto* bags = offerValueAtPath("config.extensionSettings", document);
    for (const auto& value : values) {
        const auto marker = value.path.find(partofferreaders::bagMarker);
        const auto* bound = value.origin.as<SharedConfigCarriedValue::Origin::BoundField>();
        if (value.path.starts_with(partofferreaders::bagsPrefix) && marker != std::string::npos &&
            bound != nullptr) {
            // The key is tested whole against the bag's members, so a key with dots in it still
            // matches, where a path walk would split it.
            const std::string key = value.path.substr(marker + partofferreaders::bagMarker.size());
            const bool holds = bags != nullptr && bags->is_array() &&
                               std::ranges::any_of(*bags, [&](const nlohmann::json& bag) {
                                   const auto* id = offerValueAtPath("id", bag);
                                   const auto* kept = offerValueAtPath("settings.values", bag);
                                   return id != nullptr && id->is_string() &&
                                          id->get<std::string>() == bound->field.extensionID &&
                                          kept != nullptr && kept->is_object() &&
                                          kept->contains(key);
                               });
            if (holds) {
                held.insert(value.path);
            }
        } else if (offerValueAtPath(value.path, document) != nullptr) {
            held.insert(value.path);
        }
    }
    return held;
}

// A part declared without a text title maps to an empty string, which keeps it distinct from a
// part that isn't declared at all. Entries without a text ID are skipped, and a repeated ID keeps
// its last title.
std::map<std::string, std::string> carriedPartTitlesInFile(std::span<const std::uint8_t> bytes) {
    std::map<std::string, std::string> titles;
    const auto document = partofferreaders::parsedFile(bytes);
    const auto* parts = offerValueAtPath("carriedParts", document);
    if (parts == nullptr || !parts->is_array()) {
        return titles;
    }
    for (const auto& part : *parts) {
        const auto* id = offerValueAtPath("id", part);
        const auto* title = offerValueAtPath("authorTitle", part);
        if (id != nullptr && id->is_string()) {
            titles[id->get<std::string>()] =
                title != nullptr && title->is_string() ? title->get<std::string>() : std::string();
        }
    }
    return titles;
}

std::vector<std::string> carriedPartIDsInFile(std::span<const std::uint8_t> bytes) {
    return declaredPartIDs(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

std::vector<std::string> topLevelMembersInFile(std::span<const std::uint8_t> bytes) {
    std::vector<std::string> names;
    for (const auto& [name, value] : partofferreaders::parsedFile(bytes).items()) {
        names.push_back(name);
    }
    std::ranges::sort(names);
    return names;
}

std::map<std::string, double> chromeNumerics(const ChromeConfig& chrome) {
    std::map<std::string, double> numbers;
    for (const auto& band : partofferreaders::bands) {
        numbers.emplace(std::string(band.name), chrome.*band.field);
    }
    return numbers;
}

// An absent member is left out, but one that is present and not a number becomes NaN, so that both
// checks below report it instead of overlooking it.
std::map<std::string, double> rawChromeNumerics(std::span<const std::uint8_t> bytes) {
    std::map<std::string, double> numbers;
    const auto members = chromeMembersOf(bytes);
    for (const auto& band : partofferreaders::bands) {
        const auto found = members.find(std::string(band.name));
        if (found == members.end()) {
            continue;
        }
        numbers.emplace(std::string(band.name), found->second.is_number()
                                                    ? found->second.get<double>()
                                                    : std::numeric_limits<double>::quiet_NaN());
    }
    return numbers;
}

std::vector<std::string> numericsOffLive(const std::map<std::string, double>& written,
                                         const ChromeConfig& live) {
    const auto liveNumbers = chromeNumerics(live);
    std::vector<std::string> off;
    for (const auto& [name, value] : written) {
        const auto found = liveNumbers.find(name);
        if (found == liveNumbers.end()) {
            continue;
        }
        // The comparison is negated so that NaN, for which every ordering is false, counts as off.
        // A difference of 0.00005 passes and one of 0.001 is reported.
        if (!(std::abs(found->second - value) < 0.0001)) {
            off.push_back(name + "=" + platform::formatDouble(value) +
                          " live=" + platform::formatDouble(found->second));
        }
    }
    return off;
}

// Names missing from the input are not reported, so an empty result doesn't prove that every
// number was written.
std::vector<std::string> numericsOutOfBand(const std::map<std::string, double>& written) {
    std::vector<std::string> outside;
    for (const auto& band : partofferreaders::bands) {
        const auto found = written.find(std::string(band.name));
        // Negated for NaN as well. For gapModifier, -3.5 is inside and -3.6 is reported.
        if (found != written.end() &&
            !(found->second >= band.lower && found->second <= band.upper)) {
            outside.push_back(found->first + "=" + platform::formatDouble(found->second));
        }
    }
    return outside;
}

std::vector<std::string> offerPairLines(const std::map<std::string, double>& values) {
    std::vector<std::string> lines;
    for (const auto& [name, value] : values) {
        lines.push_back(name + "=" + platform::formatDouble(value));
    }
    return lines;
}

std::vector<std::string> offerPairLines(const std::map<std::string, std::size_t>& values) {
    std::vector<std::string> lines;
    for (const auto& [name, value] : values) {
        lines.push_back(name + "=" + std::to_string(value));
    }
    return lines;
}

// Returns copies in the order of the input. A part with fields from several extensions is found
// for each of them, and a part without fields for none.
std::vector<SharedConfigPart> partsOfExtension(const std::vector<SharedConfigPart>& parts,
                                               const std::string& extensionID) {
    std::vector<SharedConfigPart> found;
    for (const auto& part : parts) {
        if (std::ranges::any_of(part.fields, [&](const SettingsField& field) {
                return field.extensionID == extensionID;
            })) {
            found.push_back(part);
        }
    }
    return found;
}

// First means first in the order of parts; the order of the set has no influence.
std::optional<SharedConfigPart> firstPartAmong(const std::vector<SharedConfigPart>& parts,
                                               const std::set<std::string>& ids) {
    const auto found = std::ranges::find_if(
        parts, [&](const SharedConfigPart& part) { return ids.contains(part.id); });
    return found == parts.end() ? std::nullopt : std::optional<SharedConfigPart>(*found);
}

std::vector<std::string> contestedOrUnresolved(const std::vector<SharedConfigCoverage>& coverage) {
    std::vector<std::string> paths;
    for (const auto& entry : coverage) {
        if (entry.resolution.is<SharedConfigResolution::Contested>() ||
            entry.resolution.is<SharedConfigResolution::Unresolved>()) {
            paths.push_back(entry.path);
        }
    }
    return paths;
}

// The title and the note have to stand in the same text; a title in one text and the note in
// another don't count.
bool textsNameHollowPart(const std::vector<std::string>& texts, const SharedConfigPart& part) {
    const auto title = SharedConfigText::partTitle(part.title, part.parentTitle);
    return std::ranges::any_of(texts, [&](const std::string& text) {
        return text.find(title) != std::string::npos &&
               text.find(SharedConfigText::carriesNothingNote) != std::string::npos;
    });
}

} // namespace vorlane::probes
