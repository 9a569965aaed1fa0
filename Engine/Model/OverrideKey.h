// The key under which the user's per-item overrides are stored (item source, item, scope) and the
// one listing order that every override store and the saved records share.
#pragma once

#include "Engine/Model/ContextKey.h"
#include "Engine/Model/ItemIdentity.h"

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace vorlane {

// The caller's texts are kept exactly as given. Two keys are equal when every part is equal, texts
// by canonical equivalence (a precomposed accent equals its decomposed spelling) and an absent
// scope part only to an absent one. A store that is written again under an equal key keeps the
// key's first spelling and replaces only the value.
struct OverrideKey {
    std::string sourceID;
    ItemIdentity identity;
    ContextKey context;

    static OverrideKey of(std::string_view sourceID, const ItemIdentity& identity,
                          const ContextKey& context) {
        return OverrideKey{std::string(sourceID), identity, context};
    }

    bool operator==(const OverrideKey& other) const;
    std::size_t hash() const;
};

// Where an override sorts in a listing: by source identifier, then item token, then the scope
// written as the monitor, "|" and the Space (an absent part as the empty text). Each text is held
// in its canonically composed form, so comparing bytes orders by Unicode code points; neither the
// locale nor the original spelling takes part. Overrides kept per source, not per item, leave
// the token empty.
struct OverrideListingKey {
    std::string sourceID;
    std::string token;
    std::string scope;

    static OverrideListingKey of(std::string_view sourceID, const ItemIdentity& identity,
                                 const ContextKey& context);
    static OverrideListingKey of(std::string_view sourceID, const ContextKey& context);

    std::strong_ordering operator<=>(const OverrideListingKey&) const = default;
    bool operator==(const OverrideListingKey&) const = default;
};

// Sorts `entries` into listing order; `listingKeyOf(entry)` gives an entry's OverrideListingKey.
// Each key is computed once, not on every comparison. Entries with equal listing keys (scopes
// that differ only by an absent versus an empty part) keep no defined order.
template <class Entry, class ListingKeyOf>
void sortForListing(std::vector<Entry>& entries, ListingKeyOf listingKeyOf) {
    std::vector<std::pair<OverrideListingKey, std::size_t>> order;
    order.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        order.emplace_back(listingKeyOf(entries[i]), i);
    }
    std::sort(order.begin(), order.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Entry> sorted;
    sorted.reserve(entries.size());
    for (const auto& [key, index] : order) {
        sorted.push_back(std::move(entries[index]));
    }
    entries = std::move(sorted);
}

// The entries of a per-item store in listing order; Entry is built from the key's source,
// identity and context followed by the stored value.
template <class Entry, class Value>
std::vector<Entry> listedEntries(const std::unordered_map<OverrideKey, Value>& stored) {
    std::vector<Entry> entries;
    entries.reserve(stored.size());
    for (const auto& [key, value] : stored) {
        entries.push_back(Entry{key.sourceID, key.identity, key.context, value});
    }
    sortForListing(entries, [](const Entry& entry) {
        return OverrideListingKey::of(entry.sourceID, entry.identity, entry.context);
    });
    return entries;
}

// Removes every entry whose item is not among the live identities; answers how many went.
template <class Value>
std::int64_t reapEntriesOfGoneItems(std::unordered_map<OverrideKey, Value>& stored,
                                    const std::unordered_set<ItemIdentity>& liveIdentities) {
    return static_cast<std::int64_t>(std::erase_if(
        stored, [&](const auto& item) { return !liveIdentities.contains(item.first.identity); }));
}

} // namespace vorlane

template <> struct std::hash<vorlane::OverrideKey> {
    std::size_t operator()(const vorlane::OverrideKey& value) const { return value.hash(); }
};
