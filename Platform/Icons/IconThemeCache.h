// The binary icon cache a theme's folder may hold (icon-theme.cache, written by the toolkits'
// cache tools when icons are installed): which of the theme's folders hold an icon of a given
// name, and in which file formats, answered from one file instead of a look into every folder.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::platform {

// The formats an icon file may have, as bits, in the order a lookup prefers them.
enum IconFileFormat : unsigned {
    iconFormatPng = 1u << 0,
    iconFormatSvg = 1u << 1,
    iconFormatXpm = 1u << 2,
};

// One folder holding an icon: the folder, relative to the theme's ("48x48/apps"), and the
// formats the icon has there.
struct CachedIconFolder {
    std::string_view folder;
    unsigned formats = 0;

    bool operator==(const CachedIconFolder&) const = default;
};

// A cache file's contents, read and checked once: every offset it gives is checked against its
// length before it is followed, and a damaged file is no cache (absent), never a wrong answer
// read from outside it.
class IconThemeCache {
public:
    // The cache those bytes hold; absent when they are none of a version this reader knows, or
    // damaged anywhere in the parts it reads.
    static std::optional<IconThemeCache> read(std::string bytes);

    // The folders the cache covers, relative to the theme's.
    const std::vector<std::string>& folders() const { return folders_; }
    // The folders that hold an icon of that name; empty when none does.
    std::vector<CachedIconFolder> find(std::string_view name) const;
    // Each icon the cache holds, with each folder holding it; each entry visited once, however
    // a damaged file links its chains.
    void forEachIcon(
        const std::function<void(std::string_view name, const CachedIconFolder&)>& visit) const;

private:
    IconThemeCache() = default;

    std::optional<std::uint32_t> word(std::uint32_t offset) const;
    std::optional<std::uint16_t> half(std::uint32_t offset) const;
    std::optional<std::string_view> text(std::uint32_t offset) const;
    // The folders of the icon entry at `offset`, appended; false when the entry is damaged.
    bool imagesOf(std::uint32_t entry, std::vector<CachedIconFolder>& into) const;

    std::string bytes_;
    std::vector<std::string> folders_;
    std::uint32_t buckets_ = 0;
    std::uint32_t bucketsAt_ = 0;
};

} // namespace vorlane::platform
