// The Trash as the trash source reaches it, and the two services a drop on the Trash uses to
// close dropped windows and eject dropped volumes.
#pragma once

#include "Engine/Model/HostServiceKeys.h"
#include "Engine/Model/ItemIdentity.h"
#include "Platform/Lifetime/Disposable.h"
#include "Platform/Scheduling/Task.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vorlane {

// Main thread; nothing fails.
class TrashService {
public:
    static constexpr std::string_view serviceKey = HostServiceKeys::trashService;

    virtual ~TrashService() = default;

    // Whether the Trash holds nothing the user would see.
    virtual bool isEmpty() const = 0;
    // Moves each file (absolute paths) to the Trash.
    virtual platform::Task<void> trash(std::vector<std::string> paths) = 0;
    // Deletes everything in the Trash.
    virtual platform::Task<void> empty() = 0;
    // Shows the Trash in the file manager.
    virtual void open() = 0;
    // Calls `handler` whenever the Trash's contents may have changed, until the token is
    // disposed.
    virtual std::shared_ptr<platform::Disposable> onChange(std::function<void()> handler) = 0;
};

// Closes the window an identity names; an identity that names no window is ignored.
class WindowCloser {
public:
    static constexpr std::string_view serviceKey = HostServiceKeys::windowCloser;

    virtual ~WindowCloser() = default;
    virtual platform::Task<void> close(ItemIdentity identity) = 0;
};

// What ejecting an identity came to.
class VolumeEjectOutcome {
public:
    struct Refused {
        std::string reason; // readable
        bool operator==(const Refused&) const = default;
    };
    struct NotApplicable {
        bool operator==(const NotApplicable&) const = default;
    };
    struct Ejected {
        bool operator==(const Ejected&) const = default;
    };
    using Case = std::variant<Refused, NotApplicable, Ejected>;

    // The identity named a volume and the eject failed.
    static VolumeEjectOutcome refused(std::string reason) {
        return VolumeEjectOutcome(Refused{std::move(reason)});
    }
    // The identity names no volume; nothing was attempted.
    static VolumeEjectOutcome notApplicable() { return VolumeEjectOutcome(NotApplicable{}); }
    static VolumeEjectOutcome ejected() { return VolumeEjectOutcome(Ejected{}); }

    const Case& value() const { return case_; }
    template <class C> const C* as() const { return std::get_if<C>(&case_); }
    bool operator==(const VolumeEjectOutcome&) const = default;

private:
    explicit VolumeEjectOutcome(Case value) : case_(std::move(value)) {}
    Case case_;
};

// Ejects the volume an identity names; notApplicable, without side effects, for any other.
class VolumeEjecter {
public:
    static constexpr std::string_view serviceKey = HostServiceKeys::volumeEjecter;

    virtual ~VolumeEjecter() = default;
    virtual platform::Task<VolumeEjectOutcome> eject(ItemIdentity identity) = 0;
};

} // namespace vorlane
