// The icon cache's reader. The file is big-endian throughout: a header (major and minor version,
// then the offsets of the name hash and of the folder list), the folder list (a count and the
// offset of each folder's name), and a hash table of icon names (a bucket count, then for each
// bucket the offset of its first entry). An entry gives the next entry of its bucket, its
// name's offset and the offset of its image list: a count, then per image the folder's index in
// the folder list, the image's flags and the offset of its data. Offsets count from the start of
// the file; 0xffffffff ends a chain.
#include "Platform/Icons/IconThemeCache.h"

#include <cstring>
#include <unordered_set>
#include <utility>

namespace vorlane::platform {
namespace {

constexpr std::uint16_t knownMajorVersion = 1;
constexpr std::uint32_t noEntry = 0xffffffff;
// An image's flags, as the cache tools set them.
constexpr std::uint16_t flagXpm = 1;
constexpr std::uint16_t flagSvg = 2;
constexpr std::uint16_t flagPng = 4;
// Each entry and each image takes at least this many bytes, which bounds every count and chain
// by the file's length.
constexpr std::uint32_t smallestRecord = 8;

// The cache tools hash the name's bytes as signed chars, multiplying by 31 at each step.
std::uint32_t nameHash(std::string_view name) {
    if (name.empty()) {
        return 0;
    }
    auto byte = [](char c) { return static_cast<std::uint32_t>(static_cast<signed char>(c)); };
    std::uint32_t hash = byte(name.front());
    for (std::size_t i = 1; i < name.size(); ++i) {
        hash = (hash << 5) - hash + byte(name[i]);
    }
    return hash;
}

unsigned formatsOf(std::uint16_t flags) {
    unsigned formats = 0;
    if (flags & flagPng) {
        formats |= iconFormatPng;
    }
    if (flags & flagSvg) {
        formats |= iconFormatSvg;
    }
    if (flags & flagXpm) {
        formats |= iconFormatXpm;
    }
    return formats;
}

} // namespace

std::optional<std::uint32_t> IconThemeCache::word(std::uint32_t offset) const {
    if (offset > bytes_.size() || bytes_.size() - offset < 4) {
        return std::nullopt;
    }
    const auto* at = reinterpret_cast<const unsigned char*>(bytes_.data()) + offset;
    return std::uint32_t{at[0]} << 24 | std::uint32_t{at[1]} << 16 | std::uint32_t{at[2]} << 8 |
           std::uint32_t{at[3]};
}

std::optional<std::uint16_t> IconThemeCache::half(std::uint32_t offset) const {
    if (offset > bytes_.size() || bytes_.size() - offset < 2) {
        return std::nullopt;
    }
    const auto* at = reinterpret_cast<const unsigned char*>(bytes_.data()) + offset;
    return static_cast<std::uint16_t>(at[0] << 8 | at[1]);
}

std::optional<std::string_view> IconThemeCache::text(std::uint32_t offset) const {
    if (offset >= bytes_.size()) {
        return std::nullopt;
    }
    const char* start = bytes_.data() + offset;
    const void* end = std::memchr(start, '\0', bytes_.size() - offset);
    if (!end) {
        return std::nullopt;
    }
    return std::string_view(start, static_cast<const char*>(end) - start);
}

std::optional<IconThemeCache> IconThemeCache::read(std::string bytes) {
    IconThemeCache cache;
    cache.bytes_ = std::move(bytes);
    const auto major = cache.half(0);
    const auto hashAt = cache.word(4);
    const auto foldersAt = cache.word(8);
    if (!major || *major != knownMajorVersion || !hashAt || !foldersAt) {
        return std::nullopt;
    }
    const auto folderCount = cache.word(*foldersAt);
    if (!folderCount || *folderCount > cache.bytes_.size() / 4) {
        return std::nullopt;
    }
    cache.folders_.reserve(*folderCount);
    for (std::uint32_t i = 0; i < *folderCount; ++i) {
        const auto nameAt = cache.word(*foldersAt + 4 + 4 * i);
        const auto name = nameAt ? cache.text(*nameAt) : std::nullopt;
        if (!name) {
            return std::nullopt;
        }
        cache.folders_.emplace_back(*name);
    }
    const auto buckets = cache.word(*hashAt);
    if (!buckets || *buckets == 0 || *buckets > cache.bytes_.size() / 4 ||
        !cache.word(*hashAt + 4 * *buckets)) {
        return std::nullopt;
    }
    cache.buckets_ = *buckets;
    cache.bucketsAt_ = *hashAt + 4;
    return cache;
}

bool IconThemeCache::imagesOf(std::uint32_t entry, std::vector<CachedIconFolder>& into) const {
    const auto listAt = word(entry + 8);
    const auto count = listAt ? word(*listAt) : std::nullopt;
    if (!count || *count > bytes_.size() / smallestRecord) {
        return false;
    }
    for (std::uint32_t i = 0; i < *count; ++i) {
        const std::uint32_t imageAt = *listAt + 4 + smallestRecord * i;
        const auto folder = half(imageAt);
        const auto flags = half(imageAt + 2);
        if (!folder || !flags || *folder >= folders_.size()) {
            return false;
        }
        if (const unsigned formats = formatsOf(*flags)) {
            into.push_back({folders_[*folder], formats});
        }
    }
    return true;
}

std::vector<CachedIconFolder> IconThemeCache::find(std::string_view name) const {
    std::vector<CachedIconFolder> found;
    auto entry = word(bucketsAt_ + 4 * (nameHash(name) % buckets_));
    // A chain longer than the file could hold entries for loops back on itself.
    for (std::size_t steps = 0; entry && *entry != noEntry && steps <= bytes_.size() / 12;
         ++steps) {
        const auto nameAt = word(*entry + 4);
        const auto entryName = nameAt ? text(*nameAt) : std::nullopt;
        if (!entryName) {
            return {};
        }
        if (*entryName == name) {
            if (!imagesOf(*entry, found)) {
                return {};
            }
            return found;
        }
        entry = word(*entry);
    }
    return {};
}

void IconThemeCache::forEachIcon(
    const std::function<void(std::string_view name, const CachedIconFolder&)>& visit) const {
    std::vector<CachedIconFolder> images;
    // Each entry once over the whole walk: a chain reaching an entry already walked goes on as
    // that walk went, so it ends there. A damaged file whose chains loop, or whose buckets all
    // lead to one entry, is then walked in steps of its entries, never of buckets times chains.
    std::unordered_set<std::uint32_t> walked;
    for (std::uint32_t bucket = 0; bucket < buckets_; ++bucket) {
        auto entry = word(bucketsAt_ + 4 * bucket);
        for (; entry && *entry != noEntry && walked.insert(*entry).second;) {
            const auto nameAt = word(*entry + 4);
            const auto name = nameAt ? text(*nameAt) : std::nullopt;
            images.clear();
            if (!name || !imagesOf(*entry, images)) {
                break;
            }
            for (const auto& image : images) {
                visit(*name, image);
            }
            entry = word(*entry);
        }
    }
}

} // namespace vorlane::platform
