// Leaf extents without measuring or through an image slot, and the bounded arrangement memo.
#include "Engine/Layout/LeafExtents.h"

#include "Platform/Numbers/Hash.h"

#include <algorithm>

namespace vorlane {

ExtentDeclaration UnmeasuredLeaves::extent(const Leaf& leaf, Axis) const {
    if (const auto* image = leaf.as<Leaf::Image>(); image && image->size) {
        return ExtentDeclaration::constant({*image->size, *image->size});
    }
    return ExtentDeclaration::constant({0, 0});
}

ExtentDeclaration ImageSlotLeaves::extent(const Leaf& leaf, Axis axis) const {
    if (const auto* image = leaf.as<Leaf::Image>(); image && !image->size && slot_) {
        return ExtentDeclaration::constant({*slot_, *slot_});
    }
    return base_->extent(leaf, axis);
}

std::size_t MeasureKey::hash() const {
    return platform::hashValues(fontName, pointSize, backingScale, axis);
}

std::size_t MeasuredArrangementMemo::EntryKeyHash::operator()(const EntryKey& key) const {
    return platform::hashValues(key.measure, key.box, key.available);
}

MeasuredArrangementMemo::MeasuredArrangementMemo(std::size_t capacity)
    : capacity_(std::max<std::size_t>(capacity, 1)) {}

FlexArrangement MeasuredArrangementMemo::arrangement(const MeasureKey& key, const FlexBox& box,
                                                     platform::Size available,
                                                     const LeafExtent& resolver) {
    EntryKey entryKey{key, box, available};
    if (const auto found = index_.find(entryKey); found != index_.end()) {
        entries_.splice(entries_.begin(), entries_, found->second);
        return found->second->arrangement;
    }
    FlexArrangement arranged = arrange(box, available, resolver);
    // A key holding NaN never finds itself again; keeping it would only crowd out others.
    if (!(entryKey == entryKey)) {
        return arranged;
    }
    if (entries_.size() >= capacity_) {
        index_.erase(entries_.back().key);
        entries_.pop_back();
    }
    entries_.push_front(Entry{std::move(entryKey), arranged});
    index_.emplace(entries_.front().key, entries_.begin());
    return arranged;
}

} // namespace vorlane
