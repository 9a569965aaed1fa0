// Telling a render pass whether anything that decides the bar's look changed since the last
// pass, and measuring an item's box again only when it or what its leaves are measured with
// changed.
#pragma once

#include "Engine/Configuration/ChromeConfig.h"
#include "Engine/Geometry/HoverStyles.h"
#include "Engine/Geometry/IndicatorStyles.h"
#include "Engine/Layout/Axis.h"
#include "Engine/Layout/CompactionPipeline.h"
#include "Engine/Layout/FlexArrangement.h"
#include "Engine/Layout/FlexBox.h"
#include "Engine/Layout/LeafExtents.h"
#include "Engine/Model/ItemIdentity.h"
#include "Engine/Rendering/BadgeDraw.h"
#include "Engine/Rendering/BadgeLookPolicy.h"
#include "Engine/Rendering/ResolvedBox.h"
#include "Platform/Geometry/Geometry.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vorlane {

// Everything that decides how the bar's items look and where they stand in one pass.
struct ResolvedRenderSignature {
    // The items' resolved looks and their identities, both in bar order.
    std::vector<ResolvedBox> items;
    std::vector<ItemIdentity> identities;
    ChromeConfig config;
    // The caption font.
    std::string fontName;
    double pointSize = 0;
    // Of the bar's screen.
    double backingScale = 1;
    Axis axis = Axis::row;
    // Where the run stands along the bar: a whole configuration or an undone step writes it
    // with nothing else about the items changed, and the pass must still place them again.
    MainAlign justify = MainAlign::center;
    HoverEffect hoverEffect = HoverEffect::standard;
    BadgeLookPolicy badgeLookPolicy;
    BadgeDraw::BadgeSize badgeSize = BadgeDraw::BadgeSize::medium;
    BadgeColorPolicy badgeColorPolicy;
    MultiplicityStyle multiplicityStyle = MultiplicityStyle::off;
    MultiplicityOverflow multiplicityOverflow = MultiplicityOverflow::simple;
    SegmentDivisionStyle segmentDivisionStyle = SegmentDivisionStyle::fit;
    SectionBoundaryStyle sectionBoundaryStyle = SectionBoundaryStyle::hidden;
    double sectionBoundaryThicknessPoints = 0;
    // What the sizing under pressure reads besides the items: the compaction steps with their
    // switches, the tightest gap and the protected sections (a bar whose stages read none leaves
    // them empty).
    std::vector<CompactionPipelineEntry> compactionSteps;
    double compactionGapMinimum = 0;
    std::set<std::string> protectedSections;

    // Field by field in declaration order, stopping at the first difference: the lists element
    // by element (the same items in another order differ), numbers numerically (0 equals -0, and
    // a NaN equals nothing, so a signature holding one is always a change).
    bool operator==(const ResolvedRenderSignature&) const = default;
};

// Remembers the last box and the last signature asked about, each on its own.
struct ResolvedRenderDirtyGate {
    std::optional<FlexBox> lastBox;
    std::optional<ResolvedRenderSignature> lastSignature;

    // Dirty unless the box equals the last one asked about; the box is remembered either way.
    bool isDirty(const FlexBox& box);
    // Dirty unless the signature equals the last one asked about; the signature is remembered
    // either way (pass it with std::move to spare the copy).
    bool isDirty(ResolvedRenderSignature signature);
};

// What a leaf's measured size depends on besides the leaf itself: the layout's measuring key
// (caption font, screen scale, axis) and the item's size, from which image slots are taken.
struct LeafMeasuringContext {
    MeasureKey measure;
    platform::Size itemSize;

    // A NaN equals nothing, so such a context always measures again.
    bool operator==(const LeafMeasuringContext&) const = default;
};

// Remembers one box, the context its leaves were measured in, and its size.
struct DirtySubtreeTracker {
    std::optional<FlexBox> lastBox;
    std::optional<LeafMeasuringContext> lastContext;
    platform::Size cachedExtent;

    // The remembered size when both the box and the context equal the last ones, without
    // calling `leafExtent`; otherwise the box's natural size, which is then remembered. A size
    // measured under another font, scale or item size is never handed back: a caller drops
    // what is remembered by passing the new context (or by replacing the tracker).
    platform::Size extent(const FlexBox& box, const LeafMeasuringContext& context,
                          const LeafExtent& leafExtent);
};

// The box arranged with nothing available (no child grows, nothing is justified), as (width,
// height): main and cross extents for a row, cross and main for a column. Keeps nothing.
platform::Size naturalExtent(const FlexBox& box, const LeafExtent& leafExtent);

} // namespace vorlane
