// The rule that decides which items belong together: a grouping strategy looks at a list of
// source items and proposes groups, and a groups producer builds the items. The records that
// cross between them live here too.
#pragma once

#include "Engine/Model/TextSet.h"
#include "Engine/Resolution/Placement.h"
#include "Engine/Resolution/SourceItem.h"
#include "Platform/Scheduling/Task.h"
#include "Sources/Grouping/GroupFlavour.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace vorlane {

struct GroupingInput {
    // The items that may be grouped, in bar order as the upstream delivered them.
    std::vector<SourceItem> items;
};

// Which items are a group's members: exactly the items the strategy took, or the items named by
// identity token, looked up among the items still ungrouped.
class MemberRule {
public:
    struct Partitioned {
        std::vector<SourceItem> items;
        bool operator==(const Partitioned&) const = default;
    };
    struct Declared {
        std::vector<std::string> tokens;
        bool operator==(const Declared&) const = default;
    };
    using Case = std::variant<Partitioned, Declared>;

    static MemberRule partitioned(std::vector<SourceItem> items) {
        return MemberRule(Partitioned{std::move(items)});
    }
    static MemberRule declared(std::vector<std::string> tokens) {
        return MemberRule(Declared{std::move(tokens)});
    }

    const Case& value() const { return case_; }
    template <class C> const C* as() const { return std::get_if<C>(&case_); }
    template <class C> C* as() { return std::get_if<C>(&case_); }

    // Same case and equal payloads in order (items by source-item equality).
    bool operator==(const MemberRule&) const = default;

private:
    explicit MemberRule(Case value) : case_(std::move(value)) {}

    Case case_;
};

// What activating a group item does: run an action vended as "activate", or nothing of its own
// (the item offers its members through "expandable" alone).
class ActivateIntent {
public:
    // Runs on the main thread; does not fail.
    using Action = std::function<platform::Task<void>()>;

    struct Vended {
        Action action;
    };
    struct Expand {};
    using Case = std::variant<Vended, Expand>;

    static ActivateIntent vended(Action action) {
        return ActivateIntent(Vended{std::move(action)});
    }
    static ActivateIntent expand() { return ActivateIntent(Expand{}); }

    const Case& value() const { return case_; }
    // The action of a vended intent, or nullptr.
    const Action* action() const {
        const auto* vended = std::get_if<Vended>(&case_);
        return vended ? &vended->action : nullptr;
    }
    bool isExpand() const { return std::holds_alternative<Expand>(case_); }

private:
    explicit ActivateIntent(Case value) : case_(std::move(value)) {}

    Case case_;
};

// One group a strategy proposes.
struct GroupSpec {
    // The group item's identity token; its item identifier derives from it.
    std::string identityToken;
    MemberRule members;
    GroupFlavour flavour = GroupFlavour::singleIcon;
    Placement placement;
    ActivateIntent activate;
    // Carried by the group item besides the traits the producer computes.
    TextSet carriedTraits;
    // The application whose icon stands for the group; absent when no single one does.
    std::optional<std::string> appBundleID;
};

// Implementations are plain values: the same input gives the same answer, and no shared state is
// touched.
class GroupingStrategy {
public:
    virtual ~GroupingStrategy() = default;

    // The strategy's own identifier (not the row that offers it).
    virtual std::string id() const = 0;
    virtual std::vector<GroupSpec> propose(const GroupingInput& input) const = 0;
};

} // namespace vorlane
