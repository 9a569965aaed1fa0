// The fixture item a mark check decorates and draws: a window item of one application, drawn by
// a real item view twice, with the mark's decoration and without it, so that the corner where
// the mark belongs can be compared between the two drawings. A written picture alone shows
// nothing of a mark; the undecorated drawing is the reference.
#pragma once

#include "Engine/Layout/LeafExtents.h"
#include "Engine/Look/RenderAttributes.h"
#include "Engine/Model/ItemFacts.h"
#include "Platform/UI/Bitmap.h"
#include "Probes/Seam/ItemViewFixtures.h"

#include <memory>
#include <string_view>

namespace vorlane::probes {

// The facts of the fixture window item of the application `bundleID`.
ItemFacts markProbeItemFacts(std::string_view bundleID);

// A real item view of that item showing `attributes`, active and at rest, 44 by 60 points over
// a light grey ground.
std::shared_ptr<driving::FixtureItemView>
markProbeItemView(const ItemFacts& facts, const RenderAttributes& attributes,
                  const std::shared_ptr<const LeafExtentResolving>& measurer);

// Whether the two drawings differ in the start half of the icon's square rows: its top half
// (`upperRows`) or its bottom half. Drawings of different sizes differ.
bool differsInStartCornerRows(const platform::Bitmap& decorated, const platform::Bitmap& plain,
                              bool upperRows);

} // namespace vorlane::probes
