// The detail pane of the settings window and the one renderer of every page it shows: a page
// arrives as owned sections (each section tagged with the extension whose settings its rows
// read and write), its visible rows become controls laid out in the form grid, and an edit of a
// key that another row's visibility reads rebuilds the page with the written value winning over
// what the store still answers.
#pragma once

#include "Engine/Configuration/SettingsPage.h"
#include "Hosting/Settings/OwnedSettingsSection.h"
#include "Vorlane/SettingsWindow/SettingsControlFactory.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class QWidget;

namespace vorlane {

// One setting of one owner (an extension or a host page).
struct OwnedSettingsKey {
    std::string extensionID;
    std::string key;

    bool operator==(const OwnedSettingsKey&) const = default;
};

struct OwnedSettingsKeyHash {
    std::size_t operator()(const OwnedSettingsKey& key) const;
};

using OwnedSettingsOverrides =
    std::unordered_map<OwnedSettingsKey, std::string, OwnedSettingsKeyHash>;
using OwnedSettingsKeySet = std::unordered_set<OwnedSettingsKey, OwnedSettingsKeyHash>;

class DetailViewController : public std::enable_shared_from_this<DetailViewController> {
public:
    // The extra width of a matrix column beyond its widest option label: the pop-up's chrome.
    static constexpr int matrixColumnChrome = 34;
    static constexpr int fixedWidthRowSpacing = 8;

    static std::shared_ptr<DetailViewController> make();
    ~DetailViewController();
    DetailViewController(const DetailViewController&) = delete;
    DetailViewController& operator=(const DetailViewController&) = delete;

    // The pane: a scroll area whose document is the content view. Whoever embeds it owns it.
    QWidget& paneView() const;
    // The view the pages are drawn into, top down, as wide as the pane.
    QWidget& contentView() const;

    // A page of a title and a message alone, for an entry with nothing to show.
    void showPlaceholder(const std::string& title, const std::string& message);

    // Scrolls the control of that key into view with room to spare above and below, and gives
    // keyboard focus to the first view of it that takes focus; nothing without such a control.
    void revealControl(const std::string& extensionID, const std::string& key);
    // Whether that key's control exists and some of it lies in the pane's visible part.
    bool isControlVisible(const std::string& extensionID, const std::string& key) const;

    // The room kept above and below a revealed control, in points.
    static constexpr int revealMargin = 48;

    // How far the pane is scrolled down; a scroll to `offset`, within the page, once the page
    // shown is laid out at the pane's width.
    int scrollOffset() const;
    void scrollTo(int offset);
    // Gives keyboard focus to the first view of that key's control that takes focus, as a
    // revealed control gets it, without scrolling; nothing without such a control.
    void focusControl(const std::string& extensionID, const std::string& key);

    // The control of each rendered row, by the owner of its section and its key (the bound
    // key, or the view or list key); valid until the next render.
    const std::unordered_map<OwnedSettingsKey, QWidget*, OwnedSettingsKeyHash>&
    controlsByRowLabel() const {
        return controls_;
    }
    const std::string& renderedTitle() const { return renderedTitle_; }

    // Renders the page into the content view, replacing what was there. `overrides` win over
    // `read` (a rebuild passes the value just written); `controllingKeys` are the keys whose
    // edits rebuild the page.
    void buildExtensionPage(const std::string& pageID, const std::string& title,
                            const std::vector<OwnedSettingsSection>& sections,
                            const SettingsPage& defaultsPage,
                            const OwnedSettingsOverrides& overrides,
                            const OwnedSettingsKeySet& controllingKeys,
                            const SettingsControlFactory::Reader& read,
                            const SettingsControlFactory::RowWriter& write,
                            const SettingsControlFactory::CustomViewMaker& customView,
                            const SettingsControlFactory::ListViewMaker& listView);

    // For a pane drawn where no window shows it (a probe's render): its size in points, set
    // before a page is built into it, and then its whole tree laid out at once over the window's
    // own background colour.
    void setDetachedPaneSize(int width, int height);
    void layOutDetachedPane();
    // The pane as drawn at its size, encoded as PNG; none when it cannot be drawn or encoded.
    std::optional<std::vector<std::uint8_t>> detachedPanePNG() const;

    // Empties the content view. The page may be rebuilt inside one of its own controls'
    // signals, so the old views are detached and deleted later, never at once.
    void clearContent();

    // The keys that the visibility conditions of the sections' rows read, each under its
    // section's owner.
    static OwnedSettingsKeySet controllingKeys(const std::vector<OwnedSettingsSection>& sections);

    // The views side by side, 8 points apart; view i gets the fixed width widths[i] when there
    // is one, and the views beyond the widths keep their own.
    static QWidget* makeFixedWidthRow(const std::vector<QWidget*>& views,
                                      const std::vector<int>& widths);

    // The widths of a matrix's columns: each its widest option label, rounded up, plus the
    // pop-up's chrome; a column without option labels is the chrome alone.
    static std::vector<int> matrixColumnWidths(const SettingsMatrix& matrix);

    // The page's lists at their own heights, then the height the pane has below the page given
    // to them, top list first, each taking as much as shows all its rows; run again whenever the
    // pane changes size.
    void fitListsToPane();

private:
    DetailViewController();
    // Lays the page out at the pane's width now, so frames and the scroll range are current.
    void layOutAtPaneWidth();

    // After a rebuild under the user's hand: the page scrolled back to `offset`, then as little
    // more as brings the control of `owned` into view, and the focus on it.
    void keepControlInView(const OwnedSettingsKey& owned, int offset);

    struct Content;
    std::unique_ptr<Content> content_;
    std::unordered_map<OwnedSettingsKey, QWidget*, OwnedSettingsKeyHash> controls_;
    std::string renderedTitle_;
    std::string renderedPageID_;
};

} // namespace vorlane
