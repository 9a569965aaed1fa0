// The wrapper page's markup and script.
#include "Hosting/Canvas/MediaWrapperDocument.h"

#include "Hosting/Canvas/CanvasContentSecurityPolicy.h"
#include "Platform/Crypto/Base64.h"
#include "Platform/Crypto/Sha256.h"
#include "Platform/Faults/PlantedFault.h"

namespace vorlane::MediaWrapperDocument {

namespace {

// Page script that shows one picture or video and holds it still on request. The window setters
// each store a value and rerun applyPlayback(), so they may come in any order; until a kind is
// given, the page acts as for a picture. A percent of 50 gives speed 0.5, 250 is capped at 1, and
// 0, a negative or a non-number gives 0, which holds the media as concealment does. A held video
// is paused; a held picture that isn't repeated is swapped for a canvas copy. paintStep() first
// cancels any pending frame request, so repeated calls never stack up loops.
constexpr std::string_view scriptText = R"JS((function () {
  "use strict";
  var image = document.getElementById("vorlane-wrapped-image");
  var video = document.getElementById("vorlane-wrapped-video");
  var paint = document.getElementById("vorlane-wrapped-paint");
  var kind = "";
  var repeats = false;
  var frameLoop = null;
  var frameWatch = null;
  var speed = 1;
  var concealed = false;

  function fill(element) {
    if (!element) { return; }
    var style = element.style;
    style.margin = "0";
    style.padding = "0";
    style.width = "100%";
    style.height = "100%";
    style.overflow = "hidden";
  }
  function place(element) {
    if (!element) { return; }
    var style = element.style;
    style.position = "absolute";
    style.left = "0";
    style.top = "0";
    style.width = "100%";
    style.height = "100%";
    style.objectFit = "fill";
  }
  function show(element, shown) {
    if (element) { element.style.display = shown ? "block" : "none"; }
  }
  function held() {
    return concealed || !(speed > 0);
  }
  function stopFrameLoop() {
    if (frameLoop !== null) {
      window.cancelAnimationFrame(frameLoop);
      frameLoop = null;
    }
    if (frameWatch !== null) {
      try { video.cancelVideoFrameCallback(frameWatch); } catch (error) {}
      frameWatch = null;
    }
  }
  function paintTiledFrame() {
    try {
      if (!video || !paint || !video.videoWidth || !video.videoHeight) { return false; }
      // A canvas given its size again is cleared and made anew, a change of its own.
      var width = Math.max(1, Math.round(window.innerWidth));
      var height = Math.max(1, Math.round(window.innerHeight));
      if (paint.width !== width) { paint.width = width; }
      if (paint.height !== height) { paint.height = height; }
      var context = paint.getContext("2d");
      if (!context) { return false; }
      var pattern = context.createPattern(video, "repeat");
      if (!pattern) { return false; }
      context.clearRect(0, 0, paint.width, paint.height);
      context.fillStyle = pattern;
      context.fillRect(0, 0, paint.width, paint.height);
      return true;
    } catch (error) {
      return false;
    }
  }
  // The tiles change only when the video shows its next frame: where the engine tells of each
  // one, they are drawn again for it alone, at the clip's own rate. An animation frame each
  // display frame would have the engine run, draw and composite the whole page at the screen's
  // rate (several times a clip's) to repeat the same picture.
  function startFrameLoop() {
    if (video && typeof video.requestVideoFrameCallback === "function") {
      var presented = function () {
        frameWatch = video.requestVideoFrameCallback(presented);
        paintTiledFrame();
      };
      frameWatch = video.requestVideoFrameCallback(presented);
      return;
    }
    function frame() {
      frameLoop = window.requestAnimationFrame(frame);
      paintTiledFrame();
    }
    frameLoop = window.requestAnimationFrame(frame);
  }
  function runVideoClock() {
    if (kind !== "video" || !video) { return; }
    if (held()) {
      if (!video.paused) { video.pause(); }
      return;
    }
    video.playbackRate = speed;
    if (video.paused) {
      try {
        var started = video.play();
        if (started && typeof started.catch === "function") { started.catch(function () {}); }
      } catch (error) {}
    }
  }
  function paintStep() {
    stopFrameLoop();
    if (kind === "video") {
      if (!repeats) {
        show(paint, false);
        show(video, true);
        return;
      }
      var tiled = paintTiledFrame();
      show(paint, tiled);
      show(video, !tiled);
      if (!held()) { startFrameLoop(); }
      return;
    }
    if (repeats || !held() || !image || !image.naturalWidth) {
      show(paint, false);
      show(image, !repeats);
      return;
    }
    if (!paint) { return; }
    paint.width = image.naturalWidth;
    paint.height = image.naturalHeight;
    var context = paint.getContext("2d");
    if (!context) { return; }
    context.clearRect(0, 0, paint.width, paint.height);
    context.drawImage(image, 0, 0);
    show(image, false);
    show(paint, true);
  }
  function applyPlayback() {
    try {
      runVideoClock();
      paintStep();
    } catch (error) {}
  }
  function applyRepeat() {
    var body = document.body;
    if (!body) { return; }
    if (repeats && kind !== "video") {
      body.style.backgroundImage = "url(?bytes)";
      body.style.backgroundRepeat = "repeat";
      body.style.backgroundSize = "auto";
    } else {
      body.style.backgroundImage = "none";
    }
  }

