/*
 * Builds small version trees and whole install roots on disk, reads the test keys, and boils a
 * folder down to one digest so that two trees can be compared as strings. makeVersionTree lays a
 * tree down from a map of paths, and InstallFixture puts such trees under one root and hands them
 * to its user after each addition. A test takes a snapshot before the updater runs and gives it to
 * expectUntouched afterwards. handArchive goes round the packer and writes entries just as it is
 * told, so that a test can provoke a refusal.
 */
#include "tests/PlatformUpdate/Support/UpdateTestSupport.h"

#include "Platform/Archive/ArchiveWriter.h"
#include "Platform/Archive/CompressedStream.h"
#include "Platform/Crypto/Sha256.h"
#include "Platform/Update/UpdateInstallation.h"
#include "tools/Release/ReleaseTool.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>

namespace vorlane::update_test {

fs::path testKeysFolder() {
    return VORLANE_UPDATE_TEST_KEYS;
}

Ed25519PrivateKey trustedPrivateKey() {
    return release::readPrivateKeyFile(testKeysFolder() / "test-release.key");
}

Ed25519PublicKey trustedPublicKey() {
    const auto key = release::readKeyText(readText(testKeysFolder() / "test-release.key.pub"));
    // A key file that cannot be opened does not stop readText, which then hands on empty text. The
    // exception makes GoogleTest fail the running test with a reason.
    if (!key)
        throw std::runtime_error("the test public key is unreadable");
    return *key;
}

Ed25519PrivateKey otherPrivateKey() {
    return release::readPrivateKeyFile(testKeysFolder() / "other-release.key");
}

// Gives an empty string for a file that cannot be opened, because the insertion then only sets a
// fail bit. A caller cannot tell such a file from an empty one.
std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::uint8_t> readBytes(const fs::path& file) {
    const std::string text = readText(file);
    return {text.begin(), text.end()};
}

void makeVersionTree(const fs::path& folder, const std::string& version, std::int64_t build,
                     const std::map<std::string, std::string>& files) {
    fs::create_directories(folder);
    platform::update::UpdateConfiguration configuration;
    configuration.version = version;
    configuration.build = build;
    configuration.feedAddress = "https://updates.example.org/feed.json";
    configuration.trustedKeys = {trustedPublicKey()};
    writeFile(folder / "update.json", platform::update::writeUpdateConfiguration(configuration));
    // The map hands over its paths in sorted order, so the link lib/libvorlane.so is made before
    // lib/libvorlane.so.1 exists. That works because create_symlink does not look at its target.
    for (const auto& [path, content] : files) {
        const fs::path file = folder / path;
        fs::create_directories(file.parent_path());
        // The two marker characters are cut off, so "->libvorlane.so.1" becomes a link to
        // libvorlane.so.1 in the link's own folder. create_symlink throws when the path is taken,
        // so a tree with links cannot be made twice in one place.
        if (content.starts_with("->"))
            fs::create_symlink(content.substr(2), file);
        else
            writeFile(file, content, path.starts_with("bin/") ? fs::perms(0755) : fs::perms(0644));
    }
}

// The flavour goes into the program, the library and the readme; the link, the empty file and the
// noise do without it. The delta tests lean on this, since unchanged.bin has to be equal in "one"
// and "two".
std::map<std::string, std::string> sampleFiles(const std::string& flavour) {
    return {
        {"bin/vorlane", "#!/bin/sh\necho vorlane " + flavour + "\n"},
        {"lib/libvorlane.so.1", std::string(20000, 'L') + flavour},
        {"lib/libvorlane.so", "->libvorlane.so.1"},
        {"share/vorlane/Samples/readme.txt", "samples of " + flavour + "\n"},
        {"share/vorlane/empty", ""},
        // Incompressible, so an archive that carries it shows in its length.
        {"share/vorlane/unchanged.bin", noiseText(50000, 7)},
    };
}

std::string folderDigest(const fs::path& folder) {
    std::vector<std::string> lines;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // lstat describes a link itself and not what it points to, so a link never passes for the
        // file behind it.
        struct stat status {};
        ::lstat(entry.path().c_str(), &status);
        std::string line = entry.path().lexically_relative(folder).generic_string();
        if (S_ISLNK(status.st_mode)) {
            line += " link " + fs::read_symlink(entry.path()).string();
        } else if (S_ISDIR(status.st_mode)) {
            // The mask keeps the permission bits with setuid, setgid and sticky, and to_string
            // writes them in decimal: 0755 appears as 493 and 0644 as 420.
            line += " folder " + std::to_string(status.st_mode & 07777);
        } else if (S_ISREG(status.st_mode)) {
            line += " file " + std::to_string(status.st_mode & 07777) + " " +
                    platform::sha256Hex(readText(entry.path()));
        } else {
            line += " other";
        }
        lines.push_back(line);
    }
    // The iterator promises no order, so without the sort two equal trees could give different
    // digests.
    std::sort(lines.begin(), lines.end());
    std::string all;
    for (const std::string& line : lines)
        all += line + "\n";
    return platform::sha256Hex(all);
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::error_code error;
    // symlink_status does not follow links, so a link to a folder gives an empty list too.
    if (!fs::is_directory(fs::symlink_status(folder, error)))
        return {};
    return test_support::ScratchFolder::namesIn(folder);
}

