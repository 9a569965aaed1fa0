// One value a configuration carries, located by its path in the JSON form of a preset envelope,
// with what it is: the value of a settings field, or a value that no setting binds.
#pragma once

#include "Hosting/Settings/SettingsField.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace vorlane {

// Why a carried value is no user setting: it says how the file is built, or it steers how
// other values are resolved.
enum class SharedConfigNonValueClass { formatCarrier, resolverInput };

inline constexpr std::array<SharedConfigNonValueClass, 2> sharedConfigNonValueClasses = {
    SharedConfigNonValueClass::formatCarrier, SharedConfigNonValueClass::resolverInput};

// "formatCarrier", "resolverInput".
const std::string& toString(SharedConfigNonValueClass value);
// Exactly those two texts.
std::optional<SharedConfigNonValueClass> parseSharedConfigNonValueClass(std::string_view text);

class SharedConfigCarriedValue {
public:
    // Where the value comes from: the setting that a field names, or a value of a class that no
    // setting binds.
    class Origin {
    public:
        struct BoundField {
            SettingsField field;
            bool operator==(const BoundField&) const = default;
        };
        struct NonValue {
            SharedConfigNonValueClass valueClass;
            bool operator==(const NonValue&) const = default;
        };
        using Case = std::variant<BoundField, NonValue>;

        static Origin boundField(SettingsField field) {
            return Origin(BoundField{std::move(field)});
        }
        static Origin nonValue(SharedConfigNonValueClass valueClass) {
            return Origin(NonValue{valueClass});
        }

        const Case& value() const { return case_; }
        template <class C> bool is() const { return std::holds_alternative<C>(case_); }
        template <class C> const C* as() const { return std::get_if<C>(&case_); }
        template <class Visitor> decltype(auto) visit(Visitor&& visitor) const {
            return std::visit(std::forward<Visitor>(visitor), case_);
        }

        bool operator==(const Origin&) const = default;

    private:
        explicit Origin(Case value) : case_(std::move(value)) {}
        Case case_;
    };

    std::string path;
    Origin origin;

    bool operator==(const SharedConfigCarriedValue&) const = default;
};

} // namespace vorlane
