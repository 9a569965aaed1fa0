// A scanner over a scratch extensions folder and the real loader, for the tests of the Extensions
// page: images are classed by their file stem, so one folder can hold a trusted, a developer-signed
// and an unsigned image side by side, and built-in extensions are scripted candidates.
#pragma once

#include "Engine/Extensions/Identity.h"
#include "Engine/Trust/InMemoryConsentStore.h"
#include "Hosting/Extensions/ExtensionScanner.h"
#include "Hosting/Extensions/ExtensionState.h"
#include "tests/Engine/Loading/LoaderTestSupport.h"
#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <string>

namespace vorlane {

inline void PrintTo(const InstalledExtension& row, std::ostream* out) {
    *out << "{" << row.id << ", " << row.name << ", ";
    if (row.version) {
        *out << row.version->major << "." << row.version->minor << "." << row.version->patch;
    } else {
        *out << "no version";
    }
    *out << ", trust " << static_cast<int>(row.trust) << ", " << (row.isEnabled ? "on" : "off")
         << ", " << (row.userMayDisable ? "may disable" : "fixed") << ", "
         << row.status.description() << ", " << row.imageURL.value_or("no image") << "}";
}

namespace testing {

// Class A in process, unless the image's file stem is listed with another class; a candidate
// without an image (a built-in one) is always class A in process.
class StemClassifier final : public TrustClassifier {
public:
    Classification classify(const ExtensionCandidate& candidate) const override {
        if (candidate.imageURL) {
            if (const auto found = byStem.find(candidate.imageURL->stem().string());
                found != byStem.end()) {
                return Classification{found->second, ExecutionMode::xpcRunner, ""};
            }
        }
        return Classification{TrustClass::classA, ExecutionMode::inProcess,
                              std::string(Identity::hostTeamID)};
    }

    std::map<std::string, TrustClass> byStem;
};

// The signature facts of the images listed by file stem; nothing for the others.
class StemSignatures final : public SignatureReader {
public:
    std::optional<SignatureFacts> readFacts(const std::filesystem::path& image) const override {
        const auto found = byStem.find(image.stem().string());
        return found == byStem.end() ? std::nullopt : std::optional(found->second);
    }

    std::map<std::string, SignatureFacts> byStem;
};

class InstalledExtensionsTest : public ::testing::Test {
protected:
    InstalledExtensionsTest() {
        loader = std::make_shared<ExtensionLoader>(harness.host, classifier, harness.ledger,
                                                   SemanticVersion{1, 0, 0}, consent);
        scanner = std::make_shared<ExtensionScanner>(loader, classifier, state, consent, folder(),
                                                     signatures);
    }

    std::filesystem::path folder() const { return scratch.path() / "Extensions"; }
    // A file that is no image: a trusted one becomes a row refused by the loader.
    std::filesystem::path place(const std::string& name, const std::string& text = "no image") {
        std::filesystem::create_directories(folder());
        std::ofstream(folder() / name) << text;
        return folder() / name;
    }
    // The test image, whose extension is "app.vorlane.test-image", named "Test image", 1.0.0.
    std::filesystem::path placeTestImage(const std::string& name = "test-image.so") {
        std::filesystem::create_directories(folder());
        std::filesystem::copy_file(VORLANE_TEST_IMAGE_PATH, folder() / name);
        return folder() / name;
    }
    ExtensionCandidate builtIn(const std::string& id, const std::string& name = "Built in",
                               SemanticVersion version = {1, 0, 0}, bool userMayDisable = true) {
        auto manifest = makeManifest(id, {});
        manifest.name = name;
        manifest.version = version;
        manifest.userMayDisable = userMayDisable;
        return harness.candidate(manifest, [](const std::shared_ptr<ExtensionContext>&) {});
    }
    std::vector<std::string> ids(const std::vector<InstalledExtension>& rows) const {
        std::vector<std::string> result;
        for (const auto& row : rows) {
            result.push_back(row.id);
        }
        return result;
    }
    const InstalledExtension* row(const std::vector<InstalledExtension>& rows,
                                  const std::string& id) const {
        for (const auto& candidate : rows) {
            if (candidate.id == id) {
                return &candidate;
            }
        }
        return nullptr;
    }

    LoaderHarness harness;
    std::shared_ptr<StemClassifier> classifier = std::make_shared<StemClassifier>();
    std::shared_ptr<StemSignatures> signatures = std::make_shared<StemSignatures>();
    std::shared_ptr<platform::InMemoryUserDefaults> defaults =
        std::make_shared<platform::InMemoryUserDefaults>();
    std::shared_ptr<ExtensionState> state = std::make_shared<ExtensionState>(defaults);
    std::shared_ptr<DigestAwareConsentStore> consent = std::make_shared<DigestAwareConsentStore>(
        std::make_shared<InMemoryConsentStore>(), defaults);
    test_support::ScratchFolder scratch;
    std::shared_ptr<ExtensionLoader> loader;
    std::shared_ptr<ExtensionScanner> scanner;
};

} // namespace testing
} // namespace vorlane
