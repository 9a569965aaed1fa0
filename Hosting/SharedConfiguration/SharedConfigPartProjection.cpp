// Narrowing configuration documents by value paths. Every walk down a document is a loop, not a
// recursion: paths come from the keys of received files and may be very long.
#include "Hosting/SharedConfiguration/SharedConfigPartProjection.h"

#include "Engine/Configuration/SettingsBag.h"
#include "Hosting/SharedConfiguration/SharedConfigPartCatalog.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Json/JsonReader.h"
#include "Platform/Json/JsonWriter.h"
#include "Platform/Text/NumberText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <unordered_map>

namespace vorlane {

namespace {

using Json = nlohmann::json;
using Step = SharedConfigPartProjection::Step;

// A decimal integer with an optional sign that fits a signed 64-bit integer, and nothing else.
std::optional<std::int64_t> parseIndex(std::string_view text) {
    std::string_view digits = text;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    if (negative) {
        return platform::parseInt64("-" + std::string(digits));
    }
    return platform::parseInt64(digits);
}

// The steps of a path, and the offsets in the path of the components that start before each
// step: the one that makes the step and any empty ones just before it (entry `steps.size()`
// holds the empty components after the last step). From the start of any component on, the rest
// of the path may be one member name of its own, of the object the next step is taken in.
struct ParsedPath {
    std::vector<Step> steps;
    std::vector<std::vector<std::size_t>> componentStarts{1};
};

void appendComponent(std::string_view component, std::size_t offset, ParsedPath& parsed) {
    std::vector<std::int64_t> indexesFromTheEnd;
    std::string_view name = component;
    while (!name.empty() && name.back() == ']') {
        const auto open = name.rfind('[');
        if (open == std::string_view::npos) {
            break;
        }
        const auto index = parseIndex(name.substr(open + 1, name.size() - open - 2));
        if (!index) {
            break;
        }
        indexesFromTheEnd.push_back(*index);
        name = name.substr(0, open);
    }
    // An empty component makes no step, but where it starts a member name may still begin.
    parsed.componentStarts.back().push_back(offset);
    if (!name.empty()) {
        parsed.steps.push_back(Step::member(std::string(name)));
    }
    for (auto index = indexesFromTheEnd.rbegin(); index != indexesFromTheEnd.rend(); ++index) {
        parsed.steps.push_back(Step::index(*index));
    }
    parsed.componentStarts.resize(parsed.steps.size() + 1);
}

ParsedPath parsePath(std::string_view path) {
    ParsedPath parsed;
    std::size_t start = 0;
    while (start <= path.size()) {
        auto dot = path.find('.', start);
        if (dot == std::string_view::npos) {
            dot = path.size();
        }
        appendComponent(path.substr(start, dot - start), start, parsed);
        start = dot + 1;
    }
    return parsed;
}

// The element `index` of an array, or nullptr when the value is no array or the index is out of
// range.
template <class J> J* element(J& value, std::int64_t index) {
    if (!value.is_array() || index < 0 || static_cast<std::uint64_t>(index) >= value.size()) {
        return nullptr;
    }
    return &value[static_cast<std::size_t>(index)];
}

// An object met at the start of a component while walking a path, with the rest of the path
// from that component on.
template <class J> struct Boundary {
    J* object;
    std::string_view rest;
};

// How far a path leads into a document: `reached` when every step led on (then `value` is where
// the path ends, inside `container`); otherwise `container` is the value at which step
// `stoppedAt` led nowhere. `boundaries` are the objects met at component starts, shallowest
// first; `trailing` those at the start of empty components after the last step, in the value
// the path reached.
template <class J> struct Walk {
    bool reached = false;
    J* container = nullptr;
    J* value = nullptr;
    std::size_t stoppedAt = 0;
    std::vector<Boundary<J>> boundaries;
    std::vector<Boundary<J>> trailing;
};

template <class J>
void addBoundaries(J* object, std::string_view path, const std::vector<std::size_t>& starts,
                   std::vector<Boundary<J>>& into) {
    if (!object->is_object()) {
        return;
    }
    for (const std::size_t start : starts) {
        into.push_back({object, path.substr(start)});
    }
}

template <class J> Walk<J> walk(J& document, std::string_view path, const ParsedPath& parsed) {
    Walk<J> result;
    const auto& steps = parsed.steps;
    J* current = &document;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        addBoundaries(current, path, parsed.componentStarts[i], result.boundaries);
        J* next = nullptr;
        if (const auto* index = steps[i].as<Step::Index>()) {
            next = element(*current, index->index);
        } else if (current->is_object()) {
            const auto found = current->find(steps[i].as<Step::Member>()->name);
            next = found == current->end() ? nullptr : &*found;
        }
        result.container = current;
        if (next == nullptr) {
            result.stoppedAt = i;
            return result;
        }
        current = next;
    }
    addBoundaries(current, path, parsed.componentStarts[steps.size()], result.trailing);
    result.reached = true;
    result.value = current;
    result.stoppedAt = steps.size();
    return result;
}

// Removes the value at the path. Beyond the one reading the path's syntax gives, every object met
// on the way loses the member named by the rest of the path as written: a setting key with dots,
// brackets or empty segments, or one whose first segments are also a key of the same bag, is
// removed too, so no value a carried path names survives the narrowing of its part.
void removeAt(Json& document, std::string_view path) {
    const auto parsed = parsePath(path);
    const auto& steps = parsed.steps;
    if (steps.empty()) {
        return;
    }
    auto walked = walk(document, path, parsed);
    // Inside the value the path reached, before that value itself goes.
    for (const auto& boundary : walked.trailing) {
        boundary.object->erase(std::string(boundary.rest));
    }
    if (walked.reached) {
        if (const auto* index = steps.back().as<Step::Index>()) {
            walked.container->erase(static_cast<std::size_t>(index->index));
        } else {
            walked.container->erase(steps.back().as<Step::Member>()->name);
        }
    } else if (steps[walked.stoppedAt].is<Step::Member>() && walked.container->is_object()) {
        // A member that is missing: the member names from it to the end may be one name.
        if (const auto dotted =
                SharedConfigPartProjection::dottedKey(std::span(steps).subspan(walked.stoppedAt))) {
            walked.container->erase(*dotted);
        }
    }
    // Deepest first, so that no removal takes away an object still to be visited. The removal
    // above took an element or member out of the deepest container only.
    for (auto boundary = walked.boundaries.rbegin(); boundary != walked.boundaries.rend();
         ++boundary) {
        boundary->object->erase(std::string(boundary->rest));
    }
}

void clearEmptyBags(Json& document, const std::vector<Step>& steps, const Json& emptyBag) {
    Json* current = &document;
    for (const auto& step : steps) {
        if (const auto* index = step.as<Step::Index>()) {
            current = element(*current, index->index);
        } else {
            if (!current->is_object()) {
                return;
            }
            const auto found = current->find(step.as<Step::Member>()->name);
            current = found == current->end() ? nullptr : &*found;
        }
        if (current == nullptr) {
            return;
        }
    }
    if (!current->is_array()) {
        return;
    }
    auto& elements = current->get_ref<Json::array_t&>();
    std::erase_if(elements, [&](const Json& entry) {
        if (!entry.is_object()) {
            return false;
        }
        const auto settings = entry.find("settings");
        return settings != entry.end() && settings->is_object() && *settings == emptyBag;
    });
}

// The paths whose every carried value says "drop", in order of first occurrence, each once.
template <class Verdict>
std::vector<std::string> pathsAllSaying(const std::vector<SharedConfigCarriedValue>& values,
                                        Verdict&& drops) {
    std::vector<std::string> order;
    std::unordered_map<std::string, bool> dropsAll;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const bool verdict = drops(i);
        auto [entry, inserted] = dropsAll.try_emplace(values[i].path, verdict);
        if (inserted) {
            order.push_back(values[i].path);
        } else {
            entry->second = entry->second && verdict;
        }
    }
    std::erase_if(order, [&](const std::string& path) { return !dropsAll.at(path); });
    return order;
}

} // namespace

