// The panels' window-system requests on X11, over the toolkit's own connection: the toolkit
// creates a panel's window on that connection, so what is asked about the window here reaches
// the server after its creation.
#pragma once

#include "Platform/Desktop/PanelWindowSystem.h"
#include "Platform/Lifetime/HandlerList.h"
#include "Platform/X11/SelectionFollowing.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace vorlane::platform::x11 {

class XcbConnection;
class UnmanagedStacking;
struct PropertyValue;

class X11PanelWindowSystem final : public PanelWindowSystem {
public:
    // Over the toolkit's connection (an xcb_connection_t it keeps); null when there is none.
    static std::shared_ptr<X11PanelWindowSystem> over(void* toolkitConnection);
    ~X11PanelWindowSystem() override;
    X11PanelWindowSystem(const X11PanelWindowSystem&) = delete;
    X11PanelWindowSystem& operator=(const X11PanelWindowSystem&) = delete;

    void declareStates(std::uint64_t window, const PanelWindowStates& states) override;
    void restack(std::uint64_t window, std::uint64_t sibling, bool above) override;
    std::uint64_t focusedWindow() override;
    void focus(std::uint64_t window) override;
    void returnFocus(std::uint64_t previous) override;
    void hearKeys(std::uint64_t window) override;
    // The owner of _NET_WM_CM_S0, asked once and then followed through the XFixes extension's
    // notices of its changes, once the toolkit's events are handed to heard(); asked each time
    // before, and where the server has no XFixes.
    bool compositing() override;
    // Told from heard(), once the toolkit's events are handed to it, on the XFixes extension's
    // notice of a new owner of _NET_WM_CM_S0 or of the owner gone, when that changes whether one
    // runs.
    std::shared_ptr<Disposable> observeCompositing(std::function<void()> changed) override;
    void heard(const void* event) override;
    // WM_STATE and _NET_WM_STATE changed on a window whose states were declared here, until the
    // window is destroyed.
    bool sparesToolkit(const void* event) override;
    void hearing() override { hearsEvents_ = true; }
    // From _NET_CLIENT_LIST_STACKING and the listed windows' placements; none when the window
    // manager keeps no such list.
    std::optional<bool> standsUncovered(std::uint64_t window) override;
    // From the server's keyboard map, read each time: the layout may change under us.
    std::optional<std::uint32_t> unshiftedKeySymbol(std::uint32_t nativeKeyCode) override;
    // _NET_WM_STRUT_PARTIAL and _NET_WM_STRUT, measured from the root window's edges; zeros
    // when none.
    void declareStrip(std::uint64_t window, const std::optional<PanelWindowStrip>& strip) override;
    // The struts of the windows the window manager manages, but for those declared here, and the
    // window manager's own panels; none when the window manager keeps no client list or honours
    // no struts. Once the toolkit's events are handed to heard(), a reading is kept until the
    // client list, the supported hints, the work area, the root's size or a listed window's
    // struts change.
    std::optional<std::vector<PanelWindowStrip>> stripsOfOthers() override;
    // A compositing manager runs and the root carries the blur region's property, which a
    // compositor that honours it puts there; the property's reading kept as the compositing
    // manager's is, until it changes.
    bool blursBehind() override;
    // _KDE_NET_WM_BLUR_BEHIND_REGION as x, y, width, height quadruples; deleted for none.
    void declareBlurBehind(std::uint64_t window,
                           const std::optional<std::vector<Rect>>& region) override;
    // The window's input shape (the SHAPE extension's), whole pixels covering each rectangle;
    // nothing where the server has no SHAPE extension.
    void declareInputRegion(std::uint64_t window,
                            const std::optional<std::vector<Rect>>& region) override;
    // An override-redirect input-only window, told of EnterNotify only.
    bool placesSentinels() override { return true; }
    std::uint64_t placeSentinel(std::uint64_t sentinel, const std::optional<Rect>& frame) override;
    void removeSentinel(std::uint64_t sentinel) override;
    std::optional<bool> sentinelCovered(std::uint64_t sentinel) override;
    void hearStacking(bool on) override;
    bool stackingChanged(const void* event, bool& toolkitAsked) override;
    std::uint64_t sentinelEntered(const void* event) override;
    void flush() override;

private:
    // Whether the window manager's _NET_SUPPORTED, as read, lists the hint.
    static bool listsHint(const std::optional<PropertyValue>& supported, unsigned hintAtom);
    X11PanelWindowSystem(std::unique_ptr<XcbConnection> connection, void* toolkitConnection);
    // Whether the window manager lists the hint in _NET_SUPPORTED (read each time: it may
    // change window managers under us).
    bool supports(unsigned hintAtom);
    std::optional<std::vector<PanelWindowStrip>> readStripsOfOthers();
    // The panels the window manager keeps of its own (a toolbar, a slit): none of its clients,
    // declaring no struts, but windows of its own on the root along an edge of `screen`, framing
    // none of `clients`.
    std::vector<PanelWindowStrip> windowManagersPanels(const Rect& screen, std::uint32_t check,
                                                       const std::vector<std::uint32_t>& clients);
    // A reading of what the server holds, kept in `kept` once the toolkit's events are heard
    // (heard() drops it when what it was read from changes), else read anew each time; the root's
    // changes are heard from the first reading on.
    template <class Reading, class Read>
    Reading keptWhileHeard(std::optional<Reading>& kept, Read read);
    // The root window's frame, kept until the root resizes.
    std::optional<Rect> rootFrame();
    // What the toolkit's connection hears of each window (its event mask); none for a window
    // gone.
    std::vector<std::optional<std::uint32_t>> eventMasks(const std::vector<std::uint32_t>& windows);
    // Adds `wanted` to what the toolkit's connection hears of each window, keeping what it heard.
    void hearAlso(const std::vector<std::uint32_t>& windows, std::uint32_t wanted);
    // Hears of the root's property changes and size, once.
    void followRoot();
    // Hears of the changes among the root's children while the edge strip or the windows kept
    // above without a window manager want them.
    void hearRootStacking();
    // Hears of the property changes of the clients listed but the program's own windows.
    void followClients(const std::vector<std::uint32_t>& clients);

