// The History page's list and the step header's Apply and Cancel pair, read and driven the way a
// self-check of the shared history preview reads them: whether each of the pair is hidden (its
// own hidden flag, not whether some window shows it), a click on either, the list's Apply title
// and a click on it, the list laid out at its fitting size, and a picture of the list.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

class HistoryListView;
class SettingsStepHeaderControls;

namespace HistoryStepReadings {

// The header's pair by its own hidden flags; a button that cannot be found reads hidden.
struct CommitPair {
    bool applyHidden = true;
    bool cancelHidden = true;
};
CommitPair commitPair(const SettingsStepHeaderControls& header);

// Clicks the header's Apply or Cancel as a press of the pointer would; false when there is no
// such button or it does not take clicks (hidden or disabled).
bool clickHeaderApply(const SettingsStepHeaderControls& header);
bool clickHeaderCancel(const SettingsStepHeaderControls& header);

// The title the list's Apply button shows now.
std::string listApplyTitle(const HistoryListView& list);
// Clicks the list's Apply as a press of the pointer would; false when it does not take clicks.
bool clickListApply(const HistoryListView& list);

// Gives the list its fitting size at (0, 0) and lays it out.
void fitListAtOrigin(const HistoryListView& list);

// The list over the window background colour, as PNG bytes; none when nothing could be drawn or
// encoded.
std::optional<std::vector<std::uint8_t>> listImagePNG(const HistoryListView& list);

} // namespace HistoryStepReadings

} // namespace vorlane
