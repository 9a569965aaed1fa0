// One entry of another application's own menus as the bar reads them: a command, a submenu of
// further entries, or a separator; the filter that strips rows repeating titles the bar already
// shows; and the two settings that switch the feature and the filter.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace vorlane {

// A plain value: it keeps nothing of the element it was read from and is addressed later by its
// path in the menu bar. The readers never make a leaf or submenu with an empty title (that is a
// separator), nor a submenu without items (that is a leaf).
class ApplicationMenuEntry {
public:
    struct Leaf {
        std::string title;
        bool isEnabled = true;
        bool operator==(const Leaf&) const = default;
    };
    struct Submenu {
        std::string title;
        bool isEnabled = true;
        std::vector<ApplicationMenuEntry> items;
        bool operator==(const Submenu&) const = default;
    };
    struct Separator {
        bool operator==(const Separator&) const = default;
    };
    using Case = std::variant<Leaf, Submenu, Separator>;

    static ApplicationMenuEntry leaf(std::string title, bool isEnabled) {
        return ApplicationMenuEntry(Leaf{std::move(title), isEnabled});
    }
    static ApplicationMenuEntry submenu(std::string title, bool isEnabled,
                                        std::vector<ApplicationMenuEntry> items) {
        return ApplicationMenuEntry(Submenu{std::move(title), isEnabled, std::move(items)});
    }
    static ApplicationMenuEntry separator() { return ApplicationMenuEntry(Separator{}); }

    const Case& value() const { return case_; }
    template <class C> const C* as() const { return std::get_if<C>(&case_); }
    bool isSeparator() const { return std::holds_alternative<Separator>(case_); }
    // The title of a leaf or submenu; empty for a separator.
    std::string title() const;

    // Same case, equal titles (exactly) and enablement, submenus with equal items in order;
    // separators are always equal.
    bool operator==(const ApplicationMenuEntry&) const = default;

private:
    explicit ApplicationMenuEntry(Case value) : case_(std::move(value)) {}

    Case case_;
};

namespace ApplicationMenuEntryFilter {

// An empty set returns the list unchanged. Otherwise keeps, in order, every element whose title
// is empty (a separator) or not in the set (exact, case-sensitive), then tidies: no leading or
// trailing separator, never two in a row. Titles inside a kept submenu are not looked at.
template <class Element>
std::vector<Element>
strippingDuplicateTitles(const std::vector<Element>& elements,
                         const std::set<std::string>& matching,
                         const std::function<std::string(const Element&)>& title) {
    if (matching.empty()) {
        return elements;
    }
    std::vector<Element> kept;
    bool lastIsSeparator = false;
    for (const auto& element : elements) {
        const std::string text = title(element);
        if (text.empty()) {
            if (kept.empty() || lastIsSeparator) {
                continue;
            }
            kept.push_back(element);
            lastIsSeparator = true;
        } else if (matching.count(text) == 0) {
            kept.push_back(element);
            lastIsSeparator = false;
        }
    }
    if (!kept.empty() && lastIsSeparator) {
        kept.pop_back();
    }
    return kept;
}

std::vector<ApplicationMenuEntry>
strippingDuplicateTitles(const std::vector<ApplicationMenuEntry>& entries,
                         const std::set<std::string>& matching);

} // namespace ApplicationMenuEntryFilter

// Whether an application item's menu adds the application's own commands.
struct ApplicationMenuEntriesVisibility {
    static constexpr std::string_view configKey = "showApplicationMenuEntries";
    static constexpr bool shipped = true;

    bool isShown = shipped;

    // Off only for exactly "false".
    static ApplicationMenuEntriesVisibility resolved(const std::optional<std::string>& stored);
    bool operator==(const ApplicationMenuEntriesVisibility&) const = default;
};

// Whether rows repeating a title the bar already shows are removed from those commands.
struct ApplicationMenuDuplicateTitleVisibility {
    static constexpr std::string_view configKey = "hideApplicationMenuDuplicateTitles";
    static constexpr bool shipped = true;

    bool isHidden = shipped;

    // Off only for exactly "false".
    static ApplicationMenuDuplicateTitleVisibility
    resolved(const std::optional<std::string>& stored);
    bool operator==(const ApplicationMenuDuplicateTitleVisibility&) const = default;
};

} // namespace vorlane
