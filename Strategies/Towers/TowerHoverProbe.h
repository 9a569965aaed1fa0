// Which row of a tower's list, or which row's close chip, a point falls on.
#pragma once

#include "Platform/Geometry/Geometry.h"

#include <cstddef>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace vorlane {

struct TowerHoverRow {
    platform::Rect frame;                    // the row's hit area
    std::optional<platform::Rect> chipFrame; // its close chip's, when it has one

    bool operator==(const TowerHoverRow&) const = default;
};

class TowerHoverHit {
public:
    struct Row {
        std::size_t index;
        bool operator==(const Row&) const = default;
    };
    struct Chip {
        std::size_t index;
        bool operator==(const Chip&) const = default;
    };
    struct None {
        bool operator==(const None&) const = default;
    };

    static TowerHoverHit row(std::size_t index) { return TowerHoverHit(Row{index}); }
    static TowerHoverHit chip(std::size_t index) { return TowerHoverHit(Chip{index}); }
    static TowerHoverHit none() { return TowerHoverHit(None{}); }

    template <class C> const C* as() const { return std::get_if<C>(&case_); }

    bool operator==(const TowerHoverHit&) const = default;

private:
    explicit TowerHoverHit(std::variant<Row, Chip, None> value) : case_(value) {}

    std::variant<Row, Chip, None> case_;
};

class TowerHoverProbe final {
public:
    TowerHoverProbe() = delete;

    // The first row whose frame contains the point: its chip when the chip's frame contains it
    // too, else the row. A point on a chip outside its row's frame counts only for the rows.
    static TowerHoverHit hit(platform::Point point, const std::vector<TowerHoverRow>& rows);
};

} // namespace vorlane
