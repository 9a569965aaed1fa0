// Something the user should be told about a configuration that was still read: an extension
// pinned at a slightly different version, or a legacy chrome value that was not carried over.
#pragma once

#include "Engine/Configuration/ChromeConfig.h"
#include "Engine/Model/SemanticVersion.h"

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace vorlane {

class PresetWarning {
public:
    // The lockfile pins the extension at the same major version the running build provides,
    // but a different minor or patch.
    struct ExtensionVersionDrift {
        std::string extensionID;
        SemanticVersion pinned;
        SemanticVersion obtained;
        bool operator==(const ExtensionVersionDrift&) const = default;
    };
    // The chrome decoder did not carry this legacy value forward.
    struct DroppedChrome {
        DroppedChromeValue value;
        bool operator==(const DroppedChrome&) const = default;
    };

    // The cases in declaration order.
    using Case = std::variant<ExtensionVersionDrift, DroppedChrome>;

    static PresetWarning extensionVersionDrift(std::string extensionID, SemanticVersion pinned,
                                               SemanticVersion obtained) {
        return PresetWarning(ExtensionVersionDrift{std::move(extensionID), pinned, obtained});
    }
    static PresetWarning droppedChromeValue(DroppedChromeValue value) {
        return PresetWarning(DroppedChrome{value});
    }

    const Case& value() const { return case_; }
    template <class C> bool is() const { return std::holds_alternative<C>(case_); }
    // The payload of case C, or nullptr for another case.
    template <class C> const C* as() const { return std::get_if<C>(&case_); }
    template <class Visitor> decltype(auto) visit(Visitor&& visitor) const {
        return std::visit(std::forward<Visitor>(visitor), case_);
    }

    // Same case and equal payload.
    bool operator==(const PresetWarning&) const = default;

private:
    explicit PresetWarning(Case value) : case_(std::move(value)) {}

    Case case_;
};

// The dropped-chrome-value warnings of the list, in their order; callers keep these apart from
// the others when they report a launch load.
std::vector<PresetWarning> droppedChromeValueWarnings(const std::vector<PresetWarning>& warnings);

} // namespace vorlane
