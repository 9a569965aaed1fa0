// Salvaging a damaged configuration file over the configuration the bar would run instead.
#include "Hosting/History/ConfigSalvage.h"

#include "Engine/Configuration/ChromeConfig.h"
#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Engine/Configuration/PresetRefusal.h"
#include "Engine/Configuration/PresetWarning.h"
#include "Hosting/SharedConfiguration/SharedConfigPartOverlay.h"
#include "Hosting/Stores/BundledPalette.h"
#include "Hosting/Stores/KeptText.h"
#include "Platform/Json/JsonSalvage.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>
#include <set>
#include <utility>
#include <variant>
#include <vector>

namespace vorlane {

namespace {

using Json = nlohmann::json;

// A place in the kept document, step by step: a member name on an object, an index on an array.
// A name is taken as it is, so "", "00", a long run of digits, "a/b", "~0" or "x.y" each name a
// member like any other (a JSON pointer would refuse some and read others as indexes).
using Step = std::variant<std::string, std::size_t>;
using Path = std::vector<Step>;

Path under(Path at, Step step) {
    at.push_back(std::move(step));
    return at;
}

// The value at `at`, or nothing when a step finds no such member or entry.
const Json* valueAt(const Json& document, const Path& at) {
    const Json* node = &document;
    for (const auto& step : at) {
        if (const auto* name = std::get_if<std::string>(&step)) {
            if (!node->is_object()) {
                return nullptr;
            }
            const auto found = node->find(*name);
            if (found == node->end()) {
                return nullptr;
            }
            node = &*found;
        } else {
            const std::size_t index = std::get<std::size_t>(step);
            if (!node->is_array() || index >= node->size()) {
                return nullptr;
            }
            node = &(*node)[index];
        }
    }
    return node;
}

// The place at `at`, made as the steps go: a missing member is added, the entry just past an
// array's end is appended, and a missing value becomes the container the step needs. Nothing
// when a step meets a value of another kind, or an index further past the end.
Json* placeAt(Json& document, const Path& at) {
    Json* node = &document;
    for (const auto& step : at) {
        if (const auto* name = std::get_if<std::string>(&step)) {
            if (node->is_null()) {
                *node = Json::object();
            }
            if (!node->is_object()) {
                return nullptr;
            }
            node = &(*node)[*name];
        } else {
            const std::size_t index = std::get<std::size_t>(step);
            if (node->is_null()) {
                *node = Json::array();
            }
            if (!node->is_array() || index > node->size()) {
                return nullptr;
            }
            if (index == node->size()) {
                node->push_back(nullptr);
            }
            node = &(*node)[index];
        }
    }
    return node;
}

const Path& chromePath() {
    static const Path path{"config", "chrome"};
    return path;
}

constexpr const char* strategySlots[] = {"chromeStrategy", "expansionStrategy", "layoutManager"};

// Lists whose entries are laid over the fallback's of the same "id", as a load lays them.
const std::vector<std::string>& identifiedLists() {
    static const std::vector<std::string> paths{"config.extensionSettings", "config.sources"};
    return paths;
}

// Every built-in extension pinned at its version, over the fallback's own pins: the file's
// lockfile comes after its configuration and is the first thing a cut loses, and the stored
// configuration only ever names built-in extensions.
Lockfile pinnedLockfile(const Lockfile& fallback) {
    Lockfile pinned = fallback;
    std::set<std::string> named;
    for (const auto& entry : pinned.extensions) {
        named.insert(entry.id);
    }
    for (const auto& id : BundledPalette::bundledIDs()) {
        if (!named.contains(id)) {
            pinned.extensions.push_back(
                LockfileEntry{id, BundledPalette::bundledVersion, ExtensionSource::bundled(), "A"});
        }
    }
    return pinned;
}

// The values a kept part replaces whole rather than member by member: a look member or a
// setting is one value, and a section list or a source record one record.
std::vector<std::string> wholeValuePaths(const Json& kept) {
    std::vector<std::string> paths{"config.sections", "config.sources.settings"};
    const auto config = kept.find("config");
    if (config == kept.end()) {
        return paths;
    }
    const auto bagKeys = [&paths](const std::string& prefix, const Json& selection) {
        const auto settings = selection.find("settings");
        if (settings == selection.end() || !settings->is_object()) {
            return;
        }
        const auto values = settings->find("values");
        if (values == settings->end() || !values->is_object()) {
            return;
        }
        for (const auto& [key, value] : values->items()) {
            paths.push_back(prefix + ".settings.values." + key);
        }
    };
    if (const auto chrome = config->find("chrome"); chrome != config->end()) {
        for (const auto& [member, value] : chrome->items()) {
            paths.push_back("config.chrome." + member);
        }
    }
    for (const char* slot : strategySlots) {
        if (const auto selection = config->find(slot); selection != config->end()) {
            bagKeys(std::string("config.") + slot, *selection);
        }
    }
    if (const auto list = config->find("extensionSettings"); list != config->end()) {
        for (const auto& entry : *list) {
            bagKeys("config.extensionSettings", entry);
        }
    }
    return paths;
}

// The kept document grows one accepted part at a time: a part stays only when the import still
// accepts the kept document laid over the fallback.
class Salvager {
public:
    explicit Salvager(Json base) : base_(std::move(base)) {
        if (const auto imported = import(kept_)) {
            baseDropped_ = droppedChromeValueWarnings(imported->warnings).size();
            baseAccepted_ = true;
        }
    }

