// The "Customize Item" window: one bar item's own name, icon and three optional colors, applied
// live, under a line that names the item. After each finished change (the name field's editing
// ends, the icon field's text changes as it is typed or an icon is picked in the chooser of the
// theme's icons, a color box is clicked, the well sends a color) it hands the whole current draft
// to `commit`; there is no OK or Cancel,
// only a Close button that does what the title bar's close does, and closing the window commits
// nothing more. The window knows nothing of where drafts go.
#pragma once

#include "Engine/Configuration/RenderOverrideDraft.h"
#include "Engine/Look/CodableColor.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Scheduling/Worker.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QCheckBox;
class QColor;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace vorlane {

class IconChooser;

// One optional colour: a box that is on while the colour is set, and a well that shows it and
// lets the user pick another. The well is enabled only while the box is on.
class ColorRow final {
public:
    static constexpr int wellWidth = 44;
    static constexpr int wellHeight = 22;
    static constexpr int spacing = 6;

    explicit ColorRow(const std::optional<CodableColor>& initial);
    ColorRow() = delete;
    ColorRow(const ColorRow&) = delete;
    ColorRow& operator=(const ColorRow&) = delete;
    // The view belongs to whoever it was placed in.
    ~ColorRow() = default;

    QWidget& view() const { return *view_; }
    QCheckBox& toggle() const { return *toggle_; }
    QPushButton& well() const { return *well_; }

    // None while the box is off, or when the well's colour has no sRGB form. A colour the row
    // was given as a value (its initial one, or one chosen without the dialog) reads back exactly
    // as given, never through the toolkit's colour.
    std::optional<CodableColor> color() const;
    // The well's action: it shows the colour picked in its dialog and tells `onChange`.
    void wellChose(const QColor& color);
    // The same action for a colour given as a value, as a keyboard or a script picks it, with no
    // dialog; false, changing nothing, while nothing listens to the well (no `onChange`).
    bool chooseColor(const CodableColor& color);

    // Called after the box is clicked (the well already matching it) and on each well action.
    std::function<void()> onChange;

private:
    QWidget* view_ = nullptr;
    QCheckBox* toggle_ = nullptr;
    QPushButton* well_ = nullptr;
    // The colour as last given by value; none once the dialog picked one.
    std::optional<CodableColor> givenColor_;
};

class CustomizeItemInspectorController final {
public:
    using Commit = std::function<void(const RenderOverrideDraft&)>;

    static constexpr const char* title = "Customize Item";
    static constexpr int contentWidth = 360;
    static constexpr int contentHeight = 320;
    static constexpr int gridInset = 20;
    static constexpr int fieldMinimumWidth = 180;
    // Above the "Icon" and "Colors" headers and the caption.
    static constexpr int sectionPadding = 10;
    static constexpr const char* namePlaceholder = "Custom name";
    static constexpr const char* symbolPlaceholder = "Icon name";
    static constexpr const char* symbolCaption =
        "Replace the icon with a named icon. Leave blank to keep the original.";
    // Under the icon field while the icon theme has no icon of the name it holds.
    static constexpr const char* unknownSymbolNote =
        "The icon theme has no icon of this name, so the item keeps its own icon.";
    static constexpr const char* chooseIconTitle = "Choose\u2026";
    // The line above the fields, with the item's name.
    static std::string itemLine(const std::string& itemName);
    // The button that ends the editing as closing the window does.
    static constexpr const char* closeTitle = "Close";
    // The planted fault of the live apply: the name's end of editing commits nothing, so the
    // name lands only with the next commit of another control, as if it waited for an Apply.
    static constexpr std::string_view nameWaitsForApplyFault =
        "customize-item-name-commits-on-apply-only";

    // The window, not shown yet, filled from `draft`. `commit` receives each complete draft;
    // `onClose` is called when the user closes the window, while it is still closing, so it lets
    // go of the controller on a later turn, never at once. The theme's icon names for the chooser
    // are read on `worker` (a theme's files may take long to read, a damaged one longer), which
    // must outlive the controller. Main thread.
    CustomizeItemInspectorController(const RenderOverrideDraft& draft, Commit commit,
                                     std::function<void()> onClose, platform::Worker& worker);
    CustomizeItemInspectorController() = delete;
    CustomizeItemInspectorController(const CustomizeItemInspectorController&) = delete;
    CustomizeItemInspectorController& operator=(const CustomizeItemInspectorController&) = delete;
    // Ends the window without a commit or a close call.
    ~CustomizeItemInspectorController();

    QWidget& window() const;
    // Centres the window on its screen, shows it and brings it to the front with the focus.
    void showWindow();
    // The window's content drawn unshown at its content size over the window colour, encoded
    // as PNG: what the window looks like, for evidence pictures. None when it draws as an empty
    // picture or cannot be encoded. Main thread.
    std::optional<std::vector<std::uint8_t>> contentPNG() const;

    QLineEdit& nameField() const { return *nameField_; }
    QLineEdit& symbolField() const { return *symbolField_; }
    // Opens the chooser of the theme's icons at once; the theme's names fill it once they are
    // read. The icon picked there goes into the icon field.
    QPushButton& chooseIconButton() const { return *chooseIconButton_; }
    // The chooser while it is open (or was opened), else nullptr.
    IconChooser* iconChooser() const { return iconChooser_.get(); }
    // The line naming the item the window edits; hidden until the name is known.
    QLabel& itemLabel() const { return *itemLabel_; }
    void setItemName(const std::string& name);
    // The note under the icon field; shown only while the field names an icon that neither the
    // bar's own artwork nor the icon theme has.
    QLabel& symbolNote() const { return *symbolNote_; }
    // Closes the window: a field being edited ends its editing (and commits) as focus leaves it.
    QPushButton& closeButton() const { return *closeButton_; }
    // Whether the item can show an icon of that name (a blank name keeps the item's own).
    static bool drawsSymbol(const std::string& name);
    ColorRow& tintRow() const { return *tintRow_; }
    ColorRow& foregroundRow() const { return *foregroundRow_; }
    ColorRow& backgroundRow() const { return *backgroundRow_; }

    // The draft the controls stand for now: both texts exactly as they are, each colour as its
    // row gives it.
    RenderOverrideDraft currentDraft() const;

private:
    class Window;

    void buildLayout();
    void fitWindow();
    void showSymbolNote();
    void openIconChooser();
    platform::Task<void> listIconNames();
    void collectAndCommit();
    void windowWillClose();

    Commit commit_;
    std::function<void()> onClose_;
    // Set once the window closes or the controller ends: focus leaving a field then is no edit.
    bool ended_ = false;
    Window* window_ = nullptr;
    QLineEdit* nameField_ = nullptr;
    QLineEdit* symbolField_ = nullptr;
    QLabel* symbolNote_ = nullptr;
    QPushButton* chooseIconButton_ = nullptr;
    QLabel* itemLabel_ = nullptr;
    std::unique_ptr<IconChooser> iconChooser_;
    platform::Worker& worker_;
    // The reading of the theme's names for the chooser; ends with the controller.
    platform::TaskHandle<void> iconNames_;
    QPushButton* closeButton_ = nullptr;
    std::unique_ptr<ColorRow> tintRow_;
    std::unique_ptr<ColorRow> foregroundRow_;
    std::unique_ptr<ColorRow> backgroundRow_;
};

} // namespace vorlane
