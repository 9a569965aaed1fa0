// The facts the detached signature reader finds for each kind of image: unsigned, signed by the
// host's team or another, changed after signing, carrying another file's signature or a
// certificate of another anchor, missing, or a folder; the facts of bytes in memory; and the trust
// class the program's classifier gives each.
#include "Hosting/Trust/DetachedSignatureReader.h"

#include "Engine/Extensions/Identity.h"
#include "Engine/Trust/BundledTrustClassifier.h"
#include "Hosting/Trust/DetachedSignature.h"
#include "Platform/Crypto/Sha256.h"

#include "tests/Support/ImageSigning.h"
#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

const std::string hostTeam(Identity::hostTeamID);

class DetachedSignatureReaderTest : public ::testing::Test {
protected:
    std::filesystem::path write(const std::string& name, const std::string& text) {
        const auto path = scratch.path() / name;
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        return path;
    }
    static std::string hashOf(const std::string& text) { return platform::sha256Hex(text); }

    test_support::ScratchFolder scratch;
    test_support::ImageSigning signing;
    test_support::ImageSigning otherAnchor;
    DetachedSignatureReader reader{signing.anchorKey()};
};

TEST_F(DetachedSignatureReaderTest, FactsForEachKindOfImage) {
    const struct {
        const char* what;
        // Prepares the image and answers its path.
        std::function<std::filesystem::path()> prepare;
        std::optional<SignatureFacts> expected;
        TrustClass trust;
    } cases[] = {
        {"unsigned", [&] { return write("plain.so", "plain"); },
         SignatureFacts{false, false, std::nullopt, hashOf("plain")}, TrustClass::classC},
        {"signed by the host's team",
         [&] {
             const auto image = write("host.so", "host");
             signing.sign(image, hostTeam);
             return image;
         },
         SignatureFacts{true, true, hostTeam, hashOf("host")}, TrustClass::classA},
        {"signed by another team",
         [&] {
             const auto image = write("other.so", "other");
             signing.sign(image, "OTHERTEAM");
             return image;
         },
         SignatureFacts{true, true, "OTHERTEAM", hashOf("other")}, TrustClass::classB},
        {"one byte changed after signing",
         [&] {
             const auto image = write("changed.so", "changed");
             signing.sign(image, hostTeam);
             write("changed.so", "chanGed");
             return image;
         },
         SignatureFacts{true, false, hostTeam, hashOf("chanGed")}, TrustClass::classC},
        {"another file's signature",
         [&] {
             const auto donor = write("donor.so", "donor");
             signing.sign(donor, hostTeam);
             const auto image = write("taker.so", "taker");
             std::filesystem::copy_file(DetachedSignature::pathBeside(donor),
                                        DetachedSignature::pathBeside(image));
             return image;
         },
         SignatureFacts{true, false, hostTeam, hashOf("taker")}, TrustClass::classC},
        {"a certificate of another anchor",
         [&] {
             const auto image = write("stranger.so", "stranger");
             otherAnchor.sign(image, hostTeam);
             return image;
         },
         SignatureFacts{true, false, hostTeam, hashOf("stranger")}, TrustClass::classC},
        {"a signature file that does not read",
         [&] {
             const auto image = write("garbled.so", "garbled");
             write("garbled.so.sig", "{\"identifier\": \"x\"}");
             return image;
         },
         SignatureFacts{false, false, std::nullopt, hashOf("garbled")}, TrustClass::classC},
        {"a folder for a signature file",
         [&] {
             const auto image = write("odd.so", "odd");
             std::filesystem::create_directory(scratch.path() / "odd.so.sig");
             return image;
         },
         SignatureFacts{false, false, std::nullopt, hashOf("odd")}, TrustClass::classC},
        {"missing", [&] { return scratch.path() / "missing.so"; }, std::nullopt,
         TrustClass::classC},
        {"a folder",
         [&] {
             const auto folder = scratch.path() / "folder.so";
             std::filesystem::create_directory(folder);
             return folder;
         },
         SignatureFacts{}, TrustClass::classC},
    };
    const BundledTrustClassifier classifier(
        std::make_shared<const DetachedSignatureReader>(signing.anchorKey()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto image = c.prepare();
        EXPECT_EQ(reader.readFacts(image), c.expected);
        const ExtensionCandidate candidate(
            ExtensionManifest{}, [] { return std::shared_ptr<Extension>(); }, image, std::nullopt);
        EXPECT_EQ(classifier.classify(candidate).trust, c.trust);
    }
}

TEST_F(DetachedSignatureReaderTest, BytesInMemoryAreCheckedInsteadOfTheFile) {
    const auto image = write("image.so", "signed bytes");
    signing.sign(image, hostTeam);
    const std::string same = "signed bytes";
    const std::string other = "other bytes";
    EXPECT_EQ(reader.readFacts(
                  image, std::span(reinterpret_cast<const uint8_t*>(same.data()), same.size())),
              (SignatureFacts{true, true, hostTeam, hashOf(same)}));
    EXPECT_EQ(reader.readFacts(
                  image, std::span(reinterpret_cast<const uint8_t*>(other.data()), other.size())),
              (SignatureFacts{true, false, hostTeam, hashOf(other)}))
        << "the file's signature says nothing for other bytes";
}

TEST_F(DetachedSignatureReaderTest, TwoIdenticalFilesShareTheirHashAndOneByteChangesIt) {
    const auto first = write("first.so", "same bytes");
    const auto second = write("second.so", "same bytes");
    const auto third = write("third.so", "same byteS");
    EXPECT_EQ(reader.readFacts(first)->imageHash, reader.readFacts(second)->imageHash);
    EXPECT_NE(reader.readFacts(first)->imageHash, reader.readFacts(third)->imageHash);
}

} // namespace
} // namespace vorlane
