// Building the keymap and its collision rules.
#include "Hosting/Interaction/Keymap.h"

#include "Platform/Faults/PlantedFault.h"

#include <unordered_map>

namespace vorlane {

// Builds a table from command identifier to key combination and works out which bindings clash.
// live reads the stored texts, resolve lays them over the declared defaults, and parse turns the
// result into combinations, leaving out a command whose text is missing or unreadable. bindings
// keeps the clashing commands so that captions can name them; command searches only installable,
// so a combination shared by two commands triggers neither.
Keymap Keymap::parse(const std::map<std::string, std::optional<std::string>>& texts) {
    Keymap keymap;
    for (const auto& [id, text] : texts) {
        if (const auto combo = KeyCombo::parse(text)) {
            keymap.bindings.emplace(id, *combo);
        }
    }
    return keymap;
}

Keymap Keymap::resolve(const std::vector<DeclaredCommand>& declared,
                       const std::map<std::string, std::optional<std::string>>& overrides) {
    std::map<std::string, std::optional<std::string>> texts;
    for (const auto& command : declared) {
        const auto override = overrides.find(command.id);
        // An override entry wins even when it holds no text or an unreadable one, and the command
        // then ends up unbound; only a missing entry falls back to the default. Overrides for
        // undeclared identifiers are ignored.
        texts[command.id] =
            override != overrides.end() ? override->second : std::optional(command.defaultCombo);
    }
    return parse(texts);
}

Keymap
Keymap::live(const std::vector<DeclaredCommand>& declared,
             const std::function<std::optional<std::string>(const std::string& key)>& configRead) {
    std::map<std::string, std::optional<std::string>> overrides;
    // The fault: the stored combinations are never read, every command keeps its default.
    const bool ignoresStored = platform::plantedFault("keymap-ignores-stored-combos");
    for (const auto& command : declared) {
        if (ignoresStored) {
            break;
        }
        // An entry is made only for a stored text, because resolve would take an entry without
        // text as "unbound" and drop the default.
        if (auto stored = configRead(configKey(command.id))) {
            overrides[command.id] = std::move(stored);
        }
    }
    return resolve(declared, overrides);
}

std::set<std::string> Keymap::collidingIDs() const {
    std::unordered_map<KeyCombo, std::vector<std::string>> byCombo;
    for (const auto& [id, combo] : bindings) {
        // If two commands share one combination and a third has its own, the groups have sizes 2
        // and 1, and only the first group's identifiers are reported.
        byCombo[combo].push_back(id);
    }
    std::set<std::string> colliding;
    for (const auto& [combo, ids] : byCombo) {
        if (ids.size() > 1) {
            colliding.insert(ids.begin(), ids.end());
        }
    }
    return colliding;
}

std::map<std::string, KeyCombo> Keymap::installable() const {
    const auto colliding = collidingIDs();
    std::map<std::string, KeyCombo> result;
    for (const auto& [id, combo] : bindings) {
        if (!colliding.contains(id)) {
            result.emplace(id, combo);
        }
    }
    return result;
}

std::vector<std::string> Keymap::collidingPartners(const std::string& commandID) const {
    const auto own = bindings.find(commandID);
    // An unbound command has no combination to share, so it has no partners.
    if (own == bindings.end()) {
        return {};
    }
    // The map iterates in ascending identifier order.
    std::vector<std::string> partners;
    for (const auto& [id, combo] : bindings) {
        if (id != commandID && combo == own->second) {
            partners.push_back(id);
        }
    }
    return partners;
}

std::optional<std::string>
Keymap::collisionCaption(const std::string& commandID,
                         const std::vector<DeclaredCommand>& declaredCommands) const {
    std::string labels;
    // Labels follow the partners' identifier order. A partner that is not among the declared
    // commands adds no label, so there can be a collision and still no caption.
    for (const auto& partner : collidingPartners(commandID)) {
        for (const auto& declared : declaredCommands) {
            if (declared.id == partner) {
                if (!labels.empty()) {
                    labels += ", ";
                }
                labels += declared.label;
                break;
            }
        }
    }
    if (labels.empty()) {
        return std::nullopt;
    }
    return "Also bound to " + labels + ".";
}

std::optional<std::string> Keymap::command(std::uint64_t eventModifiers,
                                           std::uint16_t keyCode) const {
    // At most one entry can match, since installable holds no two equal combinations and matches
    // wants the exact modifiers. The filtered map is rebuilt on each call, so it follows the
    // current bindings.
    for (const auto& [id, combo] : installable()) {
        if (combo.matches(eventModifiers, keyCode)) {
            return id;
        }
    }
    return std::nullopt;
}

} // namespace vorlane
