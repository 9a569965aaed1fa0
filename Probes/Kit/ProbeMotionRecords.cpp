// The motion records of a fixture bar.
#include "Probes/Kit/ProbeMotionRecords.h"

#include "Platform/Scheduling/MainThread.h"

#include <algorithm>

namespace vorlane::probes {

namespace {

struct NotedRecords {
    std::weak_ptr<BarController> bar;
    std::shared_ptr<ProbeMotionRecords> records;
};

std::unordered_map<ItemIdentity, std::vector<FrameMotionPolicy::Motion>>& traceTable() {
    static std::unordered_map<ItemIdentity, std::vector<FrameMotionPolicy::Motion>> table;
    return table;
}

// The fixture bars built with records of their own; a bar gone takes its entry with it at the
// next note.
std::vector<NotedRecords>& notedRecords() {
    static std::vector<NotedRecords> noted;
    return noted;
}

} // namespace

void MemberMotionTrace::watch(const ItemIdentity& identity) {
    platform::assertMainThread("MemberMotionTrace.watch");
    traceTable().try_emplace(identity);
}

void MemberMotionTrace::record(const ItemIdentity& identity,
                               const FrameMotionPolicy::Motion& motion) {
    auto& table = traceTable();
    const auto found = table.find(identity);
    if (found != table.end() && found->second.size() < capacity) {
        found->second.push_back(motion);
    }
}

std::optional<std::vector<FrameMotionPolicy::Motion>>
MemberMotionTrace::decisions(const ItemIdentity& identity) {
    const auto& table = traceTable();
    const auto found = table.find(identity);
    if (found == table.end()) {
        return std::nullopt;
    }
    return found->second;
}

void MemberMotionTrace::reset() {
    traceTable().clear();
}

std::shared_ptr<ProbeMotionRecords> probeMotionRecords(const BarController& bar) {
    platform::assertMainThread("probeMotionRecords");
    for (const auto& entry : notedRecords()) {
        if (entry.bar.lock().get() == &bar) {
            return entry.records;
        }
    }
    return std::make_shared<ProbeMotionRecords>();
}

void noteProbeMotionRecords(const std::shared_ptr<BarController>& bar,
                            std::shared_ptr<ProbeMotionRecords> records) {
    platform::assertMainThread("noteProbeMotionRecords");
    auto& noted = notedRecords();
    noted.erase(std::remove_if(noted.begin(), noted.end(),
                               [](const NotedRecords& entry) { return entry.bar.expired(); }),
                noted.end());
    if (bar && records) {
        noted.push_back({bar, std::move(records)});
    }
}

void ProbeMotionRecords::noteMemberDecisions(
    const std::unordered_map<ItemIdentity, FrameMotionPolicy::Motion>& decisions) {
    for (const auto& [identity, decision] : decisions) {
        MemberMotionTrace::record(identity, decision);
    }
}

void ProbeMotionRecords::noteDuration(double seconds) {
    motionDurationLog_.push_back(seconds);
    if (motionDurationLog_.size() > capacity) {
        motionDurationLog_.pop_front();
    }
}

void ProbeMotionRecords::noteDecisions(
    const std::unordered_map<ItemIdentity, FrameMotionPolicy::Motion>& decisions) {
    lastMotionDecisions_ = decisions;
    const auto kept = [this](const ItemIdentity& identity) { return registered(identity); };
    for (const auto& [identity, decision] : decisions) {
        const auto* move = decision.as<FrameMotionPolicy::Motion::Move>();
        if (!move) {
            continue;
        }
        ++moveDecisionCounts_.write(identity, kept);
        const auto watched = watchedMoveOrigins_.find(identity);
        if (watched != watchedMoveOrigins_.end() &&
            watched->second.size() < watchedOriginCapacity) {
            watched->second.push_back(move->from);
        }
    }
}

void ProbeMotionRecords::noteGlideStart(const ItemIdentity& identity,
                                        std::optional<platform::Rect> presented) {
    if (!presented) {
        glideStartFrames_.erase(identity);
        return;
    }
    glideStartFrames_.write(
        identity, [this](const ItemIdentity& other) { return registered(other); }) = *presented;
}

std::int64_t ProbeMotionRecords::moveDecisionCount(const ItemIdentity& identity) const {
    const auto* count = moveDecisionCounts_.find(identity);
    return count ? *count : 0;
}

std::optional<std::vector<platform::Rect>>
ProbeMotionRecords::watchedMoveOrigins(const ItemIdentity& identity) const {
    const auto found = watchedMoveOrigins_.find(identity);
    if (found == watchedMoveOrigins_.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::optional<platform::Rect>
ProbeMotionRecords::glideStartFrame(const ItemIdentity& identity) const {
    const auto* frame = glideStartFrames_.find(identity);
    return frame ? std::optional(*frame) : std::nullopt;
}

} // namespace vorlane::probes