    bool baseAccepted() const { return baseAccepted_; }
    const Json& base() const { return base_; }
    const Json& kept() const { return kept_; }

    // Whether the kept document with `value` at `at` is accepted; it is kept when it is.
    bool keep(const Path& at, const Json& value) { return offer(at, value) == Offer::kept; }

    // The members of `file` kept under `at`, and those the reader passes over (no setting of
    // this build, so none lost).
    struct MembersKept {
        std::size_t kept = 0;
        std::size_t passedOver = 0;
    };

    // The members of `file` kept under `at`: all at once when they are accepted together, else
    // each one accepted on its own.
    MembersKept keepMembers(const Path& at, const Json& file) {
        if (!file.is_object() || file.empty()) {
            return {};
        }
        const Json* held = valueAt(kept_, at);
        Json together = held != nullptr && held->is_object() ? *held : Json::object();
        together.update(file);
        if (offer(at, together, &file) == Offer::kept) {
            return {.kept = file.size()};
        }
        MembersKept count;
        for (const auto& [member, value] : file.items()) {
            const Json one{{member, value}};
            switch (offer(under(at, member), value, &one)) {
            case Offer::kept:
                ++count.kept;
                break;
            case Offer::passedOver:
                ++count.passedOver;
                break;
            case Offer::refused:
                break;
            }
        }
        return count;
    }

