// Doubles of the drag routing's ports: a draft port over the router's own bar container (so the
// draft and the router see one bar), the bar's drag side with recorded calls, and an item source
// that takes dropped files as members.
#pragma once

#include "Vorlane/Input/InputPorts.h"
#include "tests/Vorlane/Drag/DragTestSupport.h"
#include "tests/Vorlane/Input/InputTestSupport.h"

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vorlane::input::test_support {

// The draft port over the router's own bar container, so the draft and the router see one bar.
class ContainerDragPort final : public drag::test_support::FakeDragPort {
public:
    // The host is shared rather than copied, so a view that a test adds to the bar later appears
    // in the next answer of this port.
    explicit ContainerDragPort(std::shared_ptr<FakeHost> host) : host_(std::move(host)) {}
    // Builds the frames afresh from the live subviews, in subview order, and goes one level deep:
    // an item and the items directly inside it. The host's container must be set, since it is read
    // without a check.
    std::vector<drag::DragItemViewFrame> topLevelItemViews() const override {
        std::vector<drag::DragItemViewFrame> views;
        for (const auto& view : host_->container->subviews()) {
            const auto* item = dynamic_cast<const FakeItemView*>(view.get());
            if (!item) {
                continue;
            }
            // The member list starts empty and is filled below, before the frame is moved into the
            // result. A member's frame is passed on as it stands, in the bounds of its container
            // item, not converted to the bar's.
            drag::DragItemViewFrame frame{
                item->facts.identity, item->facts.section, item->frame(), {}};
            for (const auto& member : item->subviews()) {
                if (const auto* inner = dynamic_cast<const FakeItemView*>(member.get())) {
                    // The closing empty braces leave the member without members of its own, so
                    // items nested deeper are not reported.
                    frame.members.push_back(
                        {inner->facts.identity, inner->facts.section, inner->frame(), {}});
                }
            }
            views.push_back(std::move(frame));
        }
        return views;
    }

private:
    std::shared_ptr<FakeHost> host_;
};

// Answers each drop with the same scripted identity, or with none to refuse it, whatever the drop
// holds.
class TakingSource final : public MembershipMutableSource {
public:
    TakingSource(std::string id, std::optional<ItemIdentity> takes, bool atDropPosition)
        : id_(std::move(id)), takes_(std::move(takes)), atDropPosition_(atDropPosition) {}
    std::string id() const override { return id_; }
    platform::Task<std::vector<SourceItem>> items(std::vector<OrderedItem>) override {
        co_return std::vector<SourceItem>{};
    }
    // Records the drop before it answers, so a refused drop can also be found in the list.
    platform::Task<std::optional<ItemIdentity>> pinTarget(DropInfo drop) override {
        asked.push_back(drop);
        co_return takes_;
    }
    bool pinsAtDropPosition() const override { return atDropPosition_; }
    std::vector<DropInfo> asked;

private:
    std::string id_;
    std::optional<ItemIdentity> takes_;
    bool atDropPosition_;
};

class FakeDragHosting final : public DragHosting {
public:
    explicit FakeDragHosting(std::shared_ptr<FakeHost> host) : host_(std::move(host)) {}
    // Searches the top-level views alone: the identity of a member inside a group gives nothing,
    // even though the group itself is found. With two views of one identity the first in subview
    // order wins.
    std::optional<platform::Rect> basePlacedFrame(const ItemIdentity& identity) const override {
        for (const auto& view : host_->container->subviews()) {
            const auto* item = dynamic_cast<const FakeItemView*>(view.get());
            if (item && item->facts.identity == identity) {
                return item->frame();
            }
        }
        return std::nullopt;
    }
    platform::Task<bool> renderRefresh() override {
        ++refreshes;
        co_return true;
    }
    void placeItemViewsForDrag() override { ++placements; }
    void resyncDraggedVisibility() override { ++resyncs; }
    void endSettleFlight() override { ++flightsEnded; }
    // Keeps the token and the origin and moves no view, so a test reads the requested flight
    // without waiting for an animation.
    void launchSettleFlight(const ItemIdentity& identity, platform::Rect origin) override {
        flights.emplace_back(identity.token, origin);
    }
    std::vector<std::shared_ptr<MembershipMutableSource>>
    membershipMutableSources() const override {
        return sources;
    }
    // Pins, unpins, saves and opens go into one list, which lets a test check their order against
    // each other, for instance that the save follows the pin.
    void pinMember(const ItemIdentity& identity, const std::string& source) override {
        calls.push_back("pin " + identity.token + " in " + source);
    }
    void unpinMember(const ItemIdentity& identity, const std::string& source) override {
        calls.push_back("unpin " + identity.token + " from " + source);
    }
    void requestDeferredStateSave() override { calls.push_back("save"); }
    // Counts the given files whose "bundle file-url" entry is in the table. With the entry "x f1",
    // the files f1, f2 and f1 give 2 for bundle x, because a repeated file counts again.
    std::int64_t openableCount(const std::vector<std::string>& files,
                               const std::string& bundleID) const override {
        std::int64_t count = 0;
        for (const auto& file : files) {
            count += opens.count(bundleID + " " + file);
        }
        return count;
    }
    // Records one call per file and reports success without looking at the table of openable
    // files. An empty list records nothing and still answers true.
    platform::Task<bool> openFiles(std::vector<std::string> files, std::string bundleID) override {
        for (const auto& file : files) {
            calls.push_back("open " + file + " with " + bundleID);
        }
        co_return true;
    }

    int refreshes = 0;
    int placements = 0;
    int resyncs = 0;
    int flightsEnded = 0;
    std::vector<std::pair<std::string, platform::Rect>> flights;
    std::vector<std::shared_ptr<MembershipMutableSource>> sources;
    std::vector<std::string> calls;
    std::set<std::string> opens; // "bundle file-url"

private:
    std::shared_ptr<FakeHost> host_;
};

} // namespace vorlane::input::test_support
