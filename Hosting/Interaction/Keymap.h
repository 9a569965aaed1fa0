// Which command each key combination triggers: the declared defaults with the user's stored
// overrides laid over them, and the collision rule that a combination bound to two or more
// commands triggers none of them.
#pragma once

#include "Engine/Commands/DeclaredCommand.h"
#include "Hosting/Interaction/KeyCombo.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vorlane {

struct Keymap {
    // The combination of each bound command, by command identifier.
    std::map<std::string, KeyCombo> bindings;

    // The settings key of a command's stored combination: "combo." and the identifier.
    static std::string configKey(const std::string& commandID) { return "combo." + commandID; }

    // Every entry whose text parses; absent and unparsable texts bind nothing.
    static Keymap parse(const std::map<std::string, std::optional<std::string>>& texts);
    // Each declared command's override when the overrides name it (even an absent one), else its
    // default; a later declaration of an identifier replaces an earlier one. An override that is
    // absent or does not parse leaves the command unbound.
    static Keymap resolve(const std::vector<DeclaredCommand>& declared,
                          const std::map<std::string, std::optional<std::string>>& overrides);
    // The stored combination of every declared command ("combo." + identifier) as its override.
    static Keymap
    live(const std::vector<DeclaredCommand>& declared,
         const std::function<std::optional<std::string>(const std::string& key)>& configRead);

    // The commands that share their combination with another.
    std::set<std::string> collidingIDs() const;
    // The bindings that may fire: those of no collision.
    std::map<std::string, KeyCombo> installable() const;
    // The other commands bound to the command's combination, sorted; none when it is unbound.
    std::vector<std::string> collidingPartners(const std::string& commandID) const;
    // "Also bound to " and the partners' labels joined by ", ", then "."; absent when the command
    // collides with nothing or with no declared command.
    std::optional<std::string>
    collisionCaption(const std::string& commandID,
                     const std::vector<DeclaredCommand>& declaredCommands) const;
    // The installable command the key event names, if any.
    std::optional<std::string> command(std::uint64_t eventModifiers, std::uint16_t keyCode) const;

    bool operator==(const Keymap&) const = default;
};

} // namespace vorlane
