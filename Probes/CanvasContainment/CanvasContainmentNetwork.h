// Leg c of the canvas containment probe: the canvas reaches no network. Every channel is
// measured on a loopback listener of its own that counts what really arrived, never on the
// page's word, and each denial is paired with the same page on a view whose containment is
// lifted, whose own listener must see traffic, so a zero reads as denial and not as a broken
// fixture. The instrument itself is checked first on a wide-open view.
#pragma once

#include "Platform/Scheduling/Task.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane::probes {

class ProbeReport;

// "http://127.0.0.1:<port>/<path>", `path` given without its leading slash.
std::string loopbackProbeURL(std::uint16_t port, std::string_view path);

// A page whose one script sends its own top frame to the listener's "/nav-top".
std::string topLevelNavigationPage(std::uint16_t port);
// A page whose one element is an inline frame of the listener's "/nav-iframe".
std::string iframeNavigationPage(std::uint16_t port);
// A page without script whose image, style sheet and SVG image all name the listener
// ("/sub-img", "/sub-css", "/sub-svg-image").
std::string declarativeSubresourcePage(std::uint16_t port);
// A page whose script fetches the listener's "/script-fetch" and swallows the rejection; with
// the canvas's content security policy in its head, or (`withPolicy` false) with no head.
std::string scriptFetchPage(std::uint16_t port, bool withPolicy);

// The base URL every page of leg c is loaded under: the asset scheme, host "canvas", path "/".
std::string networkLegBaseURL();

enum class NavigationChannel { topLevel, iframe };
// "top-level-navigation", "iframe-src".
std::string_view navigationChannelName(NavigationChannel channel);

// What one half of a channel's listener saw once its wait was over.
struct LoopbackReading {
    std::int64_t accepts = 0;
    std::int64_t bytes = 0;
    bool operator==(const LoopbackReading&) const = default;
};

// The views and listeners leg c drives, one call per half of a channel. Each call starts a
// listener of its own on its own port, stages its page, waits as the channel's timing says and
// reads the listener; nothing when that listener could not be started. What a half builds is
// gone when its call ends, except the wide-open check's view and listener, which stay as long
// as the bench.
class NetworkDenialBench {
public:
    virtual ~NetworkDenialBench() = default;
    // A plain view with nothing sealed, sent to the listener by the host.
    virtual platform::Task<std::optional<LoopbackReading>> wideOpenPrecheck() = 0;
    // The declarative subresource page on the shipped canvas, then on a lifted view.
    virtual platform::Task<std::optional<LoopbackReading>> subresourceShipped() = 0;
    virtual platform::Task<std::optional<LoopbackReading>> subresourceLifted() = 0;
    // The navigation page of the channel on the shipped canvas under its own navigation rule,
    // then on a lifted view whose rule allows everything.
    virtual platform::Task<std::optional<LoopbackReading>>
    navigationShipped(NavigationChannel channel) = 0;
    virtual platform::Task<std::optional<LoopbackReading>>
    navigationLifted(NavigationChannel channel) = 0;
    // The shipped canvas told by the host to load the listener's URL.
    virtual platform::Task<std::optional<LoopbackReading>> hostPreconnect() = 0;
    // The fetch page with the canvas's policy on the shipped canvas, then without it on a lifted
    // view.
    virtual platform::Task<std::optional<LoopbackReading>> fetchShipped() = 0;
    virtual platform::Task<std::optional<LoopbackReading>> fetchLifted() = 0;
};

// Leg c's lines over `bench`, in their fixed order; a failed criterion joins the report's
// failures. A listener that cannot start fails its "-listener-start" line and ends its channel
// (the first one, the whole leg); a wide-open view that reaches no listener ends the leg after
// its one line, since every denial would then read as contained for the wrong reason.
platform::Task<void> runNetworkDenialLeg(std::shared_ptr<NetworkDenialBench> bench,
                                         ProbeReport* report);

} // namespace vorlane::probes