    std::unique_ptr<XcbConnection> connection_;
    // The same connection as the toolkit keeps it, for the requests XcbConnection does not make.
    void* toolkitConnection_ = nullptr;
    // The windows this program declared struts for.
    std::set<std::uint64_t> declaredStrips_;
    // The sentinels made here and not destroyed.
    std::set<std::uint64_t> sentinels_;
    // Whether the root's stacking is heard on the toolkit's connection for hearStacking, and
    // whether the toolkit heard it already on its own (its events are then its own too).
    bool hearingStacking_ = false;
    bool toolkitHearsStacking_ = false;
    // Whether this connection hears the root's stacking now, for either.
    bool rootStackingHeard_ = false;
    std::unique_ptr<UnmanagedStacking> unmanaged_;
    // Whether a compositing manager runs, as last asked or told; none before the first asking,
    // and for good where the server cannot tell of changes.
    std::optional<bool> compositing_;
    bool compositingFollowed_ = false;
    // Those told when a compositing manager starts or stops.
    std::shared_ptr<HandlerList<>> compositingObservers_ = std::make_shared<HandlerList<>>();
    bool hearsEvents_ = false;
    // The last reading of stripsOfOthers, while nothing it was read from has changed.
    std::optional<std::optional<std::vector<PanelWindowStrip>>> stripsRead_;
    // The windows that reading's strips came from.
    std::set<std::uint32_t> stripsFrom_;
    std::optional<std::optional<Rect>> rootFrame_;
    // Whether the root announces the blur, as last read while a compositing manager ran.
    std::optional<bool> blurAnnounced_;
    bool followsRoot_ = false;
    // Other programs' windows whose property changes are heard.
    std::set<std::uint32_t> stripClients_;
    // The windows declareStates() was told of, less those heard destroyed since.
    std::set<std::uint32_t> statedWindows_;
    // The compositing manager's selection, once followed.
    FollowedSelection compositor_;
};

} // namespace vorlane::platform::x11
