/*
 * Builds the texts a canvas works with: three small documents, the one script written for all of
 * them, and the watchdog's notices. The documents carry the strict policy and at most a few
 * elements, but no script; the script finds those elements by their ids and so adapts to the page
 * it runs in. The host then drives the page through the functions the script puts on window and
 * reads the flags it leaves there. Documents and script are composed on first use and kept, so a
 * planted fault must be on before the script is first asked for.
 */
#include "Hosting/Canvas/CanvasPages.h"

#include "Hosting/Canvas/CanvasContentSecurityPolicy.h"
#include "Platform/Faults/PlantedFault.h"

namespace vorlane {

namespace {

// Puts a body into the frame all three documents share. The policy's meta element stands in the
// head because a policy delivered that way governs only what the parser meets after it. The body
// is joined in as it is, without escaping, so only fixed markup like that of the callers below
// belongs here. An empty body is fine and gives a page with nothing in it.
std::string page(std::string_view body) {
    return "<!doctype html><html><head><meta charset=\"utf-8\">" +
           std::string(CanvasContentSecurityPolicy::metaTag) + "</head><body>" + std::string(body) +
           "</body></html>";
}

// The page script. Every call into a framed document goes through safely(), so an error there
// never stops the page; a refused asset fires neither load nor error on the frame, so the grace
// timer is the only failure signal a picked web page gives.
constexpr std::string_view scriptText = R"js((function () {
  'use strict';
  var documentQuery = 'document';
  var loadGraceMs = 1500;
  var settleRedraws = 24;
  var settleIntervalMs = 50;
  var lastMedia = null;
  var speedFraction = 1;
  var concealed = false;
  var framedSource = null;
  var framedSourceLoaded = false;
  var framedSourceKind = null;
  var lastTile = false;
  var smilClock = null;
  var shader = {
    push: null, gl: null, program: null, failed: false, unsupported: false, animating: false,
    start: null, frame: null, source: null, elapsed: 0, resumeFrom: 0
  };
  var lastPointer = null;
  var watchdogCount = 0;
  var watchdogFrame = null;
  // The frames a reading needs to see, as the last reading asked; null counts every frame.
  var watchdogWanted = null;
  var moving = false;

  window.__vorlanePageFailed = false;
  window.__vorlaneShaderFailed = false;
  window.__vorlaneShaderUnsupported = false;
  window.__vorlaneShaderLastTime = 0;
  window.__vorlaneMoving = false;

