// How large a flex leaf is along an axis, as the drawing side answers it, and a bounded memo of
// arrangements keyed by the measuring context, the box and the space offered.
#pragma once

#include "Engine/Layout/Axis.h"
#include "Engine/Layout/ExtentFunction.h"
#include "Engine/Layout/FlexArrangement.h"
#include "Engine/Layout/FlexBox.h"
#include "Platform/Geometry/Geometry.h"

#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace vorlane {

class LeafExtentResolving {
public:
    virtual ~LeafExtentResolving() = default;
    virtual ExtentDeclaration extent(const Leaf& leaf, Axis axis) const = 0;
};

// Measures nothing: an image that carries a size s is s × s, everything else 0 × 0, on either
// axis.
class UnmeasuredLeaves final : public LeafExtentResolving {
public:
    ExtentDeclaration extent(const Leaf& leaf, Axis axis) const override;
};

// Gives images without a size of their own the common slot (s × s) and asks `base` for
// everything else, and for those images too when no slot is set.
class ImageSlotLeaves final : public LeafExtentResolving {
public:
    ImageSlotLeaves(std::shared_ptr<const LeafExtentResolving> base, std::optional<double> slot)
        : base_(std::move(base)), slot_(slot) {}

    ExtentDeclaration extent(const Leaf& leaf, Axis axis) const override;

    const std::optional<double>& slot() const { return slot_; }

private:
    std::shared_ptr<const LeafExtentResolving> base_; // never null
    std::optional<double> slot_;
};

// What measuring leaves depends on besides the leaves themselves.
struct MeasureKey {
    std::string fontName;
    double pointSize = 0;
    double backingScale = 0;
    Axis axis = Axis::row;

    // Numerically, so a zero of either sign is the same.
    bool operator==(const MeasureKey&) const = default;
    std::size_t hash() const;
};

// Keeps the arrangement of each (key, box, available size) and arranges only on a miss. The
// leaf-extent function handed in must depend on nothing but the leaf and the key. Holds at most
// `capacity` arrangements, forgetting the one used longest ago to make room. Main thread only,
// like its owner.
class MeasuredArrangementMemo final {
public:
    static constexpr std::size_t defaultCapacity = 512;

    // A capacity below 1 counts as 1.
    explicit MeasuredArrangementMemo(std::size_t capacity = defaultCapacity);

    FlexArrangement arrangement(const MeasureKey& key, const FlexBox& box, platform::Size available,
                                const LeafExtent& resolver);

    std::size_t size() const { return entries_.size(); }
    std::size_t capacity() const { return capacity_; }

private:
    struct EntryKey {
        MeasureKey measure;
        FlexBox box;
        platform::Size available;
        bool operator==(const EntryKey&) const = default;
    };
    struct EntryKeyHash {
        std::size_t operator()(const EntryKey& key) const;
    };
    struct Entry {
        EntryKey key;
        FlexArrangement arrangement;
    };

    std::size_t capacity_;
    // Most recently used first.
    std::list<Entry> entries_;
    std::unordered_map<EntryKey, std::list<Entry>::iterator, EntryKeyHash> index_;
};

} // namespace vorlane

template <> struct std::hash<vorlane::MeasureKey> {
    std::size_t operator()(const vorlane::MeasureKey& value) const { return value.hash(); }
};
