/*
 * Turns one parsed command line into a key pair, a team certificate or a detached image signature,
 * and reports the outcome as text plus an exit status. The three commands feed each other through
 * files: keygen makes the key files, certify signs a signer's public key and team with the
 * anchor's private key, and sign puts that certificate and the signer's own signature beside an
 * image. Helpers throw instead of returning status codes, and the entry function at the end turns
 * the exceptions into messages. Private key files go through the release tool's functions, so both
 * tools share one format.
 */
#include "tools/ExtensionSigning/ExtensionSigningTool.h"

#include "Engine/Extensions/Identity.h"
#include "Hosting/Trust/DetachedSignature.h"
#include "Platform/Crypto/Base64.h"
#include "Platform/Crypto/KeyText.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Text/AsciiText.h"
#include "tools/Release/ReleaseTool.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string_view>

namespace vorlane::extension_signing {

namespace fs = std::filesystem;

namespace {

// Misuse of the command line: status 2 and the usage.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

constexpr const char* kUsage =
    "usage: vorlane-extension-sign keygen KEY\n"
    "       vorlane-extension-sign certify ANCHOR-KEY TEAM SIGNER-PUBLIC-KEY CERTIFICATE\n"
    "       vorlane-extension-sign sign KEY TEAM CERTIFICATE IMAGE [--identifier ID]\n"
    "keygen writes KEY (readable by its owner alone) and KEY.pub; the anchor's KEY.pub is what\n"
    "the bar's \"extensionTrustAnchor\" setting holds. certify writes the anchor's certificate "
    "that\n"
    "the signer's key (a KEY.pub) speaks for TEAM. sign writes IMAGE.sig.\n";

// Caps public key and certificate files, which hold one short line of text; the image itself is
// read without this cap.
constexpr std::size_t maximumSmallFileBytes = 64 * 1024;

std::vector<std::uint8_t> readFile(const fs::path& file, std::size_t maxBytes) {
    const auto bytes = platform::readRegularFile(file, maxBytes, platform::SymbolicLinks::follow);
    if (!bytes) {
        throw std::runtime_error("cannot read " + file.string());
    }
    return *bytes;
}

// The view borrows the vector's memory. Callers that pass a temporary must finish with the view
// inside the same full expression, as the two readers below do.
std::string_view textOf(const std::vector<std::uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Public keys, certificates and signatures are meant to be handed out: readable by everyone.
void writeText(const fs::path& file, const std::string& text) {
    platform::writeFileAtomically(file, std::string_view(text));
    // Replacing the mode gives exactly 0644, whatever the file got when it was created. It comes
    // after the write because it acts on the finished file by name.
    fs::permissions(file,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                        fs::perms::others_read,
                    fs::perm_options::replace);
}

platform::Ed25519PublicKey readPublicKeyFile(const fs::path& file) {
    const auto key = platform::readKeyText(textOf(readFile(file, maximumSmallFileBytes)));
    if (!key) {
        throw std::runtime_error(file.string() + " holds no public key");
    }
    return *key;
}

platform::Ed25519Signature readCertificateFile(const fs::path& file) {
    // Trimming comes before decoding because certify ends the file with a newline.
    const auto bytes = platform::base64Decode(
        platform::trimmedAsciiSpace(textOf(readFile(file, maximumSmallFileBytes))));
    platform::Ed25519Signature certificate{};
    // The length must match exactly before the copy below, which writes into a fixed-size array
    // and does no bounds check of its own.
    if (!bytes || bytes->size() != certificate.size()) {
        throw std::runtime_error(file.string() + " holds no team certificate");
    }
    std::copy(bytes->begin(), bytes->end(), certificate.begin());
    return certificate;
}

// Both certify and sign pass the team through here, so an empty one ends as misuse with status 2
// and not as a failed operation.
std::string checkedTeam(const std::string& team) {
    if (team.empty()) {
        throw UsageError("the team is not empty");
    }
    return team;
}

int keygen(const std::vector<std::string>& arguments, std::ostream& out) {
    if (arguments.size() != 2) {
        throw UsageError("keygen takes the private key's file");
    }
    const fs::path file = arguments[1];
    const platform::Ed25519KeyPair pair = platform::makeEd25519KeyPair();
    // The private key goes first: its writer refuses a file that already exists, so a repeated
    // keygen stops here and leaves the matching .pub as it was.
    release::writePrivateKeyFile(file, pair.privateKey);
    const std::string publicText = platform::keyText(pair.publicKey);
    writeText(fs::path(file.string() + ".pub"), publicText + "\n");
    out << publicText << "\n";
    return 0;
}

int certify(const std::vector<std::string>& arguments, std::ostream& out) {
    // Five counts the command's own name, which stays at index 0, plus four operands.
    if (arguments.size() != 5) {
        throw UsageError("certify takes the anchor's private key, the team, the signer's public "
                         "key and the certificate to write");
    }
    const auto anchor = release::readPrivateKeyFile(arguments[1]);
    const std::string team = checkedTeam(arguments[2]);
    const auto signer = readPublicKeyFile(arguments[3]);
    const std::string text =
        platform::base64Encode(DetachedSignature::certify(anchor, team, signer));
    writeText(arguments[4], text + "\n");
    out << "certified " << platform::keyText(signer) << " for " << team << "\n";
    return 0;
}

int sign(const std::vector<std::string>& arguments, std::ostream& out) {
    std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
    std::optional<std::string> identifier;
    // The option may stand anywhere among the operands. For KEY TEAM --identifier a.b CERT IMAGE
    // the pair is cut out and four operands remain in order. If it is given twice, the last value
    // wins.
    for (auto at = rest.begin(); at != rest.end();) {
        if (*at != "--identifier") {
            ++at;
            continue;
        }
        if (at + 1 == rest.end() || (at + 1)->empty()) {
            throw UsageError("--identifier takes the image's identifier");
        }
        identifier = *(at + 1);
        // The erase returns the element after the removed pair, so the loop must not advance again
        // here or it would skip one.
        at = rest.erase(at, at + 2);
    }
    if (rest.size() != 4) {
        throw UsageError("sign takes the private key, the team, the certificate and the image");
    }
    const auto key = release::readPrivateKeyFile(rest[0]);
    const std::string team = checkedTeam(rest[1]);
    const auto certificate = readCertificateFile(rest[2]);
    const fs::path image = rest[3];
    const auto bytes = readFile(image, std::numeric_limits<std::size_t>::max());
    // Without --identifier the image's file name minus its last extension is used:
    // plugins/clock.so gives "clock".
    const auto made = DetachedSignature::make(identifier.value_or(image.stem().string()), team, key,
                                              certificate, bytes);
    const auto file = DetachedSignature::pathBeside(image);
    writeText(file, made.text());
    out << file.string() << " signed for " << team << "\n";
    return 0;
}

} // namespace

int runExtensionSigningTool(const std::vector<std::string>& arguments, std::ostream& out,
                            std::ostream& err) {
    // UsageError derives from std::runtime_error, so its handler has to come before the general
    // one; otherwise misuse would end with status 1 and no usage text.
    try {
        if (arguments.empty()) {
            throw UsageError("no command given");
        }
        const std::string& command = arguments.front();
        if (command == "keygen") {
            return keygen(arguments, out);
        }
        if (command == "certify") {
            return certify(arguments, out);
        }
        if (command == "sign") {
            return sign(arguments, out);
        }
        throw UsageError("unknown command " + command);
    } catch (const UsageError& error) {
        err << "vorlane-extension-sign: " << error.what() << "\n"
            << kUsage << "Vorlane's own team: " << Identity::hostTeamID << "\n";
        return 2;
    } catch (const std::exception& error) {
        err << "vorlane-extension-sign: " << error.what() << "\n";
        return 1;
    }
}

} // namespace vorlane::extension_signing
