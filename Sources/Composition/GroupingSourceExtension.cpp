// Building and registering the grouped-windows chain.
#include "Sources/Composition/GroupingSourceExtension.h"

#include "Engine/Model/HostServiceKeys.h"
#include "Engine/Model/ItemIdentityForms.h"
#include "Platform/Scheduling/MainThread.h"
#include "Sources/Common/BuiltInManifest.h"
#include "Sources/Common/IdentityGrammar.h"
#include "Sources/Composition/CompositionProducer.h"
#include "Sources/Composition/ExistenceOracle.h"
#include "Sources/Composition/UserGroupStore.h"
#include "Sources/Composition/WindowChainServices.h"
#include "Sources/Grouping/GroupsProducer.h"
#include "Sources/Grouping/WindowSourceUpstream.h"

#include <utility>

namespace vorlane {

namespace {

ExtensionManifest groupingManifest(std::string id) {
    return builtInSourceManifest(std::move(id), "Grouped Windows",
                                 "Groups the current-desktop windows into one item per app.",
                                 {ContributionKind::itemSource, ContributionKind::inputBinding});
}

} // namespace

GroupingSourceExtension::GroupingSourceExtension(std::string id, std::string sourceID,
                                                 std::shared_ptr<GroupingStrategy> strategy)
    : manifest_(groupingManifest(std::move(id))), sourceID_(std::move(sourceID)),
      strategy_(strategy ? std::move(strategy) : coreByAppStrategy(GroupFlavour::singleIcon)) {}

void GroupingSourceExtension::activate(std::shared_ptr<ExtensionContext> context) {
    platform::assertMainThread("GroupingSourceExtension.activate");
    auto [windows, spaces, apps, oracle, store] = WindowChainServices::require(*context);

    oracle->resetCounters();
    const std::shared_ptr<SourceRegistration> registry = context->sources();

    auto windowSource = WindowSource::create(manifest_.id + ".windowsource", windows, spaces, apps);
    auto upstream = std::make_shared<WindowSourceUpstream>(std::move(windowSource), spaces,
                                                           registry, sourceID_);
    auto groups = std::make_shared<GroupsProducer>(
        sourceID_, std::move(upstream), std::vector<std::shared_ptr<GroupingStrategy>>{strategy_},
        apps);
    auto producer = CompositionProducer::create(sourceID_, std::move(groups), std::move(store),
                                                std::move(oracle), registry);

    (void)registry->registerSource(std::move(producer));
    (void)context->inputBindings()->registerBindings(GroupsProducer::inputBindings());
}

std::vector<std::string> GroupingSourceExtension::sectionTargets() {
    return {std::string(primarySectionAffinity)};
}

std::shared_ptr<ByAppGroupingStrategy>
GroupingSourceExtension::coreByAppStrategy(GroupFlavour flavour) {
    return std::make_shared<ByAppGroupingStrategy>("app.vorlane.groups.by-app",
                                                   std::string(AppTrait::prefix),
                                                   std::string(primarySectionAffinity), flavour);
}

} // namespace vorlane