SharedConfigPartProjection::ProjectionFailure::ProjectionFailure(Kind kind)
    : std::runtime_error("The document to narrow is not a JSON object."), kind_(kind) {}

std::vector<Step> SharedConfigPartProjection::steps(std::string_view path) {
    return parsePath(path).steps;
}

std::optional<std::string> SharedConfigPartProjection::dottedKey(std::span<const Step> steps) {
    std::string key;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const auto* member = steps[i].as<Step::Member>();
        if (member == nullptr) {
            return std::nullopt;
        }
        if (i > 0) {
            key += '.';
        }
        key += member->name;
    }
    return key;
}

std::string SharedConfigPartProjection::wholeValuePath(std::string_view path) {
    std::string whole;
    for (const auto& step : steps(path)) {
        if (const auto* member = step.as<Step::Member>()) {
            if (!whole.empty()) {
                whole += '.';
            }
            whole += member->name;
        }
    }
    return whole;
}

std::vector<std::uint8_t>
SharedConfigPartProjection::narrow(std::span<const std::uint8_t> document,
                                   const std::vector<std::string>& dropping,
                                   const std::vector<std::string>& emptyBagArrayPaths) {
    if (dropping.empty()) {
        return std::vector<std::uint8_t>(document.begin(), document.end());
    }
    Json parsed = platform::JsonReader::parse(document);
    narrowDocument(parsed, dropping, emptyBagArrayPaths);
    const std::string text = platform::dumpCompact(parsed);
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

void SharedConfigPartProjection::narrowDocument(
    Json& document, const std::vector<std::string>& dropping,
    const std::vector<std::string>& emptyBagArrayPaths) {
    if (dropping.empty()) {
        return;
    }
    if (!document.is_object()) {
        throw ProjectionFailure(ProjectionFailure::Kind::notAnObject);
    }
    for (const auto& path : dropping) {
        removeAt(document, path);
    }
    const Json emptyBag = toJson(SettingsBag::empty());
    for (const auto& path : emptyBagArrayPaths) {
        clearEmptyBags(document, steps(path), emptyBag);
    }
}

std::vector<std::string>
SharedConfigPartProjection::droppedPaths(const std::vector<SharedConfigCarriedValue>& values,
                                         const SharedConfigPartSelection& selection) {
    const auto coverage = SharedConfigPartCatalog::coverage(values, selection.parts());
    return pathsAllSaying(values, [&](std::size_t i) {
        const auto* part = coverage[i].resolution.as<SharedConfigResolution::Part>();
        if (part != nullptr && values[i].path.find(".settings.values.") != std::string::npos &&
            platform::plantedFault("projection-keeps-unchecked-bag")) {
            // Planted: a settings bag goes into the file whether its part is checked or not.
            return false;
        }
        return part != nullptr && !selection.checkedIDs().contains(part->id);
    });
}

std::vector<std::string> SharedConfigPartProjection::pathsUnderUnresolvedParts(
    const std::vector<SharedConfigCarriedValue>& values,
    const std::vector<PresetCarriedPart>& unresolved, const std::vector<SharedConfigPart>& parts) {
    if (unresolved.empty()) {
        return {};
    }
    const auto owners = SharedConfigPartCatalog::owners(parts);
    return pathsAllSaying(values, [&](std::size_t i) {
        const auto* bound = values[i].origin.as<SharedConfigCarriedValue::Origin::BoundField>();
        return bound != nullptr && !owners.contains(bound->field.extensionID);
    });
}

const nlohmann::json* SharedConfigPartProjection::value(std::string_view path,
                                                        const nlohmann::json& document) {
    const auto parsed = parsePath(path);
    const auto& steps = parsed.steps;
    const auto walked = walk(document, path, parsed);
    if (walked.reached) {
        return steps.empty() ? &document : walked.value;
    }
    if (walked.stoppedAt + 1 < steps.size() && steps[walked.stoppedAt].is<Step::Member>() &&
        walked.container->is_object()) {
        if (const auto dotted = dottedKey(std::span(steps).subspan(walked.stoppedAt))) {
            const auto found = walked.container->find(*dotted);
            if (found != walked.container->end()) {
                return &*found;
            }
        }
    }
    // A key whose first segments are also a key of the same object hides the key itself from
    // the reading above; the rest of the path as written is its name.
    for (auto boundary = walked.boundaries.rbegin(); boundary != walked.boundaries.rend();
         ++boundary) {
        const auto found = boundary->object->find(std::string(boundary->rest));
        if (found != boundary->object->end()) {
            return &*found;
        }
    }
    return nullptr;
}

} // namespace vorlane
