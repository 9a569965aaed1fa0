#include "Platform/Update/UpdateManifest.h"

#include "Platform/Crypto/Sha256.h"
#include "Platform/Json/JsonReader.h"
#include "Platform/Update/UpdateFiles.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <set>
#include <sys/stat.h>
#include <system_error>

namespace vorlane::platform::update {

namespace fs = std::filesystem;

namespace {

std::vector<std::string_view> partsOf(std::string_view path) {
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        const auto slash = path.find('/');
        parts.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos)
            break;
        path.remove_prefix(slash + 1);
        if (path.empty())
            parts.push_back({});
    }
    return parts;
}

const char* kindName(ManifestEntryKind kind) {
    switch (kind) {
    case ManifestEntryKind::file:
        return "file";
    case ManifestEntryKind::link:
        return "link";
    case ManifestEntryKind::directory:
        return "directory";
    }
    return "file";
}

std::string parentOf(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

// Where the kernel takes the link: its target resolved from its own folder, every link on the
// way followed. Inside the tree when the answer lies under the tree's own resolved path.
bool resolvesInside(const fs::path& root, const fs::path& link) {
    std::error_code error;
    const fs::path top = fs::weakly_canonical(root, error);
    if (error)
        return false;
    const fs::path resolved = fs::weakly_canonical(link, error);
    if (error)
        return false;
    const auto relative = resolved.lexically_relative(top);
    return !relative.empty() && *relative.begin() != "..";
}

} // namespace

const ManifestEntry* UpdateManifest::find(std::string_view path) const {
    const auto at = std::lower_bound(
        entries.begin(), entries.end(), path,
        [](const ManifestEntry& entry, std::string_view wanted) { return entry.path < wanted; });
    return at != entries.end() && at->path == path ? &*at : nullptr;
}

bool isSafeRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\0') != std::string_view::npos)
        return false;
    for (const std::string_view part : partsOf(path)) {
        if (part.empty() || part == "." || part == "..")
            return false;
    }
    return true;
}

bool linkStaysInsideTree(std::string_view linkPath, std::string_view target) {
    if (target.empty() || target.front() == '/' || !isSafeRelativePath(linkPath))
        return false;
    std::vector<std::string_view> at = partsOf(linkPath);
    at.pop_back(); // the link's own folder
    for (const std::string_view part : partsOf(target)) {
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (at.empty())
                return false;
            at.pop_back();
        } else {
            at.push_back(part);
        }
    }
    return true;
}

std::variant<UpdateManifest, UpdateError> manifestOfTree(const fs::path& root,
                                                         UpdateErrorCode unreadable) {
    if (!isRealDirectory(root))
        return UpdateError::make(unreadable, root.string() + " is no folder");
    UpdateManifest manifest;
    std::error_code error;
    // Links are listed, never followed into.
    fs::recursive_directory_iterator walk(root, fs::directory_options::none, error);
    for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
        const fs::path& path = walk->path();
        const std::string relative = path.lexically_relative(root).generic_string();
        if (relative == manifestFileName)
            continue;
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0)
            return UpdateError::make(unreadable, "cannot look at " + relative);
        ManifestEntry entry;
        entry.path = relative;
        if (S_ISDIR(status.st_mode)) {
            entry.kind = ManifestEntryKind::directory;
            entry.mode = status.st_mode & 0777;
        } else if (S_ISREG(status.st_mode)) {
            entry.kind = ManifestEntryKind::file;
            entry.mode = status.st_mode & 0777;
            const auto bytes = readRegularFile(path);
            if (!bytes)
                return UpdateError::make(unreadable, "cannot read " + relative);
            entry.size = bytes->size();
            entry.sha256 = sha256Hex(*bytes);
        } else if (S_ISLNK(status.st_mode)) {
            entry.kind = ManifestEntryKind::link;
            entry.linkTarget = fs::read_symlink(path, error).string();
            if (error)
                return UpdateError::make(unreadable, "cannot read " + relative);
            if (!linkStaysInsideTree(relative, entry.linkTarget) || !resolvesInside(root, path))
                return UpdateError::make(UpdateErrorCode::archiveUnsafeEntry,
                                         relative + " points outside the tree");
        } else {
            return UpdateError::make(UpdateErrorCode::archiveUnsafeEntry,
                                     relative + " is neither a file, a folder nor a link");
        }
        manifest.entries.push_back(std::move(entry));
    }
    if (error)
        return UpdateError::make(unreadable,
                                 "cannot list " + root.string() + ": " + error.message());
    std::sort(manifest.entries.begin(), manifest.entries.end(),
              [](const ManifestEntry& a, const ManifestEntry& b) { return a.path < b.path; });
    return manifest;
}

