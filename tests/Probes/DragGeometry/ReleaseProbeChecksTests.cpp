// The release verdicts: a release glides once from where it was let go and keeps its view; a
// member's release fades nothing in, and a kept group keeps its staying member; a drop is drawn
// within a point of its release centre; a flight is drawn at its release origin, starts outside
// the bar window, moves more than 8 points when it shows two positions, and is gone on landing.
#include "Probes/DragGeometry/ReleaseBlinkProbe.h"
#include "Probes/DragGeometry/ReleaseContinuityProbe.h"
#include "Probes/DragGeometry/SettleFlightProbe.h"

#include <gtest/gtest.h>

namespace vorlane::probes {
namespace {

platform::Rect rect(double x, double y, double w = 58, double h = 44) {
    return {{x, y}, {w, h}};
}

TEST(ReleaseBlinkChecks, OnlyOneGlideFromWithinHalfAPointOfTheReleaseCounts) {
    using ReleaseBlinkChecks::glideStartsAtRelease;
    const auto release = rect(187, 12);
    struct Case {
        const char* name;
        std::vector<platform::Rect> glides;
        bool starts;
    };
    const std::vector<Case> cases = {
        {"at the release", {rect(187, 12)}, true},
        {"half a point off on both axes, another size", {rect(187.5, 11.5, 10, 10)}, true},
        {"past half a point across", {rect(187, 12.6)}, false},
        {"from the old slot", {rect(12, 12)}, false},
        {"no glide", {}, false},
        {"a second glide after one from the release", {rect(187, 12), rect(187, 12)}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(glideStartsAtRelease(c.glides, release), c.starts) << c.name;
    }
}

TEST(ReleaseBlinkChecks, AViewIsKeptOnlyAsTheVeryObjectOrAbsentBothTimes) {
    using ReleaseBlinkChecks::instanceKept;
    // Equal contents, two objects: only the object counts.
    const auto view = std::make_shared<int>(1);
    const auto rebuilt = std::make_shared<int>(1);
    using Map = std::map<std::string, std::shared_ptr<int>>;
    EXPECT_TRUE(instanceKept(Map{{"a", view}}, Map{{"a", view}}, "a"));
    EXPECT_FALSE(instanceKept(Map{{"a", view}}, Map{{"a", rebuilt}}, "a"));
    EXPECT_FALSE(instanceKept(Map{{"a", view}}, Map{}, "a"));
    EXPECT_FALSE(instanceKept(Map{}, Map{{"a", view}}, "a"));
    EXPECT_TRUE(instanceKept(Map{}, Map{}, "a"));
}

TEST(ReleaseBlinkChecks, ThePlainFrameJudgesTheDraftedLegByItsGlideAlone) {
    using namespace ReleaseBlinkChecks;
    const ReleaseGlideRecord plain{{rect(317.8, 12)}, rect(317.8, 12), true};
    const ReleaseGlideRecord drafted{{rect(41.4, 12)}, rect(41.4, 12), false};
    EXPECT_TRUE(plainPassed(plain, drafted));
    EXPECT_EQ(plainDetail(plain, drafted),
              "plain[glides=1 from=(317.8,12.0,58.0,44.0) release=(317.8,12.0,58.0,44.0) "
              "instanceKept=true] draftedIntoGroup[glides=1 from=(41.4,12.0,58.0,44.0) "
              "release=(41.4,12.0,58.0,44.0) instanceKept=false]");
    ReleaseGlideRecord rebuilt = plain;
    rebuilt.instanceKept = false;
    EXPECT_FALSE(plainPassed(rebuilt, drafted));
    EXPECT_FALSE(groupPassed(rebuilt));
    const ReleaseGlideRecord none{{}, rect(41.4, 12), true};
    EXPECT_FALSE(plainPassed(plain, none));
    EXPECT_EQ(glideRecordText(none),
              "glides=0 from=none release=(41.4,12.0,58.0,44.0) instanceKept=true");
}

TEST(ReleaseBlinkChecks, AMemberReleaseFadesNothingAndAKeptGroupKeepsItsStayingMember) {
    using namespace ReleaseBlinkChecks;
    const ReleaseFadeRecord sound{
        {rect(184.3, 4, 59, 36)}, rect(184.3, 4, 59, 36), 0, 0, true, true};
    struct Case {
        const char* name;
        ReleaseFadeRecord record;
        bool passes;
    };
    auto with = [&sound](auto change) {
        ReleaseFadeRecord record = sound;
        change(record);
        return record;
    };
    const std::vector<Case> cases = {
        {"sound", sound, true},
        {"the dragged member fades in", with([](ReleaseFadeRecord& r) { r.draggedFades = 1; }),
         false},
        {"the staying member fades in", with([](ReleaseFadeRecord& r) { r.stayingFades = 1; }),
         false},
        {"a kept group rebuilt its staying member",
         with([](ReleaseFadeRecord& r) { r.stayingKept = false; }), false},
        {"a rebuilt group's members are not judged", with([](ReleaseFadeRecord& r) {
             r.containerKept = false;
             r.stayingKept = false;
         }),
         true},
        {"no glide", with([](ReleaseFadeRecord& r) { r.glides.clear(); }), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(memberRunPassed(c.record), c.passes) << c.name;
    }
    ReleaseFadeRecord two = sound;
    two.glides.push_back(rect(1, 2, 3, 4));
    two.stayingFades = 2;
    EXPECT_EQ(memberDetail(two, sound),
              "twoMember[glides=2 from=[(184.3,4.0,59.0,36.0) (1.0,2.0,3.0,4.0)] "
              "release=(184.3,4.0,59.0,36.0) fades=0/2 containerKept=true stayingKept=true] "
              "threeMember[glides=1 from=[(184.3,4.0,59.0,36.0)] release=(184.3,4.0,59.0,36.0) "
              "fades=0/0 containerKept=true stayingKept=true]");
}

TEST(ReleaseContinuityChecks, TheDrawnCentreMustLieWithinAPointOfTheReleasedOne) {
    using namespace ReleaseContinuityChecks;
    const auto origin = rect(55, 12);
    struct Case {
        const char* name;
        std::optional<platform::Rect> drawn;
        std::optional<platform::Rect> origin;
        bool at;
    };
    const std::vector<Case> cases = {
        {"on it", rect(55, 12), origin, true},
        {"a point off each way, other size", rect(55, 12, 60, 46), origin, true},
        {"just past a point", rect(56.1, 12), origin, false},
        {"at the old slot", rect(12, 12), origin, false},
        {"drawn nowhere", std::nullopt, origin, false},
        {"no settle origin", rect(55, 12), std::nullopt, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(atReleaseRect(c.drawn, c.origin), c.at) << c.name;
    }
    EXPECT_EQ(mouseUpNote(std::nullopt, rect(55.9, 12.7)),
              "atMouseUp drawn=false atReleaseRect=false origin=84,34");
    EXPECT_EQ(mouseUpNote(rect(55, 12), std::nullopt),
              "atMouseUp drawn=true atReleaseRect=false origin=none");
    EXPECT_EQ(afterSettleNote(false, 2), "afterSettle joinedAsMember=false members=2");
}

TEST(SettleFlightChecks, ADrawIsJudgedByItsOriginAndOutsideByTheWindowBounds) {
    using namespace SettleFlightChecks;
    EXPECT_TRUE(drawnAtRelease(rect(187, 12), rect(187.5, 12.5, 1, 1)));
    EXPECT_FALSE(drawnAtRelease(rect(187, 12), rect(12, 12)));
    EXPECT_FALSE(drawnAtRelease(std::nullopt, rect(12, 12)));
    const platform::Size window{385, 68};
    EXPECT_FALSE(reachesOutsideWindow(rect(12, 12), window));
    EXPECT_TRUE(reachesOutsideWindow(rect(512, 412), window));
    EXPECT_TRUE(reachesOutsideWindow(rect(-1, 12), window));
    EXPECT_FALSE(reachesOutsideWindow(std::nullopt, window));

    const FlightDrawRecord inside{true, rect(187, 12), rect(187, 12), true, false};
    FlightDrawRecord outside{true, rect(512, 412), rect(12, 12), false, true};
    EXPECT_FALSE(drawPassed(inside, outside));
    outside.drawnAt = rect(512, 412);
    outside.drawnAtRelease = true;
    EXPECT_TRUE(drawPassed(inside, outside));
    FlightDrawRecord unseen = outside;
    unseen.drawn = false;
    EXPECT_FALSE(drawPassed(inside, unseen));
    EXPECT_EQ(drawRecordText(FlightDrawRecord{false, std::nullopt, rect(12.4, 11.6), false, false}),
              "drawn=false recorded=none drawnAt=(12,12,58x44) drawnAtRelease=false "
              "reachesOutsideWindow=false");
}

TEST(SettleFlightChecks, AFlightShowingTwoPositionsMustMovePastEightPoints) {
    using namespace SettleFlightChecks;
    FlightPathReading reading;
    reading.flyingAtRelease = true;
    reading.release = rect(1040, 424);
    reading.releaseOutsideBarWindow = true;
    reading.settledDrawn = true;
    reading.trace = {"195ms:gone"};
    // Landed before the first sample: the mid-flight criterion is waived.
    EXPECT_TRUE(pathPassed(reading));
    EXPECT_NE(pathDetail(reading).find(" unmeasured=[midFlight] trace=[195ms:gone] "),
              std::string::npos);

    // Two positions within 8 points (Manhattan) of the release.
    reading.samples = {rect(1036, 424), rect(1040, 420.5)};
    EXPECT_EQ(distinctPositions(reading.samples), 2);
    EXPECT_FALSE(movedFromRelease(rect(1036, 420), reading.release));
    EXPECT_FALSE(pathPassed(reading));
    reading.midFlight = rect(1031, 424);
    EXPECT_TRUE(movedFromRelease(*reading.midFlight, reading.release));
    EXPECT_TRUE(pathPassed(reading));
    EXPECT_EQ(pathDetail(reading).find("unmeasured="), std::string::npos);

    reading.flightStillUp = true;
    EXPECT_FALSE(pathPassed(reading));
    reading.flightStillUp = false;
    reading.releaseOutsideBarWindow = false;
    EXPECT_FALSE(pathPassed(reading));
}

TEST(SettleFlightChecks, PositionsAreTruncatedAndTheTraceKeepsThirtyTexts) {
    using namespace SettleFlightChecks;
    EXPECT_EQ(distinctPositions({rect(10.2, 5.9), rect(10.8, 5.1), rect(11, 5)}), 2);
    EXPECT_EQ(positionText(rect(-0.5, 7.99)), "0,7");
    FlightPathReading reading;
    for (int i = 0; i < 40; ++i) {
        reading.trace.push_back("t" + std::to_string(i));
    }
    const auto detail = pathDetail(reading);
    EXPECT_NE(detail.find("release=NOT-DRAWN "), std::string::npos);
    EXPECT_NE(detail.find(" t29] "), std::string::npos);
    EXPECT_EQ(detail.find("t30"), std::string::npos);
    EXPECT_NE(detail.find(" pngDir=none"), std::string::npos);
}

} // namespace
} // namespace vorlane::probes
