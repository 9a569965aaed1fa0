// The bar's settled length, kept in a small file between starts.
#include "Vorlane/Chrome/BarLengthMemory.h"

#include "Platform/Scheduling/FirstPicture.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/SupportDirectory.h"
#include "Platform/Text/NumberText.h"

#include <cmath>
#include <exception>
#include <string_view>
#include <utility>
#include <vector>

namespace vorlane {
namespace {

// The file holds two lines, the layout's name and the length; nothing sensible is longer.
constexpr std::size_t mostBytes = 512;
// No bar is longer than this many points along any screen there is.
constexpr double longestLength = 100000;

bool plausible(double length) {
    return std::isfinite(length) && length > 0 && length <= longestLength;
}

std::optional<std::pair<std::string, double>> parse(std::string_view text) {
    const auto newline = text.find('\n');
    if (newline == std::string_view::npos || newline == 0) {
        return std::nullopt;
    }
    std::string_view number = text.substr(newline + 1);
    if (!number.empty() && number.back() == '\n') {
        number.remove_suffix(1);
    }
    const auto length = platform::parseDouble(number);
    if (!length || !plausible(*length)) {
        return std::nullopt;
    }
    return std::pair{std::string(text.substr(0, newline)), *length};
}

} // namespace

std::shared_ptr<FileBarLengthMemory> FileBarLengthMemory::open(std::filesystem::path file,
                                                               platform::Executor& executor) {
    return std::shared_ptr<FileBarLengthMemory>(new FileBarLengthMemory(std::move(file), executor));
}

FileBarLengthMemory::FileBarLengthMemory(std::filesystem::path file, platform::Executor& executor)
    : file_(std::move(file)), executor_(&executor) {
    try {
        const auto bytes =
            platform::readFileHead(file_, mostBytes, platform::SymbolicLinks::refuse);
        if (bytes && bytes->size() < mostBytes) {
            kept_ = parse(
                std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
        }
    } catch (const std::exception&) {
        // Unreadable: the start lays out from the empty length.
    }
}

std::optional<double> FileBarLengthMemory::recall(const std::string& layout) const {
    if (!kept_ || kept_->first != layout) {
        return std::nullopt;
    }
    return kept_->second;
}

void FileBarLengthMemory::keep(const std::string& layout, double length) {
    if (layout.empty() || layout.find('\n') != std::string::npos || !plausible(length)) {
        return;
    }
    if (kept_ && kept_->first == layout && kept_->second == length) {
        return;
    }
    kept_ = std::pair{layout, length};
    if (std::exchange(writePending_, true)) {
        return;
    }
    // Once the first picture is drawn, and once for every change within one turn of the loop.
    platform::afterFirstPicture([weak = weak_from_this()] {
        const auto self = weak.lock();
        if (!self) {
            return;
        }
        self->executor_->post([weak] {
            if (const auto held = weak.lock()) {
                held->write();
            }
        });
    });
}

void FileBarLengthMemory::write() {
    writePending_ = false;
    if (!kept_) {
        return;
    }
    try {
        platform::ensureDirectory(file_.parent_path());
        platform::writeFileAtomically(
            file_, kept_->first + "\n" + platform::formatDouble(kept_->second) + "\n", {},
            platform::AtomicWriteDurability::unsynced);
    } catch (const std::exception&) {
        // A cache: the next start lays out from the empty length.
    }
}

} // namespace vorlane