  function safely(work) {
    try { return work(); } catch (e) { return undefined; }
  }
  function channel(value) {
    var v = Number(value);
    if (!(v >= 0)) { v = 0; }
    if (v > 1) { v = 1; }
    return Math.round(v * 255);
  }
  function cssColor(r, g, b, a) {
    return 'rgba(' + channel(r) + ',' + channel(g) + ',' + channel(b) + ',' + a + ')';
  }
  function frameElement() { return document.getElementById('vorlane-media-frame'); }
  function clipElement() { return document.getElementById('vorlane-media-frame-clip'); }
  function framedWindow() {
    var frame = frameElement();
    return frame ? safely(function () { return frame.contentWindow; }) : null;
  }
  function framedDocument() {
    var frame = frameElement();
    return frame ? safely(function () { return frame.contentDocument; }) || null : null;
  }
  function holdsWrapper() {
    return framedSource !== null && framedSource.slice(-(documentQuery.length + 1)) === '?' + documentQuery;
  }
  function reachableWrapper() {
    if (!holdsWrapper()) { return null; }
    var w = framedWindow();
    return w && safely(function () { return typeof w.__vorlaneWrapped === 'function'; }) ? w : null;
  }
  function vectorRoot() {
    var d = framedDocument();
    if (!d) { return null; }
    var root = safely(function () { return d.documentElement; });
    return root && String(root.nodeName).toLowerCase() === 'svg' ? root : null;
  }
  function isPersonAuthored(kind) { return kind === 'html' || kind === 'svg'; }
  function hasPictureForm(kind) { return kind !== 'html'; }
  function target(media, tile) {
    var wrapped = !isPersonAuthored(media.kind) || (tile && hasPictureForm(media.kind));
    if (wrapped) {
      return { url: media.url + '?' + documentQuery, sandbox: 'allow-scripts allow-same-origin' };
    }
    return { url: media.url, sandbox: media.kind === 'html' ? 'allow-scripts' : 'allow-same-origin' };
  }
  function stopSmilClock() {
    if (smilClock !== null) {
      cancelAnimationFrame(smilClock.frame);
      smilClock = null;
    }
  }
  function holdOutgoing() {
    var wrapper = reachableWrapper();
    if (wrapper) { safely(function () { wrapper.__vorlaneWrappedPlayback(0, true); }); }
    var d = framedDocument();
    if (d) {
      safely(function () {
        d.getAnimations().forEach(function (animation) { animation.pause(); });
      });
    }
    stopSmilClock();
  }
  function pointFrame() {
    var frame = frameElement();
    if (!frame || lastMedia === null) { return; }
    var next = target(lastMedia, lastTile);
    if (next.url === framedSource) { return; }
    holdOutgoing();
    framedSource = next.url;
    framedSourceLoaded = false;
    framedSourceKind = lastMedia.kind;
    window.__vorlanePageFailed = false;
    frame.setAttribute('sandbox', next.sandbox);
    frame.setAttribute('src', next.url);
    var requested = next.url;
    setTimeout(function () {
      if (framedSource === requested && !framedSourceLoaded) {
        if (framedSourceKind === 'html') { window.__vorlanePageFailed = true; }
        drawMedia();
      }
    }, loadGraceMs);
  }
  function intrinsicSize(width, height) {
    if (!framedSourceLoaded) { return { w: 0, h: 0 }; }
    var wrapper = reachableWrapper();
    if (wrapper) {
      var size = safely(function () { return wrapper.__vorlaneWrappedSize(); });
      if (size && size.width > 0 && size.height > 0) { return { w: size.width, h: size.height }; }
      return { w: 0, h: 0 };
    }
    if (holdsWrapper()) { return { w: 0, h: 0 }; }
    var root = vectorRoot();
    if (root) {
      var box = safely(function () { return root.viewBox.baseVal; });
      if (box && box.width > 0 && box.height > 0) { return { w: box.width, h: box.height }; }
      var declared = safely(function () {
        return { w: root.width.baseVal.value, h: root.height.baseVal.value };
      });
      if (declared && declared.w > 0 && declared.h > 0) { return declared; }
      return { w: 0, h: 0 };
    }
    if (framedDocument()) { return { w: 0, h: 0 }; }
    return { w: width, h: height };
  }
  function drawMedia() {
    var clip = clipElement();
    var frame = frameElement();
    if (!clip || !frame || lastMedia === null) { return; }
    var wrapper = framedSourceLoaded ? reachableWrapper() : null;
    if (wrapper) { safely(function () { wrapper.__vorlaneWrapped(lastMedia.kind); }); }
    document.body.style.backgroundColor = lastMedia.floor;
    clip.style.position = 'absolute';
    clip.style.left = '0px';
    clip.style.top = '0px';
    clip.style.width = '100%';
    clip.style.height = '100%';
    clip.style.overflow = 'hidden';
    var W = window.innerWidth;
    var H = window.innerHeight;
    var size = intrinsicSize(W, H);
    if (!(size.w > 0 && size.h > 0)) {
      clip.style.display = 'none';
      return;
    }
    clip.style.display = 'block';
    var box = { x: 0, y: 0, w: W, h: H };
    var tile = false;
    if (lastMedia.fill === 'stretch') {
      box = { x: 0, y: 0, w: W, h: H };
    } else if (lastMedia.fill === 'tile') {
      tile = true;
    } else {
      var scale = lastMedia.fill === 'fill' ? Math.max(W / size.w, H / size.h)
                                            : Math.min(W / size.w, H / size.h);
      var w = size.w * scale;
      var h = size.h * scale;
      box = { x: (W - w) / 2, y: (H - h) / 2, w: w, h: h };
    }
    lastTile = tile;
    pointFrame();
    frame.style.position = 'absolute';
    frame.style.left = box.x + 'px';
    frame.style.top = box.y + 'px';
    frame.style.width = box.w + 'px';
    frame.style.height = box.h + 'px';
    frame.style.border = '0';
    frame.style.background = 'transparent';
    var root = vectorRoot();
    if (root) {
      safely(function () {
        root.setAttribute('width', '100%');
        root.setAttribute('height', '100%');
        root.setAttribute('preserveAspectRatio', 'none');
      });
    }
    var repeating = reachableWrapper();
    if (repeating) { safely(function () { repeating.__vorlaneWrappedRepeat(tile); }); }
  }
  function applyPlayback() {
    var held = concealed || speedFraction <= 0;
    var wrapper = reachableWrapper();
    if (wrapper) {
      safely(function () { wrapper.__vorlaneWrappedPlayback(speedFraction * 100, concealed); });
    }
    var root = vectorRoot();
    if (root) {
      safely(function () {
        if (!root.querySelector('animate, animateTransform, animateMotion, set')) { return; }
        if (held) {
          root.pauseAnimations();
          stopSmilClock();
        } else if (speedFraction >= 1) {
          stopSmilClock();
          root.unpauseAnimations();
        } else {
          root.pauseAnimations();
          if (smilClock === null) {
            smilClock = { frame: 0, start: null };
            var tick = function (now) {
              if (smilClock === null) { return; }
              if (smilClock.start === null) { smilClock.start = now; }
              var fraction = speedFraction;
              safely(function () {
                root.setCurrentTime((now - smilClock.start) / 1000 * fraction);
              });
              smilClock.frame = requestAnimationFrame(tick);
            };
            smilClock.frame = requestAnimationFrame(tick);
          }
        }
      });
    }
    var d = framedDocument();
    if (d) {
      safely(function () {
        d.getAnimations().forEach(function (animation) {
          if (held) {
            animation.pause();
          } else {
            animation.playbackRate = speedFraction;
            animation.play();
          }
        });
      });
    }
    var w = framedWindow();
    if (w) {
      safely(function () {
        w.postMessage({ vorlanePlaybackSpeedPercent: speedFraction * 100, vorlaneConcealed: concealed }, '*');
      });
    }
    updateMotion();
  }
  function onFrameLoad() {
    framedSourceLoaded = true;
    applyPlayback();
    drawMedia();
    var remaining = settleRedraws;
    var settle = function () {
      if (remaining <= 0) { return; }
      remaining -= 1;
      drawMedia();
      applyPlayback();
      setTimeout(settle, settleIntervalMs);
    };
    setTimeout(settle, settleIntervalMs);
  }

