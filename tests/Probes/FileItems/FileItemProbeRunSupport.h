// What the staged runs of the held-file drag probes share: the kit's suite with file services
// that read the scratch disk (so a held folder lists what the fixture laid out), a recorded
// output, and a launch that points the fixture folder into the suite's scratch folder.
#pragma once

#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Sources/Files/DocumentService.h"
#include "Sources/Files/FolderService.h"
#include "tests/Probes/Kit/ProbeKitTestSupport.h"
#include "tests/Probes/ProbeTestSupport.h"

#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

namespace vorlane::probes::test_support {

class DiskDocuments final : public DocumentService {
public:
    bool exists(const std::string& path) const override {
        std::error_code ignored;
        return std::filesystem::exists(path, ignored);
    }
    platform::Task<bool> open(std::string) override { co_return false; }
};

class DiskFolders final : public FolderService {
public:
    bool exists(const std::string& path) const override {
        std::error_code ignored;
        return std::filesystem::is_directory(path, ignored);
    }
    platform::Task<bool> open(std::string) override { co_return false; }
    platform::Task<std::vector<FolderEntryDescriptor>> entries(std::string path,
                                                               std::size_t limit) override {
        std::vector<FolderEntryDescriptor> listed;
        std::error_code error;
        for (std::filesystem::directory_iterator it(path, error), end; !error && it != end;
             it.increment(error)) {
            if (listed.size() >= limit) {
                break;
            }
            FolderEntryDescriptor entry;
            entry.path = it->path().string();
            entry.isDirectory = it->is_directory();
            listed.push_back(entry);
        }
        co_return listed;
    }
};

class FileItemProbeRunSuite : public ProbeKitSuite {
protected:
    void TearDown() override {
        // The recorded output restores nothing itself: give the stores back here.
        clearProbeStoreOverrides();
        ProbeKitSuite::TearDown();
    }

    // The kit's stage, its file services reading the disk unless `quietFiles`.
    ProbeBarStage fileStage(bool quietFiles = false) {
        auto staged = stage();
        staged.base = [this, quietFiles] {
            auto made = base();
            if (!quietFiles) {
                made.services.documents = std::make_shared<DiskDocuments>();
                made.services.folders = std::make_shared<DiskFolders>();
            }
            return std::optional<ProgramBarBase>(std::move(made));
        };
        return staged;
    }

    ProbeRun probeRun(std::map<std::string, std::string> environment) {
        ProbeRun run;
        run.launch = launchOf(std::move(environment));
        run.output = recorded.output();
        run.executor = &executor;
        return run;
    }

    std::filesystem::path fixtureFolder() const { return scratch.path() / "fixture"; }

    RecordedOutput recorded;
};

} // namespace vorlane::probes::test_support
