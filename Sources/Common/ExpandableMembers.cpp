// Reading an item's members through its "expandable" capability.
#include "Sources/Common/ExpandableMembers.h"

#include "Engine/Model/CapabilityKeys.h"
#include "Platform/Scheduling/Cancellation.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <optional>
#include <utility>

namespace vorlane {

namespace {

platform::Task<std::vector<SourceItem>>
membersOrNone(platform::Task<std::optional<std::vector<SourceItem>>> invocation) {
    std::optional<std::vector<SourceItem>> members;
    try {
        members = co_await std::move(invocation);
    } catch (const platform::CancellationError&) {
        throw;
    } catch (const std::exception&) {
        members.reset();
    }
    co_return std::move(members).value_or(std::vector<SourceItem>{});
}

} // namespace

platform::Task<std::vector<SourceItem>> expandableMembers(const SourceItem& item) {
    return membersOrNone(
        item.capabilities.invoke<std::vector<SourceItem>>(CapabilityKeys::expandable));
}

} // namespace vorlane