// root_ is built from scratch_, which works because the class declares scratch_ first and members
// are initialised in that order.
InstallFixture::InstallFixture() : root_(scratch_.path() / "vorlane") {
    user_ = scratchRootUser();
    fs::create_directories(root_ / "versions");
    makeVersionTree(runningDir(), "1.0.0", 1, sampleFiles("one"));
    fs::create_symlink("versions/1.0.0", root_ / "current");
    // Stays last, so that the folders, files and link made above all change hands.
    ownAll();
}

void InstallFixture::addVersion(const std::string& version, std::int64_t build,
                                const std::map<std::string, std::string>& files) {
    makeVersionTree(versionDir(version), version, build, files);
    ownAll();
}

void InstallFixture::ownAll() const {
    giveToScratchRootUser(root_);
}

InstallFixture::Snapshot InstallFixture::snapshot() const {
    Snapshot state;
    state.runningDigest = folderDigest(runningDir());
    std::error_code error;
    // With an error code, read_symlink gives an empty path when `current` is gone or is no link.
    // The snapshot still succeeds, and the comparison shows the difference.
    state.currentTarget = fs::read_symlink(root_ / "current", error).string();
    state.versions = namesIn(root_ / "versions");
    state.rootNames = namesIn(root_);
    return state;
}

void InstallFixture::expectUntouched(const Snapshot& before) const {
    const Snapshot now = snapshot();
    EXPECT_EQ(now.runningDigest, before.runningDigest) << "the running version changed";
    EXPECT_EQ(now.currentTarget, before.currentTarget) << "current changed";
    EXPECT_EQ(now.versions, before.versions) << "the version folders changed";
    EXPECT_EQ(now.rootNames, before.rootNames) << "something was left in the root";
    // A staging folder that was there before the first snapshot would pass the comparison above,
    // so the names are also checked on their own.
    for (const std::string& name : now.rootNames)
        EXPECT_FALSE(name.starts_with("staging-")) << name << " was left behind";
}

std::vector<std::uint8_t> handArchive(const std::string& manifest,
                                      const std::vector<HandEntry>& entries) {
    using platform::ArchiveField;
    const auto bytesOf = [](const std::string& text) {
        return std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    };
    platform::ArchiveWriter writer;
    platform::ArchiveHeader first;
    first.append(ArchiveField::string("PAT", "manifest.json"));
    first.append(ArchiveField::unsignedInteger("TYP", 'F'));
    first.append(ArchiveField::unsignedInteger("MOD", 0644));
    first.append(ArchiveField::blob("DAT", manifest.size()));
    writer.writeHeader(first);
    writer.writeBlob("DAT", bytesOf(manifest));
    for (const HandEntry& entry : entries) {
        platform::ArchiveHeader header;
        header.append(ArchiveField::string("PAT", entry.path));
        header.append(ArchiveField::unsignedInteger("TYP", static_cast<std::uint8_t>(entry.type)));
        header.append(ArchiveField::unsignedInteger("MOD", entry.mode));
        if (entry.type == 'L')
            header.append(ArchiveField::string("LNK", entry.linkTarget));
        if (entry.type == 'F')
            header.append(ArchiveField::blob("DAT", entry.data.size()));
        // The header declares the length of DAT and the data follows at once. Types other than 'F'
        // get no data, and only 'L' gets a link target.
        writer.writeHeader(header);
        if (entry.type == 'F')
            writer.writeBlob("DAT", bytesOf(entry.data));
    }
    return platform::CompressedStream::compress(writer.finish());
}

std::string describe(const std::optional<UpdateError>& error) {
    if (!error)
        return "no error";
    return std::to_string(error->code) + " (" + error->description + ")";
}

} // namespace vorlane::update_test
