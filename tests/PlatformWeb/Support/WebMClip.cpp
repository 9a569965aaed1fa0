// The clip is recorded from a canvas the page draws on a timer, through the engine's media
// recorder, and comes back to the host as Base64 text in a page slot polled through the view.
#include "tests/PlatformWeb/Support/WebMClip.h"

#include "Platform/Crypto/Base64.h"
#include "Platform/Crypto/Sha256.h"
#include "Platform/Web/WebCanvasView.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

namespace vorlane::platform::testing {

bool pumpEventsUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

namespace {

using namespace std::chrono_literals;

// The page's recorder. Frames are drawn on a timer rather than on animation frames, so the
// recording keeps its pace whatever the page's painting does; the outcome lands in one slot.
constexpr const char* recorderPage = R"html(<!doctype html><html><head><meta charset="utf-8">
</head><body style="margin:0;background:#000"><script>
window.__vorlaneClipOutcome = null;
window.__vorlaneRecordClip = function (width, height, lengthMs, type, ground) {
  function finish(outcome) { window.__vorlaneClipOutcome = outcome; }
  try {
    if (typeof MediaRecorder === 'undefined') { finish({ error: 'no media recorder' }); return; }
    if (!MediaRecorder.isTypeSupported(type)) {
      finish({ error: 'the recorder does not write ' + type });
      return;
    }
    var canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    document.body.appendChild(canvas);
    var context = canvas.getContext('2d');
    var start = performance.now();
    function draw() {
      var t = (performance.now() - start) / 1000;
      context.fillStyle = 'rgb(' + ground.join(',') + ')';
      context.fillRect(0, 0, width, height);
      var barWidth = Math.max(1, Math.round(width / 4));
      var x = Math.round(((t * 0.8) % 1) * (width - barWidth));
      // From red through green to blue and back to red at once, never through magenta.
      context.fillStyle = 'hsl(' + Math.round((t * 120) % 240) + ',90%,55%)';
      context.fillRect(x, 0, barWidth, height);
    }
    draw();
    var stream = canvas.captureStream(30);
    var recorder = new MediaRecorder(stream, { mimeType: type, videoBitsPerSecond: 400000 });
    var chunks = [];
    recorder.ondataavailable = function (event) {
      if (event.data && event.data.size > 0) { chunks.push(event.data); }
    };
    recorder.onerror = function (event) { finish({ error: 'recorder: ' + String(event.error) }); };
    recorder.onstop = function () {
      new Blob(chunks, { type: type }).arrayBuffer().then(function (buffer) {
        var bytes = new Uint8Array(buffer);
        var text = '';
        for (var at = 0; at < bytes.length; at += 0x8000) {
          text += String.fromCharCode.apply(null, bytes.subarray(at, at + 0x8000));
        }
        finish({ base64: btoa(text) });
      }, function (error) { finish({ error: 'reading the recording: ' + String(error) }); });
    };
    var timer = setInterval(draw, 1000 / 30);
    recorder.start(250);
    setTimeout(function () {
      clearInterval(timer);
      recorder.stop();
    }, lengthMs);
  } catch (error) {
    finish({ error: String(error) });
  }
};
</script></body></html>)html";

// An EBML variable-length integer at `at`: its length in bytes, and its value without the
// length marker.
struct VariableInteger {
    int length = 0;
    std::uint64_t value = 0;
};

std::optional<VariableInteger> readVariableInteger(const std::string& bytes, std::size_t at) {
    if (at >= bytes.size() || bytes[at] == 0) {
        return std::nullopt;
    }
    const auto first = static_cast<std::uint8_t>(bytes[at]);
    const int length = std::countl_zero(first) + 1;
    if (at + std::size_t(length) > bytes.size()) {
        return std::nullopt;
    }
    std::uint64_t value = first & (0xFFu >> length);
    for (int i = 1; i < length; ++i) {
        value = (value << 8) | static_cast<std::uint8_t>(bytes[at + std::size_t(i)]);
    }
    return VariableInteger{length, value};
}

bool isOpenEnded(const VariableInteger& size) {
    return size.value == (std::uint64_t{1} << (7 * size.length)) - 1;
}

// Gives an open-ended Segment the size up to the end of the file, written in the same number of
// bytes. False when the file does not start with an EBML header and a Segment.
bool closeSegment(std::string& bytes) {
    const std::string header("\x1A\x45\xDF\xA3", 4);
    const std::string segment("\x18\x53\x80\x67", 4);
    if (bytes.compare(0, header.size(), header) != 0) {
        return false;
    }
    const auto headerSize = readVariableInteger(bytes, header.size());
    if (!headerSize || isOpenEnded(*headerSize)) {
        return false;
    }
    const std::size_t segmentAt =
        header.size() + std::size_t(headerSize->length) + std::size_t(headerSize->value);
    if (bytes.compare(segmentAt, segment.size(), segment) != 0) {
        return false;
    }
    const std::size_t sizeAt = segmentAt + segment.size();
    const auto size = readVariableInteger(bytes, sizeAt);
    if (!size) {
        return false;
    }
    if (!isOpenEnded(*size)) {
        return true;
    }
    const std::uint64_t payload = bytes.size() - (sizeAt + std::size_t(size->length));
    if (payload >= (std::uint64_t{1} << (7 * size->length)) - 1) {
        return false;
    }
    std::uint64_t value = payload | (std::uint64_t{1} << (7 * size->length));
    for (int i = size->length - 1; i >= 0; --i) {
        bytes[sizeAt + std::size_t(i)] = static_cast<char>(value & 0xFF);
        value >>= 8;
    }
    return true;
}

std::optional<nlohmann::json> evaluatedJson(WebCanvasView& view, const std::string& expression,
                                            std::chrono::milliseconds limit) {
    std::optional<WebScriptResult> result;
    view.evaluate(expression, [&result](WebScriptResult answer) { result = std::move(answer); });
    if (!pumpEventsUntil([&] { return result.has_value(); }, limit) ||
        result->outcome != WebScriptResult::Outcome::value) {
        return std::nullopt;
    }
    auto parsed = nlohmann::json::parse(result->valueJson, nullptr, false);
    if (parsed.is_discarded()) {
        return std::nullopt;
    }
    return parsed;
}

std::optional<std::filesystem::path> refused(const std::string& reason) {
    std::cerr << "recordWebMClip: " << reason << "\n";
    return std::nullopt;
}

} // namespace