  var vertexSource = 'attribute vec2 aPosition;void main(){gl_Position=vec4(aPosition,0.0,1.0);}';
  var shippedFragmentSource =
    'precision mediump float;' +
    'uniform vec2 uResolution;uniform float uTime;uniform vec4 uColorA;uniform vec4 uColorB;' +
    'uniform float uPointerActive;uniform vec2 uPointer;' +
    'void main(){' +
    'vec2 uv=gl_FragCoord.xy/uResolution;' +
    'float wave=0.5+0.5*sin((uv.x*3.0+uv.y*2.0)*6.28318+uTime);' +
    'vec4 colour=mix(uColorA,uColorB,wave);' +
    'if(uPointerActive>0.5){' +
    'float dist=distance(gl_FragCoord.xy,uPointer)/min(uResolution.x,uResolution.y);' +
    'float glow=smoothstep(0.35,0.0,dist);' +
    'colour=mix(colour,vec4(1.0,1.0,1.0,colour.a),glow*0.85);' +
    '}' +
    'gl_FragColor=colour;' +
    '}';

  function shaderCanvas() { return document.getElementById('vorlane-shader'); }
  function compile(gl, type, source) {
    var stage = gl.createShader(type);
    if (!stage) { return null; }
    gl.shaderSource(stage, source);
    gl.compileShader(stage);
    return gl.getShaderParameter(stage, gl.COMPILE_STATUS) ? stage : null;
  }
  function setUpShader(canvas) {
    var gl = canvas.getContext('webgl2') || canvas.getContext('webgl') ||
             canvas.getContext('experimental-webgl');
    // No context at all is the graphics refusing WebGL (a blocked or missing GPU), not the
    // shader's fault.
    if (!gl) { shader.unsupported = true; return false; }
    var vertex = compile(gl, gl.VERTEX_SHADER, vertexSource);
    var fragment = compile(gl, gl.FRAGMENT_SHADER, shader.source || shippedFragmentSource);
    if (!vertex || !fragment) { return false; }
    var program = gl.createProgram();
    if (!program) { return false; }
    gl.attachShader(program, vertex);
    gl.attachShader(program, fragment);
    gl.linkProgram(program);
    if (!gl.getProgramParameter(program, gl.LINK_STATUS)) { return false; }
    var buffer = gl.createBuffer();
    gl.bindBuffer(gl.ARRAY_BUFFER, buffer);
    gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1, 1, 1]), gl.STATIC_DRAW);
    var position = gl.getAttribLocation(program, 'aPosition');
    if (position < 0) { return false; }
    gl.enableVertexAttribArray(position);
    gl.vertexAttribPointer(position, 2, gl.FLOAT, false, 0, 0);
    shader.gl = gl;
    shader.program = program;
    return true;
  }
  function drawShaderFrame(elapsedMs) {
    var canvas = shaderCanvas();
    var push = shader.push;
    if (!canvas || push === null) { return; }
    canvas.style.width = '100%';
    canvas.style.height = '100%';
    canvas.style.display = 'block';
    canvas.width = window.innerWidth;
    canvas.height = window.innerHeight;
    if (shader.gl === null && !shader.failed) {
      if (!safely(function () { return setUpShader(canvas); })) { shader.failed = true; }
    }
    publishShaderFailure();
    if (shader.failed) {
      var flat = safely(function () { return canvas.getContext('2d'); });
      if (flat) {
        flat.fillStyle = push.floor;
        flat.fillRect(0, 0, canvas.width, canvas.height);
      }
      return;
    }
    var time = elapsedMs / 1000 * push.speed;
    window.__vorlaneShaderLastTime = time;
    var gl = shader.gl;
    var program = shader.program;
    gl.viewport(0, 0, canvas.width, canvas.height);
    gl.useProgram(program);
    gl.uniform2f(gl.getUniformLocation(program, 'uResolution'), canvas.width, canvas.height);
    gl.uniform1f(gl.getUniformLocation(program, 'uTime'), time);
    gl.uniform4f(gl.getUniformLocation(program, 'uColorA'), push.a[0], push.a[1], push.a[2], push.a[3]);
    gl.uniform4f(gl.getUniformLocation(program, 'uColorB'), push.b[0], push.b[1], push.b[2], push.b[3]);
    gl.uniform1f(gl.getUniformLocation(program, 'uPointerActive'), lastPointer !== null ? 1 : 0);
    gl.uniform2f(gl.getUniformLocation(program, 'uPointer'),
                 lastPointer !== null ? lastPointer.x : 0,
                 lastPointer !== null ? canvas.height - lastPointer.y : 0);
    gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
  }
  function publishShaderFailure() {
    window.__vorlaneShaderFailed = shader.failed;
    window.__vorlaneShaderUnsupported = shader.failed && shader.unsupported;
  }
  // Whether a framed vector document runs a declarative timeline or keyframe animations.
  function framedAnimates() {
    var root = vectorRoot();
    if (root && safely(function () {
      return !!root.querySelector('animate, animateTransform, animateMotion, set');
    })) { return true; }
    var d = framedDocument();
    return !!d && safely(function () { return d.getAnimations().length > 0; }) === true;
  }
  // A video and a web page move by themselves (the page's own script is out of reach), a vector
  // image only when it animates; a picture never asks the page for frames.
  function mediaMoves() {
    if (lastMedia === null || !frameElement() || speedFraction <= 0) { return false; }
    if (lastMedia.kind === 'video' || lastMedia.kind === 'html') { return true; }
    return lastMedia.kind === 'svg' && framedSourceLoaded && framedAnimates();
  }
  function shaderMoves() { return shader.animating && !shader.failed && !concealed; }
  // A page whose picture does not change asks the engine for no frames at all: the frame
  // counter runs only while something moves, and __vorlaneMoving tells the host which it is.
  function updateMotion() {
    moving = !concealed && (shaderMoves() || mediaMoves());
    window.__vorlaneMoving = moving;
    if (shaderMoves()) {
      if (watchdogFrame !== null) { cancelAnimationFrame(watchdogFrame); watchdogFrame = null; }
      if (shader.frame === null) { shader.frame = requestAnimationFrame(shaderTick); }
      return;
    }
    if (shader.frame !== null) {
      // Held (concealed) rather than stopped: the clock picks up where it was on the reveal.
      cancelAnimationFrame(shader.frame);
      shader.frame = null;
      if (shader.start !== null) { shader.resumeFrom = shader.elapsed; }
      shader.start = null;
    }
    if (moving && watchdogFrame === null && counterWantsFrames()) {
      watchdogFrame = requestAnimationFrame(watchdogTick);
    } else if (!moving && watchdogFrame !== null) {
      cancelAnimationFrame(watchdogFrame);
      watchdogFrame = null;
    }
  }
  // One frame callback runs per display frame: while the shader animates its own tick counts
  // the watchdog's frames, otherwise the watchdog's tick does. Two chains would ask the engine
  // for two callbacks a frame, and each frame the engine still runs after the bar is concealed
  // would count twice.
  function shaderTick(now) {
    shader.frame = null;
    if (!shaderMoves()) {
      if (shader.start !== null) { shader.resumeFrom = shader.elapsed; }
      shader.start = null;
      updateMotion();
      return;
    }
    watchdogCount += 1;
    if (shader.start === null) {
      shader.start = now - shader.resumeFrom;
      shader.resumeFrom = 0;
    }
    shader.elapsed = now - shader.start;
    drawShaderFrame(shader.elapsed);
    if (shaderMoves()) {
      shader.frame = requestAnimationFrame(shaderTick);
    } else {
      updateMotion();
    }
  }
  // Once a reading has the frames it asked for, the counter asks the engine for none until the
  // next reading: a video or a web page moves by itself, and a frame callback a display frame
  // would have the engine run the page's whole frame at the display's rate only to be counted.
  // A page that cannot keep up still comes short of the count, as it would have without the stop.
  function counterWantsFrames() {
    return watchdogWanted === null || watchdogCount < watchdogWanted;
  }
  function watchdogTick() {
    watchdogFrame = null;
    if (!moving || shader.frame !== null) { return; }
    watchdogCount += 1;
    if (counterWantsFrames()) { watchdogFrame = requestAnimationFrame(watchdogTick); }
  }

  window.__vorlaneSetSolid = function (r, g, b, a) {
    document.body.style.backgroundColor = cssColor(r, g, b, a);
  };
  window.__vorlaneSetMedia = function (url, kind, fill, r, g, b, a) {
    lastMedia = { url: String(url), kind: String(kind), fill: String(fill), floor: cssColor(r, g, b, a) };
    if (!frameElement()) { return; }
    pointFrame();
    drawMedia();
    updateMotion();
  };
  window.__vorlaneSetPlaybackSpeed = function (percent) {
    var fraction = Number(percent) / 100;
    if (!(fraction >= 0)) { fraction = 0; }
    if (fraction > 1) { fraction = 1; }
    speedFraction = fraction;
    applyPlayback();
  };
  window.__vorlaneSetShader = function (r1, g1, b1, a1, r2, g2, b2, a2, speedPercent,
                                        floorR, floorG, floorB, floorA, source) {
    if (!shaderCanvas()) { return; }
    var picked = typeof source === 'string' && source.length > 0 ? source : null;
    if (picked !== shader.source) {
      shader.source = picked;
      shader.gl = null;
      shader.program = null;
      shader.failed = false;
      shader.unsupported = false;
    }
    // A new source is compiled here rather than on the next frame, so the failure flag the host
    // reads right after this call already tells whether it compiled and linked.
    if (shader.gl === null && !shader.failed) {
      var canvas = shaderCanvas();
      if (!safely(function () { return setUpShader(canvas); })) { shader.failed = true; }
    }
    publishShaderFailure();
    shader.push = {
      a: [r1, g1, b1, a1], b: [r2, g2, b2, a2], speed: Number(speedPercent) / 100,
      floor: cssColor(floorR, floorG, floorB, floorA)
    };
    if (Number(speedPercent) > 0) {
      // A push while concealed keeps the held clock for the reveal.
      if (shader.frame === null && !concealed) {
        shader.start = null;
        shader.resumeFrom = 0;
      }
      shader.animating = true;
      updateMotion();
      // A shader that cannot draw lays its floor colour down once and asks for no frames.
      if (shader.failed) { drawShaderFrame(0); }
    } else {
      shader.animating = false;
      if (shader.frame !== null) { cancelAnimationFrame(shader.frame); }
      shader.frame = null;
      shader.start = null;
      shader.resumeFrom = 0;
      updateMotion();
      drawShaderFrame(0);
    }
  };
  window.__vorlaneSetConcealed = function (value) {
    concealed = value;
    applyPlayback();
  };
  window.__vorlaneSetPointer = function (x, y, overBar) {
    lastPointer = { x: Number(x), y: Number(y), overBar: !!overBar };
  };
  window.__vorlaneReadWatchdogFrames = function (wanted) {
    var count = watchdogCount;
    watchdogCount = 0;
    var frames = Math.ceil(Number(wanted));
    watchdogWanted = frames > 0 ? frames : null;
    if (moving && watchdogFrame === null && shader.frame === null) {
      watchdogFrame = requestAnimationFrame(watchdogTick);
    }
    return count;
  };

  [document.documentElement, document.body].forEach(function (element) {
    if (!element) { return; }
    element.style.margin = '0';
    element.style.padding = '0';
    element.style.width = '100%';
    element.style.height = '100%';
    element.style.overflow = 'hidden';
  });
  // Nothing on a canvas is ever dragged out: a drag would hand its pictures and their addresses
  // to whatever takes the drop.
  document.addEventListener('dragstart', function (event) { event.preventDefault(); }, true);
  var frame = frameElement();
  if (frame) { frame.addEventListener('load', onFrameLoad); }
  window.addEventListener('resize', function () {
    if (lastMedia !== null) { drawMedia(); }
    if (shader.push !== null) { drawShaderFrame(0); }
  });
})();
)js";

} // namespace

