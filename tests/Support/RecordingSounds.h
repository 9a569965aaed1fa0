// A sound player for tests: it records which event ids were loaded and played, makes no noise,
// and fails to load the ids it is told to.
#pragma once

#include "Platform/Sound/SoundPlayer.h"

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vorlane::test_support {

class RecordingSounds final : public platform::SoundPlayer {
public:
    std::unique_ptr<platform::Sound> load(const std::string& eventId) override {
        loads.push_back(eventId);
        if (failing.count(eventId) != 0) {
            return nullptr;
        }
        return std::make_unique<Recorded>(this, eventId);
    }

    std::set<std::string> failing;
    std::vector<std::string> loads;
    std::vector<std::string> plays;

private:
    class Recorded final : public platform::Sound {
    public:
        Recorded(RecordingSounds* owner, std::string eventId)
            : owner_(owner), eventId_(std::move(eventId)) {}
        void play() override { owner_->plays.push_back(eventId_); }

    private:
        RecordingSounds* owner_;
        std::string eventId_;
    };
};

} // namespace vorlane::test_support