std::string writeManifest(const UpdateManifest& manifest) {
    std::vector<const ManifestEntry*> sorted;
    for (const ManifestEntry& entry : manifest.entries)
        sorted.push_back(&entry);
    std::sort(sorted.begin(), sorted.end(),
              [](const ManifestEntry* a, const ManifestEntry* b) { return a->path < b->path; });
    nlohmann::json entries = nlohmann::json::array();
    for (const ManifestEntry* entry : sorted) {
        nlohmann::json object = {{"path", entry->path}, {"kind", kindName(entry->kind)}};
        switch (entry->kind) {
        case ManifestEntryKind::file:
            object["mode"] = entry->mode;
            object["size"] = entry->size;
            object["sha256"] = entry->sha256;
            break;
        case ManifestEntryKind::directory:
            object["mode"] = entry->mode;
            break;
        case ManifestEntryKind::link:
            object["target"] = entry->linkTarget;
            break;
        }
        entries.push_back(std::move(object));
    }
    const nlohmann::json document = {{"formatVersion", manifest.formatVersion},
                                     {"entries", std::move(entries)}};
    return document.dump(1) + "\n";
}

std::variant<UpdateManifest, UpdateError> readManifest(std::span<const std::uint8_t> bytes) {
    UpdateManifest manifest;
    try {
        JsonReader::read(bytes, [&](const JsonReader& reader) {
            reader.asObject();
            if (reader.int64("formatVersion") != 1)
                throw reader.member("formatVersion").dataCorruptedError("only format 1 is known");
            for (const JsonReader& object : reader.array("entries")) {
                object.asObject();
                ManifestEntry entry;
                entry.path = object.string("path");
                if (!isSafeRelativePath(entry.path) || entry.path == manifestFileName)
                    throw object.member("path").dataCorruptedError("not a path inside the tree");
                const std::string kind = object.string("kind");
                if (kind == "file") {
                    entry.kind = ManifestEntryKind::file;
                    entry.mode = static_cast<std::uint32_t>(object.uint64("mode") & 0777);
                    entry.size = object.uint64("size");
                    entry.sha256 = object.string("sha256");
                    if (!isDigestHex(entry.sha256))
                        throw object.member("sha256").dataCorruptedError("not a SHA-256 digest");
                } else if (kind == "directory") {
                    entry.kind = ManifestEntryKind::directory;
                    entry.mode = static_cast<std::uint32_t>(object.uint64("mode") & 0777);
                } else if (kind == "link") {
                    entry.kind = ManifestEntryKind::link;
                    entry.linkTarget = object.string("target");
                    if (entry.linkTarget.empty())
                        throw object.member("target").dataCorruptedError("an empty link target");
                } else {
                    throw object.member("kind").dataCorruptedError("an unknown kind");
                }
                manifest.entries.push_back(std::move(entry));
            }
        });
    } catch (const DecodingError& error) {
        return UpdateError::make(UpdateErrorCode::archiveMalformed,
                                 std::string("manifest.json: ") + error.what());
    }
    std::sort(manifest.entries.begin(), manifest.entries.end(),
              [](const ManifestEntry& a, const ManifestEntry& b) { return a.path < b.path; });
    std::set<std::string> folders;
    for (std::size_t i = 0; i < manifest.entries.size(); ++i) {
        const ManifestEntry& entry = manifest.entries[i];
        if (i > 0 && manifest.entries[i - 1].path == entry.path)
            return UpdateError::make(UpdateErrorCode::archiveMalformed,
                                     "manifest.json lists " + entry.path + " twice");
        // Sorted, a folder comes before everything in it.
        const std::string parent = parentOf(entry.path);
        if (!parent.empty() && !folders.contains(parent))
            return UpdateError::make(UpdateErrorCode::archiveMalformed,
                                     "manifest.json lists " + entry.path + " without its folder");
        if (entry.kind == ManifestEntryKind::directory)
            folders.insert(entry.path);
    }
    return manifest;
}

std::string manifestDigest(std::span<const std::uint8_t> manifestBytes) {
    return sha256Hex(manifestBytes);
}

std::optional<UpdateError> checkTreeAgainstManifest(const fs::path& root,
                                                    const UpdateManifest& manifest) {
    auto found = manifestOfTree(root);
    if (auto* error = std::get_if<UpdateError>(&found))
        return *error;
    const UpdateManifest& actual = std::get<UpdateManifest>(found);
    for (const ManifestEntry& expected : manifest.entries) {
        const ManifestEntry* entry = actual.find(expected.path);
        if (entry == nullptr)
            return UpdateError::make(UpdateErrorCode::manifestMismatch,
                                     expected.path + " is missing");
        if (!(*entry == expected))
            return UpdateError::make(UpdateErrorCode::manifestMismatch,
                                     expected.path + " differs from the manifest");
    }
    for (const ManifestEntry& entry : actual.entries) {
        if (manifest.find(entry.path) == nullptr)
            return UpdateError::make(UpdateErrorCode::manifestMismatch,
                                     entry.path + " is not in the manifest");
    }
    return std::nullopt;
}

} // namespace vorlane::platform::update
