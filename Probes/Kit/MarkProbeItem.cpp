#include "Probes/Kit/MarkProbeItem.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Rendering/RenderLowering.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/View.h"
#include "Probes/Seam/BarReadings.h"

#include <algorithm>
#include <string>
#include <utility>

namespace vorlane::probes {

ItemFacts markProbeItemFacts(std::string_view bundleID) {
    ItemFacts facts;
    facts.id = "item.window.selfrender";
    facts.identity = ItemIdentity{"win:selfrender"};
    facts.section = std::string(builtin::primarySection);
    facts.capabilityKeys = {"activate"};
    facts.traits = {"app:" + std::string(bundleID)};
    return facts;
}

std::shared_ptr<driving::FixtureItemView>
markProbeItemView(const ItemFacts& facts, const RenderAttributes& attributes,
                  const std::shared_ptr<const LeafExtentResolving>& measurer) {
    driving::FixtureItem item;
    item.identity = facts.identity;
    item.capabilityKeys.assign(facts.capabilityKeys.begin(), facts.capabilityKeys.end());
    item.traits = facts.traits;
    item.section = facts.section;
    item.measurer = measurer;
    item.imageSlot = 44;
    item.resolveImage = [](const ImageRef&) { return inspection::symbolArtwork("app.fill"); };
    const auto view = std::make_shared<driving::FixtureItemView>(std::move(item));
    view->setFrame({{0, 0}, {44, 60}});
    view->asView()->layer()->setBackgroundColor(platform::SRGBColor{0.93, 0.93, 0.93, 1.0});
    view->applyBox(RenderLowering::lowerToBox(RenderSpec::composed(attributes),
                                              ItemArrangement::defaultArrangement(), true,
                                              BadgeCornerSurvival::all(), BadgeKinds{}));
    view->makeActive();
    view->layoutSubtreeIfNeeded();
    return view;
}

bool differsInStartCornerRows(const platform::Bitmap& decorated, const platform::Bitmap& plain,
                              bool upperRows) {
    if (decorated.width != plain.width || decorated.height != plain.height) {
        return true;
    }
    const int side = std::min(decorated.width, decorated.height);
    const int firstRow = upperRows ? 0 : side / 2;
    const int endRow = upperRows ? side / 2 : side;
    for (int y = firstRow; y < endRow; ++y) {
        for (int x = 0; x < decorated.width / 2; ++x) {
            if (decorated.pixel(x, y) != plain.pixel(x, y)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace vorlane::probes