// The solid page needs no element of its own, since __vorlaneSetSolid colours the body. On this
// page the script's media setter stores its values and draws nothing, and its shader setter
// returns at once, because neither finds its element.
const std::string& SolidCanvasDocument::html() {
    // Composed by the first call; the language makes other threads that arrive meanwhile wait for
    // it. Later calls hand out a reference to the same string, so callers need no copy while the
    // program runs.
    static const std::string text = page("");
    return text;
}

// One document serves pictures, videos, vector images and web pages, as __vorlaneSetMedia only
// points its frame elsewhere. The script spreads the clip over the window and places the frame in
// it by the fill mode. For media of 200 by 100 in a window of 400 by 50, "fill" scales by 2 to 400
// by 200 at y = -75, and the clip hides the overhang; a mode that is neither "fill", "stretch" nor
// "tile" scales by 0.5 to 100 by 50 at x = 150.
const std::string& MediaCanvasDocument::html() {
    // The frame starts without an address. pointFrame() sets the sandbox first and the address
    // second, because a changed sandbox takes hold only with the next navigation; until then the
    // value here allows no scripts. The script looks up both ids, so they must change in both
    // places together: without either element drawMedia() returns before it draws.
    static const std::string text =
        page("<div id=\"vorlane-media-frame-clip\"><iframe id=\"vorlane-media-frame\" "
             "sandbox=\"allow-same-origin\" scrolling=\"no\"></iframe></div>");
    return text;
}

