// The settings window: a sidebar with its search on the left, the page of the chosen entry on
// the right, and a header strip on top. Entries and search results become pages through the
// detail pane's renderer, which reads and writes settings only through the callbacks handed in.
#pragma once

#include "Hosting/Settings/SettingsHostModel.h"
#include "Hosting/Settings/SettingsRenderedDestination.h"
#include "Hosting/Settings/SettingsSearchIndex.h"
#include "Platform/UI/Events.h"
#include "Vorlane/Settings/SettingsPorts.h"
#include "Vorlane/SettingsWindow/SettingsControlFactory.h"
#include "Vorlane/SettingsWindow/SettingsGeneralHost.h"
#include "Vorlane/SettingsWindow/SettingsHostActions.h"
#include "Vorlane/SettingsWindow/SettingsKeyViewLoop.h"
#include "Vorlane/SettingsWindow/SettingsListHost.h"
#include "Vorlane/SettingsWindow/SettingsStepHeaderControls.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace vorlane {

class DetailViewController;
class HistoryListView;
class SidebarViewController;

// The two places of the header strip that hold accessories; the raw values are the ones the
// placement criteria print.
enum class HeaderStripSlot : int { left = 1, right = 2 };

struct HeaderStripAccessory {
    QWidget* view = nullptr;
    HeaderStripSlot slot = HeaderStripSlot::right;
};

// How the window's pages reach the settings: the current text of a setting, and the write of
// an edited one (which the program records for undo and applies later).
struct SettingsPageAccess {
    SettingsControlFactory::Reader configRead;
    SettingsControlFactory::Writer configWrite;
};

