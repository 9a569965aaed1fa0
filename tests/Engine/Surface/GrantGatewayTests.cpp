// The grant gateway over a scripted reader: the order it reads in, who is told and when.
#include "Engine/Surface/GrantGateway.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vorlane {
namespace {

// Drives the gateway with a reader whose two answers the test can change and which records each
// query in order. The gateway keeps the last state it read, and recheck reads again, returns the
// new state and calls the registered handlers when it differs.
class ScriptedGrants final : public GrantPreflightReading {
public:
    bool isGranted(GrantKind kind) const override {
        reads.push_back(kind);
        return kind == GrantKind::axTrust ? axTrust : screenCapture;
    }
    bool axTrust = true;
    bool screenCapture = true;
    // Mutable because isGranted is const and still has to log the call.
    mutable std::vector<GrantKind> reads;
};

TEST(GrantGatewayTest, TellsHandlersOnTheFirstRecheckAndOnChangesOnly) {
    auto reader = std::make_shared<ScriptedGrants>();
    GrantGateway gateway(reader);
    EXPECT_EQ(gateway.current(), std::nullopt);
    std::vector<GrantState> early;
    gateway.onChange([&](const GrantState& state) { early.push_back(state); });
    gateway.recheck();
    EXPECT_EQ(reader->reads,
              (std::vector<GrantKind>{GrantKind::axTrust, GrantKind::screenCapture}));
    std::vector<GrantState> late;
    gateway.onChange([&](const GrantState& state) { late.push_back(state); });
    // Both grants are unchanged, so neither handler is called; registering late does not replay
    // the current state.
    gateway.recheck();
    EXPECT_EQ(early.size(), 1u);
    EXPECT_TRUE(late.empty());
    reader->screenCapture = false;
    EXPECT_EQ(gateway.recheck(), (GrantState{true, false}));
    EXPECT_EQ(early.size(), 2u);
    EXPECT_EQ(late, (std::vector<GrantState>{GrantState{true, false}}));
}

} // namespace
} // namespace vorlane