// The shader page is a single canvas. It states no size because drawShaderFrame() sets it to the
// window's on every draw. The shader's clock is elapsed time multiplied by the speed: 3000 ms at
// 50 percent give uTime 1.5. If the graphics refuse WebGL, the same element is asked for a 2D
// context and filled with the floor colour.
const std::string& ShaderCanvasDocument::html() {
    // shaderCanvas() looks for this id. Without the element the shader setter returns before it
    // stores a source, compiles anything or publishes a failure, so a mismatch would show neither
    // a picture nor an error flag.
    static const std::string text = page("<canvas id=\"vorlane-shader\"></canvas>");
    return text;
}

// Gives the page script with the planted faults that are on worked into its text. The script has
// to run once the body's elements exist, because it attaches the frame's load listener a single
// time, while it runs. A frame it missed would never count as loaded: its clip would stay hidden,
// and a web page would be flagged as failed after 1500 ms. After each load it redraws up to 24
// times, 50 ms apart, so a size that becomes known only within that stretch of some 1.2 seconds is
// still picked up.
const std::string& CanvasUserScript::source() {
    // Runs on the first call only, so each fault is read at that moment; switching one on or off
    // later leaves the kept text as it is. Should building the text throw, the static stays unset
    // and the next call starts over.
    static const std::string text = [] {
        // Copied because the constant cannot be edited in place. Each edit below looks for an
        // exact piece of the script, spaces and quotes included, and does nothing when it finds
        // none. Whoever rewords one of those statements in the script must reword its search text
        // too, or the fault has no effect and nothing reports it.
        std::string script(scriptText);
        // With this fault the shader setter overwrites the speed it was given before anything
        // reads it. A push of 25 percent then advances uTime by 1 a second instead of 0.25, and a
        // push of 0, which should draw one still frame at time 0, starts the animation.
        if (platform::plantedFault(CanvasUserScript::shaderSpeedIgnoredFault)) {
            // This guard opens __vorlaneSetShader and occurs nowhere else in the script:
            // drawShaderFrame() words its own test differently. The first match is therefore the
            // setter's.
            constexpr std::string_view setterBody = "if (!shaderCanvas()) { return; }";
            if (const auto at = script.find(setterBody); at != std::string::npos) {
                // Goes in behind the guard and leaves it whole, so a page without the shader
                // canvas still returns before the assignment.
                script.insert(at + setterBody.size(), " speedPercent = 100;");
            }
        }
        // With this fault a failed shader no longer lays down its floor colour. The branch still
        // sets the fill style and returns ahead of the WebGL calls, and the failure flags were
        // published before it, so the host reads the same flags while the canvas stays unpainted.
        if (platform::plantedFault(CanvasUserScript::floorFallbackRemovedFault)) {
            constexpr std::string_view floorFill =
                "flat.fillRect(0, 0, canvas.width, canvas.height);";
            if (const auto at = script.find(floorFill); at != std::string::npos) {
                // Taken out together with its semicolon, which leaves the surrounding braces
                // balanced and the script able to parse.
                script.erase(at, floorFill.size());
            }
        }
        // An animation's playbackRate counts 1 as normal speed, while the host passes percent;
        // __vorlaneSetPlaybackSpeed turns 50 into 0.5 and keeps the result within 0 to 1. This
        // fault multiplies the fraction by 100 again, so 50 percent plays keyframes at 50 times
        // their speed. A vector image's declarative timeline is not touched, since its pace does
        // not come from playbackRate.
        if (platform::plantedFault(CanvasUserScript::keyframeRatePercentFault)) {
            constexpr std::string_view rate = "animation.playbackRate = speedFraction;";
            if (const auto at = script.find(rate); at != std::string::npos) {
                // Shows only at speeds above 0: at 0 the script takes the other branch and pauses
                // the animation without setting a rate.
                script.replace(at, rate.size(), "animation.playbackRate = speedFraction * 100;");
            }
        }
        // A web page a person picked is framed with scripts but without allow-same-origin, which
        // gives it an opaque origin: neither it nor the canvas page can reach into the other. The
        // script counts on that. It sends such a page its speed by postMessage(), and
        // intrinsicSize() gives a loaded frame whose document is out of reach the size of the
        // window. This fault drops the opaque origin and leaves only the ordinary origin rules
        // between the two.
        if (platform::plantedFault(CanvasUserScript::pageSandboxSharesOriginFault)) {
            constexpr std::string_view pageSandbox = "media.kind === 'html' ? 'allow-scripts' :";
            if (const auto at = script.find(pageSandbox); at != std::string::npos) {
                // The colon at the end is kept because the next edit's search text begins with it;
                // without it the two faults could not be on together.
                script.replace(at, pageSandbox.size(),
                               "media.kind === 'html' ? 'allow-scripts allow-same-origin' :");
            }
        }
        // A vector image is framed the other way round: with allow-same-origin, so that the script
        // can read its viewBox and steer its animations, but without scripts. This fault lets
        // scripts inside the image run too. It concerns images that target() frames directly; a
        // tiled one is shown through the wrapper document, whose sandbox has both permissions
        // anyway.
        if (platform::plantedFault(CanvasUserScript::svgFrameAllowsScriptsFault)) {
            // The colon and the quote right behind it single out the last return of target(). The
            // wrapper's sandbox text also ends in allow-same-origin, but allow-scripts stands
            // between it and the colon, so it does not match.
            constexpr std::string_view frameSandbox = ": 'allow-same-origin' };";
            if (const auto at = script.find(frameSandbox); at != std::string::npos) {
                script.replace(at, frameSandbox.size(), ": 'allow-same-origin allow-scripts' };");
            }
        }
        // In applyPlayback(), held decides whether the timeline and the keyframe animations of a
        // reachable document stand still. With this fault it is true at every speed, so they are
        // paused each time and the clock for slowed timelines never starts. The wrapper call and
        // the posted message do not read held and still pass on the real speed and concealment.
        if (platform::plantedFault(CanvasUserScript::smilClockHeldFault)) {
            constexpr std::string_view held = "var held = concealed || speedFraction <= 0;";
            if (const auto at = script.find(held); at != std::string::npos) {
                // What is lost is the clock's work at speeds between 0 and 100 percent, where the
                // timeline is paused and its time set by hand on each frame: 4000 ms after the
                // first tick, at 50 percent, it is put at 2 seconds.
                script.replace(at, held.size(), "var held = true;");
            }
        }
        // With this fault concealing the canvas no longer pauses a vector image: only a speed of 0
        // does, so at 50 percent its timeline and keyframes go on out of sight. updateMotion()
        // tests concealed for itself, so __vorlaneMoving still turns false and the watchdog's
        // counter still stops.
        if (platform::plantedFault(CanvasUserScript::concealedSmilKeepsRunningFault)) {
            constexpr std::string_view held = "var held = concealed || speedFraction <= 0;";
            // The search text is the one the fault above replaces. With both on, nothing is found
            // here and the earlier edit, which holds everything, stands.
            if (const auto at = script.find(held); at != std::string::npos) {
                script.replace(at, held.size(), "var held = speedFraction <= 0;");
            }
        }
        // With no fault on, this is scriptText unchanged. Faults may be combined; their edits are
        // made in the order above.
        return script;
    }();
    return text;
}

// The sentence shown when the watchdog has paused a canvas. The label goes in as it is, in the
// middle of the sentence, so it should read as a name without a full stop: "Clock" gives "Vorlane
// paused Clock. It kept missing its own frame budget."
std::string CanvasWatchdogNoticeText::pausedStatement(std::string_view label) {
    return "Vorlane paused " + std::string(label) + ". It kept missing its own frame budget.";
}

// Wording of the action that goes with the notice. Given the same label as pausedStatement(), it
// names the same thing: "Clock" gives "Resume Clock". The label is neither shortened nor escaped,
// so this is plain text and not markup.
std::string CanvasWatchdogNoticeText::resumeAction(std::string_view label) {
    return "Resume " + std::string(label);
}

} // namespace vorlane