  fill(document.documentElement);
  fill(document.body);
  if (document.body) { document.body.style.background = "transparent"; }
  place(image);
  place(video);
  place(paint);
  if (paint) { paint.style.zIndex = "1"; }

  window.__vorlaneWrapped = function (newKind) {
    try {
      kind = String(newKind);
      var shown = kind === "video" ? video : image;
      var hidden = kind === "video" ? image : video;
      if (shown && !shown.getAttribute("src")) { shown.setAttribute("src", "?bytes"); }
      show(shown, true);
      show(hidden, false);
      applyRepeat();
      applyPlayback();
    } catch (error) {}
  };
  window.__vorlaneWrappedRepeat = function (repeat) {
    try {
      repeats = !!repeat;
      applyRepeat();
      applyPlayback();
    } catch (error) {}
  };
  window.__vorlaneWrappedPlayback = function (percent, isConcealed) {
    try {
      var fraction = Number(percent) / 100;
      speed = fraction > 0 ? Math.min(fraction, 1) : 0;
      concealed = !!isConcealed;
      applyPlayback();
    } catch (error) {}
  };
  window.__vorlaneWrappedSize = function () {
    try {
      if (kind === "video") {
        return { width: (video && video.videoWidth) || 0, height: (video && video.videoHeight) || 0 };
      }
      return { width: (image && image.naturalWidth) || 0, height: (image && image.naturalHeight) || 0 };
    } catch (error) {
      return { width: 0, height: 0 };
    }
  };

  if (image) { image.addEventListener("load", applyPlayback); }
  if (video) { video.addEventListener("loadeddata", applyPlayback); }
  window.addEventListener("resize", applyPlayback);
})();)JS";

// The doctype keeps the engine out of quirks mode, where percentage heights and body sizing follow
// other rules; the script sizes the root, the body and the media by percentages.
constexpr std::string_view headStart = "<!doctype html><html><head>";
// Comes ahead of whatever page() adds to the head, because an engine looks for the charset only
// near the start of a document; a long policy placed first could push it out of reach.
constexpr std::string_view charsetTag = "<meta charset=\"utf-8\">";

// Joins the markup around script(). extraHead goes in unescaped, so it must be finished head
// markup, or empty for none. It lands before the script because a policy given in a meta tag
// governs only what follows it. The script element comes last in the body, so its getElementById
// calls find the picture, video and canvas already parsed.
std::string page(std::string_view extraHead) {
    std::string text(headStart);
    text += charsetTag;
    text += extraHead;
    text += "</head><body><img id=\"vorlane-wrapped-image\" alt=\"\">"
            "<video id=\"vorlane-wrapped-video\" muted loop playsinline autoplay></video>"
            "<canvas id=\"vorlane-wrapped-paint\"></canvas><script>";
    // Nothing may stand between the script tags but this text: scriptHash() covers exactly these
    // characters, and one added space or newline would give another hash, so a policy listing the
    // old one would block the script. For the same reason the text must never contain a closing
    // script tag, which would end the element early.
    text += script();
    text += "</script></body></html>";
    return text;
}

} // namespace

// The one source for both the page and its hash, so an edit to the script changes the two
// together. The string is made on the first call and the reference stays good until the program
// shuts down.
const std::string& script() {
    static const std::string text(scriptText);
    return text;
}

// The page with no policy tag in it. It is the same on each call, so it is built once and handed
// out by reference.
const std::string& html() {
    static const std::string text = page("");
    return text;
}

// Base64 of the script's SHA-256 digest: 32 bytes become 44 characters, the last one "=". The
// "sha256-" prefix and the quotes that a policy source needs aren't part of the result.
std::string scriptHash() {
    const auto digest = platform::sha256(script());
    return platform::base64Encode(digest);
}

// Works out the policy value anew on each call, so the planted fault is asked about every time.
// When planted, it replaces the whole value, not just the script source.
std::string policy() {
    if (platform::plantedFault(policyAllowsInlineScriptFault)) {
        // A listed hash would make the engine ignore 'unsafe-inline', so the hash goes too.
        return "script-src 'unsafe-inline'";
    }
    return CanvasContentSecurityPolicy::wrapperValue(scriptHash());
}

// Builds a new page each time instead of reusing html(), since the tag has to sit inside the head
// and policy() may differ between calls. The script is the same text in both pages, so one hash
// fits either.
std::string htmlCarryingPolicy() {
    return page(CanvasContentSecurityPolicy::metaTagFor(policy()));
}

} // namespace vorlane::MediaWrapperDocument
