// Trust classification: the verdict table of signature facts, the classifier the program uses
// (refused and unreadable images never run in process), and the signature pin decisions.
#include "Engine/Extensions/ExtensionCandidate.h"
#include "Engine/Extensions/Identity.h"
#include "Engine/Trust/BundledTrustClassifier.h"
#include "Engine/Trust/SignatureClassifier.h"
#include "Engine/Trust/SignaturePinner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorlane {
namespace {

// Feeds made-up signature facts through three layers and compares each answer with an expected
// one. The signature classifier turns facts, or a candidate and a reader, into a verdict that is
// either a classification or a refusal; the bundled classifier turns a refusal into class C; the
// pinner weighs a stored pin against the current facts to decide on consent. Small builders keep
// the tables short, and a fake reader supplies the facts and counts its calls, so a test can also
// show that no read took place. Tests that read images make their own readers, so no state passes
// between them.
constexpr const char* kHost = "HOSTTEAMAAAAA";

// Class A is the one class here that pairs with running in process; B and C both expect the
// runner.
Classification classA(std::string team) {
    return {TrustClass::classA, ExecutionMode::inProcess, std::move(team)};
}
Classification classB(std::string team) {
    return {TrustClass::classB, ExecutionMode::xpcRunner, std::move(team)};
}
// The team stays empty even when the facts name one, so a team claimed by an invalid signature
// does not reach the result.
Classification classC() {
    return {TrustClass::classC, ExecutionMode::xpcRunner, ""};
}

// The hash matters to the pin rows. Leaving it out gives nullopt, which is how the "no hash" row
// is made.
SignatureFacts facts(bool isSigned, bool isValid, std::optional<std::string> team,
                     std::optional<std::string> hash = std::nullopt) {
    return SignatureFacts{isSigned, isValid, std::move(team), std::move(hash)};
}

// Answers from a table of images and counts how often it was asked.
class FakeSignatureReader final : public SignatureReader {
public:
    // The lookup uses the exact path string. A path that is not in the table gives nullopt, which
    // is how the tests play an unreadable image. The count goes up before the lookup, so misses
    // are counted too.
    std::optional<SignatureFacts> readFacts(const std::filesystem::path& image) const override {
        ++reads;
        const auto found = images.find(image.string());
        if (found == images.end()) {
            return std::nullopt;
        }
        return found->second;
    }

