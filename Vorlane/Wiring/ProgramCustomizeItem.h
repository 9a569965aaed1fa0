// The program's side of the item menu's "Customize Item…" row: it opens the Customize Item
// window for an item its source owns, filled from the item's look override, and carries each
// draft the window commits to the bar's look overrides, one save per burst, one step of the bar's
// history once it settles, and a redraw unless a drag is in flight. One window is open at a time:
// opening another replaces it, and closing it lets it go.
#pragma once

#include "Engine/Configuration/RenderOverrideStore.h"
#include "Engine/Model/ItemIdentity.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Worker.h"
#include "Vorlane/Controller/ControllerPorts.h"
#include "Vorlane/Editors/CustomizeItemWindow.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vorlane {

class ProgramCustomizeItem final : public std::enable_shared_from_this<ProgramCustomizeItem> {
public:
    // Both held weakly: once either is gone a commit changes nothing of it. The executor and the
    // worker (which reads the icon theme's names for the window's chooser) must outlive this.
    // The name of a running application by its identifier; none when it is not running.
    using ApplicationName = std::function<std::optional<std::string>(const std::string&)>;

    static std::shared_ptr<ProgramCustomizeItem>
    create(std::weak_ptr<RenderOverrideStore> overrides, std::weak_ptr<InputBarControl> bar,
           platform::Executor& executor, platform::Worker& worker,
           ApplicationName applicationName = {});
    ~ProgramCustomizeItem();
    ProgramCustomizeItem(const ProgramCustomizeItem&) = delete;
    ProgramCustomizeItem& operator=(const ProgramCustomizeItem&) = delete;

    // Opens the window for the item of the source, in place of any window open now. Main thread.
    void open(const std::string& sourceID, const ItemIdentity& identity);
    // The open window's controller, or nullptr.
    CustomizeItemInspectorController* inspector() const { return inspector_.get(); }

    // What the window calls the item it edits: the caption its look gives it (a plain icon's
    // title too), else, for an item drawn without one, its application's name (the identifier
    // where the application is not running); none for an item with neither.
    static std::optional<std::string> itemName(const SourceItem& item,
                                               const ApplicationName& applicationName);

private:
    ProgramCustomizeItem(std::weak_ptr<RenderOverrideStore> overrides,
                         std::weak_ptr<InputBarControl> bar, platform::Executor& executor,
                         platform::Worker& worker, ApplicationName applicationName);
    void commit(const RenderOverrideDraft& draft, const std::string& sourceID,
                const ItemIdentity& identity);
    void closed(const CustomizeItemInspectorController* closing);
    static platform::Task<void> refresh(std::weak_ptr<InputBarControl> bar);
    // Tells the window shown which item it edits, once the bar has looked the item up.
    static platform::Task<void> nameTheItem(std::weak_ptr<ProgramCustomizeItem> weak,
                                            ItemIdentity identity,
                                            const CustomizeItemInspectorController* shown);

    std::weak_ptr<RenderOverrideStore> overrides_;
    std::weak_ptr<InputBarControl> bar_;
    platform::Executor& executor_;
    platform::Worker& worker_;
    ApplicationName applicationName_;
    std::shared_ptr<CustomizeItemInspectorController> inspector_;
};

} // namespace vorlane
