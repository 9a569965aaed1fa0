// The folder tower probes' shared readings and steps.
#include "Probes/FileItems/FolderTowerReadings.h"

#include "Probes/Kit/ProbeBarController.h"

#include "Engine/Common/JsonCoding.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Model/ContextKey.h"
#include "Engine/Rendering/RenderResolver.h"
#include "Engine/Rendering/ViewFactoryBinding.h"
#include "Hosting/Stores/BarState.h"
#include "Hosting/Stores/BarStateStore.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Json/JsonReader.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Text/NumberText.h"
#include "Platform/UI/Panel.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/PresetReadings.h"
#include "Probes/Seam/ShellDriving.h"
#include "Sources/Files/FolderSource.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <utility>

namespace vorlane::probes {

namespace fs = std::filesystem;

std::string resolvedEntryTitle(const SourceItem& item) {
    const NoViewFactories none;
    const ResolvedRender resolved = RenderResolver::resolve(item.render, none);
    if (const auto* attributes = resolved.as<ResolvedRender::Attributes>()) {
        return attributes->attributes.label.value_or(std::string());
    }
    return {};
}

std::vector<std::string>
entryTitlesInRowOrder(const std::vector<ItemIdentity>& rows,
                      const std::unordered_map<ItemIdentity, SourceItem>& entries) {
    std::vector<std::string> titles;
    for (const auto& identity : rows) {
        if (const auto found = entries.find(identity); found != entries.end()) {
            titles.push_back(resolvedEntryTitle(found->second));
        }
    }
    return titles;
}

std::set<std::string> entryTitleSet(const std::unordered_map<ItemIdentity, SourceItem>& entries) {
    std::set<std::string> titles;
    for (const auto& [identity, item] : entries) {
        titles.insert(resolvedEntryTitle(item));
    }
    return titles;
}

std::set<std::string>
entryIdentitySet(const std::unordered_map<ItemIdentity, SourceItem>& entries) {
    std::set<std::string> identities;
    for (const auto& [identity, item] : entries) {
        identities.insert(identity.token);
    }
    return identities;
}

std::string setForm(const std::set<std::string>& elements) {
    std::string text = "[";
    bool first = true;
    for (const auto& element : elements) {
        text += (first ? "\"" : ", \"") + element + "\"";
        first = false;
    }
    return text + "]";
}

std::string rectangleText(const platform::Rect& rect) {
    return "(" + platform::formatDouble(rect.origin.x) + ", " +
           platform::formatDouble(rect.origin.y) + ", " + platform::formatDouble(rect.size.width) +
           ", " + platform::formatDouble(rect.size.height) + ")";
}

std::string optionalIdentityText(const std::optional<ItemIdentity>& identity) {
    return identity ? "Optional(\"" + identity->token + "\")" : std::string("nil");
}

std::string HeldFolderStorage::readings() const {
    const auto text = [](bool value) { return value ? std::string("true") : std::string("false"); };
    return "state-read=" + text(stateRead) + " pinned=" + text(statePinsFolder) +
           " choice=" + text(stateKeepsChoice) + " config-read=" + text(configRead) +
           " config-names-folder=" + text(configNamesFolder);
}

namespace {

bool namesText(const nlohmann::json& value, std::string_view needle) {
    if (value.is_string()) {
        return value.get_ref<const std::string&>().find(needle) != std::string::npos;
    }
    if (value.is_object()) {
        for (const auto& [key, member] : value.items()) {
            if (key.find(needle) != std::string::npos || namesText(member, needle)) {
                return true;
            }
        }
        return false;
    }
    if (value.is_array()) {
        return std::any_of(value.begin(), value.end(), [needle](const nlohmann::json& element) {
            return namesText(element, needle);
        });
    }
    return false;
}

} // namespace

HeldFolderStorage readHeldFolderStorage(const std::optional<std::vector<std::uint8_t>>& state,
                                        const std::optional<std::vector<std::uint8_t>>& config,
                                        const ItemIdentity& identity, std::string_view sourceID,
                                        std::string_view choiceKey) {
    HeldFolderStorage found;
    if (state && !state->empty()) {
        try {
            const auto decoded = decodeJsonBytes<BarState>(*state);
            found.stateRead = true;
            for (const auto& record : decoded.membershipOverrides) {
                if (record.sourceID == sourceID &&
                    std::find(record.added.begin(), record.added.end(), identity) !=
                        record.added.end()) {
                    found.statePinsFolder = true;
                }
            }
            for (const auto& record : decoded.itemPreferenceOverrides) {
                if (record.sourceID == sourceID && record.identity == identity &&
                    record.preference.values.contains(std::string(choiceKey))) {
                    found.stateKeepsChoice = true;
                }
            }
        } catch (const std::exception&) {
            found.stateRead = false;
        }
    }
    if (config && !config->empty()) {
        try {
            const nlohmann::json parsed = platform::JsonReader::parse(*config);
            found.configRead = true;
            const std::string path = FolderSource::path(identity).value_or(identity.token);
            found.configNamesFolder = namesText(parsed, path);
        } catch (const std::exception&) {
            found.configRead = false;
        }
    }
    return found;
}

std::optional<std::string> registeredFolderSource(const BarController& bar) {
    const auto sources = inspection::membershipSourceIDs(bar);
    if (std::find(sources.begin(), sources.end(), builtin::folderSource) == sources.end()) {
        return std::nullopt;
    }
    return std::string(builtin::folderSource);
}

FolderTower folderTowerOf(const BarController& bar) {
    return inspection::tower(bar);
}

bool towerPanelVisible(const FolderTower& tower) {
    return tower && tower->panelVisible;
}

int towerPanelShownCount(const FolderTower& tower) {
    if (!tower) {
        return 0;
    }
    const auto number = tower->panelWindowNumber;
    const auto shown = platform::Panel::shownPanels();
    return static_cast<int>(
        std::count_if(shown.begin(), shown.end(), [number](const platform::Panel::Shown& panel) {
            return panel.windowNumber == number;
        }));
}

std::size_t shownPanelCount() {
    return platform::Panel::shownPanels().size();
}

platform::Task<PinnedHeldFolder> findHeldFolderView(std::shared_ptr<BarController> bar,
                                                    ItemIdentity identity,
                                                    platform::Executor* executor) {
    PinnedHeldFolder pinned;
    const auto source = registeredFolderSource(*bar);
    if (!source) {
        co_return pinned;
    }
    pinned.wired = true;
    pinned.sourceID = *source;
    co_await refreshProbeBarUnlessDragging(bar);
    co_await probePause(*executor, heldFolderPinSettle);
    pinned.view = barItemView(*bar, identity);
    co_return pinned;
}

platform::Task<void> writeHoverTowerSetting(std::shared_ptr<BarController> bar, std::string key,
                                            std::string value) {
    co_await driving::writeSettingAsWindow(*bar, builtin::hoverTower, std::move(key),
                                           std::move(value));
}

platform::Task<void> invokeBarVerb(std::shared_ptr<BarController> bar, std::string verb,
                                   ItemIdentity identity) {
    co_await driving::invokeItemVerb(*bar, std::move(verb), std::move(identity));
}

platform::Task<bool> openFolderTowerAndWait(platform::Executor& executor,
                                            std::shared_ptr<BarController> bar,
                                            std::optional<inspection::ItemViewReading> view) {
    platform::assertMainThread("openFolderTowerAndWait");
    if (!view || !driving::openTower(*bar, view->identity)) {
        co_return false;
    }
    const std::weak_ptr<BarController> weak = bar;
    const std::function<bool()> empty = [weak] {
        const auto held = weak.lock();
        const auto tower = held ? inspection::tower(*held) : std::nullopt;
        return !tower || tower->entries.empty();
    };
    const bool filled =
        co_await waitWhileLoading(executor, empty, folderTowerWait, folderTowerPoll);
    co_return filled;
}

void dismissFolderTower(BarController& bar) {
    driving::dismissTower(bar);
}

platform::Task<StoredFiles> saveAndReadStoreFiles(platform::Executor& executor,
                                                  std::shared_ptr<BarController> bar,
                                                  platform::Duration limit) {
    driving::requestConfigurationWrite(*bar);
    const std::weak_ptr<const BarController> watched = bar;
    // The save clears the mark and writes both files in the same turn, so once the mark is gone
    // the files are the ones it wrote.
    const std::function<bool()> saving = [watched] {
        const auto held = watched.lock();
        return held && inspection::saveScheduled(*held);
    };
    StoredFiles files;
    files.saved = co_await waitWhileLoading(executor, saving, limit, folderTowerPoll);
    files.state = platform::readFile(BarStateStore::url());
    files.config = ConfigStore::read(ConfigStore::url());
    co_return files;
}

} // namespace vorlane::probes
