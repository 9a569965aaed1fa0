// The bar's side of extensions that run in runner processes: each one's items come through an
// isolated item source over a supervised transport, every call is bounded by a time-out, a
// runner that dies is replaced on the next call, and one that fails past the quarantine budget
// is withdrawn from the bar.
#pragma once

#include "Engine/Resolution/ResolutionHosting.h"
#include "Engine/Resolution/SourceRegistration.h"
#include "Engine/Trust/QuarantineLedger.h"
#include "Hosting/Extensions/RunnerHosting.h"
#include "Hosting/RunnerLink/RunnerProcessTransport.h"
#include "Hosting/RunnerLink/RunnerSupervisor.h"
#include "Platform/Lifetime/Disposable.h"
#include "Platform/Loading/SealedImage.h"
#include "Platform/Scheduling/Clock.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/TaskHandle.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

// How the program starts and ends the runner process of an extension.
struct RunnerProcesses {
    // A transport to a newly started runner for the extension, or null.
    std::function<std::shared_ptr<RunnerProcessTransport>(const std::string& id)> start;
    // Ends the extension's runner, if one runs, without reporting it lost.
    std::function<void(const std::string& id)> end;
};

// Main thread only.
class RunnerExtensionHost final : public RunnerHosting,
                                  public std::enable_shared_from_this<RunnerExtensionHost> {
public:
    using ProcessFactory = decltype(RunnerProcesses::start);
    using ProcessEnder = decltype(RunnerProcesses::end);

    // How long one poll or invocation may wait for its runner.
    static constexpr platform::Duration callTimeout = std::chrono::seconds(2);

    // Throws std::invalid_argument for a null ledger or registry, or an empty factory.
    static std::shared_ptr<RunnerExtensionHost>
    create(std::shared_ptr<QuarantineLedger> ledger, std::shared_ptr<SourceRegistration> sources,
           platform::Executor& executor, ProcessFactory processes, ProcessEnder ender);

    void host(const std::string& id, const std::filesystem::path& image,
              const std::optional<std::string>& digest) override;
    void stop(const std::string& id) override;
    std::optional<ActivationStatus> status(const std::string& id) const override;

    // The extension's runner died (its link was lost): charged to the ledger; the items are
    // asked for again, from a new runner, unless the extension is now quarantined.
    void runnerDied(const std::string& id);

    // Called whenever a hosted extension's status changes (set-up answered, quarantined).
    void setStatusObserver(std::function<void(const std::string& id)> observer);

    // Where an extension whose runner has item decorations gets them applied to the bar's items:
    // once its runner is set up and names some, one decoration of the bar's, "<id>.runner",
    // stands for them all; it is withdrawn with the extension's items. Held weakly; none at
    // first, and then the extensions' decorations stay in their runners.
    void setDecorationHost(std::weak_ptr<ResolutionHosting> decorations);
    // The identifier of the bar's decoration that stands for an extension's runner decorations.
    static std::string decorationID(const std::string& id) { return id + ".runner"; }

    RunnerExtensionHost(std::shared_ptr<QuarantineLedger> ledger,
                        std::shared_ptr<SourceRegistration> sources, platform::Executor& executor,
                        ProcessFactory processes, ProcessEnder ender);
    ~RunnerExtensionHost() override;
    RunnerExtensionHost(const RunnerExtensionHost&) = delete;
    RunnerExtensionHost& operator=(const RunnerExtensionHost&) = delete;

private:
    class SettingUpFactory;
    class SupervisedTransport;
    class RunnerDecorations;
    struct Hosted {
        std::filesystem::path image;
        // The bytes checked, which every runner of the extension loads: a file changed after
        // the check never reaches a runner.
        std::shared_ptr<const platform::SealedImage> sealed;
        std::shared_ptr<platform::Disposable> registration;
        ActivationStatus status = ActivationStatus::inactive();
        // The supervised transport the item source and the decorations share.
        std::shared_ptr<RunnerTransport> transport;
        std::shared_ptr<platform::Disposable> decorations;
        // Whether a runner was asked for the extension's decorations since it was hosted.
        bool askedDecorations = false;
    };

    // Sends the set-up to a new runner and records its answer, if the host is still there.
    static platform::Task<bool> setUp(std::weak_ptr<RunnerExtensionHost> host,
                                      std::shared_ptr<RunnerProcessTransport> transport,
                                      std::string id, std::string image);
    void setUpAnswered(const std::string& id, bool loaded);
    // After a failure was charged: withdraws the extension once the ledger quarantines it.
    void checkQuarantine(const std::string& id);
    void notify(const std::string& id);
    // Asks the extension's runner which decorations it has, and registers their stand-in.
    static platform::Task<void> askDecorations(std::weak_ptr<RunnerExtensionHost> host,
                                               std::string id);
    // Withdraws the extension's items and its decorations' stand-in, if registered.
    static void withdraw(Hosted& hosted);

    std::shared_ptr<QuarantineLedger> ledger_;
    std::shared_ptr<SourceRegistration> sources_;
    platform::Executor* executor_;
    ProcessFactory processes_;
    ProcessEnder ender_;
    std::shared_ptr<RunnerSupervisor> supervisor_;
    std::map<std::string, Hosted> hosted_;
    std::function<void(const std::string&)> statusObserver_;
    std::weak_ptr<ResolutionHosting> decorationHost_;
};

} // namespace vorlane
