// What a fixture bar's motion steps leave behind for the probes, which verify glides, settle
// origins, motion durations and reserve releases without looking at the screen: the bar's motion
// observer, one set of records per fixture bar, written by every motion step whether or not
// tracing is on, read and reset by the probes. Main thread only. Nothing here grows for the life
// of the bar: the log of durations and the per-item records keep the latest `capacity` entries,
// except the identities a probe registered, which stay until it lets them go.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Hosting/Focus/FrameMotionPolicy.h"
#include "Platform/Geometry/Geometry.h"
#include "Vorlane/Render/MotionObserver.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace vorlane {
class BarController;
} // namespace vorlane

namespace vorlane::probes {

// A map that keeps the `capacity` most recently written keys: writing a key makes it the newest,
// and a write past the capacity drops the oldest key that is not kept.
template <class Value> class RecentKeyedRecord {
public:
    explicit RecentKeyedRecord(std::size_t capacity) : capacity_(capacity) {}

    // The value of `key`, made the newest (a new key starts from a value-initialised value).
    template <class Kept> Value& write(const ItemIdentity& key, const Kept& kept) {
        auto [found, inserted] = entries_.try_emplace(key);
        if (!inserted) {
            order_.erase(found->second.stamp);
        }
        found->second.stamp = ++clock_;
        order_.emplace(found->second.stamp, key);
        if (entries_.size() > capacity_) {
            for (auto oldest = order_.begin(); oldest != order_.end(); ++oldest) {
                if (oldest->second != key && !kept(oldest->second)) {
                    entries_.erase(oldest->second);
                    order_.erase(oldest);
                    break;
                }
            }
        }
        return entries_.find(key)->second.value;
    }
    void erase(const ItemIdentity& key) {
        if (const auto found = entries_.find(key); found != entries_.end()) {
            order_.erase(found->second.stamp);
            entries_.erase(found);
        }
    }
    const Value* find(const ItemIdentity& key) const {
        const auto found = entries_.find(key);
        return found == entries_.end() ? nullptr : &found->second.value;
    }
    std::size_t size() const { return entries_.size(); }
    void clear() {
        entries_.clear();
        order_.clear();
    }

private:
    struct Entry {
        Value value{};
        std::uint64_t stamp = 0;
    };
    std::size_t capacity_;
    std::uint64_t clock_ = 0;
    std::unordered_map<ItemIdentity, Entry> entries_;
    // Keys by the stamp of their latest write, oldest first.
    std::map<std::uint64_t, ItemIdentity> order_;
};

// The member motion decisions the probes watch, across every fixture bar of the process: only
// identities entered are recorded, at most `capacity` decisions each, for the life of the
// process (every fixture bar's records hand their member decisions on here).
class MemberMotionTrace final {
public:
    static constexpr std::size_t capacity = 16;

    MemberMotionTrace() = delete;

    // Starts watching an identity (keeping what it recorded so far).
    static void watch(const ItemIdentity& identity);
    // Appends a decision to a watched identity that holds fewer than `capacity`.
    static void record(const ItemIdentity& identity, const FrameMotionPolicy::Motion& motion);
    // The decisions recorded; none for an identity not watched.
    static std::optional<std::vector<FrameMotionPolicy::Motion>>
    decisions(const ItemIdentity& identity);
    // Forgets every identity.
    static void reset();
};

class ProbeMotionRecords final : public MotionObserver {
public:
    // The most entries the duration log and each per-item record keep.
    static constexpr std::size_t capacity = 1024;
    // The most glide starting frames kept for one registered identity.
    static constexpr std::size_t watchedOriginCapacity = 16;

    // ---- Written by the motion step ----
    void noteDuration(double seconds) override;
    // Replaces the latest decisions, counts every glide and appends the from-frame of each glide
    // of a registered identity that holds fewer than `watchedOriginCapacity`.
    void noteDecisions(
        const std::unordered_map<ItemIdentity, FrameMotionPolicy::Motion>& decisions) override;
    // The frame a glided view was seen at right after its glide began; none drops the entry.
    void noteGlideStart(const ItemIdentity& identity,
                        std::optional<platform::Rect> presented) override;
    void noteReserveRelease() override { ++growthReserveReleaseCount_; }
    // Handed on to the member motion trace.
    void noteMemberDecisions(
        const std::unordered_map<ItemIdentity, FrameMotionPolicy::Motion>& decisions) override;

    // ---- Read and reset by the probes ----
    // Durations of the latest motion steps, oldest first.
    const std::deque<double>& motionDurationLog() const { return motionDurationLog_; }
    void clearMotionDurationLog() { motionDurationLog_.clear(); }
    const std::unordered_map<ItemIdentity, FrameMotionPolicy::Motion>& lastMotionDecisions() const {
        return lastMotionDecisions_;
    }
    // How often the item was decided to glide (0 when never, or when its count was dropped).
    std::int64_t moveDecisionCount(const ItemIdentity& identity) const;
    void resetMoveDecisionCount(const ItemIdentity& identity) {
        moveDecisionCounts_.erase(identity);
    }
    std::size_t moveDecisionCountEntries() const { return moveDecisionCounts_.size(); }
    // Starts recording the glide starting frames of an identity (keeping what it holds), and
    // keeps its other records however many items move after it.
    void watchMoveOrigins(const ItemIdentity& identity) {
        watchedMoveOrigins_.try_emplace(identity);
    }
    void unwatchMoveOrigins(const ItemIdentity& identity) { watchedMoveOrigins_.erase(identity); }
    // The starting frames recorded for a registered identity; none for any other.
    std::optional<std::vector<platform::Rect>>
    watchedMoveOrigins(const ItemIdentity& identity) const;
    std::optional<platform::Rect> glideStartFrame(const ItemIdentity& identity) const;
    std::size_t glideStartFrameEntries() const { return glideStartFrames_.size(); }
    std::int64_t growthReserveReleaseCount() const { return growthReserveReleaseCount_; }
    void resetGrowthReserveReleaseCount() { growthReserveReleaseCount_ = 0; }

private:
    bool registered(const ItemIdentity& identity) const {
        return watchedMoveOrigins_.contains(identity);
    }

    std::deque<double> motionDurationLog_;
    std::unordered_map<ItemIdentity, FrameMotionPolicy::Motion> lastMotionDecisions_;
    RecentKeyedRecord<std::int64_t> moveDecisionCounts_{capacity};
    std::unordered_map<ItemIdentity, std::vector<platform::Rect>> watchedMoveOrigins_;
    RecentKeyedRecord<platform::Rect> glideStartFrames_{capacity};
    std::int64_t growthReserveReleaseCount_ = 0;
};

// The records the fixture bar's motion writes (buildProbeBarController gives each bar its own);
// for a bar built without them, fresh records that nothing writes, so whatever a probe reads of
// them stays empty.
std::shared_ptr<ProbeMotionRecords> probeMotionRecords(const BarController& bar);
// Notes the records a fixture bar was built with, as its motion observer, before it started; held
// while the bar lives.
void noteProbeMotionRecords(const std::shared_ptr<BarController>& bar,
                            std::shared_ptr<ProbeMotionRecords> records);

} // namespace vorlane::probes
