// What choosing a context-menu row does: invoke one of the item's own capabilities, or dispatch
// a command through the command registry.
#pragma once

#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <utility>
#include <variant>

namespace vorlane {

class MenuAction {
public:
    struct Capability {
        std::string key; // the item's capability key
        bool operator==(const Capability&) const = default;
    };
    struct Command {
        std::string commandID;
        bool operator==(const Command&) const = default;
    };

    using Case = std::variant<Capability, Command>;

    MenuAction() : case_(Capability{}) {}

    static MenuAction capability(std::string key) { return MenuAction(Capability{std::move(key)}); }
    static MenuAction command(std::string commandID) {
        return MenuAction(Command{std::move(commandID)});
    }

    const Case& value() const { return case_; }
    template <class C> bool is() const { return std::holds_alternative<C>(case_); }
    template <class C> const C* as() const { return std::get_if<C>(&case_); }
    template <class Visitor> decltype(auto) visit(Visitor&& visitor) const {
        return std::visit(std::forward<Visitor>(visitor), case_);
    }

    // Same case and equal text.
    bool operator==(const MenuAction&) const = default;

private:
    explicit MenuAction(Case value) : case_(std::move(value)) {}

    Case case_;
};

// {"capability":{"_0":key}} or {"command":{"_0":id}}. Reading counts only the members that name
// a case; unless exactly one does it fails with typeMismatch on MenuAction "Invalid number of
// keys found, expected one.".
nlohmann::json toJson(const MenuAction& value);
void fromJson(const platform::JsonReader& reader, MenuAction& out);

} // namespace vorlane