class SettingsSidebarController : public std::enable_shared_from_this<SettingsSidebarController>,
                                  public SettingsGeneralHost,
                                  public SettingsListHost {
public:
    static constexpr const char* windowTitle = "Vorlane Settings";
    // Told in the header once another page was shown while a version was previewed, until the
    // next page is shown.
    static constexpr const char* previewEndedNotice =
        "Showing another page ended the preview: the bar is back as it was before it.";
    static constexpr int minimumWidth = 900;
    static constexpr int minimumHeight = 480;
    // How far the sidebar may be widened beyond its fitted width.
    static constexpr int sidebarSlack = 60;

    // Makes the window (not shown) and shows the model's first entry.
    static std::shared_ptr<SettingsSidebarController>
    make(std::shared_ptr<const SettingsHostModel> model, SettingsPageAccess access,
         SettingsStepActions stepActions = SettingsStepActions::inert());
    // Offered every key press nothing in the window took; true when it was taken.
    using UnhandledKeyDown = std::function<bool(const platform::Event&)>;

    // The same over the program's actions, held for the window's life. Pages read and write
    // through `settings`, the settings coordinator's own port, held weakly (a setting reads as
    // missing and an edit goes nowhere once it is gone); without one, through the settings port
    // the actions carry.
    static std::shared_ptr<SettingsSidebarController>
    make(std::shared_ptr<const SettingsHostModel> model,
         std::shared_ptr<const SettingsHostActions> actions, SettingsStepActions stepActions,
         UnhandledKeyDown unhandledKeyDown = {}, std::weak_ptr<SettingsEditing> settings = {});
    ~SettingsSidebarController() override;
    SettingsSidebarController(const SettingsSidebarController&) = delete;
    SettingsSidebarController& operator=(const SettingsSidebarController&) = delete;

    QWidget& window() const;
    // The strip above the panes; the step header sits at its right.
    QWidget& headerStrip() const;
    // The strip's accessories in the order they were placed, the step header's first.
    const std::vector<HeaderStripAccessory>& headerAccessories() const;
    // Places a view at the left or the right end of the strip (inside the ends already held).
    void addHeaderAccessory(QWidget& view, HeaderStripSlot slot);
    // The split of sidebar and page that fills the window below the strip, with no view between.
    QWidget& contentView() const;

    // The window's Tab traversal: the pages' views in a loop reached from the content view, the
    // step header's two buttons in a loop of their own. Recalculating links the pages' views
    // again, as they stand now (a page shown later brings views of its own).
    const SettingsKeyViewLoop& keyViewLoop() const { return *keyViewLoop_; }
    void recalculateKeyViewLoop();
    // Gives `view` the keyboard focus within the window when it takes focus (enabled, shown,
    // focusable); whether the window's focus view is now `view`.
    bool makeFirstResponder(QWidget& view);
    // The view of the window that holds (or, while the window is inactive, will hold) the
    // keyboard focus; null when none.
    QWidget* firstResponder() const;
    SidebarViewController& sidebar() const { return *sidebar_; }
    SettingsStepHeaderControls& stepHeader() const { return *stepHeader_; }
    DetailViewController& detail() const { return *detail_; }
    const std::optional<std::string>& currentEntryID() const { return currentEntryID_; }
    // The host model the window shows.
    const std::shared_ptr<const SettingsHostModel>& model() const { return model_; }
    // The program's actions; none for a window made over page access alone.
    const std::shared_ptr<const SettingsHostActions>& actions() const { return actions_; }

    // An entry without a page of its own shows its first child; one with nothing to show, a
    // placeholder titled with it.
    void showEntry(const SettingsHostModel::Entry& entry);
    void showDestination(const SettingsRenderedDestination& destination);
    // Selects the result's page in the sidebar, renders it and lands on the result's control.
    void openSearchResult(const SettingsSearchResult& result);
    // Renders the page of that destination id, or a placeholder titled with the id.
    void showDestination(const std::string& destinationID) override;
    // Through the alerts of the list services, the window brought to the front first.
    std::optional<std::size_t> runAlert(const platform::Alert& alert) override;
    // A stored setting changed, whatever changed it (the page's own write landing, an undo, a
    // retained version, a loaded file, another window): the extension and the key, or no key for
    // the extension's settings as a whole. Called from inside the change; it only takes note.
    void noteSettingChange(const std::string& extensionID, const std::optional<std::string>& key);
    // On a later turn after changes: the page shown is rendered again, where it was scrolled to and
    // with the keyboard on the same control, when one of its settings no longer shows as stored
    // or one of its lists reads otherwise now. A page that shows everything as it stands is left
    // alone.
    void followSettingsChanges();
    // Renders General again when it is the page shown.
    void refreshGeneralIfShown();
    // Renders the page of this sidebar entry (a host page's, or an extension's identifier) again
    // when it is the page shown, where it was scrolled to and with the keyboard on the same
    // control.
    void refreshIfShown(std::string_view entryID);
    // The list of retained versions the shown page holds, if any; reloaded after a preview
    // change that did not start in it.
    HistoryListView* historyList() const;
    void reloadHistoryList();

    // Brings the step header up to date, centres the window on its screen and brings it to the
    // front with keyboard focus (which a window manager may refuse).
    void present();
    // A preview of a retained version started from the header ends with the window, and when
    // another page is shown.
    void windowWillClose();

    // The alerts and the file manager the extension rows' menus and the General page's
    // confirmations reach; the window comes to the front before each alert.
    void setListServices(SettingsListServices services);
    std::optional<std::vector<SettingsListRow>> consentRow(const std::string& id) override;
    void revealRow(const std::string& id) override;
    std::optional<std::vector<SettingsListRow>> removeRow(const std::string& id) override;

private:
    SettingsSidebarController(std::shared_ptr<const SettingsHostModel> model,
                              std::shared_ptr<SettingsEditing> ownedSettings,
                              std::weak_ptr<SettingsEditing> settings,
                              SettingsStepActions stepActions);
    void connectSidebar();
    // True when a preview was under way and has ended.
    bool cancelActivePreview();
    // Renders the destination into the pane; a history preview under way goes on.
    void renderDestination(const SettingsRenderedDestination& destination);
    // Runs `render`, which draws the page shown again, and brings the page back where it was:
    // scrolled as far, the keyboard on the same control.
    void renderInPlace(const std::function<void()>& render);

    struct Window;
    std::shared_ptr<const SettingsHostModel> model_;
    // What the pages read and edit the settings through, and the window's own port over page
    // access or actions' callbacks when no coordinator's port was given.
    std::shared_ptr<SettingsEditing> ownedSettings_;
    std::weak_ptr<SettingsEditing> settings_;
    std::shared_ptr<const SettingsHostActions> actions_;
    UnhandledKeyDown unhandledKeyDown_;
    SettingsListServices listServices_;
    SettingsStepActions stepActions_;
    std::optional<std::string> currentEntryID_;
    std::unique_ptr<SettingsStepHeaderControls> stepHeader_;
    std::shared_ptr<SettingsKeyViewLoop> keyViewLoop_;
    std::vector<HeaderStripAccessory> headerAccessories_;
    std::unique_ptr<SidebarViewController> sidebar_;
    std::shared_ptr<DetailViewController> detail_;
    std::unique_ptr<Window> window_;
    struct Shown;
    std::unique_ptr<Shown> shown_;
};

} // namespace vorlane
