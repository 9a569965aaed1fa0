// One extension's view of the bar's material realizers: it registers realizers only for an
// extension whose manifest declares "materialRealizer", and only while the extension's
// activation lasts.
#pragma once

#include "Engine/Contributions/ContributionKind.h"
#include "Hosting/Extensions/GatedRealizerRegistry.h"
#include "Hosting/Materials/BarMaterialRealizerRegistry.h"

#include <cstdint>
#include <set>
#include <string>

namespace vorlane {

// Main thread only; see GatedRealizerRegistry. Besides the common members it forwards the
// reading members only the materials registry has, which are not gated either.
class GatedBarMaterialRegistry final
    : public GatedRealizerRegistry<BarMaterialRealizerRegistry, ContributionKind::materialRealizer,
                                   "GatedBarMaterialRegistry"> {
public:
    using GatedRealizerRegistry::GatedRealizerRegistry;

    std::set<std::string> realizableKeys() const override;
    std::int64_t generation() const override;
};

} // namespace vorlane
