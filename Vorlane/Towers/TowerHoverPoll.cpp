// The tower's hover poll: its loop, one step over the rows, and the report of the hovered row.
#include "Vorlane/Towers/TowerHoverPoll.h"

#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Events.h"
#include "Platform/UI/View.h"
#include "Vorlane/ItemViews/BoxItemView.h"

#include <utility>

namespace vorlane {

void TowerHoverPoll::start(const std::shared_ptr<platform::View>& content) {
    platform::assertMainThread("TowerHoverPoll.start");
    content_ = content;
    lastLocation_.reset();
    if (isRunning()) {
        return;
    }
    loop_ = platform::spawn(*executor_, &TowerHoverPoll::run, executor_,
                            std::weak_ptr<TowerHoverPoll*>(self_));
}

void TowerHoverPoll::stop() {
    platform::assertMainThread("TowerHoverPoll.stop");
    loop_.cancel();
    loop_ = {};
    content_.reset();
    targets_.clear();
    lastLocation_.reset();
    lastHovered_.reset();
}

void TowerHoverPoll::setTargets(const std::vector<std::shared_ptr<BoxItemView>>& views) {
    platform::assertMainThread("TowerHoverPoll.setTargets");
    targets_.clear();
    targets_.reserve(views.size());
    for (const auto& view : views) {
        targets_.push_back(WeakBoxItemView{view});
    }
    lastLocation_.reset();
}

platform::Task<void> TowerHoverPoll::run(platform::Executor* executor,
                                         std::weak_ptr<TowerHoverPoll*> poll) {
    for (;;) {
        co_await platform::checkCancellation();
        {
            const auto held = poll.lock();
            if (!held) {
                co_return;
            }
            (*held)->tick();
        }
        co_await platform::sleepFor(*executor, period);
    }
}

void TowerHoverPoll::tick() {
    platform::assertMainThread("TowerHoverPoll.tick");
    const auto content = content_.lock();
    if (!content || !content->host()) {
        return;
    }
    const platform::Point location = platform::EventMonitors::shared().mouseLocation();
    if (lastLocation_ == location) {
        return;
    }
    lastLocation_ = location;

    std::vector<std::shared_ptr<BoxItemView>> live;
    live.reserve(targets_.size());
    for (const auto& target : targets_) {
        if (auto view = target.view.lock()) {
            live.push_back(std::move(view));
        }
    }
    if (live.empty()) {
        return;
    }
    const auto inContent = content->convertFromScreen(location);
    if (!inContent) {
        return;
    }
    std::vector<TowerHoverRow> rows;
    rows.reserve(live.size());
    for (const auto& view : live) {
        TowerHoverRow row;
        row.frame = content->convertFromWindow(view->convertToWindow(view->bounds()));
        if (const auto& chip = view->closeButton()) {
            row.chipFrame = content->convertFromWindow(view->convertToWindow(chip->frame()));
        }
        rows.push_back(row);
    }
    const TowerHoverHit hit = TowerHoverProbe::hit(*inContent, rows);
    const auto* onRow = hit.as<TowerHoverHit::Row>();
    const auto* onChip = hit.as<TowerHoverHit::Chip>();
    for (std::size_t j = 0; j < live.size(); ++j) {
        BoxItemView& view = *live[j];
        const bool hovered = (onRow && onRow->index == j) || (onChip && onChip->index == j);
        const bool chipHot = onChip && onChip->index == j;
        // BoxItemView::setHovered refreshes the fill without animation, runs or stops the
        // caption marquee, and shows the chip or cools and hides it.
        view.setHovered(hovered);
        if (const auto& chip = view.closeButton(); chip && chip->isChipHovered() != chipHot) {
            chip->setChipHovered(chipHot);
        }
    }
    reportHovered(hit, live);
}

void TowerHoverPoll::reportHovered(const TowerHoverHit& hit,
                                   const std::vector<std::shared_ptr<BoxItemView>>& rows) {
    std::optional<std::size_t> index;
    if (const auto* row = hit.as<TowerHoverHit::Row>()) {
        index = row->index;
    } else if (const auto* chip = hit.as<TowerHoverHit::Chip>()) {
        index = chip->index;
    }
    std::optional<ItemIdentity> hovered;
    if (index && *index < rows.size()) {
        hovered = rows[*index]->identity();
    }
    if (hovered == lastHovered_) {
        return;
    }
    lastHovered_ = hovered;
    if (onHoveredRowChanged) {
        onHoveredRowChanged(hovered);
    }
}

} // namespace vorlane
