// What an extension hands to its context's contribute operation: an item decoration, an
// item-menu contribution or a badge kind.
#pragma once

#include "Engine/Commands/MenuContribution.h"
#include "Engine/Contributions/BadgeKindDescriptor.h"
#include "Engine/Contributions/ContributionKind.h"
#include "Engine/Contributions/ItemDecoration.h"

#include <memory>
#include <utility>
#include <variant>

namespace vorlane {

class Contribution {
public:
    struct ItemDecorationCase {
        std::shared_ptr<ItemDecoration> decoration;
    };
    struct MenuCase {
        std::shared_ptr<MenuContribution> contribution;
    };
    struct BadgeKindCase {
        BadgeKindDescriptor descriptor;
    };

    using Case = std::variant<ItemDecorationCase, MenuCase, BadgeKindCase>;

    // Throw std::invalid_argument for a null decoration or contribution.
    static Contribution itemDecoration(std::shared_ptr<ItemDecoration> decoration);
    static Contribution menu(std::shared_ptr<MenuContribution> contribution);
    static Contribution badgeKind(BadgeKindDescriptor descriptor);

    // The kind a manifest must declare for this contribution to be accepted.
    ContributionKind kind() const;

    const Case& value() const { return case_; }
    template <class C> bool is() const { return std::holds_alternative<C>(case_); }
    template <class C> const C* as() const { return std::get_if<C>(&case_); }
    template <class Visitor> decltype(auto) visit(Visitor&& visitor) const {
        return std::visit(std::forward<Visitor>(visitor), case_);
    }

private:
    explicit Contribution(Case value) : case_(std::move(value)) {}

    Case case_;
};

} // namespace vorlane
