// Reading the browser's profile catalogue.
#include "Sources/Decorations/BrowserProfileCatalog.h"

#include "Platform/Scheduling/MainThread.h"
#include "Platform/Storage/AtomicFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <system_error>
#include <utility>

namespace vorlane {

namespace {

// Turns the browser's JSON catalogue file into profiles and remembers the last result. profiles()
// compares the bytes it reads with the remembered ones and calls parse() when they differ; parse()
// walks down to the entries, sorts them by key and lets profileOf() accept or drop each one.
std::optional<std::string> stringMember(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) {
        return std::nullopt;
    }
    return found->get<std::string>();
}

// The name is the one member an entry must have. {"name":"Work","gaia_name":7} gives a profile
// without a gaia name, while {"name":""} gives no profile.
std::optional<BrowserProfile> profileOf(const nlohmann::json& entry) {
    if (!entry.is_object()) {
        return std::nullopt;
    }
    std::optional<std::string> name = stringMember(entry, "name");
    if (!name || name->empty()) {
        return std::nullopt;
    }
    BrowserProfile profile{std::move(*name), stringMember(entry, "gaia_name"),
                           stringMember(entry, "gaia_given_name"), std::nullopt};
    const auto color = entry.find("profile_highlight_color");
    if (color != entry.end() && color->is_number_integer()) {
        // The JSON parser stores non-negative integers as unsigned and negative ones as signed,
        // and is_number_integer accepts both. The cast wraps above the signed range:
        // 18446744073709551615 becomes -1.
        const std::int64_t packed = color->is_number_unsigned()
                                        ? static_cast<std::int64_t>(color->get<std::uint64_t>())
                                        : color->get<std::int64_t>();
        profile.highlightColor = BrowserProfilePolicy::color(packed);
    }
    return profile;
}

} // namespace

BrowserProfileCatalog::BrowserProfileCatalog(std::filesystem::path file) : file_(std::move(file)) {}

std::vector<BrowserProfile> BrowserProfileCatalog::profiles() {
    platform::assertMainThread("BrowserProfileCatalog.profiles");
    std::optional<std::vector<std::uint8_t>> bytes;
    try {
        bytes = platform::readFile(file_);
    } catch (const std::system_error&) {
        // Unreadable (a folder at the path, no permission): no profiles, tried again next time.
    }
    if (!bytes) {
        // Forgetting the bytes makes a file that comes back count as changed, so it is parsed
        // again even if its contents are the same as before.
        lastBytes_.reset();
        lastProfiles_.clear();
        return {};
    }
    // An empty optional differs from any bytes, even zero of them, so the first successful read is
    // parsed.
    if (lastBytes_ != bytes) {
        lastProfiles_ =
            parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
        // Moved only after parse, whose text view points into these bytes. Malformed contents are
        // remembered too and are not parsed again until they change.
        lastBytes_ = std::move(bytes);
        ++parseCount_;
    }
    return lastProfiles_;
}

std::vector<BrowserProfile> BrowserProfileCatalog::parse(std::string_view text) {
    // With exceptions switched off, bad JSON comes back as a discarded value, which the next check
    // turns into an empty list.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        return {};
    }
    const auto section = root.find("profile");
    if (section == root.end() || !section->is_object()) {
        return {};
    }
    const auto cache = section->find("info_cache");
    if (cache == section->end() || !cache->is_object()) {
        return {};
    }
    // The browser writes its entries in no fixed order; their keys give one that stays put.
    std::vector<std::pair<std::string, const nlohmann::json*>> entries;
    for (auto entry = cache->begin(); entry != cache->end(); ++entry) {
        // The pointers lead into root, which outlives this list and is not modified.
        entries.emplace_back(entry.key(), &entry.value());
    }
    // Keys compare as text, not as numbers: "Profile 10" comes before "Profile 2".
    std::ranges::sort(entries, {}, &std::pair<std::string, const nlohmann::json*>::first);
    std::vector<BrowserProfile> profiles;
    for (const auto& [key, entry] : entries) {
        if (auto profile = profileOf(*entry)) {
            profiles.push_back(std::move(*profile));
        }
    }
    return profiles;
}

} // namespace vorlane
