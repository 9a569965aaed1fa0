// The composed policy texts.
#include "Hosting/Canvas/CanvasContentSecurityPolicy.h"

namespace vorlane::CanvasContentSecurityPolicy {

// The hash lands inside the quoted sha256 source, so it must come without prefix or quotes. With
// no 'unsafe-inline' for scripts, any inline script of another hash is refused.
std::string wrapperValue(std::string_view scriptHash) {
    std::string text = "default-src 'none'; connect-src 'none'; script-src 'sha256-";
    text += scriptHash;
    text += "'; ";
    text += "style-src vorlane-asset: 'unsafe-inline'; img-src vorlane-asset: data:; ";
    text += "media-src vorlane-asset:; font-src vorlane-asset: data:; ";
    text += "object-src 'none'; frame-src 'none'; worker-src 'none'; base-uri 'none'; ";
    text += "form-action 'none'";
    return text;
}

std::string metaTagFor(std::string_view policy) {
    std::string tag = "<meta http-equiv=\"Content-Security-Policy\" content=\"";
    for (const char c : policy) {
        // Replacements go to a separate text, so the ampersands they bring in are not escaped
        // again. Single quotes pass unchanged, as the attribute is delimited by double ones.
        switch (c) {
        case '&':
            tag += "&amp;";
            break;
        case '"':
            tag += "&quot;";
            break;
        case '<':
            tag += "&lt;";
            break;
        case '>':
            tag += "&gt;";
            break;
        default:
            tag += c;
        }
    }
    tag += "\">";
    return tag;
}

} // namespace vorlane::CanvasContentSecurityPolicy
