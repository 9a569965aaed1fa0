#include "Vorlane/Wiring/ProgramCustomizeItem.h"

#include "Engine/Model/ItemIdentityForms.h"
#include "Engine/Rendering/RenderResolver.h"
#include "Engine/Rendering/ViewFactoryBinding.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Sources/Applications/KeptLauncherLook.h"
#include "Sources/Windows/WindowSource.h"

#include <utility>

namespace vorlane {

std::shared_ptr<ProgramCustomizeItem>
ProgramCustomizeItem::create(std::weak_ptr<RenderOverrideStore> overrides,
                             std::weak_ptr<InputBarControl> bar, platform::Executor& executor,
                             platform::Worker& worker, ApplicationName applicationName) {
    return std::shared_ptr<ProgramCustomizeItem>(new ProgramCustomizeItem(
        std::move(overrides), std::move(bar), executor, worker, std::move(applicationName)));
}

ProgramCustomizeItem::ProgramCustomizeItem(std::weak_ptr<RenderOverrideStore> overrides,
                                           std::weak_ptr<InputBarControl> bar,
                                           platform::Executor& executor, platform::Worker& worker,
                                           ApplicationName applicationName)
    : overrides_(std::move(overrides)), bar_(std::move(bar)), executor_(executor), worker_(worker),
      applicationName_(std::move(applicationName)) {}

std::optional<std::string> ProgramCustomizeItem::itemName(const SourceItem& item,
                                                          const ApplicationName& applicationName) {
    // An application's item (its window, its group of windows, its launcher) is named after the
    // application: a window's caption is its title ("Terminal - ~"), which names what the window
    // shows, not the item whose look is edited.
    std::optional<std::string> bundle = WindowSource::bundleID(item.traits);
    if (!bundle) {
        bundle = namedApplication(item.identity);
    }
    if (bundle && !bundle->empty() && applicationName) {
        if (auto name = applicationName(*bundle); name && !name->empty()) {
            return name;
        }
    }
    const NoViewFactories none;
    const ResolvedRender resolved = RenderResolver::resolve(item.render, none);
    if (const auto* attributes = resolved.as<ResolvedRender::Attributes>()) {
        if (const auto& label = attributes->attributes.label; label && !label->empty()) {
            return label;
        }
    }
    if (!bundle || bundle->empty()) {
        return std::nullopt;
    }
    return bundle;
}

ProgramCustomizeItem::~ProgramCustomizeItem() = default;

void ProgramCustomizeItem::open(const std::string& sourceID, const ItemIdentity& identity) {
    platform::assertMainThread("ProgramCustomizeItem::open");
    const auto overrides = overrides_.lock();
    const auto draft = RenderOverrideDraft::editing(
        overrides
            ? KeptApplications::userLook(*overrides, sourceID, identity, ContextKey::everywhere())
            : std::nullopt);
    const std::weak_ptr<ProgramCustomizeItem> weak = weak_from_this();
    // The window that was open goes without a commit; the new one takes its place.
    inspector_.reset();
    // The close names the window it belongs to, known once the controller exists.
    const auto closing = std::make_shared<const CustomizeItemInspectorController*>(nullptr);
    auto made = std::make_shared<CustomizeItemInspectorController>(
        draft,
        [weak, sourceID, identity](const RenderOverrideDraft& edited) {
            if (const auto self = weak.lock()) {
                self->commit(edited, sourceID, identity);
            }
        },
        [weak, closing] {
            if (const auto self = weak.lock()) {
                self->closed(*closing);
            }
        },
        worker_);
    *closing = made.get();
    inspector_ = std::move(made);
    inspector_->showWindow();
    spawn(executor_, [weak, identity, shown = inspector_.get()] {
        return nameTheItem(weak, identity, shown);
    }).detach();
}

platform::Task<void>
ProgramCustomizeItem::nameTheItem(std::weak_ptr<ProgramCustomizeItem> weak, ItemIdentity identity,
                                  const CustomizeItemInspectorController* shown) {
    std::optional<SourceItem> item;
    if (const auto self = weak.lock()) {
        if (const auto bar = self->bar_.lock()) {
            item = co_await bar->sourceItem(identity, std::nullopt);
        }
    }
    const auto self = weak.lock();
    // Another window may have taken this one's place meanwhile.
    if (!self || !item || self->inspector_.get() != shown) {
        co_return;
    }
    // The item's own caption: what the bar names it by, whatever the override says.
    if (const auto name = itemName(*item, self->applicationName_)) {
        self->inspector_->setItemName(*name);
    }
}

void ProgramCustomizeItem::commit(const RenderOverrideDraft& draft, const std::string& sourceID,
                                  const ItemIdentity& identity) {
    platform::assertMainThread("ProgramCustomizeItem commit");
    if (const auto overrides = overrides_.lock()) {
        overrides->applyDraft(draft, sourceID, identity, ContextKey::everywhere());
    }
    const auto bar = bar_.lock();
    if (!bar) {
        return;
    }
    // A burst of edits is one save, and once the bar settles one step of its history.
    bar->scheduleConfigurationPersist();
    bar->scheduleGestureSettle();
    spawn(executor_, [weakBar = bar_] { return refresh(weakBar); }).detach();
}

void ProgramCustomizeItem::closed(const CustomizeItemInspectorController* closing) {
    if (inspector_.get() != closing) {
        return;
    }
    // The window is still closing: the controller goes on a later turn.
    auto leaving = std::move(inspector_);
    executor_.post([leaving = std::move(leaving)] {});
}

platform::Task<void> ProgramCustomizeItem::refresh(std::weak_ptr<InputBarControl> bar) {
    auto held = bar.lock();
    if (!held) {
        co_return;
    }
    (void)co_await held->refreshUnlessDragging();
}

} // namespace vorlane
