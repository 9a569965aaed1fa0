// The seven verbs the item menu offers on a running application (Hide, Show, Hide Others, Show
// in Files, Show All Windows, Quit, Force Quit), their menu rows, and which rows the user keeps.
// A row acts through its capability key, "app.vorlane.applicationverbs." + the verb's raw value.
#pragma once

#include "Hosting/Interaction/ItemMenuRowVisibility.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

enum class ApplicationVerb {
    hide,
    show,
    hideOthers,
    showInFinder,
    showAllWindows,
    quit,
    forceQuit
};

namespace ApplicationVerbs {

inline constexpr std::string_view capabilityPrefix = "app.vorlane.applicationverbs.";

// In declaration order.
const std::vector<ApplicationVerb>& all();
// "hide", "show", "hideOthers", "showInFinder", "showAllWindows", "quit", "forceQuit".
const std::string& rawValue(ApplicationVerb verb);
std::optional<ApplicationVerb> parse(std::string_view rawValue);
std::string capabilityKey(ApplicationVerb verb);
// The verb of a key that is the prefix (exactly, case-sensitive) followed by a raw value.
std::optional<ApplicationVerb> fromCapabilityKey(std::string_view key);

const std::string& menuTitle(ApplicationVerb verb);
// Hide and Show share 10; at most one of them is offered at a time.
std::int64_t menuOrder(ApplicationVerb verb);
// Only Force Quit stands apart.
bool precededBySeparator(ApplicationVerb verb);
// The planted fault of that rule: Force Quit packed against Quit, with no divider before it.
inline constexpr std::string_view forceQuitPackedAgainstQuitFault =
    "force-quit-packed-against-quit";
// Hide only for a visible application, Show only for a hidden one, the others always.
bool appliesToHiddenApplication(ApplicationVerb verb, bool isHidden);

} // namespace ApplicationVerbs

// The verbs whose rows are on.
struct ApplicationVerbVisibility {
    static constexpr bool shipped = true;

    std::set<ApplicationVerb> shown;

    // "show." + the verb's raw value: a key of the verbs extension's settings.
    static std::string configKey(ApplicationVerb verb);
    // Every verb except those stored as exactly "false".
    static ApplicationVerbVisibility
    resolved(const std::function<std::optional<std::string>(ApplicationVerb)>& stored);
    // The capability keys of the verbs not shown, hidden from every item menu.
    ItemMenuRowVisibility rowVisibility() const;

    bool operator==(const ApplicationVerbVisibility&) const = default;
};

} // namespace vorlane
