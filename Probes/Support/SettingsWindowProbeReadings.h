// The settings window and its custom views as a self-check opens and reads them: placing the
// window without bringing it to the front, whether it shows with its sidebar, and pressing the
// button a custom view key makes.
#pragma once

#include "Engine/Configuration/SettingsControls.h"
#include "Platform/Geometry/Geometry.h"
#include "Vorlane/SettingsWindow/SettingsListView.h"
#include "Vorlane/SettingsWindow/SettingsViewImage.h"

#include <cstdint>
#include <optional>
#include <vector>

#include <functional>
#include <memory>
#include <set>
#include <string>

class QWidget;

namespace vorlane {

class DetailViewController;
class SettingsGeneralHost;
class SettingsSidebarController;
struct SettingsHostActions;
struct KeyCombo;

namespace SettingsWindowProbeReadings {

// Brings the step header up to date and shows the window with its top-left corner at `origin`
// (toolkit coordinates), neither raised nor activated.
void showAt(SettingsSidebarController& controller, platform::Point origin);

// The window is visible with a frame that is not empty, and its sidebar is visible with an
// entry selected.
bool showsWithSidebar(const SettingsSidebarController& controller);

// Makes the custom view of the key over the actions and the host and, when it is a button,
// clicks it; whether it was one. The view is released afterwards.
bool pressCustomViewButton(const std::string& viewKey, const SettingsHostActions& actions,
                           std::weak_ptr<SettingsGeneralHost> host);

// Posts, through the application's event dispatch, a key press the program reads as `combo` into
// the shown window (its native window first, as live input arrives) and its release, carrying
// `characters` as its text; the release reaches the view the press went to unless the press
// moved the focus. None when the window has no native window yet or no key of the toolkit reads
// as the combination.
std::function<void()> keyStroke(SettingsSidebarController& controller, const KeyCombo& combo,
                                const std::string& characters);

// The view drawn over the window background colour into a PNG: the settings window's own
// readers take their pictures so too, hence it lives with the window.
using vorlane::viewImagePNG;

// The text of every label and text field of the view and its subviews, depth first, skipping
// those hidden themselves (or inside a hidden view); a text ending in ":" is taken without that
// last character, as a form label's is.
std::set<std::string> visibleLabelTexts(const QWidget& view);

// A detail pane of the check's own, drawn where no window shows it at `width` x `height` points,
// for a page to be built into.
std::shared_ptr<DetailViewController> makeDetachedPane(int width, int height);
// The view the pane lays its page's rows out in, and the content view that holds it.
QWidget& paneView(const DetailViewController& pane);
const QWidget& paneContentView(const DetailViewController& pane);
// The pane drawn where no window shows it, encoded as PNG; none when it drew nothing.
std::optional<std::vector<std::uint8_t>> detachedPanePNG(const DetailViewController& pane);
// The title of the media chooser row's button.
std::string mediaChooserButtonTitle();

} // namespace SettingsWindowProbeReadings

} // namespace vorlane
