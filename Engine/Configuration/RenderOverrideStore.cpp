// The look override table, its listing, reaping and the record form of its entries.
#include "Engine/Configuration/RenderOverrideStore.h"

#include "Engine/Common/JsonCoding.h"
#include "Platform/Scheduling/MainThread.h"

#include <utility>

namespace vorlane {

void fromJson(const platform::JsonReader& reader, RenderOverrideEntry& out) {
    RenderOverrideEntry entry;
    entry.sourceID = reader.string("sourceID");
    entry.identity = decodeMember<ItemIdentity>(reader, "identity");
    entry.context = decodeMember<ContextKey>(reader, "context");
    entry.override = decodeMember<RenderOverride>(reader, "override");
    out = std::move(entry);
}

std::uint64_t RenderOverrideStore::nextWriteStamp() {
    // Main thread only, as every store is.
    static std::uint64_t last = 0;
    return ++last;
}

void RenderOverrideStore::wrote() {
    writeStamp_ = nextWriteStamp();
}

std::optional<RenderOverride> RenderOverrideStore::render(std::string_view sourceID,
                                                          const ItemIdentity& identity,
                                                          const ContextKey& context) const {
    platform::assertMainThread("RenderOverrideStore.render");
    // Every item's look asks on every pass, mostly of an empty table: the key, which copies its
    // parts, is made only when there is something to find.
    if (portable_.empty()) {
        return std::nullopt;
    }
    const auto found = portable_.find(OverrideKey::of(sourceID, identity, context));
    if (found == portable_.end()) {
        return std::nullopt;
    }
    return found->second;
}

void RenderOverrideStore::setRender(const RenderOverride& value, std::string_view sourceID,
                                    const ItemIdentity& identity, const ContextKey& context) {
    platform::assertMainThread("RenderOverrideStore.setRender");
    wrote();
    portable_.insert_or_assign(OverrideKey::of(sourceID, identity, context), value);
}

void RenderOverrideStore::removeRender(std::string_view sourceID, const ItemIdentity& identity,
                                       const ContextKey& context) {
    platform::assertMainThread("RenderOverrideStore.removeRender");
    wrote();
    portable_.erase(OverrideKey::of(sourceID, identity, context));
}

void RenderOverrideStore::applyDraft(const RenderOverrideDraft& draft, std::string_view sourceID,
                                     const ItemIdentity& identity, const ContextKey& context) {
    platform::assertMainThread("RenderOverrideStore.applyDraft");
    wrote();
    RenderOverride value = draft.makeOverride();
    if (value.isEmpty()) {
        portable_.erase(OverrideKey::of(sourceID, identity, context));
    } else {
        portable_.insert_or_assign(OverrideKey::of(sourceID, identity, context), std::move(value));
    }
}

std::vector<RenderOverrideEntry> RenderOverrideStore::portableEntries() const {
    platform::assertMainThread("RenderOverrideStore.portableEntries");
    return listedEntries<RenderOverrideEntry>(portable_);
}

std::int64_t
RenderOverrideStore::reapOrphans(const std::unordered_set<ItemIdentity>& liveIdentities) {
    platform::assertMainThread("RenderOverrideStore.reapOrphans");
    wrote();
    return reapEntriesOfGoneItems(portable_, liveIdentities);
}

void RenderOverrideStore::clear() {
    platform::assertMainThread("RenderOverrideStore.clear");
    wrote();
    portable_.clear();
}

} // namespace vorlane
