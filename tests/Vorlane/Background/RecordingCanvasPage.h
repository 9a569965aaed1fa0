// A canvas page for the background's tests: records every script it is asked to run and answers
// the oldest unanswered one when told, or never.
#pragma once

#include "Vorlane/Background/CanvasBridge.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::test_support {

class RecordingCanvasPage : public CanvasScriptPort {
public:
    void runJavaScript(const std::string& script,
                       std::function<void(std::optional<std::string>)> done) override {
        scripts.push_back(script);
        pending.push_back(std::move(done));
    }
    void answer(std::optional<std::string> value) {
        ASSERT_FALSE(pending.empty());
        auto done = std::move(pending.front());
        pending.pop_front();
        done(std::move(value));
    }
    // Answers each script as it comes with the given answers, in order.
    void answerAll(std::vector<std::optional<std::string>> answers) {
        for (auto& value : answers) {
            answer(std::move(value));
        }
    }

    std::vector<std::string> scripts;
    std::deque<std::function<void(std::optional<std::string>)>> pending;
};

} // namespace vorlane::test_support
