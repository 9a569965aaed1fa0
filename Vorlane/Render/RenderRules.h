// Rules the render coordination takes from the strategies: the chrome strategy's decoders of its
// settings, the flex layout's main alignment and the full-screen placement by section. The bar
// controller hands the coordinator their implementation.
#pragma once

#include "Engine/Layout/MainAlign.h"
#include "Engine/Model/ItemIdentity.h"
#include "Engine/Resolution/SourceItem.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vorlane {

// How full-screen items gather within their section.
enum class FullscreenPlacementMode { inPlace, gatherTrailing, gatherLeading };

class RenderRules {
public:
    virtual ~RenderRules() = default;

    // Decoders of the built-in chrome extension's stored texts (absent when unset).
    virtual bool activeIndicatorTowardCenter(const std::optional<std::string>& side) const = 0;
    virtual bool activeIndicatorAlignsToIcon(const std::optional<std::string>& alignment) const = 0;
    virtual double
    activeIndicatorBarWidthFraction(const std::optional<std::string>& width) const = 0;
    virtual double
    activeIndicatorThicknessFraction(const std::optional<std::string>& thickness) const = 0;
    virtual double sectionBoundaryThicknessPoints(const std::optional<std::string>& points,
                                                  const std::optional<std::string>& percentage,
                                                  double itemSize) const = 0;
    virtual bool badgeContentIsDotsOnly(const std::optional<std::string>& stored) const = 0;

    // The flex layout extension's "justify" text as a main alignment.
    virtual MainAlign mainAlign(const std::optional<std::string>& justify) const = 0;

    // Positions 0 … n − 1 of the items, gathering the full-screen ones of each run of equal
    // sections as the mode says.
    virtual std::vector<std::size_t> arrangeBySection(const std::vector<std::string>& sections,
                                                      const std::vector<bool>& isFullscreen,
                                                      FullscreenPlacementMode mode) const = 0;
};

// Until the strategies are plugged in: every decoder answers its value for an unset setting, and
// full-screen items stay in place.
class UnpluggedRenderRules final : public RenderRules {
public:
    bool activeIndicatorTowardCenter(const std::optional<std::string>&) const override {
        return false;
    }
    bool activeIndicatorAlignsToIcon(const std::optional<std::string>&) const override {
        return false;
    }
    double activeIndicatorBarWidthFraction(const std::optional<std::string>&) const override {
        return 0.45;
    }
    double activeIndicatorThicknessFraction(const std::optional<std::string>&) const override {
        return 0.7;
    }
    double sectionBoundaryThicknessPoints(const std::optional<std::string>&,
                                          const std::optional<std::string>&,
                                          double) const override {
        return 7;
    }
    bool badgeContentIsDotsOnly(const std::optional<std::string>&) const override { return false; }
    MainAlign mainAlign(const std::optional<std::string>&) const override {
        return MainAlign::center;
    }
    std::vector<std::size_t> arrangeBySection(const std::vector<std::string>& sections,
                                              const std::vector<bool>&,
                                              FullscreenPlacementMode) const override;
};

} // namespace vorlane
