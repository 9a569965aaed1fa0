// The member-by-member overlay of configuration documents. The recursion follows the documents'
// nesting, which the parser bounds.
#include "Hosting/SharedConfiguration/SharedConfigPartOverlay.h"

#include "Hosting/SharedConfiguration/SharedConfigPartProjection.h"
#include "Platform/Json/JsonReader.h"
#include "Platform/Json/JsonWriter.h"

#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <unordered_set>

namespace vorlane {

namespace {

using Json = nlohmann::json;

// Lays one JSON document over another: the file's members win, and what only the base has stays.
// mergeValue recurses through objects and carries a dotted path, which it looks up in two sets to
// decide whether a value is replaced whole or an array is matched by "id". The public merges
// differ in whether they take bytes or a parsed document, and in whether the caller names those
// paths or liveOverlayPaths derives them from the carried values. Both documents must be objects
// at the root.
struct MergePaths {
    std::unordered_set<std::string> identifiedArrays;
    std::unordered_set<std::string> wholeValues;
};

// Null unless the entry is an object whose "id" is a string. The pointer leads into the entry, so
// the document must outlive it.
const std::string* stringID(const Json& entry) {
    if (!entry.is_object()) {
        return nullptr;
    }
    const auto id = entry.find("id");
    if (id == entry.end() || !id->is_string()) {
        return nullptr;
    }
    return &id->get_ref<const std::string&>();
}

Json mergeValue(const Json& file, const Json& base, const std::string& path,
                const MergePaths& paths);

// The file's entries come first, in its order, then the base entries it did not match. File b, c
// over base a, b gives b merged, c, a.
Json mergeIdentifiedArray(const Json& file, const Json& base, const std::string& path,
                          const MergePaths& paths) {
    std::map<std::string, const Json*> baseByID;
    for (const auto& entry : base) {
        if (const auto* id = stringID(entry)) {
            // When the base repeats an id, the last entry with it is the one merged.
            baseByID[*id] = &entry;
        }
    }
    Json merged = Json::array();
    std::set<std::string> matched;
    for (const auto& entry : file) {
        const auto* id = stringID(entry);
        // An entry without a string id has nothing to match on and is taken as it is.
        const auto found = id == nullptr ? baseByID.end() : baseByID.find(*id);
        if (found == baseByID.end()) {
            merged.push_back(entry);
            continue;
        }
        matched.insert(*id);
        // Passes the array's own path without an index, so one path covers a member in every
        // entry: "lockfile.extensions.version" stands for the version of each pin.
        merged.push_back(mergeValue(entry, *found->second, path, paths));
    }
    // Base entries without a string id are kept too, since they can never count as matched.
    for (const auto& entry : base) {
        const auto* id = stringID(entry);
        if (id == nullptr || !matched.contains(*id)) {
            merged.push_back(entry);
        }
    }
    return merged;
}

Json mergeValue(const Json& file, const Json& base, const std::string& path,
                const MergePaths& paths) {
    // Comes before the object and array cases, so a path in both sets is replaced whole.
    if (paths.wholeValues.contains(path)) {
        return file;
    }
    if (file.is_object() && base.is_object()) {
        // Starting from the base keeps members the file lacks. File {"a":{"x":1}} over base
        // {"a":{"y":2},"b":3} gives {"a":{"x":1,"y":2},"b":3}.
        Json merged = base;
        for (const auto& [key, value] : file.items()) {
            const std::string child = path.empty() ? key : path + "." + key;
            const auto existing = base.find(key);
            merged[key] =
                existing == base.end() ? value : mergeValue(value, *existing, child, paths);
        }
        return merged;
    }
    if (file.is_array() && base.is_array() && paths.identifiedArrays.contains(path)) {
        return mergeIdentifiedArray(file, base, path, paths);
    }
    // Scalars, differing kinds and arrays not matched by id end here. A null in the file is a
    // value like any other: it replaces the base's and does not remove the member.
    return file;
}

// Whether the path's last component names a member. One that does not (a path ending in "." or
// in indexes alone, as a setting key that is empty or made of brackets gives) has a whole-value
// path naming an ancestor of the value: replacing that whole would put the file's narrowed bag
// in place of every live setting of the extension, those of parts left unchecked too.
bool endsInMember(std::string_view path) {
    const auto dot = path.rfind('.');
    const auto last = dot == std::string_view::npos ? path : path.substr(dot + 1);
    // For "config.sources[2]" the last component is "sources[2]", which begins with a member, so
    // the path qualifies.
    const auto steps = SharedConfigPartProjection::steps(last);
    return !steps.empty() && steps.front().is<SharedConfigPartProjection::Step::Member>();
}

Json parseObject(std::span<const std::uint8_t> bytes) {
    Json document = platform::JsonReader::parse(bytes);
    if (!document.is_object()) {
        throw SharedConfigPartOverlay::OverlayFailure(
            SharedConfigPartOverlay::OverlayFailure::Kind::notAnObject);
    }
    return document;
}

} // namespace

SharedConfigPartOverlay::OverlayFailure::OverlayFailure(Kind kind)
    : std::runtime_error("A document to overlay is not a JSON object."), kind_(kind) {}

std::vector<std::uint8_t>
SharedConfigPartOverlay::merge(std::span<const std::uint8_t> file,
                               std::span<const std::uint8_t> base,
                               const std::vector<std::string>& identifiedArrayPaths,
                               const std::vector<std::string>& wholeValuePaths) {
    // The base is parsed first, so when neither document is an object, the failure comes from the
    // base.
    const Json baseDocument = parseObject(base);
    const Json fileDocument = parseObject(file);
    const std::string text = platform::dumpCompact(
        mergeDocuments(fileDocument, baseDocument, identifiedArrayPaths, wholeValuePaths));
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

Json SharedConfigPartOverlay::mergeDocuments(const Json& file, const Json& base,
                                             const std::vector<std::string>& identifiedArrayPaths,
                                             const std::vector<std::string>& wholeValuePaths) {
    // Callers can pass parsed documents here directly, without the check in parseObject.
    if (!file.is_object() || !base.is_object()) {
        throw OverlayFailure(OverlayFailure::Kind::notAnObject);
    }
    const MergePaths paths{{identifiedArrayPaths.begin(), identifiedArrayPaths.end()},
                           {wholeValuePaths.begin(), wholeValuePaths.end()}};
    return mergeValue(file, base, "", paths);
}

namespace {

// What mergeOverLive merges by "id" and replaces whole.
struct LiveOverlayPaths {
    std::vector<std::string> identified;
    std::vector<std::string> whole;
};

LiveOverlayPaths liveOverlayPaths(const std::vector<SharedConfigCarriedValue>& values) {
    static const std::string lockfile = "lockfile";
    static const std::string pins = "lockfile.extensions";
    std::vector<std::string> whole;
    for (auto& path : SharedConfigPartOverlay::wholeValuePaths(values)) {
        // As whole values, either path would replace the pin list before it could be matched by
        // id, and live pins the file does not carry would be lost.
        if (path != lockfile && path != pins) {
            whole.push_back(std::move(path));
        }
    }
    // A pin's members are each the file's, so a pin never mixes the file's and the live one's.
    for (const char* member : {"id", "version", "source", "trustClass"}) {
        // Matters where both sides hold an object under the member: it is replaced, not merged
        // member by member.
        whole.push_back(pins + "." + member);
    }
    return {{"config.extensionSettings", "config.sources", pins}, std::move(whole)};
}

} // namespace

std::vector<std::uint8_t>
SharedConfigPartOverlay::mergeOverLive(std::span<const std::uint8_t> file,
                                       std::span<const std::uint8_t> live,
                                       const std::vector<SharedConfigCarriedValue>& values) {
    const auto paths = liveOverlayPaths(values);
    return merge(file, live, paths.identified, paths.whole);
}

Json SharedConfigPartOverlay::mergeDocumentOverLive(
    const Json& file, std::span<const std::uint8_t> live,
    const std::vector<SharedConfigCarriedValue>& values) {
    const auto overlay = liveOverlayPaths(values);
    // Throws for unusable live bytes before the file is looked at.
    const Json baseDocument = parseObject(live);
    if (!file.is_object()) {
        throw OverlayFailure(OverlayFailure::Kind::notAnObject);
    }
    const MergePaths paths{{overlay.identified.begin(), overlay.identified.end()},
                           {overlay.whole.begin(), overlay.whole.end()}};
    return mergeValue(file, baseDocument, "", paths);
}

std::vector<std::string>
SharedConfigPartOverlay::wholeValuePaths(const std::vector<SharedConfigCarriedValue>& values) {
    std::vector<std::string> paths;
    std::unordered_set<std::string> seen;
    for (const auto& value : values) {
        if (!endsInMember(value.path)) {
            continue;
        }
        auto whole = SharedConfigPartProjection::wholeValuePath(value.path);
        // Several values can share one whole-value path; it is listed once, where first met.
        if (seen.insert(whole).second) {
            paths.push_back(std::move(whole));
        }
    }
    return paths;
}

} // namespace vorlane
