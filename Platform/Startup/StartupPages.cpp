#include "Platform/Startup/StartupPages.h"

#include <link.h>
#include <sys/mman.h>

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace vorlane::platform {

namespace {

struct Mapping {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    bool readOnlyPrivateFile = false;
    std::size_t residentKiB = 0;
    std::size_t privateCopiesKiB = 0;
};

std::string_view nextField(std::string_view& line) {
    const auto begin = line.find_first_not_of(' ');
    if (begin == std::string_view::npos) {
        line = {};
        return {};
    }
    line.remove_prefix(begin);
    const auto end = line.find(' ');
    const auto field = line.substr(0, end);
    line.remove_prefix(end == std::string_view::npos ? line.size() : end);
    return field;
}

std::optional<std::uintptr_t> hex(std::string_view text) {
    std::uintptr_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// A header line: "start-end perms offset dev inode path".
std::optional<Mapping> header(std::string_view line, const std::set<std::string>& files) {
    const auto range = nextField(line);
    const auto dash = range.find('-');
    if (dash == std::string_view::npos) {
        return std::nullopt;
    }
    const auto start = hex(range.substr(0, dash));
    const auto end = hex(range.substr(dash + 1));
    if (!start || !end) {
        return std::nullopt;
    }
    const auto permissions = nextField(line);
    nextField(line); // offset
    nextField(line); // device
    nextField(line); // inode
    const auto path = nextField(line);
    Mapping mapping{.start = *start, .end = *end};
    // Only files: not the heap, stacks, [vdso] or anonymous memory, whose pages are the data.
    mapping.readOnlyPrivateFile = permissions.size() == 4 && permissions[0] == 'r' &&
                                  permissions[1] == '-' && permissions[3] == 'p' &&
                                  path.starts_with('/') && files.contains(std::string(path));
    return mapping;
}

// The KiB of a "Name:   N kB" line, when it is the line named.
std::optional<std::size_t> kib(std::string_view line, std::string_view name) {
    if (!line.starts_with(name)) {
        return std::nullopt;
    }
    line.remove_prefix(name.size());
    const auto digits = nextField(line);
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc{}) {
        return std::nullopt;
    }
    return value;
}

std::size_t release(const Mapping& mapping) {
    if (!mapping.readOnlyPrivateFile || mapping.privateCopiesKiB != 0 || mapping.residentKiB == 0) {
        return 0;
    }
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the address is the mapping's own.
    if (madvise(reinterpret_cast<void*>(mapping.start), mapping.end - mapping.start,
                MADV_DONTNEED) != 0) {
        return 0;
    }
    return mapping.residentKiB;
}

} // namespace

std::size_t releaseStartupFilePages(std::string_view smaps, const std::set<std::string>& files) {
    std::size_t released = 0;
    std::optional<Mapping> current;
    while (!smaps.empty()) {
        const auto newline = smaps.find('\n');
        const auto line = smaps.substr(0, newline);
        smaps.remove_prefix(newline == std::string_view::npos ? smaps.size() : newline + 1);
        if (const auto resident = kib(line, "Rss:")) {
            if (current) {
                current->residentKiB = *resident;
            }
        } else if (const auto copies = kib(line, "Anonymous:")) {
            if (current) {
                current->privateCopiesKiB = *copies;
            }
        } else if (auto next = header(line, files)) {
            if (current) {
                released += release(*current);
            }
            current = next;
        }
    }
    if (current) {
        released += release(*current);
    }
    return released;
}

std::size_t releaseStartupFilePages() {
    std::ifstream file("/proc/self/smaps");
    const std::string smaps{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::set<std::string> files;
    std::error_code error;
    files.insert(std::filesystem::read_symlink("/proc/self/exe", error).string());
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* found) {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] == '/') {
                std::error_code ignored;
                auto path = std::filesystem::canonical(info->dlpi_name, ignored);
                static_cast<std::set<std::string>*>(found)->insert(
                    ignored ? std::string(info->dlpi_name) : path.string());
            }
            return 0;
        },
        &files);
    return releaseStartupFilePages(smaps, files);
}

} // namespace vorlane::platform
