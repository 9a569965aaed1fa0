// The held item probes' drop, readings and store checks.
#include "Probes/FileItems/HeldItemProbeSupport.h"

#include "Engine/Common/JsonCoding.h"
#include "Engine/Configuration/SettingsValue.h"
#include "Engine/Configuration/SettingsWriter.h"
#include "Engine/Model/ContextKey.h"
#include "Hosting/Stores/BarState.h"
#include "Hosting/Stores/BarStateStore.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Json/JsonReader.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/UI/Drags.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/ItemViewFacts.h"
#include "Probes/Seam/PresetReadings.h"
#include "Probes/Seam/ShellDriving.h"
#include "Sources/Files/FileUrl.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>

namespace vorlane::probes {

namespace {

double centreAlong(const platform::Rect& rect, bool vertical) {
    return vertical ? rect.minY() + rect.size.height / 2 : rect.minX() + rect.size.width / 2;
}

double centreAcross(const platform::Rect& rect, bool vertical) {
    return vertical ? rect.minX() + rect.size.width / 2 : rect.minY() + rect.size.height / 2;
}

bool anyTextHolds(const nlohmann::json& value, std::string_view needle) {
    if (value.is_string()) {
        return value.get_ref<const std::string&>().find(needle) != std::string::npos;
    }
    if (value.is_object()) {
        for (const auto& [key, member] : value.items()) {
            if (key.find(needle) != std::string::npos || anyTextHolds(member, needle)) {
                return true;
            }
        }
        return false;
    }
    if (value.is_array()) {
        return std::any_of(value.begin(), value.end(), [&](const nlohmann::json& element) {
            return anyTextHolds(element, needle);
        });
    }
    return false;
}

std::optional<bool> stateHoldsPin(const std::vector<std::uint8_t>& bytes, std::string_view sourceID,
                                  const ItemIdentity& identity) {
    try {
        const auto state = decodeJsonBytes<BarState>(bytes);
        for (const auto& record : state.membershipOverrides) {
            if (record.sourceID != sourceID || !(record.context == ContextKey::everywhere())) {
                continue;
            }
            if (std::find(record.added.begin(), record.added.end(), identity) !=
                record.added.end()) {
                return true;
            }
        }
        return false;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<bool> configHoldsPath(const std::vector<std::uint8_t>& bytes,
                                    std::string_view heldPath) {
    try {
        const auto document = platform::JsonReader::parse(std::span<const std::uint8_t>(bytes));
        if (!document.is_object()) {
            return std::nullopt;
        }
        return anyTextHolds(document, heldPath);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string valueText(const std::optional<bool>& value) {
    if (!value) {
        return "unreadable";
    }
    return *value ? "true" : "false";
}

} // namespace

platform::Point pointBetweenItems(const platform::Rect& first, const platform::Rect& second,
                                  bool vertical) {
    const double along = (centreAlong(first, vertical) + centreAlong(second, vertical)) / 2;
    const double across = centreAcross(first, vertical);
    return vertical ? platform::Point{across, along} : platform::Point{along, across};
}

std::optional<platform::Point> pointBetweenFirstItems(const BarController& bar) {
    const auto views = inspection::itemViews(bar);
    if (views.size() < 2) {
        return std::nullopt;
    }
    const bool vertical = inspection::barEdge(bar).orientation == Orientation::vertical;
    return pointBetweenItems(views[0].frame, views[1].frame, vertical);
}

std::string identityList(const std::vector<ItemIdentity>& identities) {
    std::vector<std::string> tokens;
    tokens.reserve(identities.size());
    for (const auto& identity : identities) {
        tokens.push_back(identity.token);
    }
    return quotedTexts(tokens);
}

std::string textSetList(const TextSet& texts) {
    return quotedTexts(std::vector<std::string>(texts.begin(), texts.end()));
}

bool isPinnedPlacement(const std::optional<ItemPlacement>& placement) {
    return placement && placement->is<ItemPlacement::Pinned>();
}

std::optional<std::string> iconTitle(const std::optional<SourceItem>& item) {
    if (!item) {
        return std::nullopt;
    }
    if (const auto* icon = item->render.as<RenderSpec::Icon>()) {
        return icon->title;
    }
    return std::nullopt;
}

std::string entryTitle(const SourceItem& item) {
    if (const auto* icon = item.render.as<RenderSpec::Icon>()) {
        return icon->title.value_or("");
    }
    if (const auto* composed = item.render.as<RenderSpec::Composed>()) {
        return composed->attributes.label.value_or("");
    }
    return "";
}

std::string StoredHoldReading::detail(std::string_view word) const {
    return "state.json contains \"" + std::string(word) + "\"=" + valueText(stateHolds) +
           ", config.vorlanepreset contains it=" + valueText(configHolds);
}

StoredHoldReading readStoredHold(const std::optional<std::vector<std::uint8_t>>& stateBytes,
                                 const std::optional<std::vector<std::uint8_t>>& configBytes,
                                 std::string_view sourceID, const ItemIdentity& identity,
                                 std::string_view heldPath) {
    StoredHoldReading reading;
    if (stateBytes) {
        reading.stateHolds = stateHoldsPin(*stateBytes, sourceID, identity);
    }
    if (configBytes && !heldPath.empty()) {
        reading.configHolds = configHoldsPath(*configBytes, heldPath);
    }
    return reading;
}

bool pinUntouched(const MembershipOverride& before, const MembershipOverride& after,
                  const ItemIdentity& identity) {
    const bool held =
        std::find(after.added.begin(), after.added.end(), identity) != after.added.end();
    return held && before.added == after.added && before.removed == after.removed;
}

bool titlesNameFile(const std::vector<std::string>& titles, std::string_view fileName) {
    if (fileName.empty()) {
        return false;
    }
    const std::string name(fileName);
    const std::string stem = std::filesystem::path(name).stem().string();
    return std::any_of(titles.begin(), titles.end(), [&](const std::string& title) {
        return title.find(name) != std::string::npos ||
               (!stem.empty() && title.find(stem) != std::string::npos);
    });
}

std::vector<std::int32_t> newProcessIDs(const std::vector<std::int32_t>& before,
                                        const std::vector<std::int32_t>& now) {
    std::vector<std::int32_t> fresh;
    for (const auto pid : now) {
        if (std::find(before.begin(), before.end(), pid) == before.end()) {
            fresh.push_back(pid);
        }
    }
    return fresh;
}

bool anyBarItemMarked(const BarController& bar) {
    bool marked = false;
    inspection::readItemViews(bar, [&marked](const BoxItemView& view) {
        marked = marked || inspection::factsOf(view).dropMark != inspection::DropMark::none;
    });
    return marked;
}

std::string renderedIdentityLine(const BarController& bar) {
    std::vector<std::string> tokens;
    for (const auto& view : inspection::itemViews(bar)) {
        tokens.push_back(view.identity);
    }
    return joinedTexts(tokens, ",");
}

platform::Task<HeldDropReading> dropFileBetweenItems(std::shared_ptr<BarController> bar,
                                                     std::string fileURL, platform::Point point,
                                                     platform::Executor* executor) {
    HeldDropReading reading;
    driving::DragContents files;
    files.files = {fileURL};
    (void)driving::dragEnter(*bar, files, point);
    co_await probePause(*executor, dropHoverWait);
    reading.anyMarked = anyBarItemMarked(*bar);
    reading.dropTaken = driving::drop(*bar, files, point);
    driving::dragEnd(*bar, point);
    co_await probePause(*executor, dropSettleWait);
    co_return reading;
}

DragEnd driveItemDragEnd(BarController& bar, const ItemIdentity& identity, platform::Point endPoint,
                         unsigned operation) {
    auto& drags = platform::DragController::shared();
    DragEnd outcome;
    const bool wasScripted = drags.isScripted();
    drags.setScripted(true);
    const auto endedBefore = inspection::itemDragEndings();
    (void)driving::beginItemDrag(bar, identity.token);
    outcome.began = drags.isDragging();
    if (outcome.began) {
        drags.endSession(endPoint, operation);
    }
    outcome.ended = inspection::itemDragEndings() > endedBefore;
    drags.setScripted(wasScripted);
    return outcome;
}

platform::Point pointOffTheBar(const BarController& bar) {
    const ScreenMetrics& screen = inspection::barScreen(bar);
    return {screen.frame.maxX() + 500, screen.frame.maxY() + 500};
}

platform::Task<bool> keepFileByDrop(std::shared_ptr<BarController> bar, std::string path,
                                    platform::Executor* executor) {
    co_await refreshProbeBarUnlessDragging(bar);
    const auto point = pointBetweenFirstItems(*bar);
    if (!point) {
        co_return false;
    }
    const auto drop = co_await dropFileBetweenItems(bar, FileUrl::fromPath(path), *point, executor);
    co_await refreshProbeBarUnlessDragging(bar);
    co_return drop.dropTaken;
}

platform::Task<void> refreshAndSettle(std::shared_ptr<BarController> bar,
                                      platform::Executor* executor) {
    co_await refreshProbeBarUnlessDragging(bar);
    co_await probePause(*executor, refreshSettleWait);
}

platform::Task<std::optional<SourceItem>> resolvedBarItem(std::shared_ptr<BarController> bar,
                                                          ItemIdentity identity) {
    const auto items = co_await driving::resolveItemsNow(bar);
    for (const auto& [id, item] : items) {
        if (item.identity == identity) {
            co_return item;
        }
    }
    co_return std::nullopt;
}

MembershipOverride globalPins(BarController& bar, std::string_view sourceID) {
    return inspection::membershipOverride(bar, sourceID, ContextKey::everywhere());
}

std::optional<ItemPlacement> globalPlacement(BarController& bar, std::string_view sourceID,
                                             const ItemIdentity& identity) {
    return inspection::placementOverride(bar, sourceID, identity, ContextKey::everywhere());
}

bool hasMembershipSource(const BarController& bar, std::string_view sourceID) {
    const auto sources = inspection::membershipSourceIDs(bar);
    return std::find(sources.begin(), sources.end(), sourceID) != sources.end();
}

platform::Task<StoredHoldReading> awaitStoredHold(std::shared_ptr<BarController> bar,
                                                  platform::Executor* executor,
                                                  std::string sourceID, ItemIdentity identity,
                                                  std::string heldPath) {
    driving::requestConfigurationWrite(*bar);
    const auto deadline = executor->now() + storedHoldDeadline;
    StoredHoldReading reading;
    for (;;) {
        const bool saved = !inspection::saveScheduled(*bar);
        reading =
            readStoredHold(platform::readFile(BarStateStore::url()),
                           platform::readFile(ConfigStore::url()), sourceID, identity, heldPath);
        if ((saved && reading.stateHolds == true) || executor->now() >= deadline) {
            break;
        }
        co_await probePause(*executor, storedHoldPoll);
    }
    co_return reading;
}

platform::Task<FeatureToggleReading>
toggleHeldFeature(std::shared_ptr<BarController> bar, platform::Executor* executor,
                  std::string extensionID, std::string sourceID, ItemIdentity identity) {
    FeatureToggleReading reading;
    const auto before = globalPins(*bar, sourceID);
    co_await driving::writeSettingAsWindow(*bar, extensionID, "enabled", "false");
    co_await refreshAndSettle(bar, executor);
    reading.hiddenWhenOff = !inspection::itemView(*bar, identity.token);
    co_await driving::writeSettingAsWindow(*bar, extensionID, "enabled", "true");
    co_await refreshAndSettle(bar, executor);
    reading.shownAgainWhenOn = inspection::itemView(*bar, identity.token).has_value();
    reading.pinUntouched = pinUntouched(before, globalPins(*bar, sourceID), identity);
    co_return reading;
}

} // namespace vorlane::probes