std::optional<std::filesystem::path> recordWebMClip(const std::filesystem::path& folder,
                                                    const WebMClipRecording& recording) {
    const auto deadline = std::chrono::steady_clock::now() + recording.timeLimit;
    const auto left = [deadline] {
        return std::max(0ms, std::chrono::duration_cast<std::chrono::milliseconds>(
                                 deadline - std::chrono::steady_clock::now()));
    };
    WebCanvasConfiguration configuration;
    configuration.scheme = "vorlane-asset";
    const auto view = WebCanvasView::make(std::move(configuration));
    view->setCanvasSize({double(recording.width), double(recording.height)}, 1.0);
    view->loadHtml(recorderPage, "vorlane-asset://clip-recorder/");
    if (!pumpEventsUntil([&] { return !view->isLoading(); }, left())) {
        return refused("the recorder page did not load");
    }
    const nlohmann::json arguments = {
        recording.width, recording.height, recording.length.count(), recording.mimeType,
        nlohmann::json::array({clipGroundRed, clipGroundGreen, clipGroundBlue})};
    std::optional<WebScriptResult> started;
    view->callFunction("__vorlaneRecordClip", arguments.dump(),
                       [&started](WebScriptResult result) { started = std::move(result); });
    if (!pumpEventsUntil([&] { return started.has_value(); }, left()) ||
        started->outcome != WebScriptResult::Outcome::value) {
        return refused("the recording did not start" +
                       (started ? ": " + started->error : std::string()));
    }
    std::optional<nlohmann::json> outcome;
    const bool settled = pumpEventsUntil(
        [&] {
            outcome = evaluatedJson(*view, "window.__vorlaneClipOutcome", left());
            return outcome && outcome->is_object();
        },
        left());
    if (!settled) {
        return refused("the recording did not finish in time");
    }
    if (outcome->contains("error")) {
        return refused(outcome->at("error").get<std::string>());
    }
    const auto decoded = base64Decode(outcome->value("base64", std::string()));
    if (!decoded || decoded->empty()) {
        return refused("the recording came back empty");
    }
    std::string bytes(decoded->begin(), decoded->end());
    if (!closeSegment(bytes)) {
        return refused("the recording is no WebM file");
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path file = folder / sha256Hex(bytes);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    if (!out) {
        std::filesystem::remove(file, error);
        return refused("could not write " + file.string());
    }
    return file;
}

} // namespace vorlane::platform::testing
