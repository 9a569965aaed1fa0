// The bar's length along its edge as its items last settled, kept from one start to the next. A
// start lays its panel out at that length before its first pass has measured a single item, so
// the pass draws into the panel the window manager mapped, at the size it mapped it: no resize
// through the window manager between the first map and the first complete picture, and no small
// empty panel growing into the bar. Where the items changed meanwhile the pass resizes the panel
// as it would have from the empty length. Main thread only.
#pragma once

#include "Platform/Scheduling/Executor.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace vorlane {

class BarLengthMemory {
public:
    virtual ~BarLengthMemory() = default;
    // The length kept for a bar laid out as `layout` names it (its orientation and the measures
    // its length is summed from); none when nothing was kept, or for another layout.
    virtual std::optional<double> recall(const std::string& layout) const = 0;
    // The length the items settled at, under the layout's name.
    virtual void keep(const std::string& layout, double length) = 0;
};

// Kept in one small file, which the program can make again: read once when made, written only
// when the length or the layout changes, after the first picture and once per turn of the loop
// at most, without a sync. A file that cannot be read, or reads as anything but a layout and a
// plausible length, recalls nothing; a write that fails is dropped (the next start lays out from
// the empty length, as with no file).
class FileBarLengthMemory final : public BarLengthMemory,
                                  public std::enable_shared_from_this<FileBarLengthMemory> {
public:
    static std::shared_ptr<FileBarLengthMemory> open(std::filesystem::path file,
                                                     platform::Executor& executor);

    std::optional<double> recall(const std::string& layout) const override;
    void keep(const std::string& layout, double length) override;

private:
    FileBarLengthMemory(std::filesystem::path file, platform::Executor& executor);
    void write();

    std::filesystem::path file_;
    platform::Executor* executor_;
    std::optional<std::pair<std::string, double>> kept_;
    bool writePending_ = false;
};

} // namespace vorlane