    std::optional<PresetImport> import(const Json& kept) const {
        try {
            const Json merged = SharedConfigPartOverlay::mergeDocuments(
                kept, base_, identifiedLists(), wholeValuePaths(kept));
            auto imported = PresetEnvelopeIO::importDocument(merged, BundledPalette{});
            // A value the reader would drop is no value kept.
            if (baseAccepted_ &&
                droppedChromeValueWarnings(imported.warnings).size() > baseDropped_) {
                return std::nullopt;
            }
            return imported;
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

private:
    // What became of a value offered to the kept document: kept, refused by the import, or
    // accepted while the reader passes over a member of it, which keeps nothing.
    enum class Offer { kept, refused, passedOver };

    // Keeps `value` at `at` when the kept document with it is accepted; with `read`, only when
    // every member `read` names is also one the configuration the import gives holds.
    Offer offer(const Path& at, const Json& value, const Json* read = nullptr) {
        Json candidate = kept_;
        Json* place = placeAt(candidate, at);
        if (place == nullptr) {
            return Offer::refused;
        }
        *place = value;
        const auto imported = import(candidate);
        if (!imported) {
            return Offer::refused;
        }
        if (read != nullptr && !readsEvery(*imported, at, *read)) {
            return Offer::passedOver;
        }
        kept_ = std::move(candidate);
        return Offer::kept;
    }

    // Whether the imported configuration holds each member of `members`, when they are the
    // look's. Its reader passes over a member it does not know, and the bar never writes one
    // back: such a member is no setting kept. A settings bag holds every key it is given.
    static bool readsEvery(const PresetImport& imported, const Path& at, const Json& members) {
        const Path& look = chromePath();
        if (at.size() < look.size() || !std::equal(look.begin(), look.end(), at.begin())) {
            return true;
        }
        const Json written = toJson(imported.snapshot.chrome);
        return std::ranges::all_of(members.items(), [&written](const auto& member) {
            return written.contains(member.key());
        });
    }

    Json base_;
    Json kept_ = Json::object();
    std::size_t baseDropped_ = 0;
    bool baseAccepted_ = false;
};

const Json* objectMember(const Json& object, const char* name) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
}

const Json* bagValues(const Json& selection) {
    const Json* settings = objectMember(selection, "settings");
    const Json* values = settings ? objectMember(*settings, "values") : nullptr;
    return values && values->is_object() ? values : nullptr;
}

bool startsWith(const platform::JsonCutPath& path, std::initializer_list<const char*> prefix) {
    if (path.size() < prefix.size()) {
        return false;
    }
    return std::equal(prefix.begin(), prefix.end(), path.begin(),
                      [](const char* name, const std::string& step) { return step == name; });
}

// The strategy's settings, key by key, when the file names the fallback's strategy.
std::size_t keepSelection(Salvager& salvager, const char* slot, const Json& file) {
    const Json* id = objectMember(file, "id");
    const Json* values = bagValues(file);
    const Json& baseID = salvager.base()["config"][slot]["id"];
    if (id == nullptr || values == nullptr || *id != baseID) {
        return 0;
    }
    return salvager.keepMembers(Path{"config", slot, "settings", "values"}, *values).kept;
}

std::size_t keepExtensionSettings(Salvager& salvager, const Json& file) {
    if (!file.is_array()) {
        return 0;
    }
    std::size_t count = 0;
    for (const auto& entry : file) {
        const Json* id = objectMember(entry, "id");
        const Json* values = bagValues(entry);
        if (id == nullptr || !id->is_string() || values == nullptr) {
            continue;
        }
        const Json* list = valueAt(salvager.kept(), Path{"config", "extensionSettings"});
        const std::size_t index = list ? list->size() : 0;
        const Path at{"config", "extensionSettings", index};
        if (!salvager.keep(at, Json{{"id", *id}, {"settings", {{"values", Json::object()}}}})) {
            continue;
        }
        count += salvager
                     .keepMembers(Path{"config", "extensionSettings", index, "settings", "values"},
                                  *values)
                     .kept;
    }
    return count;
}

std::size_t keepSources(Salvager& salvager, const Json& file) {
    if (!file.is_array()) {
        return 0;
    }
    std::size_t count = 0;
    for (const auto& entry : file) {
        const Json* list = valueAt(salvager.kept(), Path{"config", "sources"});
        const std::size_t index = list ? list->size() : 0;
        count += salvager.keep(Path{"config", "sources", index}, entry) ? 1 : 0;
    }
    return count;
}

// The file's sections record by record; when the list lost any (cut short, or one that does not
// read), the fallback's sections of the regions it no longer names follow.
std::size_t keepSections(Salvager& salvager, const Json& file, bool listCut) {
    const Json* list = objectMember(file, "sections");
    if (list == nullptr || !list->is_array()) {
        return 0;
    }
    const Json& baseSections = salvager.base()["config"]["sections"];
    const Json* intake = objectMember(file, "intake");
    Json sections{{"intake", intake ? *intake : baseSections["intake"]},
                  {"sections", Json::array()}};
    bool lost = listCut;
    std::set<Json> affinities;
    for (const auto& record : *list) {
        Json candidate = sections;
        candidate["sections"].push_back(record);
        if (salvager.keep(Path{"config", "sections"}, candidate)) {
            sections = std::move(candidate);
            if (const Json* affinity = objectMember(record, "affinity")) {
                affinities.insert(*affinity);
            }
        } else {
            lost = true;
        }
    }
    const std::size_t kept = sections["sections"].size();
    if (kept == 0 || !lost) {
        return kept;
    }
    for (const auto& record : baseSections["sections"]) {
        const Json* affinity = objectMember(record, "affinity");
        if (affinity != nullptr && !affinities.contains(*affinity)) {
            sections["sections"].push_back(record);
        }
    }
    (void)salvager.keep(Path{"config", "sections"}, sections);
    return kept;
}

} // namespace

std::string ConfigSalvage::keptText() const {
    return vorlane::keptText({
        {settings, "setting", "settings"},
        {sections, "section", "sections"},
        {sources, "item source", "item sources"},
    });
}

std::string ConfigSalvage::lostText() const {
    std::string text = vorlane::keptText({
        {lostSettings, "setting", "settings"},
        {lostSections, "section", "sections"},
        {lostSources, "item source", "item sources"},
    });
    if (brokenOff) {
        text +=
            std::string(text.empty() ? "" : ", and ") + "what followed where the file breaks off";
    }
    return text;
}

namespace {

// How many records or values of one kind the file holds where it is read.
std::size_t sizeOf(const Json* held) {
    return held != nullptr && (held->is_object() || held->is_array()) ? held->size() : 0;
}

std::size_t extensionValuesHeld(const Json& file) {
    std::size_t count = 0;
    if (file.is_array()) {
        for (const auto& entry : file) {
            count += sizeOf(bagValues(entry));
        }
    }
    return count;
}

// Those of `held` that were not kept.
std::size_t lostOf(std::size_t held, std::size_t kept) {
    return held > kept ? held - kept : 0;
}

// Counts `kept` of the `held` records of a part into `keptCount` and the others into `lostCount`,
// but for the `passedOver` ones, which were no records of this build.
void tally(std::size_t& keptCount, std::size_t& lostCount, std::size_t held, std::size_t kept,
           std::size_t passedOver = 0) {
    keptCount += kept;
    lostCount += lostOf(held, kept + passedOver);
}

} // namespace

std::optional<ConfigSalvage> salvageConfiguration(std::span<const std::uint8_t> bytes,
                                                  const PresetEnvelope& fallback) {
    std::optional<platform::JsonCutPath> cut;
    const auto document = platform::salvageJsonPrefix(bytes, &cut);
    if (!document || !document->is_object()) {
        return std::nullopt;
    }
    if (!cut) {
        try {
            (void)PresetEnvelopeIO::importPreset(bytes, BundledPalette{});
            return std::nullopt;
        } catch (const PresetRefusal& refusal) {
            if (!refusal.is<PresetRefusal::MalformedShape>()) {
                return std::nullopt;
            }
        }
    }
    // The bar writes only its own format version; a cut before it leaves none to read.
    if (const Json* version = objectMember(*document, "formatVersion");
        version != nullptr && *version != Json(PresetEnvelope::currentFormatVersion)) {
        return std::nullopt;
    }
    const Json* config = objectMember(*document, "config");
    if (config == nullptr || !config->is_object()) {
        return std::nullopt;
    }

    Salvager salvager(PresetEnvelopeIO::exportDocument(
        fallback.config, pinnedLockfile(fallback.lockfile), fallback.meta));
    if (!salvager.baseAccepted()) {
        return std::nullopt;
    }
    ConfigSalvage salvage;
    salvage.brokenOff = cut.has_value();
    for (const auto& [member, value] : config->items()) {
        if (member == "chrome") {
            const auto chrome = salvager.keepMembers(chromePath(), value);
            tally(salvage.settings, salvage.lostSettings, sizeOf(&value), chrome.kept,
                  chrome.passedOver);
        } else if (member == "extensionSettings") {
            tally(salvage.settings, salvage.lostSettings, extensionValuesHeld(value),
                  keepExtensionSettings(salvager, value));
        } else if (member == "sections") {
            tally(salvage.sections, salvage.lostSections, sizeOf(objectMember(value, "sections")),
                  keepSections(salvager, value,
                               cut && startsWith(*cut, {"config", "sections", "sections"})));
        } else if (member == "sources") {
            tally(salvage.sources, salvage.lostSources, sizeOf(&value),
                  keepSources(salvager, value));
        } else if (const auto slot = std::ranges::find(strategySlots, member);
                   slot != std::end(strategySlots)) {
            tally(salvage.settings, salvage.lostSettings, sizeOf(bagValues(value)),
                  keepSelection(salvager, *slot, value));
        }
    }
    if (salvage.keptText().empty()) {
        return std::nullopt;
    }
    auto imported = salvager.import(salvager.kept());
    if (!imported) {
        return std::nullopt;
    }
    salvage.envelope.meta = fallback.meta;
    salvage.envelope.lockfile = std::move(imported->lockfile);
    salvage.envelope.config = std::move(imported->snapshot);
    return salvage;
}

} // namespace vorlane
