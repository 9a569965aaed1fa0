// Flex box trees: the shared content nodes, equality and hashing over the tree, and the JSON
// forms of boxes, children and contents.
#include "Engine/Layout/FlexBox.h"

#include "Engine/Common/JsonCoding.h"
#include "Platform/Numbers/Hash.h"

#include <array>
#include <span>
#include <string_view>

namespace vorlane {

namespace {

// In case order.
constexpr std::array<std::string_view, 2> kContentCaseNames{"box", "leaf"};

} // namespace

FlexContent::FlexContent() {
    // Default contents are common (every default child has one) and immutable, so they share.
    static const auto empty = std::make_shared<const Case>(FlexBox{});
    node_ = empty;
}

FlexContent FlexContent::box(FlexBox box) {
    return FlexContent(std::make_shared<const Case>(std::in_place_type<FlexBox>, std::move(box)));
}

FlexContent FlexContent::leaf(Leaf leaf) {
    return FlexContent(std::make_shared<const Case>(std::in_place_type<Leaf>, std::move(leaf)));
}

bool FlexContent::operator==(const FlexContent& other) const {
    // No shortcut on shared storage: a NaN inside must stay unequal to itself, as numbers do.
    return *node_ == *other.node_;
}

std::size_t FlexContent::hash() const {
    std::size_t seed = 0;
    platform::hashCombine(seed, node_->index());
    visit([&seed](const auto& payload) { platform::hashCombine(seed, payload); });
    return seed;
}

std::size_t FlexChild::hash() const {
    return platform::hashValues(grow, content);
}

std::size_t FlexBox::hash() const {
    std::size_t seed = 0;
    platform::hashCombine(seed, direction);
    platform::hashCombine(seed, gap);
    platform::hashCombine(seed, padding);
    platform::hashCombine(seed, align);
    platform::hashCombine(seed, justify);
    platform::hashCombine(seed, children.size());
    for (const auto& child : children) {
        platform::hashCombine(seed, child);
    }
    return seed;
}

void fromJson(const platform::JsonReader& reader, FlexContent& out) {
    const auto found =
        reader.readCase("FlexContent", std::span<const std::string_view>(kContentCaseNames));
    if (found.index == 0) {
        out = FlexContent::box(decodeMember<FlexBox>(found.payload, "_0"));
    } else {
        out = FlexContent::leaf(decodeMember<Leaf>(found.payload, "_0"));
    }
}

void fromJson(const platform::JsonReader& reader, FlexChild& out) {
    FlexChild child;
    child.grow = reader.number("grow");
    child.content = decodeMember<FlexContent>(reader, "content");
    out = std::move(child);
}

void fromJson(const platform::JsonReader& reader, FlexBox& out) {
    FlexBox box;
    box.direction = decodeMember<Axis>(reader, "direction");
    box.gap = reader.number("gap");
    box.padding = decodeMember<FlexPadding>(reader, "padding");
    box.align = decodeMember<CrossAlign>(reader, "align");
    box.justify = decodeMember<MainAlign>(reader, "justify");
    box.children = decodeArray<FlexChild>(reader.member("children"));
    out = std::move(box);
}

} // namespace vorlane
