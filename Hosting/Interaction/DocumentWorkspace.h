// What the workspace does with documents for the bar's file verbs and recent documents: find an
// installed application, open a document with a chosen application, show an item in the file
// manager. The live one works through desktop entries; tests script their own.
#pragma once

#include "Platform/Applications/ApplicationDirectory.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/Scheduling/Worker.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

// Main thread only; the answers arrive there. URLs are file URLs ("file:///...").
class DocumentWorkspace {
public:
    virtual ~DocumentWorkspace() = default;

    // The URL of the installed application with the identifier (on Linux its desktop entry),
    // or none when no application has it.
    virtual platform::Task<std::optional<std::string>> applicationURL(std::string bundleID) = 0;
    // Opens the one document with the application, without asking the user, and brings the
    // application forward; whether it reported no error.
    virtual platform::Task<bool> open(std::string documentURL, std::string applicationURL) = 0;
    // Shows the file manager with exactly this item selected.
    virtual void reveal(std::string fileURL) = 0;
};

// The desktop's workspace: applications from the installed-application directory, documents
// handed to the application's desktop entry by GIO (never through a shell), and the reveal the
// program passes in (the file manager's own interface on the session bus). Lookups, launches and
// reveals run on the worker.
class LiveDocumentWorkspace final : public DocumentWorkspace {
public:
    // Asks the file manager to show the paths; whether it accepted. Runs on the worker.
    using RevealInFileManager = std::function<bool(const std::vector<std::string>& paths)>;

    // The worker must outlive every call in flight. Throws std::invalid_argument for a null
    // directory or an empty reveal.
    LiveDocumentWorkspace(std::shared_ptr<platform::ApplicationDirectory> applications,
                          platform::Worker& worker, RevealInFileManager reveal);

    platform::Task<std::optional<std::string>> applicationURL(std::string bundleID) override;
    platform::Task<bool> open(std::string documentURL, std::string applicationURL) override;
    void reveal(std::string fileURL) override;

private:
    std::shared_ptr<platform::ApplicationDirectory> applications_;
    platform::Worker* worker_;
    RevealInFileManager reveal_;
};

} // namespace vorlane
