// One step by which the bar degrades its items when it runs out of room (tightening the spacing,
// shrinking icons, hiding labels, limiting the item count), and the four built-in steps.
#pragma once

#include "Engine/Rendering/BadgeArbiter.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorlane {

class CompactionStrategy {
public:
    virtual ~CompactionStrategy() = default;

    // A reverse-domain identifier.
    virtual std::string id() const = 0;
    virtual std::string displayName() const = 0;
    // The badge corners that keep their badges while the strategy is in force; all by default.
    virtual BadgeCornerSurvival survivingBadgeCorners() const { return BadgeCornerSurvival::all(); }
};

// Neighbours overlap, so no badge corner stays free.
class OverlapCompactionStrategy final : public CompactionStrategy {
public:
    static constexpr std::string_view strategyID = "app.vorlane.compaction.overlap";

    explicit OverlapCompactionStrategy(std::string displayName = "Tighten spacing first")
        : displayName_(std::move(displayName)) {}

    std::string id() const override { return std::string(strategyID); }
    std::string displayName() const override { return displayName_; }
    BadgeCornerSurvival survivingBadgeCorners() const override { return survivingBadgeCorners_; }

private:
    std::string displayName_;
    BadgeCornerSurvival survivingBadgeCorners_ = BadgeCornerSurvival::noneSurviving();
};

class ShrinkIconsCompactionStrategy final : public CompactionStrategy {
public:
    static constexpr std::string_view strategyID = "app.vorlane.compaction.shrink-icons";

    explicit ShrinkIconsCompactionStrategy(std::string displayName = "Shrink icons")
        : displayName_(std::move(displayName)) {}

    std::string id() const override { return std::string(strategyID); }
    std::string displayName() const override { return displayName_; }

private:
    std::string displayName_;
};

class RemoveLabelsCompactionStrategy final : public CompactionStrategy {
public:
    static constexpr std::string_view strategyID = "app.vorlane.compaction.remove-labels";

    explicit RemoveLabelsCompactionStrategy(std::string displayName = "Hide labels")
        : displayName_(std::move(displayName)) {}

    std::string id() const override { return std::string(strategyID); }
    std::string displayName() const override { return displayName_; }

private:
    std::string displayName_;
};

class HardItemCapCompactionStrategy final : public CompactionStrategy {
public:
    static constexpr std::string_view strategyID = "app.vorlane.compaction.hard-item-cap";

    explicit HardItemCapCompactionStrategy(std::string displayName = "Limit item count")
        : displayName_(std::move(displayName)) {}

    std::string id() const override { return std::string(strategyID); }
    std::string displayName() const override { return displayName_; }

private:
    std::string displayName_;
};

// The four built-in steps in the order the bar controller registers them: overlap, shrink icons,
// hide labels, limit the item count.
inline std::vector<std::shared_ptr<CompactionStrategy>> builtInCompactionStrategies() {
    return {std::make_shared<OverlapCompactionStrategy>(),
            std::make_shared<ShrinkIconsCompactionStrategy>(),
            std::make_shared<RemoveLabelsCompactionStrategy>(),
            std::make_shared<HardItemCapCompactionStrategy>()};
}

} // namespace vorlane
