// The changes a settings step is made of, and the step itself: a name that completes "Undo " and
// "Redo ", the mutations that bring back the state before it and those that bring back the state
// after it.
#pragma once

#include "Hosting/Settings/BarRestorePoint.h"

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace vorlane {

class SettingsMutation {
public:
    // One value of one bag; nullopt removes the key from the bag.
    struct Setting {
        std::string extensionID;
        std::string key;
        std::optional<std::string> value;
        bool operator==(const Setting&) const = default;
    };
    struct Restore {
        BarRestorePoint point;
        bool operator==(const Restore&) const = default;
    };
    struct Reset {
        BarResetScope scope = BarResetScope::arrangement;
        bool operator==(const Reset&) const = default;
    };

    using Case = std::variant<Setting, Restore, Reset>;

    static SettingsMutation setting(std::string extensionID, std::string key,
                                    std::optional<std::string> value) {
        return SettingsMutation(Setting{std::move(extensionID), std::move(key), std::move(value)});
    }
    static SettingsMutation restore(BarRestorePoint point) {
        return SettingsMutation(Restore{std::move(point)});
    }
    static SettingsMutation reset(BarResetScope scope) { return SettingsMutation(Reset{scope}); }

    const Case& value() const { return case_; }
    template <class C> bool is() const { return std::holds_alternative<C>(case_); }
    template <class C> const C* as() const { return std::get_if<C>(&case_); }
    template <class Visitor> decltype(auto) visit(Visitor&& visitor) const {
        return std::visit(std::forward<Visitor>(visitor), case_);
    }

    bool operator==(const SettingsMutation&) const = default;

private:
    explicit SettingsMutation(Case value) : case_(std::move(value)) {}

    Case case_;
};

struct SettingsCommand {
    // Completes "Undo " and "Redo ": "the file you loaded".
    std::string name;
    std::vector<SettingsMutation> backward;
    std::vector<SettingsMutation> forward;

    // A step from one look to another: one restore of `from` back, one restore of `to` forward,
    // each restore point carrying the look alone. nullopt when the two looks are equal.
    static std::optional<SettingsCommand> lookChange(std::string name, const BarLookRestore& from,
                                                     const BarLookRestore& to);

    bool operator==(const SettingsCommand&) const = default;
};

} // namespace vorlane
