// Finding a view in a tree of views the way the settings window's checks look for a control: a
// button by its exact title, depth first, and the first text field among a view's own subviews.
// The walk over the tree is handed in, so the searches hold for any toolkit's views (the settings
// window's readings give the one over its widgets).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes {

// How the searches read a tree whose views are `View` handles.
template <typename View> struct ViewTreeWalk {
    // A button's title; none for a view that is no button.
    std::function<std::optional<std::string>(const View&)> buttonTitle;
    // Whether the view is a text field (a label included).
    std::function<bool(const View&)> isTextField;
    // The view's direct subviews, in subview order.
    std::function<std::vector<View>(const View&)> subviews;
};

// The view itself when it is a button titled exactly `title` (case, accents and every character
// count), else the first answer of its subviews searched in order, depth first; none when the
// tree holds no such button.
template <typename View>
std::optional<View> findButtonTitled(const std::string& title, const View& view,
                                     const ViewTreeWalk<View>& walk) {
    if (const auto own = walk.buttonTitle(view); own && *own == title) {
        return view;
    }
    for (const auto& subview : walk.subviews(view)) {
        if (auto found = findButtonTitled(title, subview, walk)) {
            return found;
        }
    }
    return std::nullopt;
}

// The first of the view's direct subviews, in order, that is a text field; subviews of subviews
// are not searched.
template <typename View>
std::optional<View> firstTextFieldAmongSubviews(const View& view, const ViewTreeWalk<View>& walk) {
    for (const auto& subview : walk.subviews(view)) {
        if (walk.isTextField(subview)) {
            return subview;
        }
    }
    return std::nullopt;
}

} // namespace vorlane::probes