    std::map<std::string, SignatureFacts> images;
    // Mutable because readFacts is const and still has to count.
    mutable int reads = 0;
};

// The factory is a real callable that returns a null extension, since these tests classify
// candidates and never run one. Only the image varies; the id and digest are the same for every
// candidate.
ExtensionCandidate candidate(std::optional<std::filesystem::path> image) {
    ExtensionManifest manifest;
    manifest.id = "com.example.clock";
    return ExtensionCandidate(
        manifest, [] { return std::shared_ptr<Extension>(); }, std::move(image), "digest-1");
}

// Validity and team decide the outcome, not the signed flag: valid facts with the host team give
// class A even when the flag is false. Invalid facts give class C, except when they claim the host
// team, which is refused outright. Teams are compared with case, and an empty team counts as no
// team.
TEST(SignatureClassifier, VerdictTable) {
    const SignatureClassifier classifier{kHost};
    struct Case {
        const char* name;
        // This member hides the facts() helper only inside Case, so the rows below still call the
        // function.
        SignatureFacts facts;
        SignatureVerdict expected;
    };
    const std::vector<Case> cases{
        {"valid, no team", facts(true, true, std::nullopt),
         SignatureVerdict::classified(classB(""))},
        {"valid, host team", facts(true, true, kHost), SignatureVerdict::classified(classA(kHost))},
        {"valid, host team, flag says unsigned", facts(false, true, kHost),
         SignatureVerdict::classified(classA(kHost))},
        {"valid, other team", facts(true, true, "OTHERTEAMBBBB"),
         SignatureVerdict::classified(classB("OTHERTEAMBBBB"))},
        {"valid, team differing only in case", facts(true, true, "hostteamaaaaa"),
         SignatureVerdict::classified(classB("hostteamaaaaa"))},
        {"valid, empty team", facts(true, true, ""), SignatureVerdict::classified(classB(""))},
        {"invalid, host team", facts(true, false, kHost), SignatureVerdict::refused()},
        {"invalid and unsigned, host team", facts(false, false, kHost),
         SignatureVerdict::refused()},
        {"invalid, other team (not carried)", facts(true, false, "OTHERTEAMBBBB"),
         SignatureVerdict::classified(classC())},
        {"invalid, no team", facts(true, false, std::nullopt),
         SignatureVerdict::classified(classC())},
        {"unsigned", facts(false, false, std::nullopt, "hash"),
         SignatureVerdict::classified(classC())},
    };
    for (const auto& c : cases) {
        // The row name goes into the failure message because every row fails at the same source
        // line.
        EXPECT_EQ(classifier.verdict(c.facts), c.expected) << c.name;
    }
}

TEST(SignatureClassifier, CandidateVerdictReadsOnlyImages) {
    const SignatureClassifier classifier{kHost};
    FakeSignatureReader reader;
    reader.images["/ext/signed.so"] = facts(true, true, "OTHERTEAMBBBB");
    reader.images["/ext/forged.so"] = facts(true, false, kHost);

    // Without an image there is no signature to check, so the candidate gets class A with the
    // host's team and the reader is not asked.
    EXPECT_EQ(classifier.verdict(candidate(std::nullopt), reader),
              SignatureVerdict::classified(classA(kHost)));
    EXPECT_EQ(reader.reads, 0) << "an extension without an image is never read";

    EXPECT_EQ(classifier.verdict(candidate("/ext/signed.so"), reader),
              SignatureVerdict::classified(classB("OTHERTEAMBBBB")));
    EXPECT_EQ(classifier.verdict(candidate("/ext/forged.so"), reader), SignatureVerdict::refused());
    // This path was never put in the table, so the reader returns nullopt, and missing facts end
    // in the same refusal as a forged host team.
    EXPECT_EQ(classifier.verdict(candidate("/ext/unreadable.so"), reader),
              SignatureVerdict::refused());
    EXPECT_EQ(classifier.verdict(candidate("/ext/any.so"), RefusingSignatureReader{}),
              SignatureVerdict::refused());
}

// classify() returns a plain classification, with no way to say "refused". An invalid image
// claiming the host team, refused in the test above, therefore comes out as class C and is sent to
// the runner.
TEST(BundledTrustClassifier, RefusedAndUnreadableImagesAreClassC) {
    auto reader = std::make_shared<FakeSignatureReader>();
    // This classifier is given only a reader, so the expected team has to come from Identity and
    // not from kHost.
    const std::string host(Identity::hostTeamID);
    reader->images["/ext/own.so"] = facts(true, true, host);
    reader->images["/ext/forged.so"] = facts(true, false, host);
    reader->images["/ext/other.so"] = facts(true, true, "OTHERTEAMBBBB");
    reader->images["/ext/broken.so"] = facts(true, false, "OTHERTEAMBBBB");
    const BundledTrustClassifier classifier(reader);
    EXPECT_EQ(classifier.classifier().hostTeamID, host);

    struct Case {
        std::optional<std::filesystem::path> image;
        Classification expected;
    };
    const std::vector<Case> cases{
        {std::nullopt, classA(host)}, {"/ext/own.so", classA(host)},
        {"/ext/forged.so", classC()}, {"/ext/other.so", classB("OTHERTEAMBBBB")},
        {"/ext/broken.so", classC()}, {"/ext/unreadable.so", classC()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(classifier.classify(candidate(c.image)), c.expected)
            << (c.image ? c.image->string() : "no image");
    }

    // With a reader that refuses, the path that was class A above drops to class C, while a
    // candidate without an image stays class A because its class does not depend on a read.
    const BundledTrustClassifier refusing(std::make_shared<RefusingSignatureReader>());
    EXPECT_EQ(refusing.classify(candidate("/ext/own.so")), classC());
    EXPECT_EQ(refusing.classify(candidate(std::nullopt)), classA(host));
}

TEST(BundledTrustClassifier, HostTeamIsThirteenUpperCaseLetters) {
    // ASSERT ends the test on a wrong length; the letters are then checked one by one with EXPECT,
    // so every bad one is reported.
    ASSERT_EQ(Identity::hostTeamID.size(), 13u);
    for (const char c : Identity::hostTeamID) {
        EXPECT_TRUE(c >= 'A' && c <= 'Z') << Identity::hostTeamID;
    }
}

// Both errors come from the constructors, so no half-usable object is left to classify with. The
// candidate gets a default manifest and a null factory together, so the throw does not tell which
// of them was rejected.
TEST(BundledTrustClassifier, RefusesWhatCannotWork) {
    EXPECT_THROW(BundledTrustClassifier(nullptr), std::invalid_argument);
    EXPECT_THROW(ExtensionCandidate(ExtensionManifest{}, nullptr, std::nullopt, std::nullopt),
                 std::invalid_argument);
}

// The decision needs the trust class as well as the facts. With a pin for TEAMAAAAAAAAA, the same
// team in class B continues silently, but the same team in class C asks again. With a pin for
// sha-1, the same hash continues only in class C; once the image is class A or B, consent is asked
// for again.
TEST(SignaturePinner, DecisionTable) {
    using P = PinDecision;
    const auto signedPin = SignaturePin::signedBy("TEAMAAAAAAAAA");
    // The pin holds a hash, so current facts without one cannot match it and lead to a new
    // consent.
    const auto unsignedPin = SignaturePin::unsignedImage("sha-1");
    struct Case {
        const char* name;
        std::optional<SignaturePin> pin;
        SignatureFacts current;
        TrustClass trust;
        PinDecision expected;
    };
    const std::vector<Case> cases{
        {"no pin", std::nullopt, facts(true, true, "TEAMAAAAAAAAA"), TrustClass::classB,
         P::needsFirstConsent},
        {"no pin, untrusted", std::nullopt, facts(false, false, std::nullopt, "sha-1"),
         TrustClass::classC, P::needsFirstConsent},
        // A signed pin follows the team, not the content.
        {"signed: same team, new content", signedPin, facts(true, true, "TEAMAAAAAAAAA", "sha-2"),
         TrustClass::classB, P::continueSilently},
        {"signed: other team", signedPin, facts(true, true, "TEAMBBBBBBBBB"), TrustClass::classB,
         P::reSurfaceConsent},
        {"signed: team lost", signedPin, facts(true, true, std::nullopt), TrustClass::classB,
         P::reSurfaceConsent},
        {"signed: same team but now class C", signedPin, facts(true, false, "TEAMAAAAAAAAA"),
         TrustClass::classC, P::reSurfaceConsent},
        {"signed: team differing in case", signedPin, facts(true, true, "teamaaaaaaaaa"),
         TrustClass::classB, P::reSurfaceConsent},
        // An unsigned pin follows the exact image while it stays untrusted.
        {"unsigned: same image", unsignedPin, facts(false, false, std::nullopt, "sha-1"),
         TrustClass::classC, P::continueSilently},
        {"unsigned: changed image", unsignedPin, facts(false, false, std::nullopt, "sha-2"),
         TrustClass::classC, P::reSurfaceConsent},
        {"unsigned: no hash", unsignedPin, facts(false, false, std::nullopt), TrustClass::classC,
         P::reSurfaceConsent},
        {"unsigned: same image now validly signed", unsignedPin,
         facts(true, true, "TEAMAAAAAAAAA", "sha-1"), TrustClass::classB, P::reSurfaceConsent},
        {"unsigned: same image now class A", unsignedPin, facts(true, true, kHost, "sha-1"),
         TrustClass::classA, P::reSurfaceConsent},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SignaturePinner::decision(c.pin, c.current, c.trust), c.expected) << c.name;
    }
}

} // namespace
} // namespace vorlane
