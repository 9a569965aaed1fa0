// The content security policies of the media canvas: the strictest for the program's own canvas
// pages, a looser one for what a person picked (their page may animate itself but reach
// nothing), and the media wrapper's, which admits its one script by hash. None allows a network
// connection, a plug-in, a worker, a base change or a form.
#pragma once

#include <string>
#include <string_view>

namespace vorlane::CanvasContentSecurityPolicy {

inline constexpr std::string_view value =
    "default-src 'none'; connect-src 'none'; script-src 'none'; style-src vorlane-asset:; "
    "img-src vorlane-asset:; media-src vorlane-asset:; font-src vorlane-asset:; "
    "object-src 'none'; frame-src vorlane-asset:; worker-src 'none'; base-uri 'none'; "
    "form-action 'none'";

inline constexpr std::string_view metaTag =
    "<meta http-equiv=\"Content-Security-Policy\" content=\""
    "default-src 'none'; connect-src 'none'; script-src 'none'; style-src vorlane-asset:; "
    "img-src vorlane-asset:; media-src vorlane-asset:; font-src vorlane-asset:; "
    "object-src 'none'; frame-src vorlane-asset:; worker-src 'none'; base-uri 'none'; "
    "form-action 'none'\">";

inline constexpr std::string_view personSuppliedValue =
    "default-src 'none'; connect-src 'none'; script-src 'unsafe-inline'; "
    "style-src vorlane-asset: 'unsafe-inline'; img-src vorlane-asset: data:; "
    "media-src vorlane-asset:; font-src vorlane-asset: data:; object-src 'none'; "
    "frame-src 'none'; worker-src 'none'; base-uri 'none'; form-action 'none'";

// `scriptHash` is the Base64 text of the script's SHA-256 digest.
std::string wrapperValue(std::string_view scriptHash);

// A policy as a meta element, for an engine that cannot send the policy as a response header
// (the page carries it instead, which also bars WebSocket connections). The policies above hold
// nothing to escape; any other text has its ampersands, quotes and angle brackets escaped.
std::string metaTagFor(std::string_view policy);

} // namespace vorlane::CanvasContentSecurityPolicy
