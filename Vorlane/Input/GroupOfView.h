// The group of a view, as every path of the router finds it: the item view the view stands in,
// when that item view is a group container (it has a granted container box, a fold-host footprint
// or a declared container footprint). A press, a drag and an interaction point on a member all
// reach its group this way, so they can never disagree about which group a member belongs to.
#pragma once

#include "Engine/Model/ItemIdentity.h"

#include <memory>
#include <optional>
#include <string_view>

namespace vorlane {
class BoxItemView;
} // namespace vorlane

namespace vorlane::platform {
class View;
} // namespace vorlane::platform

namespace vorlane::input {

class ItemViewReader;

// The planted fault of the container test: only a granted container box makes a group container,
// so a group sized by its declared footprint (or a fold host) holds no members for the router.
inline constexpr std::string_view containerRuleGrantedBoxOnlyFault =
    "group-container-rule-granted-box-only";

// Whether the bar item view is a group container by its own footprints.
bool isGroupContainerView(const BoxItemView& view);

// The view's superview, when the reader reads it as an item view that is a group container; null
// for a top-level view, a loose one, or one standing in a plain item view.
std::shared_ptr<platform::View> groupContainerOf(const ItemViewReader& views,
                                                 const platform::View& view);

// The identity of the group a bar item view stands in, by the same rule over the bar's own item
// views; none when it stands in none.
std::optional<ItemIdentity> groupIdentityOf(const platform::View& view);

} // namespace vorlane::input
