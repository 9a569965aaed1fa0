// The Space band: a faint background behind the group items that stand for Spaces while they are
// drawn as overlapping stacks, so each Space's run of items reads as one band.
#pragma once

#include "Engine/Contributions/ItemDecoration.h"
#include "Engine/Look/CodableColor.h"

#include <string>

namespace vorlane {

class SpaceBandDecoration final : public ItemDecoration {
public:
    static CodableColor defaultBand();
    // {"group-flavour:overlap"}: the filter's traits.
    static const TextSet& overlapFilterTraits();

    SpaceBandDecoration(std::string id, CodableColor band);

    std::string id() const override { return id_; }
    ItemFilter filter() const override { return filter_; }
    // Sets the background to the band for a Space group ("group:space:" identity); any other item
    // is unchanged. No badge.
    RenderAttributes decorate(const RenderAttributes& attributes, const ItemFacts& facts) override;
    // For a Space group, its first "space:" trait (none without one); nothing for other items.
    TextSet traits(const ItemFacts& facts) override;

    const CodableColor& band() const { return band_; }

private:
    std::string id_;
    ItemFilter filter_;
    CodableColor band_;
};

} // namespace vorlane
