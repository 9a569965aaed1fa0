// The settings window shown, hidden and handed keys as a person's own input reaches it: shown at
// a point without being brought to the front, put away, and a key press (or a press and its
// release) the program reads as a key combination, sent through the application's event dispatch to
// the window's native window first, as live input arrives. Main thread only.
#pragma once

#include "Platform/Geometry/Geometry.h"

#include <functional>
#include <memory>
#include <string>

namespace vorlane {

class SettingsGeneralHost;
class SettingsSidebarController;
struct KeyCombo;
struct SettingsHostActions;

namespace SettingsWindowInput {

// Brings the step header up to date and shows the window with its top-left corner at `origin`
// (toolkit coordinates), neither raised nor activated.
void showAt(const SettingsSidebarController& controller, platform::Point origin);

// Whether the window is shown (a hidden window, or one never shown, is not); and the window
// hidden, neither closed nor released, as the window manager hides a window it puts away.
bool isShown(const SettingsSidebarController& controller);
void hide(const SettingsSidebarController& controller);
// Whether the window shows as a person sees it: visible, with a frame, and its sidebar shown and
// on an entry.
bool showsWithSidebar(const SettingsSidebarController& controller);

// The control a custom view key makes, made as the window makes it over `actions` and `host`,
// clicked as a person clicks it; false, clicking nothing, when the key makes no button.
bool clickCustomViewButton(const std::string& viewKey, const SettingsHostActions& actions,
                           std::weak_ptr<SettingsGeneralHost> host);

// The press, carrying `text` as the characters it types; none when the window has no native
// window yet or no key of the toolkit reads as the combination.
std::function<void()> keyPress(const SettingsSidebarController& controller, const KeyCombo& combo,
                               const std::string& text = {});

// The same key pressed and released, carrying `characters` as its text; the release reaches the
// view the press went to unless the press moved the focus.
std::function<void()> keyStroke(const SettingsSidebarController& controller, const KeyCombo& combo,
                                const std::string& characters);

} // namespace SettingsWindowInput

} // namespace vorlane
