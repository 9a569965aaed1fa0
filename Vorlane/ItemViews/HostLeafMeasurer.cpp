// Label measuring in the bar's font, snapped to the pixel grid, with a bounded memo.
#include "Vorlane/ItemViews/HostLeafMeasurer.h"

#include "Platform/Faults/PlantedFault.h"
#include "Platform/Numbers/Hash.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Text.h"

#include <algorithm>
#include <cmath>

namespace vorlane {

namespace {

platform::Font kitFont(const LeafFont& font) {
    if (auto named = platform::Fonts::named(font.name, font.pointSize)) {
        return *named;
    }
    return platform::Fonts::systemFont(font.pointSize);
}

// To the nearest multiple of 1 / scale, halves away from zero.
double snapped(double value, double scale) {
    return std::round(value * scale) / scale;
}

} // namespace

std::size_t LeafFont::hash() const {
    return platform::hashValues(name, pointSize);
}

double KitLabelTextMetrics::labelFittingWidth(const std::string& text, const LeafFont& font) const {
    return platform::Fonts::labelFittingSize(text, kitFont(font)).width;
}

double KitLabelTextMetrics::lineHeight(const std::string&, const LeafFont& font) const {
    const auto metrics = platform::Fonts::lineMetrics(kitFont(font));
    return metrics.ascent + metrics.descent;
}

std::size_t HostLeafMeasurer::MemoKeyHash::operator()(const MemoKey& key) const {
    return platform::hashValues(key.text, key.font.name, key.font.pointSize, key.backingScale);
}

HostLeafMeasurer::HostLeafMeasurer(LeafFont font, double backingScale,
                                   std::shared_ptr<const LabelTextMetrics> metrics,
                                   std::size_t memoCapacity)
    : font_(std::move(font)), backingScale_(backingScale), metrics_(std::move(metrics)),
      capacity_(std::max<std::size_t>(memoCapacity, 1)) {}

std::shared_ptr<HostLeafMeasurer> HostLeafMeasurer::forBar(double backingScale) {
    const platform::Font system =
        platform::Fonts::systemFont(platform::Fonts::kSmallSystemFontSize);
    return std::make_shared<HostLeafMeasurer>(LeafFont{system.family, system.size}, backingScale);
}

ExtentDeclaration HostLeafMeasurer::extent(const Leaf& leaf, Axis) const {
    platform::assertMainThread("HostLeafMeasurer.extent");
    if (const auto* image = leaf.as<Leaf::Image>()) {
        const double side = image->size.value_or(0);
        return ExtentDeclaration::constant({side, side});
    }
    if (const auto* label = leaf.as<Leaf::Label>()) {
        return ExtentDeclaration::constant(textSize(label->text));
    }
    return ExtentDeclaration::constant({0, 0});
}

platform::Size HostLeafMeasurer::textSize(const std::string& text) const {
    platform::assertMainThread("HostLeafMeasurer.textSize");
    if (text.empty()) {
        return {0, 0};
    }
    MemoKey key{platform::CanonicalString(text), font_, backingScale_};
    if (const auto found = index_.find(key); found != index_.end()) {
        memo_.splice(memo_.begin(), memo_, found->second);
        return found->second->size;
    }
    // NaN is not above 0, so it counts as 1 like any scale that is not positive.
    const double scale = backingScale_ > 0 ? backingScale_ : 1.0;
    platform::Size size{snapped(metrics_->labelFittingWidth(text, font_), scale),
                        snapped(metrics_->lineHeight(text, font_), scale)};
    if (platform::plantedFault(leafExtentInDevicePixelsFault)) {
        size = {size.width * scale, size.height * scale};
    }
    // A key holding a NaN scale never finds itself again; keeping it would only crowd out others.
    if (!(key == key)) {
        return size;
    }
    if (memo_.size() >= capacity_) {
        index_.erase(memo_.back().key);
        memo_.pop_back();
    }
    memo_.push_front(Entry{std::move(key), size});
    index_.emplace(memo_.front().key, memo_.begin());
    return size;
}

} // namespace vorlane
