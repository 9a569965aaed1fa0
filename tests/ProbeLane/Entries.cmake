# The probe lane and the self-checks' own tests, built with the self-checks (VORLANE_PROBES).
# Included from tests/CMakeLists.txt, whose folder CMAKE_CURRENT_SOURCE_DIR names.

# The self-checks' own unit tests. Their page bridge's tests and their window control's tests
# on a real X server are programs of their own, below.
vorlane_test_sources(probe_unit_sources ${VORLANE_PROBE_UNIT_TESTS})
list(FILTER probe_unit_sources EXCLUDE REGEX
  "^${CMAKE_CURRENT_SOURCE_DIR}/Probes/Support/(ProbeWebBridgeTests|WindowControlX11Tests)\\.cpp$")
# Some build the controller's doubles, which are made of the sources' fakes.
vorlane_test_program(VorlaneProbesTests VorlaneProbes 2 ${probe_unit_sources}
  ${CMAKE_CURRENT_SOURCE_DIR}/Vorlane/Controller/ControllerFakes.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Sources/SourcesTestSupport.cpp)
# The probes' video is checked against the file the program embeds (that test alone sees it).
vorlane_build_path(VORLANE_PROBE_VIDEO_FIXTURE_FILE
  ${VORLANE_ROOT}/Probes/BarMedia/Fixtures/probe-video.webm
  Probes/BarMedia/VideoFixtureTests.cpp)

# The programs must start and leave cleanly. The bar program keeps running until it is told to
# quit, so it is started here as probe launches, which end by themselves with the probe's status:
# once for every probe entry (2 with its UNMEASURED line while the probe is not built; the hooks
# beside the running bar after a whole start-up), and for the launches that must be refused.
add_executable(ProbeLaunchTests ${CMAKE_CURRENT_SOURCE_DIR}/ProbeLaunches/ProbeLaunchTests.cpp
  ${support_sources})
target_link_libraries(ProbeLaunchTests PRIVATE VorlaneProbes GTest::gtest GTest::gtest_main)
target_include_directories(ProbeLaunchTests PRIVATE ${VORLANE_ROOT})
add_dependencies(ProbeLaunchTests Vorlane)
add_test(NAME Programs.VorlaneProbeLaunches COMMAND ProbeLaunchTests --gtest_brief=1)
set_tests_properties(Programs.VorlaneProbeLaunches
  PROPERTIES ENVIRONMENT "${VORLANE_TEST_ENV}" TIMEOUT 600)

# The probes' fixture bar on a real X server: staged off-screen, it maps nothing onto the screen,
# a simulated drag reorders its windows and its teardown gives the stores back; labelled x11.
add_executable(VorlaneProbeBarX11Tests
  ${CMAKE_CURRENT_SOURCE_DIR}/VorlaneX11/ProbeBarX11Tests.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Vorlane/Controller/ControllerFakes.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Probes/Kit/ProbeKitTestSupport.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Sources/SourcesTestSupport.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/PlatformUI/Support/GuiEnvironment.cpp ${support_sources})
target_link_libraries(VorlaneProbeBarX11Tests PRIVATE VorlaneProbes PlatformX11 Qt6::Gui
  Qt6::Widgets PkgConfig::X11_TESTS GTest::gtest GTest::gtest_main)
target_include_directories(VorlaneProbeBarX11Tests PRIVATE ${VORLANE_ROOT})
target_compile_definitions(VorlaneProbeBarX11Tests PRIVATE VORLANE_TEST_X11_PANELS)
add_test(NAME VorlaneX11.ProbeBar
  COMMAND ${VORLANE_ROOT}/scripts/with-x11-desktop $<TARGET_FILE:VorlaneProbeBarX11Tests>
    --gtest_brief=1)
set_tests_properties(VorlaneX11.ProbeBar PROPERTIES LABELS x11 TIMEOUT 180)

# The self-checks' page on the real engine (offscreen), which is readied before the application
# object, so the program makes its own (tests/PlatformWeb/Support).
add_executable(ProbeWebBridgeTests ${CMAKE_CURRENT_SOURCE_DIR}/Probes/Support/ProbeWebBridgeTests.cpp
  ${web_test_support} ${support_sources})
target_link_libraries(ProbeWebBridgeTests PRIVATE VorlaneProbes WebMediaTestSupport Qt6::Widgets
  GTest::gtest GTest::gtest_main)
target_include_directories(ProbeWebBridgeTests PRIVATE ${VORLANE_ROOT})
add_test(NAME ProbeSupport.WebBridge COMMAND ProbeWebBridgeTests --gtest_brief=1)
set_tests_properties(ProbeSupport.WebBridge PROPERTIES ENVIRONMENT "${VORLANE_TEST_ENV}"
  TIMEOUT 300)

# The probes' window control against a real X server, window manager and client programs, on a
# private session bus with the accessibility bus started (for pressing a menu item); labelled x11.
add_executable(ProbeWindowControlX11Tests
  ${CMAKE_CURRENT_SOURCE_DIR}/Probes/Support/WindowControlX11Tests.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/PlatformX11/ChildProcess.cpp ${support_sources})
target_link_libraries(ProbeWindowControlX11Tests PRIVATE VorlaneProbes PlatformX11 GTest::gtest
  GTest::gtest_main)
target_include_directories(ProbeWindowControlX11Tests PRIVATE ${VORLANE_ROOT})
add_dependencies(ProbeWindowControlX11Tests X11TestClient X11MenuPeer)
vorlane_build_path(VORLANE_X11_TEST_CLIENT $<TARGET_FILE:X11TestClient>
  Probes/Support/WindowControlX11Tests.cpp)
vorlane_build_path(VORLANE_X11_MENU_PEER $<TARGET_FILE:X11MenuPeer>
  Probes/Support/WindowControlX11Tests.cpp)
add_test(NAME ProbeSupportX11.WindowControl
  COMMAND ${VORLANE_ROOT}/scripts/with-x11-desktop dbus-run-session -- sh -c
    "dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null && exec \"$0\" \"$@\""
    $<TARGET_FILE:ProbeWindowControlX11Tests> --gtest_brief=1)
set_tests_properties(ProbeSupportX11.WindowControl PROPERTIES LABELS x11 TIMEOUT 300)

# The fixture applications' contracts on a real X server, driven through the live desktop, its
# desktop entries, the accessibility bus and the session bus: a program of its own, run under
# scripts/with-x11-desktop on a private session bus whose data folders hold the fixtures'
# applications folder (so the bus finds their .service files); labelled x11. Built with the
# self-checks, whose window control drives the fixtures' windows.
add_executable(FixtureAppsX11Tests ${CMAKE_CURRENT_SOURCE_DIR}/FixtureAppsX11/FixtureAppsX11Tests.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/PlatformX11/ChildProcess.cpp ${support_sources})
target_link_libraries(FixtureAppsX11Tests PRIVATE VorlaneProbes PlatformX11 GTest::gtest
  GTest::gtest_main)
target_include_directories(FixtureAppsX11Tests PRIVATE ${VORLANE_ROOT})
target_compile_definitions(FixtureAppsX11Tests PRIVATE
  VORLANE_FIXTURE_APPS_ROOT="${VORLANE_FIXTURE_APPS_ROOT}"
  VORLANE_FIXTURE_APPS_PROGRAMS="$<TARGET_FILE_DIR:FixtureEditor>")
add_dependencies(FixtureAppsX11Tests FixtureApps)
add_test(NAME FixtureAppsX11.Contracts
  COMMAND ${CMAKE_COMMAND} -E env
    XDG_DATA_DIRS=${VORLANE_FIXTURE_APPS_ROOT}/share:/usr/local/share:/usr/share
    ${VORLANE_ROOT}/scripts/with-x11-desktop --screen 1440x900x24 --buses
    $<TARGET_FILE:FixtureAppsX11Tests> --gtest_brief=1)
set_tests_properties(FixtureAppsX11.Contracts PROPERTIES LABELS x11 TIMEOUT 300)

# The probe lane. Its checker holds every probe run to the lane's rules (a verdict word on every
# criterion line, the final line last and agreeing with the status, no pass with nothing
# measured); scripts/run-probe gives each run folders of its own, seeded from
# tests/Fixtures/Probes, and, live, an X server of its own.
add_library(ProbeTranscriptCheck STATIC ${CMAKE_CURRENT_SOURCE_DIR}/ProbeLane/ProbeTranscriptCheck.cpp)
target_include_directories(ProbeTranscriptCheck PUBLIC ${VORLANE_ROOT})
add_executable(VorlaneProbeCheck ${CMAKE_CURRENT_SOURCE_DIR}/ProbeLane/ProbeCheckMain.cpp)
target_link_libraries(VorlaneProbeCheck PRIVATE ProbeTranscriptCheck)
add_executable(ProbeLaneTests ${CMAKE_CURRENT_SOURCE_DIR}/ProbeLane/ProbeTranscriptCheckTests.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ProbeLane/ProbeSeedTests.cpp ${support_sources})
target_link_libraries(ProbeLaneTests PRIVATE ProbeTranscriptCheck Hosting GTest::gtest
  GTest::gtest_main)
target_include_directories(ProbeLaneTests PRIVATE ${VORLANE_ROOT})
vorlane_build_path(VORLANE_PROBE_SEED ${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes
  ProbeLane/ProbeSeedTests.cpp)
add_test(NAME ProbeLane.Checker COMMAND ProbeLaneTests --gtest_brief=1)
set_tests_properties(ProbeLane.Checker PROPERTIES ENVIRONMENT "${VORLANE_TEST_ENV}")
add_test(NAME ProbeLane.RunnerRules COMMAND ${VORLANE_ROOT}/tests/ProbeLane/RunProbeRulesTests.sh
  ${VORLANE_ROOT} $<TARGET_FILE:VorlaneProbeCheck>)
set_tests_properties(ProbeLane.RunnerRules PROPERTIES TIMEOUT 120)
add_test(NAME ProbeLane.EntryArguments
  COMMAND ${VORLANE_ROOT}/tests/ProbeLane/ProbeEntryTests.sh ${CMAKE_COMMAND})

# Each probe run is one ctest entry, made by vorlane_probe_test (its arguments are listed there).
include(${CMAKE_CURRENT_LIST_DIR}/ProbeEntry.cmake)

# The bar media probe: real picks through the settings coordinator of bars over a scratch store
# (landing, deduplication, refusals that change nothing, the floor with its notice, fill modes,
# the panel's types, a video and an SVG through reopens); with a refused pick still kept in the
# store it fails on the first refusal's store check.
vorlane_probe_test(NAME BarMedia STAGE simulated STATUS 0
  FINAL "OK BAR-MEDIA a picked file drew with no relaunch, survived its own deletion and a reopen, deduplicated, wrote a configuration naming only its content, refused an undrawable, empty, and oversized file without changing anything, fell to the floor with a notice, and every fill mode landed as the live material with a canvas surface installed, kept the person's media, and survived a reopen with the last-chosen fill carried; the panel now offers video, a real playable video was adopted, drew through the canvas, and survived a reopen reporting its own parsed dimensions, and an oversized or unparseable video is refused the same way an image is; per-mode pixel evidence (whether each mode draws distinctly and the bar's own floor shows through a transparent pixel) moved to the screen route in BarMediaCanvasScreenCaptureProbe and is not driven here; a picked SVG survived a reopen, reporting its own parsed extent"
  VARIABLES VORLANE_PROBE_BAR_MEDIA=)
vorlane_probe_test(NAME BarMediaRefusalWritesStore STAGE simulated STATUS 1
  FINAL "FAIL BAR-MEDIA leg F: a refused file left something in the store"
  PLANT media-refusal-writes-store
  LINE "FAIL BAR-MEDIA leg F: a refused file left something in the store"
  VARIABLES VORLANE_PROBE_BAR_MEDIA=1)

# The store probes, each over a scratch root of its own on a bar with no windows. The Library
# list: rows by kind, only the worn entry pinned and kept, any other removed with its bytes, and
# nothing stored written; with every row tagged Pinned it fails on the first row that should not
# be. Its real-copy variant lists an assets folder it is named, and refuses the support folder.
vorlane_probe_test(NAME AssetLibrary STAGE simulated STATUS 0 PARTIAL
  FINAL "OK ASSET-LIBRARY landed=5 afterDelete=4 pinnedRefused=true unpinnedDeletes=true unmeasured=synthetic-store(5-rows,4-kinds-once-each,no-real-population,no-scroll-scale)"
  VARIABLES VORLANE_PROBE_ASSET_LIBRARY=)
vorlane_probe_test(NAME AssetLibraryEveryRowPinned STAGE simulated STATUS 1
  FINAL "FAIL ASSET-LIBRARY a row this probe never pinned carries a Pinned tag"
  PLANT asset-library-pins-every-row
  LINE "FAIL ASSET-LIBRARY a row this probe never pinned carries a Pinned tag"
  VARIABLES VORLANE_PROBE_ASSET_LIBRARY=1)
vorlane_probe_test(NAME AssetLibraryRealCopy STAGE simulated STATUS 0
  FINAL "OK ASSET-LIBRARY-REAL-COPY rows=1 image=not-written"
  VARIABLES VORLANE_PROBE_ASSET_LIBRARY_REAL_COPY_DIR=${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/store/assets)
# With the listing planted to give every held file two rows, the one file of the fixture folder
# comes out as two rows.
vorlane_probe_test(NAME AssetLibraryRealCopyListsTwice STAGE simulated STATUS 1
  FINAL "FAIL ASSET-LIBRARY-REAL-COPY failed: every-held-file-is-listed-once"
  PLANT asset-library-lists-each-file-twice
  LINE "PROBE every-held-file-is-listed-once: FAIL (rows=2 held=1)"
  VARIABLES VORLANE_PROBE_ASSET_LIBRARY_REAL_COPY_DIR=${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/store/assets)
# The metadata sidecars: ignored by the list, an unreadable one reads as none and survives a
# reclaim, a pick's stays readable past undo and redo, none of their values is stored; with the
# store's removal keeping the sidecar, the removal's step fails.
vorlane_probe_test(NAME AssetMetadata STAGE simulated STATUS 0 PARTIAL
  FINAL "OK ASSET-METADATA listingUnchanged=true unreadableSidecarNeverReclaimed=true deleteRemovesSidecar=true revertAndRedoKeepMetadataReadable=true noMetadataValueInConfigOrState=true unmeasured=synthetic-store(3-rows-in-listing-check,no-real-population)"
  VARIABLES VORLANE_PROBE_ASSET_METADATA=)
vorlane_probe_test(NAME AssetMetadataDeleteKeepsSidecar STAGE simulated STATUS 1
  FINAL "FAIL ASSET-METADATA deleting the entry left its bytes or its metadata sidecar behind"
  PLANT asset-delete-keeps-sidecar
  LINE "FAIL ASSET-METADATA deleting the entry left its bytes or its metadata sidecar behind"
  VARIABLES VORLANE_PROBE_ASSET_METADATA=1)
# The reclaim sweep: no picked file goes (live, named only by an evicted version, stepped away
# from by a revert), a stranded write does, and the automatic occasion runs and keeps every file;
# with the reclaim planted to remove what the bar does not wear now, the evicted version's file
# goes.
vorlane_probe_test(NAME AssetSweep STAGE simulated STATUS 0
  FINAL "OK ASSET-SWEEP a reclaim run never removed an adopted asset and still removed a stranded write"
  VARIABLES VORLANE_PROBE_ASSET_SWEEP=)
vorlane_probe_test(NAME AssetSweepRemovesUnwornFiles STAGE simulated STATUS 1
  FINAL "FAIL ASSET-SWEEP failed: ac3-an-evicted-snapshots-asset-survives-a-reclaim-run, ac2-a-reclaim-run-between-a-revert-and-its-redo-keeps-the-bytes, ac2-redoing-draws-the-same-bytes-byte-for-byte, ac4-the-stranded-file-is-gone-and-every-asset-survives, ac5-the-automatic-occasion-on-removes-no-asset"
  PLANT asset-reclaim-removes-unworn-files
  LINE "PROBE ac3-an-evicted-snapshots-asset-survives-a-reclaim-run: FAIL (sweep reported nothingToReclaim)"
  VARIABLES VORLANE_PROBE_ASSET_SWEEP=1)
# The asset scheme on a web view over a scratch store: the permitted held asset is served with
# the type of its bytes; a held asset not permitted, six malformed names and a file: URL of a
# real file get nothing; with the handler planted to ignore the permitted set, the held asset is
# served.
vorlane_probe_test(NAME AssetScheme STAGE simulated STATUS 0
  FINAL "OK ASSET-SCHEME a permitted asset served with its derived type, every other request refused"
  VARIABLES VORLANE_PROBE_ASSET_SCHEME=)
vorlane_probe_test(NAME AssetSchemeIgnoresPermittedSet STAGE simulated STATUS 1
  FINAL "FAIL ASSET-SCHEME failed: ac2-held-but-not-permitted-is-refused"
  PLANT asset-scheme-ignores-permitted-set
  LINE "PROBE ac2-held-but-not-permitted-is-refused: FAIL"
  VARIABLES VORLANE_PROBE_ASSET_SCHEME=1)

# The configuration recovery probe, its ten scenes over copies of a golden History minted on a
# bar over the seeded configuration; with the recovery planted to walk the history oldest first,
# the lost configuration comes back as the older version.
vorlane_probe_test(NAME ConfigRecovery STAGE simulated STATUS 0 TIMEOUT 400
  FINAL "OK CONFIG-RECOVERY every criterion held"
  VARIABLES VORLANE_PROBE_CONFIG_RECOVERY=)
# A user History that holds a version an older build retained, with two per-item entries: that
# version, not one the probe builds, is the one the legacy scene recovers.
vorlane_probe_test(NAME ConfigRecoveryLegacySeeded STAGE simulated STATUS 0 TIMEOUT 400
  FINAL "OK CONFIG-RECOVERY every criterion held"
  VARIANT legacy-history
  LINE "PROBE ac8-the-fixture-really-carries-an-override: OK (entries=2)"
  VARIABLES VORLANE_PROBE_CONFIG_RECOVERY=)
vorlane_probe_test(NAME ConfigRecoveryOldestFirst STAGE simulated STATUS 1 TIMEOUT 400
  FINAL "FAIL CONFIG-RECOVERY failed: ac1-the-bar-paints-what-the-newest-retained-version-carries, ac6-the-applied-version-is-the-newest-of-them, ac2-recovery-took-the-newest-usable-retained-version"
  PLANT config-recovery-walks-history-oldest-first
  LINE "PROBE ac1-the-bar-paints-what-the-newest-retained-version-carries: FAIL (marker=41 expected=43)"
  VARIABLES VORLANE_PROBE_CONFIG_RECOVERY=1)

# The damaged store probe: a damaged configuration, bar-state file and retained snapshot each
# leave the bar drawing and saving, renamed aside with their bytes and reported once; with the
# status menu's reveal row leading to the original name it fails on the row that must reveal the
# renamed copy.
vorlane_probe_test(NAME DamagedStore STAGE simulated STATUS 0
  FINAL "OK DAMAGED-STORE every store reports itself, renames the file it could not read, and keeps saving"
  VARIABLES VORLANE_PROBE_DAMAGED_STORE=)
vorlane_probe_test(NAME DamagedStoreRevealsOriginalFile STAGE simulated STATUS 1
  FINAL "FAIL DAMAGED-STORE failed: ac11-the-finder-row-targets-the-renamed-file-not-the-fresh-one"
  PLANT status-notice-reveals-original-file
  LINE "PROBE ac11-the-finder-row-targets-the-renamed-file-not-the-fresh-one: FAIL"
  VARIABLES VORLANE_PROBE_DAMAGED_STORE=1)

# The damaged store notice render probe: the rows of a configuration renamed aside, drawn into a
# PNG in the build tree, lead to the renamed file; with the reveal row carrying no file it fails,
# and without a path it writes nothing.
set(damaged_store_notice_png ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/damaged-store-notice.png)
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence)
vorlane_probe_test(NAME DamagedStoreNotice STAGE simulated STATUS 0
  FINAL "OK DAMAGED-STORE-NOTICE 4 rows written to ${damaged_store_notice_png}, Files row targets /tmp/vorlane-probe-notice/config (unreadable).vorlanepreset"
  VARIABLES VORLANE_PROBE_DAMAGED_STORE_NOTICE= VORLANE_PROBE_DAMAGED_STORE_NOTICE_PNG=${damaged_store_notice_png})
vorlane_probe_test(NAME DamagedStoreNoticeWithoutRenamedFile STAGE simulated STATUS 1
  FINAL "FAIL DAMAGED-STORE-NOTICE the notice names no renamed file"
  PLANT status-notice-reveal-row-without-file
  LINE "PROBE the-notice-reveals-the-renamed-file: FAIL (rows=4 target=none)"
  VARIABLES VORLANE_PROBE_DAMAGED_STORE_NOTICE=1 VORLANE_PROBE_DAMAGED_STORE_NOTICE_PNG=${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/damaged-store-notice-planted.png)
vorlane_probe_test(NAME DamagedStoreNoticeWithoutPath STAGE simulated STATUS 2
  FINAL "UNMEASURED DAMAGED-STORE-NOTICE no PNG path given"
  VARIABLES VORLANE_PROBE_DAMAGED_STORE_NOTICE=)
# The watchdog notice: the status menu's two rows after the frame watchdog paused "your shader",
# drawn into the PNG it is named, the resume row in the link colour; with the write refused
# through the storage fault seam it fails with its line, and with no path it refuses the launch.
vorlane_probe_test(NAME CanvasWatchdogNotice STAGE simulated STATUS 0
  FINAL "OK CANVAS-WATCHDOG-NOTICE 2 rows written to ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/canvas-watchdog-notice.png, resume row is Resume your shader"
  VARIABLES VORLANE_PROBE_CANVAS_WATCHDOG_NOTICE= VORLANE_PROBE_CANVAS_WATCHDOG_NOTICE_PNG=${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/canvas-watchdog-notice.png)
vorlane_probe_test(NAME CanvasWatchdogNoticeWriteRefused STAGE simulated STATUS 1
  FINAL "FAIL CANVAS-WATCHDOG-NOTICE write failed: "
  FINAL_TAIL "filesystem error: cannot write file: Permission denied ./[^ ,\"]*"
  PLANT storage-write-refused:canvas-watchdog-notice-refused.png
  LINE "FAIL CANVAS-WATCHDOG-NOTICE write failed: filesystem error: cannot write file: Permission denied [${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/canvas-watchdog-notice-refused.png]"
  VARIABLES VORLANE_PROBE_CANVAS_WATCHDOG_NOTICE=1 VORLANE_PROBE_CANVAS_WATCHDOG_NOTICE_PNG=${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/canvas-watchdog-notice-refused.png)
vorlane_probe_test(NAME CanvasWatchdogNoticeWithoutPath STAGE simulated STATUS 2
  FINAL "UNMEASURED CANVAS-WATCHDOG-NOTICE no PNG path given"
  VARIABLES VORLANE_PROBE_CANVAS_WATCHDOG_NOTICE=)
# The frame watchdog probe on one bar: every shipped kind stays healthy, a frozen page trips and
# its surface goes, resume builds a fresh page that draws, a concealed frozen page never counts
# and the revealed one is healthy, a picked SVG is read only when tiled, and the toggle off leaves
# a frozen page up. Live it passes; simulated, the resumed page's drawing and the revealed page's
# health read unmeasured and the pass lists them (counted as unmeasured); with the watchdog
# planted to trip after five misses instead of three, the frozen page never trips.
set(frame_watchdog_offscreen "no on-screen compositor, set VORLANE_PROBE_ALLOW_ONSCREEN=1 to drive it")
vorlane_probe_test(NAME CanvasFrameWatchdogLive STAGE live STATUS 0
  FINAL "OK CANVAS-FRAME-WATCHDOG every measurable shipped kind stayed healthy, a frozen page tripped and tore down, resume rebuilt a fresh drawing page, concealment never tripped it, a picked SVG read unmeasured only in its DOM-animated fill modes, and the toggle off left a frozen page running unpaused"
  LINE "PROBE leg-d-the-revealed-page-is-healthy-again: OK (consecutiveMisses=0)"
  VARIABLES VORLANE_PROBE_CANVAS_FRAME_WATCHDOG= VORLANE_PROBE_ALLOW_ONSCREEN=1)
vorlane_probe_test(NAME CanvasFrameWatchdog STAGE simulated STATUS 0 PARTIAL
  FINAL "OK CANVAS-FRAME-WATCHDOG every measured leg held; unmeasured=leg-c-the-resumed-page-draws-again, leg-d-the-revealed-page-is-healthy-again, ${frame_watchdog_offscreen}"
  LINE "PROBE leg-c-the-resumed-page-draws-again: UNMEASURED (${frame_watchdog_offscreen})"
  VARIABLES VORLANE_PROBE_CANVAS_FRAME_WATCHDOG=)
vorlane_probe_test(NAME CanvasFrameWatchdogTripsLate STAGE simulated STATUS 1
  FINAL "FAIL CANVAS-FRAME-WATCHDOG failed: leg-b-a-frozen-page-trips-the-watchdog, leg-b-the-tripped-surface-actually-tears-down, leg-c-resume-builds-a-genuinely-new-view"
  PLANT canvas-watchdog-trips-after-five-misses
  LINE "PROBE leg-b-a-frozen-page-trips-the-watchdog: FAIL (watchdogPausedLabel=nil)"
  VARIABLES VORLANE_PROBE_CANVAS_FRAME_WATCHDOG=1)

# The one-way feed into the canvas page: the shipped shader's push, a picked picture's media push
# and the concealment push each carry plain values and no item identity, the media URL names the
# picked bytes' own hash, and no host handler or web channel is reachable from a containment
# page; with the realizer naming an item's identity in its media push, that push fails.
vorlane_probe_test(NAME CanvasFeedOneWay STAGE simulated STATUS 0
  FINAL "OK CANVAS-FEED-ONE-WAY every shipped push (the shader source, media, concealment) carried only a plain value with no identity-token prefix, the media URL's hash matched a fresh re-hash of the picked bytes, and no message-handler name was reachable from inside a real containment page"
  VARIABLES VORLANE_PROBE_CANVAS_FEED_ONE_WAY=)
vorlane_probe_test(NAME CanvasFeedOneWayMediaPushCarriesIdentity STAGE simulated STATUS 1
  FINAL "FAIL CANVAS-FEED-ONE-WAY failed: leg-c-media-push-carries-no-identity-prefix"
  PLANT media-push-carries-item-identity
  LINE "PROBE CANVAS-FEED-ONE-WAY FAILURES: leg-c-media-push-carries-no-identity-prefix"
  VARIABLES VORLANE_PROBE_CANVAS_FEED_ONE_WAY=1)

# The pointer feed probe on a fixture bar wearing the shipped wave shader: real page points and
# the over-bar flag with no identity, one push per 16 ms however fast the pointer moves, no work
# without a canvas, its own setting apart from the concealment push, and no push under any of the
# panel's concealments; with the 16 ms gate taken out, both coalescing criteria fail. Its
# coalescing leg drives the pointer for 0.2 s of the real clock and counts the moves against the
# pushes, so it runs on the optimised build only, never under the sanitizers. Live, the fixture
# bar stands on the screen, so its panel conceals and slides off a real edge.
vorlane_probe_test(NAME PointerFeed STAGE simulated STATUS 0
  FINAL "OK POINTER-FEED the pointer feed pushed a real coordinate and flag over and outside the bar with no identity, coalesced to the display-refresh cadence, cost no work with no canvas installed, honoured its own setting independently of concealment, and stopped under all three PanelConcealment paths, resuming on reveal"
  VARIABLES VORLANE_PROBE_POINTER_FEED=)
vorlane_probe_test(NAME PointerFeedLive STAGE live STATUS 0
  FINAL "OK POINTER-FEED the pointer feed pushed a real coordinate and flag over and outside the bar with no identity, coalesced to the display-refresh cadence, cost no work with no canvas installed, honoured its own setting independently of concealment, and stopped under all three PanelConcealment paths, resuming on reveal"
  VARIABLES VORLANE_PROBE_POINTER_FEED= VORLANE_PROBE_ALLOW_ONSCREEN=1)
vorlane_probe_test(NAME PointerFeedUngated STAGE simulated STATUS 1
  FINAL "FAIL POINTER-FEED failed: leg-c-coalesced-to-roughly-the-display-refresh-cadence, leg-c-coalescing-collapsed-far-more-calls-than-it-pushed"
  PLANT pointer-feed-ungated
  LINE "PROBE POINTER-FEED FAILURES: leg-c-coalesced-to-roughly-the-display-refresh-cadence, leg-c-coalescing-collapsed-far-more-calls-than-it-pushed"
  VARIABLES VORLANE_PROBE_POINTER_FEED=1)

# The badge destinations and bag palette pin probes. The badge probe loads the window-count and
# notification badge extensions into registries of its own and writes its page images; with the
# notification look row also on the Badges page a key has two destinations, and a refused image
# write fails the run (its page is drawn in the probe's own 720 x 900 frame). The bag probe checks
# a seeded
# configuration's pins, the built-in rows' bags through the preset format and the major drift
# refusal; with the importer skipping the major check, each row's drift passes.
set(VORLANE_BADGES_EVIDENCE ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/badges)
file(MAKE_DIRECTORY ${VORLANE_BADGES_EVIDENCE})
vorlane_probe_test(NAME BadgeDestinations STAGE simulated STATUS 0
  FINAL "BADGES PROBE: OK"
  VARIABLES VORLANE_PROBE_BADGES= VORLANE_PROBE_BADGES_DIR=${VORLANE_BADGES_EVIDENCE})
vorlane_probe_test(NAME BadgeDestinationsWithoutImages STAGE simulated STATUS 0
  FINAL "BADGES PROBE: OK"
  VARIABLES VORLANE_PROBE_BADGES=)
vorlane_probe_test(NAME BadgeDestinationsLookTwice STAGE simulated STATUS 1
  FINAL "BADGES PROBE: FAIL"
  PLANT badge-page-repeats-producer-look
  LINE "BADGES: registeredPanes=3 arbiter=4sections/5rows producers=[\"Notifications:2\", \"Window Count:2\"] conserved=false unique=false"
  VARIABLES VORLANE_PROBE_BADGES=1)
vorlane_probe_test(NAME BadgeDestinationsImageRefused STAGE simulated STATUS 1
  FINAL "BADGES PROBE: FAIL"
  PLANT storage-write-refused:badges-arbiter.png
  LINE "BADGES: image=${VORLANE_BADGES_EVIDENCE}/badges-arbiter.png size=720x900 write=failed (filesystem error: cannot write file: Permission denied [${VORLANE_BADGES_EVIDENCE}/badges-arbiter.png])"
  VARIABLES VORLANE_PROBE_BADGES=1 VORLANE_PROBE_BADGES_DIR=${VORLANE_BADGES_EVIDENCE})
vorlane_probe_test(NAME BagPalettePin STAGE simulated STATUS 0
  VARIANT bag-palette-pin
  FINAL "BAG PALETTE PIN PROBE: OK"
  VARIABLES VORLANE_PROBE_BAG_PALETTE_PIN=)
vorlane_probe_test(NAME BagPalettePinSkipsMajorCheck STAGE simulated STATUS 1
  VARIANT bag-palette-pin
  FINAL "BAG PALETTE PIN PROBE: FAIL bag-palette-app.vorlane.fullscreen-major-drift-refuses-by-name,bag-palette-app.vorlane.focus-major-drift-refuses-by-name,bag-palette-app.vorlane.applicationverbs-major-drift-refuses-by-name,bag-palette-app.vorlane.shortcuts-major-drift-refuses-by-name,bag-palette-app.vorlane.notifications-major-drift-refuses-by-name,bag-palette-app.vorlane.windowcount-major-drift-refuses-by-name,bag-palette-app.vorlane.browserprofile-major-drift-refuses-by-name,bag-palette-app.vorlane.launchingmark-major-drift-refuses-by-name,bag-palette-app.vorlane.unresponsivemark-major-drift-refuses-by-name,bag-palette-app.vorlane.launchers-major-drift-refuses-by-name,bag-palette-app.vorlane.recentapplications-major-drift-refuses-by-name,bag-palette-app.vorlane.documents-major-drift-refuses-by-name,bag-palette-app.vorlane.folders-major-drift-refuses-by-name,bag-palette-app.vorlane.links-major-drift-refuses-by-name,bag-palette-app.vorlane.volumes-major-drift-refuses-by-name"
  PLANT preset-import-skips-major-check
  LINE "PROBE bag-palette-app.vorlane.fullscreen-major-drift-refuses-by-name: FAIL (the import passed)"
  VARIABLES VORLANE_PROBE_BAG_PALETTE_PIN=1)

# The shader canvas WebGL probe, live only (WebGL needs the X server and the engine's software
# WebGL switches): the page loads and defines its setter, a WebGL context comes with the
# factory's configuration, the shader draws two distinct samples, the 2D read-back is recorded
# as a fact (a skipped leg, so the pass is partial), a page refused WebGL fills the floor colour,
# and the pointer's glow lights only where it was pushed; with the page's floor fill taken out, the
# forced failure stays blank.
vorlane_probe_test(NAME ShaderCanvasWebGL STAGE live STATUS 0 PARTIAL
  FINAL "OK SHADER-CANVAS-WEBGL webgl_version=webgl"
  FINAL_TAIL "-?[0-9]+([.][0-9]+)? .leg-0-the-shader-page-loaded-and-defined-its-setter=true [|] leg-a-a-webgl-context-is-obtained-with-no-configuration-change=true [(]version=webgl2 diag=hasWebGLRenderingContext=function hasWebGL2RenderingContext=function webgl2=ok innerW=-?[0-9]+([.][0-9]+)? innerH=-?[0-9]+([.][0-9]+)? bufW=-?[0-9]+([.][0-9]+)? bufH=-?[0-9]+([.][0-9]+)? canvasW=-?[0-9]+([.][0-9]+)? canvasH=-?[0-9]+([.][0-9]+)?[)] [|] leg-b-the-fragment-shader-actually-drew-two-distinct-samples=true [(]sample1=.-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?. sample2=.-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?.[)] [|] leg-c-whether-getimagedata-still-works-on-this-webgl-canvas=skip [(]works, no taint observed[)] [|] leg-d-a-forced-context-failure-falls-to-a-uniform-floor-colour-never-blank=true [(]sample=.-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?.[)] [|] leg-e-a-pointer-pushed-near-the-sample-point-reads-brighter-than-far=true [(]near=.-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?. far=.-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?.[)] [|] leg-f-a-never-pushed-pointer-draws-flat-black-no-stray-glow=true [(]sample=.-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?.[)]."
  VARIABLES VORLANE_PROBE_SHADER_CANVAS_WEBGL=)
# Without the floor fill a page whose context failed draws nothing at all, so its sample reads
# the untouched canvas, transparent black [0, 0, 0, 0], where the floor's red would be 0.12 x 255,
# about 31.
vorlane_probe_test(NAME ShaderCanvasWebGLFloorFallbackRemoved STAGE live STATUS 1
  FINAL "FAIL SHADER-CANVAS-WEBGL failed: leg-d-a-forced-context-failure-falls-to-a-uniform-floor-colour-never-blank"
  FINAL_TAIL " .leg-0-the-shader-page-loaded-and-defined-its-setter=true [|] leg-a-a-webgl-context-is-obtained-with-no-configuration-change=true [(]version=webgl2 diag=hasWebGLRenderingContext=function hasWebGL2RenderingContext=function webgl2=ok innerW=-?[0-9]+([.][0-9]+)? innerH=-?[0-9]+([.][0-9]+)? bufW=-?[0-9]+([.][0-9]+)? bufH=-?[0-9]+([.][0-9]+)? canvasW=-?[0-9]+([.][0-9]+)? canvasH=-?[0-9]+([.][0-9]+)?[)] [|] leg-b-the-fragment-shader-actually-drew-two-distinct-samples=true [(]sample1=.-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?. sample2=.-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?.[)] [|] leg-c-whether-getimagedata-still-works-on-this-webgl-canvas=skip [(]works, no taint observed[)] [|] leg-d-a-forced-context-failure-falls-to-a-uniform-floor-colour-never-blank=false [(]sample=.-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?.[)] [|] leg-e-a-pointer-pushed-near-the-sample-point-reads-brighter-than-far=true [(]near=.-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?. far=.-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?.[)] [|] leg-f-a-never-pushed-pointer-draws-flat-black-no-stray-glow=true [(]sample=.-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?.[)]."
  PLANT shader-floor-fallback-removed
  LINE "PROBE leg-d-a-forced-context-failure-falls-to-a-uniform-floor-colour-never-blank: FAIL (sample=[0.0, 0.0, 0.0, 0.0])"
  VARIABLES VORLANE_PROBE_SHADER_CANVAS_WEBGL=1)

# The picked shader probe, live only (the shader page needs WebGL, which only the X server with the
# engine's software WebGL gives): the shipped sample is adopted through the pick path, compiles,
# draws off the floor and changes, its clock holds at 0 % and runs faster at 100 % than 1.5 x
# 50 %, and a broken shader is adopted and reported; with the page ignoring the speed, the clock
# runs at 0 %.
vorlane_probe_test(NAME PickedShader STAGE live STATUS 0 MEASURED
  FINAL "PROBE PICKED-SHADER: OK (a person's own fragment shader adopted through the real pick path, compiled and linked by the page, drawing something other than the bar's own floor and changing over a real second, with the Speed row's own value scaling the time it reads, and a shader that cannot compile drawing nothing and reported)"
  VARIABLES VORLANE_PROBE_PICKED_SHADER= VORLANE_PROBE_ALLOW_ONSCREEN=1)
vorlane_probe_test(NAME PickedShaderSpeedIgnored STAGE live STATUS 1
  FINAL "PROBE PICKED-SHADER: FAIL (a person's own fragment shader adopted through the real pick path, compiled and linked by the page, drawing something other than the bar's own floor and changing over a real second, with the Speed row's own value scaling the time it reads, and a shader that cannot compile drawing nothing and reported)"
  PLANT shader-speed-ignored
  LINE "PROBE PICKED-SHADER FAILURES: leg-f-ac4-a-speed-of-zero-holds-the-shaders-own-clock, leg-f-ac4-a-hundred-percent-advances-that-clock-further-than-fifty"
  VARIABLES VORLANE_PROBE_PICKED_SHADER=1 VORLANE_PROBE_ALLOW_ONSCREEN=1)

# The panel surface conceal probe over a seeded configuration whose material installs a still
# surface: simulated, its canvas legs that need the on-screen compositor cannot measure, so it
# ends UNMEASURED; live it measures every leg; with the alpha-hidden panel's surface left drawing,
# legs A/B/C fail (the verdict is the probe's one line and carries every leg's readings after the
# reason, so the final line's reason is what the entry holds it to).
vorlane_probe_test(NAME PanelSurfaceConceal STAGE simulated STATUS 2
  FINAL "UNMEASURED PANEL-SURFACE-CONCEAL"
  FINAL_TAIL " I unmeasured=no on-screen compositor, set VORLANE_PROBE_ALLOW_ONSCREEN=-?[0-9]+([.][0-9]+)? to drive it [|] K unmeasured=no on-screen compositor, set VORLANE_PROBE_ALLOW_ONSCREEN=-?[0-9]+([.][0-9]+)? to drive it [|] M unmeasured=no on-screen compositor, set VORLANE_PROBE_ALLOW_ONSCREEN=-?[0-9]+([.][0-9]+)? to drive it .ABC samples=-?[0-9]+([.][0-9]+)? found_drawing=-?[0-9]+([.][0-9]+)? [|] D concealed_render_differed.withdrawn=true alphaHidden=true slidOffEdge=true. revealed_render_matched.withdrawn=true alphaHidden=true slidOffEdge=true. revealed_drawing.withdrawn=true alphaHidden=true slidOffEdge=true. [|] H geometry_held.withdrawn=true alphaHidden=true slidOffEdge=true. frame=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] zone=Optional[(][(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)][)] regions_above=-?[0-9]+([.][0-9]+)? [|] E surfaces_constructed=-?[0-9]+([.][0-9]+)? [|] G occluded_samples_stopped=-?[0-9]+([.][0-9]+)? of -?[0-9]+([.][0-9]+)? [|] F options=-?[0-9]+([.][0-9]+)? found_drawing.default=-?[0-9]+([.][0-9]+)? liquidGlass=-?[0-9]+([.][0-9]+)? frosted=-?[0-9]+([.][0-9]+)? solid-system=-?[0-9]+([.][0-9]+)? solid=-?[0-9]+([.][0-9]+)? media=-?[0-9]+([.][0-9]+)? no-surface=-?[0-9]+([.][0-9]+)?. [|] I unmeasured=no on-screen compositor, set VORLANE_PROBE_ALLOW_ONSCREEN=-?[0-9]+([.][0-9]+)? to drive it [|] K unmeasured=no on-screen compositor, set VORLANE_PROBE_ALLOW_ONSCREEN=-?[0-9]+([.][0-9]+)? to drive it [|] L advanced_while_concealed=false resumed_everywhere=true withdrawn=during_delta:-?[0-9]+([.][0-9]+)? after_delta:-?[0-9]+([.][0-9]+)? visibility_during_conceal:hidden [|] alphaHidden=during_delta:-?[0-9]+([.][0-9]+)? after_delta:-?[0-9]+([.][0-9]+)? visibility_during_conceal:hidden [|] slidOffEdge=during_delta:-?[0-9]+([.][0-9]+)? after_delta:-?[0-9]+([.][0-9]+)? visibility_during_conceal:hidden [|] M unmeasured=no on-screen compositor, set VORLANE_PROBE_ALLOW_ONSCREEN=-?[0-9]+([.][0-9]+)? to drive it [|] modal=false." VARIANT still-surface
  VARIABLES VORLANE_PROBE_PANEL_SURFACE_CONCEAL=)
vorlane_probe_test(NAME PanelSurfaceConcealLive STAGE live STATUS 0 MEASURED
  FINAL "OK PANEL-SURFACE-CONCEAL"
  FINAL_TAIL " no conceal path pays for the bar's surface, every reveal returns it whole on the first frame, nothing in front of a visible bar stops it, an animating canvas's own frames stop while concealed and resume on reveal, a video's own playback clock [(]#-?[0-9]+([.][0-9]+)? AC8, host-pushed since document[.]visibilityState never changes here[)] does the same, the shader page's own frames [(]#-?[0-9]+([.][0-9]+)? AC5[)] stop and resume through that same requestAnimationFrame clock, and the Speed row's off position holds them .ABC samples=-?[0-9]+([.][0-9]+)? found_drawing=-?[0-9]+([.][0-9]+)? [|] D concealed_render_differed.withdrawn=true alphaHidden=true slidOffEdge=true. revealed_render_matched.withdrawn=true alphaHidden=true slidOffEdge=true. revealed_drawing.withdrawn=true alphaHidden=true slidOffEdge=true. [|] H geometry_held.withdrawn=true alphaHidden=true slidOffEdge=true. frame=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] zone=Optional[(][(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)][)] regions_above=-?[0-9]+([.][0-9]+)? [|] E surfaces_constructed=-?[0-9]+([.][0-9]+)? [|] G occluded_samples_stopped=-?[0-9]+([.][0-9]+)? of -?[0-9]+([.][0-9]+)? [|] F options=-?[0-9]+([.][0-9]+)? found_drawing.default=-?[0-9]+([.][0-9]+)? liquidGlass=-?[0-9]+([.][0-9]+)? frosted=-?[0-9]+([.][0-9]+)? solid-system=-?[0-9]+([.][0-9]+)? solid=-?[0-9]+([.][0-9]+)? media=-?[0-9]+([.][0-9]+)? no-surface=-?[0-9]+([.][0-9]+)?. [|] I withdrawn=before:-?[0-9]+([.][0-9]+)? during:-?[0-9]+([.][0-9]+)? delta:-?[0-9]+([.][0-9]+)? after_reveal:-?[0-9]+([.][0-9]+)? [|] alphaHidden=before:-?[0-9]+([.][0-9]+)? during:-?[0-9]+([.][0-9]+)? delta:-?[0-9]+([.][0-9]+)? after_reveal:-?[0-9]+([.][0-9]+)? [|] slidOffEdge=before:-?[0-9]+([.][0-9]+)? during:-?[0-9]+([.][0-9]+)? delta:-?[0-9]+([.][0-9]+)? after_reveal:-?[0-9]+([.][0-9]+)? [|] K shader_while_on=-?[0-9]+([.][0-9]+)? shader_right_after_off=-?[0-9]+([.][0-9]+)? shader_after_waiting=-?[0-9]+([.][0-9]+)? other_while_on=-?[0-9]+([.][0-9]+)? other_right_after_off=-?[0-9]+([.][0-9]+)? other_after_waiting=-?[0-9]+([.][0-9]+)? [|] L advanced_while_concealed=false resumed_everywhere=true withdrawn=during_delta:-?[0-9]+([.][0-9]+)? after_delta:-?[0-9]+([.][0-9]+)? visibility_during_conceal:hidden [|] alphaHidden=during_delta:-?[0-9]+([.][0-9]+)? after_delta:-?[0-9]+([.][0-9]+)? visibility_during_conceal:hidden [|] slidOffEdge=during_delta:-?[0-9]+([.][0-9]+)? after_delta:-?[0-9]+([.][0-9]+)? visibility_during_conceal:hidden [|] M withdrawn=before:-?[0-9]+([.][0-9]+)? during:-?[0-9]+([.][0-9]+)? delta:-?[0-9]+([.][0-9]+)? after_reveal:-?[0-9]+([.][0-9]+)? [|] alphaHidden=before:-?[0-9]+([.][0-9]+)? during:-?[0-9]+([.][0-9]+)? delta:-?[0-9]+([.][0-9]+)? after_reveal:-?[0-9]+([.][0-9]+)? [|] slidOffEdge=before:-?[0-9]+([.][0-9]+)? during:-?[0-9]+([.][0-9]+)? delta:-?[0-9]+([.][0-9]+)? after_reveal:-?[0-9]+([.][0-9]+)? [|] modal=false." VARIANT still-surface
  VARIABLES VORLANE_PROBE_PANEL_SURFACE_CONCEAL= VORLANE_PROBE_ALLOW_ONSCREEN=1)
vorlane_probe_test(NAME PanelSurfaceConcealAlphaHiddenDraws STAGE simulated STATUS 1
  FINAL "FAIL PANEL-SURFACE-CONCEAL legs A/B/C: a conceal path left the bar's surface drawing on some sample"
  FINAL_TAIL " .ABC samples=-?[0-9]+([.][0-9]+)? found_drawing=-?[0-9]+([.][0-9]+)? [|] D concealed_render_differed.withdrawn=true alphaHidden=false slidOffEdge=true. revealed_render_matched.withdrawn=true alphaHidden=true slidOffEdge=true. revealed_drawing.withdrawn=true alphaHidden=true slidOffEdge=true. [|] H geometry_held.withdrawn=true alphaHidden=true slidOffEdge=true. frame=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] zone=Optional[(][(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)][)] regions_above=-?[0-9]+([.][0-9]+)? [|] E surfaces_constructed=-?[0-9]+([.][0-9]+)? [|] G occluded_samples_stopped=-?[0-9]+([.][0-9]+)? of -?[0-9]+([.][0-9]+)? [|] F options=-?[0-9]+([.][0-9]+)? found_drawing.default=-?[0-9]+([.][0-9]+)? liquidGlass=-?[0-9]+([.][0-9]+)? frosted=-?[0-9]+([.][0-9]+)? solid-system=-?[0-9]+([.][0-9]+)? solid=-?[0-9]+([.][0-9]+)? media=-?[0-9]+([.][0-9]+)? no-surface=-?[0-9]+([.][0-9]+)?. [|] I unmeasured=no on-screen compositor, set VORLANE_PROBE_ALLOW_ONSCREEN=-?[0-9]+([.][0-9]+)? to drive it [|] K unmeasured=no on-screen compositor, set VORLANE_PROBE_ALLOW_ONSCREEN=-?[0-9]+([.][0-9]+)? to drive it [|] L advanced_while_concealed=false resumed_everywhere=true withdrawn=during_delta:-?[0-9]+([.][0-9]+)? after_delta:-?[0-9]+([.][0-9]+)? visibility_during_conceal:hidden [|] alphaHidden=during_delta:-?[0-9]+([.][0-9]+)? after_delta:-?[0-9]+([.][0-9]+)? visibility_during_conceal:visible [|] slidOffEdge=during_delta:-?[0-9]+([.][0-9]+)? after_delta:-?[0-9]+([.][0-9]+)? visibility_during_conceal:hidden [|] M unmeasured=no on-screen compositor, set VORLANE_PROBE_ALLOW_ONSCREEN=-?[0-9]+([.][0-9]+)? to drive it [|] modal=false."
  VARIANT still-surface PLANT alpha-hidden-surface-draws
  VARIABLES VORLANE_PROBE_PANEL_SURFACE_CONCEAL=1)

# The canvas containment probe on real canvases of the program's factory: dialogs go nowhere,
# canvases share no cookie, and every leg after them in its order; with a page's dialogs shown
# as the engine shows them, each of the three pages that runs the dialog script (legs a, n and p)
# puts a dialog on the screen and fails, and the probe closes each dialog as it shows, so the legs
# after it still measure and the verdict names those three; with every view on one profile,
# canvas B's store holds canvas A's cookie. The per-view proxy leg has nothing to measure on this
# system and is skipped, so the pass is partial.
vorlane_probe_test(NAME CanvasContainment STAGE simulated STATUS 0 PARTIAL
  FINAL "OK CANVAS-CONTAINMENT the nil UI delegate suppressed every dialog, two canvases shared no cookie, and the network-containment instrument ran on "
  FINAL_TAIL "Linux [^ ]+ .+"
  LINE "PROBE leg-h-svg-reached-as-a-document-executes-nothing: OK (window.__svgScriptRan=false)"
  TIMEOUT 330
  VARIABLES VORLANE_PROBE_CANVAS_CONTAINMENT=)
vorlane_probe_test(NAME CanvasContainmentDialogsShown STAGE simulated STATUS 1
  FINAL "FAIL CANVAS-CONTAINMENT failed: leg-a-nil-delegate-suppresses-alert-confirm-prompt-and-the-run-continues, leg-n-nil-delegate-suppresses-dialogs-on-the-medias-own-page, leg-p-nil-delegate-suppresses-dialogs-on-the-shaders-own-page"
  PLANT canvas-page-shows-dialogs
  LINE "PROBE leg-a-nil-delegate-suppresses-alert-confirm-prompt-and-the-run-continues: FAIL (the script evaluation returned after all three calls with no delegate to answer them)"
  TIMEOUT 330
  VARIABLES VORLANE_PROBE_CANVAS_CONTAINMENT=1)
vorlane_probe_test(NAME CanvasContainmentSharedProfile STAGE simulated STATUS 1
  FINAL "FAIL CANVAS-CONTAINMENT failed: leg-b-canvas-b-holds-none-of-canvas-as-cookies"
  PLANT canvas-views-share-one-profile
  LINE "PROBE leg-b-canvas-b-holds-none-of-canvas-as-cookies: FAIL (canvas B's store holds a cookie named canvas-a-only)"
  TIMEOUT 330
  VARIABLES VORLANE_PROBE_CANVAS_CONTAINMENT=1)
# The canvas containment probe's network denial: a host load into the shipped canvas reaches its
# listener with nothing at all; with the canvas's request filter planted open, the declarative
# subresources reach theirs while the content policy alone still holds the page's fetch.
vorlane_probe_test(NAME CanvasContainmentHostLoad STAGE simulated STATUS 0 PARTIAL
  FINAL "OK CANVAS-CONTAINMENT "
  FINAL_TAIL "the nil UI delegate suppressed every dialog, two canvases shared no cookie, and the network-containment instrument ran on Linux [^ ]+ .+"
  LINE "PROBE leg-c-host-initiated-preconnect-recorded-not-asserted: OK (accepts=0 bytes=0 on a host URL load the shipped CanvasNavigationPolicy still cancels, over http, expected 0 and 0: the load is turned down before any connection is made. Over https this same preconnect sends a full TLS ClientHello with the hostname in the clear, unreachable in this build since no shipped call site hands the web engine a network URL)"
  TIMEOUT 330
  VARIABLES VORLANE_PROBE_CANVAS_CONTAINMENT=)
vorlane_probe_test(NAME CanvasContainmentRequestsUnfiltered STAGE simulated STATUS 1
  FINAL "FAIL CANVAS-CONTAINMENT failed: leg-c-declarative-subresource-real-byte-count"
  PLANT canvas-requests-reach-the-network
  LINE "PROBE leg-c-fetch-denial-csp-script-src-none: OK (bytes=0, expected 0 with the shipped CSP's script-src 'none', own listener on its own port)"
  TIMEOUT 330
  VARIABLES VORLANE_PROBE_CANVAS_CONTAINMENT=1)
# The canvas containment probe's script and navigation legs: with a navigation rule that lets a
# second top-level navigation through, the canvas lands on the served page its script asked for.
vorlane_probe_test(NAME CanvasContainmentSecondNavigation STAGE simulated STATUS 1
  FINAL "FAIL CANVAS-CONTAINMENT failed: leg-g-second-main-frame-navigation-to-a-permitted-asset-refused"
  PLANT canvas-policy-allows-second-main-frame-navigation
  LINE "PROBE leg-g-second-main-frame-navigation-to-a-permitted-asset-refused: FAIL (webView.url after the attempted re-navigation: vorlane-asset://leg-g/second/0643212a6471fc7cd9b11e9d654e3e667c43f4a234a12e9778be2136581fc935)"
  TIMEOUT 330
  VARIABLES VORLANE_PROBE_CANVAS_CONTAINMENT=1)

# The canvas containment probe's rule list and asset door legs: with the rule list planted to
# leave the web schemes out, the list alone lets leg i's image reach its listener; with the asset
# door planted to serve every hash its store holds, leg o's second swatch loads.
vorlane_probe_test(NAME CanvasContainmentRuleListLetsTheWebThrough STAGE simulated STATUS 1
  FINAL "FAIL CANVAS-CONTAINMENT failed: leg-i-content-rule-list-alone-denies-with-no-csp-meta-tag"
  PLANT canvas-rule-list-lets-the-web-through
  LINE "PROBE leg-i-content-rule-list-alone-denies-with-no-csp-meta-tag: FAIL (accepts=1)"
  TIMEOUT 330
  VARIABLES VORLANE_PROBE_CANVAS_CONTAINMENT=1)
vorlane_probe_test(NAME CanvasContainmentDoorServesUnpinnedHash STAGE simulated STATUS 1
  FINAL "FAIL CANVAS-CONTAINMENT failed: leg-o-a-second-different-hash-the-store-holds-is-refused"
  PLANT asset-scheme-ignores-permitted-set
  LINE "PROBE leg-o-a-second-different-hash-the-store-holds-is-refused: FAIL (the door answers only permittedHashes=[pinned], never every hash AssetStore holds)"
  TIMEOUT 330
  VARIABLES VORLANE_PROBE_CANVAS_CONTAINMENT=1)

# Its value and script injection legs: with the top document's scripts let run, a stored SVG
# reached as the canvas's document raises its flag; with a pushed text spliced into the script
# instead of written as a literal, the hostile string never arrives as itself.
vorlane_probe_test(NAME CanvasContainmentTopDocumentScript STAGE simulated STATUS 1
  FINAL "FAIL CANVAS-CONTAINMENT failed: leg-h-svg-reached-as-a-document-executes-nothing"
  PLANT canvas-top-document-runs-script
  LINE "PROBE leg-h-svg-reached-as-a-document-executes-nothing: FAIL (window.__svgScriptRan=true)"
  TIMEOUT 330
  VARIABLES VORLANE_PROBE_CANVAS_CONTAINMENT=1)
vorlane_probe_test(NAME CanvasContainmentPushSpliced STAGE simulated STATUS 1
  FINAL "FAIL CANVAS-CONTAINMENT failed: leg-f-hostile-string-arrives-as-a-literal-string"
  PLANT canvas-push-spliced-as-script
  LINE "PROBE leg-f-hostile-string-arrives-as-a-literal-string: FAIL (echoed=nil)"
  TIMEOUT 330
  VARIABLES VORLANE_PROBE_CANVAS_CONTAINMENT=1)
# The SVG speed probe: a picked vector background's timeline runs free at full speed, holds at
# zero and while concealed, is driven by the page at half speed (about half a second a second
# while the page is given frames) and moves when seeked; the policies, the keyframe file's own
# style, every animation's rate at 0, 50 and 100 %, a keyframe seek, and (live only, on a real
# display) the surface changing between two screen captures. With the rate set to the percent,
# leg i fails.
vorlane_probe_test(NAME MediaSVGSpeed STAGE simulated STATUS 0 PARTIAL
  FINAL "OK MEDIA-SVG-SPEED "
  FINAL_TAIL ".leg-0-the-media-page-loaded-and-defined-both-setters=true [|] leg-0-the-picked-markup-parsed-into-a-live-animatable-root=true [|] leg-a-the-shipped-default-leaves-the-timeline-running-free=true [(]advance=-?[0-9]+([.][0-9]+)? paused=false[)] [|] leg-b-zero-holds-the-timeline-still=true [(]advance=-?[0-9]+([.][0-9]+)? paused=true[)] [|] leg-c-an-intermediate-speed-holds-the-timeline-so-it-can-be-driven=true [(]paused=true advance=-?[0-9]+([.][0-9]+)? frames=-?[0-9]+([.][0-9]+)?[)] [|] leg-d-seeking-a-held-timeline-moves-what-it-draws=true [(]animVal -?[0-9]+([.][0-9]+)? then -?[0-9]+([.][0-9]+)?[)] [|] leg-e-a-concealed-bar-holds-the-timeline-even-at-full-speed=true [(]advance=-?[0-9]+([.][0-9]+)? paused=true[)] [|] leg-e-reveal-returns-to-the-chosen-speed-never-to-natural-speed=true [(]paused=true advance=-?[0-9]+([.][0-9]+)? frames=-?[0-9]+([.][0-9]+)?[)] [|] leg-e-reveal-at-full-speed-returns-the-timeline-to-its-own-free-run=true [(]advance=-?[0-9]+([.][0-9]+)? paused=false[)] [|] leg-f-the-person-supplied-policy-admits-the-files-own-inlined-artwork=true [(]reported loaded[)] [|] leg-f-the-app-composed-policy-still-refuses-it=true [(]reported error[)] [|] leg-g-the-framed-files-own-inline-style-applies=true [(]computed fill reads rgb[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)], the base attribute is rgb[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)][)] [|] leg-h-the-framed-file-registers-its-own-keyframe-animations=true [(]animations=-?[0-9]+([.][0-9]+)?[)] [|] leg-i-the-shared-speed-value-at-zero-holds-every-keyframe-animation=true [(]running=-?[0-9]+([.][0-9]+)? of -?[0-9]+([.][0-9]+)?[)] [|] leg-i-the-shared-speed-value-at-half-halves-every-rate-and-keeps-them-running=true [(]running=-?[0-9]+([.][0-9]+)? of -?[0-9]+([.][0-9]+)? rate=-?[0-9]+([.][0-9]+)?[)] [|] leg-i-the-shared-speed-value-at-the-top-returns-every-rate-to-full=true [(]running=-?[0-9]+([.][0-9]+)? of -?[0-9]+([.][0-9]+)? rate=-?[0-9]+([.][0-9]+)?[)] [|] leg-j-seeking-a-keyframe-animation-moves-what-it-draws=true [(]computed opacity -?[0-9]+([.][0-9]+)? then -?[0-9]+([.][0-9]+)?[)]."
  LINE "PROBE leg-k-the-surface-itself-changes-seconds-apart: UNMEASURED (unmeasured=no-onscreen-opt-in)"
  VARIABLES VORLANE_PROBE_SVG_SPEED=)
vorlane_probe_test(NAME MediaSVGSpeedLive STAGE live STATUS 0 MEASURED
  FINAL "OK MEDIA-SVG-SPEED "
  FINAL_TAIL ".leg-0-the-media-page-loaded-and-defined-both-setters=true [|] leg-0-the-picked-markup-parsed-into-a-live-animatable-root=true [|] leg-a-the-shipped-default-leaves-the-timeline-running-free=true [(]advance=-?[0-9]+([.][0-9]+)? paused=false[)] [|] leg-b-zero-holds-the-timeline-still=true [(]advance=-?[0-9]+([.][0-9]+)? paused=true[)] [|] leg-c-an-intermediate-speed-holds-the-timeline-so-it-can-be-driven=true [(]paused=true advance=-?[0-9]+([.][0-9]+)? frames=-?[0-9]+([.][0-9]+)?[)] [|] leg-d-seeking-a-held-timeline-moves-what-it-draws=true [(]animVal -?[0-9]+([.][0-9]+)? then -?[0-9]+([.][0-9]+)?[)] [|] leg-e-a-concealed-bar-holds-the-timeline-even-at-full-speed=true [(]advance=-?[0-9]+([.][0-9]+)? paused=true[)] [|] leg-e-reveal-returns-to-the-chosen-speed-never-to-natural-speed=true [(]paused=true advance=-?[0-9]+([.][0-9]+)? frames=-?[0-9]+([.][0-9]+)?[)] [|] leg-e-reveal-at-full-speed-returns-the-timeline-to-its-own-free-run=true [(]advance=-?[0-9]+([.][0-9]+)? paused=false[)] [|] leg-f-the-person-supplied-policy-admits-the-files-own-inlined-artwork=true [(]reported loaded[)] [|] leg-f-the-app-composed-policy-still-refuses-it=true [(]reported error[)] [|] leg-g-the-framed-files-own-inline-style-applies=true [(]computed fill reads rgb[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)], the base attribute is rgb[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)][)] [|] leg-h-the-framed-file-registers-its-own-keyframe-animations=true [(]animations=-?[0-9]+([.][0-9]+)?[)] [|] leg-i-the-shared-speed-value-at-zero-holds-every-keyframe-animation=true [(]running=-?[0-9]+([.][0-9]+)? of -?[0-9]+([.][0-9]+)?[)] [|] leg-i-the-shared-speed-value-at-half-halves-every-rate-and-keeps-them-running=true [(]running=-?[0-9]+([.][0-9]+)? of -?[0-9]+([.][0-9]+)? rate=-?[0-9]+([.][0-9]+)?[)] [|] leg-i-the-shared-speed-value-at-the-top-returns-every-rate-to-full=true [(]running=-?[0-9]+([.][0-9]+)? of -?[0-9]+([.][0-9]+)? rate=-?[0-9]+([.][0-9]+)?[)] [|] leg-j-seeking-a-keyframe-animation-moves-what-it-draws=true [(]computed opacity -?[0-9]+([.][0-9]+)? then -?[0-9]+([.][0-9]+)?[)] [|] leg-k-the-surface-itself-changes-seconds-apart=true [(]mid-strip green -?[0-9]+([.][0-9]+)? then -?[0-9]+([.][0-9]+)?, difference -?[0-9]+([.][0-9]+)?[)]."
  VARIABLES VORLANE_PROBE_SVG_SPEED= VORLANE_PROBE_ALLOW_ONSCREEN=1)
# Planted, the keyframe fixture's one animation (its fading bar) keeps running at the percent
# itself: rate 50 where half speed is 0.5, "running=1 of 1 rate=50.0".
vorlane_probe_test(NAME MediaSVGSpeedRateAsPercent STAGE simulated STATUS 1
  FINAL "FAIL MEDIA-SVG-SPEED failed: leg-i-the-shared-speed-value-at-half-halves-every-rate-and-keeps-them-running, leg-i-the-shared-speed-value-at-the-top-returns-every-rate-to-full "
  FINAL_TAIL ".leg-0-the-media-page-loaded-and-defined-both-setters=true [|] leg-0-the-picked-markup-parsed-into-a-live-animatable-root=true [|] leg-a-the-shipped-default-leaves-the-timeline-running-free=true [(]advance=-?[0-9]+([.][0-9]+)? paused=false[)] [|] leg-b-zero-holds-the-timeline-still=true [(]advance=-?[0-9]+([.][0-9]+)? paused=true[)] [|] leg-c-an-intermediate-speed-holds-the-timeline-so-it-can-be-driven=true [(]paused=true advance=-?[0-9]+([.][0-9]+)? frames=-?[0-9]+([.][0-9]+)?[)] [|] leg-d-seeking-a-held-timeline-moves-what-it-draws=true [(]animVal -?[0-9]+([.][0-9]+)? then -?[0-9]+([.][0-9]+)?[)] [|] leg-e-a-concealed-bar-holds-the-timeline-even-at-full-speed=true [(]advance=-?[0-9]+([.][0-9]+)? paused=true[)] [|] leg-e-reveal-returns-to-the-chosen-speed-never-to-natural-speed=true [(]paused=true advance=-?[0-9]+([.][0-9]+)? frames=-?[0-9]+([.][0-9]+)?[)] [|] leg-e-reveal-at-full-speed-returns-the-timeline-to-its-own-free-run=true [(]advance=-?[0-9]+([.][0-9]+)? paused=false[)] [|] leg-f-the-person-supplied-policy-admits-the-files-own-inlined-artwork=true [(]reported loaded[)] [|] leg-f-the-app-composed-policy-still-refuses-it=true [(]reported error[)] [|] leg-g-the-framed-files-own-inline-style-applies=true [(]computed fill reads rgb[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)], the base attribute is rgb[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)][)] [|] leg-h-the-framed-file-registers-its-own-keyframe-animations=true [(]animations=-?[0-9]+([.][0-9]+)?[)] [|] leg-i-the-shared-speed-value-at-zero-holds-every-keyframe-animation=true [(]running=-?[0-9]+([.][0-9]+)? of -?[0-9]+([.][0-9]+)?[)] [|] leg-i-the-shared-speed-value-at-half-halves-every-rate-and-keeps-them-running=false [(]running=-?[0-9]+([.][0-9]+)? of -?[0-9]+([.][0-9]+)? rate=-?[0-9]+([.][0-9]+)?[)] [|] leg-i-the-shared-speed-value-at-the-top-returns-every-rate-to-full=false [(]running=-?[0-9]+([.][0-9]+)? of -?[0-9]+([.][0-9]+)? rate=-?[0-9]+([.][0-9]+)?[)] [|] leg-j-seeking-a-keyframe-animation-moves-what-it-draws=true [(]computed opacity -?[0-9]+([.][0-9]+)? then -?[0-9]+([.][0-9]+)?[)]."
  PLANT svg-keyframe-rate-percent
  LINE "PROBE leg-i-the-shared-speed-value-at-half-halves-every-rate-and-keeps-them-running: FAIL (running=1 of 1 rate=50.0)"
  VARIABLES VORLANE_PROBE_SVG_SPEED=1)

# The wrapped playback probe: a picked animated raster draws in the app's wrapper document, not
# on a canvas; the wrapper's own script runs and no other inline script does under its policy; the
# wrapper reports the file's size and names its bytes; a still keeps its size. Simulated, the two
# on-screen legs are UNMEASURED; live they measure. With the wrapper's policy planted to admit
# inline script, leg c fails.
set(wrapped_playback_final "OK MEDIA-WRAPPED-PLAYBACK a picked animated raster draws as its own element in the app's wrapper, and the page holds no canvas. ")
vorlane_probe_test(NAME MediaWrappedPlayback STAGE simulated STATUS 0 PARTIAL
  FINAL "${wrapped_playback_final}"
  FINAL_TAIL "unmeasured=speeds-between-zero-and-full-for-a-raster, because this engine exposes no rate, no seek and no pause for a raster's own animation clock[.] leg-a-the-page-loaded-and-holds-no-canvas-at-all=true [(]canvas elements=-?[0-9]+([.][0-9]+)?[)]; leg-b-the-frame-loaded-the-app-wrapper-and-its-script-ran=true [(]setters defined=true[)]; leg-c-no-other-inline-script-runs-under-the-wrapper-policy=true [(]a foreign inline script blocked[)]; leg-d-the-wrapper-reports-the-picked-files-own-size=true [(]reported -?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)?, the file declares -?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)?[)]; leg-e-the-wrapper-element-holds-the-picked-files-own-bytes=true [(]the element names vorlane-asset:/[^ ,\"]* leg-h-a-still-image-draws-with-its-own-size-unchanged=true [(]reported -?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)?, the file declares -?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)?[)]"
  LINE "PROBE leg-g-a-speed-of-zero-holds-it-on-one-frame: UNMEASURED (no-onscreen-opt-in)"
  VARIABLES VORLANE_PROBE_WRAPPED_PLAYBACK=)
vorlane_probe_test(NAME MediaWrappedPlaybackLive STAGE live STATUS 0 PARTIAL MEASURED
  FINAL "${wrapped_playback_final}"
  FINAL_TAIL "unmeasured=speeds-between-zero-and-full-for-a-raster, because this engine exposes no rate, no seek and no pause for a raster's own animation clock[.] leg-a-the-page-loaded-and-holds-no-canvas-at-all=true [(]canvas elements=-?[0-9]+([.][0-9]+)?[)]; leg-b-the-frame-loaded-the-app-wrapper-and-its-script-ran=true [(]setters defined=true[)]; leg-c-no-other-inline-script-runs-under-the-wrapper-policy=true [(]a foreign inline script blocked[)]; leg-d-the-wrapper-reports-the-picked-files-own-size=true [(]reported -?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)?, the file declares -?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)?[)]; leg-e-the-wrapper-element-holds-the-picked-files-own-bytes=true [(]the element names vorlane-asset:/[^ ,\"]* leg-f-the-picked-animated-raster-plays=true [(]screen route, mid-strip sRGB over -?[0-9]+([.][0-9]+)?s: [(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] then [(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] then [(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] then [(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] then [(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)], -?[0-9]+([.][0-9]+)? distinct frames of the fixture's four[.] unmeasured=the rate a person sees, since this probe's window is not the frontmost app and the engine throttles a background window's own clock[)]; leg-g-a-speed-of-zero-holds-it-on-one-frame=true [(]screen route, mid-strip sRGB [(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] then [(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] then [(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)], channel difference -?[0-9]+([.][0-9]+)?[)]; leg-h-a-still-image-draws-with-its-own-size-unchanged=true [(]reported -?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)?, the file declares -?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)?[)]"
  VARIABLES VORLANE_PROBE_WRAPPED_PLAYBACK= VORLANE_PROBE_ALLOW_ONSCREEN=1)
vorlane_probe_test(NAME MediaWrappedPlaybackPolicyAdmitsInline STAGE simulated STATUS 1
  FINAL "FAIL MEDIA-WRAPPED-PLAYBACK failed: leg-c-no-other-inline-script-runs-under-the-wrapper-policy. "
  FINAL_TAIL "unmeasured=speeds-between-zero-and-full-for-a-raster, because this engine exposes no rate, no seek and no pause for a raster's own animation clock[.] leg-a-the-page-loaded-and-holds-no-canvas-at-all=true [(]canvas elements=-?[0-9]+([.][0-9]+)?[)]; leg-b-the-frame-loaded-the-app-wrapper-and-its-script-ran=true [(]setters defined=true[)]; leg-c-no-other-inline-script-runs-under-the-wrapper-policy=false [(]a foreign inline script ran[)]; leg-d-the-wrapper-reports-the-picked-files-own-size=true [(]reported -?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)?, the file declares -?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)?[)]; leg-e-the-wrapper-element-holds-the-picked-files-own-bytes=true [(]the element names vorlane-asset:/[^ ,\"]* leg-h-a-still-image-draws-with-its-own-size-unchanged=true [(]reported -?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)?, the file declares -?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)?[)]"
  PLANT wrapper-policy-allows-inline-script
  LINE "PROBE leg-c-no-other-inline-script-runs-under-the-wrapper-policy: FAIL (a foreign inline script ran)"
  VARIABLES VORLANE_PROBE_WRAPPED_PLAYBACK=1)

# The HTML surface probe: a picked web page draws as a sandboxed document of its own under the
# policy for person-supplied files, takes the shared speed, never waits on the network, reports a
# page the store cannot serve and clears the report on a repick. Simulated, the two on-screen legs
# are UNMEASURED; live they measure. With the page's frame planted to share the canvas's origin,
# the sandbox and reach legs fail (and the repick leg with them: the canvas page then reads the
# framed document and keeps its clip hidden).
set(html_surface_final "OK MEDIA-HTML-SURFACE a picked HTML file draws as its own document, runs its own script under an opaque origin, takes the one shared speed, and never waits on the network. leg-a-the-accepted-set-admits-an-html-file=true")
vorlane_probe_test(NAME MediaHTMLSurface STAGE simulated STATUS 0 PARTIAL
  FINAL "${html_surface_final}"
  FINAL_TAIL " [(]accepted=.\"vorlane[.]content[.]image\", \"vorlane[.]content[.]html\", \"vorlane[.]content[.]mpeg4-movie\", \"vorlane[.]content[.]m4v-movie\", \"vorlane[.]content[.]quicktime-movie\", \"vorlane[.]content[.]webm-movie\", \"app[.]vorlane[.]fragment-shader\".[)]; leg-b-a-real-pick-lands-and-the-row-names-it-as-a-page=true [(]outcome=adopted[(]hash: [0-9a-f]+, wasAlreadyHeld: false[)] row=Your page, drawn at the bar's own size[.] unreadableNotice=false[)]; leg-0-the-media-page-loaded-and-defined-both-setters=true; leg-c-the-frame-holds-the-picked-file-itself=true [(]src=the picked file width=-?[0-9]+([.][0-9]+)? sandbox=allow-scripts[)]; leg-d-the-picked-documents-own-script-ran=true [(]reason=speed[)]; leg-e-a-person-authored-document-is-unreachable-from-the-page=true [(]contentDocument reads null[)]; leg-f-script-runs-under-the-person-policy-and-not-the-app-one=true [(]person=ran app=blocked[)]; leg-g-the-chosen-speed-reaches-the-picked-document=true [(]the page reports -?[0-9]+([.][0-9]+)?[)]; leg-h-a-page-naming-the-network-draws-without-it-and-never-waits=true [(]reported after -?[0-9]+([.][0-9]+)?s, the named image is -?[0-9]+([.][0-9]+)? wide[)]; leg-j-a-page-the-store-cannot-serve-reports-itself-failed=true [(]vorlanePageFailed=true frameClipHidden=true[)]; leg-j2-a-repicked-page-that-draws-clears-the-report=true [(]vorlanePageFailedCleared=true frameClipShown=true[)]; leg-k1-a-landed-failure-report-reads-as-unreadable-and-raises-the-notice=true [(]before=Your page, drawn at the bar's own size[.] after=Your media could not be read[.] unreadableNotice=true notice=\"Your own media could not be read, so the bar is drawing its plain background[.] Choose it again under Settings > Background[.]\"[)]; leg-k2-a-landed-recovery-report-clears-back-to-drawn-with-no-notice=true [(]after=Your page, drawn at the bar's own size[.] unreadableNotice=false[)]"
  LINE "PROBE leg-i-the-surface-itself-changes-seconds-apart: UNMEASURED (no-onscreen-opt-in)"
  VARIABLES VORLANE_PROBE_HTML_SURFACE=)
vorlane_probe_test(NAME MediaHTMLSurfaceLive STAGE live STATUS 0 MEASURED
  FINAL "${html_surface_final}"
  FINAL_TAIL " [(]accepted=.\"vorlane[.]content[.]image\", \"vorlane[.]content[.]html\", \"vorlane[.]content[.]mpeg4-movie\", \"vorlane[.]content[.]m4v-movie\", \"vorlane[.]content[.]quicktime-movie\", \"vorlane[.]content[.]webm-movie\", \"app[.]vorlane[.]fragment-shader\".[)]; leg-b-a-real-pick-lands-and-the-row-names-it-as-a-page=true [(]outcome=adopted[(]hash: [0-9a-f]+, wasAlreadyHeld: false[)] row=Your page, drawn at the bar's own size[.] unreadableNotice=false[)]; leg-0-the-media-page-loaded-and-defined-both-setters=true; leg-c-the-frame-holds-the-picked-file-itself=true [(]src=the picked file width=-?[0-9]+([.][0-9]+)? sandbox=allow-scripts[)]; leg-d-the-picked-documents-own-script-ran=true [(]reason=speed[)]; leg-e-a-person-authored-document-is-unreachable-from-the-page=true [(]contentDocument reads null[)]; leg-f-script-runs-under-the-person-policy-and-not-the-app-one=true [(]person=ran app=blocked[)]; leg-g-the-chosen-speed-reaches-the-picked-document=true [(]the page reports -?[0-9]+([.][0-9]+)?[)]; leg-h-a-page-naming-the-network-draws-without-it-and-never-waits=true [(]reported after -?[0-9]+([.][0-9]+)?s, the named image is -?[0-9]+([.][0-9]+)? wide[)]; leg-j-a-page-the-store-cannot-serve-reports-itself-failed=true [(]vorlanePageFailed=true frameClipHidden=true[)]; leg-j2-a-repicked-page-that-draws-clears-the-report=true [(]vorlanePageFailedCleared=true frameClipShown=true[)]; leg-k1-a-landed-failure-report-reads-as-unreadable-and-raises-the-notice=true [(]before=Your page, drawn at the bar's own size[.] after=Your media could not be read[.] unreadableNotice=true notice=\"Your own media could not be read, so the bar is drawing its plain background[.] Choose it again under Settings > Background[.]\"[)]; leg-k2-a-landed-recovery-report-clears-back-to-drawn-with-no-notice=true [(]after=Your page, drawn at the bar's own size[.] unreadableNotice=false[)]; leg-i-the-surface-itself-changes-seconds-apart=true [(]screen route, mid-strip sRGB [(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] then [(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)], channel difference -?[0-9]+([.][0-9]+)?[)]; leg-m-a-page-the-bar-cannot-draw-shows-its-floor-colour=true [(]screen route, display asleep=false, expected sRGB [(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)], read [(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] then [(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)][)]"
  LINE "PROBE leg-m-a-page-the-bar-cannot-draw-shows-its-floor-colour: OK (screen route, display asleep=false, expected sRGB (51, 153, 229), read (51, 153, 230) then (51, 153, 230))"
  VARIABLES VORLANE_PROBE_HTML_SURFACE= VORLANE_PROBE_ALLOW_ONSCREEN=1)
# With the simulated displays asleep, the floor colour leg says so in its reason.
vorlane_probe_test(NAME MediaHTMLSurfaceDisplaysAsleep STAGE simulated STATUS 0 PARTIAL
  FINAL "${html_surface_final}"
  FINAL_TAIL " [(]accepted=.\"vorlane[.]content[.]image\", \"vorlane[.]content[.]html\", \"vorlane[.]content[.]mpeg4-movie\", \"vorlane[.]content[.]m4v-movie\", \"vorlane[.]content[.]quicktime-movie\", \"vorlane[.]content[.]webm-movie\", \"app[.]vorlane[.]fragment-shader\".[)]; leg-b-a-real-pick-lands-and-the-row-names-it-as-a-page=true [(]outcome=adopted[(]hash: [0-9a-f]+, wasAlreadyHeld: false[)] row=Your page, drawn at the bar's own size[.] unreadableNotice=false[)]; leg-0-the-media-page-loaded-and-defined-both-setters=true; leg-c-the-frame-holds-the-picked-file-itself=true [(]src=the picked file width=-?[0-9]+([.][0-9]+)? sandbox=allow-scripts[)]; leg-d-the-picked-documents-own-script-ran=true [(]reason=speed[)]; leg-e-a-person-authored-document-is-unreachable-from-the-page=true [(]contentDocument reads null[)]; leg-f-script-runs-under-the-person-policy-and-not-the-app-one=true [(]person=ran app=blocked[)]; leg-g-the-chosen-speed-reaches-the-picked-document=true [(]the page reports -?[0-9]+([.][0-9]+)?[)]; leg-h-a-page-naming-the-network-draws-without-it-and-never-waits=true [(]reported after -?[0-9]+([.][0-9]+)?s, the named image is -?[0-9]+([.][0-9]+)? wide[)]; leg-j-a-page-the-store-cannot-serve-reports-itself-failed=true [(]vorlanePageFailed=true frameClipHidden=true[)]; leg-j2-a-repicked-page-that-draws-clears-the-report=true [(]vorlanePageFailedCleared=true frameClipShown=true[)]; leg-k1-a-landed-failure-report-reads-as-unreadable-and-raises-the-notice=true [(]before=Your page, drawn at the bar's own size[.] after=Your media could not be read[.] unreadableNotice=true notice=\"Your own media could not be read, so the bar is drawing its plain background[.] Choose it again under Settings > Background[.]\"[)]; leg-k2-a-landed-recovery-report-clears-back-to-drawn-with-no-notice=true [(]after=Your page, drawn at the bar's own size[.] unreadableNotice=false[)]"
  LINE "PROBE leg-m-a-page-the-bar-cannot-draw-shows-its-floor-colour: UNMEASURED (no-onscreen-opt-in, display asleep=true)"
  VARIABLES VORLANE_PROBE_HTML_SURFACE= VORLANE_DESKTOP_DISPLAYS_ASLEEP=1)
vorlane_probe_test(NAME MediaHTMLSurfaceSandboxSharesOrigin STAGE simulated STATUS 1
  FINAL "FAIL MEDIA-HTML-SURFACE failed: leg-c-the-frame-holds-the-picked-file-itself, leg-e-a-person-authored-document-is-unreachable-from-the-page"
  FINAL_TAIL ", leg-j2-a-repicked-page-that-draws-clears-the-report[.] leg-a-the-accepted-set-admits-an-html-file=true [(]accepted=.\"vorlane[.]content[.]image\", \"vorlane[.]content[.]html\", \"vorlane[.]content[.]mpeg4-movie\", \"vorlane[.]content[.]m4v-movie\", \"vorlane[.]content[.]quicktime-movie\", \"vorlane[.]content[.]webm-movie\", \"app[.]vorlane[.]fragment-shader\".[)]; leg-b-a-real-pick-lands-and-the-row-names-it-as-a-page=true [(]outcome=adopted[(]hash: [0-9a-f]+, wasAlreadyHeld: false[)] row=Your page, drawn at the bar's own size[.] unreadableNotice=false[)]; leg-0-the-media-page-loaded-and-defined-both-setters=true; leg-c-the-frame-holds-the-picked-file-itself=false [(]src=the picked file width=-?[0-9]+([.][0-9]+)? sandbox=allow-scripts allow-same-origin[)]; leg-d-the-picked-documents-own-script-ran=true [(]reason=speed[)]; leg-e-a-person-authored-document-is-unreachable-from-the-page=false [(]contentDocument reads the document[)]; leg-f-script-runs-under-the-person-policy-and-not-the-app-one=true [(]person=ran app=blocked[)]; leg-g-the-chosen-speed-reaches-the-picked-document=true [(]the page reports -?[0-9]+([.][0-9]+)?[)]; leg-h-a-page-naming-the-network-draws-without-it-and-never-waits=true [(]reported after -?[0-9]+([.][0-9]+)?s, the named image is -?[0-9]+([.][0-9]+)? wide[)]; leg-j-a-page-the-store-cannot-serve-reports-itself-failed=true [(]vorlanePageFailed=true frameClipHidden=true[)]; leg-j2-a-repicked-page-that-draws-clears-the-report=false [(]vorlanePageFailedCleared=true frameClipShown=false[)]; leg-k1-a-landed-failure-report-reads-as-unreadable-and-raises-the-notice=true [(]before=Your page, drawn at the bar's own size[.] after=Your media could not be read[.] unreadableNotice=true notice=\"Your own media could not be read, so the bar is drawing its plain background[.] Choose it again under Settings > Background[.]\"[)]; leg-k2-a-landed-recovery-report-clears-back-to-drawn-with-no-notice=true [(]after=Your page, drawn at the bar's own size[.] unreadableNotice=false[)]"
  PLANT media-page-sandbox-shares-origin
  LINE "PROBE leg-e-a-person-authored-document-is-unreachable-from-the-page: FAIL (contentDocument reads the document)"
  VARIABLES VORLANE_PROBE_HTML_SURFACE=1)

# The canvas click, focus and drag containment probe: a click at an item raises its window with
# the shipped wave shader installed beneath the items; presses delivered the way the window
# system delivers them open nothing and take no focus on a canvas while an unsealed control
# reacts; the canvas offers no drag and the cursor over it is the default (the drag-source leg
# is skipped on this system, so the pass is partial). With the press's hit test planted to answer
# the canvas, the click raises nothing.
set(canvas_click_final "OK CANVAS-CLICK-FOCUS-DRAG a real click still reaches the item with a canvas installed")
set(canvas_click_criterion "leg-a-a-click-at-the-items-centre-still-raises-exactly-that-item-with-the-canvas-installed")
vorlane_probe_test(NAME CanvasClickFocusDrag STAGE simulated STATUS 0 PARTIAL
  FINAL "${canvas_click_final}, the swallowed right-click raises no window, a left click over the surface leaves focus untouched, the drag source offers no operations, and the cursor over the canvas reads as the system default"
  VARIABLES VORLANE_PROBE_CANVAS_CLICK_FOCUS_DRAG=)
vorlane_probe_test(NAME CanvasClickFocusDragHitTestAnswersCanvas STAGE simulated STATUS 1
  FINAL "FAIL CANVAS-CLICK-FOCUS-DRAG failed: ${canvas_click_criterion}"
  PLANT input-router-hit-test-answers-canvas
  LINE "PROBE ${canvas_click_criterion}: FAIL (clicked=probe.drag.cf0 expected=probe.drag.cf0 raised=[])"
  VARIABLES VORLANE_PROBE_CANVAS_CLICK_FOCUS_DRAG=)

# The bar media canvas capture probe, every leg: the fill modes, refusals and floor fall-backs,
# the probe video's autoplay, speeds and real picks, the canvas taint, the vector picture and the
# owner's file. Simulated, every capture and compositor-paced reading reads unmeasured while the
# refusals, the fall-back and the in-page readings still hold. Live, the four fill modes draw
# differently off the screen; with the fill mode planted to be ignored they draw alike; with a
# full-screen xterm over the panel every on-screen reading waits out its 20 s and reads
# unmeasured, and nothing fails.
set(canvas_capture_final "OK BAR-MEDIA-CANVAS-CAPTURE the fixture drew through the canvas at hash ")
set(canvas_capture_differ "a full pixel scan over each capture must not read identical")
# Leg h's on-screen readings, each of which must be measured and pass live: the live runs leave
# leg I unmeasured without the owner's file, so they cannot say MEASURED, and without these an
# SVG leg gone unmeasured would pass unseen.
set(canvas_capture_svg_onscreen
  "PROBE leg-h-ac2-the-svg-draws-more-than-the-floor-colour-alone: OK [(].*[)]"
  "PROBE leg-h-ac6-the-svgs-own-smil-timeline-is-not-paused: OK [(].*[)]"
  "PROBE leg-h-ac6-the-svgs-own-smil-timeline-advanced: OK [(].*[)]"
  "PROBE leg-h-ac6-two-real-screen-captures-taken-apart-in-time-differ: OK [(].*[)]"
  "PROBE leg-h-ac9-concealing-the-bar-pauses-the-svgs-own-smil-timeline: OK [(].*[)]"
  "PROBE leg-h-ac9-revealing-the-bar-resumes-the-svgs-own-smil-timeline: OK [(].*[)]")
foreach(pair fill-and-fit fill-and-stretch fill-and-tile fit-and-stretch fit-and-tile stretch-and-tile)
  list(APPEND canvas_capture_svg_onscreen "PROBE leg-h-ac5-${pair}-draw-differently: OK [(].*[)]")
endforeach()
vorlane_probe_test(NAME BarMediaCanvasCapture STAGE simulated STATUS 0 PARTIAL
  FINAL "${canvas_capture_final}"
  FINAL_TAIL "[0-9a-f]+, every refusal left the pin, the store, and the surface unchanged, unreadable media installed no surface and was reported, a real video drew with no gesture and stayed muted, a video the web engine could not decode was adopted with no error, and the owner's own reported iso5 file [(]leg I, #-?[0-9]+([.][0-9]+)?[)] was adopted through the real pick path and typed as video by both the byte door and mediaKind, when present on this machine; every screen-capture reading [(]the fill-mode and floor-fallback panels[)] and every compositor-paced reading [(]the SVG's own SMIL clock, the -?[0-9]+([.][0-9]+)?%/-?[0-9]+([.][0-9]+)?% and owner-file pixel-advance windows, and the watchdog's own frame counter[)] is driven only while this panel is measurably being given compositor frames, and reads unmeasured whenever it is not: off VORLANE_PROBE_ALLOW_ONSCREEN, and on it whenever another window covers this panel"
  LINE "PROBE leg-a-the-fill-mode-draw-was-captured-off-a-real-screen: unmeasured (no on-screen compositor, set VORLANE_PROBE_ALLOW_ONSCREEN=1 to drive it)"
  VARIABLES VORLANE_PROBE_BAR_MEDIA_CANVAS_CAPTURE=)
vorlane_probe_test(NAME BarMediaCanvasCaptureLive STAGE live STATUS 0 PARTIAL
  FINAL "${canvas_capture_final}"
  FINAL_TAIL "[0-9a-f]+, every refusal left the pin, the store, and the surface unchanged, unreadable media installed no surface and was reported, a real video drew with no gesture and stayed muted, a video the web engine could not decode was adopted with no error, and the owner's own reported iso5 file [(]leg I, #-?[0-9]+([.][0-9]+)?[)] was adopted through the real pick path and typed as video by both the byte door and mediaKind, when present on this machine; every screen-capture reading [(]the fill-mode and floor-fallback panels[)] and every compositor-paced reading [(]the SVG's own SMIL clock, the -?[0-9]+([.][0-9]+)?%/-?[0-9]+([.][0-9]+)?% and owner-file pixel-advance windows, and the watchdog's own frame counter[)] is driven only while this panel is measurably being given compositor frames, and reads unmeasured whenever it is not: off VORLANE_PROBE_ALLOW_ONSCREEN, and on it whenever another window covers this panel"
  LINE "PROBE leg-b-fill-and-fit-draw-differently: OK (${canvas_capture_differ})"
  PATTERN ${canvas_capture_svg_onscreen}
  VARIABLES VORLANE_PROBE_BAR_MEDIA_CANVAS_CAPTURE= VORLANE_PROBE_ALLOW_ONSCREEN=1)
# The same run as a user who is not root: the engine then runs its pages in its sandbox, forked
# from its zygote, as every user's bar does (under root it runs them without either), so the
# engine's switches for that path are driven too.
vorlane_probe_test(NAME BarMediaCanvasCaptureLiveUnprivileged STAGE live STATUS 0 PARTIAL UNPRIVILEGED
  FINAL "${canvas_capture_final}"
  FINAL_TAIL "[0-9a-f]+, every refusal left the pin, the store, and the surface unchanged, unreadable media installed no surface and was reported, a real video drew with no gesture and stayed muted, a video the web engine could not decode was adopted with no error, and the owner's own reported iso5 file [(]leg I, #-?[0-9]+([.][0-9]+)?[)] was adopted through the real pick path and typed as video by both the byte door and mediaKind, when present on this machine; every screen-capture reading [(]the fill-mode and floor-fallback panels[)] and every compositor-paced reading [(]the SVG's own SMIL clock, the -?[0-9]+([.][0-9]+)?%/-?[0-9]+([.][0-9]+)?% and owner-file pixel-advance windows, and the watchdog's own frame counter[)] is driven only while this panel is measurably being given compositor frames, and reads unmeasured whenever it is not: off VORLANE_PROBE_ALLOW_ONSCREEN, and on it whenever another window covers this panel"
  LINE "PROBE leg-b-fill-and-fit-draw-differently: OK (${canvas_capture_differ})"
  PATTERN "PROBE leg-j-above-0-percent-the-two-readbacks-differ-100-percent-advances: OK [(]delta=[0-9.]+[)]"
    ${canvas_capture_svg_onscreen}
  VARIABLES VORLANE_PROBE_BAR_MEDIA_CANVAS_CAPTURE= VORLANE_PROBE_ALLOW_ONSCREEN=1)
vorlane_probe_test(NAME BarMediaCanvasCaptureFillIgnored STAGE live STATUS 1
  FINAL "FAIL BAR-MEDIA-CANVAS-CAPTURE failed: leg-b-fill-and-fit-draw-differently, leg-b-fill-and-stretch-draw-differently, leg-b-fill-and-tile-draw-differently, leg-b-fit-and-stretch-draw-differently, leg-b-fit-and-tile-draw-differently, leg-b-stretch-and-tile-draw-differently, leg-h-ac5-fill-and-fit-draw-differently, leg-h-ac5-fill-and-stretch-draw-differently, leg-h-ac5-fill-and-tile-draw-differently, leg-h-ac5-fit-and-stretch-draw-differently, leg-h-ac5-fit-and-tile-draw-differently, leg-h-ac5-stretch-and-tile-draw-differently"
  PLANT media-fill-mode-ignored
  LINE "PROBE leg-b-fill-and-fit-draw-differently: FAIL (${canvas_capture_differ})"
  VARIABLES VORLANE_PROBE_BAR_MEDIA_CANVAS_CAPTURE=1 VORLANE_PROBE_ALLOW_ONSCREEN=1)
vorlane_probe_test(NAME BarMediaCanvasCaptureCovered STAGE live STATUS 0 PARTIAL COVER TIMEOUT 600
  FINAL "${canvas_capture_final}"
  FINAL_TAIL "[0-9a-f]+, every refusal left the pin, the store, and the surface unchanged, unreadable media installed no surface and was reported, a real video drew with no gesture and stayed muted, a video the web engine could not decode was adopted with no error, and the owner's own reported iso5 file [(]leg I, #-?[0-9]+([.][0-9]+)?[)] was adopted through the real pick path and typed as video by both the byte door and mediaKind, when present on this machine; every screen-capture reading [(]the fill-mode and floor-fallback panels[)] and every compositor-paced reading [(]the SVG's own SMIL clock, the -?[0-9]+([.][0-9]+)?%/-?[0-9]+([.][0-9]+)?% and owner-file pixel-advance windows, and the watchdog's own frame counter[)] is driven only while this panel is measurably being given compositor frames, and reads unmeasured whenever it is not: off VORLANE_PROBE_ALLOW_ONSCREEN, and on it whenever another window covers this panel"
  LINE "PROBE leg-a-the-fill-mode-draw-was-captured-off-a-real-screen: unmeasured (another window covers this panel, so its page is composited no frames)"
  VARIABLES VORLANE_PROBE_BAR_MEDIA_CANVAS_CAPTURE= VORLANE_PROBE_ALLOW_ONSCREEN=1)
# Leg h's faults. Its panel offer, refusal and script readings hold on either stage, so they are
# planted on the simulated one: with the open panel leaving the vector type out, with a refused
# file kept in the store (leg c's refusal keeps it too), and with the picture's frame letting its
# own script run. Its clock readings need compositor frames, so they are planted live: with the
# clock held whether or not the bar shows, and with concealing leaving it running.
vorlane_probe_test(NAME BarMediaCanvasCaptureSvgLeftOutOfPanel STAGE simulated STATUS 1
  FINAL "FAIL BAR-MEDIA-CANVAS-CAPTURE failed: leg-h-ac1-the-open-panel-offers-svg"
  PLANT media-open-panel-leaves-out-svg
  PATTERN "PROBE leg-h-ac1-the-open-panel-offers-svg: FAIL [(]allowedContentTypes=.*[)]"
  VARIABLES VORLANE_PROBE_BAR_MEDIA_CANVAS_CAPTURE=1)
vorlane_probe_test(NAME BarMediaCanvasCaptureRefusalWritesStore STAGE simulated STATUS 1
  FINAL "FAIL BAR-MEDIA-CANVAS-CAPTURE failed: leg-c-the-store-is-unchanged, leg-h-ac4-the-store-is-unchanged"
  PLANT media-refusal-writes-store
  LINE "PROBE leg-h-ac4-the-store-is-unchanged: FAIL"
  VARIABLES VORLANE_PROBE_BAR_MEDIA_CANVAS_CAPTURE=1)
vorlane_probe_test(NAME BarMediaCanvasCaptureSvgScriptRuns STAGE simulated STATUS 1
  FINAL "FAIL BAR-MEDIA-CANVAS-CAPTURE failed: leg-h-ac7-the-svgs-own-script-never-ran"
  PLANT svg-frame-allows-scripts
  LINE "PROBE leg-h-ac7-the-svgs-own-script-never-ran: FAIL (computed fill reads: rgb(0, 255, 0) (green rgb(0, 255, 0) would mean the script ran))"
  VARIABLES VORLANE_PROBE_BAR_MEDIA_CANVAS_CAPTURE=1)
vorlane_probe_test(NAME BarMediaCanvasCaptureSmilClockHeld STAGE live STATUS 1
  FINAL "FAIL BAR-MEDIA-CANVAS-CAPTURE failed: leg-h-ac6-the-svgs-own-smil-timeline-is-not-paused, leg-h-ac6-the-svgs-own-smil-timeline-advanced, leg-h-ac6-two-real-screen-captures-taken-apart-in-time-differ, leg-h-ac9-revealing-the-bar-resumes-the-svgs-own-smil-timeline"
  PLANT smil-clock-held
  PATTERN "PROBE leg-h-ac6-the-svgs-own-smil-timeline-is-not-paused: FAIL [(]diag1=paused=true .*[)]"
  VARIABLES VORLANE_PROBE_BAR_MEDIA_CANVAS_CAPTURE=1 VORLANE_PROBE_ALLOW_ONSCREEN=1)
vorlane_probe_test(NAME BarMediaCanvasCaptureConcealedSmilRuns STAGE live STATUS 1
  FINAL "FAIL BAR-MEDIA-CANVAS-CAPTURE failed: leg-h-ac9-concealing-the-bar-pauses-the-svgs-own-smil-timeline"
  PLANT concealed-smil-keeps-running
  PATTERN "PROBE leg-h-ac9-concealing-the-bar-pauses-the-svgs-own-smil-timeline: FAIL [(]diag1=paused=false .*[)]"
  VARIABLES VORLANE_PROBE_BAR_MEDIA_CANVAS_CAPTURE=1 VORLANE_PROBE_ALLOW_ONSCREEN=1)

# The media realizer swap probe: a second, different pick on a live bar installs a new canvas
# view, bumps the realizer union's generation, and the new view's door serves the new hash and
# refuses the old one the store still holds; with the first pick's view reused, leg a fails.
vorlane_probe_test(NAME MediaRealizerSwap STAGE simulated STATUS 0
  FINAL "OK MEDIA-REALIZER-SWAP a second, different pick rebuilt the media realizer: a new view, a bumped generation, and a door answering only the new hash"
  LINE "PROBE leg-c-the-swapped-in-view-refuses-the-withdrawn-hash: OK (the door must answer only the pinned hash it was built for, never every hash the store holds)"
  VARIABLES VORLANE_PROBE_MEDIA_REALIZER_SWAP=)
vorlane_probe_test(NAME MediaRealizerSwapLive STAGE live STATUS 0
  FINAL "OK MEDIA-REALIZER-SWAP a second, different pick rebuilt the media realizer: a new view, a bumped generation, and a door answering only the new hash"
  VARIABLES VORLANE_PROBE_MEDIA_REALIZER_SWAP= VORLANE_PROBE_ALLOW_ONSCREEN=1)
vorlane_probe_test(NAME MediaRealizerSwapViewReused STAGE simulated STATUS 1
  FINAL "FAIL MEDIA-REALIZER-SWAP failed: leg-a-the-swap-installs-a-new-view-instance, leg-c-the-swapped-in-view-serves-the-hash-it-was-built-for, leg-c-the-swapped-in-view-refuses-the-withdrawn-hash"
  PLANT media-realizer-view-reused
  LINE "PROBE leg-a-the-swap-installs-a-new-view-instance: FAIL (the first hash's own view must never be reused for the second hash)"
  VARIABLES VORLANE_PROBE_MEDIA_REALIZER_SWAP=1)
# With the scheme serving every hash the store holds, the new view's door lets the old hash in.
vorlane_probe_test(NAME MediaRealizerSwapDoorOpen STAGE simulated STATUS 1
  FINAL "FAIL MEDIA-REALIZER-SWAP failed: leg-c-the-swapped-in-view-refuses-the-withdrawn-hash"
  PLANT asset-scheme-ignores-permitted-set
  LINE "PROBE leg-c-the-swapped-in-view-serves-the-hash-it-was-built-for: OK"
  VARIABLES VORLANE_PROBE_MEDIA_REALIZER_SWAP=1)

# The future format guard probe: a configuration and a bar-state file of a newer format are
# refused by version and stay byte for byte as they were through a setting change, a gesture,
# explicit saves, quits and restarts; with the save ignoring the latch on the refused
# configuration it fails on both of the configuration's survival criteria.
vorlane_probe_test(NAME FutureFormatGuard STAGE simulated STATUS 0
  FINAL "OK DOWNGRADE-GUARD a configuration and a state file a newer build wrote both stay intact, refused by version"
  LINE "PROBE ac3-the-refusal-names-the-version-not-the-shape: OK (The file was written by a different build of Vorlane than this one.)"
  VARIABLES VORLANE_PROBE_DOWNGRADE_GUARD=)
vorlane_probe_test(NAME FutureFormatGuardPersistIgnoresLatch STAGE simulated STATUS 1
  FINAL "FAIL DOWNGRADE-GUARD failed: ac4-the-future-configuration-survives-a-change-and-a-settle, ac4-the-future-configuration-survives-a-quit-and-a-restart"
  PLANT config-persist-ignores-latch
  LINE "PROBE ac4-the-future-configuration-survives-a-quit-and-a-restart: FAIL"
  VARIABLES VORLANE_PROBE_DOWNGRADE_GUARD=1)

# The preset apply generation race probe: of two applies dispatched in one turn the later wins
# live and on disk, and the earlier one's task stops as stale; without the generation guard both
# tasks apply and the discard fails. When the stored configuration already holds the winner's
# values the stored half cannot show the persist and says so. The readings are the winner's own
# values, set by the probe: item size 60.0 with auto-hide on (the loser carries 30.0 and off); of
# the two applies one ran and one was skipped as stale, and without the guard both ran.
vorlane_probe_test(NAME PresetApplyGeneration STAGE simulated STATUS 0
  FINAL "OK PRESET-APPLY-GENERATION-RACE liveItemSize=60.0 liveAutoHide=true persistedItemSize=60.0 persistedAutoHide=true (convergence sanity only -- see header comment for the log-based discard check)"
  LINE "PROBE preset-apply-generation-loser-discarded: OK (applied=1 skippedAsStale=1)"
  VARIABLES VORLANE_PROBE_PRESET_APPLY_GENERATION=)
vorlane_probe_test(NAME PresetApplyGenerationWithoutGuard STAGE simulated STATUS 1
  FINAL "FAIL PRESET-APPLY-GENERATION-RACE"
  FINAL_TAIL " liveItemSize=-?[0-9]+([.][0-9]+)? liveAutoHide=true persistedItemSize=-?[0-9]+([.][0-9]+)? persistedAutoHide=true [(]convergence sanity only -- see header comment for the log-based discard check[)]"
  PLANT apply-ignores-generation
  LINE "PROBE preset-apply-generation-loser-discarded: FAIL (applied=2 skippedAsStale=0)"
  VARIABLES VORLANE_PROBE_PRESET_APPLY_GENERATION=1)
vorlane_probe_test(NAME PresetApplyGenerationWinnerAlreadyStored STAGE simulated STATUS 0 PARTIAL
  VARIANT race-winner-stored
  FINAL "OK PRESET-APPLY-GENERATION-RACE liveItemSize=60.0 liveAutoHide=true"
  FINAL_TAIL " persistedItemSize=-?[0-9]+([.][0-9]+)? persistedAutoHide=true [(]convergence sanity only -- see header comment for the log-based discard check[)]"
  LINE "PROBE preset-apply-generation-winner-persisted: UNMEASURED (the stored configuration already held the winner's values before the dispatch)"
  VARIABLES VORLANE_PROBE_PRESET_APPLY_GENERATION=1)

# The lane on the harness itself: a probe whose row is not built ends with its UNMEASURED line
# and status 2, simulated and live (every row has its probe now, so the planted fault takes one
# row as unbuilt); a probe that measured nothing but claims a pass (the reporting's planted fault,
# which also takes the row as unbuilt) is refused by the checker as a pass with nothing measured.
vorlane_probe_test(NAME HarnessNotBuiltSimulated STAGE simulated STATUS 2
  FINAL "UNMEASURED UPDATE-INSTALL unmeasured=every-leg reason=this probe is not built yet"
  PLANT probe-row-left-unbuilt
  VARIABLES VORLANE_PROBE_UPDATE_INSTALL=1)
vorlane_probe_test(NAME HarnessNotBuiltLive STAGE live STATUS 2
  FINAL "UNMEASURED UPDATE-INSTALL unmeasured=every-leg reason=this probe is not built yet"
  PLANT probe-row-left-unbuilt
  VARIABLES VORLANE_PROBE_UPDATE_INSTALL=1)
vorlane_probe_test(NAME HarnessClaimedPassIsRefused STAGE simulated STATUS 0
  FINAL "OK UPDATE-INSTALL every criterion held" PLANT probe-report-claims-pass REFUSED "nothing measured"
  VARIABLES VORLANE_PROBE_UPDATE_INSTALL=1)

# The item menu, no-surface and member right-click probes, each with the fault of the subsystem
# it checks.
vorlane_probe_test(NAME ItemMenuRowVisibility STAGE simulated STATUS 0
  FINAL "OK ITEM-MENU-ROW-VISIBILITY every row the built menu carries has a control, and a row driven off leaves the menu and returns when driven back on. divergence: the images draw the built menu's own items, never a popped NSMenu"
  VARIABLES VORLANE_PROBE_ITEM_MENU_ROWS=1
  VORLANE_DESKTOP_STAGE=${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/stages/own-application.json)
vorlane_probe_test(NAME NoSurfaceRightClick STAGE simulated STATUS 0
  FINAL "OK NOSURFACE-RIGHT-CLICK installed=true resolvedItem=nil menuTitles=[\"Settings\"]"
  VARIABLES VORLANE_PROBE_NOSURFACE_RIGHT_CLICK=1)
vorlane_probe_test(NAME MemberMenu STAGE simulated STATUS 0 FINAL "OK MEMBER-MENU-2 resolved=group:app:app.vorlane.probe.a expected=group:app:app.vorlane.probe.a resolvedIsNestedMember=true liveItemResolved=true"
  VARIABLES VORLANE_PROBE_MEMBER_MENU=1)
vorlane_probe_test(NAME ItemMenuRowVisibilityRestoredRowAppended STAGE simulated STATUS 1
  FINAL "FAIL ITEM-MENU-ROW-VISIBILITY failed: a-baseline-capability-row-turning-it-back-on-restores-it-in-place, a-contributed-application-command-row-turning-it-back-on-restores-it-in-place, the-blocks-own-divided-row-turning-it-back-on-restores-it-in-place"
  PLANT item-menu-restored-row-appended
  LINE "PROBE a-baseline-capability-row-turning-it-back-on-restores-it-in-place: FAIL (backOn=[\"Activate\", \"Close\", \"Hide\", \"Hide Others\", \"Show in Files\", \"Show All Windows\", \"Quit\", \"Force Quit\", \"Keep on the bar\", \"Minimize\", \"Customize Item…\"])"
  VARIABLES VORLANE_PROBE_ITEM_MENU_ROWS=1
  VORLANE_DESKTOP_STAGE=${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/stages/own-application.json)
# An evidence folder that cannot be made is refused before any bar is built.
vorlane_probe_test(NAME ItemMenuRowVisibilityUnwritableImageFolder STAGE simulated STATUS 2
  FINAL "UNMEASURED ITEM-MENU-ROW-VISIBILITY unmeasured=every-leg reason=filesystem error: cannot create folder: No such file or directory [/proc/vorlane-evidence]"
  VARIABLES VORLANE_PROBE_ITEM_MENU_ROWS=1 VORLANE_PROBE_IMAGE_DIR=/proc/vorlane-evidence
  VORLANE_DESKTOP_STAGE=${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/stages/own-application.json)
vorlane_probe_test(NAME NoSurfaceRightClickNoMenuChosen STAGE simulated STATUS 1
  FINAL "FAIL NOSURFACE-RIGHT-CLICK installed=true resolvedItem=nil menuTitles=[]"
  PLANT input-router-chooses-no-menu
  LINE "PROBE the-menu-the-router-chose-offers-settings: FAIL (menuChosen=false menuTitles=[])"
  VARIABLES VORLANE_PROBE_NOSURFACE_RIGHT_CLICK=1)
vorlane_probe_test(NAME MemberMenuHitTestTakesContainer STAGE simulated STATUS 1
  FINAL "FAIL MEMBER-MENU-2"
  FINAL_TAIL " resolved=group:usergroup:[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12} expected=group:app:app[.]vorlane[.]probe[.]a resolvedIsNestedMember=false liveItemResolved=true" PLANT input-router-hit-test-takes-container
  LINE "PROBE the-press-on-member-y-resolves-member-y: FAIL (resolvedIsMember=false)"
  VARIABLES VORLANE_PROBE_MEMBER_MENU=1)
# The active indicator centre probe (its mark centred under an item's content along the bar, and
# a user group's member mark at its place across the bar) and the indicator height probe (the
# mark across the bar for every edge, toward the centre or not). With the member mark drawn off
# its place, or the mark's cross direction flipped, each fails on the criterion that measures it.
# The icon-only leg's mark is centred by the rule the probe checks, so the two centres coincide
# (0.0); the label leg's centres depend on the label's width and are not pinned. The group leg's
# place follows from the seed's chrome and the chrome strategy's defaults: the band is the 4 pt
# cross pad; the mark is 4 x 0.70 = 2.8, rounded to 3 pt thick; it sits away from the centre (the
# default side), which on the bottom edge (horizontal, cross side end, sign +1) is the negative
# way, so the outer line is -4; the group view holds no icon of its own, so its icon edge is 0:
# expectedCross = (-4 + 0) / 2 - 3 / 2 = -3.5. A sound mark lands within half a point of it; the
# planted one lands elsewhere and the group's part of the verdict line names it.
set(active_centre_group "group expectedCross=-3[.]5 actualCross=")
vorlane_probe_test(NAME ActiveIndicatorCentre STAGE simulated STATUS 0 FINAL "OK CHROME-2 iconOnly delta=0.0"
  FINAL_TAIL " content=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] mark=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)]; iconLabel delta=-?[0-9]+([.][0-9]+)? content=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] mark=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)]; narrow delta=-?[0-9]+([.][0-9]+)? content=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] mark=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)]; group expectedCross=-?[0-9]+([.][0-9]+)? actualCross=-?[0-9]+([.][0-9]+)? mark=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)]"
  PATTERN "OK CHROME-2 iconOnly delta=0[.]0 .*. ${active_centre_group}-(3([.][0-9]+)?|4[.]0) mark=[(].*[)]"
  VARIABLES VORLANE_PROBE_ACTIVE_CENTER=)
vorlane_probe_test(NAME ActiveIndicatorCentreMemberMarkOffCross STAGE simulated STATUS 1
  FINAL "FAIL CHROME-2 iconOnly delta=0.0"
  FINAL_TAIL " content=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] mark=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)]; iconLabel delta=-?[0-9]+([.][0-9]+)? content=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] mark=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)]; narrow delta=-?[0-9]+([.][0-9]+)? content=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] mark=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)]; group expectedCross=-?[0-9]+([.][0-9]+)? actualCross=-?[0-9]+([.][0-9]+)? mark=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)]" PLANT member-active-mark-off-cross
  PATTERN "FAIL CHROME-2 iconOnly delta=0[.]0 .*. ${active_centre_group}-?[0-9.]+ mark=[(].*[)]"
  "PROBE the-active-member-mark-sits-at-its-cross-position: FAIL [(]expectedCross=-3[.]5 actualCross=-?[0-9.]+[)]"
  VARIABLES VORLANE_PROBE_ACTIVE_CENTER=1)
# Every case's mark is placed by the rule the probe recomputes with whole numbers: cross extent
# 44, band 8, mark 8 x 1 capped at 4 pt, so expected = (44 + 8 + 44) / 2 - 2 = 46 for the positive
# direction and (-8 + 0) / 2 - 2 = -6 for the negative one, and a sound mark is 0.0 off. With the
# cross direction flipped every mark lands on the other one: |-6 - 46| = 52.
vorlane_probe_test(NAME IndicatorHeight STAGE simulated STATUS 0
  FINAL "OK INDICATOR-HEIGHT-1 horizontal/end/toward=true delta=0.0; horizontal/end/toward=false delta=0.0; horizontal/start/toward=true delta=0.0; horizontal/start/toward=false delta=0.0; vertical/start/toward=true delta=0.0; vertical/start/toward=false delta=0.0; vertical/end/toward=true delta=0.0; vertical/end/toward=false delta=0.0"
  VARIABLES VORLANE_PROBE_INDICATOR_HEIGHT=)
vorlane_probe_test(NAME IndicatorHeightCrossDirectionFlipped STAGE simulated STATUS 1
  FINAL "FAIL INDICATOR-HEIGHT-1 horizontal/end/toward=true delta=52.0; horizontal/end/toward=false delta=52.0;"
  FINAL_TAIL " horizontal/start/toward=true delta=-?[0-9]+([.][0-9]+)?; horizontal/start/toward=false delta=-?[0-9]+([.][0-9]+)?; vertical/start/toward=true delta=-?[0-9]+([.][0-9]+)?; vertical/start/toward=false delta=-?[0-9]+([.][0-9]+)?; vertical/end/toward=true delta=-?[0-9]+([.][0-9]+)?; vertical/end/toward=false delta=-?[0-9]+([.][0-9]+)?"
  PLANT indicator-mark-cross-direction-flipped
  LINE "PROBE the-mark-sits-at-its-cross-position-horizontal-end-toward-true: FAIL (measured=-6.0 expected=46.0)"
  VARIABLES VORLANE_PROBE_INDICATOR_HEIGHT=1)
# The Open Settings key typed into the settings window reaches the bar's keymap; with Open
# Settings left unregistered there is no binding to type.
vorlane_probe_test(NAME OpenSettingsMonitor STAGE simulated STATUS 0
  FINAL "OK OPEN-SETTINGS-MONITOR combo=option+shift+command+return localFired=true globalMonitorDispatchedOpenSettings=true"
  VARIABLES VORLANE_PROBE_OPEN_SETTINGS_MONITOR=1)
vorlane_probe_test(NAME OpenSettingsMonitorUnregistered STAGE simulated STATUS 1
  FINAL "FAIL OPEN-SETTINGS-MONITOR Open Settings has no live binding to test"
  PLANT open-settings-unregistered
  LINE "FAIL OPEN-SETTINGS-MONITOR Open Settings has no live binding to test"
  VARIABLES VORLANE_PROBE_OPEN_SETTINGS_MONITOR=1)
# The keyboard-access entry and the two peeks answer a real event in a key window of our own and
# the desktop-wide monitors' handlers alike: headless (the key window granted, and refused by the
# simulated window manager), on the live desktop with the window manager's own focus, and never
# without the on-screen allowance. With the hotkey watching other programs only, the press in
# our own window opens no session.
set(key_window_stage ${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/stages)
set(key_window_final "OK KEY-WINDOW-GESTURES every gesture answers in app and out")
set(key_window_yes "PROBE key-window-achieved: YES (the in-app legs below run with a window of this app holding key)")
vorlane_probe_test(NAME KeyWindowGestures STAGE simulated STATUS 0 FINAL "${key_window_final}"
  LINE "${key_window_yes}"
  VARIABLES VORLANE_PROBE_KEY_WINDOW_GESTURES=1 VORLANE_PROBE_ALLOW_ONSCREEN=1
  VORLANE_DESKTOP_STAGE=${key_window_stage}/own-application.json)
vorlane_probe_test(NAME KeyWindowGesturesKeyRefused STAGE simulated STATUS 0
  FINAL "${key_window_final}"
  LINE "PROBE key-window-achieved: NO (BLIND SPOT: the window server refused activation, so the in-app legs below measure the local vector without that state, active=true)"
  VARIABLES VORLANE_PROBE_KEY_WINDOW_GESTURES=1 VORLANE_PROBE_ALLOW_ONSCREEN=1
  VORLANE_DESKTOP_STAGE=${key_window_stage}/own-application-refusing-focus.json)
vorlane_probe_test(NAME KeyWindowGesturesNotAllowedOnScreen STAGE simulated STATUS 2
  FINAL "UNMEASURED KEY-WINDOW-GESTURE-REACH unmeasured=every-leg reason=a real event is posted into a key window of this app, which must be activated set VORLANE_PROBE_ALLOW_ONSCREEN=1 to run it on a physical display"
  VARIABLES VORLANE_PROBE_KEY_WINDOW_GESTURES=
  VORLANE_DESKTOP_STAGE=${key_window_stage}/own-application.json)
vorlane_probe_test(NAME KeyWindowGesturesHotkeyWithoutLocalMonitor STAGE simulated STATUS 1
  FINAL "FAIL KEY-WINDOW-GESTURES failed: entry-in-app-press-opens-a-session"
  PLANT keyboard-access-hotkey-without-local-monitor
  LINE "PROBE entry-in-app-press-opens-a-session: FAIL (a real key event carrying this window's own number, through the application's event dispatch)"
  VARIABLES VORLANE_PROBE_KEY_WINDOW_GESTURES=1 VORLANE_PROBE_ALLOW_ONSCREEN=1
  VORLANE_DESKTOP_STAGE=${key_window_stage}/own-application.json)
vorlane_probe_test(NAME KeyWindowGesturesLive STAGE live STATUS 0 FINAL "${key_window_final}"
  LINE "${key_window_yes}"
  VARIABLES VORLANE_PROBE_KEY_WINDOW_GESTURES=1 VORLANE_PROBE_ALLOW_ONSCREEN=1)
# The menu verification pass over the scratch trash, empty as seeded: Empty Trash is disabled.
# With the menus' rule planted to enable it always, the enabling check and the pass fail; with a
# file in the scratch trash, Empty Trash is enabled and the pass holds.
vorlane_probe_test(NAME MenuVerification STAGE simulated STATUS 0 FINAL "VERIFY OK"
  LINE "trash menu titles: [\"Open\", \"Empty Trash\"], autoenables off: true, empty-trash enabled: Optional(false) vs live trash empty: true"
  VARIABLES VORLANE_VERIFY=)
vorlane_probe_test(NAME MenuVerificationEmptyTrashAlwaysEnabled STAGE simulated STATUS 1
  FINAL "VERIFY FAIL" PLANT empty-trash-always-enabled
  LINE "trash enablement seam (empty disables, full enables): false"
  VARIABLES VORLANE_VERIFY=)
vorlane_probe_test(NAME MenuVerificationLive STAGE live STATUS 0 FINAL "VERIFY OK"
  LINE "settings sidebar opened: true" VARIABLES VORLANE_VERIFY=)
vorlane_probe_test(NAME MenuVerificationTrashHoldsAFile STAGE simulated STATUS 0 FINAL "VERIFY OK"
  VARIANT trash-holds-a-file
  LINE "trash menu titles: [\"Open\", \"Empty Trash\"], autoenables off: true, empty-trash enabled: Optional(true) vs live trash empty: false"
  VARIABLES VORLANE_VERIFY=)

# The force quit verb probe and the application menu entries probe. Force quit runs on fresh
# fixture editors, simulated and live; with Force Quit packed against Quit its divider criterion
# fails.
vorlane_probe_test(NAME ApplicationVerbForceQuit STAGE simulated STATUS 0 PARTIAL
  FINAL "OK APPLICATION-VERB-FORCE-QUIT every driven leg held. unmeasured: the-refusal-report-fires-on-a-real-system-refusal, the-confirm-and-refusal-alerts-own-wording-and-button-layout"
  VARIABLES VORLANE_PROBE_APPLICATION_VERB_FORCE_QUIT=1
  VORLANE_DESKTOP_STAGE=${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/stages/installed-editor.json)
vorlane_probe_test(NAME ApplicationVerbForceQuitLive STAGE live STATUS 0 PARTIAL
  FINAL "OK APPLICATION-VERB-FORCE-QUIT every driven leg held. unmeasured: the-refusal-report-fires-on-a-real-system-refusal, the-confirm-and-refusal-alerts-own-wording-and-button-layout"
  LINE "PROBE confirming-force-quit-on-a-launcher-pin-terminates-the-application: OK (fired=true terminated=true)"
  VARIABLES VORLANE_PROBE_APPLICATION_VERB_FORCE_QUIT=1)
vorlane_probe_test(NAME ApplicationVerbForceQuitPackedAgainstQuit STAGE simulated STATUS 1
  FINAL "FAIL APPLICATION-VERB-FORCE-QUIT failed: force-quit-is-preceded-by-a-divider-not-packed-against-quit"
  PLANT force-quit-packed-against-quit
  LINE "PROBE force-quit-is-preceded-by-a-divider-not-packed-against-quit: FAIL (row before Force Quit: Quit)"
  VARIABLES VORLANE_PROBE_APPLICATION_VERB_FORCE_QUIT=1
  VORLANE_DESKTOP_STAGE=${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/stages/installed-editor.json)
# A fixture editor already running leaves every live leg unmeasured: nothing is driven.
vorlane_probe_test(NAME ApplicationVerbForceQuitEditorAlreadyRunning STAGE simulated STATUS 2
  FINAL "UNMEASURED APPLICATION-VERB-FORCE-QUIT unmeasured=every-live-leg reason=no criterion was measured"
  LINE "PROBE every-live-leg: UNMEASURED (a Fixture Editor is already running, and the bundle-id read every verb makes would resolve to the developer's own instance)"
  VARIABLES VORLANE_PROBE_APPLICATION_VERB_FORCE_QUIT=1
  VORLANE_DESKTOP_STAGE=${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/stages/running-editor.json)
# The application menu entries read the fixture player's menu bar over the accessibility bus, so
# they measure live (the probe starts its own player when none runs); with rows repeating a bar
# item's title kept, the shipped default's duplicate criterion fails. The simulated desktop reads
# no menu bar, and there the probe measures nothing.
vorlane_probe_test(NAME ApplicationMenuEntriesLive STAGE live STATUS 0 PARTIAL
  FINAL "OK APPLICATION-MENU-ENTRIES every driven criterion held; unmeasured: ac3-the-native-dock-never-reacts-to-the-press, ac4-an-application-offering-nothing-of-its-own, ac7-an-unreachable-read-is-recorded-for-the-status-menu, ac7-a-later-successful-read-clears-the-notice, ac6-the-accessibility-grant-withdrawn"
  LINE "PROBE dock-shape-every-draw-after-the-first-leaves-the-dock-inert: OK (draws=20 rows=3 reads=0)"
  VARIABLES VORLANE_PROBE_APPLICATION_MENU_ENTRIES=1)
vorlane_probe_test(NAME ApplicationMenuEntriesDuplicatesKept STAGE live STATUS 1
  FINAL "FAIL APPLICATION-MENU-ENTRIES failed: dup-shipped-default-strips-the-duplicate-row, dup-turning-the-choice-back-on-strips-the-duplicate-row-again"
  PLANT application-menu-duplicates-kept
  LINE "PROBE dup-shipped-default-strips-the-duplicate-row: FAIL (titles=[\"Vorlane Baseline\", \"\", \"Play\", \"Next\", \"Previous\"])"
  VARIABLES VORLANE_PROBE_APPLICATION_MENU_ENTRIES=1)
vorlane_probe_test(NAME ApplicationMenuEntriesWithoutMenuBars STAGE simulated STATUS 2
  FINAL "UNMEASURED APPLICATION-MENU-ENTRIES unmeasured=ac1-ac2-ac3-ac4-ac8-application-entries-appear reason=no criterion was measured"
  LINE "PROBE ac1-ac2-ac3-ac4-ac8-application-entries-appear: UNMEASURED (Fixture Player's menu bar cannot be read: this desktop has no accessibility bus to read it over)"
  VARIABLES VORLANE_PROBE_APPLICATION_MENU_ENTRIES=1
  VORLANE_DESKTOP_STAGE=${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/stages/running-player.json)
# The cross-desktop competing activation and desktop switch on activation probes judge the window
# manager, so they run live (four desktops): raising a window on another desktop while the same
# application keeps one at home holds the display there, and making the editor frontmost from a
# second desktop carries the display home. With activation planted to hold the display on the
# desktop taken as current, every run and the activation fail.
vorlane_probe_test(NAME CrossSpaceCompetingActivateLive STAGE live STATUS 0
  FINAL "CROSS SPACE COMPETING ACTIVATE PROBE: OK"
  LINE "PROBE cross-space-summary: OK (5/5 runs held on the target Space)"
  VARIABLES VORLANE_PROBE_CROSS_SPACE_ACTIVATE=1)
vorlane_probe_test(NAME CrossSpaceCompetingActivateStaysOnCurrentDesktop STAGE live STATUS 1
  FINAL "CROSS SPACE COMPETING ACTIVATE PROBE: FAIL cross-space-run-1,cross-space-run-2,cross-space-run-3,cross-space-run-4,cross-space-run-5,cross-space-summary"
  PLANT activation-stays-on-current-desktop
  LINE "PROBE cross-space-run-1: FAIL (readings [Optional(\"1\"), Optional(\"1\"), Optional(\"1\"), Optional(\"1\")], target 2)"
  VARIABLES VORLANE_PROBE_CROSS_SPACE_ACTIVATE=1)
vorlane_probe_test(NAME DesktopSwitchOnActivateLive STAGE live STATUS 0
  FINAL "DESKTOP SWITCH PROBE: OK"
  LINE "PROBE desktop-switch-on-activate: YES (current Optional(\"1\"), home 1)"
  VARIABLES VORLANE_PROBE_DESKTOP_SWITCH=1)
# On the simulated desktop both activation policies are staged: a desktop that follows an
# activation to the window's desktop, and one that holds the display where it is. Which one the
# desktop has is stated (YES or NO, then the "does NOT" verdict), never judged: the desktop switch
# probe is judged on the switch the bar asks for, and the competing activation runs still hold
# through their switch requests. With the switch request planted to send nothing the live run
# never reaches the second desktop.
vorlane_probe_test(NAME DesktopSwitchOnActivateFollowingDesktop STAGE simulated STATUS 0
  FINAL "DESKTOP SWITCH PROBE: OK"
  LINE "PROBE desktop-switch-on-activate: YES (current Optional(\"1\"), home 1)"
  VARIABLES VORLANE_PROBE_DESKTOP_SWITCH=1
  VORLANE_DESKTOP_STAGE=${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/stages/two-desktops-activation-follow.json)
vorlane_probe_test(NAME DesktopSwitchOnActivateHoldingDesktop STAGE simulated STATUS 0
  FINAL "DESKTOP SWITCH PROBE: OK"
  LINE "PROBE desktop-switch-on-activate: NO (current Optional(\"2\"), home 1)"
  VARIABLES VORLANE_PROBE_DESKTOP_SWITCH=1
  VORLANE_DESKTOP_STAGE=${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/stages/two-desktops-activation-hold.json)
vorlane_probe_test(NAME CrossSpaceCompetingActivateHoldingDesktop STAGE simulated STATUS 0
  FINAL "CROSS SPACE COMPETING ACTIVATE PROBE: OK"
  LINE "PROBE cross-space-summary: OK (5/5 runs held on the target Space)"
  VARIABLES VORLANE_PROBE_CROSS_SPACE_ACTIVATE=1
  VORLANE_DESKTOP_STAGE=${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/stages/two-desktops-activation-hold.json)
vorlane_probe_test(NAME DesktopSwitchOnActivateSwitchSendsNothing STAGE live STATUS 1
  FINAL "DESKTOP SWITCH PROBE: FAIL desktop-switch-setup"
  PLANT space-switch-sends-nothing
  LINE "PROBE desktop-switch-setup: FAIL (current Optional(\"1\"))"
  VARIABLES VORLANE_PROBE_DESKTOP_SWITCH=1)
# The per-window conceal probe and the off-desktop capture report judge the window manager, so
# they run live. The conceal probe minimizes a disposable Fixture Editor's window (it leaves the
# on-screen list, reads back minimized and returns when raised) and parks it beyond every screen;
# with the facade's minimize planted to write nothing the window never leaves the list. On the
# simulated desktop the same run goes through the editor's scripted File > New. The capture
# report runs over a terminal window on the current desktop (the control, real on every path)
# and one moved to the second desktop, which an X server holds no pixels of.
vorlane_probe_test(NAME PerWindowConcealLive STAGE live STATUS 0
  FINAL "PER-WINDOW CONCEAL PROBE: OK"
  LINE "PROBE perwindow-minimize-reports-minimized: OK"
  VARIABLES VORLANE_PROBE_PERWINDOW=)
vorlane_probe_test(NAME PerWindowConcealFacadeMinimizeWritesNothing STAGE live STATUS 1
  FINAL "PER-WINDOW CONCEAL PROBE: FAIL perwindow-minimize-conceals,perwindow-minimize-reports-minimized"
  PLANT facade-minimize-writes-nothing
  LINE "PROBE perwindow-minimize-reports-minimized: FAIL"
  VARIABLES VORLANE_PROBE_PERWINDOW=1)
vorlane_probe_test(NAME PerWindowConcealSimulated STAGE simulated STATUS 0
  FINAL "PER-WINDOW CONCEAL PROBE: OK"
  LINE "PROBE perwindow-minimize-reports-minimized: OK"
  VARIABLES VORLANE_PROBE_PERWINDOW=1
  VORLANE_DESKTOP_STAGE=${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/stages/two-desktops-activation-follow.json)
vorlane_probe_test(NAME PerWindowConcealSimulatedFacadeMinimizeWritesNothing STAGE simulated
  STATUS 1
  FINAL "PER-WINDOW CONCEAL PROBE: FAIL perwindow-minimize-conceals,perwindow-minimize-reports-minimized"
  PLANT facade-minimize-writes-nothing
  LINE "PROBE perwindow-minimize-reports-minimized: FAIL"
  VARIABLES VORLANE_PROBE_PERWINDOW=1
  VORLANE_DESKTOP_STAGE=${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/stages/two-desktops-activation-follow.json)
if(NOT VORLANE_SANITIZE)
  # The lane hands its program variables, not arguments: the staging script runs the program
  # STAGED_PROGRAM names once both windows are in place.
  add_test(NAME Probe.OffSpaceCaptureLive
    COMMAND ${VORLANE_ROOT}/scripts/run-probe
      --program ${CMAKE_CURRENT_SOURCE_DIR}/Probes/Focus/with-windows-on-two-desktops
      --checker $<TARGET_FILE:VorlaneProbeCheck> --seed ${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes
      --stage live --status 0 --final "=== PROBE DONE ===" --timeout 120
      --data-dirs ${VORLANE_FIXTURE_APPS_ROOT}/share
      --config-dirs ${VORLANE_FIXTURE_APPS_ROOT}/etc/xdg
      --line "CONTROL_CAPTURE[ScreenCapture] = LISTED?=yes SCREENSHOT=REAL STREAM=REAL"
      VORLANE_PROBE_OFFSPACE_CAPTURE= STAGED_PROGRAM=$<TARGET_FILE:Vorlane>)
  set_tests_properties(Probe.OffSpaceCaptureLive PROPERTIES LABELS "probe;probe-measured;x11"
    TIMEOUT 150)
  # With the window capture planted to give no picture, the control on the current desktop
  # shows nothing on that path, so the capture is seen not to work here: status 1.
  if(VORLANE_PLANT_FAULTS)
    add_test(NAME Probe.OffSpaceCaptureLiveWindowCaptureGivesNoImage
      COMMAND ${VORLANE_ROOT}/scripts/run-probe
        --program ${CMAKE_CURRENT_SOURCE_DIR}/Probes/Focus/with-windows-on-two-desktops
        --checker $<TARGET_FILE:VorlaneProbeCheck> --seed ${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes
        --stage live --status 1 --final "=== PROBE DONE ===" --timeout 120
        --data-dirs ${VORLANE_FIXTURE_APPS_ROOT}/share
        --config-dirs ${VORLANE_FIXTURE_APPS_ROOT}/etc/xdg
        --plant window-capture-gives-no-image
        --line "CONTROL_CAPTURE[WindowCapture] = NIL (no image)"
        VORLANE_PROBE_OFFSPACE_CAPTURE= STAGED_PROGRAM=$<TARGET_FILE:Vorlane>)
    set_tests_properties(Probe.OffSpaceCaptureLiveWindowCaptureGivesNoImage PROPERTIES
      LABELS "probe;probe-planted;x11" TIMEOUT 150)
  endif()
endif()
# On the bare live stage there is neither a control nor a window on another desktop: the report
# shows nothing, and says so with status 2.
vorlane_probe_test(NAME OffSpaceCaptureWithNothingToCapture STAGE live STATUS 2
  FINAL "=== PROBE DONE ==="
  LINE "CONTROL: no current-Space normal window found (open a normal window)"
  VARIABLES VORLANE_PROBE_OFFSPACE_CAPTURE=1)
# The recent applications, recent documents and recent item store grant probes, over the recents
# of the recent-items variant: several fixture applications used in a known order (the editor
# last, with one document on disk and one gone). The use order planted away fails the order
# criterion; a block planted for an item without an application fails its criterion; the base
# seed's recents name no installed application and no document of the editor, so nothing of the
# block can be judged. The grant probes read the same file: granted as seeded, denied through the
# storage read seam, unmeasured when it is no bookmark file or the application id is refused.
foreach(stage simulated live)
  string(SUBSTRING ${stage} 0 1 initial)
  string(TOUPPER ${initial} initial)
  string(SUBSTRING ${stage} 1 -1 rest)
  set(suffix ${initial}${rest})
  vorlane_probe_test(NAME RecentApplicationsBehavior${suffix} STAGE ${stage} STATUS 0
    FINAL "OK RECENT-APPS-BEHAVIOR every driven criterion held" VARIANT recent-items
    LINE "PROBE orders-by-most-recent-use: OK (expected=[\"recentapp:app.vorlane.fixture.player.desktop\", \"recentapp:app.vorlane.fixture.viewer.desktop\", \"recentapp:app.vorlane.fixture.files.desktop\"] got=[\"recentapp:app.vorlane.fixture.player.desktop\", \"recentapp:app.vorlane.fixture.viewer.desktop\", \"recentapp:app.vorlane.fixture.files.desktop\"])"
    VARIABLES VORLANE_PROBE_RECENT_APPS_BEHAVIOR=1)
endforeach()
vorlane_probe_test(NAME RecentApplicationsBehaviorUseOrderIgnored STAGE simulated STATUS 1
  FINAL "FAIL RECENT-APPS-BEHAVIOR failed: orders-by-most-recent-use" VARIANT recent-items
  PLANT recent-applications-use-order-ignored
  LINE "PROBE orders-by-most-recent-use: FAIL (expected=[\"recentapp:app.vorlane.fixture.player.desktop\", \"recentapp:app.vorlane.fixture.viewer.desktop\", \"recentapp:app.vorlane.fixture.files.desktop\"] got=[\"recentapp:app.vorlane.fixture.browser.desktop\", \"recentapp:app.vorlane.fixture.capped.desktop\", \"recentapp:app.vorlane.fixture.files.desktop\"])"
  VARIABLES VORLANE_PROBE_RECENT_APPS_BEHAVIOR=1)
vorlane_probe_test(NAME RecentApplicationsBehaviorEmptyRecents STAGE simulated STATUS 2
  FINAL "UNMEASURED RECENT-APPS-BEHAVIOR unmeasured=RECENT-APPS-BEHAVIOR reason=the launch's recents store read empty this run, so no live leg could be driven"
  VARIABLES VORLANE_PROBE_RECENT_APPS_BEHAVIOR=1)
# Simulated, the desktop has no fixture editor to open a row in; live, the opened document
# lands in the editor's own recents, and every criterion measures (MEASURED: no criterion line
# may read UNMEASURED, beside the final line's empty list).
vorlane_probe_test(NAME RecentDocumentsBehaviorSimulated STAGE simulated STATUS 0 PARTIAL
  FINAL "OK RECENT-DOCS-BEHAVIOR every driven criterion held; unmeasured: choosing-a-row-opens-it-in-that-application"
  VARIANT recent-items
  LINE "PROBE a-missing-documents-row-is-disabled: OK (missingRow=gone.txt (missing))"
  VARIABLES VORLANE_PROBE_RECENT_DOCS_BEHAVIOR=1)
vorlane_probe_test(NAME RecentDocumentsBehaviorLive STAGE live STATUS 0 MEASURED
  FINAL "OK RECENT-DOCS-BEHAVIOR every driven criterion held; unmeasured: " VARIANT recent-items
  LINE "PROBE a-missing-documents-row-is-disabled: OK (missingRow=gone.txt (missing))"
  VARIABLES VORLANE_PROBE_RECENT_DOCS_BEHAVIOR=1)
vorlane_probe_test(NAME RecentDocumentsBehaviorNonApplicationBlock STAGE simulated STATUS 1
  FINAL "FAIL RECENT-DOCS-BEHAVIOR failed: a-non-application-item-draws-no-block"
  VARIANT recent-items PLANT recent-documents-block-without-application
  LINE "PROBE a-non-application-item-draws-no-block: FAIL (titles=[\"Vorlane Baseline\", \"\", \"Recent Documents\"])"
  VARIABLES VORLANE_PROBE_RECENT_DOCS_BEHAVIOR=1)
vorlane_probe_test(NAME RecentDocumentsBehaviorNoEditorDocuments STAGE simulated STATUS 0 PARTIAL
  FINAL "OK RECENT-DOCS-BEHAVIOR every driven criterion held; unmeasured: ships-on-by-default-and-draws-a-real-applications-own-recents, a-document-no-longer-on-disk-keeps-its-row-and-says-so, a-missing-documents-row-is-disabled, turning-it-off-removes-the-whole-block, choosing-a-row-opens-it-in-that-application"
  VARIABLES VORLANE_PROBE_RECENT_DOCS_BEHAVIOR=1)
vorlane_probe_test(NAME RecentApplicationsGrant STAGE simulated STATUS 0
  FINAL "VERDICT: GRANTED (Vorlane reads this store with no extra grant)" VARIANT recent-items
  LINE "  [1] app.vorlane.fixture.player resolves=true stale=unknown"
  VARIABLES VORLANE_PROBE_RECENT_APPS_GRANT=1)
vorlane_probe_test(NAME RecentDocumentsGrant STAGE simulated STATUS 0
  FINAL "VERDICT: GRANTED (Vorlane reads this store with no extra grant)" VARIANT recent-items
  LINE "  [1] gone.txt resolves=false stale=unknown"
  VARIABLES VORLANE_PROBE_RECENT_DOCS_GRANT=1)
vorlane_probe_test(NAME RecentDocumentsGrantReadRefused STAGE simulated STATUS 1
  FINAL "VERDICT: DENIED (grant needed, Vorlane does not hold it)" VARIANT recent-items
  PLANT storage-read-refused:recently-used.xbel
  LINE "READ FAILED domain=generic code=13 description=Permission denied"
  VARIABLES VORLANE_PROBE_RECENT_DOCS_GRANT=1)
vorlane_probe_test(NAME RecentApplicationsGrantReadRefused STAGE simulated STATUS 1
  FINAL "VERDICT: DENIED (grant needed, Vorlane does not hold it)" VARIANT recent-items
  PLANT storage-read-refused:recently-used.xbel
  LINE "READ FAILED domain=generic code=13 description=Permission denied"
  VARIABLES VORLANE_PROBE_RECENT_APPS_GRANT=1)
vorlane_probe_test(NAME RecentApplicationsGrantMalformed STAGE simulated STATUS 2
  FINAL "VERDICT: UNMEASURED (file readable, decode shape unverified)" VARIANT malformed-recents
  VARIABLES VORLANE_PROBE_RECENT_APPS_GRANT=1)
vorlane_probe_test(NAME RecentDocumentsGrantApplicationIdRefused STAGE simulated STATUS 2
  FINAL "VERDICT: UNMEASURED (the application id is refused: it holds \"/\"; no store was read)"
  VARIABLES VORLANE_PROBE_RECENT_DOCS_GRANT=1
  VORLANE_PROBE_RECENT_DOCS_GRANT_BUNDLE_ID=../app.vorlane.fixture.editor.desktop)
# The application verbs probe and the Quit verb probe over fixture editors they launch, on the
# simulated desktop (the editor installed; for the verbs, the file manager and the program
# running too) and live.
# With Hide Others planted to hide the clicked application too, the sweep's leave-alone check
# fails.
vorlane_probe_test(NAME ApplicationVerbs STAGE simulated STATUS 0
  FINAL "OK APPLICATION-VERBS every driven criterion held. unmeasured: none. blind spot: no leg sweeps the live running set"
  VARIABLES VORLANE_PROBE_APPLICATION_VERBS=1
  VORLANE_DESKTOP_STAGE=${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/stages/application-verbs.json)
vorlane_probe_test(NAME ApplicationVerbsLive STAGE live STATUS 0
  FINAL "OK APPLICATION-VERBS every driven criterion held. unmeasured: none. blind spot: no leg sweeps the live running set"
  VARIABLES VORLANE_PROBE_APPLICATION_VERBS=1)
vorlane_probe_test(NAME ApplicationVerbsHideOthersHidesTheClicked STAGE simulated STATUS 1
  FINAL "FAIL APPLICATION-VERBS failed: ac3-the-sweep-leaves-the-clicked-application-alone"
  PLANT hide-others-hides-the-clicked-application
  LINE "PROBE ac3-the-sweep-leaves-the-clicked-application-alone: FAIL (clicked hidden=true)"
  VARIABLES VORLANE_PROBE_APPLICATION_VERBS=1
  VORLANE_DESKTOP_STAGE=${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/stages/application-verbs.json)
# With the group menu's Quit row planted to name the application, the bare-Quit check fails.
vorlane_probe_test(NAME ApplicationVerbQuit STAGE simulated STATUS 0
  FINAL "OK APPLICATION-VERB-QUIT every driven leg held. unmeasured: none"
  VARIABLES VORLANE_PROBE_APPLICATION_VERB_QUIT=1
  VORLANE_DESKTOP_STAGE=${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/stages/application-verb-quit.json)
vorlane_probe_test(NAME ApplicationVerbQuitLive STAGE live STATUS 0
  FINAL "OK APPLICATION-VERB-QUIT every driven leg held. unmeasured: none"
  VARIABLES VORLANE_PROBE_APPLICATION_VERB_QUIT=1)
vorlane_probe_test(NAME ApplicationVerbQuitGroupRowNamesTheApplication STAGE simulated STATUS 1
  FINAL "FAIL APPLICATION-VERB-QUIT failed: group-item-menu-carries-a-bare-quit-never-quit-appname, choosing-quit-on-the-group-terminates-the-application"
  PLANT group-menu-quit-names-the-application
  LINE "PROBE group-item-menu-carries-a-bare-quit-never-quit-appname: FAIL (titles=[\"Quit Fixture Editor\", \"\", \"Force Quit\"])"
  VARIABLES VORLANE_PROBE_APPLICATION_VERB_QUIT=1
  VORLANE_DESKTOP_STAGE=${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/stages/application-verb-quit.json)
# With a Fixture Editor already running, both probes drive nothing: every verb would reach that
# instance first.
vorlane_probe_test(NAME ApplicationVerbsEditorAlreadyRunning STAGE simulated STATUS 2
  FINAL "UNMEASURED APPLICATION-VERBS unmeasured=every-live-leg reason=a Fixture Editor is already running, and the bundle-id read every verb makes would resolve to the developer's own instance"
  VARIABLES VORLANE_PROBE_APPLICATION_VERBS=1
  VORLANE_DESKTOP_STAGE=${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/stages/editor-already-running.json)
vorlane_probe_test(NAME ApplicationVerbQuitEditorAlreadyRunning STAGE simulated STATUS 2
  FINAL "UNMEASURED APPLICATION-VERB-QUIT unmeasured=every-live-leg reason=a Fixture Editor is already running, and the bundle-id read every verb makes would resolve to the developer's own instance"
  VARIABLES VORLANE_PROBE_APPLICATION_VERB_QUIT=1
  VORLANE_DESKTOP_STAGE=${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/stages/editor-already-running.json)

# The launch and activate probe: a launcher starts its application and brings it forward, the
# call returning before the launch is seen; a second activate brings the same process forward;
# launchers of an uninstalled and of a refusing application start nothing. Planted, activation
# launches a running application again and the already-running leg fails.
vorlane_probe_test(NAME AppLaunchActivate STAGE simulated STATUS 0
  FINAL "APP LAUNCH ACTIVATE PROBE: OK"
  LINE "PROBE ac2: OK (noWindow=true cameForward=true countBefore=1 countAfter=1 pidBefore=5000 pidAfter=Optional(5000))"
  VARIABLES VORLANE_PROBE_APP_LAUNCH=1
  VORLANE_DESKTOP_STAGE=${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/stages/launch-activate.json)
vorlane_probe_test(NAME AppLaunchActivateSecondInstance STAGE simulated STATUS 1
  FINAL "APP LAUNCH ACTIVATE PROBE: FAIL ac2" PLANT activate-starts-a-second-instance
  LINE "PROBE ac2: FAIL (noWindow=true cameForward=true countBefore=1 countAfter=2 pidBefore=5000 pidAfter=Optional(5000))"
  VARIABLES VORLANE_PROBE_APP_LAUNCH=1
  VORLANE_DESKTOP_STAGE=${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/stages/launch-activate.json)
vorlane_probe_test(NAME AppLaunchActivateLive STAGE live STATUS 0
  FINAL "APP LAUNCH ACTIVATE PROBE: OK" VARIABLES VORLANE_PROBE_APP_LAUNCH=1)
# The keep on the bar probe on a fixture bar showing a disposable editor's window. Planted, the
# launchers keep an application no longer kept, so the launcher stays on the bar; an evidence
# folder naming the launch's store root is refused, whose files the copies would replace.
vorlane_probe_test(NAME ApplicationKeep STAGE simulated STATUS 0
  FINAL "OK APPLICATION-KEEP every driven criterion held. unmeasured: none"
  VARIABLES VORLANE_PROBE_APPLICATION_KEEP=1
  VORLANE_DESKTOP_STAGE=${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/stages/keep-on-bar.json)
vorlane_probe_test(NAME ApplicationKeepUnkeptLauncherStays STAGE simulated STATUS 1
  FINAL "FAIL APPLICATION-KEEP failed: ac4-the-application-no-longer-kept-leaves-the-bar"
  PLANT launcher-keeps-an-unkept-application
  LINE "PROBE ac4-the-application-no-longer-kept-leaves-the-bar: FAIL (drawn=[\"bundle:app.vorlane.fixture.editor\", \"type:trash\"])"
  VARIABLES VORLANE_PROBE_APPLICATION_KEEP=1
  VORLANE_DESKTOP_STAGE=${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/stages/keep-on-bar.json)
vorlane_probe_test(NAME ApplicationKeepLive STAGE live STATUS 0
  FINAL "OK APPLICATION-KEEP every driven criterion held. unmeasured: none"
  VARIABLES VORLANE_PROBE_APPLICATION_KEEP=1)
# The Background page probes, each on a bar built and never started: the row matrix lists the
# picker's kinds and the page's rows against the realizer union, draws the solid form through its
# own realizer and an unknown stored choice as the floor; planted, the solid form has no realizer
# and leg D says so. The kind gallery draws the page once per picker option; planted, the Opacity
# row shows for the kind that draws no surface. The picker order ends with None; planted, None
# comes before the two forms.
vorlane_probe_test(NAME BackgroundRowMatrix STAGE simulated STATUS 0
  FINAL "BACKGROUND ASPECT MATRIX PROBE: OK"
  VARIABLES VORLANE_PROBE_BG_MATRIX=)
vorlane_probe_test(NAME BackgroundRowMatrixSolidUnrealizable STAGE simulated STATUS 1
  FINAL "BACKGROUND ASPECT MATRIX PROBE: FAIL"
  PLANT solid-canvas-realizer-unregistered
  LINE "LEG D: solid realizable = false"
  VARIABLES VORLANE_PROBE_BG_MATRIX=1)
# The badge probes. The clip boundary probe measures the corner editor's wells and eight item
# views' badges against their drawings: the wells overhang the tile by 0.17 pt and the items' dots
# sit inside their corners, which asks nothing (half a point is the probe's own bound: an
# overhang of 0.5 pt or less asks nothing), but the two-digit value badges of the second row
# hang past their items' edges, so the item leg measures them; with the item's content clipping
# what it holds, their overhang is cut off and the probe fails. Without its folder it refuses the
# launch. The overhang probe writes its eight captures and sweeps facing badges to an overlap; a
# capture whose write is refused fails it.
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/badge-clip
  ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/badge-clip-clipped
  ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/badge-overhang)
vorlane_probe_test(NAME BadgeClipBoundary STAGE simulated STATUS 0
  FINAL "BADGE-CLIP PROBE: OK"
  LINE "BADGE-CLIP STAGE: UNMEASURED no well overhangs the stage by more than 0.5 pt"
  PATTERN "BADGE-CLIP ITEM value-end-end: geometricOverhangX=([1-9]|0[.][6-9])[0-9.]* .*"
  VARIABLES VORLANE_PROBE_BADGE_CLIP= VORLANE_PROBE_BADGE_CLIP_DIR=${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/badge-clip)
vorlane_probe_test(NAME BadgeClipBoundaryItemClipsBadges STAGE simulated STATUS 1
  FINAL "BADGE-CLIP PROBE: FAIL"
  PLANT item-clips-its-badges
  PATTERN "BADGE-CLIP ITEM value-end-end: geometricOverhangX=([1-9]|0[.][6-9])[0-9.]* geometricOverhangY=[0-9.]+ measuredOverhangX=0[.][0-9]+ .*"
  VARIABLES VORLANE_PROBE_BADGE_CLIP= VORLANE_PROBE_BADGE_CLIP_DIR=${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/badge-clip-clipped)
vorlane_probe_test(NAME BadgeClipBoundaryWithoutFolder STAGE simulated STATUS 2
  FINAL "BADGE-CLIP PROBE: UNMEASURED no VORLANE_PROBE_BADGE_CLIP_DIR"
  VARIABLES VORLANE_PROBE_BADGE_CLIP=)
vorlane_probe_test(NAME BadgeOverhang STAGE simulated STATUS 0
  FINAL "BADGE-OVERHANG PROBE: OK"
  LINE "BADGE-OVERHANG SWEEP: first overlap at itemSide=36 gap=-1"
  VARIABLES VORLANE_PROBE_BADGE_OVERHANG= VORLANE_PROBE_BADGE_OVERHANG_DIR=${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/badge-overhang)
vorlane_probe_test(NAME BadgeOverhangWriteRefused STAGE simulated STATUS 1
  FINAL "BADGE-OVERHANG PROBE: FAIL"
  PLANT storage-write-refused:native-comparison.png
  LINE "BADGE-OVERHANG: image=none (native-comparison.png, write failed)"
  VARIABLES VORLANE_PROBE_BADGE_OVERHANG=1 VORLANE_PROBE_BADGE_OVERHANG_DIR=${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/badge-overhang)
vorlane_probe_test(NAME BadgeOverhangWithoutFolder STAGE simulated STATUS 2
  FINAL "BADGE-OVERHANG PROBE: UNMEASURED no VORLANE_PROBE_BADGE_OVERHANG_DIR"
  VARIABLES VORLANE_PROBE_BADGE_OVERHANG=)
vorlane_probe_test(NAME BackgroundKindGallery STAGE simulated STATUS 0
  FINAL "PROBE BACKGROUND-KIND-GALLERY: OK (the real Background page, drawn once per option the picker itself declares, checked against drawsASurface and tintReachesNewColor for each)"
  VARIABLES VORLANE_PROBE_BACKGROUND_KIND_GALLERY=)
vorlane_probe_test(NAME BackgroundKindGalleryOpacityForNoSurface STAGE simulated STATUS 1
  FINAL "PROBE BACKGROUND-KIND-GALLERY: FAIL (the real Background page, drawn once per option the picker itself declares, checked against drawsASurface and tintReachesNewColor for each)"
  PLANT background-opacity-row-for-no-surface
  LINE "PROBE opacity-matches-drawsASurface-for-no-surface: FAIL (kind=None expected=false)"
  VARIABLES VORLANE_PROBE_BACKGROUND_KIND_GALLERY=1)
vorlane_probe_test(NAME BackgroundPickerOrder STAGE simulated STATUS 0
  FINAL "PROBE BACKGROUND-PICKER-ORDER: OK (the real Background picker, read off the production settings page: Default (Adaptive) -> Liquid Glass -> Frosted -> System Solid -> Solid Color -> Your Own Media -> None)"
  VARIABLES VORLANE_PROBE_BACKGROUND_PICKER_ORDER=)
vorlane_probe_test(NAME BackgroundPickerOrderNoneBeforeForms STAGE simulated STATUS 1
  FINAL "PROBE BACKGROUND-PICKER-ORDER: FAIL (the real Background picker, read off the production settings page: Default (Adaptive) -> Liquid Glass -> Frosted -> System Solid -> None -> Solid Color -> Your Own Media)"
  PLANT background-picker-none-before-forms
  LINE "PROBE leg-b-none-is-the-last-option: FAIL (order=default,liquidGlass,frosted,solid-system,no-surface,solid,media)"
  VARIABLES VORLANE_PROBE_BACKGROUND_PICKER_ORDER=1)

# The bar media formats probe and the media summary fitting probe, each on a never-started bar
# over inert services: the open panel gates on what the asset door serves and the panel's
# message, the refusal and the Background caption name each format by one word; the Background
# page gives its media summary room for its text. With the panel's message planted to name an
# alias, the message's leg fails; with the summary's height measured at its wide width, the
# summary needs more room than it was given.
vorlane_probe_test(NAME BarMediaFormats STAGE simulated STATUS 0
  FINAL "OK BAR-MEDIA-FORMATS the panel gates on exactly what the byte door will open under the declared accepted set, and its own message, the wrong-kind-of-file refusal, and the Background page's caption each answer for every format offered, naming one word per format, no family word and no alias beside it; no panel image was asked for"
  VARIABLES VORLANE_PROBE_BAR_MEDIA_FORMATS=)
vorlane_probe_test(NAME BarMediaFormatsPanelMessageNamesAlias STAGE simulated STATUS 1
  FINAL "FAIL BAR-MEDIA-FORMATS leg B: the words name the alias jpg"
  PLANT bar-media-panel-message-names-alias
  LINE "FAIL: leg B: the words name the alias jpg"
  VARIABLES VORLANE_PROBE_BAR_MEDIA_FORMATS=1)
vorlane_probe_test(NAME MediaSummaryFitting STAGE simulated STATUS 0
  FINAL "MEDIA SUMMARY FITTING PROBE: OK"
  VARIABLES VORLANE_PROBE_MEDIA_SUMMARY=)
vorlane_probe_test(NAME MediaSummaryMeasuredAtItsWideWidth STAGE simulated STATUS 1
  FINAL "MEDIA SUMMARY FITTING PROBE: FAIL"
  PLANT media-summary-measured-at-its-wide-width
  LINE "MEDIA SUMMARY FITTING PROBE: FAIL"
  VARIABLES VORLANE_PROBE_MEDIA_SUMMARY=1)

# The by-application transition probe: a fixture bar's plain item turns into its application's
# group and back as a second window opens and closes, its pin and look edit following it; with
# the pin left under the old identity it fails on the group's placement and the stale entry.
vorlane_probe_test(NAME ByAppGroupTransition STAGE simulated STATUS 0
  FINAL "OK BY-APP-TRANSITION both transitions preserve placement and look"
  VARIABLES VORLANE_PROBE_BY_APP_TRANSITION=)
vorlane_probe_test(NAME ByAppGroupTransitionPlacementNotMigrated STAGE simulated STATUS 1
  FINAL "FAIL BY-APP-TRANSITION failed: BY-APP-TRANSITION-2 (placement migrated to the group), BY-APP-TRANSITION-3 (placement migrated back to the window)"
  PLANT by-app-transition-placement-not-migrated
  LINE "PROBE BY-APP-TRANSITION-2 (placement migrated to the group): FAIL (nil)"
  VARIABLES VORLANE_PROBE_BY_APP_TRANSITION=1)

# The bar step probe: ten gestures on a fixture bar of six windows, each one step that one step
# back takes back exactly; steps off newest first whatever their kind; the menus' step entries at
# each reach; a step across a Space change; what each step writes; the settings window's step
# header and a fresh bar over the same stores. With the gesture steps' way back leaving the
# membership overrides it fails on the external drop; with the step entries blind to their reach
# it fails on the change of reach. Its bar starts grouped (the seed with grouping by application
# on), the stage the fixture bar's set-up switches off: on the seed's flat bar the external
# drop's membership pin comes back unchanged by its step back, sound or planted alike.
vorlane_probe_test(NAME BarStep STAGE simulated STATUS 0 TIMEOUT 200 VARIANT grouped-windows
  FINAL "OK BAR-STEP every criterion held"
  VARIABLES VORLANE_PROBE_BAR_STEP=)
vorlane_probe_test(NAME BarStepWayBackOmitsMembership STAGE simulated STATUS 1 TIMEOUT 200
  VARIANT grouped-windows
  FINAL "FAIL BAR-STEP failed: ac1-an-external-drop, ac1-an-off-bar-removal"
  PLANT gesture-step-way-back-omits-membership
  LINE "PROBE ac1-an-external-drop: FAIL"
  VARIABLES VORLANE_PROBE_BAR_STEP=1)
vorlane_probe_test(NAME BarStepEntriesIgnoreItemMenuReach STAGE simulated STATUS 1 TIMEOUT 200
  VARIANT grouped-windows
  FINAL "FAIL BAR-STEP failed: ac13-a-change-of-reach-takes-effect-with-no-relaunch, ac13-the-bar-carries-a-reach-at-every-setting"
  PLANT step-entries-ignore-item-menu-reach
  LINE "PROBE ac13-a-change-of-reach-takes-effect-with-no-relaunch: FAIL (item=[] bar=[\"Undo Way back on the bar\", \"Redo Change\"])"
  VARIABLES VORLANE_PROBE_BAR_STEP=1)

# The browser profile badge probe over Fixture Browser's catalogue of three profiles and its
# windows of two profiles and one naming none: the unit's page and kind, the catalogue, one
# profile drawing nothing and two drawing, the badges in the grouped item's tower and on the bar,
# turning them off, nothing stored naming a profile and the unit withdrawn. With the visibility
# setting ignored it fails on turning the badge off; a one-profile catalogue measures the badge
# legs as nothing rather than failing; live, no browser window is open, so only the unit and
# catalogue legs measure.
set(browser_profile_fixtures ${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/browser-profiles)
set(browser_profile_stage ${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/stages/browser-profiles.json)
vorlane_probe_test(NAME BrowserProfileBadge STAGE simulated STATUS 0
  FINAL "OK BROWSER-PROFILE-BADGE every driven criterion held"
  VARIABLES VORLANE_PROBE_BROWSER_PROFILE= VORLANE_DESKTOP_STAGE=${browser_profile_stage}
  VORLANE_BROWSER_PROFILE_BROWSER=app.vorlane.fixture.browser.desktop
  VORLANE_BROWSER_PROFILE_CATALOG=${browser_profile_fixtures}/local-state.json
  VORLANE_PROBE_BROWSER_PROFILE_DIR=${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/browser-profile)
vorlane_probe_test(NAME BrowserProfileBadgeVisibilityIgnored STAGE simulated STATUS 1
  FINAL "FAIL BROWSER-PROFILE-BADGE failed: turning-it-off-clears-every-badge"
  PLANT browser-profile-badge-visibility-ignored
  LINE "FAIL BROWSER-PROFILE-BADGE failed: turning-it-off-clears-every-badge"
  VARIABLES VORLANE_PROBE_BROWSER_PROFILE=1 VORLANE_DESKTOP_STAGE=${browser_profile_stage}
  VORLANE_BROWSER_PROFILE_BROWSER=app.vorlane.fixture.browser.desktop
  VORLANE_BROWSER_PROFILE_CATALOG=${browser_profile_fixtures}/local-state.json)
vorlane_probe_test(NAME BrowserProfileBadgeOneProfile STAGE simulated STATUS 0 PARTIAL
  FINAL "OK BROWSER-PROFILE-BADGE every driven criterion held unmeasured=the-real-profile-catalog-reads,one-profile-draws-nothing-and-two-draw,a-browser-window-carries-a-badge-naming-its-profile,two-windows-on-two-profiles-carry-two-different-badges,the-badge-reaches-a-window-under-the-developer-s-own-grouping"
  VARIABLES VORLANE_PROBE_BROWSER_PROFILE= VORLANE_DESKTOP_STAGE=${browser_profile_stage}
  VORLANE_BROWSER_PROFILE_BROWSER=app.vorlane.fixture.browser.desktop
  VORLANE_BROWSER_PROFILE_CATALOG=${browser_profile_fixtures}/one-profile.json)
vorlane_probe_test(NAME BrowserProfileBadgeLive STAGE live STATUS 0 PARTIAL
  FINAL "OK BROWSER-PROFILE-BADGE every driven criterion held unmeasured=a-browser-window-carries-a-badge-naming-its-profile,two-windows-on-two-profiles-carry-two-different-badges,the-badge-reaches-a-window-under-the-developer-s-own-grouping"
  VARIABLES VORLANE_PROBE_BROWSER_PROFILE=
  VORLANE_BROWSER_PROFILE_BROWSER=app.vorlane.fixture.browser.desktop
  VORLANE_BROWSER_PROFILE_CATALOG=${browser_profile_fixtures}/local-state.json)

# The close chip glyph contrast, caption ground fallback and declared icon reach probes: the
# close chip's glyph clears 3.0 against the chip's own backdrop in all four renders (and fails
# when the glyph takes the backdrop's colour); caption plates appear only over a live capture;
# a declared icon reaches only the items of its application.
vorlane_probe_test(NAME CloseChipGlyphContrast STAGE simulated STATUS 0
  FINAL "CLOSE CHIP GLYPH PROBE: OK"
  VARIABLES VORLANE_PROBE_CLOSE_GLYPH=)
# In the backdrop's colour the glyph is the backdrop: every sample inside the chip has the same
# luminance, a ratio of exactly 1.00 against the 3.00 floor. How far the chip stands from the
# white surface (ground=) is the chip's own colour and is not pinned.
vorlane_probe_test(NAME CloseChipGlyphInBackdropColour STAGE simulated STATUS 1
  FINAL "CLOSE CHIP GLYPH PROBE: FAIL rest-glyph-clears-the-floor-on-the-brightest-surface,rest-glyph-clears-the-floor-on-the-darkest-surface,hover-glyph-clears-the-floor-on-the-brightest-surface,hover-glyph-clears-the-floor-on-the-darkest-surface"
  PLANT close-chip-glyph-in-backdrop-colour
  PATTERN "PROBE hover-glyph-clears-the-floor-on-the-brightest-surface: FAIL [(]ratio=1[.]00 floor=3[.]00 route=cacheDisplay-raw ground=[0-9]+[.][0-9][0-9][)]"
  VARIABLES VORLANE_PROBE_CLOSE_GLYPH=1)
set(declared_icon_dir ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/declared-icon)
file(MAKE_DIRECTORY ${declared_icon_dir})
set(declared_icon_checks "matchedDeclared=true unmatchedReal=true disabledReal=true overrideWins=true")
vorlane_probe_test(NAME DeclaredIconReach STAGE simulated STATUS 0
  FINAL "DECLARED-ICON PROBE: OK ${declared_icon_checks}"
  VARIABLES VORLANE_PROBE_DECLARED_ICON= VORLANE_PROBE_DECLARED_ICON_DIR=${declared_icon_dir})
vorlane_probe_test(NAME DeclaredIconReachesUnmatchedItems STAGE simulated STATUS 1
  FINAL "DECLARED-ICON PROBE: FAIL matchedDeclared=true unmatchedReal=false disabledReal=true overrideWins=true"
  PLANT declared-icon-reaches-unmatched-items
  LINE "DECLARED-ICON PROBE: FAIL matchedDeclared=true unmatchedReal=false disabledReal=true overrideWins=true"
  VARIABLES VORLANE_PROBE_DECLARED_ICON=1 VORLANE_PROBE_DECLARED_ICON_DIR=${declared_icon_dir})
vorlane_probe_test(NAME DeclaredIconWithoutEvidenceFolder STAGE simulated STATUS 2
  FINAL "DECLARED-ICON PROBE: UNMEASURED no VORLANE_PROBE_DECLARED_ICON_DIR"
  VARIABLES VORLANE_PROBE_DECLARED_ICON=)
vorlane_probe_test(NAME DeclaredIconBoardWriteRefused STAGE simulated STATUS 1
  FINAL "DECLARED-ICON PROBE: FAIL ${declared_icon_checks}"
  PLANT storage-write-refused:declared-icon-reach.png
  LINE "DECLARED-ICON PROBE: image=none (write error filesystem error: cannot write file: Permission denied [${declared_icon_dir}/declared-icon-reach.png])"
  VARIABLES VORLANE_PROBE_DECLARED_ICON= VORLANE_PROBE_DECLARED_ICON_DIR=${declared_icon_dir})
set(caption_ground_dir ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/caption-ground)
file(MAKE_DIRECTORY ${caption_ground_dir})
vorlane_probe_test(NAME CaptionGroundFallback STAGE simulated STATUS 0
  FINAL "PASS CAPTION-GROUND-946"
  LINE "IMAGE ${caption_ground_dir}/946-preview-live-capture.png"
  VARIABLES VORLANE_PROBE_CAPTION_GROUND= VORLANE_PROBE_CAPTION_GROUND_DIR=${caption_ground_dir})
vorlane_probe_test(NAME CaptionGroundFallbackPrivateEvidence STAGE simulated STATUS 0
  FINAL "PASS CAPTION-GROUND-946"
  VARIABLES VORLANE_PROBE_CAPTION_GROUND=1)
# Always plated, the four caption cases that expect no plate carry one (the plain leaf has no
# caption to plate): a fill whose alpha is above 0, of a colour that is the plate's own and is
# not pinned.
vorlane_probe_test(NAME CaptionGroundAlwaysPlated STAGE simulated STATUS 1
  FINAL "FAIL CAPTION-GROUND-946 failures=4"
  PLANT captions-always-plated
  PATTERN "FAIL icon-row/no-tone/dark ground=panel-surface pass=applyCaptionFills plate=true expected=false fill=.r=[01][.][0-9][0-9][0-9] g=[01][.][0-9][0-9][0-9] b=[01][.][0-9][0-9][0-9] a=(0[.]([1-9][0-9][0-9]|0[1-9][0-9]|00[1-9])|1[.]000)."
  VARIABLES VORLANE_PROBE_CAPTION_GROUND=)
vorlane_probe_test(NAME CaptionGroundMissingEvidenceFolder STAGE simulated STATUS 2
  FINAL "UNMEASURED CAPTION-GROUND-946 VORLANE_PROBE_CAPTION_GROUND_DIR is \"${caption_ground_dir}/missing\", which is not an existing folder"
  VARIABLES VORLANE_PROBE_CAPTION_GROUND= VORLANE_PROBE_CAPTION_GROUND_DIR=${caption_ground_dir}/missing)

# The accessibility semantics and bar capture probes, beside the normal bar over a staged world
# (an application with two windows, one focused, a second application, the seeded group): every
# criterion of the served tree holds, the role criterion judged over the elements below the bar
# (the bar draws its icons inside its items and shows no separate image, so the image criterion
# reads unmeasured and the run is judged on the others), and with the export offering no press
# the items fail their actionable criterion; the capture writes its picture, to the given path or
# into a private folder; a refused write fails with the write error, and a missing folder is
# refused.
vorlane_probe_test(NAME AccessibilitySemantics STAGE simulated STATUS 0 PARTIAL
  FINAL "AX-SEMANTICS PROBE: OK"
  LINE "PROBE ax-semantics-no-unknown-role: OK (count=0)"
  VARIABLES VORLANE_PROBE_AX_SEMANTICS=
  VORLANE_DESKTOP_STAGE=${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/stages/bar-world.json)
vorlane_probe_test(NAME AccessibilitySemanticsItemsOfferNoPress STAGE simulated STATUS 1
  FINAL "AX-SEMANTICS PROBE: FAIL ax-semantics-items-actionable"
  PLANT accessibility-offers-no-press
  VARIABLES VORLANE_PROBE_AX_SEMANTICS=1
  VORLANE_DESKTOP_STAGE=${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/stages/bar-world.json)
# The seed's bar spans the whole 1440 pt edge and stands 40 + 2 x 4 = 48 pt tall (item size and
# cross pad on both sides).
vorlane_probe_test(NAME BarPanelCapture STAGE simulated STATUS 0
  FINAL "BAR CAPTURE PROBE: OK size=1440x48 ax_trust=true population=UNVERIFIABLE path=${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/bar-panel-capture.png"
  VARIABLES VORLANE_PROBE_BAR_CAPTURE= VORLANE_PROBE_BAR_CAPTURE_SETTLE=0.5
  VORLANE_PROBE_BAR_CAPTURE_PATH=${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/bar-panel-capture.png
  VORLANE_DESKTOP_STAGE=${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/stages/bar-world.json)
vorlane_probe_test(NAME BarPanelCaptureInAPrivateFolder STAGE simulated STATUS 0
  FINAL "BAR CAPTURE PROBE: OK size="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)? ax_trust=true population=UNVERIFIABLE path=/[^ ,\"]*"
  VARIABLES VORLANE_PROBE_BAR_CAPTURE=1 VORLANE_PROBE_BAR_CAPTURE_SETTLE=0.5)
vorlane_probe_test(NAME BarPanelCaptureWriteRefused STAGE simulated STATUS 1
  FINAL "BAR CAPTURE PROBE: FAIL write error "
  FINAL_TAIL "filesystem error: cannot write file: Permission denied ./[^ ,\"]*"
  PLANT storage-write-refused:bar-panel-capture-refused.png
  LINE "BAR CAPTURE PROBE: FAIL write error filesystem error: cannot write file: Permission denied [${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/bar-panel-capture-refused.png]"
  VARIABLES VORLANE_PROBE_BAR_CAPTURE=1 VORLANE_PROBE_BAR_CAPTURE_SETTLE=0.5
  VORLANE_PROBE_BAR_CAPTURE_PATH=${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/bar-panel-capture-refused.png)
vorlane_probe_test(NAME BarPanelCaptureMissingFolder STAGE simulated STATUS 2
  FINAL "BAR CAPTURE PROBE: UNMEASURED (VORLANE_PROBE_BAR_CAPTURE_PATH is \"${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/no-such-folder/capture.png\", whose folder is not an existing folder)"
  VARIABLES VORLANE_PROBE_BAR_CAPTURE=1 VORLANE_PROBE_BAR_CAPTURE_SETTLE=0.5
  VORLANE_PROBE_BAR_CAPTURE_PATH=${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/no-such-folder/capture.png)

# The rendering probes' measuring tools and the auto-hide leave reserve probe. The compaction
# tool's size lines for a committed table of rows: each entry's final line is the row's whole
# expected line, so a changed compaction step (schedule, levers, solve or rounding) breaks a row.
# Each line is worked out from the row's inputs: the nine scalars k/8; the icon side at s is the
# natural icon, 44, times 1 - (0.5 - s) / 0.5 x 0.5 below s = 0.5 (else 1), rounded down to a
# whole point; an item is that side plus what its extent has beyond the natural icon; the gap
# modifier falls from its resting value r at s = 1 to the minimum, -3.375, at s = 0.5 and below,
# and a gap is modifier x side x 2/9; the solve takes the largest scalar at which the items and
# the gaps fit the extent, else 0, condensed when even that total is over the extent:
#   extents      extent  r  scalar  side  items + gaps                 gap
#   100,100,100  150     1  0       22    3 x 78 - 2 x 16.5 = 201      -3.375 x 22 x 2/9 = -16.5
#   80, 120      150     1  0.125   27    63 + 103 - 20.25 = 145.75    -3.375 x 27 x 2/9 = -20.25
#                                         (at 0.25: 69 + 109 - 24.75 = 153.25, over 150)
#   10           43      1  0.375   38    38 (from 0.5 up: 44, over)   -3.375 x 38 x 2/9 = -28.5
#   100,100      199.5   0  0.875   44    200 - 8.25 = 191.75 (at 1:   -3.375 x 0.25 x 44 x 2/9
#                                         200, over 199.5)             = -8.25
#   100,100      200     0  1       44    200, exactly the extent      0
# -20.25 and -8.25 are ties at one decimal, which the exact binary value rounds to even.
vorlane_probe_test(NAME CompactionExtentsDefaultRow STAGE simulated STATUS 0
  FINAL "SIZE:scalar=0.000>icon=22>gap=-16.5>labels=kept>condensed"
  VARIABLES VORLANE_PROBE_COMPACT=)
vorlane_probe_test(NAME CompactionExtentsTwoItems STAGE simulated STATUS 0
  FINAL "SIZE:scalar=0.125>icon=27>gap=-20.2>labels=kept>fit"
  VARIABLES VORLANE_PROBE_COMPACT= "VORLANE_PROBE_COMPACT_EXTENTS=80, 120")
vorlane_probe_test(NAME CompactionExtentsNarrowItem STAGE simulated STATUS 0
  FINAL "SIZE:scalar=0.375>icon=38>gap=-28.5>labels=kept>fit"
  VARIABLES VORLANE_PROBE_COMPACT= VORLANE_PROBE_COMPACT_EXTENTS=,10,
  VORLANE_PROBE_COMPACT_EXTENT=43)
vorlane_probe_test(NAME CompactionExtentsGapGivesWayFirst STAGE simulated STATUS 0
  FINAL "SIZE:scalar=0.875>icon=44>gap=-8.2>labels=kept>fit"
  VARIABLES VORLANE_PROBE_COMPACT= VORLANE_PROBE_COMPACT_EXTENTS=100,100
  VORLANE_PROBE_COMPACT_EXTENT=199.5 VORLANE_PROBE_COMPACT_GAP=0)
vorlane_probe_test(NAME CompactionExtentsExactlyTheTotal STAGE simulated STATUS 0
  FINAL "SIZE:scalar=1.000>icon=44>gap=0.0>labels=kept>fit"
  VARIABLES VORLANE_PROBE_COMPACT= VORLANE_PROBE_COMPACT_EXTENTS=100,100
  VORLANE_PROBE_COMPACT_EXTENT=200 VORLANE_PROBE_COMPACT_GAP=0)
# The Customize Item window's picture: written where the lane says, a missing path refused,
# and a write the storage refuses a FAIL with status 1 rather than an OK without the picture.
vorlane_probe_test(NAME CustomizeItemRender STAGE simulated STATUS 0
  FINAL "CUSTOMIZE ITEM RENDER PROBE: OK (${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/customize-item-render.png)"
  VARIABLES VORLANE_PROBE_CUSTOMIZE_RENDER=
  VORLANE_PROBE_CUSTOMIZE_RENDER_PATH=${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/customize-item-render.png)
vorlane_probe_test(NAME CustomizeItemRenderWithoutPath STAGE simulated STATUS 2
  FINAL "CUSTOMIZE ITEM RENDER PROBE: UNMEASURED (no path)"
  VARIABLES VORLANE_PROBE_CUSTOMIZE_RENDER=)
vorlane_probe_test(NAME CustomizeItemRenderWriteRefused STAGE simulated STATUS 1
  FINAL "CUSTOMIZE ITEM RENDER PROBE: FAIL (write error "
  FINAL_TAIL "filesystem error: cannot write file: Permission denied ./[^ ,\"]*"
  PLANT storage-write-refused:customize-item-render-refused.png
  LINE "CUSTOMIZE ITEM RENDER PROBE: FAIL (write error filesystem error: cannot write file: Permission denied [${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/customize-item-render-refused.png])"
  VARIABLES VORLANE_PROBE_CUSTOMIZE_RENDER=1
  VORLANE_PROBE_CUSTOMIZE_RENDER_PATH=${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/customize-item-render-refused.png)
# The auto-hide leave tracker over the growth reserve on a fixture bar; with a tracker whose
# layout keeps its old area it misses the grown band.
vorlane_probe_test(NAME AutoHideLeaveReserve STAGE simulated STATUS 0
  FINAL "OK AUTO-HIDE-LEAVE-RESERVE-1 idleNotOverhangCovered=true claimed=true grewByReserve=true overhangCoveredWhileClaimed=true overhangCoveredAfterRelease=false"
  FINAL_TAIL " trackerBounds=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] itemContainerBounds=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] reserve=-?[0-9]+([.][0-9]+)?"
  VARIABLES VORLANE_PROBE_AUTO_HIDE_LEAVE_RESERVE=)
vorlane_probe_test(NAME AutoHideLeaveReserveTrackerIgnoresReserve STAGE simulated STATUS 1
  FINAL "FAIL AUTO-HIDE-LEAVE-RESERVE-1 idleNotOverhangCovered=true claimed=true grewByReserve=true overhangCoveredWhileClaimed=false"
  FINAL_TAIL " overhangCoveredAfterRelease=false trackerBounds=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] itemContainerBounds=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] reserve=-?[0-9]+([.][0-9]+)?"
  PLANT leave-tracker-ignores-reserve
  VARIABLES VORLANE_PROBE_AUTO_HIDE_LEAVE_RESERVE=1)
# The splice, sync timeline, Space dither and quit-during-drag probes on fixture bars: pins keep
# their order when the middle window goes; a join runs the expansion pass and a reorder the
# standard one; a Space switched away and back shows its own windows again; a window that quits
# mid-drag stays drawn until the drag ends. Pins left out of the ordering and a pass timing fixed
# at the standard duration fail their probes.
vorlane_probe_test(NAME DragSplice STAGE simulated STATUS 0
  FINAL "OK SPLICE-1 order=[\"probe.drag.a\", \"probe.drag.c\"]"
  VARIABLES VORLANE_PROBE_SPLICE=)
vorlane_probe_test(NAME DragSplicePinsIgnored STAGE simulated STATUS 1
  FINAL "FAIL SPLICE-1 order=[]"
  PLANT layout-pins-ignored
  VARIABLES VORLANE_PROBE_SPLICE=1)
# A pass lasts 0.28 s when a container's extent or the span changed, else 0.18 s, the two
# durations the verdict names: the join grows the group, so its passes hold a 0.28, and the
# reorder past the last item changes neither, so its passes are all 0.18. With every pass fixed
# at the standard duration the join's passes are all 0.18 too.
set(sync_durations "(0[.]18, |0[.]28, )*")
vorlane_probe_test(NAME DragSyncTimeline STAGE simulated STATUS 0
  FINAL "OK SYNC-1 expansion=0.28 standard=0.18 joinDurations="
  FINAL_TAIL ".-?[0-9]+([.][0-9]+)?. reorderDurations=.-?[0-9]+([.][0-9]+)?."
  PATTERN "OK SYNC-1 expansion=0[.]28 standard=0[.]18 joinDurations=.${sync_durations}0[.]28(, 0[.]18|, 0[.]28)*. reorderDurations=.(0[.]18, )*0[.]18."
  VARIABLES VORLANE_PROBE_SYNC_TIMELINE=SYNC-1)
vorlane_probe_test(NAME DragSyncTimelineFixedTiming STAGE simulated STATUS 1
  FINAL "FAIL SYNC-1 expansion=0.28 standard=0.18 joinDurations="
  FINAL_TAIL ".-?[0-9]+([.][0-9]+)?. reorderDurations=.-?[0-9]+([.][0-9]+)?."
  PLANT pass-timing-fixed-standard
  PATTERN "FAIL SYNC-1 expansion=0[.]28 standard=0[.]18 joinDurations=.(0[.]18, )*0[.]18. reorderDurations=.(0[.]18, )*0[.]18."
  VARIABLES VORLANE_PROBE_SYNC_TIMELINE=SYNC-1)
vorlane_probe_test(NAME DragSpaceDither STAGE simulated STATUS 0
  FINAL "OK SPACE-1 initialCount="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)? afterS2Count=-?[0-9]+([.][0-9]+)? finalCount=-?[0-9]+([.][0-9]+)? reachedS2=true"
  LINE "PROBE SPACE-1: OK (initialCount=6 afterS2Count=3 finalCount=6 reachedS2=true)"
  VARIABLES VORLANE_PROBE_SPACE_DITHER=)
# With the window source keeping the windows of a desktop it left, the switch away already
# shows the first desktop's windows beside the second's, and the check fails.
vorlane_probe_test(NAME DragSpaceDitherKeepsDeparted STAGE simulated STATUS 1
  FINAL "FAIL SPACE-1 initialCount="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)? afterS2Count=-?[0-9]+([.][0-9]+)? finalCount=-?[0-9]+([.][0-9]+)? reachedS2=false"
  PLANT window-items-outlive-their-desktop
  VARIABLES VORLANE_PROBE_SPACE_DITHER=)
vorlane_probe_test(NAME DragQuitDuringDrag STAGE simulated STATUS 0
  FINAL "OK QUIT-1 dragActive=true wRenderedMidDrag=true wGoneAfterEnd=true"
  VARIABLES VORLANE_PROBE_QUIT_DURING_DRAG=)
# With the drag's refreshes asking only the sources that signalled, the window that went
# unannounced mid-drag is still drawn after the drag ended.
vorlane_probe_test(NAME DragQuitDuringDragRefreshAsksNoSource STAGE simulated STATUS 1
  FINAL "FAIL QUIT-1 dragActive=true wRenderedMidDrag=true wGoneAfterEnd=false"
  PLANT drag-refresh-asks-no-source
  VARIABLES VORLANE_PROBE_QUIT_DURING_DRAG=)
# The fused origin probe on a bar that groups windows by application: a dropped group glides from
# where it was let go, and after its view's frame went stale it is still drawn from the decided
# origin; a glide left at the view's own frame starts from the stale one. The real gesture leg
# needs the screen.
vorlane_probe_test(NAME DragFusedOrigin STAGE simulated STATUS 0
  FINAL "OK FUSED-ORIGIN-1 from=("
  FINAL_TAIL "-?[0-9]+([.][0-9]+)?,-?[0-9]+([.][0-9]+)?[)] expected=[(]-?[0-9]+([.][0-9]+)?,-?[0-9]+([.][0-9]+)?[)] preDragSlot=[(]-?[0-9]+([.][0-9]+)?,-?[0-9]+([.][0-9]+)?[)] delta=[(]-?[0-9]+([.][0-9]+)?,-?[0-9]+([.][0-9]+)?[)] glides=-?[0-9]+([.][0-9]+)? startedAtPreDragSlot=false order=.\"group:app:app[.]vorlane[.]probe[.]fused[.]w\", \"group:app:app[.]vorlane[.]probe[.]fused[.]y\", \"group:app:app[.]vorlane[.]probe[.]fused[.]z\", \"group:app:app[.]vorlane[.]probe[.]fused[.]x\", \"type:trash\"."
  VARIABLES VORLANE_PROBE_FUSED_ORIGIN=1)
vorlane_probe_test(NAME DragFusedOriginRebuild STAGE simulated STATUS 0
  FINAL "OK REBUILD-ORIGIN-1 decidedFrom=("
  FINAL_TAIL "-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] physicalFrom=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] expected=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] staleFrame=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] physicalMatchesStale=false"
  VARIABLES VORLANE_PROBE_FUSED_ORIGIN=REBUILD)
vorlane_probe_test(NAME DragFusedOriginRebuildGlideFromCurrentFrame STAGE simulated STATUS 1
  FINAL "FAIL REBUILD-ORIGIN-1 decidedFrom=("
  FINAL_TAIL "-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] physicalFrom=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] expected=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] staleFrame=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] physicalMatchesStale=true"
  PLANT glide-from-current-frame
  VARIABLES VORLANE_PROBE_FUSED_ORIGIN=REBUILD)
vorlane_probe_test(NAME DragFusedOriginRealOffscreen STAGE simulated STATUS 2
  FINAL "UNMEASURED FUSED-ORIGIN-REAL unmeasured=every-leg reason=a real HID drag"
  FINAL_TAIL " is delivered at screen coordinates over a visible bar set VORLANE_PROBE_ALLOW_ONSCREEN=-?[0-9]+([.][0-9]+)? to run it on a physical display"
  VARIABLES VORLANE_PROBE_FUSED_ORIGIN=REAL)
# The real gesture probe and the fused origin's real leg drag with the real pointer over the bar
# on the screen (events posted to the X server from a thread of their own); without the screen
# they measure nothing. Settle origins ignored by the motion pass fail them.
set(real_gesture_offscreen "a real HID drag is delivered at screen coordinates over a visible bar")
foreach(frame SETTLE-REAL-1 SETTLE-REAL-BUSY-1 SETTLE-REAL-SHORT-1)
  vorlane_probe_test(NAME RealGesture${frame} STAGE live STATUS 0 MEASURED PARTIAL
    FINAL "OK ${frame} from="
    FINAL_TAIL "[(][-0-9.,]+[)] release=[(][-0-9.,]+[)] preDragSlot=[(][-0-9.,]+[)] delta=[(][-0-9.,]+[)] glides=[0-9]+ delivered=[0-9.]+pt startedAtPreDragSlot=(true|false) order=.*. cfg=held unmeasured=slideBack[(]no system slide-back on this platform[)] dragSourceEnded=true"
    VARIABLES VORLANE_PROBE_REAL_DRAG=${frame} VORLANE_PROBE_ALLOW_ONSCREEN=1)
endforeach()
vorlane_probe_test(NAME RealGestureSettleOriginsIgnored STAGE live STATUS 1
  FINAL "FAIL SETTLE-REAL-1 from="
  FINAL_TAIL "[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] release=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] preDragSlot=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] delta=[(]-?[0-9]+([.][0-9]+)?,-?[0-9]+([.][0-9]+)?[)] glides=-?[0-9]+([.][0-9]+)? delivered=-?[0-9]+([.][0-9]+)?pt startedAtPreDragSlot=true order=.\"b\", \"c\", \"a\", \"d\", \"type:trash\". cfg=held unmeasured=slideBack[(]no system slide-back on this platform[)] dragSourceEnded=true"
  PLANT motion-ignores-settle-origins
  VARIABLES VORLANE_PROBE_REAL_DRAG=SETTLE-REAL-1 VORLANE_PROBE_ALLOW_ONSCREEN=1)
vorlane_probe_test(NAME RealGestureOffscreen STAGE simulated STATUS 2
  FINAL "UNMEASURED SETTLE-REAL-1 unmeasured=every-leg reason=${real_gesture_offscreen}"
  FINAL_TAIL " set VORLANE_PROBE_ALLOW_ONSCREEN=-?[0-9]+([.][0-9]+)? to run it on a physical display"
  VARIABLES VORLANE_PROBE_REAL_DRAG=SETTLE-REAL-1 VORLANE_PROBE_ALLOW_ONSCREEN=1)
vorlane_probe_test(NAME DragFusedOriginReal STAGE live STATUS 0 MEASURED
  FINAL "OK FUSED-ORIGIN-REAL-1 from="
  FINAL_TAIL "[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] release=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] preDragSlot=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] delta=[(]-?[0-9]+([.][0-9]+)?,-?[0-9]+([.][0-9]+)?[)] glides=-?[0-9]+([.][0-9]+)? delivered=-?[0-9]+([.][0-9]+)?pt startedAtPreDragSlot=false order=.\"group:app:app[.]vorlane[.]probe[.]fused[.]w\", \"group:app:app[.]vorlane[.]probe[.]fused[.]y\", \"group:app:app[.]vorlane[.]probe[.]fused[.]z\", \"group:app:app[.]vorlane[.]probe[.]fused[.]x\", \"type:trash\"."
  VARIABLES VORLANE_PROBE_FUSED_ORIGIN=REAL VORLANE_PROBE_ALLOW_ONSCREEN=1)
vorlane_probe_test(NAME DragFusedOriginRealSettleOriginsIgnored STAGE live STATUS 1
  FINAL "FAIL FUSED-ORIGIN-REAL-1 from="
  FINAL_TAIL "[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] release=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] preDragSlot=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] delta=[(]-?[0-9]+([.][0-9]+)?,-?[0-9]+([.][0-9]+)?[)] glides=-?[0-9]+([.][0-9]+)? delivered=-?[0-9]+([.][0-9]+)?pt startedAtPreDragSlot=true order=.\"group:app:app[.]vorlane[.]probe[.]fused[.]w\", \"group:app:app[.]vorlane[.]probe[.]fused[.]y\", \"group:app:app[.]vorlane[.]probe[.]fused[.]z\", \"group:app:app[.]vorlane[.]probe[.]fused[.]x\", \"type:trash\"."
  PLANT motion-ignores-settle-origins
  VARIABLES VORLANE_PROBE_FUSED_ORIGIN=REAL VORLANE_PROBE_ALLOW_ONSCREEN=1)
# The settings step control probe: the step header's buttons and the step commands' keys step one
# settings history, a burst steps back as one, and the buttons say what is true of it (speech,
# their own keyboard loop, the space bar, the key in force when it is overridden, contested and
# cleared). With the header's clicks stepping a second stack, the two reaches part; over a
# configuration that shows a bar step entry, the header's independence of it reads unmeasured.
vorlane_probe_test(NAME SettingsStepControl STAGE simulated STATUS 0
  FINAL "OK SETTINGS-STEP the visible pair and the key pair enter one mechanism, continue one history, and say what is true of it at every moment"
  VARIABLES VORLANE_PROBE_SETTINGS_STEP=)
vorlane_probe_test(NAME SettingsStepControlSecondStack STAGE simulated STATUS 1
  FINAL "FAIL SETTINGS-STEP failed: ac2-control-steps-back, ac6-a-click-back-is-visible-to-the-key-forward, ac6-a-key-back-is-visible-to-the-click-forward, ac6-one-stack-answers-both-reaches, ac3-one-gesture-steps-back-as-one, ac8-speaks-that-it-is-available"
  PLANT settings-step-header-second-stack
  LINE "PROBE ac6-one-stack-answers-both-reaches: FAIL (canUndo=false back=true canRedo=true forward=false)"
  VARIABLES VORLANE_PROBE_SETTINGS_STEP=1)
# The step history probes of the step entries, the Customize Item window and the gesture bursts.
# Step entry visibility: each toggle adds its own entry, the reach moves them; with entries that
# ignore the stored reach the item menu stays empty under "bothMenus". Customize Item live apply:
# name and tint land at once and settle into one step that steps back and forward exactly; with
# the name waiting for a later commit its own criterion fails. Gesture history burst: a burst is
# one step, two settled bursts two, a no-op none, a rename one, nothing minted; with a settle
# that a new edit ends instead of restarting, the drained steps are more than the bursts. Without
# the user's stored groups the seeded criterion measures nothing and the run still holds.
vorlane_probe_test(NAME BarStepVisibility STAGE simulated STATUS 0
  FINAL "OK BAR-STEP-VISIBILITY every criterion held"
  VARIABLES VORLANE_PROBE_BAR_STEP_VISIBILITY=)
vorlane_probe_test(NAME BarStepVisibilityIgnoresReach STAGE simulated STATUS 1
  FINAL "FAIL BAR-STEP-VISIBILITY failed: reach-bothMenus-with-both-toggles-on-carries-both-surfaces"
  PLANT step-entries-ignore-item-menu-reach
  LINE "FAIL BAR-STEP-VISIBILITY failed: reach-bothMenus-with-both-toggles-on-carries-both-surfaces"
  VARIABLES VORLANE_PROBE_BAR_STEP_VISIBILITY=1)
vorlane_probe_test(NAME CustomizeLiveApply STAGE simulated STATUS 0
  FINAL "CUSTOMIZE ITEM LIVE-APPLY PROBE: OK"
  VARIABLES VORLANE_PROBE_CUSTOMIZE_LIVE_APPLY=)
vorlane_probe_test(NAME CustomizeLiveApplyNameWaitsForApply STAGE simulated STATUS 1
  FINAL "CUSTOMIZE ITEM LIVE-APPLY PROBE: FAIL (customize-live-apply-name-lands-immediately)"
  PLANT customize-item-name-commits-on-apply-only
  LINE "PROBE customize-live-apply-name-lands-immediately: FAIL (label=nil)"
  VARIABLES VORLANE_PROBE_CUSTOMIZE_LIVE_APPLY=1)
# The gesture history burst probe counts the retained versions from the end of the fixture
# bar's set-up, where switching grouping off is a settings step of its own: its bar starts
# grouped (the seed with grouping by application on), so that step is there to drain and the
# history already holds the configuration every later gesture leaves unchanged.
vorlane_probe_test(NAME GestureHistoryBurst STAGE simulated STATUS 0
  FINAL "GESTURE HISTORY BURST PROBE: OK" VARIANT grouped-windows
  VARIABLES VORLANE_PROBE_GESTURE_HISTORY_BURST=)
vorlane_probe_test(NAME GestureHistoryBurstWithoutStoredGroups STAGE simulated STATUS 0 PARTIAL
  FINAL "GESTURE HISTORY BURST PROBE: OK" VARIANT grouped-windows-without-groups
  VARIABLES VORLANE_PROBE_GESTURE_HISTORY_BURST=1)
vorlane_probe_test(NAME GestureHistoryBurstSettleNotRestarted STAGE simulated STATUS 1
  FINAL "GESTURE HISTORY BURST PROBE: FAIL (gesture-history-burst-one-burst-records-one-step, gesture-history-burst-recorded-steps-match-the-settled-sequence)" VARIANT grouped-windows
  PLANT gesture-settle-not-restarted-per-edit
  LINE "GESTURE HISTORY BURST PROBE: FAIL (gesture-history-burst-one-burst-records-one-step, gesture-history-burst-recorded-steps-match-the-settled-sequence)"
  VARIABLES VORLANE_PROBE_GESTURE_HISTORY_BURST=1)

# The settings step command probe on a fixture bar with its own settings window: the header names
# each step, one drag is one step, a never-set setting comes back unset, resets are one step each
# and come back whole, stale reset steps are offered, reported or dropped, and no step writes a
# stored file. With the settle cut to 30 ms each tick of the drag becomes its own step; with a
# reset recorded as two steps, one step back still offers the reset. With every tick its own step,
# the drag's six ticks land and one step back leaves the setting at a tick (the fifth), where a
# sound step back leaves it unset as it was; which values the ticks take is the first slider's
# own default and step, and is not pinned.
vorlane_probe_test(NAME StepCommand STAGE simulated STATUS 0 PARTIAL
  FINAL "OK STEP-COMMAND every criterion held"
  VARIABLES VORLANE_PROBE_STEP_COMMAND=)
vorlane_probe_test(NAME StepCommandShortSettle STAGE simulated STATUS 1
  FINAL "FAIL STEP-COMMAND failed: ac2-one-drag-costs-one-step"
  PLANT settings-settle-30ms
  PATTERN "PROBE ac2-one-drag-costs-one-step: FAIL [(]start=unset after=[0-9.]+ ticks=6 settled=([0-9.]+) lastTick=\\1[)]"
  VARIABLES VORLANE_PROBE_STEP_COMMAND=1)
vorlane_probe_test(NAME StepCommandResetAsTwoSteps STAGE simulated STATUS 1
  FINAL "FAIL STEP-COMMAND failed: ac3-the-whole-reset-cost-exactly-one-step, ac4-both-files-worth-of-change-come-back-on-one-step"
  PLANT reset-recorded-as-two-steps
  LINE "PROBE ac3-the-whole-reset-cost-exactly-one-step: FAIL (caption=Undoes Reset Arrangement · Alt-Shift-Super-Down)"
  VARIABLES VORLANE_PROBE_STEP_COMMAND=)
# The drag draft lifecycle probe, one entry per leg: a member leaving its group and landing,
# committed; a member drafted into another group and aborted without a trace; a create draft held
# on every hover; the dragged member hidden, alone, in its own group, in a joined group, in a
# created group and in another user group; a cancelled item drag and group drag restoring the
# bar's order and the dragged placement. Planted: a revert that keeps the drafted groups on show,
# a drafted member whose surface stays shown, and a drag end that commits the draft.
vorlane_probe_test(NAME DraftLeaveLand STAGE simulated STATUS 0
  FINAL "OK DRAFT-LEAVE-LAND order="
  FINAL_TAIL ".\"group:usergroup:[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\", \"probe[.]drag[.]a\", \"probe[.]drag[.]y\", \"probe[.]drag[.]b\". groupMembers=.\"probe[.]drag[.]x\", \"probe[.]drag[.]z\". intact=true"
  VARIABLES VORLANE_PROBE_DRAFT=DRAFT-LEAVE-LAND)
vorlane_probe_test(NAME DraftLeaveLandStaleViewsStay STAGE simulated STATUS 1
  FINAL "FAIL DRAFT-LEAVE-LAND order="
  FINAL_TAIL ".\"group:usergroup:[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\", \"probe[.]drag[.]a\", \"probe[.]drag[.]b\", \"probe[.]drag[.]y\". groupMembers=.\"probe[.]drag[.]x\", \"probe[.]drag[.]z\". intact=true"
  PLANT stale-item-views-stay-on-the-bar
  VARIABLES VORLANE_PROBE_DRAFT=DRAFT-LEAVE-LAND)
vorlane_probe_test(NAME DraftCrossGroupAbort STAGE simulated STATUS 0
  FINAL "OK DRAFT-XGROUP-ABORT rosterRestored=true orderRestored=true yStrayPin=false orderAfter="
  FINAL_TAIL ".\"group:usergroup:[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\", \"group:usergroup:[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\", \"type:trash\". drafted=true membersRestored=true"
  VARIABLES VORLANE_PROBE_DRAFT=DRAFT-XGROUP-ABORT)
vorlane_probe_test(NAME DraftCrossGroupAbortRevertKeepsOverlay STAGE simulated STATUS 1
  FINAL "FAIL DRAFT-XGROUP-ABORT rosterRestored=true orderRestored=true yStrayPin=false orderAfter="
  FINAL_TAIL ".\"group:usergroup:[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\", \"group:usergroup:[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\", \"type:trash\". drafted=true membersRestored=false"
  PLANT draft-revert-keeps-overlay
  LINE "PROBE DRAFT-XGROUP-ABORT: FAIL (rosterRestored=true orderRestored=true yStrayPin=false drafted=true membersRestored=false)"
  VARIABLES VORLANE_PROBE_DRAFT=DRAFT-XGROUP-ABORT)
vorlane_probe_test(NAME DraftCreateHold STAGE simulated STATUS 0
  FINAL "OK DRAFT-CREATE-HOLD materializedEachHover=[true, true, true, true, true]"
  VARIABLES VORLANE_PROBE_DRAFT=DRAFT-CREATE-HOLD)
# With the layout ignoring the pins the live draft places its items by, the created group
# shows on the first hover only.
vorlane_probe_test(NAME DraftCreateHoldPinsIgnored STAGE simulated STATUS 1
  FINAL "FAIL DRAFT-CREATE-HOLD materializedEachHover=[true, false, false, false, false]"
  PLANT layout-pins-ignored
  VARIABLES VORLANE_PROBE_DRAFT=DRAFT-CREATE-HOLD)
vorlane_probe_test(NAME DraftInGroupHide STAGE simulated STATUS 0
  FINAL "OK DRAFT-INGROUP-HIDE members=3 hiddenSurfaces=1 hiddenIsY=true"
  VARIABLES VORLANE_PROBE_DRAFT=DRAFT-INGROUP-HIDE)
vorlane_probe_test(NAME DraftInGroupHideSurfaceShown STAGE simulated STATUS 1
  FINAL "FAIL DRAFT-INGROUP-HIDE members=3 hiddenSurfaces=0 hiddenIsY=false"
  PLANT drafted-member-surface-shown
  VARIABLES VORLANE_PROBE_DRAFT=DRAFT-INGROUP-HIDE)
vorlane_probe_test(NAME DraftJoinHide STAGE simulated STATUS 0
  FINAL "OK DRAFT-JOIN-HIDE aIsMember=true aSuppressed=true otherHidden=0"
  VARIABLES VORLANE_PROBE_DRAFT=DRAFT-JOIN-HIDE)
vorlane_probe_test(NAME DraftJoinHideMemberShown STAGE simulated STATUS 1
  FINAL "FAIL DRAFT-JOIN-HIDE aIsMember=true aSuppressed=false otherHidden=0"
  PLANT drafted-member-surface-shown
  LINE "PROBE DRAFT-JOIN-HIDE: FAIL (aIsMember=true aSuppressed=false otherHidden=0)"
  VARIABLES VORLANE_PROBE_DRAFT=DRAFT-JOIN-HIDE)
vorlane_probe_test(NAME DraftCreateHide STAGE simulated STATUS 0
  FINAL "OK DRAFT-CREATE-HIDE aIsMember=true aSuppressed=true bVisible=true"
  VARIABLES VORLANE_PROBE_DRAFT=DRAFT-CREATE-HIDE)
vorlane_probe_test(NAME DraftCreateHideSurfaceShown STAGE simulated STATUS 1
  FINAL "FAIL DRAFT-CREATE-HIDE aIsMember=true aSuppressed=false bVisible=true"
  PLANT drafted-member-surface-shown
  VARIABLES VORLANE_PROBE_DRAFT=DRAFT-CREATE-HIDE)
vorlane_probe_test(NAME DraftCrossGroupJoinHide STAGE simulated STATUS 0
  FINAL "OK DRAFT-XGROUP-JOIN-HIDE yIsMember=true ySuppressed=true otherHidden=0 targetMembers="
  FINAL_TAIL ".\"probe[.]drag[.]m\", \"probe[.]drag[.]y[(]hidden[)]\", \"probe[.]drag[.]n\", \"probe[.]drag[.]o\". draftedGroups=.(\"group:usergroup:[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}:probe[.]drag[.]x,probe[.]drag[.]z\", \"group:usergroup:[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}:probe[.]drag[.]m,probe[.]drag[.]y,probe[.]drag[.]n,probe[.]drag[.]o\"|\"group:usergroup:[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}:probe[.]drag[.]m,probe[.]drag[.]y,probe[.]drag[.]n,probe[.]drag[.]o\", \"group:usergroup:[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}:probe[.]drag[.]x,probe[.]drag[.]z\")."
  VARIABLES VORLANE_PROBE_DRAFT=DRAFT-XGROUP-JOIN-HIDE)
vorlane_probe_test(NAME DraftCrossGroupJoinHideSurfaceShown STAGE simulated STATUS 1
  FINAL "FAIL DRAFT-XGROUP-JOIN-HIDE yIsMember=true ySuppressed=false"
  FINAL_TAIL " otherHidden=-?[0-9]+([.][0-9]+)? targetMembers=.\"probe[.]drag[.]m\", \"probe[.]drag[.]y\", \"probe[.]drag[.]n\", \"probe[.]drag[.]o\". draftedGroups=.(\"group:usergroup:[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}:probe[.]drag[.]x,probe[.]drag[.]z\", \"group:usergroup:[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}:probe[.]drag[.]m,probe[.]drag[.]y,probe[.]drag[.]n,probe[.]drag[.]o\"|\"group:usergroup:[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}:probe[.]drag[.]m,probe[.]drag[.]y,probe[.]drag[.]n,probe[.]drag[.]o\", \"group:usergroup:[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}:probe[.]drag[.]x,probe[.]drag[.]z\")."
  PLANT drafted-member-surface-shown
  VARIABLES VORLANE_PROBE_DRAFT=DRAFT-XGROUP-JOIN-HIDE)
vorlane_probe_test(NAME DraftCancelRevert STAGE simulated STATUS 0
  FINAL "OK DRAFT-CANCEL-REVERT migratedWhileCrossing=true orderWhileCrossing=[\"probe.drag.q\", \"probe.drag.p\", \"probe.drag.r\", \"probe.drag.s\", \"probe.drag.t\", \"type:trash\"] orderBefore=[\"probe.drag.p\", \"probe.drag.q\", \"probe.drag.r\", \"probe.drag.s\", \"probe.drag.t\", \"type:trash\"] orderAfter=[\"probe.drag.p\", \"probe.drag.q\", \"probe.drag.r\", \"probe.drag.s\", \"probe.drag.t\", \"type:trash\"] pPinAfter=nil pPinBefore=nil draftOrderChanged=true"
  VARIABLES VORLANE_PROBE_DRAFT=DRAFT-CANCEL-REVERT)
vorlane_probe_test(NAME DraftCancelRevertDragEndCommits STAGE simulated STATUS 1
  FINAL "FAIL DRAFT-CANCEL-REVERT migratedWhileCrossing=true orderWhileCrossing="
  FINAL_TAIL ".\"probe[.]drag[.]q\", \"probe[.]drag[.]p\", \"probe[.]drag[.]r\", \"probe[.]drag[.]s\", \"probe[.]drag[.]t\", \"type:trash\". orderBefore=.\"probe[.]drag[.]p\", \"probe[.]drag[.]q\", \"probe[.]drag[.]r\", \"probe[.]drag[.]s\", \"probe[.]drag[.]t\", \"type:trash\". orderAfter=.\"probe[.]drag[.]p\", \"probe[.]drag[.]q\", \"probe[.]drag[.]r\", \"probe[.]drag[.]s\", \"probe[.]drag[.]t\", \"type:trash\". pPinAfter=pinned[(]-?[0-9]+([.][0-9]+)?[)] pPinBefore=nil draftOrderChanged=true"
  PLANT drag-end-commits-draft
  LINE "PROBE DRAFT-CANCEL-REVERT: FAIL (orderRestored=true draftOrderChanged=true pPinAfter=pinned(0) pPinBefore=nil)"
  VARIABLES VORLANE_PROBE_DRAFT=DRAFT-CANCEL-REVERT)
vorlane_probe_test(NAME DraftCancelRevertGroup STAGE simulated STATUS 0
  FINAL "OK DRAFT-CANCEL-REVERT-GROUP migratedWhileCrossing=true orderWhileCrossing="
  FINAL_TAIL ".\"group:usergroup:[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\", \"group:usergroup:[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\", \"type:trash\". orderBefore=.\"group:usergroup:[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\", \"group:usergroup:[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\", \"type:trash\". orderAfter=.\"group:usergroup:[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\", \"group:usergroup:[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\", \"type:trash\". g1PinAfter=nil g1PinBefore=nil draftOrderChanged=true"
  VARIABLES VORLANE_PROBE_DRAFT=DRAFT-CANCEL-REVERT-GROUP)
vorlane_probe_test(NAME DraftCancelRevertGroupSkipsTheRevert STAGE simulated STATUS 1
  FINAL "FAIL DRAFT-CANCEL-REVERT-GROUP "
  FINAL_TAIL "migratedWhileCrossing=true orderWhileCrossing=.\"group:usergroup:[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\", \"group:usergroup:[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\", \"type:trash\". orderBefore=.\"group:usergroup:[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\", \"group:usergroup:[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\", \"type:trash\". orderAfter=.\"group:usergroup:[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\", \"group:usergroup:[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\", \"type:trash\". g1PinAfter=pinned[(]-?[0-9]+([.][0-9]+)?[)] g1PinBefore=nil draftOrderChanged=true"
  PLANT drag-end-skips-draft-revert
  VARIABLES VORLANE_PROBE_DRAFT=DRAFT-CANCEL-REVERT-GROUP)
vorlane_probe_test(NAME SettingsStepControlStepEntryShown STAGE simulated STATUS 0 PARTIAL
  VARIANT step-entry-shown
  FINAL "OK SETTINGS-STEP the visible pair and the key pair enter one mechanism, continue one history, and say what is true of it at every moment"
  LINE "PROBE the-header-controls-are-unconditional-on-bar-step-entry-visibility: UNMEASURED (the user's configuration shows a bar step entry, so there is no hidden-entries state to judge the header against)"
  VARIABLES VORLANE_PROBE_SETTINGS_STEP=)
# The drag probes of group lifecycle, settle, render invariant, render count and view reuse, one
# entry per frame on fixture bars of probe windows, each ending in one verdict line. Planted: a
# member floor of one keeps the emptied group; a motion pass blind to settle origins glides the
# dropped item from its old slot; a view key that follows position rebuilds the moved views; a
# dragged view left on show is counted on every leg.
vorlane_probe_test(NAME GroupCreateAbort STAGE simulated STATUS 0
  FINAL "OK CREATE-ABORT materialized=true groupsRemaining=0 bBefore=1 bAfter=0 aAfter=2 order=[\"probe.drag.b\", \"probe.drag.c\", \"probe.drag.a\", \"type:trash\"]"
  VARIABLES VORLANE_PROBE_DRAG=CREATE-ABORT)
vorlane_probe_test(NAME GroupCreateAbortRevertKeepsOverlay STAGE simulated STATUS 1
  FINAL "FAIL CREATE-ABORT materialized=true"
  FINAL_TAIL " groupsRemaining=-?[0-9]+([.][0-9]+)? bBefore=-?[0-9]+([.][0-9]+)? bAfter=nil aAfter=nil order=.\"group:usergroup:[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\", \"probe[.]drag[.]c\", \"type:trash\"."
  PLANT draft-revert-keeps-overlay
  VARIABLES VORLANE_PROBE_DRAG=CREATE-ABORT)
vorlane_probe_test(NAME GroupMemberFloor STAGE simulated STATUS 0
  FINAL "OK MEMBER-FLOOR groupGone=true groupOrdinalBefore=0 xOrdinalAfter=0 order=[\"probe.drag.x\", \"probe.drag.a\", \"probe.drag.y\", \"type:trash\"]"
  VARIABLES VORLANE_PROBE_DRAG=MEMBER-FLOOR)
vorlane_probe_test(NAME GroupMemberFloorOfOne STAGE simulated STATUS 1
  FINAL "FAIL MEMBER-FLOOR groupGone=false "
  FINAL_TAIL "groupOrdinalBefore=-?[0-9]+([.][0-9]+)? xOrdinalAfter=-?[0-9]+([.][0-9]+)? order=.\"probe[.]drag[.]a\", \"probe[.]drag[.]y\", \"probe[.]drag[.]x\", \"type:trash\"."
  PLANT drag-draft-member-floor-one
  LINE "FAIL MEMBER-FLOOR groupGone=false groupOrdinalBefore=0 xOrdinalAfter=2 order=[\"probe.drag.a\", \"probe.drag.y\", \"probe.drag.x\", \"type:trash\"]"
  VARIABLES VORLANE_PROBE_DRAG=MEMBER-FLOOR)
vorlane_probe_test(NAME GroupDissolve STAGE simulated STATUS 0
  FINAL "OK DISSOLVE-1 order=[\"probe.drag.x\", \"probe.drag.y\", \"probe.drag.a\", \"probe.drag.b\"]"
  VARIABLES VORLANE_PROBE_DRAG=DISSOLVE-1)
vorlane_probe_test(NAME GroupDissolveMemberFloorOne STAGE simulated STATUS 1
  FINAL "FAIL DISSOLVE-1 order=[\"probe.drag.y\", \"probe.drag.a\", \"probe.drag.b\", \"probe.drag.x\"]"
  PLANT drag-draft-member-floor-one
  VARIABLES VORLANE_PROBE_DRAG=DISSOLVE-1)
vorlane_probe_test(NAME SettleOnce STAGE simulated STATUS 0
  FINAL "OK SETTLE-1 moveCount=1"
  VARIABLES VORLANE_PROBE_SETTLE=SETTLE-1)
vorlane_probe_test(NAME SettleOnceDraggedViewShown STAGE simulated STATUS 1
  FINAL "FAIL SETTLE-1 moveCount=2"
  PLANT drag-leaves-dragged-view-shown
  VARIABLES VORLANE_PROBE_SETTLE=SETTLE-1)
vorlane_probe_test(NAME SettleBack STAGE simulated STATUS 0
  FINAL "OK SETTLE-2 decision=move from "
  FINAL_TAIL "[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] draggedGlides=-?[0-9]+([.][0-9]+)? draggedFrom=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] expectedDraggedFrom=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)]"
  VARIABLES VORLANE_PROBE_SETTLE=SETTLE-2)
vorlane_probe_test(NAME SettleBackIgnoringSettleOrigins STAGE simulated STATUS 1
  FINAL "FAIL SETTLE-2 decision=snap draggedGlides=0 draggedFrom=none"
  FINAL_TAIL " expectedDraggedFrom=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)]"
  PLANT motion-ignores-settle-origins
  VARIABLES VORLANE_PROBE_SETTLE=SETTLE-2)
vorlane_probe_test(NAME SettleOrigin STAGE simulated STATUS 0
  FINAL "OK SETTLE-ORIGIN-1 from=("
  FINAL_TAIL "-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] release=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] preDragSlot=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] delta=[(]-?[0-9]+([.][0-9]+)?,-?[0-9]+([.][0-9]+)?[)] glides=-?[0-9]+([.][0-9]+)? startedAtPreDragSlot=false"
  VARIABLES VORLANE_PROBE_SETTLE=SETTLE-ORIGIN-1)
vorlane_probe_test(NAME SettleOriginIgnored STAGE simulated STATUS 1
  FINAL "FAIL SETTLE-ORIGIN-1 from=("
  FINAL_TAIL "-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] release=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] preDragSlot=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] delta=[(]-?[0-9]+([.][0-9]+)?,-?[0-9]+([.][0-9]+)?[)] glides=-?[0-9]+([.][0-9]+)? startedAtPreDragSlot=true"
  PLANT motion-ignores-settle-origins
  VARIABLES VORLANE_PROBE_SETTLE=SETTLE-ORIGIN-1)
# The gap probes, one entry per frame on fixture bars of probe windows: the plain gaps beside a
# user group stay reachable, the claim zones on its two sides mirror each other, and the staged
# run for watching drops in the trailing gap; the hole the bar opens for a dragged item is the
# seeded gap with one inter-item gap of clearance on each side, the corridor holds the gap, the
# draft and every group target still, and it is the one the seed yields. Planted: a group whose
# capture spreads over the gaps beside it; a funnel measured again on the bar as drawn.
vorlane_probe_test(NAME GapAdjacent STAGE simulated STATUS 0
  FINAL "OK GAP-ADJACENT-1 trailingOrder=[\"l\", \"G\", \"a\", \"r\"] leadingOrder=[\"l\", \"a\", \"G\", \"r\"] trailingAbsorbed=false leadingAbsorbed=false cfg=held"
  VARIABLES VORLANE_PROBE_GAP_ADJACENT=GAP-ADJACENT-1)
vorlane_probe_test(NAME GapAdjacentAbsorbed STAGE simulated STATUS 1
  FINAL "FAIL GAP-ADJACENT-1 trailingOrder=[\"l\", \"G\", \"r\"] leadingOrder=[\"l\", \"G\", \"r\"] trailingAbsorbed=true leadingAbsorbed=true cfg=held"
  PLANT group-absorbs-adjacent-gap
  LINE "FAIL GAP-ADJACENT-1 trailingOrder=[\"l\", \"G\", \"r\"] leadingOrder=[\"l\", \"G\", \"r\"] trailingAbsorbed=true leadingAbsorbed=true cfg=held"
  VARIABLES VORLANE_PROBE_GAP_ADJACENT=GAP-ADJACENT-1)
vorlane_probe_test(NAME GapSideMirror STAGE simulated STATUS 0
  FINAL "OK SIDE-MIRROR-1 neutral leading="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)? trailing=-?[0-9]+([.][0-9]+)? overhang leading=-?[0-9]+([.][0-9]+)? trailing=-?[0-9]+([.][0-9]+)? cfg=held"
  VARIABLES VORLANE_PROBE_GAP_ADJACENT=SIDE-MIRROR-1)
vorlane_probe_test(NAME GapSideMirrorRevertKeepsOverlay STAGE simulated STATUS 1
  FINAL "FAIL SIDE-MIRROR-1 "
  FINAL_TAIL "neutral leading=-?[0-9]+([.][0-9]+)? trailing=-?[0-9]+([.][0-9]+)? overhang leading=-?[0-9]+([.][0-9]+)? trailing=-?[0-9]+([.][0-9]+)? cfg=held"
  PLANT draft-revert-keeps-overlay
  VARIABLES VORLANE_PROBE_GAP_ADJACENT=SIDE-MIRROR-1)
vorlane_probe_test(NAME GapAdjacentLive STAGE simulated STATUS 0
  FINAL "OK GAP-ADJACENT-LIVE order=[\"l\", \"G\", \"a\", \"r\"] absorbed=false"
  VARIABLES VORLANE_PROBE_GAP_ADJACENT=GAP-ADJACENT-LIVE)
# With a member held in its group across a whole slot and gap past its edge, the drop in the
# gap beside the group lands the item in it.
vorlane_probe_test(NAME GapAdjacentLiveContainerHoldsTheGap STAGE simulated STATUS 1
  FINAL "FAIL GAP-ADJACENT-LIVE order=[\"l\", \"G\", \"r\"] absorbed=true"
  PLANT engaged-container-holds-adjacent-gap
  VARIABLES VORLANE_PROBE_GAP_ADJACENT=GAP-ADJACENT-LIVE)
vorlane_probe_test(NAME GapFunnelGeometry STAGE simulated STATUS 0
  FINAL "OK GAP-FUNNEL-GEOM-1 abcd"
  FINAL_TAIL ".ordinal=-?[0-9]+([.][0-9]+)? derived=.-?[0-9]+([.][0-9]+)?[.][.]-?[0-9]+([.][0-9]+)?. hole=.-?[0-9]+([.][0-9]+)?[.][.]-?[0-9]+([.][0-9]+)?. gap=-?[0-9]+([.][0-9]+)? clearance=-?[0-9]+([.][0-9]+)?/-?[0-9]+([.][0-9]+)? delta=-?[0-9]+([.][0-9]+)?/-?[0-9]+([.][0-9]+)?. abcde.ordinal=-?[0-9]+([.][0-9]+)? derived=.-?[0-9]+([.][0-9]+)?[.][.]-?[0-9]+([.][0-9]+)?. hole=.-?[0-9]+([.][0-9]+)?[.][.]-?[0-9]+([.][0-9]+)?. gap=-?[0-9]+([.][0-9]+)? clearance=-?[0-9]+([.][0-9]+)?/-?[0-9]+([.][0-9]+)? delta=-?[0-9]+([.][0-9]+)?/-?[0-9]+([.][0-9]+)?. abGcd.ordinal=-?[0-9]+([.][0-9]+)? derived=.-?[0-9]+([.][0-9]+)?[.][.]-?[0-9]+([.][0-9]+)?. hole=.-?[0-9]+([.][0-9]+)?[.][.]-?[0-9]+([.][0-9]+)?. gap=-?[0-9]+([.][0-9]+)? clearance=-?[0-9]+([.][0-9]+)?/-?[0-9]+([.][0-9]+)? delta=-?[0-9]+([.][0-9]+)?/-?[0-9]+([.][0-9]+)?. cfg=held"
  VARIABLES VORLANE_PROBE_GAP_FUNNEL=GAP-FUNNEL-GEOM-1)
# With the preview moving the neighbours aside as well, the hole left for the dragged item is
# wider than its slot and one gap on the side it opened.
vorlane_probe_test(NAME GapFunnelGeometryNeighbourOffsets STAGE simulated STATUS 1
  FINAL "FAIL GAP-FUNNEL-GEOM-1 abcd"
  FINAL_TAIL ".ordinal=-?[0-9]+([.][0-9]+)? derived=.-?[0-9]+([.][0-9]+)?[.][.]-?[0-9]+([.][0-9]+)?. hole=.-?[0-9]+([.][0-9]+)?[.][.]-?[0-9]+([.][0-9]+)?. gap=-?[0-9]+([.][0-9]+)? clearance=-?[0-9]+([.][0-9]+)?/-?[0-9]+([.][0-9]+)? delta=-?[0-9]+([.][0-9]+)?/-?[0-9]+([.][0-9]+)?. abcde.ordinal=-?[0-9]+([.][0-9]+)? derived=.-?[0-9]+([.][0-9]+)?[.][.]-?[0-9]+([.][0-9]+)?. hole=.-?[0-9]+([.][0-9]+)?[.][.]-?[0-9]+([.][0-9]+)?. gap=-?[0-9]+([.][0-9]+)? clearance=-?[0-9]+([.][0-9]+)?/-?[0-9]+([.][0-9]+)? delta=-?[0-9]+([.][0-9]+)?/-?[0-9]+([.][0-9]+)?. abGcd.ordinal=-?[0-9]+([.][0-9]+)? derived=.-?[0-9]+([.][0-9]+)?[.][.]-?[0-9]+([.][0-9]+)?. hole=.-?[0-9]+([.][0-9]+)?[.][.]-?[0-9]+([.][0-9]+)?. gap=-?[0-9]+([.][0-9]+)? clearance=-?[0-9]+([.][0-9]+)?/-?[0-9]+([.][0-9]+)? delta=-?[0-9]+([.][0-9]+)?/-?[0-9]+([.][0-9]+)?. cfg=held"
  PLANT reorder-preview-shifts-neighbours
  VARIABLES VORLANE_PROBE_GAP_FUNNEL=GAP-FUNNEL-GEOM-1)
vorlane_probe_test(NAME GapFunnelCorridor STAGE simulated STATUS 0
  FINAL "OK GAP-FUNNEL-1 corridor="
  FINAL_TAIL ".-?[0-9]+([.][0-9]+)?[.][.]-?[0-9]+([.][0-9]+)?. samples=-?[0-9]+([.][0-9]+)? distinctOrdinals=.-?[0-9]+([.][0-9]+)?. distinctOrders=.\"bcad\". engagements=-?[0-9]+([.][0-9]+)? cfg=held"
  VARIABLES VORLANE_PROBE_GAP_FUNNEL=GAP-FUNNEL-1)
vorlane_probe_test(NAME GapFunnelCorridorFromLiveGeometry STAGE simulated STATUS 1
  FINAL "FAIL GAP-FUNNEL-1 no corridor installed cfg=held"
  PLANT gap-funnel-from-live-geometry
  VARIABLES VORLANE_PROBE_GAP_FUNNEL=GAP-FUNNEL-1)
vorlane_probe_test(NAME GapFunnelSeed STAGE simulated STATUS 0
  FINAL "OK GAP-FUNNEL-SEED-1 distinctCorridors="
  FINAL_TAIL ".\"ordinal=-?[0-9]+([.][0-9]+)?/.-?[0-9]+([.][0-9]+)?[.][.]-?[0-9]+([.][0-9]+)?.\". matchesSeedDerivation=true cfg=held"
  VARIABLES VORLANE_PROBE_GAP_FUNNEL=GAP-FUNNEL-SEED-1)
vorlane_probe_test(NAME GapFunnelSeedFromLiveGeometry STAGE simulated STATUS 1
  FINAL "FAIL GAP-FUNNEL-SEED-1 no corridor installed cfg=held"
  PLANT gap-funnel-from-live-geometry
  LINE "FAIL GAP-FUNNEL-SEED-1 no corridor installed cfg=held"
  VARIABLES VORLANE_PROBE_GAP_FUNNEL=GAP-FUNNEL-SEED-1)
vorlane_probe_test(NAME RenderInvariant STAGE simulated STATUS 0
  FINAL "OK RINV-1 reorder=0 join=0 create=0 ingroup=0 xgroup=0 leave-valid=0 limbo-offbar=0"
  VARIABLES VORLANE_PROBE_RENDER_INVARIANT=RINV-1)
vorlane_probe_test(NAME RenderInvariantDraggedViewShown STAGE simulated STATUS 1
  FINAL "FAIL RINV-1 "
  FINAL_TAIL "reorder=-?[0-9]+([.][0-9]+)? join=-?[0-9]+([.][0-9]+)? create=-?[0-9]+([.][0-9]+)? ingroup=-?[0-9]+([.][0-9]+)? xgroup=-?[0-9]+([.][0-9]+)? leave-valid=-?[0-9]+([.][0-9]+)? limbo-offbar=-?[0-9]+([.][0-9]+)?"
  PLANT drag-leaves-dragged-view-shown
  LINE "FAIL RINV-1 reorder=1 join=1 create=1 ingroup=1 xgroup=1 leave-valid=1 limbo-offbar=1"
  VARIABLES VORLANE_PROBE_RENDER_INVARIANT=RINV-1)
vorlane_probe_test(NAME RenderCount STAGE simulated STATUS 0
  FINAL "OK GHOST-1 viewCount=3 uniqueIdentities=3"
  VARIABLES VORLANE_PROBE_RENDER_COUNT=GHOST-1)
# With a group's container built afresh in each pass of the drag and the one it replaced left on
# the bar, the group is drawn more than once.
vorlane_probe_test(NAME RenderCountOldGroupContainerStays STAGE simulated STATUS 1
  FINAL "FAIL GHOST-1 viewCount="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)? uniqueIdentities=-?[0-9]+([.][0-9]+)?"
  PLANT drag-group-leaves-old-container
  VARIABLES VORLANE_PROBE_RENDER_COUNT=GHOST-1)
vorlane_probe_test(NAME ViewReuse STAGE simulated STATUS 0
  FINAL "OK REUSE-1 persisting=6 rebuilt=0 reordered=true"
  VARIABLES VORLANE_PROBE_VIEW_REUSE=REUSE-1)
vorlane_probe_test(NAME ViewReuseKeyFollowsPosition STAGE simulated STATUS 1
  FINAL "FAIL REUSE-1 "
  FINAL_TAIL "persisting=-?[0-9]+([.][0-9]+)? rebuilt=-?[0-9]+([.][0-9]+)? changed=.probe[.]drag[.]a,probe[.]drag[.]b,probe[.]drag[.]c. reordered=true"
  PLANT render-view-key-follows-position
  LINE "FAIL REUSE-1 persisting=6 rebuilt=3 changed=[probe.drag.a,probe.drag.b,probe.drag.c] reordered=true"
  VARIABLES VORLANE_PROBE_VIEW_REUSE=REUSE-1)

# The settings history probes beside the running bar (settings undo live, settings step live,
# undo visual and its relaunch check) and the settings window keymap probe. The undo check
# steps the undo command's shortcut back and forward over a scratch configuration, and with an
# undo that writes the configuration it fails on the undo's file check. The undo pictures are
# taken in a first launch that then stores its configuration as a quit does, and the relaunch
# check reads and captures what it left. That first launch starts with no stored configuration
# (the override file does not exist yet), so the material before its edit is the materials
# extension's adaptive choice, "default", and its edit is solid-system. The undo restores the
# adaptive choice and the quit's flush stores it as the configuration holds a material: the
# first of the preference order this desktop realizes, liquidGlass, which the relaunch must read;
# and a new process offers no step of the one before.
vorlane_probe_test(NAME SettingsUndoLive STAGE simulated STATUS 0
  FINAL "SETTINGS UNDO LIVE PERSISTENCE PROBE: OK"
  VARIABLES VORLANE_PROBE_SETTINGS_UNDO_LIVE=1)
vorlane_probe_test(NAME SettingsUndoLiveUndoWritesConfiguration STAGE simulated STATUS 1
  FINAL "SETTINGS UNDO LIVE PERSISTENCE PROBE: FAIL (settings-undo-live-writes-no-file)"
  PLANT settings-undo-writes-configuration
  LINE "PROBE settings-undo-live-writes-no-file: FAIL"
  VARIABLES VORLANE_PROBE_SETTINGS_UNDO_LIVE=1)
# A configuration whose redo key already holds a value leaves the unset-key leg nothing to
# measure: it is skipped, never passed, so the pass is partial.
vorlane_probe_test(NAME SettingsUndoLiveRedoKeyAlreadySet STAGE simulated STATUS 0 PARTIAL
  FINAL "SETTINGS UNDO LIVE PERSISTENCE PROBE: OK" VARIANT settings-redo-bound
  LINE "PROBE settings-undo-live-nil-before-left-at-committed-value: SKIP (the redo key already held a value: value=control+option+7)"
  VARIABLES VORLANE_PROBE_SETTINGS_UNDO_LIVE=1)
vorlane_probe_test(NAME SettingsUndoLiveLive STAGE live STATUS 0
  FINAL "SETTINGS UNDO LIVE PERSISTENCE PROBE: OK"
  VARIABLES VORLANE_PROBE_SETTINGS_UNDO_LIVE=1)
vorlane_probe_test(NAME SettingsUndoVisual STAGE simulated STATUS 0
  FINAL "OK UNDO-VISUAL the edit landed and the undo restored the material, captured three times"
  VARIABLES VORLANE_PROBE_UNDO_VISUAL=1
    VORLANE_CONFIG_OVERRIDE_PATH=@STORE@/undo-visual.vorlanepreset)
vorlane_probe_test(NAME SettingsUndoVisualLive STAGE live STATUS 0
  FINAL "OK UNDO-VISUAL the edit landed and the undo restored the material, captured three times"
  VARIABLES VORLANE_PROBE_UNDO_VISUAL=1
    VORLANE_CONFIG_OVERRIDE_PATH=@STORE@/undo-visual.vorlanepreset)
# With the undo planted to take the step off the history and give nothing back, the material
# stays at the edit: the fixture configuration stores none, so the adaptive default reads as the
# first of the preference order (liquidGlass), the probe sets solid-system and finds it still
# there after the undo.
vorlane_probe_test(NAME SettingsUndoVisualUndoAppliesNothing STAGE simulated STATUS 1
  FINAL "FAIL UNDO-VISUAL failed: settings-undo-visual-undo-restores"
  PLANT settings-undo-applies-nothing
  VARIABLES VORLANE_PROBE_UNDO_VISUAL=1
    VORLANE_CONFIG_OVERRIDE_PATH=@STORE@/undo-visual.vorlanepreset)
vorlane_probe_test(NAME SettingsUndoRelaunchCheck STAGE simulated STATUS 0
  FINAL "OK UNDO-RELAUNCH-CHECK the relaunch reads the material the undo restored and offers no step of the launch before"
  LINE "PROBE settings-undo-relaunch-reads-the-restored-material: OK (expected=liquidGlass value=liquidGlass)"
  PRELAUNCH VORLANE_PROBE_UNDO_VISUAL=1
    VORLANE_CONFIG_OVERRIDE_PATH=@STORE@/undo-visual.vorlanepreset
  VARIABLES VORLANE_PROBE_UNDO_RELAUNCH_CHECK=1 VORLANE_PROBE_UNDO_RELAUNCH_MATERIAL=liquidGlass
    VORLANE_CONFIG_OVERRIDE_PATH=@STORE@/undo-visual.vorlanepreset)
# With the undo planted to take back nothing, the first launch stores the edit, and the relaunch
# reads solid-system where the restored material belonged.
vorlane_probe_test(NAME SettingsUndoRelaunchCheckUndoAppliesNothing STAGE simulated STATUS 1
  FINAL "FAIL UNDO-RELAUNCH-CHECK failed: settings-undo-relaunch-reads-the-restored-material"
  PLANT settings-undo-applies-nothing
  LINE "PROBE settings-undo-relaunch-reads-the-restored-material: FAIL (expected=liquidGlass value=solid-system)"
  PRELAUNCH VORLANE_PROBE_UNDO_VISUAL=1
    VORLANE_CONFIG_OVERRIDE_PATH=@STORE@/undo-visual.vorlanepreset
  VARIABLES VORLANE_PROBE_UNDO_RELAUNCH_CHECK=1 VORLANE_PROBE_UNDO_RELAUNCH_MATERIAL=liquidGlass
    VORLANE_CONFIG_OVERRIDE_PATH=@STORE@/undo-visual.vorlanepreset)
vorlane_probe_test(NAME SettingsUndoRelaunchCheckLive STAGE live STATUS 0
  FINAL "OK UNDO-RELAUNCH-CHECK the relaunch reads the material the undo restored and offers no step of the launch before"
  LINE "PROBE settings-undo-relaunch-reads-the-restored-material: OK (expected=liquidGlass value=liquidGlass)"
  PRELAUNCH VORLANE_PROBE_UNDO_VISUAL=1
    VORLANE_CONFIG_OVERRIDE_PATH=@STORE@/undo-visual.vorlanepreset
  VARIABLES VORLANE_PROBE_UNDO_RELAUNCH_CHECK=1 VORLANE_PROBE_UNDO_RELAUNCH_MATERIAL=liquidGlass
    VORLANE_CONFIG_OVERRIDE_PATH=@STORE@/undo-visual.vorlanepreset)
# The step header of the window the program opens itself follows an edit of the material and
# steps it back, and draws its picture where the lane names a folder.
vorlane_probe_test(NAME SettingsStepLive STAGE simulated STATUS 0
  FINAL "OK SETTINGS-STEP-LIVE the window the shipped app opens carries a live pair that follows the app's own history and steps it"
  LINE "RENDER: live-settings.png 900x480"
  VARIABLES VORLANE_PROBE_SETTINGS_STEP_LIVE=1
    VORLANE_PROBE_SETTINGS_STEP_LIVE_DIR=@STORE@/step-live-evidence
    VORLANE_CONFIG_OVERRIDE_PATH=@STORE@/step-live.vorlanepreset)
vorlane_probe_test(NAME SettingsStepLiveLive STAGE live STATUS 0
  FINAL "OK SETTINGS-STEP-LIVE the window the shipped app opens carries a live pair that follows the app's own history and steps it"
  VARIABLES VORLANE_PROBE_SETTINGS_STEP_LIVE=1
    VORLANE_CONFIG_OVERRIDE_PATH=@STORE@/step-live.vorlanepreset)
# With the back button planted to take no step, the material the probe set stays after the
# click: the fixture configuration stores none, so the adaptive default reads as the first of the
# preference order (liquidGlass) and the one set is solid-system.
vorlane_probe_test(NAME SettingsStepLiveBackClickDoesNothing STAGE simulated STATUS 1
  FINAL "FAIL SETTINGS-STEP-LIVE failed: the-control-the-app-built-steps-the-app-s-own-history"
  PLANT step-header-back-click-does-nothing
  VARIABLES VORLANE_PROBE_SETTINGS_STEP_LIVE=1
    VORLANE_CONFIG_OVERRIDE_PATH=@STORE@/step-live.vorlanepreset)
# The keys while a settings window is key, on a fixture bar: with a monitor inside the program
# that takes bound bare digits, the digit typed into the search field never reaches it.
vorlane_probe_test(NAME SettingsKeymap STAGE simulated STATUS 0
  FINAL "OK SETTINGS-KEYMAP every registered command answers its own binding while the Settings window is key, and a responder that wants the key keeps it"
  VARIABLES VORLANE_PROBE_SETTINGS_KEYMAP=1)
vorlane_probe_test(NAME SettingsKeymapLocalMonitorSwallowsBareKeys STAGE simulated STATUS 1
  FINAL "FAIL SETTINGS-KEYMAP failed: ac4-typed-character-reaches-the-field-only"
  PLANT keymap-local-monitor-swallows-bare-keys
  LINE "PROBE ac4-typed-character-reaches-the-field-only: FAIL (bound=1 field=\"\" settings=1)"
  VARIABLES VORLANE_PROBE_SETTINGS_KEYMAP=1)
# The drag approach, chrome anchor, cross-group exit and escape-during-drag probes. A create that
# ignores the side the dragged item came from fails CREATE-SIDE-1.
vorlane_probe_test(NAME DragApproachCreateSide STAGE simulated STATUS 0
  FINAL "OK CREATE-SIDE-1 forward=[\"a\", \"b\"] backward=[\"b\", \"a\"]"
  VARIABLES VORLANE_PROBE_APPROACH=CREATE-SIDE-1)
vorlane_probe_test(NAME DragApproachJoinOuterHold STAGE simulated STATUS 0
  FINAL "OK JOIN-OUTER-HOLD joinedEachHover=[true, true, true, true, true]"
  VARIABLES VORLANE_PROBE_APPROACH=JOIN-OUTER-HOLD)
# With the group engaged over its card alone, not the slot the member opened at its end, the
# pointer held just past the group's outer edge takes the member out again.
vorlane_probe_test(NAME DragApproachJoinOuterHoldSlotOmitted STAGE simulated STATUS 1
  FINAL "FAIL JOIN-OUTER-HOLD joinedEachHover=[false, false, false, false, false]"
  PLANT engaged-container-omits-its-slot
  VARIABLES VORLANE_PROBE_APPROACH=JOIN-OUTER-HOLD)
vorlane_probe_test(NAME DragApproachCreateSideBlind STAGE simulated STATUS 1
  FINAL "FAIL CREATE-SIDE-1 forward=[\"a\", \"b\"] backward=[\"a\", \"b\"]" PLANT drag-create-side-blind
  LINE "PROBE CREATE-SIDE-1: FAIL (forward=[\"a\", \"b\"] backward=[\"a\", \"b\"])"
  VARIABLES VORLANE_PROBE_APPROACH=CREATE-SIDE-1)
# A count badge hung on the item view's bounds instead of its icon fails CHROME-1. The view is
# 72 x 72 (the probe sets it); where its icon lands inside it is the item view's layout, which
# no rule here fixes, so a sound badge is pinned within the half point the criterion allows and
# the planted one beyond it (its distance follows the icon's place, a floating reading).
set(half_point_or_less "(0[.][0-4][0-9]*|0[.]50*|[0-9]([.][0-9]+)?e-[0-9]+)")
set(chrome_anchor_rects "anchor=[(][^)]*[)] bounds=[(]0[.]0, 0[.]0, 72[.]0, 72[.]0[)]")
vorlane_probe_test(NAME DragChromeAnchor STAGE simulated STATUS 0 FINAL "OK CHROME-1 anchorDelta="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)? anchor=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] bounds=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)]"
  PATTERN "OK CHROME-1 anchorDelta=${half_point_or_less} ${chrome_anchor_rects}"
  VARIABLES VORLANE_PROBE_CHROME_ANCHOR=)
vorlane_probe_test(NAME DragChromeAnchorOnViewBounds STAGE simulated STATUS 1
  FINAL "FAIL CHROME-1 anchorDelta="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)? anchor=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] bounds=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)]" PLANT badge-anchored-to-view-bounds
  PATTERN "PROBE CHROME-1: FAIL [(]anchorDelta=([1-9][0-9]*[.][0-9]+|0[.]5[0-9]*[1-9][0-9]*|0[.][6-9][0-9]*) ${chrome_anchor_rects}[)]"
  VARIABLES VORLANE_PROBE_CHROME_ANCHOR=1)
# A refresh during the drag that shows the dragged member in a group again fails XGROUP-1.
vorlane_probe_test(NAME DragCrossGroupExit STAGE simulated STATUS 0
  FINAL "OK XGROUP-1 memberVisibleMax=0 dupIdentitiesMax=0 dragHeldEverySample=true othersOnceEverySample=true | "
  FINAL_TAIL "EXIT-REGION[(]just past B[)]: memberVisible=-?[0-9]+([.][0-9]+)? dupIds=-?[0-9]+([.][0-9]+)? hidden=probe[.]drag[.]b3 dragHeld=true othersOnce=true [|][|] OVER-A[(]join engage[)]: memberVisible=-?[0-9]+([.][0-9]+)? dupIds=-?[0-9]+([.][0-9]+)? hidden=probe[.]drag[.]b3 dragHeld=true othersOnce=true [|][|] FORCED-REBUILD[(]mid-drag[)]: memberVisible=-?[0-9]+([.][0-9]+)? dupIds=-?[0-9]+([.][0-9]+)? hidden=probe[.]drag[.]b3 dragHeld=true othersOnce=true"
  VARIABLES VORLANE_PROBE_CROSS_GROUP_EXIT=XGROUP-1)
vorlane_probe_test(NAME DragCrossGroupExitRefreshShowsMember STAGE simulated STATUS 1
  FINAL "FAIL XGROUP-1 memberVisibleMax=1 "
  FINAL_TAIL "dupIdentitiesMax=-?[0-9]+([.][0-9]+)? dragHeldEverySample=true othersOnceEverySample=true [|] EXIT-REGION[(]just past B[)]: memberVisible=-?[0-9]+([.][0-9]+)? dupIds=-?[0-9]+([.][0-9]+)? hidden=probe[.]drag[.]b3 dragHeld=true othersOnce=true [|][|] OVER-A[(]join engage[)]: memberVisible=-?[0-9]+([.][0-9]+)? dupIds=-?[0-9]+([.][0-9]+)? hidden=probe[.]drag[.]b3 dragHeld=true othersOnce=true [|][|] FORCED-REBUILD[(]mid-drag[)]: memberVisible=-?[0-9]+([.][0-9]+)? dupIds=-?[0-9]+([.][0-9]+)? hidden=probe[.]drag[.]b3 dragHeld=true othersOnce=true" PLANT drag-refresh-shows-dragged-member
  LINE "PROBE XGROUP-1: FAIL (memberVisibleMax=1 dupIdentitiesMax=0 dragHeldEverySample=true othersOnceEverySample=true | EXIT-REGION(just past B): memberVisible=0 dupIds=0 hidden=probe.drag.b3 dragHeld=true othersOnce=true || OVER-A(join engage): memberVisible=0 dupIds=0 hidden=probe.drag.b3 dragHeld=true othersOnce=true || FORCED-REBUILD(mid-drag): memberVisible=1 dupIds=0 hidden=probe.drag.b3 dragHeld=true othersOnce=true)"
  VARIABLES VORLANE_PROBE_CROSS_GROUP_EXIT=XGROUP-1)
# A drag end that forgets its draft without putting the bar back fails ESC-1.
vorlane_probe_test(NAME DragEscapeDuringDrag STAGE simulated STATUS 0
  FINAL "OK ESC-1 draftedMidGesture=true reverted=true noDraftAfter=true orderAfter="
  FINAL_TAIL ".\"group:usergroup:[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\", \"probe[.]drag[.]a\", \"probe[.]drag[.]b\", \"type:trash\"."
  VARIABLES VORLANE_PROBE_ESCAPE_DURING_DRAG=)
vorlane_probe_test(NAME DragEscapeDuringDragSkipsRevert STAGE simulated STATUS 1
  FINAL "FAIL ESC-1 draftedMidGesture=true reverted=false noDraftAfter=true orderAfter="
  FINAL_TAIL ".\"group:usergroup:[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\", \"probe[.]drag[.]a\", \"probe[.]drag[.]b\", \"probe[.]drag[.]y\", \"type:trash\"."
  PLANT drag-end-skips-draft-revert
  LINE "PROBE a-cancelled-drag-leaves-the-bar-as-it-was: FAIL (draftedMidGesture=true reverted=false noDraftAfter=true)"
  VARIABLES VORLANE_PROBE_ESCAPE_DURING_DRAG=1)
# The release blink, release continuity and settle flight checks: one entry per frame on fixture
# bars of probe windows, each ending in one verdict line. The settle courier flies only over a
# screen, so the continuity and flight checks stand the bar on the offscreen virtual screen; off
# every screen the flight check measures nothing. Planted: a member's release rebuilds its group
# and the staying members; a released view left at its old slot; a flier started at the old slot.
vorlane_probe_test(NAME ReleaseBlinkPlain STAGE simulated STATUS 0
  FINAL "OK RELEASE-BLINK-1 plain"
  FINAL_TAIL ".glides=-?[0-9]+([.][0-9]+)? from=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] release=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] instanceKept=true. draftedIntoGroup.glides=-?[0-9]+([.][0-9]+)? from=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] release=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] instanceKept=false."
  VARIABLES VORLANE_PROBE_RELEASE_BLINK=RELEASE-BLINK-1)
# With the glide started from the view's place rather than the release, the plain leg's item
# flies from its old slot and the drafted leg's not at all.
vorlane_probe_test(NAME ReleaseBlinkPlainIgnoringSettleOrigins STAGE simulated STATUS 1
  FINAL "FAIL RELEASE-BLINK-1 plain"
  FINAL_TAIL ".glides=-?[0-9]+([.][0-9]+)? from=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] release=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] instanceKept=true. draftedIntoGroup.glides=-?[0-9]+([.][0-9]+)? from=none release=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] instanceKept=false."
  PLANT motion-ignores-settle-origins
  VARIABLES VORLANE_PROBE_RELEASE_BLINK=RELEASE-BLINK-1)
vorlane_probe_test(NAME ReleaseBlinkGroup STAGE simulated STATUS 0
  FINAL "OK RELEASE-BLINK-2 glides=1 from=("
  FINAL_TAIL "-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] release=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] instanceKept=true"
  VARIABLES VORLANE_PROBE_RELEASE_BLINK=RELEASE-BLINK-2)
vorlane_probe_test(NAME ReleaseBlinkGroupIgnoringSettleOrigins STAGE simulated STATUS 1
  FINAL "FAIL RELEASE-BLINK-2 glides=1"
  FINAL_TAIL " from=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] release=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] instanceKept=true"
  PLANT motion-ignores-settle-origins
  VARIABLES VORLANE_PROBE_RELEASE_BLINK=RELEASE-BLINK-2)
# The member release, run with two members and with three: a sound release starts one glide and
# fades nothing, and where the container stays (three members) so does the staying member's
# view. Rebuilt, the released member starts no glide in either run, and the three-member run's
# container keeps a rebuilt staying member. Where each is released is the drag's geometry over
# label-wide items and is not pinned.
set(release_member_record "glides=1 from=.[(][^)]*[)]. release=[(][^)]*[)] fades=0/0")
set(release_rebuilt_record "glides=0 from=.. release=[(][^)]*[)] fades=[0-9]+/[0-9]+")
vorlane_probe_test(NAME ReleaseBlinkMember STAGE simulated STATUS 0
  FINAL "OK RELEASE-BLINK-3 twoMember"
  FINAL_TAIL ".glides=-?[0-9]+([.][0-9]+)? from=.[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)]. release=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] fades=-?[0-9]+([.][0-9]+)?/-?[0-9]+([.][0-9]+)? containerKept=false stayingKept=false. threeMember.glides=-?[0-9]+([.][0-9]+)? from=.[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)]. release=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] fades=-?[0-9]+([.][0-9]+)?/-?[0-9]+([.][0-9]+)? containerKept=true stayingKept=true."
  PATTERN "OK RELEASE-BLINK-3 twoMember.${release_member_record} containerKept=(true|false) stayingKept=(true|false). threeMember.${release_member_record} containerKept=true stayingKept=true."
  VARIABLES VORLANE_PROBE_RELEASE_BLINK=RELEASE-BLINK-3)
vorlane_probe_test(NAME ReleaseBlinkMemberGroupRebuilt STAGE simulated STATUS 1
  FINAL "FAIL RELEASE-BLINK-3 twoMember"
  FINAL_TAIL ".glides=-?[0-9]+([.][0-9]+)? from=.. release=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] fades=-?[0-9]+([.][0-9]+)?/-?[0-9]+([.][0-9]+)? containerKept=false stayingKept=false. threeMember.glides=-?[0-9]+([.][0-9]+)? from=.. release=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] fades=-?[0-9]+([.][0-9]+)?/-?[0-9]+([.][0-9]+)? containerKept=true stayingKept=false."
  PATTERN "FAIL RELEASE-BLINK-3 twoMember.${release_rebuilt_record} containerKept=(true|false) stayingKept=(true|false). threeMember.${release_rebuilt_record} containerKept=true stayingKept=false."
  PLANT member-release-rebuilds-group
  VARIABLES VORLANE_PROBE_RELEASE_BLINK=RELEASE-BLINK-3)
vorlane_probe_test(NAME ReleaseContinuity STAGE simulated STATUS 0
  FINAL "OK RELEASE-CONTINUITY atMouseUp drawn=true atReleaseRect=true origin="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)?,-?[0-9]+([.][0-9]+)?; afterSettle joinedAsMember=true members=-?[0-9]+([.][0-9]+)?"
  VARIABLES VORLANE_PROBE_RELEASE_CONTINUITY=1 VORLANE_PROBE_ALLOW_ONSCREEN=1)
# The verdict's two notes are joined by a semicolon, which the entry carries whole; the origin
# and the member count are readings, so the tail holds only their form.
vorlane_probe_test(NAME ReleaseContinuityDrawnAtOldSlot STAGE simulated STATUS 1
  FINAL "FAIL RELEASE-CONTINUITY atMouseUp drawn=true atReleaseRect=false origin="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)?,-?[0-9]+([.][0-9]+)?; afterSettle joinedAsMember=true members=-?[0-9]+([.][0-9]+)?"
  PLANT glide-from-current-frame
  VARIABLES VORLANE_PROBE_RELEASE_CONTINUITY=1 VORLANE_PROBE_ALLOW_ONSCREEN=1)
vorlane_probe_test(NAME SettleFlightDraw STAGE simulated STATUS 0
  FINAL "OK FLIGHT-DRAW-1 inside={drawn=true recorded=("
  FINAL_TAIL "-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*x-?[0-9]+([.][0-9]+)?[)] drawnAt=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*x-?[0-9]+([.][0-9]+)?[)] drawnAtRelease=true reachesOutsideWindow=false[}] outside=[{]drawn=true recorded=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*x-?[0-9]+([.][0-9]+)?[)] drawnAt=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*x-?[0-9]+([.][0-9]+)?[)] drawnAtRelease=true reachesOutsideWindow=true[}]"
  VARIABLES VORLANE_PROBE_SETTLE_FLIGHT=FLIGHT-DRAW-1 VORLANE_PROBE_ALLOW_ONSCREEN=1)
vorlane_probe_test(NAME SettleFlightDrawFromOldSlot STAGE simulated STATUS 1
  FINAL "FAIL FLIGHT-DRAW-1 inside={drawn=true recorded=("
  FINAL_TAIL "-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*x-?[0-9]+([.][0-9]+)?[)] drawnAt=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*x-?[0-9]+([.][0-9]+)?[)] drawnAtRelease=false reachesOutsideWindow=false[}] outside=[{]drawn=true recorded=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*x-?[0-9]+([.][0-9]+)?[)] drawnAt=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*x-?[0-9]+([.][0-9]+)?[)] drawnAtRelease=false reachesOutsideWindow=true[}]"
  PLANT settle-flier-from-old-slot
  VARIABLES VORLANE_PROBE_SETTLE_FLIGHT=FLIGHT-DRAW-1 VORLANE_PROBE_ALLOW_ONSCREEN=1)
vorlane_probe_test(NAME SettleFlightDrawOffscreen STAGE simulated STATUS 2
  FINAL "UNMEASURED FLIGHT-DRAW-1 unmeasured=every-leg reason=the settle courier flies only over a screen"
  FINAL_TAIL ", and the bar window meets none set VORLANE_PROBE_ALLOW_ONSCREEN=-?[0-9]+([.][0-9]+)? to run it on a physical display"
  VARIABLES VORLANE_PROBE_SETTLE_FLIGHT=FLIGHT-DRAW-1)
vorlane_probe_test(NAME SettleFlightPath STAGE simulated STATUS 0
  FINAL "OK FLIGHT-PATH-1 release=("
  FINAL_TAIL "-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*x-?[0-9]+([.][0-9]+)?[)] releaseOutsideBarWindow=true midFlight=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*x-?[0-9]+([.][0-9]+)?[)] flightAdvanced=true samples=-?[0-9]+([.][0-9]+)? distinctPositions=-?[0-9]+([.][0-9]+)? settledDrawn=true settledFrame=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*x-?[0-9]+([.][0-9]+)?[)] flightStillUp=false barWindow=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*x-?[0-9]+([.][0-9]+)?[)] trace=.([0-9]+ms:[(]-?[0-9]+,-?[0-9]+[)] )*-?[0-9]+([.][0-9]+)?ms:gone. displayAsleep=false pngDir=none"
  VARIABLES VORLANE_PROBE_SETTLE_FLIGHT=FLIGHT-PATH-1 VORLANE_PROBE_ALLOW_ONSCREEN=1)
vorlane_probe_test(NAME SettleFlightPathGlideFromCurrentFrame STAGE simulated STATUS 1
  FINAL "FAIL FLIGHT-PATH-1 "
  FINAL_TAIL "release=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*x-?[0-9]+([.][0-9]+)?[)] releaseOutsideBarWindow=false midFlight=none flightAdvanced=false samples=-?[0-9]+([.][0-9]+)? distinctPositions=-?[0-9]+([.][0-9]+)? settledDrawn=true settledFrame=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*x-?[0-9]+([.][0-9]+)?[)] flightStillUp=false barWindow=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*x-?[0-9]+([.][0-9]+)?[)] unmeasured=.midFlight. trace=.([0-9]+ms:[(]-?[0-9]+,-?[0-9]+[)] )*-?[0-9]+([.][0-9]+)?ms:gone. displayAsleep=false pngDir=none"
  PLANT glide-from-current-frame
  VARIABLES VORLANE_PROBE_SETTLE_FLIGHT=FLIGHT-PATH-1 VORLANE_PROBE_ALLOW_ONSCREEN=1)
# The drag geometry probe (reorder, join, member out, in-group move) and the preview singularity
# probe, one entry per frame on fixture bars of probe windows. Planted: a release that puts back
# the reorder it drafted; a reorder preview that also shifts the neighbours by offsets.
vorlane_probe_test(NAME DragReorder STAGE simulated STATUS 0
  FINAL "OK REORDER-1 aOrdinal=2 order=[\"probe.drag.b\", \"probe.drag.c\", \"probe.drag.a\", \"probe.drag.d\"]"
  VARIABLES VORLANE_PROBE_DRAG=REORDER-1)
vorlane_probe_test(NAME DragReorderDropIgnored STAGE simulated STATUS 1
  FINAL "FAIL REORDER-1 aOrdinal=0 order=[\"probe.drag.a\", \"probe.drag.b\", \"probe.drag.c\", \"probe.drag.d\"]"
  PLANT drop-ignores-reorder
  LINE "FAIL REORDER-1 aOrdinal=0 order=[\"probe.drag.a\", \"probe.drag.b\", \"probe.drag.c\", \"probe.drag.d\"]"
  VARIABLES VORLANE_PROBE_DRAG=REORDER-1)
vorlane_probe_test(NAME DragJoin STAGE simulated STATUS 0
  FINAL "OK JOIN-1 members=[\"probe.drag.x\", \"probe.drag.a\", \"probe.drag.y\"] aTopLevel=false"
  VARIABLES VORLANE_PROBE_DRAG=JOIN-1)
vorlane_probe_test(NAME DragJoinIgnoringTheDrop STAGE simulated STATUS 1
  FINAL "FAIL JOIN-1 members=[\"probe.drag.x\", \"probe.drag.y\"] aTopLevel=true"
  PLANT drop-ignores-reorder
  VARIABLES VORLANE_PROBE_DRAG=JOIN-1)
vorlane_probe_test(NAME DragMemberOut STAGE simulated STATUS 0
  FINAL "OK MEMBER-1 order="
  FINAL_TAIL ".\"group:usergroup:[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\", \"probe[.]drag[.]a\", \"probe[.]drag[.]y\", \"probe[.]drag[.]b\", \"type:trash\". groupMembers=.\"probe[.]drag[.]x\", \"probe[.]drag[.]z\"."
  VARIABLES VORLANE_PROBE_DRAG=MEMBER-1)
vorlane_probe_test(NAME DragMemberOutIgnoringTheDrop STAGE simulated STATUS 1
  FINAL "FAIL MEMBER-1 order="
  FINAL_TAIL ".\"group:usergroup:[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\", \"probe[.]drag[.]a\", \"probe[.]drag[.]b\", \"type:trash\". groupMembers=.\"probe[.]drag[.]x\", \"probe[.]drag[.]y\", \"probe[.]drag[.]z\"."
  PLANT drop-ignores-reorder
  VARIABLES VORLANE_PROBE_DRAG=MEMBER-1)
# A move inside the group keeps its members, so its width is unchanged within the half point the
# criterion allows.
vorlane_probe_test(NAME DragInGroup STAGE simulated STATUS 0
  FINAL "OK INGROUP-1 yIndex=0 widthDelta="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)?"
  PATTERN "OK INGROUP-1 yIndex=0 widthDelta=${half_point_or_less}"
  VARIABLES VORLANE_PROBE_DRAG=INGROUP-1)
vorlane_probe_test(NAME DragInGroupIgnoringTheDrop STAGE simulated STATUS 1
  FINAL "FAIL INGROUP-1 yIndex=1"
  FINAL_TAIL " widthDelta=-?[0-9]+([.][0-9]+)?"
  PLANT drop-ignores-reorder
  VARIABLES VORLANE_PROBE_DRAG=INGROUP-1)
vorlane_probe_test(NAME PreviewSingularity STAGE simulated STATUS 0
  FINAL "OK PREVIEW-SINGULARITY-1 samples="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)? shiftOffsetSamples=-?[0-9]+([.][0-9]+)? heldRepositionSamples=-?[0-9]+([.][0-9]+)? draftChanges=-?[0-9]+([.][0-9]+)? revisits=-?[0-9]+([.][0-9]+)? reachedEveryOrdinal=true cfg=held"
  LINE "drafted orders: abcd -> bacd -> bcad -> bcda"
  VARIABLES VORLANE_PROBE_PREVIEW_SINGULARITY=PREVIEW-SINGULARITY-1)
vorlane_probe_test(NAME PreviewSingularityNeighbourOffsets STAGE simulated STATUS 1
  FINAL "FAIL PREVIEW-SINGULARITY-1 samples="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)? shiftOffsetSamples=-?[0-9]+([.][0-9]+)? heldRepositionSamples=-?[0-9]+([.][0-9]+)? draftChanges=-?[0-9]+([.][0-9]+)? revisits=-?[0-9]+([.][0-9]+)? reachedEveryOrdinal=true cfg=held"
  PLANT reorder-preview-shifts-neighbours
  VARIABLES VORLANE_PROBE_PREVIEW_SINGULARITY=PREVIEW-SINGULARITY-1)
# The reseed pressure probe: a create hover on a bar that hugs its content moves its span with
# its content; on a bar just past the count at which the icons shrink it reflows the bar and
# leaves a seed that names what is drawn. The reserve observer probe: a fixture editor window's
# resize written through the element facade is told to the window observer.
vorlane_probe_test(NAME DragSpanLive STAGE simulated STATUS 0 VARIANT content-hugging
  FINAL "OK DRAG-SPAN-LIVE-1 span="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)?>-?[0-9]+([.][0-9]+)? content=-?[0-9]+([.][0-9]+)?>-?[0-9]+([.][0-9]+)? band=-?[0-9]+([.][0-9]+)? hugging=true contentMoved=true spanFollowed=true"
  VARIABLES VORLANE_PROBE_DRAG_RESEED_PRESSURE=DRAG-SPAN-LIVE-1)
# With the panel's frame held while the drag is in flight, the span stays where it was when
# the create hover shrank the content.
vorlane_probe_test(NAME DragSpanLivePanelFrameHeld STAGE simulated STATUS 1
  VARIANT content-hugging
  FINAL "FAIL DRAG-SPAN-LIVE-1 span="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)?>-?[0-9]+([.][0-9]+)? content=-?[0-9]+([.][0-9]+)?>-?[0-9]+([.][0-9]+)? band=-?[0-9]+([.][0-9]+)? hugging=true contentMoved=true spanFollowed=false"
  PLANT panel-frame-held-while-dragging
  VARIABLES VORLANE_PROBE_DRAG_RESEED_PRESSURE=DRAG-SPAN-LIVE-1)
vorlane_probe_test(NAME DragReseedPressure STAGE simulated STATUS 0 PARTIAL
  FINAL "OK DRAG-RESEED-PRESSURE-1 windows="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)? iconSide=-?[0-9]+([.][0-9]+)?>-?[0-9]+([.][0-9]+)? unmeasured=scalarMoved[(]no rung crossed[)] barReflowed=true seedDrift=-?[0-9]+([.][0-9]+)? seedNamesWhatIsDrawn=true gateHeldOpen=false topLevel=-?[0-9]+([.][0-9]+)?>-?[0-9]+([.][0-9]+)?"
  VARIABLES VORLANE_PROBE_DRAG_RESEED_PRESSURE=DRAG-RESEED-PRESSURE-1)
vorlane_probe_test(NAME DragReseedPressureSeedNeverReseeded STAGE simulated STATUS 1
  FINAL "FAIL DRAG-RESEED-PRESSURE-1 windows="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)? iconSide=-?[0-9]+([.][0-9]+)?>-?[0-9]+([.][0-9]+)? unmeasured=scalarMoved[(]no rung crossed[)] barReflowed=true seedDrift=inf seedNamesWhatIsDrawn=false gateHeldOpen=false topLevel=-?[0-9]+([.][0-9]+)?>-?[0-9]+([.][0-9]+)?"
  PLANT seed-never-reseeded
  VARIABLES VORLANE_PROBE_DRAG_RESEED_PRESSURE=DRAG-RESEED-PRESSURE-1)
vorlane_probe_test(NAME ReserveObserverLive STAGE live STATUS 0
  FINAL "RESERVE-OBSERVER PROBE: OK"
  VARIABLES VORLANE_PROBE_RESERVE_OBSERVER=1)
vorlane_probe_test(NAME ReserveObserverSilent STAGE live STATUS 1
  FINAL "RESERVE-OBSERVER PROBE: FAIL reserve-observer-callback"
  PLANT resize-observer-silent
  LINE "RESERVE-OBSERVER PROBE: FAIL reserve-observer-callback"
  VARIABLES VORLANE_PROBE_RESERVE_OBSERVER=1)
# The in-place drag geometry probes: override label bound, section boundary mark, preview badge
# and drag image extent, drawn on plain views before any bar exists.
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/boundary
  ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/preview-badge
  ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/drag-image-extent)
vorlane_probe_test(NAME OverrideLabelBound STAGE simulated STATUS 0
  FINAL "OK RENDER-OVERRIDE-LABEL cap=64 sanitizedWidth="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)?pt capWidth=-?[0-9]+([.][0-9]+)?pt rawWidth[(]-?[0-9]+([.][0-9]+)? chars, uncapped[)]=-?[0-9]+([.][0-9]+)?pt slack=-?[0-9]+([.][0-9]+)?pt; a -?[0-9]+([.][0-9]+)?-character label sanitizes to -?[0-9]+([.][0-9]+)?pt, at or under the -?[0-9]+([.][0-9]+)?-character cap's own -?[0-9]+([.][0-9]+)?pt plus slack, far under its -?[0-9]+([.][0-9]+)?pt uncapped width [(]leg B[)], and a bidi RLO/PDF override pair strips to \"safetxt[.]exe\" with no control scalar surviving [(]leg C[)]"
  VARIABLES VORLANE_PROBE_OVERRIDE_LABEL=)
vorlane_probe_test(NAME OverrideLabelBidiTerminatorKept STAGE simulated STATUS 1
  FINAL "FAIL RENDER-OVERRIDE-LABEL leg C: a bidi control/isolate scalar survived into \"safetxt‬.exe\""
  PLANT override-label-keeps-bidi-terminator
  VARIABLES VORLANE_PROBE_OVERRIDE_LABEL=1)
# The alignment readings follow from the probe's fixed frames: (20.5, 6, 44, 32) and
# (76.9, 6, 44, 32) aligned to whole points are (21, ...) and (77, ...), so the aligned gap's centre
# is (21 + 44 + 77) / 2 = 71.0 and the raw one's (20.5 + 44 + 76.9) / 2 = 70.7; a mark placed
# from the unaligned frames sits on the raw centre.
vorlane_probe_test(NAME SectionBoundaryMark STAGE simulated STATUS 0
  FINAL "SECTION BOUNDARY PROBE: OK"
  LINE "SECTION BOUNDARY ALIGN mid: thickness=4.0 markCenter=71.0 alignedGapCenter=71.0 rawGapCenter=70.7 OK"
  VARIABLES VORLANE_PROBE_BOUNDARY= VORLANE_PROBE_BOUNDARY_DIR=${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/boundary)
vorlane_probe_test(NAME SectionBoundaryMarkUnrounded STAGE simulated STATUS 1
  FINAL "SECTION BOUNDARY PROBE: FAIL"
  PLANT section-mark-origin-unrounded
  LINE "SECTION BOUNDARY ALIGN mid: thickness=4.0 markCenter=70.7 alignedGapCenter=71.0 rawGapCenter=70.7 FAIL"
  VARIABLES VORLANE_PROBE_BOUNDARY=)
vorlane_probe_test(NAME SectionBoundaryMarkMissingFolder STAGE simulated STATUS 2
  FINAL "SECTION BOUNDARY PROBE: UNMEASURED (VORLANE_PROBE_BOUNDARY_DIR is \"${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/boundary/missing\", which is not an existing folder)"
  VARIABLES VORLANE_PROBE_BOUNDARY= VORLANE_PROBE_BOUNDARY_DIR=${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/boundary/missing)
vorlane_probe_test(NAME PreviewBadge STAGE simulated STATUS 0
  FINAL "PREVIEW-BADGE PROBE: OK"
  VARIABLES VORLANE_PROBE_PREVIEW_BADGE= VORLANE_PROBE_PREVIEW_BADGE_DIR=${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/preview-badge)
vorlane_probe_test(NAME PreviewBadgeWriteRefused STAGE simulated STATUS 0
  FINAL "PREVIEW-BADGE PROBE: OK"
  PLANT storage-write-refused:preview-after-250.png
  LINE "PREVIEW-BADGE: image=none (write failed: preview-after-250.png)"
  VARIABLES VORLANE_PROBE_PREVIEW_BADGE= VORLANE_PROBE_PREVIEW_BADGE_DIR=${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/preview-badge)
# With the preview chips planted to place no badge, every preview fails by name.
vorlane_probe_test(NAME PreviewBadgePlacesNone STAGE simulated STATUS 1
  FINAL "PREVIEW-BADGE PROBE: FAIL"
  PLANT preview-places-no-badge
  LINE "PREVIEW-BADGE: FAIL no placed badge (preview-after-250.png)"
  VARIABLES VORLANE_PROBE_PREVIEW_BADGE= VORLANE_PROBE_PREVIEW_BADGE_DIR=${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/preview-badge)
vorlane_probe_test(NAME PreviewBadgeWithoutFolder STAGE simulated STATUS 2
  FINAL "PREVIEW-BADGE PROBE: UNMEASURED no VORLANE_PROBE_PREVIEW_BADGE_DIR"
  VARIABLES VORLANE_PROBE_PREVIEW_BADGE=)
# The drag image extent check reads its badge from the simulated desktop's own counts: on a live
# desktop the counts come as session-bus signals only once the event loop runs, which this
# in-place check never lets happen. Its seeded preset carries a lockfile entry for every
# extension it names, so the preset import accepts it. The bar's corner badges stop just inside a
# resting item (the standard hover inset), so the unhovered and container cases hold when their
# drawn extents are their cells and nothing is drawn past them; a lifted item loses ink to a
# cell-sized image. A refused picture changes no verdict. Without a badge, or without a preset
# that decodes, the check ends UNMEASURED. The fixture's readings come from the badged preset's
# chrome: item size 40, cross pad 4, the bottom edge (horizontal, cross side end, so the lift is
# positive) and a peak lift of 40 x 45 % = 18 (the default rise magnitude); a hovered cell is the
# item, (0, 0, 40, 40). How far the lifted drawing reaches past the cell is the item view's own
# ink (its icon's inset inside the cell) and is pinned only as more than the cell and no more
# than the cell and the lift: a height above 40 and at most 58.
set(drag_image_extent_reach "(40[.](0[1-9]|[1-9][0-9])|4[1-9][.][0-9][0-9]|5[0-7][.][0-9][0-9]|58[.]00)")
set(drag_image_extent_stage ${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/stages/badged-editor.json)
set(drag_image_extent_head "DRAG-IMAGE-EXTENT-1 itemSize=40.00 crossPad=4.00 edge=horizontal/end peakLift=18.00 displayAsleep=false badgeSource=Fixture Editor count=3 badges=1 badgeIsLive=true notExercised=[oneItemStage, hostMemberDragViewBuilder, osDragSession, dragSiteWiring]")
vorlane_probe_test(NAME DragImageExtent STAGE simulated STATUS 0 VARIANT badged-preset
  FINAL "OK ${drag_image_extent_head} hoveredOK=true hoveredLift=18.00 hoveredCell=(0.00,0.00,40.00,40.00) hoveredDrawn=(0.00,0.00,40.00,"
  FINAL_TAIL "-?[0-9]+([.][0-9]+)?[)] hoveredReachTop=-?[0-9]+([.][0-9]+)? hoveredReachBottom=-?[0-9]+([.][0-9]+)? hoveredReachLeading=-?[0-9]+([.][0-9]+)? hoveredReachTrailing=-?[0-9]+([.][0-9]+)? hoveredLostInkPixels=-?[0-9]+([.][0-9]+)? hoveredInkBeyondDrawn=-?[0-9]+([.][0-9]+)? unhoveredOK=true unhoveredLift=-?[0-9]+([.][0-9]+)? unhoveredCell=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] unhoveredDrawn=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] unhoveredReachTop=-?[0-9]+([.][0-9]+)? unhoveredReachBottom=-?[0-9]+([.][0-9]+)? unhoveredReachLeading=-?[0-9]+([.][0-9]+)? unhoveredReachTrailing=-?[0-9]+([.][0-9]+)? unhoveredLostInkPixels=-?[0-9]+([.][0-9]+)? unhoveredInkBeyondDrawn=-?[0-9]+([.][0-9]+)? bareOK=true bareCell=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] bareDrawn=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] barePixelsIdentical=true farEdgeOK=true farEdgeLift=-?[0-9]+([.][0-9]+)? farEdgeDrawn=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] farEdgeNegativeOrigin=true farEdgeInkOutsideCell=-?[0-9]+([.][0-9]+)? landingOK=true landingFromCell=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] landingFromDrawn=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] landingCellSized=true memberOK=true memberReduced=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] memberCell=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] memberDragFrame=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] memberCentred=true memberCellHeldInImage=true memberImageCarriesCell=true containerOK=true containerCell=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] containerDrawn=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] containerInkOutsideCell=-?[0-9]+([.][0-9]+)? containerMemberInkPastCell=-?[0-9]+([.][0-9]+)? containerInkBeyondDrawn=-?[0-9]+([.][0-9]+)?"
  PATTERN "OK DRAG-IMAGE-EXTENT-1 .* hoveredDrawn=[(]0[.]00,0[.]00,40[.]00,${drag_image_extent_reach}[)] .*"
  "DRAG-IMAGE-EXTENT: image=${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/drag-image-extent/hovered-drawn[.]png rect=[(]0[.]00,0[.]00,40[.]00,${drag_image_extent_reach}[)] pixels=40x(4[1-9]|5[0-8])"
  VARIABLES VORLANE_PROBE_DRAG_IMAGE_EXTENT= VORLANE_DESKTOP_STAGE=${drag_image_extent_stage}
  VORLANE_PROBE_DRAG_IMAGE_EXTENT_DIR=${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/drag-image-extent)
vorlane_probe_test(NAME DragImageExtentIgnoresLift STAGE simulated STATUS 1 VARIANT badged-preset
  FINAL "FAIL ${drag_image_extent_head} hoveredOK=false hoveredLift=18.00 hoveredCell=(0.00,0.00,40.00,40.00) hoveredDrawn=(0.00,0.00,40.00,40.00) "
  FINAL_TAIL "hoveredReachTop=-?[0-9]+([.][0-9]+)? hoveredReachBottom=-?[0-9]+([.][0-9]+)? hoveredReachLeading=-?[0-9]+([.][0-9]+)? hoveredReachTrailing=-?[0-9]+([.][0-9]+)? hoveredLostInkPixels=-?[0-9]+([.][0-9]+)? hoveredInkBeyondDrawn=-?[0-9]+([.][0-9]+)? unmeasured=.outsideInk. unhoveredOK=true unhoveredLift=-?[0-9]+([.][0-9]+)? unhoveredCell=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] unhoveredDrawn=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] unhoveredReachTop=-?[0-9]+([.][0-9]+)? unhoveredReachBottom=-?[0-9]+([.][0-9]+)? unhoveredReachLeading=-?[0-9]+([.][0-9]+)? unhoveredReachTrailing=-?[0-9]+([.][0-9]+)? unhoveredLostInkPixels=-?[0-9]+([.][0-9]+)? unhoveredInkBeyondDrawn=-?[0-9]+([.][0-9]+)? bareOK=true bareCell=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] bareDrawn=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] barePixelsIdentical=true farEdgeOK=false farEdgeLift=-?[0-9]+([.][0-9]+)? farEdgeDrawn=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] farEdgeNegativeOrigin=false farEdgeInkOutsideCell=-?[0-9]+([.][0-9]+)? landingOK=false landingFromCell=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] landingFromDrawn=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] landingCellSized=true memberOK=true memberReduced=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] memberCell=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] memberDragFrame=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] memberCentred=true memberCellHeldInImage=true memberImageCarriesCell=true containerOK=true containerCell=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] containerDrawn=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] containerInkOutsideCell=-?[0-9]+([.][0-9]+)? containerMemberInkPastCell=-?[0-9]+([.][0-9]+)? containerInkBeyondDrawn=-?[0-9]+([.][0-9]+)?"
  PLANT drawn-extent-ignores-lift
  VARIABLES VORLANE_PROBE_DRAG_IMAGE_EXTENT= VORLANE_DESKTOP_STAGE=${drag_image_extent_stage})
vorlane_probe_test(NAME DragImageExtentWriteRefused STAGE simulated STATUS 0 VARIANT badged-preset
  FINAL "OK ${drag_image_extent_head} hoveredOK=true "
  FINAL_TAIL "hoveredLift=-?[0-9]+([.][0-9]+)? hoveredCell=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] hoveredDrawn=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] hoveredReachTop=-?[0-9]+([.][0-9]+)? hoveredReachBottom=-?[0-9]+([.][0-9]+)? hoveredReachLeading=-?[0-9]+([.][0-9]+)? hoveredReachTrailing=-?[0-9]+([.][0-9]+)? hoveredLostInkPixels=-?[0-9]+([.][0-9]+)? hoveredInkBeyondDrawn=-?[0-9]+([.][0-9]+)? unhoveredOK=true unhoveredLift=-?[0-9]+([.][0-9]+)? unhoveredCell=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] unhoveredDrawn=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] unhoveredReachTop=-?[0-9]+([.][0-9]+)? unhoveredReachBottom=-?[0-9]+([.][0-9]+)? unhoveredReachLeading=-?[0-9]+([.][0-9]+)? unhoveredReachTrailing=-?[0-9]+([.][0-9]+)? unhoveredLostInkPixels=-?[0-9]+([.][0-9]+)? unhoveredInkBeyondDrawn=-?[0-9]+([.][0-9]+)? bareOK=true bareCell=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] bareDrawn=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] barePixelsIdentical=true farEdgeOK=true farEdgeLift=-?[0-9]+([.][0-9]+)? farEdgeDrawn=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] farEdgeNegativeOrigin=true farEdgeInkOutsideCell=-?[0-9]+([.][0-9]+)? landingOK=true landingFromCell=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] landingFromDrawn=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] landingCellSized=true memberOK=true memberReduced=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] memberCell=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] memberDragFrame=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] memberCentred=true memberCellHeldInImage=true memberImageCarriesCell=true containerOK=true containerCell=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] containerDrawn=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] containerInkOutsideCell=-?[0-9]+([.][0-9]+)? containerMemberInkPastCell=-?[0-9]+([.][0-9]+)? containerInkBeyondDrawn=-?[0-9]+([.][0-9]+)?"
  PLANT storage-write-refused:hovered-drawn.png
  PATTERN "DRAG-IMAGE-EXTENT: image=none [(]write failed: hovered-drawn[.]png[)] rect=[(]0[.]00,0[.]00,40[.]00,${drag_image_extent_reach}[)] pixels=40x(4[1-9]|5[0-8])"
  VARIABLES VORLANE_PROBE_DRAG_IMAGE_EXTENT= VORLANE_DESKTOP_STAGE=${drag_image_extent_stage}
  VORLANE_PROBE_DRAG_IMAGE_EXTENT_DIR=${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/drag-image-extent)
vorlane_probe_test(NAME DragImageExtentWithoutBadge STAGE simulated STATUS 2 VARIANT badged-preset
  FINAL "UNMEASURED DRAG-IMAGE-EXTENT-1 itemSize=40.00 crossPad=4.00 edge=horizontal/end peakLift=18.00 displayAsleep=false badgeSource=none (no running application reported a Dock badge) badgeIsLive=false "
  FINAL_TAIL "notExercised=.oneItemStage, hostMemberDragViewBuilder, osDragSession, dragSiteWiring. hoveredOK=true hoveredLift=-?[0-9]+([.][0-9]+)? hoveredCell=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] hoveredDrawn=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] hoveredReachTop=-?[0-9]+([.][0-9]+)? hoveredReachBottom=-?[0-9]+([.][0-9]+)? hoveredReachLeading=-?[0-9]+([.][0-9]+)? hoveredReachTrailing=-?[0-9]+([.][0-9]+)? hoveredLostInkPixels=-?[0-9]+([.][0-9]+)? hoveredInkBeyondDrawn=-?[0-9]+([.][0-9]+)? unhoveredOK=true unhoveredLift=-?[0-9]+([.][0-9]+)? unhoveredCell=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] unhoveredDrawn=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] unhoveredReachTop=-?[0-9]+([.][0-9]+)? unhoveredReachBottom=-?[0-9]+([.][0-9]+)? unhoveredReachLeading=-?[0-9]+([.][0-9]+)? unhoveredReachTrailing=-?[0-9]+([.][0-9]+)? unhoveredLostInkPixels=-?[0-9]+([.][0-9]+)? unhoveredInkBeyondDrawn=-?[0-9]+([.][0-9]+)? bareOK=true bareCell=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] bareDrawn=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] barePixelsIdentical=true farEdgeOK=true farEdgeLift=-?[0-9]+([.][0-9]+)? farEdgeDrawn=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] farEdgeNegativeOrigin=true farEdgeInkOutsideCell=-?[0-9]+([.][0-9]+)? landingOK=true landingFromCell=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] landingFromDrawn=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] landingCellSized=true memberOK=true memberReduced=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] memberCell=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] memberDragFrame=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] memberCentred=true memberCellHeldInImage=true memberImageCarriesCell=true containerOK=true containerCell=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] containerDrawn=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] containerInkOutsideCell=-?[0-9]+([.][0-9]+)? containerMemberInkPastCell=-?[0-9]+([.][0-9]+)? containerInkBeyondDrawn=-?[0-9]+([.][0-9]+)?"
  VARIABLES VORLANE_PROBE_DRAG_IMAGE_EXTENT=
  VORLANE_DESKTOP_STAGE=${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/stages/running-editor.json)
vorlane_probe_test(NAME DragImageExtentUnreadablePreset STAGE simulated STATUS 2 VARIANT refused-config
  FINAL "UNMEASURED DRAG-IMAGE-EXTENT-1 unmeasured=[configuration, the stored preset did not decode]"
  VARIABLES VORLANE_PROBE_DRAG_IMAGE_EXTENT= VORLANE_DESKTOP_STAGE=${drag_image_extent_stage})

# The focus mode and focus keep-set probes, each on two disposable Fixture Editor instances and
# no bar, simulated (beside a running Fixture Viewer, which the keep set hides and shows again)
# and live. The focus mode probe times the hides asked from the activation handler (taken at
# once on this window server, so that timing stays unmeasured), reads the bar's own roster
# across a hide, the hide-others filter, the restore and an oversized size write; with the world
# model planted to drop a hidden application's windows the roster criterion fails. The desktop
# (live and simulated alike) asks the window manager for no frame beyond the work area, so the
# oversized write comes back as the whole 1440x900 screen and the window placed flush right from
# that size lands on it: the write asks for the screen plus 4000 each way, (1440 + 4000,
# 900 + 4000) = (5440, 4900), and reads back (1440, 900). The keep-set probe keeps one, widens
# to both and disables; with the reveal planted to show nothing, the widening never brings the
# newcomer back.
set(focus_helpers_stage ${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/stages/focus-helpers.json)
vorlane_probe_test(NAME FocusMode STAGE simulated STATUS 0 PARTIAL
  FINAL "FOCUS PROBE: OK"
  LINE "PROBE focus-maximize-size-write: error=0 requested=(5440.0, 4900.0) actual=(1440.0, 900.0) clamped=true"
  VARIABLES VORLANE_PROBE_FOCUS= VORLANE_DESKTOP_STAGE=${focus_helpers_stage})
vorlane_probe_test(NAME FocusModeLive STAGE live STATUS 0 PARTIAL
  FINAL "FOCUS PROBE: OK"
  LINE "PROBE focus-maximize-size-write: error=0 requested=(5440.0, 4900.0) actual=(1440.0, 900.0) clamped=true"
  VARIABLES VORLANE_PROBE_FOCUS=)
vorlane_probe_test(NAME FocusModeWorldModelDropsHiddenWindows STAGE simulated STATUS 1
  FINAL "FOCUS PROBE: FAIL focus-production-roster-survives-conceal"
  PLANT world-model-drops-hidden-windows
  LINE "PROBE focus-production-roster-survives-conceal: FAIL (before=true after=false (the real BarController wiring, not the optionOnScreenOnly baseline))"
  VARIABLES VORLANE_PROBE_FOCUS= VORLANE_DESKTOP_STAGE=${focus_helpers_stage})
vorlane_probe_test(NAME FocusModeWorldModelDropsHiddenWindowsLive STAGE live STATUS 1
  FINAL "FOCUS PROBE: FAIL focus-production-roster-survives-conceal"
  PLANT world-model-drops-hidden-windows
  LINE "PROBE focus-production-roster-survives-conceal: FAIL (before=true after=false (the real BarController wiring, not the optionOnScreenOnly baseline))"
  VARIABLES VORLANE_PROBE_FOCUS=)
vorlane_probe_test(NAME FocusKeepSet STAGE simulated STATUS 0
  FINAL "FOCUS KEEP-SET PROBE: OK"
  LINE "PROBE keepset-widening-brings-the-newcomer-back: OK (B hidden=false. Without reveal-before-hide this stays true forever)"
  VARIABLES VORLANE_PROBE_KEEPSET= VORLANE_DESKTOP_STAGE=${focus_helpers_stage})
vorlane_probe_test(NAME FocusKeepSetLive STAGE live STATUS 0
  FINAL "FOCUS KEEP-SET PROBE: OK"
  LINE "PROBE keepset-widening-brings-the-newcomer-back: OK (B hidden=false. Without reveal-before-hide this stays true forever)"
  VARIABLES VORLANE_PROBE_KEEPSET=)
vorlane_probe_test(NAME FocusKeepSetRevealShowsNothing STAGE simulated STATUS 1
  FINAL "FOCUS KEEP-SET PROBE: FAIL keepset-widening-brings-the-newcomer-back"
  PLANT focus-reveal-shows-nothing
  LINE "PROBE keepset-widening-brings-the-newcomer-back: FAIL (B hidden=true. Without reveal-before-hide this stays true forever)"
  VARIABLES VORLANE_PROBE_KEEPSET= VORLANE_DESKTOP_STAGE=${focus_helpers_stage})
vorlane_probe_test(NAME FocusKeepSetRevealShowsNothingLive STAGE live STATUS 1
  FINAL "FOCUS KEEP-SET PROBE: FAIL keepset-widening-brings-the-newcomer-back"
  PLANT focus-reveal-shows-nothing
  LINE "PROBE keepset-widening-brings-the-newcomer-back: FAIL (B hidden=true. Without reveal-before-hide this stays true forever)"
  VARIABLES VORLANE_PROBE_KEEPSET=)
# The file item verbs probe (FileItemVerbsProbe): the verbs a held document, a held folder and a
# listed entry offer, their routing to the host's handlers, the move into the scratch trash and
# the item menu's three rows, simulated (in a private evidence folder) and live (in a fixture root
# inside the run's store, which it shares with nothing of the user's). With a missing document
# planted to keep its verbs, the missing-document criterion fails.
set(file_item_verbs_pass "OK FILE-ITEM-VERBS failed=[] unmeasured=[\"reveal-actually-opens-a-finder-window\", \"open-with-actually-presents-the-picker-and-launches\"] fixtureRoot=")
vorlane_probe_test(NAME FileItemVerbs STAGE simulated STATUS 0 PARTIAL
  FINAL "${file_item_verbs_pass}"
  FINAL_TAIL "/[^ ,\"]*"
  VARIABLES VORLANE_PROBE_FILE_ITEM_VERBS=)
vorlane_probe_test(NAME FileItemVerbsLive STAGE live STATUS 0 PARTIAL
  FINAL "${file_item_verbs_pass}"
  FINAL_TAIL "/[^ ,\"]*"
  VARIABLES VORLANE_PROBE_FILE_ITEM_VERBS= VORLANE_PROBE_FILE_ITEM_VERBS_DIR=@STORE@/file-item-verbs)
vorlane_probe_test(NAME FileItemVerbsMissingDocumentKeepsVerbs STAGE simulated STATUS 1
  FINAL "FAIL FILE-ITEM-VERBS failed=[\"a-missing-document-offers-no-file-verb\"] unmeasured="
  FINAL_TAIL ".\"reveal-actually-opens-a-finder-window\", \"open-with-actually-presents-the-picker-and-launches\". fixtureRoot=/[^ ,\"]*"
  PLANT missing-document-keeps-its-verbs
  LINE "PROBE a-missing-document-offers-no-file-verb: FAIL (criterion 2)"
  VARIABLES VORLANE_PROBE_FILE_ITEM_VERBS=)
# The held document and held folder probes, each on a fixture bar of two windows. The document:
# dropped between them it is pinned at the drop's place, drawn, saved in the bar state and never
# in the configuration, drawn as missing while its file is gone, opened in the Fixture Editor
# (the stage's default opener of text, ended again before the verdict) and kept, pin untouched,
# across the documents feature's off and on; with the document source leaving a missing file
# out it fails on the missing look. The folder: pinned and saved the same way, its tower reveals
# its entries, a nested folder beside, an empty folder's placeholder and a large folder's first
# 15 entries without raising a window, a vanished folder shows as missing and the reveal and
# source settings take its reveal and the item away; with a bound of 16 it fails on the count.
set(held_editor_stage ${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/stages/installed-editor.json)
vorlane_probe_test(NAME DocumentHold STAGE simulated STATUS 0
  FINAL "OK DOCUMENT-HOLD-1 failed=[] unmeasured=[]"
  VARIABLES VORLANE_PROBE_DOCUMENT_HOLD= VORLANE_DESKTOP_STAGE=${held_editor_stage})
vorlane_probe_test(NAME DocumentHoldLive STAGE live STATUS 0 MEASURED
  FINAL "OK DOCUMENT-HOLD-1 failed=[] unmeasured=[]"
  VARIABLES VORLANE_PROBE_DOCUMENT_HOLD=)
# An editor the user already runs is never driven nor ended: the open is skipped.
vorlane_probe_test(NAME DocumentHoldEditorRunning STAGE simulated STATUS 0 PARTIAL
  FINAL "OK DOCUMENT-HOLD-1 failed=[] unmeasured=[br3-open]"
  LINE "PROBE br3-open: SKIP (Fixture Editor was already running before the probe started)"
  VARIABLES VORLANE_PROBE_DOCUMENT_HOLD=
  VORLANE_DESKTOP_STAGE=${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/stages/running-editor.json)
vorlane_probe_test(NAME DocumentHoldDropsMissingFile STAGE simulated STATUS 1
  FINAL "FAIL DOCUMENT-HOLD-1 failed=[br5-missing] unmeasured=[]"
  PLANT document-source-drops-missing-file
  LINE "PROBE br5-missing: FAIL (title after the file was removed: nil)"
  VARIABLES VORLANE_PROBE_DOCUMENT_HOLD= VORLANE_DESKTOP_STAGE=${held_editor_stage})
vorlane_probe_test(NAME FolderHold STAGE simulated STATUS 0
  FINAL "OK FOLDER-HOLD-1 failed=[]"
  VARIABLES VORLANE_PROBE_FOLDER_HOLD=)
vorlane_probe_test(NAME FolderHoldLive STAGE live STATUS 0 MEASURED
  FINAL "OK FOLDER-HOLD-1 failed=[]"
  VARIABLES VORLANE_PROBE_FOLDER_HOLD=)
vorlane_probe_test(NAME FolderHoldBoundOfSixteen STAGE simulated STATUS 1
  FINAL "FAIL FOLDER-HOLD-1 failed=[br-bounded-count]"
  PLANT folder-bound-of-sixteen
  LINE "PROBE br-bounded-count: FAIL (a folder with 25 entries reveals 16, the default bound)"
  VARIABLES VORLANE_PROBE_FOLDER_HOLD=)
# The focus live apply probe, beside the running bar: Focus mode turned on through the settings
# coordinator hides the other helper (a Fixture Capped, since a second editor is the same
# application to Focus mode) at once, maximizes the editor helper to 90 % and then 50 % of the
# width, leaves a full-screen window alone and restores what it hid. The simulated stage runs the
# program as one of its applications; with the width share planted away the 50 % leg fails.
set(focus_live_stage ${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/stages/focus-live.json)
vorlane_probe_test(NAME FocusLiveApply STAGE simulated STATUS 0
  FINAL "FOCUS LIVE APPLY PROBE: OK"
  LINE "PROBE focus-live-maximize-50-narrower-than-90: OK (widthPct=50)"
  VARIABLES VORLANE_PROBE_FOCUS_LIVE=1 VORLANE_DESKTOP_STAGE=${focus_live_stage})
vorlane_probe_test(NAME FocusLiveApplyLive STAGE live STATUS 0
  FINAL "FOCUS LIVE APPLY PROBE: OK"
  VARIABLES VORLANE_PROBE_FOCUS_LIVE=)
vorlane_probe_test(NAME FocusLiveApplyIgnoresWidth STAGE simulated STATUS 1
  FINAL "FOCUS LIVE APPLY PROBE: FAIL focus-live-maximize-50-narrower-than-90"
  PLANT focus-maximize-ignores-width
  LINE "PROBE focus-live-maximize-50-narrower-than-90: FAIL (widthPct=100)"
  VARIABLES VORLANE_PROBE_FOCUS_LIVE=1 VORLANE_DESKTOP_STAGE=${focus_live_stage})

# The focus maximize guard probe, beside the running bar and only with the on-screen allowance:
# a maximize of the focused window leaves this program's settings window alone, and Fixture
# Capped's clamped window ends centred for the size it accepted. The simulated stage holds the
# frontmost application on the helper while the program's own window takes the keyboard focus
# (the split the guard must survive); live, the desktop never names the program itself
# frontmost, so keying its settings window leaves the helper named and the split holds there
# too (where a window server names the program at once, the split is unmeasured). A maximize
# that trusts the frontmost application resizes the settings window during the split.
set(focus_guard_stage ${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/stages/focus-guard-split.json)
vorlane_probe_test(NAME FocusMaximizeGuardRefused STAGE simulated STATUS 2
  FINAL "UNMEASURED FOCUS-MAXIMIZE-GUARD unmeasured=every-leg reason=real applications are made frontmost and this app's own window takes key set VORLANE_PROBE_ALLOW_ONSCREEN=1 to run it on a physical display"
  VARIABLES VORLANE_PROBE_FOCUS_OWN_WINDOW= VORLANE_DESKTOP_STAGE=${focus_guard_stage})
# The readings follow from the seed's bar on the 1440x900 screen: it stands 40 + 2 x 4 + 0 =
# 48 pt tall (item size, cross pad on both sides, no inset), so the area left to windows is
# (0, 0, 1440, 852); Fixture Capped's 400x300 window centred in it lands at
# ((1440 - 400) / 2, (852 - 300) / 2) = (520, 276); a 90 % maximize of the settings window is
# 0.9 x 1440 = 1296 wide and 0.9 x 852 = 766.8, on whole pixels 767, tall, centred at
# ((1440 - 1296) / 2, (852 - 767) / 2) = (72, 42.5).
vorlane_probe_test(NAME FocusMaximizeGuard STAGE simulated STATUS 0
  FINAL "FOCUS MAXIMIZE GUARD PROBE: OK"
  LINE "PROBE clamp-window-centered-at-its-own-max: OK (actual=(520.0, 276.0) expected=(520.0, 276.0))"
  VARIABLES VORLANE_PROBE_FOCUS_OWN_WINDOW=1 VORLANE_PROBE_ALLOW_ONSCREEN=1
  VORLANE_DESKTOP_STAGE=${focus_guard_stage})
vorlane_probe_test(NAME FocusMaximizeGuardTrustsFrontmost STAGE simulated STATUS 1
  FINAL "FOCUS MAXIMIZE GUARD PROBE: FAIL guard-own-window-untouched"
  PLANT focus-maximize-trusts-frontmost
  LINE "PROBE guard-own-window-untouched: FAIL (before=(400.0, 200.0, 640.0, 480.0) after=(72.0, 42.5, 1296.0, 767.0))"
  VARIABLES VORLANE_PROBE_FOCUS_OWN_WINDOW=1 VORLANE_PROBE_ALLOW_ONSCREEN=1
  VORLANE_DESKTOP_STAGE=${focus_guard_stage})
vorlane_probe_test(NAME FocusMaximizeGuardLive STAGE live STATUS 0
  FINAL "FOCUS MAXIMIZE GUARD PROBE: OK"
  VARIABLES VORLANE_PROBE_FOCUS_OWN_WINDOW=1 VORLANE_PROBE_ALLOW_ONSCREEN=1)
vorlane_probe_test(NAME FocusMaximizeGuardTrustsFrontmostLive STAGE live STATUS 1
  FINAL "FOCUS MAXIMIZE GUARD PROBE: FAIL guard-own-window-untouched"
  PLANT focus-maximize-trusts-frontmost
  VARIABLES VORLANE_PROBE_FOCUS_OWN_WINDOW=1 VORLANE_PROBE_ALLOW_ONSCREEN=1)

# The focus dim probe: the concealed-item decoration's opacity, run over an item of a concealed
# application, reaches a bar item view as its alpha and draws it darker than its neighbour by
# the legibility floor; with the view dropping its opacity, the alpha check fails. The alpha is the
# shared away opacity, 0.72, the decoration writes; a view that drops it stays at 1.0.
vorlane_probe_test(NAME FocusDim STAGE simulated STATUS 0
  FINAL "FOCUS DIM PROBE: OK"
  LINE "PROBE dim-reaches-the-view-as-alpha: OK (alphaValue=0.72)"
  VARIABLES VORLANE_PROBE_DIM= VORLANE_PROBE_DIM_DIR=${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/focus-dim)
vorlane_probe_test(NAME FocusDimLive STAGE live STATUS 0
  FINAL "FOCUS DIM PROBE: OK"
  VARIABLES VORLANE_PROBE_DIM=1)
vorlane_probe_test(NAME FocusDimViewIgnoresOpacity STAGE simulated STATUS 1
  FINAL "FOCUS DIM PROBE: FAIL dim-reaches-the-view-as-alpha,dim-draws-darker-than-its-neighbour,dim-clears-the-legibility-floor"
  PLANT item-view-ignores-opacity
  LINE "PROBE dim-reaches-the-view-as-alpha: FAIL (alphaValue=1.0)"
  VARIABLES VORLANE_PROBE_DIM=1)

# The focus settings persistence probe: the stored preset decodes, a configuration without a
# focus bag exported and imported again still carries none, the focus values written as text
# read back through the settings window's controls, and the bag survives an export and import
# without becoming a dependency. An export that drops the extension settings fails the round
# trip; without a stored preset the first two criteria are unmeasured and the rest run on the
# shipped Berth preset. The stored preset of the focus-settings-preset variant carries a focus
# bag beside another extension's, with a lockfile entry for every extension it names.
vorlane_probe_test(NAME FocusSettings STAGE simulated STATUS 0 VARIANT focus-settings-preset
  FINAL "FOCUS SETTINGS PROBE: OK"
  LINE "PROBE focus-settings-legacy-shape-carries-no-focus-bag: OK (derived from the live preset, focus bag present there=true)"
  VARIABLES VORLANE_PROBE_FOCUS_SETTINGS=
  VORLANE_PROBE_FOCUS_SETTINGS_DIR=${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/focus-settings)
vorlane_probe_test(NAME FocusSettingsLive STAGE live STATUS 0 VARIANT focus-settings-preset
  FINAL "FOCUS SETTINGS PROBE: OK"
  VARIABLES VORLANE_PROBE_FOCUS_SETTINGS=1)
vorlane_probe_test(NAME FocusSettingsExportDropsExtensionSettings STAGE simulated STATUS 1
  VARIANT focus-settings-preset
  FINAL "FOCUS SETTINGS PROBE: FAIL focus-settings-bag-round-trips-through-export-import"
  PLANT preset-export-drops-extension-settings
  VARIABLES VORLANE_PROBE_FOCUS_SETTINGS=1)
vorlane_probe_test(NAME FocusSettingsWithoutStoredPreset STAGE simulated STATUS 0 PARTIAL
  FINAL "FOCUS SETTINGS PROBE: OK"
  LINE "PROBE focus-settings-real-preset-present: UNMEASURED (no config.vorlanepreset on disk)"
  VARIABLES VORLANE_PROBE_FOCUS_SETTINGS=1
  VORLANE_CONFIG_OVERRIDE_PATH=@STORE@/absent.vorlanepreset)
# The folder listed entry drag and file drag-out probes, each on a fixture bar of one application
# whose stores and fixture folder are its own. The listed entry drag: a held folder's tower lists
# its file and its nested folder, which no source owns yet whose drags begin under the document
# and the folder source, carry the file through their JSON reference, and leave the listing whole
# after a drag that ended outside the tower; with the drag source answered by the resolver alone
# it fails on the file's drag.
vorlane_probe_test(NAME FolderListedEntryDrag STAGE simulated STATUS 0
  FINAL "OK FOLDER-LISTED-DRAG-1 failed=[] blind-spot="
  FINAL_TAIL ".fixture population is -?[0-9]+([.][0-9]+)? entries [(]-?[0-9]+([.][0-9]+)? file, -?[0-9]+([.][0-9]+)? empty nested folder[)] against the developer's own three pinned folders at -?[0-9]+([.][0-9]+)?/-?[0-9]+([.][0-9]+)?/-?[0-9]+([.][0-9]+)? entries with a real file/directory mix; fixture bar carries one window plus the pinned test folder only, never the developer's own document:, group:app:, group:usergroup:, or -?[0-9]+([.][0-9]+)? window: entries alongside it; grouping matches [(]group-by-app=false in both, verified against the developer's real config[.]vorlanepreset[)]."
  VARIABLES VORLANE_PROBE_FOLDER_LISTED_DRAG=)
vorlane_probe_test(NAME FolderListedEntryDragLive STAGE live STATUS 0
  FINAL "OK FOLDER-LISTED-DRAG-1 failed=[] blind-spot="
  FINAL_TAIL ".fixture population is -?[0-9]+([.][0-9]+)? entries [(]-?[0-9]+([.][0-9]+)? file, -?[0-9]+([.][0-9]+)? empty nested folder[)] against the developer's own three pinned folders at -?[0-9]+([.][0-9]+)?/-?[0-9]+([.][0-9]+)?/-?[0-9]+([.][0-9]+)? entries with a real file/directory mix; fixture bar carries one window plus the pinned test folder only, never the developer's own document:, group:app:, group:usergroup:, or -?[0-9]+([.][0-9]+)? window: entries alongside it; grouping matches [(]group-by-app=false in both, verified against the developer's real config[.]vorlanepreset[)]."
  VARIABLES VORLANE_PROBE_FOLDER_LISTED_DRAG=)
vorlane_probe_test(NAME FolderListedEntryDragResolverOnly STAGE simulated STATUS 1
  FINAL "FAIL FOLDER-LISTED-DRAG-1 failed=[drag-begins-for-file,drag-begins-for-nested,carries-the-file] blind-spot="
  FINAL_TAIL ".fixture population is -?[0-9]+([.][0-9]+)? entries [(]-?[0-9]+([.][0-9]+)? file, -?[0-9]+([.][0-9]+)? empty nested folder[)] against the developer's own three pinned folders at -?[0-9]+([.][0-9]+)?/-?[0-9]+([.][0-9]+)?/-?[0-9]+([.][0-9]+)? entries with a real file/directory mix; fixture bar carries one window plus the pinned test folder only, never the developer's own document:, group:app:, group:usergroup:, or -?[0-9]+([.][0-9]+)? window: entries alongside it; grouping matches [(]group-by-app=false in both, verified against the developer's real config[.]vorlanepreset[)]."
  PLANT tower-child-drag-source-resolver-only
  LINE "PROBE drag-begins-for-file: FAIL (resolved=nil, want=app.vorlane.documentsource)"
  VARIABLES VORLANE_PROBE_FOLDER_LISTED_DRAG=1)
# The file drag-out: a held document and folder resolve to their own paths, also through a
# pasteboard of the program's own; a drag offers only a copy outside the program; the real end
# of an item drag keeps a taken item and unpins one nobody took; carrying out is on by default
# and off leaves no file; the saved configuration names neither fixture path nor identity. With
# the drag's end unpinning a taken item too it fails on the taken drop.
vorlane_probe_test(NAME FileDragOut STAGE simulated STATUS 0
  FINAL "OK FILE-DRAG-OUT-1 failed=[] blind-spot=[fixture pins one document and one folder with no exclusions; the developer's own state.json holds zero actively-pinned documents (two documents are exclusions from an auto-populated set) and one actively-pinned folder; fixture bar carries one window plus the two fixture pins only, never the developer's own group:app:, group:usergroup:, or window: entries alongside them; grouping matches (group-by-app=false in both, verified against the developer's real config.vorlanepreset)]"
  VARIABLES VORLANE_PROBE_FILE_DRAG_OUT=)
vorlane_probe_test(NAME FileDragOutLive STAGE live STATUS 0
  FINAL "OK FILE-DRAG-OUT-1 failed=[] blind-spot=[fixture pins one document and one folder with no exclusions; the developer's own state.json holds zero actively-pinned documents (two documents are exclusions from an auto-populated set) and one actively-pinned folder; fixture bar carries one window plus the two fixture pins only, never the developer's own group:app:, group:usergroup:, or window: entries alongside them; grouping matches (group-by-app=false in both, verified against the developer's real config.vorlanepreset)]"
  VARIABLES VORLANE_PROBE_FILE_DRAG_OUT=)
vorlane_probe_test(NAME FileDragOutTakenDropUnpins STAGE simulated STATUS 1
  FINAL "FAIL FILE-DRAG-OUT-1 failed=[c3-a-taken-drop-leaves-the-item,c3-composed-taken-drop-keeps-the-document-pinned] blind-spot=[fixture pins one document and one folder with no exclusions; the developer's own state.json holds zero actively-pinned documents (two documents are exclusions from an auto-populated set) and one actively-pinned folder; fixture bar carries one window plus the two fixture pins only, never the developer's own group:app:, group:usergroup:, or window: entries alongside them; grouping matches (group-by-app=false in both, verified against the developer's real config.vorlanepreset)]"
  PLANT item-drag-end-unpins-taken-drop
  LINE "PROBE c3-a-taken-drop-leaves-the-item: FAIL (began=true ended=true pinned=false)"
  VARIABLES VORLANE_PROBE_FILE_DRAG_OUT=1)
# With every write of the configuration refused, no save lands to be read back, and both
# configuration criteria fail instead of passing on a file nobody wrote.
vorlane_probe_test(NAME FileDragOutConfigurationNeverSaved STAGE simulated STATUS 1
  FINAL "FAIL FILE-DRAG-OUT-1 failed=[c5-config-carries-no-path,c5-config-carries-no-identity-token] blind-spot=[fixture pins one document and one folder with no exclusions; the developer's own state.json holds zero actively-pinned documents (two documents are exclusions from an auto-populated set) and one actively-pinned folder; fixture bar carries one window plus the two fixture pins only, never the developer's own group:app:, group:usergroup:, or window: entries alongside them; grouping matches (group-by-app=false in both, verified against the developer's real config.vorlanepreset)]"
  PLANT storage-write-refused:config.vorlanepreset
  LINE "PROBE c5-config-carries-no-path: FAIL (configText.count=0 saved=false readable=false)"
  VARIABLES VORLANE_PROBE_FILE_DRAG_OUT=1)
# The folder expansion probe: a held folder's tower by name ascending, its menu rows, newest first
# after the sort verbs, the grid presentation opening and the off one withdrawing "expandable",
# the folder stored in the bar state only; simulated and live. With "off" still revealing the
# folder it fails frame 4.
vorlane_probe_test(NAME FolderExpansion STAGE simulated STATUS 0
  FINAL "OK FOLDER-EXPANSION-1 failed=[]"
  VARIABLES VORLANE_PROBE_FOLDER_EXPANSION=)
vorlane_probe_test(NAME FolderExpansionLive STAGE live STATUS 0 MEASURED
  FINAL "OK FOLDER-EXPANSION-1 failed=[]"
  VARIABLES VORLANE_PROBE_FOLDER_EXPANSION=)
# With a folder's shipped order planted as newest first, the first frame reads the file written
# second first (the fixture names the file written first "aaa-…", so the two orders differ).
vorlane_probe_test(NAME FolderExpansionDefaultNewestFirst STAGE simulated STATUS 1
  FINAL "FAIL FOLDER-EXPANSION-1 failed=[frame1-default-sort]"
  PLANT folder-default-sort-newest-first
  LINE "PROBE frame1-default-sort: FAIL (shipped default is name ascending, read=[\"zzz-written-second.txt\", \"aaa-written-first.txt\"])"
  VARIABLES VORLANE_PROBE_FOLDER_EXPANSION=)
vorlane_probe_test(NAME FolderExpansionOffKeepsExpandable STAGE simulated STATUS 1
  FINAL "FAIL FOLDER-EXPANSION-1 failed=[frame4-off,frame4-hover-opens-nothing]"
  PLANT folder-off-keeps-expandable
  LINE "PROBE frame4-off: FAIL (off: expandable vended=true, activate still vended=true)"
  VARIABLES VORLANE_PROBE_FOLDER_EXPANSION=)

# The folder nested open probe: beside, a rest on the nested folder opens a second column in the
# same panel and keeps the first, moving back closes it; in place, a rest opens nothing and a click
# replaces the entries; nothing is raised; simulated and live. With the nested hover opening its
# contents in place of the first column it fails the kept first column, which the grace then
# closes (the evidence folder is named, so the rows it prints read the same on every run).
set(nested_open_final_tail "display-asleep=false blind-spot=[the fixture bar holds two application items and one held folder, never the developer's own population; a click under the beside strategy is asserted at its own dispatch resolution and never fired, because firing it opens a Files window on the developer's screen]")
vorlane_probe_test(NAME FolderNestedOpen STAGE simulated STATUS 0
  FINAL "OK NESTED-OPEN-1 failed=[] ${nested_open_final_tail}"
  VARIABLES VORLANE_PROBE_NESTED_OPEN=)
vorlane_probe_test(NAME FolderNestedOpenLive STAGE live STATUS 0 MEASURED
  FINAL "OK NESTED-OPEN-1 failed=[] ${nested_open_final_tail}"
  VARIABLES VORLANE_PROBE_NESTED_OPEN=)
set(nested_open_plant_dir ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/nested-open-replaces)
set(nested_open_plant_held "${nested_open_plant_dir}/Held Folder")
vorlane_probe_test(NAME FolderNestedOpenHoverReplacesFirstColumn STAGE simulated STATUS 1
  FINAL "FAIL NESTED-OPEN-1 failed=[beside-opens,beside-holds-the-entries,beside-keeps-what-was-shown,beside-is-one-surface,beside-click-reaches-the-entrys-own-activate,beside-click-is-not-a-window-raise] ${nested_open_final_tail}"
  PLANT nested-hover-replaces-first-column
  LINE "PROBE beside-keeps-what-was-shown: FAIL (before=[\"folder:${nested_open_plant_held}/Nested\", \"document:${nested_open_plant_held}/top.txt\"] after=[])"
  VARIABLES VORLANE_PROBE_NESTED_OPEN= VORLANE_PROBE_NESTED_OPEN_DIR=${nested_open_plant_dir})
# With the panel left at the first column's size when the column beside opens, the column opens
# and holds its entries but the panel does not grow around it.
set(nested_open_size_dir ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/nested-open-size)
vorlane_probe_test(NAME FolderNestedOpenBesideLeavesPanelSize STAGE simulated STATUS 1
  FINAL "FAIL NESTED-OPEN-1 failed=[beside-grows-the-panel] ${nested_open_final_tail}"
  PLANT beside-column-leaves-the-panel-size
  VARIABLES VORLANE_PROBE_NESTED_OPEN= VORLANE_PROBE_NESTED_OPEN_DIR=${nested_open_size_dir})
# The document drop probe, on a fixture bar of three window items: the fixture editor's (which
# opens text), the fixture viewer's (png only) and one of an application installed nowhere.
# Simulated, the staged applications take and open the dropped files; live, the fixture
# applications' desktop entries do. With the editor already running its three open legs skip;
# with the drop mark planted to stay on the item the drag left, the sweep sees two marks at once.
set(document_drop_stage ${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/stages/document-drop.json)
vorlane_probe_test(NAME DocumentDrop STAGE simulated STATUS 0 PARTIAL
  FINAL "OK DOC-DROP-1 failed=[] unmeasured=[ac9-launcher-pin]"
  VARIABLES VORLANE_PROBE_DOC_DROP= VORLANE_DESKTOP_STAGE=${document_drop_stage})
vorlane_probe_test(NAME DocumentDropEditorRunning STAGE simulated STATUS 0 PARTIAL
  FINAL "OK DOC-DROP-1 failed=[] unmeasured=[ac2,ac1,ac5,ac9-launcher-pin]"
  VARIABLES VORLANE_PROBE_DOC_DROP=
  VORLANE_DESKTOP_STAGE=${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/stages/document-drop-editor-running.json)
vorlane_probe_test(NAME DocumentDropMarkKeepsPrevious STAGE simulated STATUS 1
  FINAL "FAIL DOC-DROP-1 failed=[ac4,ac4-teardown,ac10-single-mark,mark-off] unmeasured=[ac9-launcher-pin]"
  PLANT drop-mark-keeps-previous
  LINE "PROBE ac10-single-mark: FAIL (2 items marked at once)"
  VARIABLES VORLANE_PROBE_DOC_DROP= VORLANE_DESKTOP_STAGE=${document_drop_stage})
vorlane_probe_test(NAME DocumentDropLive STAGE live STATUS 0 PARTIAL TIMEOUT 180
  FINAL "OK DOC-DROP-1 failed=[] unmeasured=[ac9-launcher-pin]"
  VARIABLES VORLANE_PROBE_DOC_DROP=)
vorlane_probe_test(NAME DocumentDropLiveMarkKeepsPrevious STAGE live STATUS 1 TIMEOUT 180
  FINAL "FAIL DOC-DROP-1 failed=[ac4,ac4-teardown,ac10-single-mark,mark-off] unmeasured=[ac9-launcher-pin]"
  PLANT drop-mark-keeps-previous
  LINE "PROBE ac10-single-mark: FAIL (2 items marked at once)"
  VARIABLES VORLANE_PROBE_DOC_DROP=)

# The history page layout probe (HistoryPageIAProbe), before any bar is built: the version list in
# memory at the default cap and at 44 versions keeps its Apply control inside one viewport, in
# one place, titled with its version; the search for "history" names one History surface and
# reaches the retention cap through it; the cap row resolves to a control. With the list's Apply
# left bare while a version is previewed, the title criterion fails. With the tag set empty, the
# pictures are named by their suffixes alone.
set(history_ia_evidence ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/history-ia)
set(history_ia_untagged_evidence ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/history-ia-untagged)
file(MAKE_DIRECTORY ${history_ia_evidence} ${history_ia_untagged_evidence})
vorlane_probe_test(NAME HistoryPageIA STAGE simulated STATUS 0 MEASURED
  FINAL "HISTORY PAGE IA PROBE: OK"
  LINE "HISTORY-IA: image ${history_ia_evidence}/history-ia-retention-cap.png"
  VARIABLES VORLANE_PROBE_HISTORY_IA= VORLANE_PROBE_HISTORY_IA_DIR=${history_ia_evidence})
vorlane_probe_test(NAME HistoryPageIAUntagged STAGE simulated STATUS 0 MEASURED
  FINAL "HISTORY PAGE IA PROBE: OK"
  LINE "HISTORY-IA: image ${history_ia_untagged_evidence}/-history-page.png"
  VARIABLES VORLANE_PROBE_HISTORY_IA=1 VORLANE_PROBE_HISTORY_IA_TAG=
  VORLANE_PROBE_HISTORY_IA_DIR=${history_ia_untagged_evidence})
vorlane_probe_test(NAME HistoryPageIABareApply STAGE simulated STATUS 1 MEASURED
  FINAL "HISTORY PAGE IA PROBE: FAIL (history-ia-apply-names-its-version)"
  PLANT history-list-apply-title-bare
  LINE "PROBE history-ia-apply-names-its-version: FAIL (title=\"Apply\")"
  VARIABLES VORLANE_PROBE_HISTORY_IA=)

# The render dirty gate probe on the program's controller over live services with empty world
# models: a clean tick measures no leaf, an item change and an orientation flip both measure.
# With the gate re-measuring on every pass, leg A fails and still reports B and C.
vorlane_probe_test(NAME DirtyGate STAGE simulated STATUS 0 FINAL "OK"
  VARIABLES VORLANE_PROBE_DIRTYGATE=)
vorlane_probe_test(NAME DirtyGateAlwaysRemeasures STAGE simulated STATUS 1
  FINAL "FAIL: leg A: clean tick re-measured (deltas A="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)? B=-?[0-9]+([.][0-9]+)? C=-?[0-9]+([.][0-9]+)?[)]"
  PLANT render-gate-always-remeasures
  VARIABLES VORLANE_PROBE_DIRTYGATE=)
# The join slot probe: over a group whose members are the bar's windows and over one whose
# members name no window, each sample of a fresh drag over the group takes the slot the
# member-slot rule gives, and one forward sweep moves only forward through three slots, with the
# configuration file left as it was. A join slot one past the rule's fails on want against got.
vorlane_probe_test(NAME JoinSlot STAGE simulated STATUS 0
  FINAL "OK JOIN-SLOT-1 aligned"
  FINAL_TAIL ".fresh:want=.-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?. got=.\"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\". sweep:readings=.-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?. monotone=true distinct=-?[0-9]+([.][0-9]+)?. divergent.fresh:want=.-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?. got=.\"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\". sweep:readings=.-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?. monotone=true distinct=-?[0-9]+([.][0-9]+)?. cfg=held"
  VARIABLES VORLANE_PROBE_JOIN_SLOT=JOIN-SLOT-1)
vorlane_probe_test(NAME JoinSlotOffByOne STAGE simulated STATUS 1
  FINAL "FAIL JOIN-SLOT-1 aligned"
  FINAL_TAIL ".fresh:want=.-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?. got=.\"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\". sweep:readings=.-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?. monotone=false distinct=-?[0-9]+([.][0-9]+)?. divergent.fresh:want=.-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?. got=.\"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\". sweep:readings=.-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?. monotone=false distinct=-?[0-9]+([.][0-9]+)?. cfg=held"
  PLANT join-slot-off-by-one
  LINE "FAIL JOIN-SLOT-1 aligned[fresh:want=[1, 1, 1, 1, 2, 2, 2, 2, 2] got=[\"2\", \"2\", \"2\", \"2\", \"3\", \"3\", \"3\", \"3\", \"3\"] sweep:readings=[2, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3] monotone=false distinct=3] divergent[fresh:want=[1, 1, 1, 1, 2, 2, 2, 2, 2] got=[\"2\", \"2\", \"2\", \"2\", \"3\", \"3\", \"3\", \"3\", \"3\"] sweep:readings=[2, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3] monotone=false distinct=3] cfg=held"
  VARIABLES VORLANE_PROBE_JOIN_SLOT=JOIN-SLOT-1)
# The expansion symmetry probe: the item left of a two-member group, then on a fresh bar the item
# right of it, dragged onto the group's centre and dropped. Both hovers expand the group to the
# same size and both drops glide once from where they were let go. A drop that fades in fails
# with its fade-ins counted; any other value of the variable is refused before dispatch.
vorlane_probe_test(NAME ExpandSymmetry STAGE simulated STATUS 0
  FINAL "OK EXPAND-SYM-1 totalsMatch=true left"
  FINAL_TAIL ".expansion=yes total=[(]-?[0-9]+([.][0-9]+)?,-?[0-9]+([.][0-9]+)?[)] glides=-?[0-9]+([.][0-9]+)? from=[(]-?[0-9]+([.][0-9]+)?,-?[0-9]+([.][0-9]+)?[)] release=[(]-?[0-9]+([.][0-9]+)?,-?[0-9]+([.][0-9]+)?[)] appears=-?[0-9]+([.][0-9]+)?. right.expansion=yes total=[(]-?[0-9]+([.][0-9]+)?,-?[0-9]+([.][0-9]+)?[)] glides=-?[0-9]+([.][0-9]+)? from=[(]-?[0-9]+([.][0-9]+)?,-?[0-9]+([.][0-9]+)?[)] release=[(]-?[0-9]+([.][0-9]+)?,-?[0-9]+([.][0-9]+)?[)] appears=-?[0-9]+([.][0-9]+)?."
  VARIABLES VORLANE_PROBE_EXPAND_SYM=EXPAND-SYM-1)
vorlane_probe_test(NAME ExpandSymmetryDropAppears STAGE simulated STATUS 1
  FINAL "FAIL EXPAND-SYM-1 totalsMatch=true left"
  FINAL_TAIL ".expansion=yes total=[(]-?[0-9]+([.][0-9]+)?,-?[0-9]+([.][0-9]+)?[)] glides=-?[0-9]+([.][0-9]+)? from=none release=[(]-?[0-9]+([.][0-9]+)?,-?[0-9]+([.][0-9]+)?[)] appears=-?[0-9]+([.][0-9]+)?. right.expansion=yes total=[(]-?[0-9]+([.][0-9]+)?,-?[0-9]+([.][0-9]+)?[)] glides=-?[0-9]+([.][0-9]+)? from=none release=[(]-?[0-9]+([.][0-9]+)?,-?[0-9]+([.][0-9]+)?[)] appears=-?[0-9]+([.][0-9]+)?."
  PLANT dropped-item-appears
  VARIABLES VORLANE_PROBE_EXPAND_SYM=EXPAND-SYM-1)


# The geometry authority probe, one gated frame per entry. Drawn fit on a bar of 300 windows:
# every drawn icon inside its placed cell, the terminal tier reached, the settled extent on the
# availability (protected: the primary section kept out of compaction, and measured). With the
# icons left unshrunk in the terminal tier the plain leg fails on its worst overhang. Drag basis:
# the slots drag targeting reads are the placed frames, before and while an outside file drag
# moves the views aside; with the slots read from the views as drawn it fails mid-drag.
# What the checks' own arithmetic fixes: the bar holds the fixture's windows and the seed's trash
# (300 + 1 = 301 measured items for the drawn fit, 3 + 1 = 4 compared slots for the drag basis); the
# floor icon side is half the seed's 40 pt item size, 20.0; the availability is the 1440 pt
# screen's width (full axis, no inset); the tolerance is 1.0. A sound bar draws every icon within
# that point of its cell, while the exact overhang and the cells' widths come from the terminal
# tier's solve and are pinned only by their bounds. Unshrunk, the last leaf keeps the seed's item
# size, 40 pt, in a cell narrower than the 19 pt the terminal tier engages below, so it overhangs
# by more than 21 pt. The protected leg counts the 300 windows, all in the primary section. The
# drag slots are the placed frames themselves, 0.0 apart, and a drag from outside moves the
# views, never the basis.
set(drawn_fit_tail "terminalEngaged=true firstCellMain=(1[0-8]|[0-9])[.][0-9]+ floorIconSide=20[.]0 settledExtent=14(39|40|41)[.][0-9]+ rawAvailability=1440[.]0 landsExactly=true foldHostIndex=none")
vorlane_probe_test(NAME GeometryAuthorityDrawnFitPlain STAGE simulated STATUS 0
  FINAL "OK DRAWN-FIT-PLAIN measured=301 protectedItems=0 tolerance=1.0 worstOverhang="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)? index=-?[0-9]+([.][0-9]+)? protected=false cellMain=-?[0-9]+([.][0-9]+)? leafMain=-?[0-9]+([.][0-9]+)? terminalEngaged=true firstCellMain=-?[0-9]+([.][0-9]+)? floorIconSide=-?[0-9]+([.][0-9]+)? settledExtent=-?[0-9]+([.][0-9]+)? rawAvailability=-?[0-9]+([.][0-9]+)? landsExactly=true foldHostIndex=none"
  PATTERN "OK DRAWN-FIT-PLAIN measured=301 protectedItems=0 tolerance=1[.]0 worstOverhang=(0[.][0-9]+|1[.]0) .*${drawn_fit_tail}"
  VARIABLES VORLANE_PROBE_GEOMETRY_AUTHORITY=DRAWN-FIT-PLAIN)
vorlane_probe_test(NAME GeometryAuthorityDrawnFitProtected STAGE simulated STATUS 0
  FINAL "OK DRAWN-FIT-PROTECTED measured=301 protectedItems=300 tolerance=1.0 worstOverhang="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)?  terminalEngaged=true firstCellMain=-?[0-9]+([.][0-9]+)? floorIconSide=-?[0-9]+([.][0-9]+)? settledExtent=-?[0-9]+([.][0-9]+)? rawAvailability=-?[0-9]+([.][0-9]+)? landsExactly=true foldHostIndex=none"
  PATTERN "OK DRAWN-FIT-PROTECTED measured=301 protectedItems=300 tolerance=1[.]0 worstOverhang=(0[.][0-9]+|1[.]0) .*${drawn_fit_tail}"
  VARIABLES VORLANE_PROBE_GEOMETRY_AUTHORITY=DRAWN-FIT-PROTECTED)
# With the protected items sized like the rest while their views still draw them at rest, their
# icons overhang the cells they were given; the plain bar, with nothing protected, still fits.
vorlane_probe_test(NAME GeometryAuthorityDrawnFitProtectedSolvedAsPlain STAGE simulated STATUS 1
  FINAL "FAIL DRAWN-FIT-PROTECTED measured="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)? protectedItems=-?[0-9]+([.][0-9]+)? tolerance=-?[0-9]+([.][0-9]+)? worstOverhang=-?[0-9]+([.][0-9]+)? index=-?[0-9]+([.][0-9]+)? protected=true cellMain=-?[0-9]+([.][0-9]+)? leafMain=-?[0-9]+([.][0-9]+)? terminalEngaged=true firstCellMain=-?[0-9]+([.][0-9]+)? floorIconSide=-?[0-9]+([.][0-9]+)? settledExtent=-?[0-9]+([.][0-9]+)? rawAvailability=-?[0-9]+([.][0-9]+)? landsExactly=true foldHostIndex=none"
  PLANT protected-items-solved-as-plain
  VARIABLES VORLANE_PROBE_GEOMETRY_AUTHORITY=DRAWN-FIT-PROTECTED)
vorlane_probe_test(NAME GeometryAuthorityDrawnFitIconsUnshrunk STAGE simulated STATUS 1
  FINAL "FAIL DRAWN-FIT-PLAIN measured=301 protectedItems=0 tolerance=1.0 worstOverhang="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)? index=-?[0-9]+([.][0-9]+)? protected=false cellMain=-?[0-9]+([.][0-9]+)? leafMain=-?[0-9]+([.][0-9]+)? terminalEngaged=true firstCellMain=-?[0-9]+([.][0-9]+)? floorIconSide=-?[0-9]+([.][0-9]+)? settledExtent=-?[0-9]+([.][0-9]+)? rawAvailability=-?[0-9]+([.][0-9]+)? landsExactly=true foldHostIndex=none"
  PATTERN "FAIL DRAWN-FIT-PLAIN measured=301 protectedItems=0 tolerance=1[.]0 worstOverhang=(2[1-9]|3[0-9])[.][0-9]+ index=[0-9]+ protected=false cellMain=(1[0-8]|[0-9])[.][0-9]+ leafMain=40[.]0 ${drawn_fit_tail}"
  PLANT terminal-tier-icons-unshrunk
  VARIABLES VORLANE_PROBE_GEOMETRY_AUTHORITY=DRAWN-FIT-PLAIN)
vorlane_probe_test(NAME GeometryAuthorityDragBasis STAGE simulated STATUS 0
  FINAL "OK DRAG-BASIS-1 compared=4 tolerance=1.0 worstDelta=0.0  midDragDelta=0.0 offsetLive=true liveShiftFromBase="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)?"
  VARIABLES VORLANE_PROBE_GEOMETRY_AUTHORITY=DRAG-BASIS-1)
vorlane_probe_test(NAME GeometryAuthorityDragBasisFromLiveFrames STAGE simulated STATUS 1
  FINAL "FAIL DRAG-BASIS-1 compared=4 tolerance=1.0 worstDelta=0.0  midDragDelta="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)? offsetLive=true liveShiftFromBase=-?[0-9]+([.][0-9]+)?"
  PLANT drag-slots-from-live-frames
  VARIABLES VORLANE_PROBE_GEOMETRY_AUTHORITY=DRAG-BASIS-1)

# Where nothing but the labels' own text fixes a width (the drag, settle and gap probes below
# draw their items as wide as their labels), no number follows from the fixture alone, so an
# entry pins the verdict and the readings' order, not the readings themselves.
# The group container probes under pressure, over 220 plain windows and a group of two made
# while the icons are shrunk. Cross fit: the container's frame across the bar is its reported
# box, its members fit inside it and are scaled. Creation: the member plan carries reduced
# widths and the members draw within the reported footprint along the bar. With the members
# laid out at the full item size both fail; with both variables set the creation probe runs.
vorlane_probe_test(NAME GroupCrossFit STAGE simulated STATUS 0
  FINAL "OK GROUP-CROSS-FIT-1 pressureIsReal=true memberScaled=true reportedCross="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)? containerFrameCross=-?[0-9]+([.][0-9]+)? maxMemberCross=-?[0-9]+([.][0-9]+)? frameMatchesReported=true membersFitFrame=true memberViews=-?[0-9]+([.][0-9]+)?"
  VARIABLES VORLANE_PROBE_GROUP_CROSS_FIT=)
vorlane_probe_test(NAME GroupCrossFitMembersAtFullSize STAGE simulated STATUS 1
  FINAL "FAIL GROUP-CROSS-FIT-1 pressureIsReal=true memberScaled=false"
  FINAL_TAIL " reportedCross=-?[0-9]+([.][0-9]+)? containerFrameCross=-?[0-9]+([.][0-9]+)? maxMemberCross=-?[0-9]+([.][0-9]+)? frameMatchesReported=true membersFitFrame=true memberViews=-?[0-9]+([.][0-9]+)?"
  PLANT group-members-at-full-item-size
  VARIABLES VORLANE_PROBE_GROUP_CROSS_FIT=)
vorlane_probe_test(NAME GroupCreatePressure STAGE simulated STATUS 0
  FINAL "OK GROUP-CREATE-PRESSURE-1 pressureIsReal=true planScales="
  FINAL_TAIL ".-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?. containerMain=-?[0-9]+([.][0-9]+)? summedMemberMains=-?[0-9]+([.][0-9]+)? memberSpan=-?[0-9]+([.][0-9]+)? membersTrackPressure=true footprintAgrees=true memberViews=-?[0-9]+([.][0-9]+)?"
  VARIABLES VORLANE_PROBE_GROUP_CREATE_PRESSURE=)
# At full size the plan's members are the seed's item size, 40 pt.
vorlane_probe_test(NAME GroupCreatePressureMembersAtFullSize STAGE simulated STATUS 1
  FINAL "FAIL GROUP-CREATE-PRESSURE-1 pressureIsReal=true planScales=[40.0, 40.0]"
  FINAL_TAIL " containerMain=-?[0-9]+([.][0-9]+)? summedMemberMains=-?[0-9]+([.][0-9]+)? memberSpan=-?[0-9]+([.][0-9]+)? membersTrackPressure=false footprintAgrees=false memberViews=-?[0-9]+([.][0-9]+)?"
  PLANT group-members-at-full-item-size
  VARIABLES VORLANE_PROBE_GROUP_CREATE_PRESSURE=)
vorlane_probe_test(NAME GroupCreatePressureBeforeCrossFit STAGE simulated STATUS 0
  FINAL "OK GROUP-CREATE-PRESSURE-1 "
  FINAL_TAIL "pressureIsReal=true planScales=.-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?. containerMain=-?[0-9]+([.][0-9]+)? summedMemberMains=-?[0-9]+([.][0-9]+)? memberSpan=-?[0-9]+([.][0-9]+)? membersTrackPressure=true footprintAgrees=true memberViews=-?[0-9]+([.][0-9]+)?"
  VARIABLES VORLANE_PROBE_GROUP_CREATE_PRESSURE= VORLANE_PROBE_GROUP_CROSS_FIT=1)

# The one-member group outline probe: a user group of two file manager windows on a fixture bar
# draws one outlined container; with one window gone the survivor draws plain, no container
# draws and the record stays as made; with the window back the same record fuses again, its pin
# kept and the outline back. With a group dissolved at one member the record check fails, and
# the run ends when no container comes back.
vorlane_probe_test(NAME GroupSingleMemberOutline STAGE simulated STATUS 0
  FINAL "OK GROUP-SINGLE-MEMBER-OUTLINE outline draws at two members, never at one, and re-fuse preserves the record and its placement"
  VARIABLES VORLANE_PROBE_GROUP_SINGLE_MEMBER_OUTLINE=)
vorlane_probe_test(NAME GroupSingleMemberOutlineLoneMemberDissolves STAGE simulated STATUS 1
  FINAL "FAIL GROUP-SINGLE-MEMBER-OUTLINE-3 no container view after restoring the second member"
  PLANT user-group-lone-member-dissolves
  LINE "PROBE GROUP-SINGLE-MEMBER-OUTLINE-2 (the record survives untouched): FAIL"
  VARIABLES VORLANE_PROBE_GROUP_SINGLE_MEMBER_OUTLINE=1)
# The group surface picker probe: the unset, solid and off surfaces drawn through the group
# surface look, written as pictures and read back (an outline only, the group's own fill,
# neither). With the solid surface drawn without its fill the solid case fails; with the
# pictures' folder missing every picture's write fails, and so does the run, naming none; a
# relative folder is refused before anything is drawn.
vorlane_probe_test(NAME GroupSurfacePicker STAGE simulated STATUS 0
  FINAL "OK GROUP-SURFACE-PICKER-RENDER wrote=3/3 paths=/"
  FINAL_TAIL "[^ ,\"]*,/[^ ,\"]*,/[^ ,\"]*"
  VARIABLES VORLANE_PROBE_GROUP_SURFACE_PICKER=)
vorlane_probe_test(NAME GroupSurfacePickerSolidWithoutFill STAGE simulated STATUS 1
  FINAL "FAIL GROUP-SURFACE-PICKER-RENDER wrote=3/3 paths=/"
  FINAL_TAIL "[^ ,\"]*,/[^ ,\"]*,/[^ ,\"]* failed=group-surface-solid-draws-its-own-fill"
  PLANT group-surface-solid-drops-fill
  LINE "PROBE group-surface-solid-draws-its-own-fill: FAIL (edge=31,31,31 interior=31,31,31 want=217,64,89)"
  VARIABLES VORLANE_PROBE_GROUP_SURFACE_PICKER=1)
vorlane_probe_test(NAME GroupSurfacePickerMissingFolder STAGE simulated STATUS 1
  FINAL "FAIL GROUP-SURFACE-PICKER-RENDER wrote=0/3 paths="
  VARIABLES VORLANE_PROBE_GROUP_SURFACE_PICKER=
  VORLANE_PROBE_GROUP_SURFACE_PICKER_DIR=${CMAKE_CURRENT_BINARY_DIR}/no-such-group-surface-folder)
# The grouping switch probe: grouping on over two windows of one application shows their group's
# view, grouping off leaves only the windows. Its bar starts grouped (the seed with grouping by
# application on), so the switch off is the one that must reach the views. With a view found
# again by its place in the bar alone, the flat bar's first two views keep the identities of the
# grouped bar's two (the group and the trash) and only the third is made anew.
vorlane_probe_test(NAME GroupingSwitch STAGE simulated STATUS 0
  FINAL "OK GROUP-SWITCH-1 groupedPrecondition=true staleGroupViewAfterFlatSwitch=false flatIdentities=[\"probe.drag.a\", \"probe.drag.b\", \"type:trash\"]"
  VARIANT grouped-windows
  VARIABLES VORLANE_PROBE_GROUPING_SWITCH=)
vorlane_probe_test(NAME GroupingSwitchViewReusedByPosition STAGE simulated STATUS 1
  FINAL "FAIL GROUP-SWITCH-1 groupedPrecondition=true staleGroupViewAfterFlatSwitch=true flatIdentities=[\"group:app:app.vorlane.probe.grouping\", \"type:trash\", \"type:trash\"]"
  PLANT render-view-reused-by-position VARIANT grouped-windows
  LINE "FAIL GROUP-SWITCH-1 groupedPrecondition=true staleGroupViewAfterFlatSwitch=true flatIdentities=[\"group:app:app.vorlane.probe.grouping\", \"type:trash\", \"type:trash\"]"
  VARIABLES VORLANE_PROBE_GROUPING_SWITCH=)

# The fold click probe: 176 windows on the 1440-point screen, the item cap on; a click on the
# fold host's second visible member raises exactly that member's window. With the member hit
# test answering a group's first member, the click raises the wrong window.
vorlane_probe_test(NAME FoldClick STAGE simulated STATUS 0
  FINAL "OK FOLD-CLICK-1 roster=176 foldedRun="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)? host=probe[.]drag[.]fold105 clicked=probe[.]drag[.]fold106 raised=.probe[.]drag[.]fold106."
  VARIABLES VORLANE_PROBE_FOLD_CLICK=)
vorlane_probe_test(NAME FoldClickRaisesFirstMember STAGE simulated STATUS 1
  FINAL "FAIL FOLD-CLICK-1 roster=176 foldedRun="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)? host=probe[.]drag[.]fold105 clicked=probe[.]drag[.]fold106 raised=.probe[.]drag[.]fold105."
  PLANT input-router-member-hit-takes-first
  LINE "FAIL FOLD-CLICK-1 roster=176 foldedRun=169 host=probe.drag.fold105 clicked=probe.drag.fold106 raised=[probe.drag.fold105]"
  VARIABLES VORLANE_PROBE_FOLD_CLICK=)
# The hover commit count probe holds a drag still over its three-window bar: a file drag over
# the middle item (its drop-gap layout counted) and a drag of the first item to the far end of
# the last (its draft counted). Each commits while it settles and never during the eight still
# moves, the placed frames stay put and the draft stands at the end; how often it commits while
# settling is the bar's own business, so only its being above zero is pinned. Each leg's fault
# makes a still drag flicker: the preview taken down and drawn again, the draft put back to its
# seed and applied again.
vorlane_probe_test(NAME HoverCommitShift STAGE simulated STATUS 0
  FINAL "OK HOVER-COMMIT-SHIFT sweep=8 sweepCommits=0 settleCommits="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)? geometryStill=true placed=-?[0-9]+([.][0-9]+)?"
  PATTERN "OK HOVER-COMMIT-SHIFT sweep=8 sweepCommits=0 settleCommits=[1-9][0-9]* geometryStill=true placed=[0-9]+"
  VARIABLES VORLANE_PROBE_HOVER_COMMIT=HOVER-COMMIT-SHIFT)
vorlane_probe_test(NAME HoverCommitShiftStillPreviewTakenDown STAGE simulated STATUS 1
  FINAL "FAIL HOVER-COMMIT-SHIFT sweep=8 sweepCommits=8 "
  FINAL_TAIL "settleCommits=-?[0-9]+([.][0-9]+)? geometryStill=true placed=-?[0-9]+([.][0-9]+)?"
  PLANT drop-gap-preview-taken-down-when-still
  LINE "PROBE hover-commit-still-sweep: FAIL (sweepCommits=8)"
  VARIABLES VORLANE_PROBE_HOVER_COMMIT=HOVER-COMMIT-SHIFT)
vorlane_probe_test(NAME HoverCommitDraft STAGE simulated STATUS 0
  FINAL "OK HOVER-COMMIT-DRAFT sweep=8 sweepCommits=0 settleCommits="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)? geometryStill=true draftInstalled=true placed=-?[0-9]+([.][0-9]+)?"
  PATTERN "OK HOVER-COMMIT-DRAFT sweep=8 sweepCommits=0 settleCommits=[1-9][0-9]* geometryStill=true draftInstalled=true placed=[0-9]+"
  VARIABLES VORLANE_PROBE_HOVER_COMMIT=HOVER-COMMIT-DRAFT)
vorlane_probe_test(NAME HoverCommitDraftStillDraftPutBack STAGE simulated STATUS 1
  FINAL "FAIL HOVER-COMMIT-DRAFT sweep=8 sweepCommits=8 "
  FINAL_TAIL "settleCommits=-?[0-9]+([.][0-9]+)? geometryStill=true draftInstalled=true placed=-?[0-9]+([.][0-9]+)?"
  PLANT drag-draft-put-back-when-still
  LINE "PROBE hover-commit-still-sweep: FAIL (sweepCommits=8)"
  VARIABLES VORLANE_PROBE_HOVER_COMMIT=HOVER-COMMIT-DRAFT)
# The damaged history rebuild check: a real retained version and a file named like one but
# holding plain text, side by side in a scratch History folder; the rebuilt index keeps the real
# one only, with the debug log off or on (on, the rebuild logs the file it dropped). With the
# rebuild planted to list undecodable files it counts both.
vorlane_probe_test(NAME HistoryDamagedLog STAGE simulated STATUS 0
  FINAL "OK"
  LINE "rebuilt-entry-count=1"
  VARIABLES VORLANE_PROBE_HISTORY_DAMAGED_LOG=)
vorlane_probe_test(NAME HistoryDamagedLogWithDebugLog STAGE simulated STATUS 0
  FINAL "OK"
  LINE "rebuilt-entry-count=1"
  VARIABLES VORLANE_PROBE_HISTORY_DAMAGED_LOG= VORLANE_DEBUG=1)
vorlane_probe_test(NAME HistoryDamagedLogRebuildKeepsJunk STAGE simulated STATUS 1
  FINAL "FAIL: expected exactly the one real sibling to survive, got 2"
  PLANT history-rebuild-keeps-undecodable
  LINE "rebuilt-entry-count=2"
  VARIABLES VORLANE_PROBE_HISTORY_DAMAGED_LOG=1)
# The step header wiring check, against a recorder before any bar or store is made: each click
# reaches the undo stack or the retained versions as the header's state says, the commit pair
# shows only while a version is previewed, and the unavailable state is drawn dimmed (its picture
# goes to the evidence folder). With the header planted to ignore the undo stack, the step back
# that both reaches could take goes to the versions.
vorlane_probe_test(NAME HistoryStepWiring STAGE simulated STATUS 0
  FINAL "OK HISTORY-STEP-WIRING session-undo first, the second reach once exhausted, the commit pair visible only while open, and the unavailable state drawn dimmed; image="
  FINAL_TAIL "/[^ ,\"]*"
  VARIABLES VORLANE_PROBE_HISTORY_STEP_WIRING=)
vorlane_probe_test(NAME HistoryStepWiringIgnoresUndoReach STAGE simulated STATUS 1
  FINAL "FAIL HISTORY-STEP-WIRING failed: wiring-session-undo-wins-when-available"
  PLANT step-header-ignores-undo-reach
  LINE "PROBE wiring-session-undo-wins-when-available: FAIL (session=0 history=2)"
  VARIABLES VORLANE_PROBE_HISTORY_STEP_WIRING=1)
vorlane_probe_test(NAME HistoryStepWiringEvidenceFolder STAGE simulated STATUS 0
  FINAL "OK HISTORY-STEP-WIRING session-undo first, the second reach once exhausted, the commit pair visible only while open, and the unavailable state drawn dimmed; image="
  FINAL_TAIL "/[^ ,\"]*"
  VARIABLES VORLANE_PROBE_HISTORY_STEP_WIRING= VORLANE_PROBE_HISTORY_STEP_WIRING_DIR=@STORE@/wiring-evidence)
# The history step scrub probe, on a fixture bar with its own settings window and an empty
# settings undo stack: the header's back and forward walk three retained versions, stop at either
# end, preview without writing the configuration file, Apply writes it and keeps the bar state,
# Cancel goes back to what was live. With back left enabled at the oldest version, its own
# criterion fails. The history step list sync probe: a row chosen in the History list and a step
# of the header share one preview, and the list's Apply commits what is live; with the list's
# Apply committing the row it chose itself, both Apply criteria fail.
vorlane_probe_test(NAME HistoryStepScrub STAGE simulated STATUS 0
  FINAL "OK HISTORY-STEP-SCRUB the header's second reach steps, previews, applies, and reverts over the shared seam, config only, with the commit pair showing only while open"
  VARIABLES VORLANE_PROBE_HISTORY_STEP_SCRUB=)
vorlane_probe_test(NAME HistoryStepScrubBackAtOldest STAGE simulated STATUS 1
  FINAL "FAIL HISTORY-STEP-SCRUB failed: history-step-scrub-back-unavailable-at-oldest"
  PLANT history-step-back-enabled-at-oldest
  LINE "PROBE history-step-scrub-back-unavailable-at-oldest: FAIL"
  VARIABLES VORLANE_PROBE_HISTORY_STEP_SCRUB=1)
vorlane_probe_test(NAME HistoryStepListSync STAGE simulated STATUS 0
  FINAL "OK HISTORY-STEP-LIST-DESYNC a List row select and a header step on the same destination stay one shared preview: the header's display follows the List's own selection, and the List's own Apply commits what is actually live, never a stale local row"
  VARIABLES VORLANE_PROBE_HISTORY_STEP_LIST_DESYNC=)
# The probe mints the older version at item size 32 and the newer at 44; the list's own Apply
# planted to commit the row it had selected leaves the newer one live, 44.0.
vorlane_probe_test(NAME HistoryStepListSyncApplyOwnRow STAGE simulated STATUS 1
  FINAL "FAIL HISTORY-STEP-LIST-DESYNC failed: history-step-list-desync-list-apply-commits-the-live-entry, history-step-list-desync-list-apply-never-commits-the-stale-row"
  PLANT history-list-apply-commits-own-row
  LINE "PROBE history-step-list-desync-list-apply-never-commits-the-stale-row: FAIL (the List's own Apply must never commit the row it had selected before the header moved: newer=44.0 got=44.0)"
  VARIABLES VORLANE_PROBE_HISTORY_STEP_LIST_DESYNC=1)
# The store isolation probe: seven children of the program itself, each a real probe launch
# with the environment this launch had before its isolation, each bounded, then the negative
# control with the isolation switched off in-process. The no-override probe its genuine dispatch
# starts runs to its verdict over the shared seed, whose configuration carries none of the ten
# override entries that probe's fixture criterion asks for, so it ends with status 1; every
# byte-identical criterion and the negative control hold. With the isolation switched off
# for every launch, the children write through to the real stores and the rows fail; that entry
# keeps its real data folder outside the lane's home, so the lane's own guard of the home does
# not stand in for the probe's.
vorlane_probe_test(NAME StoreIsolation STAGE simulated STATUS 0 TIMEOUT 900
  FINAL "OK STORE-ISOLATION the router protects the developer's real files across a genuine dispatch, and a stubbed-off redirect is shown losing that protection"
  LINE "PROBE a-genuine-probe-dispatch-ran-to-completion: OK (exit=1)"
  VARIABLES VORLANE_PROBE_STORE_ISOLATION=)
vorlane_probe_test(NAME StoreIsolationSwitchedOff STAGE simulated STATUS 1 TIMEOUT 900
  FINAL "FAIL STORE-ISOLATION failed: focus-live-apply-leaves-the-developers-real-history-byte-identical, settings-undo-live-persistence-leaves-the-developers-real-state-byte-identical, settings-undo-live-persistence-leaves-the-developers-real-history-byte-identical, the-negative-control-itself-wrote-nothing"
  PLANT probe-store-isolation-off
  LINE "PROBE settings-undo-live-persistence-leaves-the-developers-real-state-byte-identical: FAIL"
  VARIABLES VORLANE_PROBE_STORE_ISOLATION=1 XDG_DATA_HOME=@STORE@/../real-data)

# The legacy pin import probe, over a bar with no windows launched twice on one scratch file:
# the launch root's configuration (the shared fixture with its two sources in the lockfile, so
# an import accepts it) stored at this build's placement marker, imported claiming a newer one
# that lands as it came, then healed by the next launch to this build's marker without the
# section order; with the walk keeping the order, the healed file still carries it.
vorlane_probe_test(NAME ImportLegacyPin STAGE simulated STATUS 0 VARIANT legacy-pin
  FINAL "OK IMPORT-LEGACY-PIN importResult=imported(warnings=0) liveMarkerBeforeImport=Optional(1) landedMarker=Optional(3) landedOrderPresent=true healedMarker=Optional(1) healedOrderPresent=Optional(false)"
  VARIABLES VORLANE_PROBE_IMPORT_LEGACY_PIN=)
vorlane_probe_test(NAME ImportLegacyPinWalkKeepsOrder STAGE simulated STATUS 1 VARIANT legacy-pin
  FINAL "FAIL IMPORT-LEGACY-PIN importResult=imported(warnings=0) liveMarkerBeforeImport=Optional(1) landedMarker=Optional(3) landedOrderPresent=true healedMarker=Optional(1) healedOrderPresent=Optional(true)"
  PLANT placement-walk-keeps-section-order
  VARIABLES VORLANE_PROBE_IMPORT_LEGACY_PIN=1)
# The history apply live probe beside the running bar, over a scratch configuration and History
# folder: previews, a reselect, a revert, commits, an unchanged commit and an overlapping preview
# and commit through the preset coordinator, on the simulated desktop and on the live one; with a
# commit that keeps a second version it fails on the commit's count.
vorlane_probe_test(NAME HistoryApplyLive STAGE simulated STATUS 0
  FINAL "HISTORY APPLY LIVE PROBE: OK"
  VARIABLES VORLANE_PROBE_HISTORY_APPLY_LIVE=)
vorlane_probe_test(NAME HistoryApplyLiveCommitMintsTwice STAGE simulated STATUS 1
  FINAL "HISTORY APPLY LIVE PROBE: FAIL (history-apply-live-commit-mints-exactly-one-entry, history-apply-live-commit-dedupes-unchanged-target, history-apply-live-overlapping-calls-mint-at-most-once)"
  PLANT history-commit-mints-twice
  LINE "PROBE history-apply-live-commit-mints-exactly-one-entry: FAIL (count=4)"
  VARIABLES VORLANE_PROBE_HISTORY_APPLY_LIVE=1)
vorlane_probe_test(NAME HistoryApplyLiveLive STAGE live STATUS 0
  FINAL "HISTORY APPLY LIVE PROBE: OK"
  VARIABLES VORLANE_PROBE_HISTORY_APPLY_LIVE=1)
# The history minting live probe beside the running bar, over a scratch configuration and
# History folder: a burst of shortcut edits, one edit after a settled gap and the import of the
# newest version's file, on the simulated desktop and on the live one; with a version kept after
# every write it fails on the burst.
vorlane_probe_test(NAME HistoryMintingLive STAGE simulated STATUS 0
  FINAL "HISTORY SNAPSHOT LIVE PROBE: OK"
  VARIABLES VORLANE_PROBE_HISTORY_LIVE=)
vorlane_probe_test(NAME HistoryMintingLiveMintPerWrite STAGE simulated STATUS 1
  FINAL "HISTORY SNAPSHOT LIVE PROBE: FAIL (history-live-burst-mints-one-snapshot, history-live-settled-gap-mints-a-second-snapshot)"
  PLANT history-mint-per-write
  LINE "PROBE history-live-burst-mints-one-snapshot: FAIL (count=4)"
  VARIABLES VORLANE_PROBE_HISTORY_LIVE=1)
vorlane_probe_test(NAME HistoryMintingLiveLive STAGE live STATUS 0
  FINAL "HISTORY SNAPSHOT LIVE PROBE: OK"
  VARIABLES VORLANE_PROBE_HISTORY_LIVE=1)
# The History page live probe, beside a normal start: two versions minted into a scratch
# History folder and listed, row previews that write nothing, Apply keeping the previewed one
# and minting one more, the user groups unchanged, and a list let go with another version
# previewed reverting it; the stores the launch used keep their bytes. A list that leaves its
# preview open when it goes fails the release criterion. Both probes start from a stored
# configuration the launch can read (the shared fixture's lacks the sources' lockfile entries,
# so a launch sets it aside and starts from the shipped one).
vorlane_probe_test(NAME HistoryPageLive STAGE simulated STATUS 0
  FINAL "HISTORY PAGE LIVE PROBE: OK" VARIANT readable-config
  VARIABLES VORLANE_PROBE_HISTORY_PAGE=)
# Entry A is the readable configuration's item size, 40, applied; entry B the Dock preset's, 44,
# previewed; a released list that keeps its preview leaves 44 live.
vorlane_probe_test(NAME HistoryPageLiveReleaseKeepsPreview STAGE simulated STATUS 1
  FINAL "HISTORY PAGE LIVE PROBE: FAIL (history-page-ac6-deinit-with-no-apply-or-cancel-reverts)"
  VARIANT readable-config PLANT history-list-release-keeps-preview
  LINE "PROBE history-page-ac6-deinit-with-no-apply-or-cancel-reverts: FAIL (applied=40.0 previewed=44.0 afterRelease=44.0)"
  VARIABLES VORLANE_PROBE_HISTORY_PAGE=1)
vorlane_probe_test(NAME HistoryPageLiveLive STAGE live STATUS 0
  FINAL "HISTORY PAGE LIVE PROBE: OK" VARIANT readable-config
  VARIABLES VORLANE_PROBE_HISTORY_PAGE=1)

# The legacy history version probe, beside a normal start: a version of the older format
# written into a scratch History folder lists with its format, previews with the old reveal
# delay read into the new key and the roundness reported as dropped under the shipped label,
# keeps its bytes, imports (after the preview is reverted) to the configuration the preview
# showed, and its revert clears the report. A decoder that ignores the old key fails the
# renamed-key criterion.
vorlane_probe_test(NAME HistoryLegacyApply STAGE simulated STATUS 0
  FINAL "HISTORY LEGACY APPLY PROBE: OK" VARIANT readable-config
  VARIABLES VORLANE_PROBE_HISTORY_LEGACY_APPLY=)
# The legacy version carries its reveal delay only under the old key, 1.75 s; a decoder that
# ignores that key falls back to the default delay, 0.5 s.
vorlane_probe_test(NAME HistoryLegacyApplyDwellIgnored STAGE simulated STATUS 1
  FINAL "HISTORY LEGACY APPLY PROBE: FAIL (history-legacy-apply-preview-carries-the-renamed-key-value, history-legacy-apply-the-two-reaches-agree)"
  VARIANT readable-config PLANT chrome-legacy-reveal-dwell-ignored
  LINE "PROBE history-legacy-apply-preview-carries-the-renamed-key-value: FAIL (revealDebounce=0.5)"
  VARIABLES VORLANE_PROBE_HISTORY_LEGACY_APPLY=1)
vorlane_probe_test(NAME HistoryLegacyApplyLive STAGE live STATUS 0
  FINAL "HISTORY LEGACY APPLY PROBE: OK" VARIANT readable-config
  VARIABLES VORLANE_PROBE_HISTORY_LEGACY_APPLY=1)
# The quit flush probes. The race, on two fixture bars in turn over one scratch store: a write
# right after an apply it does not await misses the corner roundness the apply asks for, and a
# write after awaiting the pending apply keeps it. Terminate-later, beside a normal start: an
# apply, then SIGTERM to the program itself, which the shell answers through its terminate-later
# path; at the will-terminate moment the stored configuration holds the applied value. With the
# shutdown's flush planted to write without awaiting the apply, it holds the value from before;
# with the apply planted to leave no pending task to wait for, the race's awaited write misses
# too, and so does the quit's.
# The targets are the probe's own corner roundness values, 0.3 and 0.6; a write that does not
# wait for the apply stores the roundness the bar started with, 1.0 (the seed's and the default).
vorlane_probe_test(NAME QuitFlushRace STAGE simulated STATUS 0
  FINAL "OK QUIT-FLUSH-RACE unawaited flush: target=0.3 got=Optional(1.0) (raced=true); awaited flush: target=0.6 got=Optional(0.6) (survived=true)"
  VARIABLES VORLANE_PROBE_QUIT_FLUSH_RACE=)
vorlane_probe_test(NAME QuitFlushRaceApplyLeavesNoPendingTask STATUS 1 STAGE simulated
  FINAL "FAIL QUIT-FLUSH-RACE unawaited flush: target=0.3 got=Optional(1.0) (raced=true); awaited flush: target=0.6 got=Optional(1.0) (survived=false)"
  PLANT apply-leaves-no-pending-task
  VARIABLES VORLANE_PROBE_QUIT_FLUSH_RACE=1)
vorlane_probe_test(NAME QuitTerminateLater STAGE simulated STATUS 0
  FINAL "OK QUIT-TERMINATE-LATER quit completed in "
  FINAL_TAIL "-?[0-9]+([.][0-9]+)?s; targed=-?[0-9]+([.][0-9]+)? got=Optional[(]-?[0-9]+([.][0-9]+)?[)] [(]survived=true[)]"
  VARIABLES VORLANE_PROBE_QUIT_TERMINATE_LATER=)
vorlane_probe_test(NAME QuitTerminateLaterFlushSkipsApply STAGE simulated STATUS 1
  FINAL "FAIL QUIT-TERMINATE-LATER quit completed in "
  FINAL_TAIL "-?[0-9]+([.][0-9]+)?s; targed=-?[0-9]+([.][0-9]+)? got=Optional[(]-?[0-9]+([.][0-9]+)?[)] [(]survived=false[)]"
  PLANT shutdown-flush-skips-pending-apply
  VARIABLES VORLANE_PROBE_QUIT_TERMINATE_LATER=1)
vorlane_probe_test(NAME QuitTerminateLaterApplyLeavesNoPendingTask STAGE simulated STATUS 1
  FINAL "FAIL QUIT-TERMINATE-LATER quit completed in "
  FINAL_TAIL "-?[0-9]+([.][0-9]+)?s; targed=-?[0-9]+([.][0-9]+)? got=Optional[(]-?[0-9]+([.][0-9]+)?[)] [(]survived=false[)]"
  PLANT apply-leaves-no-pending-task
  VARIABLES VORLANE_PROBE_QUIT_TERMINATE_LATER=1)
vorlane_probe_test(NAME QuitTerminateLaterLive STAGE live STATUS 0
  FINAL "OK QUIT-TERMINATE-LATER quit completed in "
  FINAL_TAIL "-?[0-9]+([.][0-9]+)?s; targed=-?[0-9]+([.][0-9]+)? got=Optional[(]-?[0-9]+([.][0-9]+)?[)] [(]survived=true[)]"
  VARIABLES VORLANE_PROBE_QUIT_TERMINATE_LATER=)

# The segment division persistence probe: a write leg and a read leg, each a launch of its own,
# handing over through the one scratch preset VORLANE_CONFIG_OVERRIDE_PATH names (seeded by the
# variant). A style other than the default must come back; an unknown token comes back as written
# and resolves to fit; a preset that never held the setting resolves to fit. An empty token and a
# launch without the variable (every probe launch redirects its store, so redirection alone is no
# hand-over) are refused. With the export planted to drop the extension settings, the read finds
# nothing stored.
set(segment_division_preset VORLANE_CONFIG_OVERRIDE_PATH=@STORE@/segment-division.vorlanepreset)
vorlane_probe_test(NAME SegmentDivisionWrite STAGE simulated STATUS 0 VARIANT segment-division
  FINAL "OK SEGMENT-DIVISION-WRITE wrote division=places bytes="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)? to /[^ ,\"]*"
  VARIABLES VORLANE_PROBE_SEGMENT_DIVISION_WRITE=places ${segment_division_preset})
# With the preset's write refused, the write leg fails.
vorlane_probe_test(NAME SegmentDivisionWriteRefused STAGE simulated STATUS 1
  VARIANT segment-division
  FINAL "FAIL SEGMENT-DIVISION-WRITE wrote division=places bytes="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)? to /[^ ,\"]*"
  PLANT storage-write-refused:segment-division.vorlanepreset
  VARIABLES VORLANE_PROBE_SEGMENT_DIVISION_WRITE=places ${segment_division_preset})
vorlane_probe_test(NAME SegmentDivisionPlaces STAGE simulated STATUS 0 VARIANT segment-division
  FINAL "OK SEGMENT-DIVISION-READ stored=places resolved=places expected=places"
  PRELAUNCH VORLANE_PROBE_SEGMENT_DIVISION_WRITE=places ${segment_division_preset}
  VARIABLES VORLANE_PROBE_SEGMENT_DIVISION_READ=places ${segment_division_preset})
vorlane_probe_test(NAME SegmentDivisionShare STAGE simulated STATUS 0 VARIANT segment-division
  FINAL "OK SEGMENT-DIVISION-READ stored=share resolved=share expected=share"
  PRELAUNCH VORLANE_PROBE_SEGMENT_DIVISION_WRITE=share ${segment_division_preset}
  VARIABLES VORLANE_PROBE_SEGMENT_DIVISION_READ=share ${segment_division_preset})
vorlane_probe_test(NAME SegmentDivisionUnknownToken STAGE simulated STATUS 0
  VARIANT segment-division
  FINAL "OK SEGMENT-DIVISION-READ stored=halves resolved=fit expected=fit"
  PRELAUNCH VORLANE_PROBE_SEGMENT_DIVISION_WRITE=halves ${segment_division_preset}
  VARIABLES VORLANE_PROBE_SEGMENT_DIVISION_READ=fit ${segment_division_preset})
vorlane_probe_test(NAME SegmentDivisionNeverWritten STAGE simulated STATUS 0
  VARIANT segment-division
  FINAL "OK SEGMENT-DIVISION-READ stored=nil resolved=fit expected=fit"
  VARIABLES VORLANE_PROBE_SEGMENT_DIVISION_READ=fit ${segment_division_preset})
vorlane_probe_test(NAME SegmentDivisionEmptyToken STAGE simulated STATUS 2
  VARIANT segment-division
  FINAL "UNMEASURED SEGMENT-DIVISION-WRITE no division token supplied"
  VARIABLES VORLANE_PROBE_SEGMENT_DIVISION_WRITE= ${segment_division_preset})
vorlane_probe_test(NAME SegmentDivisionWriteVoid STAGE simulated STATUS 2
  FINAL "UNMEASURED SEGMENT-DIVISION-WRITE VOID: the launch carries no VORLANE_CONFIG_OVERRIDE_PATH, so a driven write would land in the developer's own preset"
  VARIABLES VORLANE_PROBE_SEGMENT_DIVISION_WRITE=places)
vorlane_probe_test(NAME SegmentDivisionReadVoid STAGE simulated STATUS 2
  FINAL "UNMEASURED SEGMENT-DIVISION-READ VOID: the launch carries no VORLANE_CONFIG_OVERRIDE_PATH, so a driven read would land in the developer's own preset"
  VARIABLES VORLANE_PROBE_SEGMENT_DIVISION_READ=places)
vorlane_probe_test(NAME SegmentDivisionExportDropsSettings STAGE simulated STATUS 1
  VARIANT segment-division
  FINAL "FAIL SEGMENT-DIVISION-READ stored=nil resolved=fit expected=places"
  PLANT preset-export-drops-extension-settings
  PRELAUNCH VORLANE_PROBE_SEGMENT_DIVISION_WRITE=places ${segment_division_preset}
  VARIABLES VORLANE_PROBE_SEGMENT_DIVISION_READ=places ${segment_division_preset})

# The extension inventory: the Extensions page declares its installed list first, and the list
# drawn off screen shows one table row per extension the controller's model holds; its picture
# goes to the named folder. With the catalogue losing a row, the counts differ. The picture is the
# list at its fitting size, which its rows' text decides: only a drawn, non-empty size is pinned.
set(extensions_inventory_evidence ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/extensions-inventory)
file(MAKE_DIRECTORY ${extensions_inventory_evidence})
vorlane_probe_test(NAME ExtensionsInventory STAGE simulated STATUS 0 FINAL "INVENTORY PROBE: OK"
  PATTERN "INVENTORY: image=${extensions_inventory_evidence}/extensions-inventory[.]png size=[1-9][0-9]*x[1-9][0-9]*"
  VARIABLES VORLANE_PROBE_EXTENSIONS_INVENTORY=
  VORLANE_PROBE_EXTENSIONS_INVENTORY_DIR=${extensions_inventory_evidence})
vorlane_probe_test(NAME ExtensionsInventoryCatalogueDropsARow STAGE simulated STATUS 1
  FINAL "INVENTORY PROBE: FAIL"
  PLANT settings-list-drops-an-extension-row
  VARIABLES VORLANE_PROBE_EXTENSIONS_INVENTORY=1)
# The launcher-only row probe: item menus built for the running Fixture Player and Fixture Studio
# over their staged menu bars carry neither one's launcher-only desktop action (Recently Played,
# Welcome to Fixture Studio), with the entries switched on in the scratch store first. With every
# desktop action added, found on the menu bar or not, both rows fail. A menu bar that cannot be
# read, or no fixture running, measures nothing; over the staged menu bars both measure (MEASURED).
vorlane_probe_test(NAME DockOnlyRowSurface STAGE simulated STATUS 0 MEASURED
  FINAL "OK DOCK-ONLY-ROW-SURFACE every driven fixture held; unmeasured: "
  LINE "PROBE fixture-studio-dock-only-row-absent: OK (item menu carries 2 title(s) at every depth)"
  VARIABLES VORLANE_PROBE_DOCK_ONLY_ROW_SURFACE=
  VORLANE_DESKTOP_STAGE=${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/stages/dock-only-rows.json)
vorlane_probe_test(NAME DockOnlyRowSurfaceUnmatchedRowsShown STAGE simulated STATUS 1
  FINAL "FAIL DOCK-ONLY-ROW-SURFACE failed: fixture-player-dock-only-row-absent, fixture-studio-dock-only-row-absent"
  PLANT dock-menu-unmatched-rows-shown
  LINE "PROBE fixture-studio-dock-only-row-absent: FAIL (item menu carries 3 title(s) at every depth)"
  VARIABLES VORLANE_PROBE_DOCK_ONLY_ROW_SURFACE=1
  VORLANE_DESKTOP_STAGE=${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/stages/dock-only-rows.json)
vorlane_probe_test(NAME DockOnlyRowSurfaceMenuBarUnreadable STAGE simulated STATUS 2
  FINAL "UNMEASURED DOCK-ONLY-ROW-SURFACE unmeasured=fixture-player-dock-only-row-absent,fixture-studio-dock-only-row-absent reason=no criterion was measured"
  LINE "PROBE fixture-player-dock-only-row-absent: UNMEASURED (Fixture Player's menu bar could not be read)"
  VARIABLES VORLANE_PROBE_DOCK_ONLY_ROW_SURFACE=1
  VORLANE_DESKTOP_STAGE=${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/stages/dock-only-rows-unreadable.json)
vorlane_probe_test(NAME DockOnlyRowSurfaceNoFixtureRunning STAGE simulated STATUS 2
  FINAL "UNMEASURED DOCK-ONLY-ROW-SURFACE unmeasured=fixture-player-dock-only-row-absent,fixture-studio-dock-only-row-absent reason=no criterion was measured"
  LINE "PROBE fixture-studio-dock-only-row-absent: UNMEASURED (Fixture Studio is not running on this machine)"
  VARIABLES VORLANE_PROBE_DOCK_ONLY_ROW_SURFACE=1)
# The desktop checks of full screen, the system dock, the window list and desktop changes. Full
# screen here is a state of one window, not a desktop of its own, and there is no system dock or
# desktop-swipe gesture stream: those checks end UNMEASURED with status 2 before they spawn or
# read anything, and so do the stage commands that would put a window into a full-screen desktop
# and take it out again ("enter", "exit"), which never signal the pid they are given.
vorlane_probe_test(NAME FullscreenNoSpaceForAWindow STAGE simulated STATUS 2
  FINAL "UNMEASURED FULLSCREEN unmeasured=every-leg reason=this window server makes no Space for a full-screen window"
  VARIABLES VORLANE_PROBE_FULLSCREEN=1)
vorlane_probe_test(NAME DockFullscreenNoSystemDock STAGE simulated STATUS 2
  FINAL "UNMEASURED DOCK-FULLSCREEN unmeasured=every-leg reason=this desktop has no system dock"
  VARIABLES VORLANE_PROBE_DOCK_FULLSCREEN=1)
vorlane_probe_test(NAME DockMultiFullscreenNoSystemDock STAGE simulated STATUS 2
  FINAL "UNMEASURED DOCK-MULTI-FULLSCREEN unmeasured=every-leg reason=this desktop has no system dock"
  VARIABLES VORLANE_PROBE_DOCK_MULTI_FULLSCREEN=1)
vorlane_probe_test(NAME SwipeProgressNoGestureStream STAGE simulated STATUS 2
  FINAL "UNMEASURED SWIPE-PROGRESS unmeasured=every-leg reason=no desktop-swipe gesture stream on this window server"
  VARIABLES VORLANE_PROBE_SWIPE_PROGRESS=1)
foreach(mode enter exit)
  vorlane_probe_test(NAME FullscreenStage-${mode}-NoSpaceForAWindow STAGE simulated STATUS 2
    FINAL "UNMEASURED FULLSCREEN-STAGE unmeasured=every-leg reason=this desktop makes no Space for a full-screen window"
    VARIABLES VORLANE_FULLSCREEN_STAGE=${mode} VORLANE_STAGE_PID=1 VORLANE_STAGE_STAY=1)
endforeach()
# The stage commands on the live stage, one act each: a switch to the second desktop lands (the
# seeding visit there and back first); with the switch request planted to send nothing it never
# does. The dump reads the four desktops, the first current. The pointer acts print the point
# they acted at, read back in the C locale (5e2 is 500).
vorlane_probe_test(NAME FullscreenStageSwitch STAGE live STATUS 0
  FINAL "STAGE: switch to 2 landed=true"
  LINE "STAGE: seeded lastActiveWindow history at 2"
  VARIABLES VORLANE_FULLSCREEN_STAGE=switch VORLANE_STAGE_SPACE=2)
vorlane_probe_test(NAME FullscreenStageSwitchSendsNothing STAGE live STATUS 1
  FINAL "STAGE: switch to 2 landed=false"
  PLANT space-switch-sends-nothing
  LINE "STAGE: switch to 2 landed=false"
  VARIABLES VORLANE_FULLSCREEN_STAGE=switch VORLANE_STAGE_SPACE=2)
vorlane_probe_test(NAME FullscreenStageDump STAGE live STATUS 0
  FINAL "ordered: [\"1\", \"2\", \"3\", \"4\"]"
  LINE "current raw: Optional(\"1\") effective: Optional(\"1\")"
  VARIABLES VORLANE_FULLSCREEN_STAGE=dump)
vorlane_probe_test(NAME FullscreenStageClick STAGE live STATUS 0
  FINAL "STAGE: clicked 500.0,300.5"
  VARIABLES VORLANE_FULLSCREEN_STAGE=clickat VORLANE_CLICK_X=5e2 VORLANE_CLICK_Y=300.5)
vorlane_probe_test(NAME FullscreenStageRightClick STAGE live STATUS 0
  FINAL "STAGE: right-clicked 700.0,400.0"
  VARIABLES VORLANE_FULLSCREEN_STAGE=rightclickat VORLANE_CLICK_X=700 VORLANE_CLICK_Y=400)
vorlane_probe_test(NAME FullscreenStageMove STAGE live STATUS 0
  FINAL "STAGE: moved 720.0,450.0"
  VARIABLES VORLANE_FULLSCREEN_STAGE=moveto VORLANE_MOVE_X=720 VORLANE_MOVE_Y=450)
# The world model's parity with the window server: on every desktop, on the current one as the
# bar draws it (an iconified window in the bar but off the screen, an untitled one the bar leaves
# out), through a capture pass, and on the second desktop through the Space service. On the
# simulated desktop the stage file holds those four windows; live, a staging script opens four
# terminal windows so. With the model planted to take in only the current desktop's windows, the
# one on the second desktop is missing from it (live its number is the X server's, so only its
# form is pinned).
vorlane_probe_test(NAME WorldModelParitySimulated STAGE simulated STATUS 0
  FINAL "WORLD MODEL PROBE OK"
  LINE "OFF-SPACE ROSTER OK"
  VARIABLES VORLANE_PROBE_WORLDMODEL=1
  VORLANE_DESKTOP_STAGE=${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/stages/windows-across-desktops.json)
vorlane_probe_test(NAME WorldModelParityDropsOtherDesktopsSimulated STAGE simulated STATUS 1
  FINAL "FAIL: all-Spaces parity, missing from store="
  FINAL_TAIL ".-?[0-9]+([.][0-9]+)?. extra in store=.."
  PLANT world-model-drops-other-desktops-windows
  LINE "FAIL: all-Spaces parity, missing from store=[4] extra in store=[]"
  VARIABLES VORLANE_PROBE_WORLDMODEL=1
  VORLANE_DESKTOP_STAGE=${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/stages/windows-across-desktops.json)
if(NOT VORLANE_SANITIZE)
  set(windows_across_desktops
    ${CMAKE_CURRENT_SOURCE_DIR}/Probes/Spaces/with-windows-across-desktops)
  add_test(NAME Probe.WorldModelParityLive
    COMMAND ${VORLANE_ROOT}/scripts/run-probe --program ${windows_across_desktops}
      --checker $<TARGET_FILE:VorlaneProbeCheck> --seed ${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes
      --stage live --status 0 --final "WORLD MODEL PROBE OK" --timeout 120
      --line "OFF-SPACE ROSTER OK"
      --pattern "NOTE: 1 off-screen Space member.s. in bar .minimized/hidden., expected by the admission ladder -> .[0-9]+."
      --pattern "NOTE: 1 titleless window.s. dropped by the bar's titleless filter .projectedTitledRoster, Screen Recording granted. -> .[0-9]+."
      VORLANE_PROBE_WORLDMODEL=1 STAGED_PROGRAM=$<TARGET_FILE:Vorlane>)
  set_tests_properties(Probe.WorldModelParityLive PROPERTIES LABELS "probe;probe-measured;x11"
    TIMEOUT 150)
  if(VORLANE_PLANT_FAULTS)
    set_property(GLOBAL APPEND PROPERTY VORLANE_LANE_PLANTED_FAULTS
      world-model-drops-other-desktops-windows)
    add_test(NAME Probe.WorldModelParityDropsOtherDesktopsLive
      COMMAND ${VORLANE_ROOT}/scripts/run-probe --program ${windows_across_desktops}
        --checker $<TARGET_FILE:VorlaneProbeCheck>
        --seed ${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes
        --stage live --status 1 --final "FAIL: all-Spaces parity, missing from store=" --timeout 120
        --final-tail ".[0-9]+. extra in store=.."
        --plant world-model-drops-other-desktops-windows
        --pattern "FAIL: all-Spaces parity, missing from store=.[0-9]+. extra in store=.."
        VORLANE_PROBE_WORLDMODEL=1 STAGED_PROGRAM=$<TARGET_FILE:Vorlane>)
    set_tests_properties(Probe.WorldModelParityDropsOtherDesktopsLive PROPERTIES
      LABELS "probe;probe-planted;x11" TIMEOUT 150)
  endif()
endif()
# The window list's stability: fifteen reads of every window on every desktop a second apart,
# judged on the window server, never on the bar, so each run ends with status 0. Live, over the
# staged terminal windows, the list holds every window at every read; on the simulated desktop a
# window staged to leave the list on its third read shows as one that flickered.
vorlane_probe_test(NAME WindowListStabilitySimulated STAGE simulated STATUS 0
  FINAL "Eviction policy indicated: first-absent-tick eviction is safe (no window list flicker observed passively). Confirm across a switch made in the desktop overview with the continuous mode."
  LINE "VERDICT: STABLE"
  VARIABLES VORLANE_PROBE_WINDOWLIST_STABILITY=1
  VORLANE_DESKTOP_STAGE=${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/stages/windows-across-desktops.json)
vorlane_probe_test(NAME WindowListStabilityFlickeringWindow STAGE simulated STATUS 0
  FINAL "Eviction policy indicated: an N-absent-tick grace is required (the window list flickered), with N chosen from the observed flicker window."
  LINE "VERDICT: FLICKERS 1 ids"
  VARIABLES VORLANE_PROBE_WINDOWLIST_STABILITY=1
  VORLANE_DESKTOP_STAGE=${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/stages/window-list-flicker.json)
if(NOT VORLANE_SANITIZE)
  add_test(NAME Probe.WindowListStabilityLive
    COMMAND ${VORLANE_ROOT}/scripts/run-probe --program ${windows_across_desktops}
      --checker $<TARGET_FILE:VorlaneProbeCheck> --seed ${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes
      --stage live --status 0 --final "Eviction policy indicated: first-absent-tick eviction is safe (no window list flicker observed passively). Confirm across a switch made in the desktop overview with the continuous mode."
      --timeout 120 --line "VERDICT: STABLE"
      --pattern "distinct ids seen across the run: 4"
      VORLANE_PROBE_WINDOWLIST_STABILITY=1 STAGED_PROGRAM=$<TARGET_FILE:Vorlane>)
  set_tests_properties(Probe.WindowListStabilityLive PROPERTIES LABELS "probe;probe-measured;x11"
    TIMEOUT 150)
endif()
# The desktop change signals: the stage switches to the second desktop once the check asks for a
# switch; the Space service's own desktop change is the reference and fires, the activation and
# window server candidates are listened for, those this desktop has no counterpart of read
# UNAVAILABLE, and the check goes back to the first desktop before its verdict. With the desktop
# change planted never to be told, the reference never fires in the 20 s the check waits.
vorlane_probe_test(NAME SwipeSignalDesktopChange STAGE live STATUS 0
  FINAL "SWIPE SIGNAL PROBE: OK (swipe observed, candidate data captured above)"
  SWITCH_WHEN "SWIPE SIGNAL PROBE: perform ONE"
  LINE "desktop after the restore: Optional(\"1\") (started on 1)"
  PATTERN "PROBE reference-activeSpaceDidChangeNotification: FIRED at .*"
  "PROBE nsevent-gestureFamily: UNAVAILABLE .this window server streams no gesture events."
  VARIABLES VORLANE_PROBE_SWIPE_SIGNAL=1)
vorlane_probe_test(NAME SwipeSignalDesktopChangeNeverTold STAGE live STATUS 1
  FINAL "SWIPE SIGNAL PROBE: FAIL (no swipe observed inside the window; activeSpaceDidChangeNotification never fired, run again and swipe promptly)"
  SWITCH_WHEN "SWIPE SIGNAL PROBE: perform ONE"
  PLANT desktop-change-never-told
  LINE "PROBE reference-activeSpaceDidChangeNotification: NOT-FIRED (no swipe observed)"
  VARIABLES VORLANE_PROBE_SWIPE_SIGNAL=1)
# The full-screen hide check: without the on-screen allowance it ends UNMEASURED before it builds
# anything. Allowed on the live stage, it classifies the current desktop and hit-tests two panels
# of its own (read past the clear strip, which takes the pointer itself): an opaque panel takes
# the hit test, leaves it once transparent and blind to the mouse while the strip over it still
# sees the pointer come in, and takes it back once restored. A full-screen window has no desktop
# of its own here, so the legs that would stage one read UNMEASURED. With the panel planted to
# keep its input shape when it ignores the mouse, it still takes the hit test (the window
# numbers are the X server's, so only their form is pinned).
vorlane_probe_test(NAME FullscreenHideNeedsTheScreen STAGE simulated STATUS 2
  FINAL "UNMEASURED FULLSCREEN-HIDE unmeasured=every-leg reason=a real fullscreen Space is staged and two panels are hit-tested on screen set VORLANE_PROBE_ALLOW_ONSCREEN=1 to run it on a physical display"
  VARIABLES VORLANE_PROBE_FULLSCREEN_HIDE=1)
vorlane_probe_test(NAME FullscreenHidePanels STAGE live STATUS 0 PARTIAL
  FINAL "FULLSCREEN-HIDE PROBE: OK (unmeasured: fullscreen-hide-edge-read, fullscreen-hide-dissolve, fullscreen-hide-space-restored)"
  LINE "PROBE fullscreen-hide-strip-enter: OK (mouseEntered observed true)"
  PATTERN "PROBE fullscreen-hide-desktop-classification: OK .space 1 type Optional.0.."
  "PROBE fullscreen-hide-alpha-hit-after: OK .hit [0-9]+ panel [0-9]+."
  "PROBE fullscreen-hide-alpha-restore: OK .hit [0-9]+ panel [0-9]+."
  VARIABLES VORLANE_PROBE_FULLSCREEN_HIDE=1 VORLANE_PROBE_ALLOW_ONSCREEN=1)
vorlane_probe_test(NAME FullscreenHideIgnoredMouseKeepsInputShape STAGE live STATUS 1
  FINAL "FULLSCREEN-HIDE PROBE: FAIL fullscreen-hide-alpha-hit-after,fullscreen-hide-strip-enter"
  PLANT panel-ignore-mouse-keeps-input-shape
  PATTERN "PROBE fullscreen-hide-alpha-hit-after: FAIL .hit [0-9]+ panel [0-9]+."
  VARIABLES VORLANE_PROBE_FULLSCREEN_HIDE=1 VORLANE_PROBE_ALLOW_ONSCREEN=1)
# On the simulated desktop (the world model's stage of two desktops, the first current) the
# program's own panels are the whole window stack, each taking the pointer where its input region
# holds it: the same three hit tests pass (a point through the
# transparent panel reads no window, 0), the strip's entry reads UNMEASURED since the simulated
# pointer tells no window it came in, and the planted input shape still takes the hit.
vorlane_probe_test(NAME FullscreenHidePanelsSimulated STAGE simulated STATUS 0 PARTIAL
  FINAL "FULLSCREEN-HIDE PROBE: OK (unmeasured: fullscreen-hide-edge-read, fullscreen-hide-dissolve, fullscreen-hide-space-restored, fullscreen-hide-strip-enter)"
  LINE "PROBE fullscreen-hide-strip-enter: UNMEASURED (this desktop's pointer tells no window it came in)"
  PATTERN "PROBE fullscreen-hide-alpha-hit-before: OK .hit ([0-9]+) panel \\1."
  "PROBE fullscreen-hide-alpha-hit-after: OK .hit 0 panel [0-9]+."
  "PROBE fullscreen-hide-alpha-restore: OK .hit ([0-9]+) panel \\1."
  "PROBE fullscreen-hide-desktop-classification: OK .space 1 type Optional.0.."
  VARIABLES VORLANE_PROBE_FULLSCREEN_HIDE=1 VORLANE_PROBE_ALLOW_ONSCREEN=1
  VORLANE_DESKTOP_STAGE=${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/stages/windows-across-desktops.json)
vorlane_probe_test(NAME FullscreenHideIgnoredMouseKeepsInputShapeSimulated STAGE simulated STATUS 1
  FINAL "FULLSCREEN-HIDE PROBE: FAIL fullscreen-hide-alpha-hit-after"
  PLANT panel-ignore-mouse-keeps-input-shape
  PATTERN "PROBE fullscreen-hide-alpha-hit-after: FAIL .hit ([0-9]+) panel \\1."
  VARIABLES VORLANE_PROBE_FULLSCREEN_HIDE=1 VORLANE_PROBE_ALLOW_ONSCREEN=1
  VORLANE_DESKTOP_STAGE=${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/stages/windows-across-desktops.json)

# The desktops, groups and towers probes, each over items, a drag model or a fixture bar of its
# own. The tower items, made from hand-made members without a bar: a full-screen window's state
# reaches its tower item; a window item takes the window's title and identity; the tile of a
# member without windows keeps only its application trait (no application runs in the lane, so
# its label is the identifier itself); a group's members come out of the tower's wrapper as window
# items in order, the last, full-screen one with the tower's one badge. Each planted fault fails
# its own check: the state traits dropped, the label taken from the member, the member's every
# trait left on the tile, the members vended as they are (their window looks carry no badge).
set(tower_files_bundle app.vorlane.fixture.files)
vorlane_probe_test(NAME TowerSignifier STAGE simulated STATUS 0
  FINAL "OK TOWER-SIGNIFIER-1 states=[\"fullscreen\"] traits=[\"signify:fullscreen\"]"
  VARIABLES VORLANE_PROBE_TOWER_SIGNIFIER=)
vorlane_probe_test(NAME TowerSignifierTraitsDropped STAGE simulated STATUS 1
  FINAL "FAIL TOWER-SIGNIFIER-1 states=[] traits=[]" PLANT tower-item-drops-signify-traits
  LINE "FAIL TOWER-SIGNIFIER-1 states=[] traits=[]"
  VARIABLES VORLANE_PROBE_TOWER_SIGNIFIER=1)
vorlane_probe_test(NAME TowerTitle STAGE simulated STATUS 0
  FINAL "OK TOWER-TITLE-1 label=\"Probe Window Title\" expected=\"Probe Window Title\" token=probe.window.token tokenMatches=true"
  VARIABLES VORLANE_PROBE_TOWER_TITLE=)
vorlane_probe_test(NAME TowerTitleFromMember STAGE simulated STATUS 1
  FINAL "FAIL TOWER-TITLE-1 label=\"\" expected=\"Probe Window Title\" token=probe.window.token tokenMatches=true" PLANT tower-item-labelled-from-member
  LINE "FAIL TOWER-TITLE-1 label=\"\" expected=\"Probe Window Title\" token=probe.window.token tokenMatches=true"
  VARIABLES VORLANE_PROBE_TOWER_TITLE=1)
vorlane_probe_test(NAME TowerZeroWindowTile STAGE simulated STATUS 0
  FINAL "OK TOWER-TILE-1 label=\"${tower_files_bundle}\" hasLabel=true traits=[\"app:${tower_files_bundle}\"] carriesOnlyAppTrait=true"
  VARIABLES VORLANE_PROBE_TOWER_ZERO_WINDOW_TILE=)
vorlane_probe_test(NAME TowerZeroWindowTileKeepsTraits STAGE simulated STATUS 1
  FINAL "FAIL TOWER-TILE-1 "
  FINAL_TAIL "label=\"app[.]vorlane[.]fixture[.]files\" hasLabel=true traits=.\"app:app[.]vorlane[.]fixture[.]files\", \"windowcount:-?[0-9]+([.][0-9]+)?\". carriesOnlyAppTrait=false" PLANT tower-tile-keeps-member-traits
  LINE "FAIL TOWER-TILE-1 label=\"${tower_files_bundle}\" hasLabel=true traits=[\"app:${tower_files_bundle}\", \"windowcount:0\"] carriesOnlyAppTrait=false"
  VARIABLES VORLANE_PROBE_TOWER_ZERO_WINDOW_TILE=1)
vorlane_probe_test(NAME TowerWindowPassthrough STAGE simulated STATUS 0
  FINAL "OK TOWER-PASSTHROUGH-1 tokens=[\"window:${tower_files_bundle}:45528\", \"window:${tower_files_bundle}:46845\"] labels=[\"Probe Plain Window\", \"Probe Fullscreen Window\"] keysOnWindows=true carriesTitles=true vendsWindowVerbs=true carriesFullscreen=true badgeCounts=[0, 1]"
  VARIABLES VORLANE_PROBE_TOWER_WINDOW_PASSTHROUGH=)
vorlane_probe_test(NAME TowerWindowPassthroughUnconverted STAGE simulated STATUS 1
  FINAL "FAIL TOWER-PASSTHROUGH-1 "
  FINAL_TAIL "tokens=.\"window:app[.]vorlane[.]fixture[.]files:-?[0-9]+([.][0-9]+)?\", \"window:app[.]vorlane[.]fixture[.]files:-?[0-9]+([.][0-9]+)?\". labels=.\"\", \"\". keysOnWindows=true carriesTitles=false vendsWindowVerbs=true carriesFullscreen=true badgeCounts=.-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?." PLANT tower-wrapper-vends-members-unconverted
  LINE "FAIL TOWER-PASSTHROUGH-1 tokens=[\"window:${tower_files_bundle}:45528\", \"window:${tower_files_bundle}:46845\"] labels=[\"\", \"\"] keysOnWindows=true carriesTitles=false vendsWindowVerbs=true carriesFullscreen=true badgeCounts=[0, 0]"
  VARIABLES VORLANE_PROBE_TOWER_WINDOW_PASSTHROUGH=1)
# The two group apply races, each on a fixture bar with no windows and one source of its own: the
# first pass parks in the group's expansion, a second pass runs to its end and applies the fresh
# two members, then the first, superseded pass resumes with its three stale ones and must store
# nothing (it renders nothing either). With every pass storing its expansion whatever its ticket,
# the stale three replace the fresh two. With the gate letting nothing go, the resumed pass never
# ends, and the check fails naming that step once its 10 s bound has passed.
vorlane_probe_test(NAME SpaceGroupTicketRace STAGE simulated STATUS 0
  FINAL "OK SPACEGROUP-TICKET-RACE afterSecondPassStash=2 afterFirstPassResumedStash=2 secondPassRendered=true firstPassRendered=false"
  VARIABLES VORLANE_PROBE_SPACEGROUP_TICKET_RACE=)
vorlane_probe_test(NAME SpaceGroupTicketRaceStaleStored STAGE simulated STATUS 1
  FINAL "FAIL SPACEGROUP-TICKET-RACE afterSecondPassStash=2 afterFirstPassResumedStash=3 secondPassRendered=true firstPassRendered=false"
  PLANT refresh-stores-superseded-expansion
  LINE "FAIL SPACEGROUP-TICKET-RACE afterSecondPassStash=2 afterFirstPassResumedStash=3 secondPassRendered=true firstPassRendered=false"
  VARIABLES VORLANE_PROBE_SPACEGROUP_TICKET_RACE=1)
vorlane_probe_test(NAME SpaceGroupTicketRaceNeverReleased STAGE simulated STATUS 1
  FINAL "FAIL SPACEGROUP-TICKET-RACE step 3 "
  FINAL_TAIL "[(]first pass resumed[)]: the released pass did not end within -?[0-9]+([.][0-9]+)? s" PLANT expand-gate-never-releases
  LINE "FAIL SPACEGROUP-TICKET-RACE step 3 (first pass resumed): the released pass did not end within 10 s"
  VARIABLES VORLANE_PROBE_SPACEGROUP_TICKET_RACE=1)
vorlane_probe_test(NAME UserGroupTicketRace STAGE simulated STATUS 0
  FINAL "OK USERGROUP-TICKET-RACE afterSecondPass=2 afterFirstPassResumed=2 secondPassRendered=true firstPassRendered=false"
  VARIABLES VORLANE_PROBE_USERGROUP_TICKET_RACE=)
vorlane_probe_test(NAME UserGroupTicketRaceStaleStored STAGE simulated STATUS 1
  FINAL "FAIL USERGROUP-TICKET-RACE afterSecondPass=2 afterFirstPassResumed=3 secondPassRendered=true firstPassRendered=false"
  PLANT refresh-stores-superseded-expansion
  LINE "FAIL USERGROUP-TICKET-RACE afterSecondPass=2 afterFirstPassResumed=3 secondPassRendered=true firstPassRendered=false"
  VARIABLES VORLANE_PROBE_USERGROUP_TICKET_RACE=1)
vorlane_probe_test(NAME UserGroupTicketRaceNeverReleased STAGE simulated STATUS 1
  FINAL "FAIL USERGROUP-TICKET-RACE step 3 "
  FINAL_TAIL "[(]first pass resumed[)]: the released pass did not end within -?[0-9]+([.][0-9]+)? s" PLANT expand-gate-never-releases
  LINE "FAIL USERGROUP-TICKET-RACE step 3 (first pass resumed): the released pass did not end within 10 s"
  VARIABLES VORLANE_PROBE_USERGROUP_TICKET_RACE=1)
# The transient group, on a drag draft and a store of its own: a dropped onto b forms [b, a],
# only in the overlay until the drop commits, then an ordinary member strip with no knobs; a
# second drag takes a out, and its commit leaves the store empty. With the commit keeping the
# groups a draft dissolved, the store keeps the record. Its three stages are drawn into the
# evidence folder: the committed group is two 44 pt members 6 pt apart, 94 by 44. The stage lines
# are joined by semicolons, which CMake would split a text at, so the whole line is a pattern
# (each semicolon and bracket a dot) after the final line's first stage.
set(transient_group_evidence ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/transient-group)
file(MAKE_DIRECTORY ${transient_group_evidence})
set(transient_abc ".\"probe[.]transient[.]a\", \"probe[.]transient[.]b\", \"probe[.]transient[.]c\".")
set(transient_ba ".\"probe[.]transient[.]b\", \"probe[.]transient[.]a\".")
set(transient_first "frame0 order=[\"probe.transient.a\", \"probe.transient.b\", \"probe.transient.c\"] storeRecords=0")
set(transient_stages "frame0 order=${transient_abc} storeRecords=0. frame1 members=${transient_ba} overlayHasGroup=true durableEmptyMidDrag=true. frame2 committedFlavour=Optional[(]memberStrip[)] committedMembers=${transient_ba} indistinguishableFromAnyGroup=true. frame3 order=${transient_abc} groupsRemaining=0")
vorlane_probe_test(NAME TransientGroup STAGE simulated STATUS 0
  FINAL "OK TRANSIENT-GROUP-LIFECYCLE ${transient_first}"
  FINAL_TAIL "; frame1 members=.\"probe[.]transient[.]b\", \"probe[.]transient[.]a\". overlayHasGroup=true durableEmptyMidDrag=true; frame2 committedFlavour=Optional[(]memberStrip[)] committedMembers=.\"probe[.]transient[.]b\", \"probe[.]transient[.]a\". indistinguishableFromAnyGroup=true; frame3 order=.\"probe[.]transient[.]a\", \"probe[.]transient[.]b\", \"probe[.]transient[.]c\". groupsRemaining=-?[0-9]+([.][0-9]+)? storeEmptyAfterDissolve=true"
  PATTERN "OK TRANSIENT-GROUP-LIFECYCLE ${transient_stages} storeEmptyAfterDissolve=true"
  "TRANSIENT-GROUP-LIFECYCLE PNG: materialized container frame=[(]0,0,94[.]0,44[.]0[)] memberFrames=[(]0[.]0, 0[.]0, 44[.]0, 44[.]0[)],[(]50[.]0, 0[.]0, 44[.]0, 44[.]0[)]"
  VARIABLES VORLANE_PROBE_TRANSIENT_GROUP= VORLANE_PROBE_TRANSIENT_GROUP_PNG_DIR=${transient_group_evidence})
vorlane_probe_test(NAME TransientGroupCommitKeepsDissolved STAGE simulated STATUS 1
  FINAL "FAIL TRANSIENT-GROUP-LIFECYCLE ${transient_first}"
  FINAL_TAIL "; frame1 members=.\"probe[.]transient[.]b\", \"probe[.]transient[.]a\". overlayHasGroup=true durableEmptyMidDrag=true; frame2 committedFlavour=Optional[(]memberStrip[)] committedMembers=.\"probe[.]transient[.]b\", \"probe[.]transient[.]a\". indistinguishableFromAnyGroup=true; frame3 order=.\"probe[.]transient[.]a\", \"probe[.]transient[.]b\", \"probe[.]transient[.]c\". groupsRemaining=-?[0-9]+([.][0-9]+)? storeEmptyAfterDissolve=false"
  PLANT draft-commit-keeps-dissolved-groups
  PATTERN "FAIL TRANSIENT-GROUP-LIFECYCLE ${transient_stages} storeEmptyAfterDissolve=false"
  VARIABLES VORLANE_PROBE_TRANSIENT_GROUP=1)
# The desktops tile as a target, on a drag draft and a store of its own: a dragged over the tile
# the desktops source contributes engages nothing, and dropped after it only reorders, leaving no
# group in the overlay or the roster. With the target decision ignoring what the tile is, the
# tile is engaged. Both orders are drawn into the evidence folder, three 44 pt items 50 pt apart.
set(tile_target_evidence ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/spaces-tile-target)
file(MAKE_DIRECTORY ${tile_target_evidence})
set(tile_first "frame0 order=[\"probe.tiletarget.a\", \"probe.tiletarget.tile\", \"probe.tiletarget.b\"] storeRecords=0")
set(tile_before "frame0 order=.\"probe[.]tiletarget[.]a\", \"probe[.]tiletarget[.]tile\", \"probe[.]tiletarget[.]b\". storeRecords=0")
set(tile_after "afterReorder order=.\"probe[.]tiletarget[.]tile\", \"probe[.]tiletarget[.]a\", \"probe[.]tiletarget[.]b\". groups=0. overlayHasNoGroup=true durableHasNoGroup=true")
vorlane_probe_test(NAME SpacesTileTarget STAGE simulated STATUS 0
  FINAL "OK SPACES-TILE-GROUPING-TARGET-EXCLUSION ${tile_first}"
  FINAL_TAIL "; engagedOverTile=nil; afterReorder order=.\"probe[.]tiletarget[.]tile\", \"probe[.]tiletarget[.]a\", \"probe[.]tiletarget[.]b\". groups=-?[0-9]+([.][0-9]+)?; overlayHasNoGroup=true durableHasNoGroup=true"
  PATTERN "OK SPACES-TILE-GROUPING-TARGET-EXCLUSION ${tile_before}. engagedOverTile=nil. ${tile_after}"
  "SPACES-TILE-GROUPING-TARGET-EXCLUSION PNG: after frames=probe[.]tiletarget[.]tile=[(]10[.]0, 10[.]0, 44[.]0, 44[.]0[)],probe[.]tiletarget[.]a=[(]60[.]0, 10[.]0, 44[.]0, 44[.]0[)],probe[.]tiletarget[.]b=[(]110[.]0, 10[.]0, 44[.]0, 44[.]0[)]"
  VARIABLES VORLANE_PROBE_SPACES_TILE_TARGET= VORLANE_PROBE_SPACES_TILE_TARGET_PNG_DIR=${tile_target_evidence})
vorlane_probe_test(NAME SpacesTileTargetEngaged STAGE simulated STATUS 1
  FINAL "FAIL SPACES-TILE-GROUPING-TARGET-EXCLUSION ${tile_first}"
  FINAL_TAIL "; engagedOverTile=probe[.]tiletarget[.]tile; afterReorder order=.\"probe[.]tiletarget[.]tile\", \"probe[.]tiletarget[.]a\", \"probe[.]tiletarget[.]b\". groups=-?[0-9]+([.][0-9]+)?; overlayHasNoGroup=true durableHasNoGroup=true"
  PLANT drag-target-takes-spaces-tile
  PATTERN "FAIL SPACES-TILE-GROUPING-TARGET-EXCLUSION ${tile_before}. engagedOverTile=probe[.]tiletarget[.]tile. ${tile_after}"
  VARIABLES VORLANE_PROBE_SPACES_TILE_TARGET=1)
# The window set ordinal, on a fixture bar whose three windows of one application are grouped
# into one item drawn with dots: three slots stamped and drawn, one solid slot that follows the
# focus over ws1, ws2, ws3 and ws1 again ([0, 1, 2, 0], the slots keeping their order), and the
# third window active at index 2. With the slots ordered by recency, the focused window's slot is
# always the first.
vorlane_probe_test(NAME WindowSet STAGE simulated STATUS 0
  FINAL "OK ORDINAL-1 stamped slots=3 on "
  FINAL_TAIL "group:app:app[.]vorlane[.]probe[.]windowset; drawn places=-?[0-9]+([.][0-9]+)?; solidByStep=.-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?. expected=.-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?.; orderStableUnderFocus activeIndex=Optional[(]-?[0-9]+([.][0-9]+)?[)]"
  PATTERN "OK ORDINAL-1 stamped slots=3 on group:app:app[.]vorlane[.]probe[.]windowset. drawn places=3. solidByStep=.0, 1, 2, 0. expected=.0, 1, 2, 0.. orderStableUnderFocus activeIndex=Optional[(]2[)]"
  VARIABLES VORLANE_PROBE_WINDOW_SET=)
vorlane_probe_test(NAME WindowSetSlotsByRecency STAGE simulated STATUS 1
  FINAL "FAIL ORDINAL-1 stamped slots=3 on "
  FINAL_TAIL "group:app:app[.]vorlane[.]probe[.]windowset; drawn places=-?[0-9]+([.][0-9]+)?; solidByStep=.-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?. expected=.-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?.; orderStableUnderFocus activeIndex=Optional[(]-?[0-9]+([.][0-9]+)?[)]" PLANT window-set-slots-by-recency
  PATTERN "FAIL ORDINAL-1 stamped slots=3 on group:app:app[.]vorlane[.]probe[.]windowset. drawn places=3. solidByStep=.0, 0, 0, 0. expected=.0, 1, 2, 0.. orderStableUnderFocus activeIndex=Optional[(]0[)]"
  VARIABLES VORLANE_PROBE_WINDOW_SET=1)
# The source pair gate, on a fixture bar with no windows: with grouping on, the grouped source is
# switched off on the Extensions page; a grouping toggle and the dock-like shipped preset leave it
# off and not active, its row stays listed, and switching it on again makes it live and active at
# once. With the source reload loading it whatever the user recorded, the toggle brings it back.
# Any status but active counts as off, and so does none.
set(not_active "(nil|Optional[(](inactive|crashedOnActivate|missingLocalization|quarantined|awaitingConsent|failedToLoad[(][^)]*[)])[)])")
set(source_pair_disabled "disabledStatus=${not_active} statusAfterToggle=${not_active}")
vorlane_probe_test(NAME SourcePairGate STAGE simulated STATUS 0
  FINAL "OK source-pair-gate a persisted disable on the config-selected half survives a grouping toggle and a preset load, and re-enabling it through the inventory reactivates it live"
  PATTERN "SOURCE-PAIR-GATE: ${source_pair_disabled} liveAfterToggle=false statusAfterPreset=${not_active} liveAfterPreset=false stillRecordedAsRow=true statusAfterEnable=Optional[(]active[)] liveAfterEnable=true"
  VARIABLES VORLANE_PROBE_SOURCE_PAIR_GATE=)
vorlane_probe_test(NAME SourcePairGateReloadIgnoresDisable STAGE simulated STATUS 1
  FINAL "FAIL source-pair-gate a persisted disable on the config-selected half survives a grouping toggle and a preset load, and re-enabling it through the inventory reactivates it live" PLANT extension-reload-ignores-persisted-disable
  PATTERN "PROBE source-pair-gate: FAIL [(]disabledStatus=${not_active} statusAfterToggle=Optional[(]active[)] liveAfterToggle=true .*"
  VARIABLES VORLANE_PROBE_SOURCE_PAIR_GATE=1)

# The member flip frames, each on a fixture bar of its own with a user group of two windows: a
# refresh keeps both member views, a hit test at member Y's centre lands on Y, Y dragged out over
# its own group is hidden as a member from the drag's enter on, Y's label follows its window's new
# title, and a click on a window's item raises that window alike as a plain item and as a member.
# With the member step building every member view anew, a group view answering the hits on its
# members, the dragged member's surface left shown, a kept member view keeping the label it was
# made with, or a member click acting on its whole group, each frame fails on its own reading.
vorlane_probe_test(NAME MemberFlipReuseMember STAGE simulated STATUS 0
  FINAL "OK REUSE-member persisting=2 rebuilt=0 count=2"
  VARIABLES VORLANE_PROBE_MEMBER_FLIP=REUSE-member)
vorlane_probe_test(NAME MemberFlipReuseMemberAlwaysRebuilt STAGE simulated STATUS 1
  FINAL "FAIL REUSE-member "
  FINAL_TAIL "persisting=-?[0-9]+([.][0-9]+)? rebuilt=-?[0-9]+([.][0-9]+)? count=-?[0-9]+([.][0-9]+)?"
  PLANT member-step-always-rebuilds
  LINE "FAIL REUSE-member persisting=0 rebuilt=2 count=2"
  VARIABLES VORLANE_PROBE_MEMBER_FLIP=REUSE-member)
vorlane_probe_test(NAME MemberFlipClickResolve STAGE simulated STATUS 0
  FINAL "OK CLICK-RESOLVE-1 resolvesToY=true hit=plain-view-or-none"
  VARIABLES VORLANE_PROBE_MEMBER_FLIP=CLICK-RESOLVE-1)
vorlane_probe_test(NAME MemberFlipClickResolveGroupAnswersHits STAGE simulated STATUS 1
  FINAL "FAIL CLICK-RESOLVE-1 resolvesToY=false hit=group:usergroup:"
  FINAL_TAIL "[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}"
  PLANT group-answers-member-hits
  VARIABLES VORLANE_PROBE_MEMBER_FLIP=CLICK-RESOLVE-1)
vorlane_probe_test(NAME MemberFlipRinvMember STAGE simulated STATUS 0
  FINAL "OK RINV-member visibleYSubviews=0 hiddenIdentity=probe.drag.y visibleAtEnter=0 containers=1 "
  FINAL_TAIL "heldContainerStillLive=true motionPasses=-?[0-9]+([.][0-9]+)?"
  VARIABLES VORLANE_PROBE_MEMBER_FLIP=RINV-member)
vorlane_probe_test(NAME MemberFlipRinvMemberSurfaceShown STAGE simulated STATUS 1
  FINAL "FAIL RINV-member visibleYSubviews=1 hiddenIdentity=probe.drag.y visibleAtEnter=1 "
  FINAL_TAIL "containers=-?[0-9]+([.][0-9]+)? heldContainerStillLive=true motionPasses=-?[0-9]+([.][0-9]+)?"
  PLANT drafted-member-surface-shown
  VARIABLES VORLANE_PROBE_MEMBER_FLIP=RINV-member)
vorlane_probe_test(NAME MemberFlipMemberContent STAGE simulated STATUS 0
  FINAL "OK MEMBER-CONTENT-1 before=[\"X\", \"Y\"] after=[\"X\", \"Y RENAMED\"] renamed=true staleGone=true"
  VARIABLES VORLANE_PROBE_MEMBER_FLIP=MEMBER-CONTENT-1)
vorlane_probe_test(NAME MemberFlipMemberContentLabelCached STAGE simulated STATUS 1
  FINAL "FAIL MEMBER-CONTENT-1 before=[\"X\", \"Y\"] after=[\"X\", \"Y\"] renamed=false staleGone=false"
  PLANT member-label-cached-at-creation
  LINE "FAIL MEMBER-CONTENT-1 before=[\"X\", \"Y\"] after=[\"X\", \"Y\"] renamed=false staleGone=false"
  VARIABLES VORLANE_PROBE_MEMBER_FLIP=MEMBER-CONTENT-1)
vorlane_probe_test(NAME MemberFlipMemberIntent STAGE simulated STATUS 0
  FINAL "OK MEMBER-INTENT-1 plainLabel=Intent Target memberLabel=Intent Target plainRaised=[probe.drag.intent-target] memberRaised=[probe.drag.intent-target] plainIsContainer=false memberIsContainer=false"
  VARIABLES VORLANE_PROBE_MEMBER_FLIP=MEMBER-INTENT-1)
vorlane_probe_test(NAME MemberFlipMemberIntentClickActsOnGroup STAGE simulated STATUS 1
  FINAL "FAIL MEMBER-INTENT-1 plainLabel=Intent Target memberLabel=Intent Target plainRaised=[probe.drag.intent-target] memberRaised=[probe.drag.intent-partner] plainIsContainer=false memberIsContainer=false"
  PLANT member-click-acts-on-group
  VARIABLES VORLANE_PROBE_MEMBER_FLIP=MEMBER-INTENT-1)
# The member click check: a member's group found by the router's own rule through its superview
# is its container (sized by its declared footprint), and a loose view has none. With the rule
# taking only a granted container box for a container, the member finds no group.
vorlane_probe_test(NAME MemberClick STAGE simulated STATUS 0
  FINAL "OK MEMBER-CLICK-1 memberGroup=probe.group.container expected=probe.group.container topLevelGroup=nil memberResolves=true topLevelIsNil=true"
  VARIABLES VORLANE_PROBE_MEMBER_CLICK=)
vorlane_probe_test(NAME MemberClickGrantedBoxOnly STAGE simulated STATUS 1
  FINAL "FAIL MEMBER-CLICK-1 memberGroup=nil expected=probe.group.container topLevelGroup=nil memberResolves=false topLevelIsNil=true"
  PLANT group-container-rule-granted-box-only
  LINE "FAIL MEMBER-CLICK-1 memberGroup=nil expected=probe.group.container topLevelGroup=nil memberResolves=false topLevelIsNil=true"
  VARIABLES VORLANE_PROBE_MEMBER_CLICK=)
# The container size and indicator band checks read the first item of a bar of two windows as
# its start left it. The plain size is whatever the item's own box gives, so only its being
# drawn is pinned; the declared footprint is the check's own. With the extent passing over a
# declared footprint, or every new view made with the band, each fails.
vorlane_probe_test(NAME MemberContainer STAGE simulated STATUS 0
  FINAL "OK CONTAINER-SIZE-1 baseline=("
  FINAL_TAIL "-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] overridden=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] restored=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] baselineReal=true overrideExact=true restoredExact=true"
  PATTERN "OK CONTAINER-SIZE-1 baseline=[(][1-9][0-9.]*, [1-9][0-9.]*[)] overridden=[(]137[.]0, 29[.]0[)] restored=[(][1-9][0-9.]*, [1-9][0-9.]*[)] baselineReal=true overrideExact=true restoredExact=true"
  VARIABLES VORLANE_PROBE_MEMBER_CONTAINER=)
vorlane_probe_test(NAME MemberContainerDeclaredFootprintIgnored STAGE simulated STATUS 1
  FINAL "FAIL CONTAINER-SIZE-1 baseline=("
  FINAL_TAIL "-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] overridden=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] restored=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] baselineReal=true overrideExact=false restoredExact=true"
  PLANT item-extent-ignores-declared-footprint
  PATTERN "FAIL CONTAINER-SIZE-1 .* baselineReal=true overrideExact=false restoredExact=true"
  VARIABLES VORLANE_PROBE_MEMBER_CONTAINER=1)
vorlane_probe_test(NAME MemberIndicator STAGE simulated STATUS 0
  FINAL "OK SEAM-1 default band=true seam band=false"
  VARIABLES VORLANE_PROBE_MEMBER_INDICATOR=)
vorlane_probe_test(NAME MemberIndicatorEveryViewBanded STAGE simulated STATUS 1
  FINAL "FAIL SEAM-1 default band=true seam band=true"
  PLANT every-item-view-banded
  LINE "FAIL SEAM-1 default band=true seam band=true"
  VARIABLES VORLANE_PROBE_MEMBER_INDICATOR=1)
# The member content scale check: a bare item view of an icon and a label, shrunk to 0.8 of its
# natural size with its bounds kept natural, keeps its content at that natural size and takes a
# click at its centre. The natural size is the measured text's, so only the verdicts are pinned.
# With the content laid out again at the frame's size, it fails on the content.
vorlane_probe_test(NAME MemberScale STAGE simulated STATUS 0
  FINAL "OK SCALE-1 natural=("
  FINAL_TAIL "-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] naturalIcon=-?[0-9]+([.][0-9]+)? bounds=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] frame=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] contentAfter=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] iconSide=-?[0-9]+([.][0-9]+)? boundsNatural=true frameScaled=true contentNatural=true hitInside=true"
  PATTERN "OK SCALE-1 .* boundsNatural=true frameScaled=true contentNatural=true hitInside=true"
  VARIABLES VORLANE_PROBE_MEMBER_SCALE=)
vorlane_probe_test(NAME MemberScaleContentAtFrameSize STAGE simulated STATUS 1
  FINAL "FAIL SCALE-1 natural=("
  FINAL_TAIL "-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] naturalIcon=-?[0-9]+([.][0-9]+)? bounds=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] frame=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] contentAfter=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] iconSide=-?[0-9]+([.][0-9]+)? boundsNatural=true frameScaled=true contentNatural=false hitInside=true"
  PLANT item-content-laid-at-frame-size
  PATTERN "FAIL SCALE-1 .* contentNatural=false hitInside=true"
  VARIABLES VORLANE_PROBE_MEMBER_SCALE=1)
# The member host check: the member step over a plain host item view builds and places both
# members of a two-window bar, keeps the very same views on a second pass and drops the departed
# one on a third. With the member step building every view anew, the second pass rebuilds.
vorlane_probe_test(NAME MemberHost STAGE simulated STATUS 0
  FINAL "OK MEMBER-HOST-1 builtAll=true placedOrigins=true orderMatches=true reused=true departedGone=true remaining=1"
  VARIABLES VORLANE_PROBE_MEMBER_HOST=)
vorlane_probe_test(NAME MemberHostAlwaysRebuilt STAGE simulated STATUS 1
  FINAL "FAIL MEMBER-HOST-1 "
  FINAL_TAIL "builtAll=true placedOrigins=true orderMatches=true reused=false departedGone=true remaining=-?[0-9]+([.][0-9]+)?"
  PLANT member-step-always-rebuilds
  LINE "FAIL MEMBER-HOST-1 builtAll=true placedOrigins=true orderMatches=true reused=false departedGone=true remaining=1"
  VARIABLES VORLANE_PROBE_MEMBER_HOST=1)
# The member motion parity check feeds the member and plain motion paths the same frames: the
# rotation of three strip slots 50 points apart moves the first from (0, 0) to (100, 0), a joining
# member appears, reduced motion snaps, and a release at x 40 settles from there on both. Its
# glide pictures go to the named folder, one printed path for each written. With the plain
# policy freezing others without a drop origin, the reorder differs.
set(member_motion_parity_evidence ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/member-motion-parity)
file(MAKE_DIRECTORY ${member_motion_parity_evidence})
vorlane_probe_test(NAME MemberMotionParity STAGE simulated STATUS 0
  FINAL "OK MEMBER-MOTION-PARITY reorderDecisionsEqual=true count=3"
  FINAL_TAIL "; movedFrom=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] movedTo=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)]; joinAppearsBothPaths=true; reduceMotionBothSnap=true; settleOriginBothPaths=move[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)]"
  PATTERN "OK MEMBER-MOTION-PARITY reorderDecisionsEqual=true count=3. movedFrom=[(]0[.]0,0[.]0,44[.]0,44[.]0[)] movedTo=[(]100[.]0,0[.]0,44[.]0,44[.]0[)]. joinAppearsBothPaths=true. reduceMotionBothSnap=true. settleOriginBothPaths=move[(]40[.]0,0[.]0,44[.]0,44[.]0[)]"
  PATTERN "MEMBER-MOTION-PARITY PNG: frame=00 t=0[.]0 progress=0[.]0 memberX=0[.]0 plainX=0[.]0 file=${member_motion_parity_evidence}/member-motion-parity-00[.]png [|] frame=05 t=0[.]5 .* [|] frame=100 t=1[.]0 progress=1[.]0 memberX=100[.]0 plainX=100[.]0 file=${member_motion_parity_evidence}/member-motion-parity-100[.]png"
  VARIABLES VORLANE_PROBE_MEMBER_MOTION_PARITY=
  VORLANE_PROBE_MEMBER_MOTION_PARITY_PNG_DIR=${member_motion_parity_evidence})
vorlane_probe_test(NAME MemberMotionParityFreezesWithoutOrigins STAGE simulated STATUS 1
  FINAL "FAIL MEMBER-MOTION-PARITY reorderDecisionsEqual=false count=3"
  FINAL_TAIL "; movedFrom=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] movedTo=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)]; joinAppearsBothPaths=true; reduceMotionBothSnap=true; settleOriginBothPaths=move[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)]"
  PLANT frame-motion-freezes-without-origins
  VARIABLES VORLANE_PROBE_MEMBER_MOTION_PARITY=1)
# The full-screen placement check arranges a, b, c, d (b and d full-screen) in place, gathered at
# the trailing end and gathered at the leading end, and draws each arrangement of 44-point views
# 6 points apart (x 0, 50, 100, 150, extent 194) into the named folder. With the trailing
# gathering reversing the full-screen run, that order is wrong.
set(fullscreen_placement_evidence ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/fullscreen-placement)
file(MAKE_DIRECTORY ${fullscreen_placement_evidence})
vorlane_probe_test(NAME FullscreenPlacement STAGE simulated STATUS 0
  FINAL "OK FULLSCREEN-PLACEMENT inPlace order=[\"a\", \"b\", \"c\", \"d\"]; gatherTrailing order=[\"a\", \"c\", \"b\", \"d\"]; gatherLeading order=[\"b\", \"d\", \"a\", \"c\"]"
  PATTERN "OK FULLSCREEN-PLACEMENT inPlace order=.\"a\", \"b\", \"c\", \"d\".. gatherTrailing order=.\"a\", \"c\", \"b\", \"d\".. gatherLeading order=.\"b\", \"d\", \"a\", \"c\"."
  PATTERN "FULLSCREEN-PLACEMENT PNG: mode=gatherTrailing order=.\"a\", \"c\", \"b\", \"d\". frames=a@0[.]0,c@50[.]0,b@100[.]0,d@150[.]0 extent=194[.]0 file=${fullscreen_placement_evidence}/01-gatherTrailing[.]png"
  VARIABLES VORLANE_PROBE_FULLSCREEN_PLACEMENT=
  VORLANE_PROBE_FULLSCREEN_PLACEMENT_PNG_DIR=${fullscreen_placement_evidence})
vorlane_probe_test(NAME FullscreenPlacementTrailingReversed STAGE simulated STATUS 1
  FINAL "FAIL FULLSCREEN-PLACEMENT inPlace order=[\"a\", \"b\", \"c\", \"d\"]; gatherTrailing order=[\"a\", \"c\", \"d\", \"b\"]; gatherLeading order=[\"b\", \"d\", \"a\", \"c\"]"
  PLANT fullscreen-gather-trailing-reversed
  PATTERN "FAIL FULLSCREEN-PLACEMENT .* gatherTrailing order=.\"a\", \"c\", \"d\", \"b\".. .*"
  VARIABLES VORLANE_PROBE_FULLSCREEN_PLACEMENT=1)
# The member cross-axis centring check: 220 plain windows shrink the bar's icons below the item
# size, and a group of two more keeps both members centred across the bar inside its view. With
# every member at cross origin 0, they are off centre.
vorlane_probe_test(NAME MemberCrossCenter STAGE simulated STATUS 0
  FINAL "OK MEMBER-CROSS-CENTER-1 pressureIsReal=true containerCrossMid="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)? memberCrossMids=.-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?. offsets=.-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?. centered=true"
  PATTERN "OK MEMBER-CROSS-CENTER-1 .* offsets=.-?0[.][0-9]+, -?0[.][0-9]+. centered=true"
  VARIABLES VORLANE_PROBE_MEMBER_CROSS_CENTER=)
vorlane_probe_test(NAME MemberCrossCenterCrossOriginZero STAGE simulated STATUS 1
  FINAL "FAIL MEMBER-CROSS-CENTER-1 pressureIsReal=true containerCrossMid="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)? memberCrossMids=.-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?. offsets=.-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?. centered=false"
  PLANT members-at-cross-origin-zero
  PATTERN "FAIL MEMBER-CROSS-CENTER-1 .* centered=false"
  VARIABLES VORLANE_PROBE_MEMBER_CROSS_CENTER=1)
# The nested group member check: three applications of two windows each form three stacks under
# the application-stack grouping, and a user group of the three stacks draws all three inside a
# footprint of some width. With the stacking strategy proposing nothing, no stack forms.
vorlane_probe_test(NAME NestedGroupMember STAGE simulated STATUS 0
  FINAL "OK NESTED-GROUP-MEMBER-1 footprint=("
  FINAL_TAIL "-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] drawnMembers=-?[0-9]+([.][0-9]+)? memberCount=-?[0-9]+([.][0-9]+)? reservesWidth=true drawsEveryMember=true"
  PATTERN "OK NESTED-GROUP-MEMBER-1 footprint=[(][1-9][0-9.]*, [1-9][0-9.]*[)] drawnMembers=3 memberCount=3 reservesWidth=true drawsEveryMember=true"
  VARIABLES VORLANE_PROBE_NESTED_GROUP_MEMBER=)
vorlane_probe_test(NAME NestedGroupMemberStackingGroupsNothing STAGE simulated STATUS 1
  FINAL "FAIL NESTED-GROUP-MEMBER-1 "
  FINAL_TAIL "fixture did not form -?[0-9]+([.][0-9]+)? app-stack groups, found -?[0-9]+([.][0-9]+)?"
  PLANT app-stack-strategy-groups-nothing
  LINE "FAIL NESTED-GROUP-MEMBER-1 fixture did not form 3 app-stack groups, found 0"
  VARIABLES VORLANE_PROBE_NESTED_GROUP_MEMBER=1)
# The member drag size check: with labels off, a member inside a group of two is narrower than a
# loose item, and the drag view the bar makes for it is the loose item's size. The sizes are the
# icons' as the bar lays them out, so only the verdicts are pinned. With the drag view taking the
# member's size inside its group, it no longer matches.
vorlane_probe_test(NAME MemberDragSize STAGE simulated STATUS 0
  FINAL "OK MEMBER-DRAG-SIZE-1 reductionIsReal=true looseSize=("
  FINAL_TAIL "-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] memberSize=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] dragSize=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] matchesLoose=true"
  PATTERN "OK MEMBER-DRAG-SIZE-1 reductionIsReal=true .* matchesLoose=true"
  VARIABLES VORLANE_PROBE_MEMBER_DRAG_SIZE=)
vorlane_probe_test(NAME MemberDragSizeAtMemberScale STAGE simulated STATUS 1
  FINAL "FAIL MEMBER-DRAG-SIZE-1 reductionIsReal=true looseSize=("
  FINAL_TAIL "-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] memberSize=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] dragSize=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] matchesLoose=false"
  PLANT member-drag-view-at-member-scale
  PATTERN "FAIL MEMBER-DRAG-SIZE-1 reductionIsReal=true .* matchesLoose=false"
  VARIABLES VORLANE_PROBE_MEMBER_DRAG_SIZE=1)

# The hover lift, rise, motion and overlap checks.
# The hover rise on item views of its own: at 36 points the default 45% peak is 16.2 points on
# the item under the pointer (c, whose frame is (88, 0, 36, 36)) and on the hovered member alone;
# at 24 points it is 10.8 on c at (64, 0, 24, 24). An item size that is no finite number stages
# the default. The folder is the run's own temporary folder; one that is not there and cannot be
# (it would lie inside a file) still stages and counts every picture, and the sweeps decide.
# Without the folder variable the check fails before it stages anything. With the lift moving
# the whole item the frames leave their places.
set(hover_rise_evidence ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/hover-rise)
file(MAKE_DIRECTORY ${hover_rise_evidence})
vorlane_probe_test(NAME HoverRise STAGE simulated STATUS 0 FINAL "HOVER-RISE PROBE: OK"
  LINE "HOVER-RISE-GROUP: hoveredIndex=Optional(1) offsets=[0.0, 16.2, 0.0] expected=[0.0, 16.2, 0.0] framesHeld=true offsetsMatch=true"
  PATTERN "HOVER-RISE: cursorMain=Optional[(]106[.]0[)] icon[.]offset=16[.]2 expected=16[.]2 item[.]frame=[(]88[.]0, 0[.]0, 36[.]0, 36[.]0[)] indicator[.]frame=[(][^)]*[)] itemHeld=true indicatorHeld=true iconMatches=true"
  "HOVER-RISE: image=${hover_rise_evidence}/peak-on-c[.]png size=236x112"
  "HOVER-RISE: image=${hover_rise_evidence}/magnitude-floor-vs-ceiling[.]png size=236x224"
  "HOVER-RISE: iconVaried=true sweepOK=true"
  VARIABLES VORLANE_PROBE_HOVER_RISE= VORLANE_PROBE_HOVER_RISE_DIR=${hover_rise_evidence})
vorlane_probe_test(NAME HoverRiseSmallItems STAGE simulated STATUS 0 FINAL "HOVER-RISE PROBE: OK"
  LINE "HOVER-RISE: itemSize=24.0"
  PATTERN "HOVER-RISE: image=/.+/store/[.][.]/tmp/peak-on-c[.]png size=[0-9]+x[0-9]+"
  PATTERN "HOVER-RISE: cursorMain=Optional[(]76[.]0[)] icon[.]offset=10[.]8 expected=10[.]8 item[.]frame=[(]64[.]0, 0[.]0, 24[.]0, 24[.]0[)] indicator[.]frame=[(][^)]*[)] itemHeld=true indicatorHeld=true iconMatches=true"
  VARIABLES VORLANE_PROBE_HOVER_RISE=1 VORLANE_PROBE_HOVER_RISE_ITEM_SIZE=24
  VORLANE_PROBE_HOVER_RISE_DIR=@STORE@/../tmp)
vorlane_probe_test(NAME HoverRiseItemSizeNotFinite STAGE simulated STATUS 0
  FINAL "HOVER-RISE PROBE: OK"
  LINE "HOVER-RISE: itemSize=36.0"
  PATTERN "HOVER-RISE: image=/.+/store/config[.]vorlanepreset/hover-rise/peak-on-c[.]png size=236x112"
  VARIABLES VORLANE_PROBE_HOVER_RISE=1 VORLANE_PROBE_HOVER_RISE_ITEM_SIZE=inf
  VORLANE_PROBE_HOVER_RISE_DIR=@STORE@/config.vorlanepreset/hover-rise)
vorlane_probe_test(NAME HoverRiseNoFolder STAGE simulated STATUS 1
  FINAL "HOVER-RISE PROBE: FAIL no VORLANE_PROBE_HOVER_RISE_DIR"
  VARIABLES VORLANE_PROBE_HOVER_RISE=1)
vorlane_probe_test(NAME HoverRiseLiftMovesFrame STAGE simulated STATUS 1
  FINAL "HOVER-RISE PROBE: FAIL"
  PLANT hover-lift-moves-frame
  LINE "HOVER-RISE: iconVaried=false sweepOK=false"
  PATTERN "HOVER-RISE: cursorMain=Optional[(]106[.]0[)] icon[.]offset=0[.]0 expected=16[.]2 .* itemHeld=false .*"
  VARIABLES VORLANE_PROBE_HOVER_RISE=1 VORLANE_PROBE_HOVER_RISE_DIR=@STORE@/../tmp)
# The hover rise on a fixture bar of six windows, the seeded configuration's 40-point items: the
# item under the pointer rises by 45% of its size, 18 points, and nothing else of it moves. With
# the lift moving the frame it never rises; with the rise left on whatever the effect, switching
# it off still lifts.
vorlane_probe_test(NAME HoverRiseLive STAGE simulated STATUS 0
  FINAL "OK HOVER-RISE-LIVE-1 rose=true restLift=0.00 risenLift=18.00 heldItsFrame=true hitTestResolves=true isTopmostSubview=true hovered=true peakFellBack=true neighborRose=true neighborRestLift=0.00 revertedExactly=true sweepSeconds="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)? clickStillResolves=true offDrawsNoRise=true displayAsleep=false"
  PATTERN "OK HOVER-RISE-LIVE-1 .* sweepSeconds=[0-9]+[.][0-9]{4} clickStillResolves=true offDrawsNoRise=true displayAsleep=(true|false)"
  VARIABLES VORLANE_PROBE_HOVER_RISE_LIVE=)
vorlane_probe_test(NAME HoverRiseLiveLiftMovesFrame STAGE simulated STATUS 1
  FINAL "FAIL HOVER-RISE-LIVE-1 rose=false restLift=0.00 risenLift=0.00 heldItsFrame=false "
  FINAL_TAIL "hitTestResolves=true isTopmostSubview=true hovered=true peakFellBack=false neighborRose=false neighborRestLift=-?[0-9]+([.][0-9]+)? revertedExactly=true sweepSeconds=-?[0-9]+([.][0-9]+)? clickStillResolves=true offDrawsNoRise=true displayAsleep=false"
  PLANT hover-lift-moves-frame
  PATTERN "FAIL HOVER-RISE-LIVE-1 .* heldItsFrame=false .*"
  VARIABLES VORLANE_PROBE_HOVER_RISE_LIVE=1)
vorlane_probe_test(NAME HoverRiseLiveEffectSwitchIgnored STAGE simulated STATUS 1
  FINAL "FAIL HOVER-RISE-LIVE-1 rose=true restLift=0.00 risenLift=18.00 heldItsFrame=true "
  FINAL_TAIL "hitTestResolves=true isTopmostSubview=true hovered=true peakFellBack=true neighborRose=true neighborRestLift=-?[0-9]+([.][0-9]+)? revertedExactly=true sweepSeconds=-?[0-9]+([.][0-9]+)? clickStillResolves=true offDrawsNoRise=false displayAsleep=false"
  PLANT hover-rise-ignores-effect
  PATTERN "FAIL HOVER-RISE-LIVE-1 .* offDrawsNoRise=false displayAsleep=(true|false)"
  VARIABLES VORLANE_PROBE_HOVER_RISE_LIVE=1)
# The hover lift content check over the seeded 40-point bottom bar, with Fixture Editor's count of
# 3 on the stage: the field's peak is 45% of 40, 18 points, and over items 48 points apart the
# middle one lifts 0, 6.34, 14.11, 18, 14.11 and 6.34 as the pointer crosses the three; icon,
# badge and label move as one. Without a count there is no badge to lift and the check fails.
# With the badge beside the content, or the content's container listed among the item's
# accessibility children, the check fails on those readings.
set(hover_lift_content_evidence ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/hover-lift-content)
file(MAKE_DIRECTORY ${hover_lift_content_evidence})
vorlane_probe_test(NAME HoverLiftContent STAGE simulated STATUS 0
  FINAL "OK HOVER-LIFT-CONTENT-1 itemSize=40.00 crossPad=4.00 edge=horizontal/end fieldPeak=18.00 displayAsleep="
  FINAL_TAIL "false badgeSource=Fixture Editor count=-?[0-9]+([.][0-9]+)? badges=-?[0-9]+([.][0-9]+)? badgeIsLive=true notExercised=.indicatorLook=shippedDefault, oneItemStage. sweepOK=true sweepVaried=true sweepTravels=.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. motionOK=true motionPeak=-?[0-9]+([.][0-9]+)? motionFloor=-?[0-9]+([.][0-9]+)? motionTogether=true motionWidestSpread=-?[0-9]+([.][0-9]+)? motionIndicatorHeld=true roseGradually=true fellGradually=true rise=.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. fall=.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. routingOK=true iconClaims=true itemClaims=true treeUnchanged=true groupHidden=true axChildren=-?[0-9]+([.][0-9]+)? axChildrenUngrouped=-?[0-9]+([.][0-9]+)? memberChildren=-?[0-9]+([.][0-9]+)?/-?[0-9]+([.][0-9]+)? images=true"
  LINE "PROBE PRECONDITION badge-count-read: held (Fixture Editor count=3 badges=1)"
  PATTERN "OK HOVER-LIFT-CONTENT-1 .* badgeSource=Fixture Editor count=3 badges=1 badgeIsLive=true notExercised=\\[indicatorLook=shippedDefault, oneItemStage\\] sweepOK=true sweepVaried=true sweepTravels=\\[0[.]00,6[.]34,14[.]11,18[.]00,14[.]11,6[.]34\\] motionOK=true .* motionTogether=true .* roseGradually=true fellGradually=true .* routingOK=true iconClaims=true itemClaims=true treeUnchanged=true groupHidden=true .* memberChildren=2/2 images=true"
  "HOVER-LIFT-CONTENT sweep: cursor=Optional[(]68[.]0[)] expected=18[.]00 icon=18[.]00 spread=0[.]00 indicator=[-0-9.]+ rest=[-0-9.]+ together=true matches=true indicatorHeld=true itemHeld=true"
  "HOVER-LIFT-CONTENT: image=${hover_lift_content_evidence}/peak[.]png"
  VARIABLES VORLANE_PROBE_HOVER_LIFT_CONTENT= VORLANE_PROBE_HOVER_LIFT_CONTENT_DIR=${hover_lift_content_evidence}
  VORLANE_DESKTOP_STAGE=${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/stages/badged-editor.json)
vorlane_probe_test(NAME HoverLiftContentNoBadge STAGE simulated STATUS 1
  FINAL "FAIL HOVER-LIFT-CONTENT-1 itemSize=40.00 crossPad=4.00 edge=horizontal/end fieldPeak=18.00 displayAsleep="
  FINAL_TAIL "false badgeSource=none [(]no running application reported a Dock badge[)] badgeIsLive=false notExercised=.indicatorLook=shippedDefault, oneItemStage. sweepOK=false sweepVaried=false sweepTravels=.. unmeasured=.marks,marks,marks,marks,marks,marks. motionOK=false unmeasured=.marks. routingOK=true iconClaims=true itemClaims=true treeUnchanged=true groupHidden=true axChildren=-?[0-9]+([.][0-9]+)? axChildrenUngrouped=-?[0-9]+([.][0-9]+)? memberChildren=-?[0-9]+([.][0-9]+)?/-?[0-9]+([.][0-9]+)? images=true"
  PATTERN "FAIL HOVER-LIFT-CONTENT-1 .* badgeSource=none [(]no running application reported a Dock badge[)] badgeIsLive=false .*"
  VARIABLES VORLANE_PROBE_HOVER_LIFT_CONTENT=1)
vorlane_probe_test(NAME HoverLiftContentBadgeOutsideContent STAGE simulated STATUS 1
  FINAL "FAIL HOVER-LIFT-CONTENT-1 itemSize=40.00 "
  FINAL_TAIL "crossPad=-?[0-9]+([.][0-9]+)? edge=horizontal/end fieldPeak=-?[0-9]+([.][0-9]+)? displayAsleep=false badgeSource=Fixture Editor count=-?[0-9]+([.][0-9]+)? badges=-?[0-9]+([.][0-9]+)? badgeIsLive=true notExercised=.indicatorLook=shippedDefault, oneItemStage. sweepOK=false sweepVaried=true sweepTravels=.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. motionOK=false motionPeak=-?[0-9]+([.][0-9]+)? motionFloor=-?[0-9]+([.][0-9]+)? motionTogether=false motionWidestSpread=-?[0-9]+([.][0-9]+)? motionIndicatorHeld=true roseGradually=true fellGradually=true rise=.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. fall=.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. routingOK=true iconClaims=true itemClaims=true treeUnchanged=true groupHidden=true axChildren=-?[0-9]+([.][0-9]+)? axChildrenUngrouped=-?[0-9]+([.][0-9]+)? memberChildren=-?[0-9]+([.][0-9]+)?/-?[0-9]+([.][0-9]+)? images=true"
  PLANT badge-outside-content-view
  PATTERN "HOVER-LIFT-CONTENT sweep: cursor=Optional[(]68[.]0[)] expected=18[.]00 icon=18[.]00 spread=18[.]00 .* together=false .*"
  "FAIL HOVER-LIFT-CONTENT-1 .* motionTogether=false .*"
  VARIABLES VORLANE_PROBE_HOVER_LIFT_CONTENT=1
  VORLANE_DESKTOP_STAGE=${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/stages/badged-editor.json)
vorlane_probe_test(NAME HoverLiftContentContentViewListed STAGE simulated STATUS 1
  FINAL "FAIL HOVER-LIFT-CONTENT-1 itemSize=40.00 "
  FINAL_TAIL "crossPad=-?[0-9]+([.][0-9]+)? edge=horizontal/end fieldPeak=-?[0-9]+([.][0-9]+)? displayAsleep=false badgeSource=Fixture Editor count=-?[0-9]+([.][0-9]+)? badges=-?[0-9]+([.][0-9]+)? badgeIsLive=true notExercised=.indicatorLook=shippedDefault, oneItemStage. sweepOK=true sweepVaried=true sweepTravels=.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. motionOK=true motionPeak=-?[0-9]+([.][0-9]+)? motionFloor=-?[0-9]+([.][0-9]+)? motionTogether=true motionWidestSpread=-?[0-9]+([.][0-9]+)? motionIndicatorHeld=true roseGradually=true fellGradually=true rise=.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. fall=.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. routingOK=false iconClaims=true itemClaims=true treeUnchanged=true groupHidden=false axChildren=-?[0-9]+([.][0-9]+)? axChildrenUngrouped=-?[0-9]+([.][0-9]+)? memberChildren=-?[0-9]+([.][0-9]+)?/-?[0-9]+([.][0-9]+)? images=true"
  PLANT content-view-accessibility-child
  PATTERN "FAIL HOVER-LIFT-CONTENT-1 .* routingOK=false .* groupHidden=false .* images=true"
  VARIABLES VORLANE_PROBE_HOVER_LIFT_CONTENT=1
  VORLANE_DESKTOP_STAGE=${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/stages/badged-editor.json)
# Live, the check starts Fixture Editor and Fixture Viewer, which publish the count of 3 the
# launch gives them as launcher-entry signals on the stage's session bus, and waits (at most 10 s)
# until its reader has heard both: the tie goes to the Editor, whose badge lifts with the rest.
vorlane_probe_test(NAME HoverLiftContentLive STAGE live STATUS 0
  FINAL "OK HOVER-LIFT-CONTENT-1 itemSize=40.00 crossPad=4.00 edge=horizontal/end fieldPeak=18.00 displayAsleep="
  FINAL_TAIL "false badgeSource=Fixture Editor count=-?[0-9]+([.][0-9]+)? badges=-?[0-9]+([.][0-9]+)? badgeIsLive=true notExercised=.indicatorLook=shippedDefault, oneItemStage. sweepOK=true sweepVaried=true sweepTravels=.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. motionOK=true motionPeak=-?[0-9]+([.][0-9]+)? motionFloor=-?[0-9]+([.][0-9]+)? motionTogether=true motionWidestSpread=-?[0-9]+([.][0-9]+)? motionIndicatorHeld=true roseGradually=true fellGradually=true rise=.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. fall=.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. routingOK=true iconClaims=true itemClaims=true treeUnchanged=true groupHidden=true axChildren=-?[0-9]+([.][0-9]+)? axChildrenUngrouped=-?[0-9]+([.][0-9]+)? memberChildren=-?[0-9]+([.][0-9]+)?/-?[0-9]+([.][0-9]+)? images=true"
  LINE "PROBE PRECONDITION badge-count-read: held (Fixture Editor count=3 badges=1)"
  PATTERN "HOVER-LIFT-CONTENT: launcher-entry wait=[0-9.]+s listening=true heard=2/2 counts=.app[.]vorlane[.]fixture[.]editor[.]desktop=3 app[.]vorlane[.]fixture[.]viewer[.]desktop=3."
  "OK HOVER-LIFT-CONTENT-1 .* badgeSource=Fixture Editor count=3 badges=1 badgeIsLive=true notExercised=.indicatorLook=shippedDefault, oneItemStage. sweepOK=true sweepVaried=true sweepTravels=.0[.]00,6[.]34,14[.]11,18[.]00,14[.]11,6[.]34. motionOK=true .* motionTogether=true .* roseGradually=true fellGradually=true .* routingOK=true .* groupHidden=true .* memberChildren=2/2 images=true"
  VARIABLES VORLANE_PROBE_HOVER_LIFT_CONTENT= VORLANE_FIXTURE_BADGE_COUNT=3)
vorlane_probe_test(NAME HoverLiftContentLiveBadgeOutsideContent STAGE live STATUS 1
  FINAL "FAIL HOVER-LIFT-CONTENT-1 itemSize=40.00 "
  FINAL_TAIL "crossPad=-?[0-9]+([.][0-9]+)? edge=horizontal/end fieldPeak=-?[0-9]+([.][0-9]+)? displayAsleep=false badgeSource=Fixture Editor count=-?[0-9]+([.][0-9]+)? badges=-?[0-9]+([.][0-9]+)? badgeIsLive=true notExercised=.indicatorLook=shippedDefault, oneItemStage. sweepOK=false sweepVaried=true sweepTravels=.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. motionOK=false motionPeak=-?[0-9]+([.][0-9]+)? motionFloor=-?[0-9]+([.][0-9]+)? motionTogether=false motionWidestSpread=-?[0-9]+([.][0-9]+)? motionIndicatorHeld=true roseGradually=true fellGradually=true rise=.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. fall=.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. routingOK=true iconClaims=true itemClaims=true treeUnchanged=true groupHidden=true axChildren=-?[0-9]+([.][0-9]+)? axChildrenUngrouped=-?[0-9]+([.][0-9]+)? memberChildren=-?[0-9]+([.][0-9]+)?/-?[0-9]+([.][0-9]+)? images=true"
  PLANT badge-outside-content-view
  LINE "PROBE PRECONDITION badge-count-read: held (Fixture Editor count=3 badges=1)"
  PATTERN "HOVER-LIFT-CONTENT sweep: cursor=Optional[(]68[.]0[)] expected=18[.]00 icon=18[.]00 spread=18[.]00 .* together=false .*"
  "FAIL HOVER-LIFT-CONTENT-1 .* motionTogether=false .*"
  VARIABLES VORLANE_PROBE_HOVER_LIFT_CONTENT=1 VORLANE_FIXTURE_BADGE_COUNT=3)
# The hover lift motion over a five-window fixture bar of the seeded 40-point items: the middle
# item's content glides up to 45% of 40, 18 points, and back down through interior places. With
# the glide's duration 0, or the presentation showing the model at once, it jumps instead.
vorlane_probe_test(NAME HoverLiftMotion STAGE simulated STATUS 0
  FINAL "OK HOVER-LIFT-MOTION-1 restOffset=0.00 peak=18.00 fallFloor=0.00 rose=true fell=true roseGradually=true fellGradually=true riseSamples="
  FINAL_TAIL ".-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. fallSamples=.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*."
  VARIABLES VORLANE_PROBE_HOVER_LIFT_MOTION=)
vorlane_probe_test(NAME HoverLiftMotionGlideDurationZero STAGE simulated STATUS 1
  FINAL "FAIL HOVER-LIFT-MOTION-1 restOffset=0.00 peak=18.00 fallFloor=0.00 rose=true fell=true roseGradually=false fellGradually=false riseSamples="
  FINAL_TAIL ".-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. fallSamples=.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*."
  PLANT glide-duration-zero
  PATTERN "FAIL HOVER-LIFT-MOTION-1 .* riseSamples=\\[18[.]00(,18[.]00)*\\] fallSamples=\\[0[.]00(,0[.]00)*\\]"
  VARIABLES VORLANE_PROBE_HOVER_LIFT_MOTION=1)
vorlane_probe_test(NAME HoverLiftMotionPresentationIsModel STAGE simulated STATUS 1
  FINAL "FAIL HOVER-LIFT-MOTION-1 restOffset=0.00 peak=18.00 fallFloor=0.00 rose=true fell=true roseGradually=false fellGradually=false riseSamples="
  FINAL_TAIL ".-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. fallSamples=.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*."
  PLANT presentation-is-model
  VARIABLES VORLANE_PROBE_HOVER_LIFT_MOTION=1)
# The motion glide seam over four windows, the first two grouped: a 48-point move of every
# top-level item and of the group's first member over 0.18 s shows samples strictly inside the
# span. With the items' glide given no duration they jump, and the top-level leg fails.
vorlane_probe_test(NAME MotionGlideSeam STAGE simulated STATUS 0
  FINAL "OK MOTION-GLIDE-SEAM duration=0.180 travel=48.00 orientation=horizontal displayAsleep="
  FINAL_TAIL "false notExercised=.groupByApp=forcedOff, labels=forcedOn. topLevelOK=true topLevelInterior=.-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?. topLevelTracked=-?[0-9]+([.][0-9]+)? memberOK=true memberInterior=.-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?. memberTracked=-?[0-9]+([.][0-9]+)?"
  PATTERN "OK MOTION-GLIDE-SEAM .* topLevelOK=true topLevelInterior=\\[[0-9, ]+\\] topLevelTracked=4 memberOK=true memberInterior=\\[[0-9]+, [0-9]+\\] memberTracked=2"
  VARIABLES VORLANE_PROBE_MOTION_GLIDE_SEAM=)
vorlane_probe_test(NAME MotionGlideSeamGlideDurationZero STAGE simulated STATUS 1
  FINAL "FAIL MOTION-GLIDE-SEAM duration=0.180 travel=48.00 orientation=horizontal displayAsleep="
  FINAL_TAIL "false notExercised=.groupByApp=forcedOff, labels=forcedOn. topLevelOK=false topLevelInterior=.-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?. topLevelTracked=-?[0-9]+([.][0-9]+)? memberOK=true memberInterior=.-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?. memberTracked=-?[0-9]+([.][0-9]+)?"
  PLANT glide-duration-zero
  PATTERN "FAIL MOTION-GLIDE-SEAM .* topLevelOK=false topLevelInterior=\\[0, 0, 0, 0\\] topLevelTracked=4 .*"
  VARIABLES VORLANE_PROBE_MOTION_GLIDE_SEAM=1)

# The launching mark check, started before the bar is built: leg A starts a new Fixture Editor and
# sees the desktop announce it will launch and then that it launched, both naming it; leg B sees
# the launching item only while its launch runs, marked while it shows; leg C draws the marked item
# at rest and under hover, and the leading bottom quarter of its image differs from the unmarked
# item's. Planted: the launching state keeps an application whose launch ended, the desktop
# announces no will-launch, and the item view draws no badges.
set(launching_mark_dir ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/launching-mark)
file(MAKE_DIRECTORY ${launching_mark_dir})
set(launching_mark_stage ${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/stages/application-verb-quit.json)
set(launching_mark_legA "legA: spawned=true sawWillLaunch=true sawDidLaunch=true willBeforeDid=true bothCarryBundleID=true")
set(launching_mark_legB "legB: sourceActive=true markActive=true absentBeforeLaunch=true presentWhileLaunching=true markedWhileLaunching=true absentAfterLaunchEnded=true")
set(launching_mark_legC "legC: markInAttributes=true badgeDrawn=true restImage=${launching_mark_dir}/launching-mark-rest.png hoverImage=${launching_mark_dir}/launching-mark-hover.png")
vorlane_probe_test(NAME LaunchingMark STAGE simulated STATUS 0
  FINAL "OK LAUNCHING-MARK-1 displayAsleep=false ${launching_mark_legA} ${launching_mark_legB} ${launching_mark_legC}"
  LINE "EVIDENCE ${launching_mark_dir}/launching-mark-hover.png"
  VARIABLES VORLANE_PROBE_LAUNCHING_MARK= VORLANE_PROBE_LAUNCHING_MARK_DIR=${launching_mark_dir}
  VORLANE_DESKTOP_STAGE=${launching_mark_stage})
vorlane_probe_test(NAME LaunchingMarkLive STAGE live STATUS 0 MEASURED
  FINAL "OK LAUNCHING-MARK-1 displayAsleep=false ${launching_mark_legA} ${launching_mark_legB} ${launching_mark_legC}"
  VARIABLES VORLANE_PROBE_LAUNCHING_MARK= VORLANE_PROBE_LAUNCHING_MARK_DIR=${launching_mark_dir})
vorlane_probe_test(NAME LaunchingMarkPrivateEvidence STAGE simulated STATUS 0
  FINAL "OK LAUNCHING-MARK-1 displayAsleep=false ${launching_mark_legA} ${launching_mark_legB} legC: markInAttributes=true badgeDrawn=true restImage=/"
  FINAL_TAIL "[^ ,\"]* hoverImage=/[^ ,\"]*"
  VARIABLES VORLANE_PROBE_LAUNCHING_MARK=1 VORLANE_DESKTOP_STAGE=${launching_mark_stage})
vorlane_probe_test(NAME LaunchingMarkKeptAfterLaunchEnded STAGE simulated STATUS 1
  FINAL "FAIL LAUNCHING-MARK-1 "
  FINAL_TAIL "displayAsleep=false legA: spawned=true sawWillLaunch=true sawDidLaunch=true willBeforeDid=true bothCarryBundleID=true legB: sourceActive=true markActive=true absentBeforeLaunch=true presentWhileLaunching=true markedWhileLaunching=true absentAfterLaunchEnded=false legC: markInAttributes=true badgeDrawn=true restImage=/[^ ,\"]* hoverImage=/[^ ,\"]*"
  PLANT launching-kept-after-launch-ended
  LINE "FAIL LAUNCHING-MARK-1 displayAsleep=false ${launching_mark_legA} legB: sourceActive=true markActive=true absentBeforeLaunch=true presentWhileLaunching=true markedWhileLaunching=true absentAfterLaunchEnded=false ${launching_mark_legC}"
  VARIABLES VORLANE_PROBE_LAUNCHING_MARK= VORLANE_PROBE_LAUNCHING_MARK_DIR=${launching_mark_dir}
  VORLANE_DESKTOP_STAGE=${launching_mark_stage})
vorlane_probe_test(NAME LaunchingMarkNoWillLaunch STAGE simulated STATUS 1
  FINAL "FAIL LAUNCHING-MARK-1 "
  FINAL_TAIL "displayAsleep=false legA: spawned=true sawWillLaunch=false sawDidLaunch=true willBeforeDid=false bothCarryBundleID=false legB: sourceActive=true markActive=true absentBeforeLaunch=true presentWhileLaunching=true markedWhileLaunching=true absentAfterLaunchEnded=true legC: markInAttributes=true badgeDrawn=true restImage=/[^ ,\"]* hoverImage=/[^ ,\"]*"
  PLANT workspace-announces-no-will-launch
  LINE "FAIL LAUNCHING-MARK-1 displayAsleep=false legA: spawned=true sawWillLaunch=false sawDidLaunch=true willBeforeDid=false bothCarryBundleID=false ${launching_mark_legB} ${launching_mark_legC}"
  VARIABLES VORLANE_PROBE_LAUNCHING_MARK= VORLANE_PROBE_LAUNCHING_MARK_DIR=${launching_mark_dir}
  VORLANE_DESKTOP_STAGE=${launching_mark_stage})
vorlane_probe_test(NAME LaunchingMarkLiveNoWillLaunch STAGE live STATUS 1
  FINAL "FAIL LAUNCHING-MARK-1 "
  FINAL_TAIL "displayAsleep=false legA: spawned=true sawWillLaunch=false sawDidLaunch=true willBeforeDid=false bothCarryBundleID=false legB: sourceActive=true markActive=true absentBeforeLaunch=true presentWhileLaunching=true markedWhileLaunching=true absentAfterLaunchEnded=true legC: markInAttributes=true badgeDrawn=true restImage=/[^ ,\"]* hoverImage=/[^ ,\"]*"
  PLANT workspace-announces-no-will-launch
  LINE "FAIL LAUNCHING-MARK-1 displayAsleep=false legA: spawned=true sawWillLaunch=false sawDidLaunch=true willBeforeDid=false bothCarryBundleID=false ${launching_mark_legB} ${launching_mark_legC}"
  VARIABLES VORLANE_PROBE_LAUNCHING_MARK= VORLANE_PROBE_LAUNCHING_MARK_DIR=${launching_mark_dir})
vorlane_probe_test(NAME LaunchingMarkBadgesNotDrawn STAGE simulated STATUS 1
  FINAL "FAIL LAUNCHING-MARK-1 "
  FINAL_TAIL "displayAsleep=false legA: spawned=true sawWillLaunch=true sawDidLaunch=true willBeforeDid=true bothCarryBundleID=true legB: sourceActive=true markActive=true absentBeforeLaunch=true presentWhileLaunching=true markedWhileLaunching=true absentAfterLaunchEnded=true legC: markInAttributes=true badgeDrawn=false restImage=/[^ ,\"]* hoverImage=/[^ ,\"]*"
  PLANT item-view-draws-no-badges
  LINE "FAIL LAUNCHING-MARK-1 displayAsleep=false ${launching_mark_legA} ${launching_mark_legB} legC: markInAttributes=true badgeDrawn=false restImage=${launching_mark_dir}/launching-mark-rest.png hoverImage=${launching_mark_dir}/launching-mark-hover.png"
  VARIABLES VORLANE_PROBE_LAUNCHING_MARK= VORLANE_PROBE_LAUNCHING_MARK_DIR=${launching_mark_dir}
  VORLANE_DESKTOP_STAGE=${launching_mark_stage})

# The mark legibility check, on its own stages of four item views over a bar panel: every leg
# over the solids, the image, the system fill and the materials in both appearances is drawn in
# process (this bar has no realizer for the built-in materials, so their legs show the panel's own
# fill), then the artwork, equal pixels, live surface, proportionate solver, fill off, host
# artwork, readability and registration criteria. Without the on-screen allowance it refuses with
# its gate line (a relative evidence folder is refused by the launch itself). Planted: plates
# appended above their marks (the first leg's label plate already lands over it), and the solver
# plating ink that already passes (its opaque black plate for white ink over black). A sound run
# passes on the simulated stage (where no screen capture answers: capture=absent) and on the live
# one with its compositor (capture=available): white ink over white
# needs the lightest black plate that lifts it to 4.5 times 1.1, 144 steps of 1/256 (0.5625), and
# none over black; with the fill off no plate is left, and a flat frame shows one luminance.
set(legibility_dir ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/legibility)
file(MAKE_DIRECTORY ${legibility_dir})
set(legibility_variables VORLANE_PROBE_LEGIBILITY= VORLANE_PROBE_ALLOW_ONSCREEN=1)
vorlane_probe_test(NAME MarkLegibilityNeedsOnscreen STAGE simulated STATUS 2
  FINAL "UNMEASURED MARK-LEGIBILITY unmeasured=every-leg reason=every ratio is read from a screen capture of a composited translucent surface set VORLANE_PROBE_ALLOW_ONSCREEN=1 to run it on a physical display"
  VARIABLES VORLANE_PROBE_LEGIBILITY=)
vorlane_probe_test(NAME MarkLegibilityPlatesOverMarks STAGE simulated STATUS 1
  FINAL "LEGIBILITY VERDICT: FAIL failures="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)? unmeasured=-?[0-9]+([.][0-9]+)? capture=absent displayAsleep=no"
  PLANT legibility-plates-over-marks
  PATTERN "LEGIBILITY: light/brightest/solid/layout/placement [1-9][0-9]* of [1-9][0-9]* plate-appended-over-mark FAIL"
  VARIABLES ${legibility_variables} VORLANE_PROBE_LEGIBILITY_DIR=${legibility_dir})
vorlane_probe_test(NAME MarkLegibilitySolverPlatesPassingInk STAGE simulated STATUS 1
  FINAL "LEGIBILITY VERDICT: FAIL failures="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)? unmeasured=-?[0-9]+([.][0-9]+)? capture=absent displayAsleep=no"
  PLANT legibility-solver-plates-passing-ink
  PATTERN "LEGIBILITY: AC9/proportionate passingSurfaceAlpha=1[.]000 failingSurfaceAlpha=[01][.][0-9][0-9][0-9] FAIL"
  VARIABLES ${legibility_variables} VORLANE_PROBE_LEGIBILITY_DIR=${legibility_dir})
set(legibility_sound_patterns
  PATTERN "LEGIBILITY: AC9/proportionate passingSurfaceAlpha=0[.]000 failingSurfaceAlpha=0[.]56[23] OK"
  PATTERN "LEGIBILITY: AC10/off fillLayers=0 OK"
  PATTERN "LEGIBILITY: readability/flat-frame distinct=1 ruledUnreadable=yes OK")
file(MAKE_DIRECTORY ${legibility_dir}/simulated ${legibility_dir}/live)
vorlane_probe_test(NAME MarkLegibility STAGE simulated STATUS 0
  FINAL "LEGIBILITY VERDICT: OK failures=0 unmeasured=0 capture=absent displayAsleep=no"
  ${legibility_sound_patterns}
  VARIABLES ${legibility_variables} VORLANE_PROBE_LEGIBILITY_DIR=${legibility_dir}/simulated)
vorlane_probe_test(NAME MarkLegibilityLive STAGE live STATUS 0
  FINAL "LEGIBILITY VERDICT: OK failures=0 unmeasured=0 capture=available displayAsleep=no"
  ${legibility_sound_patterns}
  VARIABLES ${legibility_variables} VORLANE_PROBE_LEGIBILITY_DIR=${legibility_dir}/live)

# The panel shadow probe over the shared seed (shadow on, its own choice taken out of the scratch
# copy): on the simulated stage the window server's stand-in draws the shadow the bar window asks
# for, a margin of 12 points beside it, 4 above and 18 below, so the reach each capture shows is
# 12.0 beside and 22.0 below; with the withdrawn panel keeping its shadow, leg D fails on it.
vorlane_probe_test(NAME PanelShadow STAGE simulated STATUS 0
  FINAL "OK PANEL-SHADOW the bar casts a shadow by default, the owner's off choice reaches the live panel, and no conceal path pays for one "
  FINAL_TAIL ".display_asleep=false [|] A requested=true draws=true frame=-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)? framed=-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)? side_reach=-?[0-9]+([.][0-9]+)? below_reach=-?[0-9]+([.][0-9]+)? capture_carried_pixels=true [|] B draws=false frame=-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)? framed=-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)? own_pixels_identical=true [|] F frame_equal=true zone_equal=true [|] E samples_found_on=-?[0-9]+([.][0-9]+)? of -?[0-9]+([.][0-9]+)? [|] C draws=true framed=-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)? [|] D concealed.withdrawn=false alphaHidden=false slidOffEdge=false. revealed.withdrawn=true alphaHidden=true slidOffEdge=true. [|] G radius=-?[0-9]+([.][0-9]+)? round_framed=-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)? square_framed=-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)? grown_frame=-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)? grown_framed=-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)? grew=true same_reach=true [|] modal=false."
  PATTERN ".* side_reach=12[.]0 below_reach=22[.]0 capture_carried_pixels=true .*"
  PATTERN ".* grown_frame=1540x[0-9]+ grown_framed=1564x[0-9]+ grew=true same_reach=true .*"
  VARIABLES VORLANE_PROBE_PANEL_SHADOW=)
vorlane_probe_test(NAME PanelShadowHideKeepsShadow STAGE simulated STATUS 1
  FINAL "FAIL PANEL-SHADOW leg D: a conceal path left the shadow on, or a reveal did not return it"
  FINAL_TAIL " .display_asleep=false [|] A requested=true draws=true frame=-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)? framed=-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)? side_reach=-?[0-9]+([.][0-9]+)? below_reach=-?[0-9]+([.][0-9]+)? capture_carried_pixels=true [|] B draws=false frame=-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)? framed=-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)? own_pixels_identical=true [|] F frame_equal=true zone_equal=true [|] E samples_found_on=-?[0-9]+([.][0-9]+)? of -?[0-9]+([.][0-9]+)? [|] C draws=true framed=-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)? [|] D concealed.withdrawn=true alphaHidden=false slidOffEdge=false. revealed.withdrawn=true alphaHidden=true slidOffEdge=true. [|] G radius=-?[0-9]+([.][0-9]+)? round_framed=-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)? square_framed=-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)? grown_frame=-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)? grown_framed=-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)? grew=true same_reach=true [|] modal=false."
  PLANT panel-hide-keeps-shadow
  PATTERN ".* D concealed.withdrawn=true alphaHidden=false slidOffEdge=false. .*"
  VARIABLES VORLANE_PROBE_PANEL_SHADOW=1)
# On an X server without a compositing manager nothing draws a window's shadow: the legs are
# judged on the bar window's own shadow flag and the conceal paths, and the pass names the
# shadow-pixel terms it could not read.
vorlane_probe_test(NAME PanelShadowLiveNoCompositor STAGE live NO_COMPOSITOR STATUS 0 PARTIAL
  FINAL "OK PANEL-SHADOW the bar casts a shadow by default, the owner's off choice reaches the live panel, and no conceal path pays for one unmeasured=A.framed_beyond_frame,B.framed_within_frame,C.framed_beyond_frame,G.framed_beyond_frame,G.grew,G.same_reach "
  FINAL_TAIL ".display_asleep=false [|] A requested=true draws=true frame=unmeasured[(]no compositing manager draws window shadows on this display[)] framed=unmeasured[(]no compositing manager draws window shadows on this display[)] side_reach=unmeasured[(]no compositing manager draws window shadows on this display[)] below_reach=unmeasured[(]no compositing manager draws window shadows on this display[)] capture_carried_pixels=unmeasured[(]no compositing manager draws window shadows on this display[)] [|] B draws=false frame=unmeasured[(]no compositing manager draws window shadows on this display[)] framed=unmeasured[(]no compositing manager draws window shadows on this display[)] own_pixels_identical=true [|] F frame_equal=true zone_equal=true [|] E samples_found_on=-?[0-9]+([.][0-9]+)? of -?[0-9]+([.][0-9]+)? [|] C draws=true framed=unmeasured[(]no compositing manager draws window shadows on this display[)] [|] D concealed.withdrawn=false alphaHidden=false slidOffEdge=false. revealed.withdrawn=true alphaHidden=true slidOffEdge=true. [|] G radius=-?[0-9]+([.][0-9]+)? round_framed=unmeasured[(]no compositing manager draws window shadows on this display[)] square_framed=unmeasured[(]no compositing manager draws window shadows on this display[)] grown_frame=unmeasured[(]no compositing manager draws window shadows on this display[)] grown_framed=unmeasured[(]no compositing manager draws window shadows on this display[)] [|] modal=false."
  PATTERN ".* frame=unmeasured.no compositing manager draws window shadows on this display. .*"
  VARIABLES VORLANE_PROBE_PANEL_SHADOW=)
vorlane_probe_test(NAME PanelShadowLiveHideKeepsShadow STAGE live NO_COMPOSITOR STATUS 1
  FINAL "FAIL PANEL-SHADOW leg D: a conceal path left the shadow on, or a reveal did not return it"
  FINAL_TAIL " .display_asleep=false [|] A requested=true draws=true frame=unmeasured[(]no compositing manager draws window shadows on this display[)] framed=unmeasured[(]no compositing manager draws window shadows on this display[)] side_reach=unmeasured[(]no compositing manager draws window shadows on this display[)] below_reach=unmeasured[(]no compositing manager draws window shadows on this display[)] capture_carried_pixels=unmeasured[(]no compositing manager draws window shadows on this display[)] [|] B draws=false frame=unmeasured[(]no compositing manager draws window shadows on this display[)] framed=unmeasured[(]no compositing manager draws window shadows on this display[)] own_pixels_identical=true [|] F frame_equal=true zone_equal=true [|] E samples_found_on=-?[0-9]+([.][0-9]+)? of -?[0-9]+([.][0-9]+)? [|] C draws=true framed=unmeasured[(]no compositing manager draws window shadows on this display[)] [|] D concealed.withdrawn=true alphaHidden=false slidOffEdge=false. revealed.withdrawn=true alphaHidden=true slidOffEdge=true. [|] G radius=-?[0-9]+([.][0-9]+)? round_framed=unmeasured[(]no compositing manager draws window shadows on this display[)] square_framed=unmeasured[(]no compositing manager draws window shadows on this display[)] grown_frame=unmeasured[(]no compositing manager draws window shadows on this display[)] grown_framed=unmeasured[(]no compositing manager draws window shadows on this display[)] [|] modal=false."
  PLANT panel-hide-keeps-shadow
  PATTERN ".* D concealed.withdrawn=true alphaHidden=false slidOffEdge=false. .*"
  VARIABLES VORLANE_PROBE_PANEL_SHADOW=1)

# The member origin parity, Space preview, member activation and minimized fold checks.
# The origin frame lays three 44-point members 6 points apart with the strip strategy: x 0, 50 and
# 100, the hand-written golden frames, so no member drifts. With the strip's gap planted at 4 the
# second member stands at 48 and the third at 96, 2 and 4 points off.
vorlane_probe_test(NAME MemberParityOriginParity STAGE simulated STATUS 0
  FINAL "OK ORIGIN-PARITY strip: offset=(0.0,0.0) worstDrift=0.0 members=3"
  VARIABLES VORLANE_PROBE_MEMBER_PARITY=ORIGIN-PARITY)
vorlane_probe_test(NAME MemberParityOriginParityStripGapFour STAGE simulated STATUS 1
  FINAL "FAIL ORIGIN-PARITY strip: offset=(0.0,0.0) worstDrift=4.0 "
  FINAL_TAIL "fixture[.]strip[.]-?[0-9]+([.][0-9]+)? golden=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*x-?[0-9]+([.][0-9]+)?[)] strategy=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*x-?[0-9]+([.][0-9]+)?[)] [|] fixture[.]strip[.]-?[0-9]+([.][0-9]+)? golden=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*x-?[0-9]+([.][0-9]+)?[)] strategy=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*x-?[0-9]+([.][0-9]+)?[)]"
  PLANT member-strip-gap-four
  LINE "FAIL ORIGIN-PARITY strip: offset=(0.0,0.0) worstDrift=4.0 fixture.strip.1 golden=(50.0,0.0,44.0x44.0) strategy=(48.0,0.0,44.0x44.0) | fixture.strip.2 golden=(100.0,0.0,44.0x44.0) strategy=(96.0,0.0,44.0x44.0)"
  VARIABLES VORLANE_PROBE_MEMBER_PARITY=ORIGIN-PARITY)
# The live frame groups two windows on the seeded bottom bar, 1440 points long and 40 + 2 x 4
# thick, and on a left edge variant, 48 thick and 900 long: the group runs along the bar inside
# it, its two members inside it. The member frames depend on measured labels, so only the bar and
# the verdicts are pinned. With member frames given in the bar's coordinates they leave the group.
vorlane_probe_test(NAME MemberParityLiveGeom STAGE simulated STATUS 0
  FINAL "OK LIVE-GEOM bar=(1440.0, 48.0) container=("
  FINAL_TAIL "-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] declared=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] members=-?[0-9]+([.][0-9]+)? .probe[.]drag[.]x=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*x-?[0-9]+([.][0-9]+)?[)] probe[.]drag[.]y=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*x-?[0-9]+([.][0-9]+)?[)]. horizontalRun=true insideBar=true membersInside=true"
  PATTERN "OK LIVE-GEOM .* members=2 .probe[.]drag[.]x=[(][^)]*[)] probe[.]drag[.]y=[(][^)]*[)]. horizontalRun=true insideBar=true membersInside=true"
  VARIABLES VORLANE_PROBE_MEMBER_PARITY=LIVE-GEOM)
vorlane_probe_test(NAME MemberParityLiveGeomSideEdge STAGE simulated STATUS 0 VARIANT side-edge
  FINAL "OK LIVE-GEOM bar=(48.0, 900.0) container=("
  FINAL_TAIL "-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] declared=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] members=-?[0-9]+([.][0-9]+)? .probe[.]drag[.]x=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*x-?[0-9]+([.][0-9]+)?[)] probe[.]drag[.]y=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*x-?[0-9]+([.][0-9]+)?[)]. verticalRun=true insideBar=true membersInside=true"
  PATTERN "OK LIVE-GEOM .* members=2 .probe[.]drag[.]x=[(][^)]*[)] probe[.]drag[.]y=[(][^)]*[)]. verticalRun=true insideBar=true membersInside=true"
  VARIABLES VORLANE_PROBE_MEMBER_PARITY=LIVE-GEOM)
vorlane_probe_test(NAME MemberParityLiveGeomMembersInBarCoordinates STAGE simulated STATUS 1
  FINAL "FAIL LIVE-GEOM bar=(1440.0, 48.0) container=("
  FINAL_TAIL "-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] declared=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] members=-?[0-9]+([.][0-9]+)? .probe[.]drag[.]x=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*x-?[0-9]+([.][0-9]+)?[)] probe[.]drag[.]y=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*x-?[0-9]+([.][0-9]+)?[)]. horizontalRun=true insideBar=true membersInside=false"
  PLANT member-frames-in-bar-coordinates
  PATTERN "FAIL LIVE-GEOM .* members=2 .* horizontalRun=true insideBar=true membersInside=false"
  VARIABLES VORLANE_PROBE_MEMBER_PARITY=LIVE-GEOM)
# The Space preview pressure check: 220 windows at home shrink the bar's 40-point items, and the
# preview of the away Space's three windows holds its members below 40 points in one row, the
# container shorter than 3 x 40 + 2 x 4 = 128. With group members laid out at the full item size
# its members stay at 40. It runs on the variant that adds the Spaces source to the seed.
vorlane_probe_test(NAME PreviewPressure STAGE simulated STATUS 0 VARIANT spaces-source
  FINAL "OK PREVIEW-PRESSURE-1 pressureIsReal=true membersCompacted=true singleRow=true belowUndegraded=true containerMain="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)? undegradedMain=-?[0-9]+([.][0-9]+)? itemSize=-?[0-9]+([.][0-9]+)? memberCross=.-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?. blindSpot=synthetic-plain-run-one-window-per-app"
  PATTERN "OK PREVIEW-PRESSURE-1 .* undegradedMain=128[.]0 itemSize=40[.]0 memberCross=.[0-9., ]+. blindSpot=synthetic-plain-run-one-window-per-app"
  VARIABLES VORLANE_PROBE_PREVIEW_PRESSURE=)
vorlane_probe_test(NAME PreviewPressureMembersAtFullSize STAGE simulated STATUS 1 VARIANT spaces-source
  FINAL "FAIL PREVIEW-PRESSURE-1 pressureIsReal=true membersCompacted=false "
  FINAL_TAIL "singleRow=true belowUndegraded=true containerMain=-?[0-9]+([.][0-9]+)? undegradedMain=-?[0-9]+([.][0-9]+)? itemSize=-?[0-9]+([.][0-9]+)? memberCross=.-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?. blindSpot=synthetic-plain-run-one-window-per-app"
  PLANT group-members-at-full-item-size
  PATTERN "FAIL PREVIEW-PRESSURE-1 .* undegradedMain=128[.]0 itemSize=40[.]0 memberCross=.40[.]0, 40[.]0, 40[.]0. blindSpot=synthetic-plain-run-one-window-per-app"
  VARIABLES VORLANE_PROBE_PREVIEW_PRESSURE=1)
# The member activation and Space preview click checks, on the Spaces source variant: home.a and
# home.b at home, away.a and away.b on the away Space, which the bar shows as one preview
# container. Activating away.a, entered at its member view as a click or through the hover
# tower's child activation, asks for one switch to the away Space and raises away.a; the
# container's own click, both of its actions and a scroll over it or over a member switch to the
# away Space and raise nothing. The Space double records and never switches. With a member's
# activation asking for no switch, or the container's activation also activating its first
# member, the record shows it.
set(member_activate_record "switches=[\"probe.space.s2\"] raised=[\"probe.drag.away.a\"] switched=true raisedMember=true")
vorlane_probe_test(NAME MemberActivate STAGE simulated STATUS 0 VARIANT spaces-source
  FINAL "OK CLICK-FOCUS-1 click=[scope=child ${member_activate_record}] menuRaise=[bareIdentity ${member_activate_record}] blindSpot=recorded-switch-no-real-Space"
  VARIABLES VORLANE_PROBE_MEMBER_ACTIVATE=)
vorlane_probe_test(NAME MemberActivateSkipsTheSwitch STAGE simulated STATUS 1 VARIANT spaces-source
  FINAL "FAIL CLICK-FOCUS-1 click=[scope=child switches=[] raised=[\"probe.drag.away.a\"] switched=false raisedMember=true] menuRaise=[bareIdentity switches=[] raised=[\"probe.drag.away.a\"] switched=false raisedMember=true] blindSpot=recorded-switch-no-real-Space"
  PLANT space-member-activate-skips-switch
  LINE "FAIL CLICK-FOCUS-1 click=[scope=child switches=[] raised=[\"probe.drag.away.a\"] switched=false raisedMember=true] menuRaise=[bareIdentity switches=[] raised=[\"probe.drag.away.a\"] switched=false raisedMember=true] blindSpot=recorded-switch-no-real-Space"
  VARIABLES VORLANE_PROBE_MEMBER_ACTIVATE=1)
set(preview_click_away "switches=[\"probe.space.s2\"] raised=[]")
set(preview_click_twice "switches=[\"probe.space.s2\", \"probe.space.s2\"] raised=[\"probe.drag.away.a\"]")
set(preview_click_member "member=[scope=child action=activate switches=[\"probe.space.s2\"] raised=[\"probe.drag.away.a\"]]")
set(preview_click_blind "blindSpots=recorded-switch-no-real-Space,scope-entered-below-the-hit-test")
vorlane_probe_test(NAME PreviewClick STAGE simulated STATUS 0 VARIANT spaces-source
  FINAL "OK PREVIEW-CLICK-1 ${preview_click_member} container=[scope=topLevel action=activate ${preview_click_away}] cycle=[activate:${preview_click_away} cycle:${preview_click_away}] scroll=[chrome:scope=topLevel action=cycle ${preview_click_away} member:scope=container action=cycle ${preview_click_away}] ${preview_click_blind}"
  VARIABLES VORLANE_PROBE_PREVIEW_CLICK=)
vorlane_probe_test(NAME PreviewClickContainerRaisesFirstMember STAGE simulated STATUS 1
  VARIANT spaces-source
  FINAL "FAIL PREVIEW-CLICK-1 ${preview_click_member} container=[scope=topLevel action=activate switches=[\"probe.space.s2\", \"probe.space.s2\"] raised=[\"probe.drag.away.a\"]] cycle=[activate:switches=[\"probe.space.s2\", \"probe.space.s2\"] raised=[\"probe.drag.away.a\"]] scroll=[chrome:scope=topLevel action=cycle switches=[\"probe.space.s2\", \"probe.space.s2\"] raised=[\"probe.drag.away.a\"]] blindSpots=recorded-switch-no-real-Space,scope-entered-below-the-hit-test"
  PLANT space-group-activate-raises-first-member
  LINE "FAIL PREVIEW-CLICK-1 ${preview_click_member} container=[scope=topLevel action=activate ${preview_click_twice}] cycle=[activate:${preview_click_twice}] scroll=[chrome:scope=topLevel action=cycle ${preview_click_twice}] ${preview_click_blind}"
  VARIABLES VORLANE_PROBE_PREVIEW_CLICK=1)
# The minimized window fold check: a group of a minimized member and two plain ones draws all
# three while the minimized one keeps its place and the two plain ones once it folds, keeps all
# three in its member list and the folded one reachable, draws both members of a group of two
# minimized ones either way, and holds 3 member views, then 2 after a refresh; a picture of each
# goes to the named folder (or a private one). With the drawn members ignoring the setting, the
# fold never shows. The legs are joined by semicolons, matched as any character here.
set(minimized_fold_evidence ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/minimized-fold)
file(MAKE_DIRECTORY ${minimized_fold_evidence})
set(minimized_fold_legs "legA[(]keeps-place-draws-3[)]=true. legB[(]folds-to-2,raw-stash=3[)]=true. legC[(]folded-still-reachable[)]=true. legD[(]switch-back-restores-3[)]=true. legE[(]all-minimized-never-empties[)]=true. legF[(]live-subviews-kept=3-folded=2[)]=true")
vorlane_probe_test(NAME MinimizedFold STAGE simulated STATUS 0
  FINAL "OK MINIMIZED-FOLD legA(keeps-place-draws-3)=true"
  FINAL_TAIL "; legB[(]folds-to-2,raw-stash=-?[0-9]+([.][0-9]+)?[)]=true; legC[(]folded-still-reachable[)]=true; legD[(]switch-back-restores-3[)]=true; legE[(]all-minimized-never-empties[)]=true; legF[(]live-subviews-kept=-?[0-9]+([.][0-9]+)?-folded=-?[0-9]+([.][0-9]+)?[)]=true; images=/[^ ,\"]*"
  PATTERN "OK MINIMIZED-FOLD ${minimized_fold_legs}. images=${minimized_fold_evidence}"
  "EVIDENCE ${minimized_fold_evidence}/01-kept-3-cells[.]png"
  LINE "EVIDENCE ${minimized_fold_evidence}/02-folded-2-cells.png"
  VARIABLES VORLANE_PROBE_MINIMIZED_FOLD= VORLANE_PROBE_MINIMIZED_FOLD_DIR=${minimized_fold_evidence})
vorlane_probe_test(NAME MinimizedFoldPrivateEvidence STAGE simulated STATUS 0
  FINAL "OK MINIMIZED-FOLD legA(keeps-place-draws-3)=true"
  FINAL_TAIL "; legB[(]folds-to-2,raw-stash=-?[0-9]+([.][0-9]+)?[)]=true; legC[(]folded-still-reachable[)]=true; legD[(]switch-back-restores-3[)]=true; legE[(]all-minimized-never-empties[)]=true; legF[(]live-subviews-kept=-?[0-9]+([.][0-9]+)?-folded=-?[0-9]+([.][0-9]+)?[)]=true; images=/[^ ,\"]*"
  PATTERN "OK MINIMIZED-FOLD ${minimized_fold_legs}. images=/.*/vorlane-minimized-fold-[^/]*"
  VARIABLES VORLANE_PROBE_MINIMIZED_FOLD=1)
vorlane_probe_test(NAME MinimizedFoldDrawnMembersIgnorePlacement STAGE simulated STATUS 1
  FINAL "FAIL MINIMIZED-FOLD legA(keeps-place-draws-3)=true"
  FINAL_TAIL "; legB[(]folds-to-2,raw-stash=-?[0-9]+([.][0-9]+)?[)]=false; legC[(]folded-still-reachable[)]=true; legD[(]switch-back-restores-3[)]=true; legE[(]all-minimized-never-empties[)]=true; legF[(]live-subviews-kept=-?[0-9]+([.][0-9]+)?-folded=-?[0-9]+([.][0-9]+)?[)]=false; images=/[^ ,\"]*"
  PLANT drawn-members-ignore-minimized-placement
  PATTERN "FAIL MINIMIZED-FOLD legA[(]keeps-place-draws-3[)]=true. legB[(]folds-to-2,raw-stash=3[)]=false. legC[(]folded-still-reachable[)]=true. legD[(]switch-back-restores-3[)]=true. legE[(]all-minimized-never-empties[)]=true. legF[(]live-subviews-kept=3-folded=3[)]=false. images=${minimized_fold_evidence}"
  VARIABLES VORLANE_PROBE_MINIMIZED_FOLD=1 VORLANE_PROBE_MINIMIZED_FOLD_DIR=${minimized_fold_evidence})

# The marks: icon density. The subject is the first running fixture whose icon the normaliser
# really crops: the stage's Fixture Viewer names an icon that fills its canvas and is passed
# over, the Fixture Editor's icon (a 112-pixel tile inside a 128-pixel canvas, read at two pixels
# per point) is cropped to 112 x 112 pixels over 56 points: density 2.0, under the 264 cap.
set(icon_density_stage ${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/stages/icon-density.json)
vorlane_probe_test(NAME IconDensity STAGE simulated STATUS 0 FINAL "OK"
  VARIABLES VORLANE_PROBE_ICON_DENSITY= VORLANE_DESKTOP_STAGE=${icon_density_stage})
vorlane_probe_test(NAME IconDensityFullBleedCached STAGE simulated STATUS 1
  FINAL "FAIL: a no-op (full-bleed) result grew the cache, which should skip it"
  PLANT icon-normalizer-caches-full-bleed
  LINE "FAIL: a no-op (full-bleed) result grew the cache, which should skip it"
  VARIABLES VORLANE_PROBE_ICON_DENSITY=1 VORLANE_DESKTOP_STAGE=${icon_density_stage})
# The marks: indicator appearance. Under each appearance a view made under the other one is told
# of the switch, its marks are painted with a sentinel (a member mark of the check's own among
# them, and the three window slots of its dot run) and it is asked to ink them again; a sound
# view inks every one, the member marks included.
set(appearance_resolve_pass "light:seed=true own=true member=true recessive=true dark:seed=true own=true member=true recessive=true")
vorlane_probe_test(NAME AppearanceResolve STAGE simulated STATUS 0
  FINAL "OK APPEARANCE-RESOLVE-1 ${appearance_resolve_pass}"
  VARIABLES VORLANE_PROBE_APPEARANCE_RESOLVE=)
vorlane_probe_test(NAME AppearanceResolveMemberMarksSkipped STAGE simulated STATUS 1
  FINAL "FAIL APPEARANCE-RESOLVE-1 light:seed=true own=true member=false recessive=true dark:seed=true own=true member=false recessive=true"
  PLANT indicator-tint-skips-member-marks
  LINE "FAIL APPEARANCE-RESOLVE-1 light:seed=true own=true member=false recessive=true dark:seed=true own=true member=false recessive=true"
  VARIABLES VORLANE_PROBE_APPEARANCE_RESOLVE=1)
# The marks: leaf extents. A measurer that answers in device pixels measures the long label at
# scale 2 at twice its width at scale 1 (a whole number of points there), beyond the 1-point
# tolerance; the criteria before it hold for any scale, so scale-linear is the first to fail.
vorlane_probe_test(NAME LeafExtent STAGE simulated STATUS 0 FINAL "OK"
  VARIABLES VORLANE_PROBE_LEAF=)
vorlane_probe_test(NAME LeafExtentInDevicePixels STAGE simulated STATUS 1
  FINAL "FAIL: scale-linear (scale 1 ("
  FINAL_TAIL "-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] vs scale -?[0-9]+([.][0-9]+)? [(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] differ beyond -?[0-9]+([.][0-9]+)?pt, the memo key likely omits backing scale[)]"
  PLANT leaf-extent-in-device-pixels
  PATTERN "FAIL: scale-linear [(]scale 1 [(][0-9]+[.]0, [0-9]+[.]0[)] vs scale 2 [(][0-9]+[.]0, [0-9]+[.]0[)] differ beyond 1[.]0pt, the memo key likely omits backing scale[)]"
  VARIABLES VORLANE_PROBE_LEAF=1)

# The overlap checks over window stand-ins. The geometry gate grows a content-sized, unlabelled
# bar of five windows twice below what fits without compaction: the seeded 40-point items with
# their gap of 2/9 of that, 8.89 points, take 48.89 points a slot, and the lane's 1440-point
# screen less two 10-point end pads fits trunc(1420 / 48.89) = 29 of them; the roster grows to
# max(trunc(0.4 x 29), 15) = 15 windows (10 added) and then to max(15 + 10, trunc(0.75 x 29)) = 25
# (10 more). The trailing new item is hovered and hit at 2 points inside its trailing edge, and
# the second growth moves the panel and has the render pass evaluate the overlap hover again.
# With the pass's tail never evaluating it, the second leg fails.
vorlane_probe_test(NAME OverlapGeometryGate STAGE simulated STATUS 0 PARTIAL
  FINAL "OK OVERLAP-GEOMETRY-GATE-1 unpressuredCapacity=29 leg1 count=10 trailing=probe.drag.grow1_9 midPassObserved="
  FINAL_TAIL "false liveBoundsWidth=-?[0-9]+([.][0-9]+)? targetWidth=-?[0-9]+([.][0-9]+)? hovered=true hitTestResolves=true groupDwellResolves=true [|] leg2 count=-?[0-9]+([.][0-9]+)? widthBefore=-?[0-9]+([.][0-9]+)? widthAfter=-?[0-9]+([.][0-9]+)? geometryMoved=true countBefore=-?[0-9]+([.][0-9]+)? countAfter=-?[0-9]+([.][0-9]+)? reresolved=true [|] unmeasured=mid-pass-composited-pixels,real-AppKit-event-delivery"
  PATTERN "OK OVERLAP-GEOMETRY-GATE-1 .* hovered=true hitTestResolves=true groupDwellResolves=true [|] leg2 count=10 widthBefore=[0-9]+ widthAfter=[0-9]+ geometryMoved=true countBefore=[0-9]+ countAfter=[0-9]+ reresolved=true [|] unmeasured=mid-pass-composited-pixels,real-AppKit-event-delivery"
  VARIABLES VORLANE_PROBE_OVERLAP_GEOMETRY_GATE=)
vorlane_probe_test(NAME OverlapGeometryGateTailSkipsHover STAGE simulated STATUS 1
  FINAL "FAIL OVERLAP-GEOMETRY-GATE-1 unpressuredCapacity=29 leg1 count=10 "
  FINAL_TAIL "trailing=probe[.]drag[.]grow1_9 midPassObserved=false liveBoundsWidth=-?[0-9]+([.][0-9]+)? targetWidth=-?[0-9]+([.][0-9]+)? hovered=true hitTestResolves=true groupDwellResolves=true [|] leg2 count=-?[0-9]+([.][0-9]+)? widthBefore=-?[0-9]+([.][0-9]+)? widthAfter=-?[0-9]+([.][0-9]+)? geometryMoved=true countBefore=-?[0-9]+([.][0-9]+)? countAfter=-?[0-9]+([.][0-9]+)? reresolved=false [|] unmeasured=mid-pass-composited-pixels,real-AppKit-event-delivery"
  PLANT render-tail-skips-overlap-hover
  PATTERN "FAIL OVERLAP-GEOMETRY-GATE-1 .* geometryMoved=true countBefore=[0-9]+ countAfter=[0-9]+ reresolved=false [|] .*"
  VARIABLES VORLANE_PROBE_OVERLAP_GEOMETRY_GATE=1)
# The overlap raise over forty windows, which overlap on the lane's screen: the last window item
# reachable 2 points inside its trailing edge is raised to the top of the item container and hit
# there, and hovering the leading-most other one takes the raise from it. With the raised item
# stacked first, under its neighbours, it is never topmost.
vorlane_probe_test(NAME OverlapRaise STAGE simulated STATUS 0
  FINAL "OK OVERLAP-RAISE-1 items=40 overlapActive=true topmost=true hitTestResolves=true superseded=true"
  VARIABLES VORLANE_PROBE_OVERLAP_RAISE=)
vorlane_probe_test(NAME OverlapRaiseRestackedFirst STAGE simulated STATUS 1
  FINAL "FAIL OVERLAP-RAISE-1 items=40 overlapActive=true topmost=false hitTestResolves=true superseded=true"
  PLANT overlap-raised-restacked-first
  VARIABLES VORLANE_PROBE_OVERLAP_RAISE=1)
# The overlap hover effect over forty windows: the reachable trailing point of the last window
# item marks it alone, a pointer at (-100000, -100000) clears every mark, and the leading item's
# centre marks the leading item alone. With the marks kept once the pointer is over no item, the
# parked pointer leaves the target marked.
vorlane_probe_test(NAME OverlapHoverEffect STAGE simulated STATUS 0
  FINAL "OK OVERLAP-HOVER-EFFECT-1 items=40 overlapActive=true exactlyOne=true coveredCard=true revertedOffCard=true leadingWashes=true"
  VARIABLES VORLANE_PROBE_OVERLAP_HOVER_EFFECT=)
vorlane_probe_test(NAME OverlapHoverEffectMarksKeptOffBar STAGE simulated STATUS 1
  FINAL "FAIL OVERLAP-HOVER-EFFECT-1 items=40 overlapActive=true exactlyOne=true coveredCard=true revertedOffCard=false leadingWashes=true"
  PLANT overlap-hover-marks-kept-off-bar
  VARIABLES VORLANE_PROBE_OVERLAP_HOVER_EFFECT=1)
# The overflow click over 300 windows on a full-axis bar of 40-point items: the terminal step
# squeezes the items under half the item size, 20 points, along the bar; a press and release 2
# points inside the trailing edge of the item at index 300 / 2 = 150 raises exactly its window.
# With the release acting on the item before the pressed one, that item's window is raised.
vorlane_probe_test(NAME OverflowClick STAGE simulated STATUS 0
  FINAL "OK OVERFLOW-CLICK-1 roster=300 rendered="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)? targetIndex=-?[0-9]+([.][0-9]+)? targetFrame=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] targetMain=-?[0-9]+([.][0-9]+)? floorIconSide=-?[0-9]+([.][0-9]+)? clicked=probe[.]drag[.]of233 raised=.probe[.]drag[.]of233."
  PATTERN "OK OVERFLOW-CLICK-1 roster=300 rendered=[0-9]+ targetIndex=150 targetFrame=[(].*[)] targetMain=[0-9.e-]+ floorIconSide=20[.]0 clicked=(probe[.]drag[.]of[0-9]+) raised=.\\1."
  VARIABLES VORLANE_PROBE_OVERFLOW_CLICK=)
vorlane_probe_test(NAME OverflowClickReleaseTakesPrevious STAGE simulated STATUS 1
  FINAL "FAIL OVERFLOW-CLICK-1 roster=300 rendered="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)? targetIndex=-?[0-9]+([.][0-9]+)? targetFrame=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] targetMain=-?[0-9]+([.][0-9]+)? floorIconSide=-?[0-9]+([.][0-9]+)? clicked=probe[.]drag[.]of233 raised=.probe[.]drag[.]of232."
  PLANT click-release-takes-previous-item
  PATTERN "FAIL OVERFLOW-CLICK-1 .* targetIndex=150 .* floorIconSide=20[.]0 clicked=probe[.]drag[.]of[0-9]+ raised=.probe[.]drag[.]of[0-9]+."
  VARIABLES VORLANE_PROBE_OVERFLOW_CLICK=1)
# The pinned item rest reach over 40 and then 80 windows with the Trash turned on: at rest every
# item, the Trash included, is found by the hit test 2 points inside its trailing edge. With the
# hit test walking the items from first to last, an item under its neighbour answers the
# neighbour's point: every window item but one is misresolved.
vorlane_probe_test(NAME PinnedRestReach STAGE simulated STATUS 0
  FINAL "OK PINNED-REST-REACH-1 count=40 itemViews="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)? trashChecked=true unreachable=-?[0-9]+([.][0-9]+)? misresolved=-?[0-9]+([.][0-9]+)? unreachableTokens=.. misresolvedTokens=.. [|] count=-?[0-9]+([.][0-9]+)? itemViews=-?[0-9]+([.][0-9]+)? trashChecked=true unreachable=-?[0-9]+([.][0-9]+)? misresolved=-?[0-9]+([.][0-9]+)? unreachableTokens=.. misresolvedTokens=.."
  PATTERN "OK PINNED-REST-REACH-1 count=40 itemViews=[0-9]+ trashChecked=true unreachable=0 misresolved=0 unreachableTokens=.. misresolvedTokens=.. [|] count=80 itemViews=[0-9]+ trashChecked=true unreachable=0 misresolved=0 unreachableTokens=.. misresolvedTokens=.."
  VARIABLES VORLANE_PROBE_PINNED_REST_REACH=)
vorlane_probe_test(NAME PinnedRestReachHitTestFirstToLast STAGE simulated STATUS 1
  FINAL "FAIL PINNED-REST-REACH-1 count=40 itemViews="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)? trashChecked=true unreachable=-?[0-9]+([.][0-9]+)? misresolved=-?[0-9]+([.][0-9]+)? unreachableTokens=.. misresolvedTokens=.\"probe[.]drag[.]r0\", \"probe[.]drag[.]r1\", \"probe[.]drag[.]r10\", \"probe[.]drag[.]r11\", \"probe[.]drag[.]r12\". [|] count=-?[0-9]+([.][0-9]+)? itemViews=-?[0-9]+([.][0-9]+)? trashChecked=true unreachable=-?[0-9]+([.][0-9]+)? misresolved=-?[0-9]+([.][0-9]+)? unreachableTokens=.. misresolvedTokens=.\"probe[.]drag[.]r0\", \"probe[.]drag[.]r1\", \"probe[.]drag[.]r10\", \"probe[.]drag[.]r11\", \"probe[.]drag[.]r12\"."
  PLANT input-router-hit-test-walks-first-to-last
  PATTERN "FAIL PINNED-REST-REACH-1 count=40 itemViews=[0-9]+ trashChecked=true unreachable=0 misresolved=[1-9][0-9]* .*"
  VARIABLES VORLANE_PROBE_PINNED_REST_REACH=1)
# The overlap disabled group over one user group of forty windows: with the overlap step off the
# members stand side by side, none collapsed, and the group is longer than with it on. With the
# sizing taking the step as on whatever its switch, the members still overlap.
vorlane_probe_test(NAME OverlapDisabledGroup STAGE simulated STATUS 0
  FINAL "OK OVERLAP-DISABLED-GROUP-1 enabledFootprint="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)? disabledFootprint=-?[0-9]+([.][0-9]+)? disabledOverlap=false disabledDegenerate=false"
  PATTERN "OK OVERLAP-DISABLED-GROUP-1 enabledFootprint=[0-9.e+]+ disabledFootprint=[0-9.e+]+ disabledOverlap=false disabledDegenerate=false"
  VARIABLES VORLANE_PROBE_OVERLAP_DISABLED_GROUP=)
vorlane_probe_test(NAME OverlapDisabledGroupSwitchIgnored STAGE simulated STATUS 1
  FINAL "FAIL OVERLAP-DISABLED-GROUP-1 enabledFootprint="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)? disabledFootprint=-?[0-9]+([.][0-9]+)? disabledOverlap=true disabledDegenerate=false"
  PLANT overlap-step-switch-ignored
  PATTERN "FAIL OVERLAP-DISABLED-GROUP-1 enabledFootprint=[0-9.e+]+ disabledFootprint=[0-9.e+]+ disabledOverlap=true disabledDegenerate=(true|false)"
  VARIABLES VORLANE_PROBE_OVERLAP_DISABLED_GROUP=1)
# The overlap performance report over 80 windows: three timed passes, each told to re-apply every
# item, ask for at least one leaf measurement an item; the timings are only printed. An item
# count over 10000 is unreadable and gives the 80. With the gate keeping its memory when told to
# forget it, every timed pass re-applies nothing and each is named short.
vorlane_probe_test(NAME OverlapPerf STAGE simulated STATUS 0
  FINAL "OK OVERLAP-PERF-1 items=80 elapsed="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)? seconds/-?[0-9]+([.][0-9]+)? seconds/-?[0-9]+([.][0-9]+)? seconds reapplied=-?[0-9]+([.][0-9]+)?/-?[0-9]+([.][0-9]+)?/-?[0-9]+([.][0-9]+)?"
  PATTERN "OK OVERLAP-PERF-1 items=80 elapsed=[0-9.e-]+ seconds/[0-9.e-]+ seconds/[0-9.e-]+ seconds reapplied=([89][0-9]|[1-9][0-9][0-9]+)/([89][0-9]|[1-9][0-9][0-9]+)/([89][0-9]|[1-9][0-9][0-9]+)"
  VARIABLES VORLANE_PROBE_OVERLAP_PERF=)
vorlane_probe_test(NAME OverlapPerfItemsOverLimit STAGE simulated STATUS 0
  FINAL "OK OVERLAP-PERF-1 items=80 elapsed="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)? seconds/-?[0-9]+([.][0-9]+)? seconds/-?[0-9]+([.][0-9]+)? seconds reapplied=-?[0-9]+([.][0-9]+)?/-?[0-9]+([.][0-9]+)?/-?[0-9]+([.][0-9]+)?"
  VARIABLES VORLANE_PROBE_OVERLAP_PERF=1 VORLANE_PROBE_OVERLAP_PERF_ITEMS=20000)
vorlane_probe_test(NAME OverlapPerfGateKept STAGE simulated STATUS 1
  FINAL "FAIL OVERLAP-PERF-1 items=80 elapsed="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)? seconds/-?[0-9]+([.][0-9]+)? seconds/-?[0-9]+([.][0-9]+)? seconds reapplied=-?[0-9]+([.][0-9]+)?/-?[0-9]+([.][0-9]+)?/-?[0-9]+([.][0-9]+)? short=-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*"
  PLANT render-gate-kept-on-invalidate
  PATTERN "FAIL OVERLAP-PERF-1 items=80 elapsed=.* reapplied=0/0/0 short=1,2,3"
  VARIABLES VORLANE_PROBE_OVERLAP_PERF=1)

# The launcher identity check over a desktop whose Fixture Editor runs (its entry names no icon)
# and whose Fixture Viewer is installed with the shipped 128-point fixture icon, not running and
# slow to look up (50 ms): the launcher's reads answer within 5 ms of a cold index and the image
# lookups of 200 keys that name no application resolve none; the kept viewer shows its own icon
# and name, the absent application a symbol and nothing else; a viewer started for the purpose
# shows its installed icon (the editor, with no icon, is not compared); both cards are drawn.
# Live, the fixture entries name only the editor's icon, so the editor is the subject.
# Planted: the title falls back to the identifier, the absent application borrows a host image,
# the image lookup starts a resolution, the token read awaits the slow lookup, the running
# application shows another picture, and keeping an application pins its name too.
set(launcher_identity_dir ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/launcher-identity)
file(MAKE_DIRECTORY ${launcher_identity_dir})
set(launcher_identity_icon ${CMAKE_CURRENT_SOURCE_DIR}/FixtureApps/Icons/FixtureEditor.svg)
set(launcher_identity_stage ${CMAKE_CURRENT_BINARY_DIR}/probe-stages/launcher-identity.json)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/stages/launcher-identity.json.in
  ${launcher_identity_stage} @ONLY)
set(launcher_identity_subject "subject=app.vorlane.fixture.viewer")
set(launcher_identity_ac1 "ac1 ref=hostImage[(]app[.]vorlane[.]fixture[.]viewer[)] resolvedIcon=[(]128[.]0, 128[.]0[)] OK")
set(launcher_identity_ac2 "ac2 title=Fixture Viewer fromBundle=Fixture Viewer OK")
set(launcher_identity_ac3 "ac3 ref=systemSymbol[(]app[.]badge[)] itemsEmitted=2 OK")
set(launcher_identity_ac4_times "mint=0[.]00[0-4][0-9]s name=0[.]00[0-4][0-9]s absentMint=0[.]00[0-4][0-9]s pixels=0[.]00[0-4][0-9]s perStrangerOver200=0[.]00[0-4][0-9]s")
set(launcher_identity_ac7 "ac7 compared=1 differing=0 unmeasuredUnresolvable=0 OK")
set(launcher_identity_images "images unresolved=true resolved=true dir=${launcher_identity_dir} OK")
set(launcher_identity_ac5 "ac5 nameBefore=Launch Fixture nameAfter=Launch Fixture iconBytesBefore=[0-9]+ iconBytesAfter=[0-9]+ identical=true fixtureStopped=true OK")
set(launcher_identity_ac6 "ac6 pinLanded=true configBytes=[0-9]+ stateBytes=[0-9]+ carriesName=false carriesBundlePath=false OK")
set(launcher_identity_variables VORLANE_PROBE_LAUNCHER_IDENTITY=
  VORLANE_PROBE_LAUNCHER_IDENTITY_DIR=${launcher_identity_dir}
  VORLANE_DESKTOP_STAGE=${launcher_identity_stage})
vorlane_probe_test(NAME LauncherIdentity STAGE simulated STATUS 0
  FINAL "OK LAUNCHER-IDENTITY ${launcher_identity_subject} ac4 mint="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)?s name=-?[0-9]+([.][0-9]+)?s absentMint=-?[0-9]+([.][0-9]+)?s pixels=-?[0-9]+([.][0-9]+)?s perStrangerOver200=-?[0-9]+([.][0-9]+)?s strangersResolved=-?[0-9]+([.][0-9]+)? perReadBudget=-?[0-9]+([.][0-9]+)?s OK [|] ac1 ref=hostImage[(]app[.]vorlane[.]fixture[.]viewer[)] resolvedIcon=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] OK [|] ac2 title=Fixture Viewer fromBundle=Fixture Viewer OK [|] ac3 ref=systemSymbol[(]app[.]badge[)] itemsEmitted=-?[0-9]+([.][0-9]+)? OK [|] ac7 compared=-?[0-9]+([.][0-9]+)? differing=-?[0-9]+([.][0-9]+)? unmeasuredUnresolvable=-?[0-9]+([.][0-9]+)? OK [|] images unresolved=true resolved=true dir=/[^ ,\"]* OK [|] ac5 nameBefore=Launch Fixture nameAfter=Launch Fixture iconBytesBefore=-?[0-9]+([.][0-9]+)? iconBytesAfter=-?[0-9]+([.][0-9]+)? identical=true fixtureStopped=true OK [|] ac6 pinLanded=true configBytes=-?[0-9]+([.][0-9]+)? stateBytes=-?[0-9]+([.][0-9]+)? carriesName=false carriesBundlePath=false OK"
  PATTERN "OK LAUNCHER-IDENTITY ${launcher_identity_subject} ac4 ${launcher_identity_ac4_times} strangersResolved=0 perReadBudget=0[.]005s OK [|] ${launcher_identity_ac1} [|] ${launcher_identity_ac2} [|] ${launcher_identity_ac3} [|] ${launcher_identity_ac7} [|] ${launcher_identity_images} [|] ${launcher_identity_ac5} [|] ${launcher_identity_ac6}"
  LINE "EVIDENCE ${launcher_identity_dir}/item-after.png"
  VARIABLES ${launcher_identity_variables})
set(launcher_identity_live_dir ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/launcher-identity-live)
file(MAKE_DIRECTORY ${launcher_identity_live_dir})
vorlane_probe_test(NAME LauncherIdentityLive STAGE live STATUS 0 MEASURED
  FINAL "OK LAUNCHER-IDENTITY subject=app.vorlane.fixture.editor ac4 mint="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)?s name=-?[0-9]+([.][0-9]+)?s absentMint=-?[0-9]+([.][0-9]+)?s pixels=-?[0-9]+([.][0-9]+)?s perStrangerOver200=-?[0-9]+([.][0-9]+)?s strangersResolved=-?[0-9]+([.][0-9]+)? perReadBudget=-?[0-9]+([.][0-9]+)?s OK [|] ac1 ref=hostImage[(]app[.]vorlane[.]fixture[.]editor[)] resolvedIcon=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] OK [|] ac2 title=Fixture Editor fromBundle=Fixture Editor OK [|] ac3 ref=systemSymbol[(]app[.]badge[)] itemsEmitted=-?[0-9]+([.][0-9]+)? OK [|] ac7 compared=-?[0-9]+([.][0-9]+)? differing=-?[0-9]+([.][0-9]+)? unmeasuredUnresolvable=-?[0-9]+([.][0-9]+)? OK [|] images unresolved=true resolved=true dir=/[^ ,\"]* OK [|] ac5 nameBefore=Launch Fixture nameAfter=Launch Fixture iconBytesBefore=-?[0-9]+([.][0-9]+)? iconBytesAfter=-?[0-9]+([.][0-9]+)? identical=true fixtureStopped=true OK [|] ac6 pinLanded=true configBytes=-?[0-9]+([.][0-9]+)? stateBytes=-?[0-9]+([.][0-9]+)? carriesName=false carriesBundlePath=false OK"
  PATTERN "OK LAUNCHER-IDENTITY subject=app[.]vorlane[.]fixture[.]editor ac4 ${launcher_identity_ac4_times} strangersResolved=0 perReadBudget=0[.]005s OK [|] ac1 ref=hostImage[(]app[.]vorlane[.]fixture[.]editor[)] resolvedIcon=[(]128[.]0, 128[.]0[)] OK [|] ac2 title=Fixture Editor fromBundle=Fixture Editor OK [|] ac3 ref=systemSymbol[(]app[.]badge[)] itemsEmitted=2 OK [|] ac7 compared=1 differing=0 unmeasuredUnresolvable=[0-9]+ OK [|] images unresolved=true resolved=true dir=${launcher_identity_live_dir} OK [|] ${launcher_identity_ac5} [|] ${launcher_identity_ac6}"
  VARIABLES VORLANE_PROBE_LAUNCHER_IDENTITY=
  VORLANE_PROBE_LAUNCHER_IDENTITY_DIR=${launcher_identity_live_dir})
vorlane_probe_test(NAME LauncherIdentityLiveRunningIconDiffers STAGE live STATUS 1
  FINAL "FAIL LAUNCHER-IDENTITY subject=app.vorlane.fixture.editor ac4 mint="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)?s name=-?[0-9]+([.][0-9]+)?s absentMint=-?[0-9]+([.][0-9]+)?s pixels=-?[0-9]+([.][0-9]+)?s perStrangerOver200=-?[0-9]+([.][0-9]+)?s strangersResolved=-?[0-9]+([.][0-9]+)? perReadBudget=-?[0-9]+([.][0-9]+)?s OK [|] ac1 ref=hostImage[(]app[.]vorlane[.]fixture[.]editor[)] resolvedIcon=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] OK [|] ac2 title=Fixture Editor fromBundle=Fixture Editor OK [|] ac3 ref=systemSymbol[(]app[.]badge[)] itemsEmitted=-?[0-9]+([.][0-9]+)? OK [|] ac7 compared=-?[0-9]+([.][0-9]+)? differing=-?[0-9]+([.][0-9]+)? app[.]vorlane[.]fixture[.]editor unmeasuredUnresolvable=-?[0-9]+([.][0-9]+)? FAIL [|] images unresolved=true resolved=true dir=/[^ ,\"]* OK [|] ac5 nameBefore=Launch Fixture nameAfter=Launch Fixture iconBytesBefore=-?[0-9]+([.][0-9]+)? iconBytesAfter=-?[0-9]+([.][0-9]+)? identical=false fixtureStopped=true FAIL [|] ac6 pinLanded=true configBytes=-?[0-9]+([.][0-9]+)? stateBytes=-?[0-9]+([.][0-9]+)? carriesName=false carriesBundlePath=false OK"
  PLANT running-icon-differs-from-installed
  PATTERN "PROBE ac7: FAIL [(]compared=1 differing=1 app[.]vorlane[.]fixture[.]editor unmeasuredUnresolvable=[0-9]+[)]"
  PATTERN "PROBE ac5: FAIL [(]nameBefore=Launch Fixture nameAfter=Launch Fixture iconBytesBefore=[0-9]+ iconBytesAfter=[0-9]+ identical=false fixtureStopped=true[)]"
  VARIABLES VORLANE_PROBE_LAUNCHER_IDENTITY=
  VORLANE_PROBE_LAUNCHER_IDENTITY_DIR=${launcher_identity_live_dir})
vorlane_probe_test(NAME LauncherIdentityTitleIsIdentifier STAGE simulated STATUS 1
  FINAL "FAIL LAUNCHER-IDENTITY ${launcher_identity_subject} ac4 mint="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)?s name=-?[0-9]+([.][0-9]+)?s absentMint=-?[0-9]+([.][0-9]+)?s pixels=-?[0-9]+([.][0-9]+)?s perStrangerOver200=-?[0-9]+([.][0-9]+)?s strangersResolved=-?[0-9]+([.][0-9]+)? perReadBudget=-?[0-9]+([.][0-9]+)?s OK [|] ac1 ref=hostImage[(]app[.]vorlane[.]fixture[.]viewer[)] resolvedIcon=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] OK [|] ac2 title=app[.]vorlane[.]fixture[.]viewer fromBundle=Fixture Viewer FAIL [|] ac3 ref=systemSymbol[(]app[.]badge[)] itemsEmitted=-?[0-9]+([.][0-9]+)? OK [|] ac7 compared=-?[0-9]+([.][0-9]+)? differing=-?[0-9]+([.][0-9]+)? unmeasuredUnresolvable=-?[0-9]+([.][0-9]+)? OK [|] images unresolved=true resolved=true dir=/[^ ,\"]* OK [|] ac5 nameBefore=Launch Fixture nameAfter=Launch Fixture iconBytesBefore=-?[0-9]+([.][0-9]+)? iconBytesAfter=-?[0-9]+([.][0-9]+)? identical=true fixtureStopped=true OK [|] ac6 pinLanded=true configBytes=-?[0-9]+([.][0-9]+)? stateBytes=-?[0-9]+([.][0-9]+)? carriesName=false carriesBundlePath=false OK"
  PLANT launcher-title-is-identifier
  LINE "PROBE ac2: FAIL (title=app.vorlane.fixture.viewer fromBundle=Fixture Viewer)"
  PATTERN "FAIL LAUNCHER-IDENTITY .* [|] ac2 title=app[.]vorlane[.]fixture[.]viewer fromBundle=Fixture Viewer FAIL [|] .*"
  VARIABLES ${launcher_identity_variables})
vorlane_probe_test(NAME LauncherIdentityAbsentBorrowsHostImage STAGE simulated STATUS 1
  FINAL "FAIL LAUNCHER-IDENTITY ${launcher_identity_subject} ac4 mint="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)?s name=-?[0-9]+([.][0-9]+)?s absentMint=-?[0-9]+([.][0-9]+)?s pixels=-?[0-9]+([.][0-9]+)?s perStrangerOver200=-?[0-9]+([.][0-9]+)?s strangersResolved=-?[0-9]+([.][0-9]+)? perReadBudget=-?[0-9]+([.][0-9]+)?s OK [|] ac1 ref=hostImage[(]app[.]vorlane[.]fixture[.]viewer[)] resolvedIcon=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] OK [|] ac2 title=Fixture Viewer fromBundle=Fixture Viewer OK [|] ac3 ref=hostImage[(]app[.]vorlane[.]probe[.]noSuchApplication[)] itemsEmitted=-?[0-9]+([.][0-9]+)? FAIL [|] ac7 compared=-?[0-9]+([.][0-9]+)? differing=-?[0-9]+([.][0-9]+)? unmeasuredUnresolvable=-?[0-9]+([.][0-9]+)? OK [|] images unresolved=true resolved=true dir=/[^ ,\"]* OK [|] ac5 nameBefore=Launch Fixture nameAfter=Launch Fixture iconBytesBefore=-?[0-9]+([.][0-9]+)? iconBytesAfter=-?[0-9]+([.][0-9]+)? identical=true fixtureStopped=true OK [|] ac6 pinLanded=true configBytes=-?[0-9]+([.][0-9]+)? stateBytes=-?[0-9]+([.][0-9]+)? carriesName=false carriesBundlePath=false OK"
  PLANT absent-launcher-gets-host-image
  LINE "PROBE ac3: FAIL (ref=hostImage(app.vorlane.probe.noSuchApplication) itemsEmitted=2)"
  VARIABLES ${launcher_identity_variables})
vorlane_probe_test(NAME LauncherIdentityImageLookupResolves STAGE simulated STATUS 1
  FINAL "FAIL LAUNCHER-IDENTITY ${launcher_identity_subject} ac4 mint="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)?s name=-?[0-9]+([.][0-9]+)?s absentMint=-?[0-9]+([.][0-9]+)?s pixels=-?[0-9]+([.][0-9]+)?s perStrangerOver200=-?[0-9]+([.][0-9]+)?s strangersResolved=-?[0-9]+([.][0-9]+)? perReadBudget=-?[0-9]+([.][0-9]+)?s FAIL [|] ac1 ref=hostImage[(]app[.]vorlane[.]fixture[.]viewer[)] resolvedIcon=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] OK [|] ac2 title=Fixture Viewer fromBundle=Fixture Viewer OK [|] ac3 ref=systemSymbol[(]app[.]badge[)] itemsEmitted=-?[0-9]+([.][0-9]+)? OK [|] ac7 compared=-?[0-9]+([.][0-9]+)? differing=-?[0-9]+([.][0-9]+)? unmeasuredUnresolvable=-?[0-9]+([.][0-9]+)? OK [|] images unresolved=true resolved=true dir=/[^ ,\"]* OK [|] ac5 nameBefore=Launch Fixture nameAfter=Launch Fixture iconBytesBefore=-?[0-9]+([.][0-9]+)? iconBytesAfter=-?[0-9]+([.][0-9]+)? identical=true fixtureStopped=true OK [|] ac6 pinLanded=true configBytes=-?[0-9]+([.][0-9]+)? stateBytes=-?[0-9]+([.][0-9]+)? carriesName=false carriesBundlePath=false OK"
  PLANT image-lookup-starts-resolution
  PATTERN "PROBE ac4: FAIL [(]mint=.* strangersResolved=200 perReadBudget=0[.]005s[)]"
  VARIABLES ${launcher_identity_variables})
vorlane_probe_test(NAME LauncherIdentityTokenAwaitsLookup STAGE simulated STATUS 1
  FINAL "FAIL LAUNCHER-IDENTITY ${launcher_identity_subject} ac4 mint="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)?s name=-?[0-9]+([.][0-9]+)?s absentMint=-?[0-9]+([.][0-9]+)?s pixels=-?[0-9]+([.][0-9]+)?s perStrangerOver200=-?[0-9]+([.][0-9]+)?s strangersResolved=-?[0-9]+([.][0-9]+)? perReadBudget=-?[0-9]+([.][0-9]+)?s FAIL [|] ac1 ref=hostImage[(]app[.]vorlane[.]fixture[.]viewer[)] resolvedIcon=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] OK [|] ac2 title=Fixture Viewer fromBundle=Fixture Viewer OK [|] ac3 ref=systemSymbol[(]app[.]badge[)] itemsEmitted=-?[0-9]+([.][0-9]+)? OK [|] ac7 compared=-?[0-9]+([.][0-9]+)? differing=-?[0-9]+([.][0-9]+)? unmeasuredUnresolvable=-?[0-9]+([.][0-9]+)? OK [|] images unresolved=true resolved=true dir=/[^ ,\"]* OK [|] ac5 nameBefore=Launch Fixture nameAfter=Launch Fixture iconBytesBefore=-?[0-9]+([.][0-9]+)? iconBytesAfter=-?[0-9]+([.][0-9]+)? identical=true fixtureStopped=true OK [|] ac6 pinLanded=true configBytes=-?[0-9]+([.][0-9]+)? stateBytes=-?[0-9]+([.][0-9]+)? carriesName=false carriesBundlePath=false OK"
  PLANT app-icon-token-awaits-resolution
  PATTERN "PROBE ac4: FAIL [(]mint=0[.](0[5-9]|[1-9][0-9])[0-9][0-9]s .*"
  VARIABLES ${launcher_identity_variables})
vorlane_probe_test(NAME LauncherIdentityRunningIconDiffers STAGE simulated STATUS 1
  FINAL "FAIL LAUNCHER-IDENTITY ${launcher_identity_subject} ac4 mint="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)?s name=-?[0-9]+([.][0-9]+)?s absentMint=-?[0-9]+([.][0-9]+)?s pixels=-?[0-9]+([.][0-9]+)?s perStrangerOver200=-?[0-9]+([.][0-9]+)?s strangersResolved=-?[0-9]+([.][0-9]+)? perReadBudget=-?[0-9]+([.][0-9]+)?s OK [|] ac1 ref=hostImage[(]app[.]vorlane[.]fixture[.]viewer[)] resolvedIcon=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] OK [|] ac2 title=Fixture Viewer fromBundle=Fixture Viewer OK [|] ac3 ref=systemSymbol[(]app[.]badge[)] itemsEmitted=-?[0-9]+([.][0-9]+)? OK [|] ac7 compared=-?[0-9]+([.][0-9]+)? differing=-?[0-9]+([.][0-9]+)? app[.]vorlane[.]fixture[.]viewer unmeasuredUnresolvable=-?[0-9]+([.][0-9]+)? FAIL [|] images unresolved=true resolved=true dir=/[^ ,\"]* OK [|] ac5 nameBefore=Launch Fixture nameAfter=Launch Fixture iconBytesBefore=-?[0-9]+([.][0-9]+)? iconBytesAfter=-?[0-9]+([.][0-9]+)? identical=false fixtureStopped=true FAIL [|] ac6 pinLanded=true configBytes=-?[0-9]+([.][0-9]+)? stateBytes=-?[0-9]+([.][0-9]+)? carriesName=false carriesBundlePath=false OK"
  PLANT running-icon-differs-from-installed
  LINE "PROBE ac7: FAIL (compared=1 differing=1 app.vorlane.fixture.viewer unmeasuredUnresolvable=0)"
  PATTERN "PROBE ac5: FAIL [(]nameBefore=Launch Fixture nameAfter=Launch Fixture iconBytesBefore=[0-9]+ iconBytesAfter=[0-9]+ identical=false fixtureStopped=true[)]"
  VARIABLES ${launcher_identity_variables})
vorlane_probe_test(NAME LauncherIdentityPinCarriesName STAGE simulated STATUS 1
  FINAL "FAIL LAUNCHER-IDENTITY ${launcher_identity_subject} ac4 mint="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)?s name=-?[0-9]+([.][0-9]+)?s absentMint=-?[0-9]+([.][0-9]+)?s pixels=-?[0-9]+([.][0-9]+)?s perStrangerOver200=-?[0-9]+([.][0-9]+)?s strangersResolved=-?[0-9]+([.][0-9]+)? perReadBudget=-?[0-9]+([.][0-9]+)?s OK [|] ac1 ref=hostImage[(]app[.]vorlane[.]fixture[.]viewer[)] resolvedIcon=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] OK [|] ac2 title=Fixture Viewer fromBundle=Fixture Viewer OK [|] ac3 ref=systemSymbol[(]app[.]badge[)] itemsEmitted=-?[0-9]+([.][0-9]+)? OK [|] ac7 compared=-?[0-9]+([.][0-9]+)? differing=-?[0-9]+([.][0-9]+)? unmeasuredUnresolvable=-?[0-9]+([.][0-9]+)? OK [|] images unresolved=true resolved=true dir=/[^ ,\"]* OK [|] ac5 nameBefore=Launch Fixture nameAfter=Launch Fixture iconBytesBefore=-?[0-9]+([.][0-9]+)? iconBytesAfter=-?[0-9]+([.][0-9]+)? identical=true fixtureStopped=true OK [|] ac6 pinLanded=true configBytes=-?[0-9]+([.][0-9]+)? stateBytes=-?[0-9]+([.][0-9]+)? carriesName=true carriesBundlePath=false FAIL"
  PLANT kept-application-pins-its-name
  PATTERN "PROBE ac6: FAIL [(]pinLanded=true configBytes=[0-9]+ stateBytes=[0-9]+ carriesName=true carriesBundlePath=false[)]"
  VARIABLES ${launcher_identity_variables})

# The link hold probe: a web address and a saved link file dropped between the two fixture items
# are pinned by the link source at the drop's gap (A and B drawn at 0 and 1, so the link pinned
# at 1), titled with the full address, kept in the bar state and never
# in the configuration, removed by an unpin and hidden and shown again, pins untouched, by the
# link extension's setting; opening the default browser is never fired. Planted: the pin placed
# at an index (which also draws the link elsewhere, so the second drop misses its gap), the title
# cut to the host, and every pin copied into the configuration.
set(link_hold_dir ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/link-hold)
set(link_hold_bare "https://reports.example.com/reports?session=probe")
vorlane_probe_test(NAME LinkHold STAGE simulated STATUS 0 PARTIAL
  FINAL "OK LINK-HOLD-1 failed=[] unmeasured=[br-opens-default-browser]"
  LINE "PROBE PRECONDITION saved-link-file: held (${link_hold_dir}/Saved Link.webloc)"
  VARIABLES VORLANE_PROBE_LINK_HOLD= VORLANE_PROBE_LINK_HOLD_DIR=${link_hold_dir})
vorlane_probe_test(NAME LinkHoldPinPlacedAtIndex STAGE simulated STATUS 1
  FINAL "FAIL LINK-HOLD-1 failed=[br-ordinal,br-saved-link-file-pin,br-saved-link-renders,state-not-config,configurable] unmeasured=[br-opens-default-browser]"
  PLANT link-pin-placed-at-index
  LINE "PROBE br-ordinal: FAIL (the pin also wrote a placement override at the drop's own ordinal: index(1) between a=0 and b=1)"
  VARIABLES VORLANE_PROBE_LINK_HOLD=)
vorlane_probe_test(NAME LinkHoldTitleHostOnly STAGE simulated STATUS 1
  FINAL "FAIL LINK-HOLD-1 failed=[br-renders-full-address] unmeasured=[br-opens-default-browser]"
  PLANT link-title-host-only
  LINE "PROBE br-renders-full-address: FAIL (title=reports.example.com expected=${link_hold_bare})"
  PATTERN "PROBE PRECONDITION saved-link-file: held [(]/.+/vorlane-link-hold-[^/]+/Saved Link[.]webloc[)]"
  VARIABLES VORLANE_PROBE_LINK_HOLD=)
vorlane_probe_test(NAME LinkHoldPinsInConfiguration STAGE simulated STATUS 1
  FINAL "FAIL LINK-HOLD-1 failed=[state-not-config] unmeasured=[br-opens-default-browser]"
  PLANT config-carries-pins
  LINE "PROBE state-not-config: FAIL (state.json contains \"link:\"=true, config.vorlanepreset contains it=true)"
  VARIABLES VORLANE_PROBE_LINK_HOLD=)

# The launcher arrangement probe, without a bar: two kept applications in their own section, then
# leading "primary" ahead of the two windows, the switch keeping the items and the windows'
# order, every launcher activatable and the one whose application has a window withheld in both
# arrangements (own=1 intermingled=1). Planted: the intermingled launchers asked for past every
# other item, so the windows lead and the two launchers share the end, the first taking the last
# place and the second the one before it.
set(arrangement_dir ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/launcher-arrangement)
set(arrangement_a "\"item.launcher.bundle:org.example.probe.arrangement.first\"")
set(arrangement_b "\"item.launcher.bundle:org.example.probe.arrangement.second\"")
set(arrangement_windows "\"item.window.alpha\", \"item.window.bravo\"")
set(arrangement_own "ac-own-section=OK launchers=[${arrangement_a}, ${arrangement_b}] primary=[${arrangement_windows}] | image=${arrangement_dir}/own-section.png")
set(arrangement_tail "ac-switch-preserves=OK same-identities=true window-order-stable=true | image=${arrangement_dir}/switch.png | ac-activatable=OK | ac-hide-while-open=OK own=1 intermingled=1")
vorlane_probe_test(NAME LauncherArrangement STAGE simulated STATUS 0
  FINAL "OK LAUNCHER-ARRANGEMENT ${arrangement_own} | ac-intermingled=OK launcher-slots-in-launchers=0 primary=[${arrangement_a}, ${arrangement_b}, ${arrangement_windows}] | image=${arrangement_dir}/intermingled.png | ${arrangement_tail}"
  VARIABLES VORLANE_PROBE_LAUNCHER_ARRANGEMENT= VORLANE_PROBE_LAUNCHER_ARRANGEMENT_DIR=${arrangement_dir})
vorlane_probe_test(NAME LauncherArrangementAfterWindows STAGE simulated STATUS 1
  FINAL "FAIL LAUNCHER-ARRANGEMENT "
  FINAL_TAIL "ac-own-section=OK launchers=.\"item[.]launcher[.]bundle:org[.]example[.]probe[.]arrangement[.]first\", \"item[.]launcher[.]bundle:org[.]example[.]probe[.]arrangement[.]second\". primary=.\"item[.]window[.]alpha\", \"item[.]window[.]bravo\". [|] image=/[^ ,\"]* [|] ac-intermingled=FAIL launcher-slots-in-launchers=-?[0-9]+([.][0-9]+)? primary=.\"item[.]window[.]alpha\", \"item[.]window[.]bravo\", \"item[.]launcher[.]bundle:org[.]example[.]probe[.]arrangement[.]second\", \"item[.]launcher[.]bundle:org[.]example[.]probe[.]arrangement[.]first\". [|] image=/[^ ,\"]* [|] ac-switch-preserves=OK same-identities=true window-order-stable=true [|] image=/[^ ,\"]* [|] ac-activatable=OK [|] ac-hide-while-open=OK own=-?[0-9]+([.][0-9]+)? intermingled=-?[0-9]+([.][0-9]+)?"
  PLANT launchers-intermingled-after-windows
  LINE "FAIL LAUNCHER-ARRANGEMENT ${arrangement_own} | ac-intermingled=FAIL launcher-slots-in-launchers=0 primary=[${arrangement_windows}, ${arrangement_b}, ${arrangement_a}] | image=${arrangement_dir}/intermingled.png | ${arrangement_tail}"
  VARIABLES VORLANE_PROBE_LAUNCHER_ARRANGEMENT= VORLANE_PROBE_LAUNCHER_ARRANGEMENT_DIR=${arrangement_dir})

# The lifecycle full cycle, on a fixture bar with no windows: fifteen built-in units switched off
# through the Extensions page's path withdraw (no active row and no live contributions), switched
# on come back live, and the rows end as many and distinct as they began, with the Extensions list
# and sidebar pictured before, between and after. Planted: the trash unit switched off keeps its
# contributions live, so it alone is still running after the off pass though its row says
# inactive.
set(lifecycle_dir ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/lifecycle-cycle)
set(lifecycle_final "lifecycle-cycle 15 cyclable units withdraw on disable and restore live on enable, with no duplicate row")
vorlane_probe_test(NAME LifecycleCycle STAGE simulated STATUS 0
  FINAL "OK ${lifecycle_final}"
  LINE "LIFECYCLE-CYCLE: afterOff stillActiveOfTheCyclable=0/15 ids=[]"
  VARIABLES VORLANE_PROBE_LIFECYCLE_CYCLE= VORLANE_PROBE_LIFECYCLE_CYCLE_DIR=${lifecycle_dir})
vorlane_probe_test(NAME LifecycleCycleDisableLeavesContributions STAGE simulated STATUS 1
  FINAL "FAIL ${lifecycle_final}"
  PLANT disable-leaves-contributions-live
  LINE "LIFECYCLE-CYCLE: afterOff stillActiveOfTheCyclable=1/15 ids=[\"app.vorlane.trash\"]"
  VARIABLES VORLANE_PROBE_LIFECYCLE_CYCLE= VORLANE_PROBE_LIFECYCLE_CYCLE_DIR=${lifecycle_dir})

# The launch drop notice, four launches over the seed's configuration (format version 7): a fresh
# store and the configuration unchanged launch clean; its fixture at format version 1 with the two
# roundness values only in their old keys reports exactly those two, named in that order, the same
# when built again and through a save; the launch from the file the bar saved is clean. Planted:
# the save clears the warnings.
set(drop_notice_titles "[\"Bar roundness did not carry forward, and now holds this version's default.\", \"Item roundness did not carry forward, and now holds this version's default.\"]")
set(drop_notice_tail "droppedFixtureFormatVersion=1 (diverges from real config's formatVersion=7, the field under test)")
vorlane_probe_test(NAME LaunchDropNotice STAGE simulated STATUS 0
  FINAL "OK LAUNCH-DROP-NOTICE fresh=true clean=true bothNamed=true titles=${drop_notice_titles} staysOnReopen=true survivesSettingChange=true relaunchWarningsEmpty=true ${drop_notice_tail}"
  VARIABLES VORLANE_PROBE_LAUNCH_DROP_NOTICE=)
vorlane_probe_test(NAME LaunchDropNoticePersistClearsWarnings STAGE simulated STATUS 1
  FINAL "FAIL LAUNCH-DROP-NOTICE "
  FINAL_TAIL "fresh=true clean=true bothNamed=true titles=.\"Bar roundness did not carry forward, and now holds this version's default[.]\", \"Item roundness did not carry forward, and now holds this version's default[.]\". staysOnReopen=true survivesSettingChange=false relaunchWarningsEmpty=true droppedFixtureFormatVersion=-?[0-9]+([.][0-9]+)? [(]diverges from real config's formatVersion=-?[0-9]+([.][0-9]+)?, the field under test[)]"
  PLANT persist-clears-drop-warnings
  LINE "FAIL LAUNCH-DROP-NOTICE fresh=true clean=true bothNamed=true titles=${drop_notice_titles} staysOnReopen=true survivesSettingChange=false relaunchWarningsEmpty=true ${drop_notice_tail}"
  VARIABLES VORLANE_PROBE_LAUNCH_DROP_NOTICE=)

# The launch environment precedence, over an empty store with the launch overrides handed to the
# bar as its environment (left, full axis, flat): they win over the seeded built-in preset's
# bottom edge, content hugging and grouping. Planted: the seed lands after the overrides, so the
# preset's three values are what the bar shows. The verdict's note holds a semicolon, which the
# entry carries whole: the final line is its beginning and its tail, and the whole line is also a
# pattern (the semicolon and the parentheses as classes).
set(launch_env_note "[(]requested left/full-axis/flat. the Dock preset's own baked-in values are bottom/content-hugging/grouped, so any of those surviving is the seed race #370 reported[)]")
vorlane_probe_test(NAME LaunchEnvPrecedence STAGE simulated STATUS 0
  FINAL "OK LAUNCH-ENV-OVERRIDE-PRECEDENCE orientation=vertical crossSide=start sizing=fullAxis groupedActive=false (requested left/full-axis/flat"
  FINAL_TAIL "; the Dock preset's own baked-in values are bottom/content-hugging/grouped, so any of those surviving is the seed race #-?[0-9]+([.][0-9]+)? reported[)]"
  PATTERN "OK LAUNCH-ENV-OVERRIDE-PRECEDENCE orientation=vertical crossSide=start sizing=fullAxis groupedActive=false ${launch_env_note}"
  VARIABLES VORLANE_PROBE_LAUNCH_ENV_PRECEDENCE=)
vorlane_probe_test(NAME LaunchEnvPrecedenceSeedAfterOverrides STAGE simulated STATUS 1
  FINAL "FAIL LAUNCH-ENV-OVERRIDE-PRECEDENCE orientation=horizontal crossSide=end sizing=contentHugging groupedActive=true (requested left/full-axis/flat"
  FINAL_TAIL "; the Dock preset's own baked-in values are bottom/content-hugging/grouped, so any of those surviving is the seed race #-?[0-9]+([.][0-9]+)? reported[)]"
  PLANT seed-after-launch-overrides
  PATTERN "FAIL LAUNCH-ENV-OVERRIDE-PRECEDENCE orientation=horizontal crossSide=end sizing=contentHugging groupedActive=true ${launch_env_note}"
  VARIABLES VORLANE_PROBE_LAUNCH_ENV_PRECEDENCE=)

# The launch restore race, over a private store holding the seed's configuration without its
# placement schema version: the bar's start migrates it, and the seed's chrome geometry (corner
# roundness 1, item size 40, no edge inset, cross pad 4, gap modifier 1) is what the file holds as
# the start returns and again after the save the start schedules. Planted: the save writes the
# default geometry, whose item size is 36 where the seed's is 40.
set(restore_seed "cornerRoundness=1.0 itemSize=40.0 edgeInset=0.0 crossPad=4.0 gapModifier=1.0")
set(restore_defaults "cornerRoundness=1.0 itemSize=36.0 edgeInset=0.0 crossPad=4.0 gapModifier=1.0")
vorlane_probe_test(NAME LaunchRestoreRace STAGE simulated STATUS 0
  FINAL "OK LAUNCH-RESTORE-RACE the developer's own chrome geometry survived an ordinary launch restore, expected ${restore_seed}, got ${restore_seed} after the start's save and ${restore_seed} as the start returned"
  LINE "PROBE PRECONDITION start-saved: held (the configuration file was written again)"
  VARIABLES VORLANE_PROBE_LAUNCH_RESTORE_RACE=)
vorlane_probe_test(NAME LaunchRestoreRaceSaveWritesDefaults STAGE simulated STATUS 1
  FINAL "FAIL LAUNCH-RESTORE-RACE "
  FINAL_TAIL "the developer's own chrome geometry was lost an ordinary launch restore, expected cornerRoundness=-?[0-9]+([.][0-9]+)? itemSize=-?[0-9]+([.][0-9]+)? edgeInset=-?[0-9]+([.][0-9]+)? crossPad=-?[0-9]+([.][0-9]+)? gapModifier=-?[0-9]+([.][0-9]+)?, got cornerRoundness=-?[0-9]+([.][0-9]+)? itemSize=-?[0-9]+([.][0-9]+)? edgeInset=-?[0-9]+([.][0-9]+)? crossPad=-?[0-9]+([.][0-9]+)? gapModifier=-?[0-9]+([.][0-9]+)? after the start's save and cornerRoundness=-?[0-9]+([.][0-9]+)? itemSize=-?[0-9]+([.][0-9]+)? edgeInset=-?[0-9]+([.][0-9]+)? crossPad=-?[0-9]+([.][0-9]+)? gapModifier=-?[0-9]+([.][0-9]+)? as the start returned"
  PLANT persist-writes-default-chrome-geometry
  LINE "FAIL LAUNCH-RESTORE-RACE the developer's own chrome geometry was lost an ordinary launch restore, expected ${restore_seed}, got ${restore_defaults} after the start's save and ${restore_seed} as the start returned"
  VARIABLES VORLANE_PROBE_LAUNCH_RESTORE_RACE=)

# The panel surface checks: the material made once, the no-surface material, the corner shape,
# the growth reserve, the item and lift clipping, and the reserve's claim and click-through.
# The material make-once probe runs on the stored seed; with the reuse ignoring the realizers'
# generation, the swapped realizer's apply keeps the surface the withdrawn one made.
vorlane_probe_test(NAME MaterialMakeOnce STAGE simulated STATUS 0
  FINAL "OK MATERIAL-MAKEONCE one surface across an unchanged tick, updated on it, and rebuilt on a real change and a realizer swap"
  LINE "PROBE leg-b-the-unchanged-tick-updates-the-reused-surface: OK (frozen=false)"
  VARIABLES VORLANE_PROBE_MATERIAL_MAKEONCE=)
vorlane_probe_test(NAME MaterialMakeOnceReuseIgnoresGeneration STAGE simulated STATUS 1
  FINAL "FAIL MATERIAL-MAKEONCE leg D: a realizer swapped under the same key kept the withdrawn one's surface (A=true B=true C=true D=false)"
  PLANT media-realizer-view-reused
  LINE "FAIL MATERIAL-MAKEONCE leg D: a realizer swapped under the same key kept the withdrawn one's surface (A=true B=true C=true D=false)"
  VARIABLES VORLANE_PROBE_MATERIAL_MAKEONCE=1)
# The no-surface visual parity probe writes its capture where the path names (a relative path is
# refused) and judges it: no fill installed, every pixel outside the items see-through. With the
# no-surface material drawing the floor's fill, both fail.
set(nosurface_parity_dir ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/nosurface-visual-parity)
file(MAKE_DIRECTORY ${nosurface_parity_dir})
vorlane_probe_test(NAME NoSurfaceVisualParity STAGE simulated STATUS 0
  FINAL "OK NOSURFACE-VISUAL-PARITY wrote "
  FINAL_TAIL "-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)? to /[^ ,\"]* noSurfaceDrawn=true fillInstalled=false translucentOutside=-?[0-9]+([.][0-9]+)?/-?[0-9]+([.][0-9]+)?"
  LINE "EVIDENCE ${nosurface_parity_dir}/parity.png"
  PATTERN "OK NOSURFACE-VISUAL-PARITY wrote [0-9]+x[0-9]+ to ${nosurface_parity_dir}/parity[.]png noSurfaceDrawn=true fillInstalled=false translucentOutside=[0-9]+/[0-9]+"
  VARIABLES VORLANE_PROBE_NOSURFACE_VISUAL_PARITY= VORLANE_PROBE_NOSURFACE_VISUAL_PARITY_PATH=${nosurface_parity_dir}/parity.png)
vorlane_probe_test(NAME NoSurfaceVisualParityPrivateFolder STAGE simulated STATUS 0
  FINAL "OK NOSURFACE-VISUAL-PARITY wrote "
  FINAL_TAIL "-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)? to /[^ ,\"]* noSurfaceDrawn=true fillInstalled=false translucentOutside=-?[0-9]+([.][0-9]+)?/-?[0-9]+([.][0-9]+)?"
  PATTERN "EVIDENCE /.*/vorlane-probe-nosurface-visual-parity-.*/nosurface-visual-parity[.]png"
  VARIABLES VORLANE_PROBE_NOSURFACE_VISUAL_PARITY=1)
vorlane_probe_test(NAME NoSurfaceVisualParityFloorFill STAGE simulated STATUS 1
  FINAL "FAIL NOSURFACE-VISUAL-PARITY wrote "
  FINAL_TAIL "-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)? to /[^ ,\"]* noSurfaceDrawn=false fillInstalled=true translucentOutside=-?[0-9]+([.][0-9]+)?/-?[0-9]+([.][0-9]+)?"
  PLANT no-surface-draws-floor-fill
  LINE "PROBE the-no-surface-bar-draws-no-surface: FAIL (noSurfaceDrawn=false fillInstalled=true seeThroughOutside=false)"
  VARIABLES VORLANE_PROBE_NOSURFACE_VISUAL_PARITY=1 VORLANE_PROBE_NOSURFACE_VISUAL_PARITY_PATH=${nosurface_parity_dir}/floor-fill.png)
vorlane_probe_test(NAME NoSurfaceVisualParityRelativePath STAGE simulated STATUS 2
  FINAL "UNMEASURED NOSURFACE-VISUAL-PARITY unmeasured=every-leg reason=VORLANE_PROBE_NOSURFACE_VISUAL_PARITY_PATH must name an absolute file path"
  VARIABLES VORLANE_PROBE_NOSURFACE_VISUAL_PARITY=1 VORLANE_PROBE_NOSURFACE_VISUAL_PARITY_PATH=parity.png)
vorlane_probe_test(NAME NoSurfaceVisualParityLive STAGE live STATUS 0
  FINAL "OK NOSURFACE-VISUAL-PARITY wrote "
  FINAL_TAIL "-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)? to /[^ ,\"]* noSurfaceDrawn=true fillInstalled=false translucentOutside=-?[0-9]+([.][0-9]+)?/-?[0-9]+([.][0-9]+)?"
  PATTERN "OK NOSURFACE-VISUAL-PARITY wrote [0-9]+x[0-9]+ to .* noSurfaceDrawn=true .*"
  VARIABLES VORLANE_PROBE_NOSURFACE_VISUAL_PARITY=1 VORLANE_PROBE_ALLOW_ONSCREEN=1)
vorlane_probe_test(NAME NoSurfaceVisualParityLiveFloorFill STAGE live STATUS 1
  FINAL "FAIL NOSURFACE-VISUAL-PARITY wrote "
  FINAL_TAIL "-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)? to /[^ ,\"]* noSurfaceDrawn=false fillInstalled=true translucentOutside=-?[0-9]+([.][0-9]+)?/-?[0-9]+([.][0-9]+)?"
  PLANT no-surface-draws-floor-fill
  LINE "PROBE the-no-surface-bar-draws-no-surface: FAIL (noSurfaceDrawn=false fillInstalled=true seeThroughOutside=false)"
  VARIABLES VORLANE_PROBE_NOSURFACE_VISUAL_PARITY=1 VORLANE_PROBE_ALLOW_ONSCREEN=1)
# The panel corner shape probe on the seed's bottom bar: the two corners squared against the
# screen edge leave start-outer and end-outer, which a bottom bar's layer bits give as 4 + 8 = 12.
# With the continuous curve left off the clip container, leg B fails.
set(corner_shape_dir ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/corner-shape)
file(MAKE_DIRECTORY ${corner_shape_dir})
vorlane_probe_test(NAME PanelCornerShape STAGE simulated STATUS 0
  FINAL "OK PANEL-CORNER-SHAPE the stored corner set and curve both reach the live panel's own clip "
  FINAL_TAIL ".edge=bottom [|] A radius=-?[0-9]+([.][0-9]+)? corners=all curve=circular [|] B curve=continuous radius=-?[0-9]+([.][0-9]+)? clipCurve=continuous [|] C corners=-?[0-9]+([.][0-9]+)? expected=-?[0-9]+([.][0-9]+)? mask=-?[0-9]+([.][0-9]+)? [|] D clips=true [|] E curve=circular corners=-?[0-9]+([.][0-9]+)?."
  LINE "EVIDENCE ${corner_shape_dir}/corner-shape-c-two-corners-squared.png"
  PATTERN "OK PANEL-CORNER-SHAPE .* C corners=12 expected=12 mask=12 [|] D clips=true [|] E curve=circular corners=12.$"
  PATTERN "OK PANEL-CORNER-SHAPE .* A radius=[0-9.]+ corners=all curve=circular [|] B curve=continuous radius=[0-9.]+ clipCurve=continuous [|] .*"
  VARIABLES VORLANE_PROBE_PANEL_CORNER_SHAPE= VORLANE_PROBE_PANEL_CORNER_SHAPE_DIR=${corner_shape_dir})
vorlane_probe_test(NAME PanelCornerShapeCurveNotApplied STAGE simulated STATUS 1
  FINAL "FAIL PANEL-CORNER-SHAPE leg B: the stored curve did not reach the live layer "
  FINAL_TAIL ".edge=bottom [|] A radius=-?[0-9]+([.][0-9]+)? corners=all curve=circular [|] B curve=continuous radius=-?[0-9]+([.][0-9]+)? clipCurve=circular [|] C corners=-?[0-9]+([.][0-9]+)? expected=-?[0-9]+([.][0-9]+)? mask=-?[0-9]+([.][0-9]+)? [|] D clips=true [|] E curve=circular corners=-?[0-9]+([.][0-9]+)?."
  PLANT panel-corner-curve-not-applied
  LINE "PROBE leg-b-the-continuous-curve-reaches-the-clip: FAIL"
  VARIABLES VORLANE_PROBE_PANEL_CORNER_SHAPE=1)
# With no stored configuration at all the panel checks start their fixture on the defaults.
vorlane_probe_test(NAME MaterialMakeOnceOnDefaults STAGE simulated STATUS 0
  FINAL "OK MATERIAL-MAKEONCE one surface across an unchanged tick, updated on it, and rebuilt on a real change and a realizer swap"
  VARIABLES VORLANE_PROBE_MATERIAL_MAKEONCE=1
  VORLANE_CONFIG_OVERRIDE_PATH=@STORE@/no-such-configuration.vorlanepreset)
vorlane_probe_test(NAME PanelCornerShapeOnDefaults STAGE simulated STATUS 0
  FINAL "OK PANEL-CORNER-SHAPE the stored corner set and curve both reach the live panel's own clip "
  FINAL_TAIL ".edge=bottom [|] A radius=-?[0-9]+([.][0-9]+)? corners=all curve=circular [|] B curve=continuous radius=-?[0-9]+([.][0-9]+)? clipCurve=continuous [|] C corners=-?[0-9]+([.][0-9]+)? expected=-?[0-9]+([.][0-9]+)? mask=-?[0-9]+([.][0-9]+)? [|] D clips=true [|] E curve=circular corners=-?[0-9]+([.][0-9]+)?."
  VARIABLES VORLANE_PROBE_PANEL_CORNER_SHAPE=1
  VORLANE_CONFIG_OVERRIDE_PATH=@STORE@/no-such-configuration.vorlanepreset)
# The panel growth idle parity probe: a 60-point bar on a 2056 x 1329 screen grown by 44 points
# is 104 points deep, and its bar strip stands past the reserve on a top bar, at y 44. With the
# strip left at the grown panel's origin, the top and right claimed cases fail.
set(growth_parity_dir ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/growth-idle-parity)
file(MAKE_DIRECTORY ${growth_parity_dir})
vorlane_probe_test(NAME PanelGrowthIdleParity STAGE simulated STATUS 0
  FINAL "PANEL-GROWTH-IDLE-PARITY PROBE: OK"
  LINE "PROBE panel-growth-top-claimed-bar-strip-identical: OK (contentBounds=(0.0, 0.0, 2056.0, 104.0) subRect=(0.0, 44.0, 2056.0, 60.0) referenceBounds=(0.0, 0.0, 2056.0, 60.0) identical=true)"
  VARIABLES VORLANE_PROBE_PANEL_GROWTH_IDLE_PARITY= VORLANE_PROBE_PANEL_GROWTH_IDLE_PARITY_DIR=${growth_parity_dir})
vorlane_probe_test(NAME PanelGrowthIdleParityInnerOriginIgnored STAGE simulated STATUS 1
  FINAL "PANEL-GROWTH-IDLE-PARITY PROBE: FAIL"
  PLANT panel-inner-origin-ignored
  LINE "PROBE panel-growth-top-claimed-bar-strip-identical: FAIL (contentBounds=(0.0, 0.0, 2056.0, 104.0) subRect=(0.0, 44.0, 2056.0, 60.0) referenceBounds=(0.0, 0.0, 2056.0, 60.0) identical=false)"
  VARIABLES VORLANE_PROBE_PANEL_GROWTH_IDLE_PARITY=1)
# The panel item clip probe draws a 200 x 180 scene whose item reaches 60 points above its
# container, once with the container clipping (the item must not show 40 points above it) and
# once clipping as a rounded bar panel's content view and item container do. With the item
# container clipping, the second drawing loses the item above the container.
set(item_clip_dir ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/item-clip)
file(MAKE_DIRECTORY ${item_clip_dir})
vorlane_probe_test(NAME PanelItemClip STAGE simulated STATUS 0
  FINAL "PANEL-ITEM-CLIP PROBE: OK"
  PATTERN "PROBE panel-item-clip-pre-fix: OK [(]image=${item_clip_dir}/panel-item-clip-pre-fix[.]png masksToBounds=true itemPaintedAboveContainer=false expected=false[)]"
  PATTERN "PROBE panel-item-clip-post-fix: OK [(]image=${item_clip_dir}/panel-item-clip-post-fix[.]png masksToBounds=false itemPaintedAboveContainer=true expected=true[)]"
  LINE "PANEL-ITEM-CLIP PROBE: postFixMasksToBounds=false preFixMasksToBounds=true itemContainerMasksToBounds=false"
  VARIABLES VORLANE_PROBE_PANEL_ITEM_CLIP= VORLANE_PROBE_PANEL_ITEM_CLIP_DIR=${item_clip_dir})
vorlane_probe_test(NAME PanelItemClipItemContainerClips STAGE simulated STATUS 1
  FINAL "PANEL-ITEM-CLIP PROBE: FAIL"
  PLANT panel-item-container-clips
  PATTERN "PROBE panel-item-clip-post-fix: FAIL [(]image=/.*/panel-item-clip-post-fix[.]png masksToBounds=true itemPaintedAboveContainer=false expected=true[)]"
  LINE "PANEL-ITEM-CLIP PROBE: postFixMasksToBounds=true preFixMasksToBounds=true itemContainerMasksToBounds=true"
  VARIABLES VORLANE_PROBE_PANEL_ITEM_CLIP=1)
# The panel no-material reserve floor probe: a bare 60-point bottom bar captured before and after
# a 44-point claim; the claimed panel is 104 points deep, but the floor stays on the bar, so the
# capture, its fully transparent margins trimmed, keeps the bar's 60 rows. With the floor
# painted over the reserve, the trimmed capture is the whole 104.
set(reserve_floor_dir ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/reserve-floor)
file(MAKE_DIRECTORY ${reserve_floor_dir})
vorlane_probe_test(NAME PanelNoMaterialReserveFloor STAGE simulated STATUS 0
  FINAL "OK PANEL-NO-MATERIAL-RESERVE-FLOOR display_asleep=false | A claimed=false "
  FINAL_TAIL "panelFrame=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] currentFrame=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] captured=-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)? trimmed=-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)? [|] B claimed=true panelFrame=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] captured=-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)? trimmed=-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)?"
  PATTERN "PROBE the-unclaimed-panel-is-the-bar-alone: OK [(]A claimed=false panelFrame=[(]-300000[.]0, -300000[.]0, 1440[.]0, 60[.]0[)] currentFrame=[(]-300000[.]0, -300000[.]0, 1440[.]0, 60[.]0[)] captured=1440x60 trimmed=1440x60[)]"
  PATTERN "PROBE the-claimed-reserve-paints-no-floor: OK [(]B claimed=true panelFrame=[(]-300000[.]0, -300000[.]0, 1440[.]0, 104[.]0[)] captured=1440x104 trimmed=1440x60[)]"
  LINE "EVIDENCE ${reserve_floor_dir}/panel-no-material-reserve-floor-b-claimed.png"
  VARIABLES VORLANE_PROBE_PANEL_NO_MATERIAL_RESERVE_FLOOR= VORLANE_PROBE_PANEL_NO_MATERIAL_RESERVE_FLOOR_DIR=${reserve_floor_dir})
vorlane_probe_test(NAME PanelNoMaterialReserveFloorPainted STAGE simulated STATUS 1
  FINAL "FAIL PANEL-NO-MATERIAL-RESERVE-FLOOR "
  FINAL_TAIL "display_asleep=false [|] A claimed=false panelFrame=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] currentFrame=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] captured=-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)? trimmed=-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)? [|] B claimed=true panelFrame=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] captured=-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)? trimmed=-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)?"
  PLANT panel-floor-over-reserve
  LINE "PROBE the-claimed-reserve-paints-no-floor: FAIL (B claimed=true panelFrame=(-300000.0, -300000.0, 1440.0, 104.0) captured=1440x104 trimmed=1440x104)"
  VARIABLES VORLANE_PROBE_PANEL_NO_MATERIAL_RESERVE_FLOOR=1)
vorlane_probe_test(NAME PanelNoMaterialReserveFloorLive STAGE live STATUS 0
  FINAL "OK PANEL-NO-MATERIAL-RESERVE-FLOOR "
  FINAL_TAIL "display_asleep=false [|] A claimed=false panelFrame=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] currentFrame=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] captured=-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)? trimmed=-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)? [|] B claimed=true panelFrame=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] captured=-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)? trimmed=-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)?"
  LINE "PROBE the-claimed-reserve-paints-no-floor: OK (B claimed=true panelFrame=(0.0, 0.0, 1440.0, 104.0) captured=1440x104 trimmed=1440x60)"
  VARIABLES VORLANE_PROBE_PANEL_NO_MATERIAL_RESERVE_FLOOR=1 VORLANE_PROBE_ALLOW_ONSCREEN=1)
vorlane_probe_test(NAME PanelNoMaterialReserveFloorLivePainted STAGE live STATUS 1
  FINAL "FAIL PANEL-NO-MATERIAL-RESERVE-FLOOR "
  FINAL_TAIL "display_asleep=false [|] A claimed=false panelFrame=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] currentFrame=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] captured=-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)? trimmed=-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)? [|] B claimed=true panelFrame=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] captured=-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)? trimmed=-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)?"
  PLANT panel-floor-over-reserve
  LINE "PROBE the-claimed-reserve-paints-no-floor: FAIL (B claimed=true panelFrame=(0.0, 0.0, 1440.0, 104.0) captured=1440x104 trimmed=1440x104)"
  VARIABLES VORLANE_PROBE_PANEL_NO_MATERIAL_RESERVE_FLOOR=1 VORLANE_PROBE_ALLOW_ONSCREEN=1)
# The panel reserve claim probe hovers the middle of six windows under the rise effect: 40-point
# items in a 48-point bar stand 4 points in, so a rise of 45% (18 points) reaches 14 past the
# band, and the full rise (40 points) 36. With the release check unannounced the count stays 0;
# with the release half a second late the reserve is still held after the 320 ms wait.
vorlane_probe_test(NAME PanelReserveClaimLive STAGE simulated STATUS 0
  FINAL "OK PANEL-RESERVE-CLAIM-LIVE-1 idleReserve=0.0 idleCoversTheBarAlone=true hoverReserve=14.0 expected=14.0 grewByItsOwnReserve=true depthMatchesTheDrawnGeometry=true releasedReserve=true returnedToIdleFrame=true reclaimed=true fullMagnitudeReserve=36.0 fullExpected=36.0 deeperAtFullMagnitude=true idleFrame=(-300000.0, -300000.0, 1440.0, 48.0) grownFrame=(-300000.0, -300000.0, 1440.0, 62.0) target=(-300000.0, -300000.0, 1440.0, 48.0) thickness=48.0 itemSize=40.0 reserveBeforeSettle="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)? releaseChecks=-?[0-9]+([.][0-9]+)?"
  PATTERN "OK PANEL-RESERVE-CLAIM-LIVE-1 .* releaseChecks=[1-9][0-9]*$"
  VARIABLES VORLANE_PROBE_PANEL_RESERVE_CLAIM_LIVE=)
vorlane_probe_test(NAME PanelReserveClaimLiveUncounted STAGE simulated STATUS 1
  FINAL "FAIL PANEL-RESERVE-CLAIM-LIVE-1 "
  FINAL_TAIL "idleReserve=-?[0-9]+([.][0-9]+)? idleCoversTheBarAlone=true hoverReserve=-?[0-9]+([.][0-9]+)? expected=-?[0-9]+([.][0-9]+)? grewByItsOwnReserve=true depthMatchesTheDrawnGeometry=true releasedReserve=true returnedToIdleFrame=true reclaimed=true fullMagnitudeReserve=-?[0-9]+([.][0-9]+)? fullExpected=-?[0-9]+([.][0-9]+)? deeperAtFullMagnitude=true idleFrame=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] grownFrame=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] target=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] thickness=-?[0-9]+([.][0-9]+)? itemSize=-?[0-9]+([.][0-9]+)? reserveBeforeSettle=-?[0-9]+([.][0-9]+)? releaseChecks=-?[0-9]+([.][0-9]+)?"
  PLANT reserve-release-uncounted
  PATTERN "FAIL PANEL-RESERVE-CLAIM-LIVE-1 .* releasedReserve=true .* releaseChecks=0$"
  VARIABLES VORLANE_PROBE_PANEL_RESERVE_CLAIM_LIVE=1)
vorlane_probe_test(NAME PanelReserveClaimLiveDelayed STAGE simulated STATUS 1
  FINAL "FAIL PANEL-RESERVE-CLAIM-LIVE-1 "
  FINAL_TAIL "idleReserve=-?[0-9]+([.][0-9]+)? idleCoversTheBarAlone=true hoverReserve=-?[0-9]+([.][0-9]+)? expected=-?[0-9]+([.][0-9]+)? grewByItsOwnReserve=true depthMatchesTheDrawnGeometry=true releasedReserve=false returnedToIdleFrame=false reclaimed=true fullMagnitudeReserve=-?[0-9]+([.][0-9]+)? fullExpected=-?[0-9]+([.][0-9]+)? deeperAtFullMagnitude=true idleFrame=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] grownFrame=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] target=[(]-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?[)] thickness=-?[0-9]+([.][0-9]+)? itemSize=-?[0-9]+([.][0-9]+)? reserveBeforeSettle=-?[0-9]+([.][0-9]+)? releaseChecks=-?[0-9]+([.][0-9]+)?"
  PLANT reserve-release-delayed
  PATTERN "FAIL PANEL-RESERVE-CLAIM-LIVE-1 .* releasedReserve=false returnedToIdleFrame=false .* reserveBeforeSettle=14[.]0 .*"
  VARIABLES VORLANE_PROBE_PANEL_RESERVE_CLAIM_LIVE=1)
# The panel lift clip probe lifts the middle of six windows at the full rise: 40-point items 4
# points into a 48-point bottom bar, lifted 40, reach 84 points, so the reserve is 36 points, the
# drawing 84 rows deep lifted and 48 without the reserve, and a 10-point mark over the item's top
# makes the reserve 46. With the item container clipping, the lift never reaches the band.
set(lift_clip_dir ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/lift-clip)
file(MAKE_DIRECTORY ${lift_clip_dir})
vorlane_probe_test(NAME PanelLiftClip STAGE simulated STATUS 0
  FINAL "OK PANEL-LIFT-CLIP-1 itemSize=40.0 thickness=48.0 peakLift=40.0 liftedReserve=36.0 releasedReserve=0.0 contentOverhang=0.0 liftedReach=84.0 contentExtent=84.0 fitsGeometrically=true pixelScale=1.0 reserveRows=36 liftedRows=84 noReserveRows=48 changedRows="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)? changedAtFirstRows=-?[0-9]+([.][0-9]+)? changedAtLastRows=-?[0-9]+([.][0-9]+)? reserveBand=first theLiftChangesThePicture=true theLiftRedrawsTheReserveBand=true cutIsShallowerByTheReserve=true markOverhangReads=-?[0-9]+([.][0-9]+)? reserveWithTheMark=-?[0-9]+([.][0-9]+)? theMarkDeepensTheReserve=true unmeasured=none displayAsleep=false"
  PATTERN "OK PANEL-LIFT-CLIP-1 .* reserveBand=first theLiftChangesThePicture=true theLiftRedrawsTheReserveBand=true cutIsShallowerByTheReserve=true markOverhangReads=10.0 reserveWithTheMark=46.0 theMarkDeepensTheReserve=true unmeasured=none displayAsleep=false$"
  LINE "EVIDENCE ${lift_clip_dir}/panel-lift-clip-no-reserve.png"
  VARIABLES VORLANE_PROBE_PANEL_LIFT_CLIP= VORLANE_PROBE_PANEL_LIFT_CLIP_DIR=${lift_clip_dir})
vorlane_probe_test(NAME PanelLiftClipItemContainerClips STAGE simulated STATUS 1
  FINAL "FAIL PANEL-LIFT-CLIP-1 "
  FINAL_TAIL "itemSize=-?[0-9]+([.][0-9]+)? thickness=-?[0-9]+([.][0-9]+)? peakLift=-?[0-9]+([.][0-9]+)? liftedReserve=-?[0-9]+([.][0-9]+)? releasedReserve=-?[0-9]+([.][0-9]+)? contentOverhang=-?[0-9]+([.][0-9]+)? liftedReach=-?[0-9]+([.][0-9]+)? contentExtent=-?[0-9]+([.][0-9]+)? fitsGeometrically=true pixelScale=-?[0-9]+([.][0-9]+)? reserveRows=-?[0-9]+([.][0-9]+)? liftedRows=-?[0-9]+([.][0-9]+)? noReserveRows=-?[0-9]+([.][0-9]+)? changedRows=-?[0-9]+([.][0-9]+)? changedAtFirstRows=-?[0-9]+([.][0-9]+)? changedAtLastRows=-?[0-9]+([.][0-9]+)? reserveBand=first theLiftChangesThePicture=true theLiftRedrawsTheReserveBand=false cutIsShallowerByTheReserve=true markOverhangReads=-?[0-9]+([.][0-9]+)? reserveWithTheMark=-?[0-9]+([.][0-9]+)? theMarkDeepensTheReserve=true unmeasured=none displayAsleep=false"
  PLANT panel-item-container-clips
  PATTERN "FAIL PANEL-LIFT-CLIP-1 .* changedAtFirstRows=0 changedAtLastRows=[0-9]+ reserveBand=first theLiftChangesThePicture=true theLiftRedrawsTheReserveBand=false .*"
  VARIABLES VORLANE_PROBE_PANEL_LIFT_CLIP=1)
# On the right edge the 104-point bar grows leftward, so the reserve band is the drawing's first
# 36 columns (items 4 points in, lifted 40: 100 + 40 = 140 across); its bar strip's own columns
# change too, which the item container's clipping leaves alone.
vorlane_probe_test(NAME PanelLiftClipRightEdge STAGE simulated STATUS 0 VARIANT right-edge
  FINAL "OK PANEL-LIFT-CLIP-1 itemSize=40.0 thickness=104.0 peakLift=40.0 liftedReserve=36.0 releasedReserve=0.0 contentOverhang=0.0 liftedReach=140.0 contentExtent=140.0 fitsGeometrically=true pixelScale=1.0 reserveRows=36 liftedRows=140 noReserveRows=104 changedRows="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)? changedAtFirstRows=-?[0-9]+([.][0-9]+)? changedAtLastRows=-?[0-9]+([.][0-9]+)? reserveBand=first theLiftChangesThePicture=true theLiftRedrawsTheReserveBand=true cutIsShallowerByTheReserve=true markOverhangReads=-?[0-9]+([.][0-9]+)? reserveWithTheMark=-?[0-9]+([.][0-9]+)? theMarkDeepensTheReserve=true unmeasured=none displayAsleep=false"
  PATTERN "OK PANEL-LIFT-CLIP-1 .* reserveBand=first theLiftChangesThePicture=true theLiftRedrawsTheReserveBand=true cutIsShallowerByTheReserve=true markOverhangReads=10.0 reserveWithTheMark=46.0 theMarkDeepensTheReserve=true unmeasured=none displayAsleep=false$"
  VARIABLES VORLANE_PROBE_PANEL_LIFT_CLIP=1)
vorlane_probe_test(NAME PanelLiftClipRightEdgeItemContainerClips STAGE simulated STATUS 1 VARIANT right-edge
  FINAL "FAIL PANEL-LIFT-CLIP-1 "
  FINAL_TAIL "itemSize=-?[0-9]+([.][0-9]+)? thickness=-?[0-9]+([.][0-9]+)? peakLift=-?[0-9]+([.][0-9]+)? liftedReserve=-?[0-9]+([.][0-9]+)? releasedReserve=-?[0-9]+([.][0-9]+)? contentOverhang=-?[0-9]+([.][0-9]+)? liftedReach=-?[0-9]+([.][0-9]+)? contentExtent=-?[0-9]+([.][0-9]+)? fitsGeometrically=true pixelScale=-?[0-9]+([.][0-9]+)? reserveRows=-?[0-9]+([.][0-9]+)? liftedRows=-?[0-9]+([.][0-9]+)? noReserveRows=-?[0-9]+([.][0-9]+)? changedRows=-?[0-9]+([.][0-9]+)? changedAtFirstRows=-?[0-9]+([.][0-9]+)? changedAtLastRows=-?[0-9]+([.][0-9]+)? reserveBand=first theLiftChangesThePicture=true theLiftRedrawsTheReserveBand=false cutIsShallowerByTheReserve=true markOverhangReads=-?[0-9]+([.][0-9]+)? reserveWithTheMark=-?[0-9]+([.][0-9]+)? theMarkDeepensTheReserve=true unmeasured=none displayAsleep=false"
  PLANT panel-item-container-clips
  PATTERN "FAIL PANEL-LIFT-CLIP-1 .* changedAtFirstRows=0 changedAtLastRows=[0-9]+ reserveBand=first theLiftChangesThePicture=true theLiftRedrawsTheReserveBand=false .*"
  VARIABLES VORLANE_PROBE_PANEL_LIFT_CLIP=1)

# The settings window checks: every pane drawn and captioned.
set(panes_dir ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/panes)
vorlane_probe_test(NAME PaneSweep STAGE simulated STATUS 0
  FINAL "PANE SWEEP PROBE: OK"
  LINE "PROBE every-control-row-captioned: OK (uncaptioned=0)"
  PATTERN "SWEEP: panes=[1-9][0-9]* uncaptioned=0 unrendered=0 openingNothing=0"
  PATTERN "IMAGE: ${panes_dir}/pane-host[.]general[.]png"
  VARIABLES VORLANE_PROBE_PANES= VORLANE_PROBE_PANES_DIR=${panes_dir})
vorlane_probe_test(NAME PaneSweepGated STAGE simulated STATUS 0
  FINAL "PANE SWEEP PROBE: OK"
  LINE "PROBE every-pane-rendered: OK (unrendered=0)"
  VARIABLES VORLANE_PROBE_PANES=1 VORLANE_PROBE_PANES_GATED=1)
vorlane_probe_test(NAME PaneSweepUncaptionedRow STAGE simulated STATUS 1
  FINAL "PANE SWEEP PROBE: FAIL"
  PLANT focus-mode-row-uncaptioned
  LINE "UNCAPTIONED: Focus | Focus mode"
  VARIABLES VORLANE_PROBE_PANES=)

# The settings subpage check: the bar's own page split into its six parts, judged over built-ins
# loaded into the probe's own registries; its pictures go to its folder.
set(VORLANE_SUBPAGES_EVIDENCE ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/subpages)
file(MAKE_DIRECTORY ${VORLANE_SUBPAGES_EVIDENCE})
vorlane_probe_test(NAME SettingsSubpages STAGE simulated STATUS 0
  FINAL "SUBPAGES: PASS"
  LINE "SUBPAGES: declared=[\"Placement\", \"Size and spacing\", \"Content\", \"Reveal\", \"Desktops\", \"Behavior\"] ruled=true"
  VARIABLES VORLANE_PROBE_SUBPAGES= VORLANE_PROBE_SUBPAGES_DIR=${VORLANE_SUBPAGES_EVIDENCE})
vorlane_probe_test(NAME SettingsSubpagesWithheld STAGE simulated STATUS 1
  FINAL "SUBPAGES: FAIL"
  PLANT settings-subpages-withheld
  LINE "SUBPAGES: NO DESTINATION: Placement"
  VARIABLES VORLANE_PROBE_SUBPAGES= VORLANE_PROBE_SUBPAGES_DIR=${VORLANE_SUBPAGES_EVIDENCE})
vorlane_probe_test(NAME SettingsSubpagesIconSizeOnPlacement STAGE simulated STATUS 1
  FINAL "SUBPAGES: FAIL"
  PLANT chrome-icon-size-on-placement
  LINE "SUBPAGES: calibrationOn=[\"Placement\", \"Size and spacing\"] shared=false values=6"
  VARIABLES VORLANE_PROBE_SUBPAGES= VORLANE_PROBE_SUBPAGES_DIR=${VORLANE_SUBPAGES_EVIDENCE})

# The settings withdrawal check: four built-ins turned off and on again one at a time over a
# settings model of the probe's own; its pictures go to its folder.
set(VORLANE_WITHDRAWAL_EVIDENCE ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/withdrawal)
file(MAKE_DIRECTORY ${VORLANE_WITHDRAWAL_EVIDENCE})
vorlane_probe_test(NAME SettingsWithdrawal STAGE simulated STATUS 0
  FINAL "WITHDRAWAL PROBE: OK"
  VARIABLES VORLANE_PROBE_WITHDRAWAL= VORLANE_PROBE_WITHDRAWAL_DIR=${VORLANE_WITHDRAWAL_EVIDENCE})
vorlane_probe_test(NAME SettingsWithdrawalKeepsPane STAGE simulated STATUS 1
  FINAL "WITHDRAWAL PROBE: FAIL"
  PLANT deactivate-keeps-settings-pane
  LINE "WITHDRAWAL: without-surface gone=[] arrived=[] deactivated=true withdrawn=false"
  VARIABLES VORLANE_PROBE_WITHDRAWAL= VORLANE_PROBE_WITHDRAWAL_DIR=${VORLANE_WITHDRAWAL_EVIDENCE})

# The mark plate reach check, called by start-up before any bar exists: the active indicator of
# an active item and a group item's outline (white at 0.35, one point) over a light (0.93) and a
# dark (0.12) surface. The indicator is inked for the surface and stands out alone (black at 0.85
# over 0.93 grey is 13.35 to 1, white at 0.85 over 0.12 grey 12.23), so it gets no plate; the
# outline shows at 1.06 to 1 over the light surface and needs one, and at 3.21 over the dark one
# reaches its floor of 3 inside the solver's margin, where either answer is sound. With borders
# never plated, the two light-surface outline cases fail.
set(mark_plate_dir ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/mark-plate)
file(MAKE_DIRECTORY ${mark_plate_dir})
vorlane_probe_test(NAME MarkPlate STAGE simulated STATUS 0
  FINAL "OK MARK-PLATE-1 wrote=6/6 cases=6/6 paths=${mark_plate_dir}/active-light-surface-dark-appearance.png,"
  FINAL_TAIL "/[^ ,\"]*,/[^ ,\"]*,/[^ ,\"]*,/[^ ,\"]*,/[^ ,\"]*"
  PATTERN "PROBE active-light-surface-dark-appearance: OK [(]mark=active markColor=0[.]000,0[.]000,0[.]000,0[.]850 surface=0[.]93 alone=13[.]35 floor=3[.]0 needs=none plated=no plateAlpha=none image=.*[)]"
  PATTERN "PROBE active-dark-surface-dark-appearance: OK [(]mark=active markColor=1[.]000,1[.]000,1[.]000,0[.]850 surface=0[.]12 alone=12[.]23 floor=3[.]0 needs=none plated=no plateAlpha=none image=.*[)]"
  PATTERN "PROBE group-light-surface-light-appearance: OK [(]mark=group markColor=1[.]000,1[.]000,1[.]000,0[.]350 surface=0[.]93 alone=1[.]06 floor=3[.]0 needs=plate plated=yes plateAlpha=[01][.][0-9]+ image=.*[)]"
  PATTERN "PROBE group-dark-surface-dark-appearance: OK [(]mark=group markColor=1[.]000,1[.]000,1[.]000,0[.]350 surface=0[.]12 alone=3[.]21 floor=3[.]0 needs=either .*[)]"
  VARIABLES VORLANE_PROBE_MARK_PLATE= VORLANE_PROBE_MARK_PLATE_DIR=${mark_plate_dir})
vorlane_probe_test(NAME MarkPlateBordersNeverPlated STAGE simulated STATUS 1
  FINAL "FAIL MARK-PLATE-1 wrote=6/6 cases=4/6 paths="
  FINAL_TAIL "/[^ ,\"]*,/[^ ,\"]*,/[^ ,\"]*,/[^ ,\"]*,/[^ ,\"]*,/[^ ,\"]*"
  PLANT borders-never-plated
  PATTERN "PROBE group-light-surface-dark-appearance: FAIL [(]mark=group .* alone=1[.]06 floor=3[.]0 needs=plate plated=no plateAlpha=none image=.*[)]"
  PATTERN "PROBE group-light-surface-light-appearance: FAIL [(]mark=group .* alone=1[.]06 floor=3[.]0 needs=plate plated=no plateAlpha=none image=.*[)]"
  VARIABLES VORLANE_PROBE_MARK_PLATE= VORLANE_PROBE_MARK_PLATE_DIR=${mark_plate_dir})

# The marks: segmented mark contrast. Three item views built off screen over a dark surface
# (four places; forty windows on one track with the sixth window's share; four places after the
# surface under the first turned light, and after the program's appearance turned dark) are
# drawn and each slot weighed against its halo one point below it, the share against its halo
# beside it. This bar inks its marks for the surface behind the item, so on these plain surfaces
# the places and the track stand out on their own: the label ink at 0.5 over the 0.12 grey
# (byte 31) is byte 143, 5.10 against the grey, and the active place, at 0.85, byte 221 or 222,
# 12.14 to 12.25; over the light 0.93 (byte 237) the dark ink gives 118 or 119, 3.83 to 3.88, and
# the active place 35 or 36, 13.26 to 13.42. The share, at 0.85 over the track, is 238 against
# 143 without its plate, 2.79 against both its halo and the bare track; its plate lifts it over
# its halo and takes it a little further from the bare track (about 2.75, reported only, see
# docs/PROBES.md). With the slots drawn clear every slot reads 1.00 against its halo; with the
# share left unplated, the share fails against its halo at 2.79.
set(segment_contrast_dir ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/segment-contrast)
file(MAKE_DIRECTORY ${segment_contrast_dir})
set(segment_contrast_ratios "[0-9]+[.][0-9][0-9]")
set(segment_contrast_list ".\"${segment_contrast_ratios}\", \"${segment_contrast_ratios}\", \"${segment_contrast_ratios}\", \"${segment_contrast_ratios}\".")
set(segment_contrast_paths "paths=${segment_contrast_dir}/ac1-divided-places[.]png,${segment_contrast_dir}/ac2-ac3-track-share[.]png,${segment_contrast_dir}/ac4-surface-change-resolved[.]png,${segment_contrast_dir}/ac4-appearance-change-resolved[.]png")
set(segment_contrast_places ".\"5[.]10\", \"5[.]10\", \"12[.][12][0-9]\", \"5[.]10\".")
set(segment_contrast_sound_ac1 "AC1 places=4 vsOwnHalo=${segment_contrast_places} vsUntouchedSurface=${segment_contrast_places} floor=3[.]00 pass=true")
set(segment_contrast_sound_ac4 "AC4 surfaceChangeRatios=.\"3[.]8[0-9]\", \"3[.]8[0-9]\", \"13[.][2-4][0-9]\", \"3[.]8[0-9]\". pass=true. AC4b appearanceChangeRatios=.\"5[.]10\", \"12[.][12][0-9]\", \"5[.]10\", \"5[.]10\". pass=true")
vorlane_probe_test(NAME SegmentContrast STAGE simulated STATUS 0
  FINAL "OK SEGMENT-CONTRAST-1 pixelRoute=rawSelfRender AC1 places=4 vsOwnHalo="
  FINAL_TAIL ".\"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\". vsUntouchedSurface=.\"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\". floor=-?[0-9]+([.][0-9]+)? pass=true; AC2 trackVsOwnHalo=-?[0-9]+([.][0-9]+)? trackVsUntouchedSurface=-?[0-9]+([.][0-9]+)? pass=true AC3 shareVsOwnHalo=-?[0-9]+([.][0-9]+)? passHaloReading=true shareVsUntouchedTrack=-?[0-9]+([.][0-9]+)? passStrictReading=false floor=-?[0-9]+([.][0-9]+)?; AC4 surfaceChangeRatios=.\"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\". pass=true; AC4b appearanceChangeRatios=.\"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\". pass=true paths=/[^ ,\"]*,/[^ ,\"]*,/[^ ,\"]*,/[^ ,\"]*"
  PATTERN "OK SEGMENT-CONTRAST-1 pixelRoute=rawSelfRender ${segment_contrast_sound_ac1}. AC2 trackVsOwnHalo=5[.]10 trackVsUntouchedSurface=5[.]10 pass=true AC3 shareVsOwnHalo=3[.][0-9][0-9] passHaloReading=true shareVsUntouchedTrack=2[.]7[0-9] passStrictReading=false floor=3[.]00. ${segment_contrast_sound_ac4} ${segment_contrast_paths}"
  VARIABLES VORLANE_PROBE_SEGMENT_CONTRAST= VORLANE_PROBE_SEGMENT_CONTRAST_DIR=${segment_contrast_dir})
vorlane_probe_test(NAME SegmentContrastSlotsDrawnClear STAGE simulated STATUS 1
  FINAL "FAIL SEGMENT-CONTRAST-1 pixelRoute=rawSelfRender AC1 places=4 vsOwnHalo="
  FINAL_TAIL ".\"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\". vsUntouchedSurface=.\"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\". floor=-?[0-9]+([.][0-9]+)? pass=false; AC2 trackVsOwnHalo=-?[0-9]+([.][0-9]+)? trackVsUntouchedSurface=-?[0-9]+([.][0-9]+)? pass=false AC3 shareVsOwnHalo=-?[0-9]+([.][0-9]+)? passHaloReading=false shareVsUntouchedTrack=-?[0-9]+([.][0-9]+)? passStrictReading=false floor=-?[0-9]+([.][0-9]+)?; AC4 surfaceChangeRatios=.\"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\". pass=false; AC4b appearanceChangeRatios=.\"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\". pass=false paths=/[^ ,\"]*,/[^ ,\"]*,/[^ ,\"]*,/[^ ,\"]*"
  PLANT indicator-slots-drawn-clear
  PATTERN "FAIL SEGMENT-CONTRAST-1 pixelRoute=rawSelfRender AC1 places=4 vsOwnHalo=.\"1[.]00\", \"1[.]00\", \"1[.]00\", \"1[.]00\". vsUntouchedSurface=${segment_contrast_list} floor=3[.]00 pass=false. AC2 trackVsOwnHalo=1[.]00 trackVsUntouchedSurface=${segment_contrast_ratios} pass=false AC3 shareVsOwnHalo=1[.]00 passHaloReading=false .* AC4 surfaceChangeRatios=.\"1[.]00\", \"1[.]00\", \"1[.]00\", \"1[.]00\". pass=false. AC4b appearanceChangeRatios=.\"1[.]00\", \"1[.]00\", \"1[.]00\", \"1[.]00\". pass=false ${segment_contrast_paths}"
  VARIABLES VORLANE_PROBE_SEGMENT_CONTRAST=1 VORLANE_PROBE_SEGMENT_CONTRAST_DIR=${segment_contrast_dir})
vorlane_probe_test(NAME SegmentContrastShareLeftUnplated STAGE simulated STATUS 1
  FINAL "FAIL SEGMENT-CONTRAST-1 pixelRoute=rawSelfRender AC1 places=4 vsOwnHalo="
  FINAL_TAIL ".\"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\". vsUntouchedSurface=.\"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\". floor=-?[0-9]+([.][0-9]+)? pass=true; AC2 trackVsOwnHalo=-?[0-9]+([.][0-9]+)? trackVsUntouchedSurface=-?[0-9]+([.][0-9]+)? pass=true AC3 shareVsOwnHalo=-?[0-9]+([.][0-9]+)? passHaloReading=false shareVsUntouchedTrack=-?[0-9]+([.][0-9]+)? passStrictReading=false floor=-?[0-9]+([.][0-9]+)?; AC4 surfaceChangeRatios=.\"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\". pass=true; AC4b appearanceChangeRatios=.\"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\", \"-?[0-9]+([.][0-9]+)?\". pass=true paths=/[^ ,\"]*,/[^ ,\"]*,/[^ ,\"]*,/[^ ,\"]*"
  PLANT indicator-share-left-unplated
  PATTERN "FAIL SEGMENT-CONTRAST-1 pixelRoute=rawSelfRender ${segment_contrast_sound_ac1}. AC2 trackVsOwnHalo=5[.]10 trackVsUntouchedSurface=5[.]10 pass=true AC3 shareVsOwnHalo=2[.]79 passHaloReading=false shareVsUntouchedTrack=2[.]79 passStrictReading=false floor=3[.]00. ${segment_contrast_sound_ac4} ${segment_contrast_paths}"
  VARIABLES VORLANE_PROBE_SEGMENT_CONTRAST=1 VORLANE_PROBE_SEGMENT_CONTRAST_DIR=${segment_contrast_dir})

# The marks: meter plate contrast. One item view off screen, drawn at two pixels per point: a
# meter at 0.45 in the saturated blue (0, 0.478, 1) over a 64-point icon of that blue taken 40 %
# toward white, (0.4, 0.6868, 1) read back as (0.40,0.69,1.00,1.00); the fill, the run 2 points
# past it and the icon are read, fill against run and run against icon each at 3.00. With the
# fill drawn in no ink of its own it shows as the run, and the pair is unmeasured.
set(meter_plate_dir ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/meter-plate)
file(MAKE_DIRECTORY ${meter_plate_dir})
set(meter_plate_color "[(][01][.][0-9][0-9],[01][.][0-9][0-9],[01][.][0-9][0-9],1[.]00[)]")
vorlane_probe_test(NAME MeterPlate STAGE simulated STATUS 0
  FINAL "OK METER-PLATE-1 fillVsRun="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)? runVsIcon=-?[0-9]+([.][0-9]+)? floor=-?[0-9]+([.][0-9]+)? fillColor=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] runColor=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] iconColor=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] unmeasured=.. path=/[^ ,\"]*"
  PATTERN "OK METER-PLATE-1 fillVsRun=[0-9]+[.][0-9][0-9] runVsIcon=[0-9]+[.][0-9][0-9] floor=3[.]00 fillColor=[(]0[.]00,0[.]48,1[.]00,1[.]00[)] runColor=${meter_plate_color} iconColor=[(]0[.]40,0[.]69,1[.]00,1[.]00[)] unmeasured=.. path=${meter_plate_dir}/meter-plate-worst-hue[.]png"
  VARIABLES VORLANE_PROBE_METER_PLATE= VORLANE_PROBE_METER_PLATE_DIR=${meter_plate_dir})
vorlane_probe_test(NAME MeterPlateFillDrawnAsRun STAGE simulated STATUS 1
  FINAL "FAIL METER-PLATE-1 fillVsRun=unmeasured runVsIcon="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)? floor=-?[0-9]+([.][0-9]+)? fillColor=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] runColor=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] iconColor=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] unmeasured=.\"fillVsRun\". path=/[^ ,\"]*"
  PLANT meter-fill-drawn-as-run
  PATTERN "FAIL METER-PLATE-1 fillVsRun=unmeasured runVsIcon=[0-9]+[.][0-9][0-9] floor=3[.]00 fillColor=${meter_plate_color} runColor=${meter_plate_color} iconColor=[(]0[.]40,0[.]69,1[.]00,1[.]00[)] unmeasured=..fillVsRun.. path=${meter_plate_dir}/meter-plate-worst-hue[.]png"
  VARIABLES VORLANE_PROBE_METER_PLATE=1 VORLANE_PROBE_METER_PLATE_DIR=${meter_plate_dir})
vorlane_probe_test(NAME MeterPlatePrivateEvidence STAGE simulated STATUS 0
  FINAL "OK METER-PLATE-1 fillVsRun="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)? runVsIcon=-?[0-9]+([.][0-9]+)? floor=-?[0-9]+([.][0-9]+)? fillColor=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] runColor=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] iconColor=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] unmeasured=.. path=/[^ ,\"]*"
  VARIABLES VORLANE_PROBE_METER_PLATE=)

# The marks: multiplicity slot runs. Twenty-four scenarios of item views built off screen, read
# back through their slot layers, single mark and numeral: the counts of places and the verdict
# of every scenario follow from its fixture (4, 3 and 3 places with the single mark hidden, 40
# places when forced, 2 for a track and its share, none for the count style, a single window or
# a view restyled to count); lengths, steps and the capped counts come from the bar's geometry
# and are matched, not pinned. The pictures of thirteen scenes go to the named folder with the
# capacity and numeral lines before them. With every segment of a divided run rounded at all
# four corners, the three divided scenarios lose runEndsOnly.
set(slot_run_dir ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/slot-run)
file(MAKE_DIRECTORY ${slot_run_dir})
set(slot_run_x "[0-9]+[.][0-9]+")
set(slot_run_head "styleNone slots=4 singleMarkHidden=true. style=dot slots=3 singleMarkHidden=true. style=bar slots=3 singleMarkHidden=true. spreadSlotsFullyRounded=true. centred delta=${slot_run_x} steps=.(${slot_run_x}, ){2}${slot_run_x}.. tones primary=1 recessive=2 atIndex1=true. unfocused slots=3 anyPrimary=false")
set(slot_run_tail "crowded places=2 shareAtMarkThickness=true trackWiderThanShare=true shareIsSolid=true fullyRounded=true. crowdedLate shareMoved=true. forcedPlaces places=40 of 40 .fit would fall back at this count.. forcedShare places=2 shareSolid=true .fit would divide into 4 places at this count.. capped places=[0-9]+ of 20 markerWidest=true markerSolid=true onlyMarkerSolid=true fits=true. cappedEarly firstSolid=true markerReceded=true. exact numeral=[+][0-9]+ drawn=true namesTheRest=true solid=true height=${slot_run_x} fits=true. exactEarly numeralReceded=true. compaction roomyPlaces=[0-9]+ squeezedPlaces=[0-9]+ cappedDifferently=true roomyMatches=true squeezedMatches=true. thinBand fallsBackToMarker=true. exactUncapped numeralHidden=true. countBadge slots=0 singleMarkShown=true. singleWindow slots=0 singleMarkShown=true. restyled pooled=0 singleMarkShown=true")
set(slot_run_divided "segments=4 length=${slot_run_x} expected=${slot_run_x} separated=true solidAtIndex2=true")
vorlane_probe_test(NAME SlotRun STAGE simulated STATUS 0
  FINAL "OK SLOT-RUN-1 styleNone slots=4 singleMarkHidden=true"
  FINAL_TAIL "; style=dot slots=-?[0-9]+([.][0-9]+)? singleMarkHidden=true; style=bar slots=-?[0-9]+([.][0-9]+)? singleMarkHidden=true; spreadSlotsFullyRounded=true; centred delta=-?[0-9]+([.][0-9]+)? steps=.-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?.; tones primary=-?[0-9]+([.][0-9]+)? recessive=-?[0-9]+([.][0-9]+)? atIndex1=true; unfocused slots=-?[0-9]+([.][0-9]+)? anyPrimary=false; divided style=none segments=-?[0-9]+([.][0-9]+)? length=-?[0-9]+([.][0-9]+)? expected=-?[0-9]+([.][0-9]+)? separated=true solidAtIndex2=true runEndsOnly=true; divided style=dot segments=-?[0-9]+([.][0-9]+)? length=-?[0-9]+([.][0-9]+)? expected=-?[0-9]+([.][0-9]+)? separated=true solidAtIndex2=true runEndsOnly=true; divided style=bar segments=-?[0-9]+([.][0-9]+)? length=-?[0-9]+([.][0-9]+)? expected=-?[0-9]+([.][0-9]+)? separated=true solidAtIndex2=true runEndsOnly=true; crowded places=-?[0-9]+([.][0-9]+)? shareAtMarkThickness=true trackWiderThanShare=true shareIsSolid=true fullyRounded=true; crowdedLate shareMoved=true; forcedPlaces places=-?[0-9]+([.][0-9]+)? of -?[0-9]+([.][0-9]+)? [(]fit would fall back at this count[)]; forcedShare places=-?[0-9]+([.][0-9]+)? shareSolid=true [(]fit would divide into -?[0-9]+([.][0-9]+)? places at this count[)]; capped places=-?[0-9]+([.][0-9]+)? of -?[0-9]+([.][0-9]+)? markerWidest=true markerSolid=true onlyMarkerSolid=true fits=true; cappedEarly firstSolid=true markerReceded=true; exact numeral=[+]-?[0-9]+([.][0-9]+)? drawn=true namesTheRest=true solid=true height=-?[0-9]+([.][0-9]+)? fits=true; exactEarly numeralReceded=true; compaction roomyPlaces=-?[0-9]+([.][0-9]+)? squeezedPlaces=-?[0-9]+([.][0-9]+)? cappedDifferently=true roomyMatches=true squeezedMatches=true; thinBand fallsBackToMarker=true; exactUncapped numeralHidden=true; countBadge slots=-?[0-9]+([.][0-9]+)? singleMarkShown=true; singleWindow slots=-?[0-9]+([.][0-9]+)? singleMarkShown=true; restyled pooled=-?[0-9]+([.][0-9]+)? singleMarkShown=true"
  PATTERN "OK SLOT-RUN-1 ${slot_run_head}. divided style=none ${slot_run_divided} runEndsOnly=true. divided style=dot ${slot_run_divided} runEndsOnly=true. divided style=bar ${slot_run_divided} runEndsOnly=true. ${slot_run_tail}"
  VARIABLES VORLANE_PROBE_SLOT_RUN=)
vorlane_probe_test(NAME SlotRunEvidence STAGE simulated STATUS 0
  FINAL "OK SLOT-RUN-1 styleNone slots=4 singleMarkHidden=true"
  FINAL_TAIL "; style=dot slots=-?[0-9]+([.][0-9]+)? singleMarkHidden=true; style=bar slots=-?[0-9]+([.][0-9]+)? singleMarkHidden=true; spreadSlotsFullyRounded=true; centred delta=-?[0-9]+([.][0-9]+)? steps=.-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?.; tones primary=-?[0-9]+([.][0-9]+)? recessive=-?[0-9]+([.][0-9]+)? atIndex1=true; unfocused slots=-?[0-9]+([.][0-9]+)? anyPrimary=false; divided style=none segments=-?[0-9]+([.][0-9]+)? length=-?[0-9]+([.][0-9]+)? expected=-?[0-9]+([.][0-9]+)? separated=true solidAtIndex2=true runEndsOnly=true; divided style=dot segments=-?[0-9]+([.][0-9]+)? length=-?[0-9]+([.][0-9]+)? expected=-?[0-9]+([.][0-9]+)? separated=true solidAtIndex2=true runEndsOnly=true; divided style=bar segments=-?[0-9]+([.][0-9]+)? length=-?[0-9]+([.][0-9]+)? expected=-?[0-9]+([.][0-9]+)? separated=true solidAtIndex2=true runEndsOnly=true; crowded places=-?[0-9]+([.][0-9]+)? shareAtMarkThickness=true trackWiderThanShare=true shareIsSolid=true fullyRounded=true; crowdedLate shareMoved=true; forcedPlaces places=-?[0-9]+([.][0-9]+)? of -?[0-9]+([.][0-9]+)? [(]fit would fall back at this count[)]; forcedShare places=-?[0-9]+([.][0-9]+)? shareSolid=true [(]fit would divide into -?[0-9]+([.][0-9]+)? places at this count[)]; capped places=-?[0-9]+([.][0-9]+)? of -?[0-9]+([.][0-9]+)? markerWidest=true markerSolid=true onlyMarkerSolid=true fits=true; cappedEarly firstSolid=true markerReceded=true; exact numeral=[+]-?[0-9]+([.][0-9]+)? drawn=true namesTheRest=true solid=true height=-?[0-9]+([.][0-9]+)? fits=true; exactEarly numeralReceded=true; compaction roomyPlaces=-?[0-9]+([.][0-9]+)? squeezedPlaces=-?[0-9]+([.][0-9]+)? cappedDifferently=true roomyMatches=true squeezedMatches=true; thinBand fallsBackToMarker=true; exactUncapped numeralHidden=true; countBadge slots=-?[0-9]+([.][0-9]+)? singleMarkShown=true; singleWindow slots=-?[0-9]+([.][0-9]+)? singleMarkShown=true; restyled pooled=-?[0-9]+([.][0-9]+)? singleMarkShown=true"
  PATTERN "SLOT-RUN-1 PNG: capacity=[0-9]+"
    "SLOT-RUN-1 PNG: 417 numeral frame=[(]${slot_run_x}, ${slot_run_x}, ${slot_run_x}, ${slot_run_x}[)] fontSize=${slot_run_x} span=${slot_run_x}"
  VARIABLES VORLANE_PROBE_SLOT_RUN=1 VORLANE_PROBE_SLOT_RUN_PNG_DIR=${slot_run_dir})
vorlane_probe_test(NAME SlotRunSegmentsRoundEveryCorner STAGE simulated STATUS 1
  FINAL "FAIL SLOT-RUN-1 styleNone slots=4 singleMarkHidden=true"
  FINAL_TAIL "; style=dot slots=-?[0-9]+([.][0-9]+)? singleMarkHidden=true; style=bar slots=-?[0-9]+([.][0-9]+)? singleMarkHidden=true; spreadSlotsFullyRounded=true; centred delta=-?[0-9]+([.][0-9]+)? steps=.-?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?, -?[0-9]+([.][0-9]+)?.; tones primary=-?[0-9]+([.][0-9]+)? recessive=-?[0-9]+([.][0-9]+)? atIndex1=true; unfocused slots=-?[0-9]+([.][0-9]+)? anyPrimary=false; divided style=none segments=-?[0-9]+([.][0-9]+)? length=-?[0-9]+([.][0-9]+)? expected=-?[0-9]+([.][0-9]+)? separated=true solidAtIndex2=true runEndsOnly=false; divided style=dot segments=-?[0-9]+([.][0-9]+)? length=-?[0-9]+([.][0-9]+)? expected=-?[0-9]+([.][0-9]+)? separated=true solidAtIndex2=true runEndsOnly=false; divided style=bar segments=-?[0-9]+([.][0-9]+)? length=-?[0-9]+([.][0-9]+)? expected=-?[0-9]+([.][0-9]+)? separated=true solidAtIndex2=true runEndsOnly=false; crowded places=-?[0-9]+([.][0-9]+)? shareAtMarkThickness=true trackWiderThanShare=true shareIsSolid=true fullyRounded=true; crowdedLate shareMoved=true; forcedPlaces places=-?[0-9]+([.][0-9]+)? of -?[0-9]+([.][0-9]+)? [(]fit would fall back at this count[)]; forcedShare places=-?[0-9]+([.][0-9]+)? shareSolid=true [(]fit would divide into -?[0-9]+([.][0-9]+)? places at this count[)]; capped places=-?[0-9]+([.][0-9]+)? of -?[0-9]+([.][0-9]+)? markerWidest=true markerSolid=true onlyMarkerSolid=true fits=true; cappedEarly firstSolid=true markerReceded=true; exact numeral=[+]-?[0-9]+([.][0-9]+)? drawn=true namesTheRest=true solid=true height=-?[0-9]+([.][0-9]+)? fits=true; exactEarly numeralReceded=true; compaction roomyPlaces=-?[0-9]+([.][0-9]+)? squeezedPlaces=-?[0-9]+([.][0-9]+)? cappedDifferently=true roomyMatches=true squeezedMatches=true; thinBand fallsBackToMarker=true; exactUncapped numeralHidden=true; countBadge slots=-?[0-9]+([.][0-9]+)? singleMarkShown=true; singleWindow slots=-?[0-9]+([.][0-9]+)? singleMarkShown=true; restyled pooled=-?[0-9]+([.][0-9]+)? singleMarkShown=true"
  PLANT indicator-segments-round-every-corner
  PATTERN "FAIL SLOT-RUN-1 ${slot_run_head}. divided style=none ${slot_run_divided} runEndsOnly=false. divided style=dot ${slot_run_divided} runEndsOnly=false. divided style=bar ${slot_run_divided} runEndsOnly=false. ${slot_run_tail}"
  VARIABLES VORLANE_PROBE_SLOT_RUN=)

# The settings, keymap and appearance checks. The sidebar expansion check: a sidebar over two
# nodes of its own, the parent opened and the outline reloaded; with the reload making its rows
# anew the section is closed after it.
vorlane_probe_test(NAME SidebarExpansion STAGE simulated STATUS 0
  FINAL "OK"
  LINE "sidebar-expansion: readings before=true after=true"
  VARIABLES VORLANE_PROBE_SIDEBAR_EXPANSION=)
vorlane_probe_test(NAME SidebarExpansionRowsRebuilt STAGE simulated STATUS 1
  FINAL "FAIL: expanded before=true after=false"
  PLANT sidebar-reload-rebuilds-rows
  LINE "FAIL: expanded before=true after=false"
  VARIABLES VORLANE_PROBE_SIDEBAR_EXPANSION=)

# The tint and speed row checks: the Background page drawn through the settings window's own page
# builder over the inert bar. The tint rows are left out under the solid color and drawn under the
# system's solid material; with rows whose condition fails made and hidden instead of left out,
# the solid leg fails. The Speed row shows for video and not for a still image; with the image
# offered a speed, the image leg fails.
set(VORLANE_TINT_ROW_EVIDENCE ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/tint-row)
file(MAKE_DIRECTORY ${VORLANE_TINT_ROW_EVIDENCE})
vorlane_probe_test(NAME TintRowVisibility STAGE simulated STATUS 0
  FINAL "PROBE TINT-ROW-VISIBILITY: OK (the real Background page, drawn through the production detail renderer: Tint and Tint Strength absent under solid, present under solid-system, with every other control at its declared default)"
  LINE "PROBE leg-b-both-tint-rows-are-absent-under-solid-color: OK (kind=solid)"
  VARIABLES VORLANE_PROBE_TINT_ROW_VISIBILITY= VORLANE_PROBE_TINT_ROW_VISIBILITY_DIR=${VORLANE_TINT_ROW_EVIDENCE})
vorlane_probe_test(NAME TintRowVisibilityRowsHidden STAGE simulated STATUS 1
  FINAL "PROBE TINT-ROW-VISIBILITY: FAIL (the real Background page, drawn through the production detail renderer: Tint and Tint Strength absent under solid, present under solid-system, with every other control at its declared default)"
  PLANT settings-unmet-rows-hidden
  LINE "PROBE leg-b-both-tint-rows-are-absent-under-solid-color: FAIL (kind=solid)"
  VARIABLES VORLANE_PROBE_TINT_ROW_VISIBILITY=)
set(VORLANE_SPEED_ROW_EVIDENCE ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/speed-row)
file(MAKE_DIRECTORY ${VORLANE_SPEED_ROW_EVIDENCE})
vorlane_probe_test(NAME SpeedRowVisibility STAGE simulated STATUS 0
  FINAL "PROBE SPEED-ROW-VISIBILITY: OK (the real Background page, drawn twice through the production detail renderer: the Speed row present under video and absent under image, with every other control at its declared default)"
  LINE "PROBE leg-c-the-speed-row-is-absent-for-a-kind-that-reports-it-cannot: OK (kind=image)"
  VARIABLES VORLANE_PROBE_SPEED_ROW_VISIBILITY= VORLANE_PROBE_SPEED_ROW_VISIBILITY_DIR=${VORLANE_SPEED_ROW_EVIDENCE})
vorlane_probe_test(NAME SpeedRowVisibilityImageGraded STAGE simulated STATUS 1
  FINAL "PROBE SPEED-ROW-VISIBILITY: FAIL (the real Background page, drawn twice through the production detail renderer: the Speed row present under video and absent under image, with every other control at its declared default)"
  PLANT image-grades-its-rate
  LINE "PROBE leg-c-the-speed-row-is-absent-for-a-kind-that-reports-it-cannot: FAIL (kind=image)"
  VARIABLES VORLANE_PROBE_SPEED_ROW_VISIBILITY=)

# The shipped keymap check: a started fixture bar, its presses going into its settings window off
# screen. The five commands carry the five shipped defaults; with the two group steps sharing one,
# both answer to nothing; with the stored combinations never read, the one recorded for Open
# Settings does not fire.
vorlane_probe_test(NAME ShippedKeymap STAGE simulated STATUS 0
  FINAL "OK SHIPPED-KEYMAP every shipped default fires through the real configKeymap(), the entry combination opens a session, and a recorded binding is left alone"
  LINE "PROBE keymap-declared-set-is-the-shipped-set: OK (count=5 combos=option+shift+command+return,option+shift+command+right,option+shift+command+left,option+shift+command+down,option+shift+command+up)"
  VARIABLES VORLANE_PROBE_SHIPPED_KEYMAP=)
vorlane_probe_test(NAME ShippedKeymapGroupStepsShareADefault STAGE simulated STATUS 1
  FINAL "FAIL SHIPPED-KEYMAP failed: keymap-shipped-defaults-fire, keymap-untouched-command-takes-new-default"
  PLANT group-steps-share-a-default
  LINE "PROBE keymap-shipped-defaults-fire: FAIL (option+shift+command+return->app.vorlane.bar.settings option+shift+command+right->nothing option+shift+command+right->nothing option+shift+command+down->app.vorlane.settings.undo option+shift+command+up->app.vorlane.settings.redo)"
  VARIABLES VORLANE_PROBE_SHIPPED_KEYMAP=)
vorlane_probe_test(NAME ShippedKeymapStoredCombosIgnored STAGE simulated STATUS 1
  FINAL "FAIL SHIPPED-KEYMAP failed: keymap-recorded-binding-survives"
  PLANT keymap-ignores-stored-combos
  LINE "PROBE keymap-recorded-binding-survives: FAIL (fires=false stored=true row=Open Settings shortcut, Ctrl-Alt-Escape)"
  VARIABLES VORLANE_PROBE_SHIPPED_KEYMAP=)

# The thickness check: the program's bar over the stage's own services, read right after it
# started; with the panel half a point thicker than it was given, the four readings part.
vorlane_probe_test(NAME Thickness STAGE simulated STATUS 0
  FINAL "OK"
  PATTERN "thickness: readings derived=([0-9.]+) substrate=\\1 chrome=\\1 reserve=\\1"
  VARIABLES VORLANE_PROBE_THICKNESS=)
vorlane_probe_test(NAME ThicknessLive STAGE live STATUS 0
  FINAL "OK"
  PATTERN "thickness: readings derived=([0-9.]+) substrate=\\1 chrome=\\1 reserve=\\1"
  VARIABLES VORLANE_PROBE_THICKNESS=)
vorlane_probe_test(NAME ThicknessPanelOver STAGE simulated STATUS 1
  FINAL "FAIL: thickness diverged ("
  FINAL_TAIL "derived=-?[0-9]+([.][0-9]+)? substrate=-?[0-9]+([.][0-9]+)? chrome=-?[0-9]+([.][0-9]+)? reserve=-?[0-9]+([.][0-9]+)?[)]"
  PLANT panel-thickness-half-point-over
  PATTERN "FAIL: thickness diverged \\(derived=([0-9.]+) substrate=[0-9.]+ chrome=\\1 reserve=\\1\\)"
  VARIABLES VORLANE_PROBE_THICKNESS=)

# The placement schema authority: four fixture bars over copies of the launch's configuration and
# bar state, each saving its configuration; the version lands at 1 each time, and the section
# order goes only where the copy was stored above version 1 (marker2), stays at 1 (marker1) and
# without a version (markerless, walked up keeping it). The real copy is the seed at version 1
# with its order, the variant at version 2 (the order dropped) and the one at version 1 without
# an order (none gained); the fixtures give a copy without an order one. With the walk keeping
# the order above the target, marker2 (and the version-2 copy) keeps it.
set(placement_authority_output ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/placement-authority)
file(MAKE_DIRECTORY ${placement_authority_output})
vorlane_probe_test(NAME PlacementSchemaAuthority STAGE simulated STATUS 0
  FINAL "OK PLACEMENT-SCHEMA-AUTHORITY [(key: \"marker1_landed_at_target\", value: true), (key: \"marker1_order_kept\", value: true), (key: \"marker2_landed_at_target\", value: true), (key: \"marker2_order_dropped\", value: true), (key: \"markerless_landed_at_target\", value: true), (key: \"markerless_order_kept\", value: true), (key: \"real_landed_at_target\", value: true), (key: \"real_order_kept\", value: true)]"
  LINE "PROBE PRECONDITION source-read: held (version=1 order=present)"
  PATTERN "PLACEMENT-SCHEMA-AUTHORITY image=${placement_authority_output}/marker2[.]png"
  "PLACEMENT-SCHEMA-AUTHORITY marker2 saved version=1 order=absent"
  VARIABLES VORLANE_PROBE_PLACEMENT_SCHEMA_AUTHORITY= VORLANE_PROBE_OUTPUT_DIR=${placement_authority_output})
vorlane_probe_test(NAME PlacementSchemaAuthorityVersionTwo STAGE simulated STATUS 0
  VARIANT placement-version-2
  FINAL "OK PLACEMENT-SCHEMA-AUTHORITY [(key: \"marker1_landed_at_target\", value: true), (key: \"marker1_order_kept\", value: true), (key: \"marker2_landed_at_target\", value: true), (key: \"marker2_order_dropped\", value: true), (key: \"markerless_landed_at_target\", value: true), (key: \"markerless_order_kept\", value: true), (key: \"real_landed_at_target\", value: true), (key: \"real_order_dropped\", value: true)]"
  LINE "PROBE PRECONDITION source-read: held (version=2 order=present)"
  VARIABLES VORLANE_PROBE_PLACEMENT_SCHEMA_AUTHORITY=)
vorlane_probe_test(NAME PlacementSchemaAuthorityWithoutOrder STAGE simulated STATUS 0
  VARIANT placement-without-order
  FINAL "OK PLACEMENT-SCHEMA-AUTHORITY [(key: \"marker1_landed_at_target\", value: true), (key: \"marker1_order_kept\", value: true), (key: \"marker2_landed_at_target\", value: true), (key: \"marker2_order_dropped\", value: true), (key: \"markerless_landed_at_target\", value: true), (key: \"markerless_order_kept\", value: true), (key: \"real_landed_at_target\", value: true), (key: \"real_order_absent\", value: true)]"
  LINE "PROBE PRECONDITION source-read: held (version=1 order=absent)"
  VARIABLES VORLANE_PROBE_PLACEMENT_SCHEMA_AUTHORITY=)
vorlane_probe_test(NAME PlacementSchemaAuthorityWalkKeepsOrder STAGE simulated STATUS 1
  FINAL "FAIL PLACEMENT-SCHEMA-AUTHORITY [(key: \"marker1_landed_at_target\", value: true), (key: \"marker1_order_kept\", value: true), (key: \"marker2_landed_at_target\", value: true), (key: \"marker2_order_dropped\", value: false), (key: \"markerless_landed_at_target\", value: true), (key: \"markerless_order_kept\", value: true), (key: \"real_landed_at_target\", value: true), (key: \"real_order_kept\", value: true)]"
  PLANT placement-walk-keeps-section-order
  LINE "PLACEMENT-SCHEMA-AUTHORITY marker2 saved version=1 order=present"
  VARIABLES VORLANE_PROBE_PLACEMENT_SCHEMA_AUTHORITY=1)
vorlane_probe_test(NAME PlacementSchemaAuthorityVersionTwoWalkKeepsOrder STAGE simulated STATUS 1
  VARIANT placement-version-2
  FINAL "FAIL PLACEMENT-SCHEMA-AUTHORITY [(key: \"marker1_landed_at_target\", value: true), (key: \"marker1_order_kept\", value: true), (key: \"marker2_landed_at_target\", value: true), (key: \"marker2_order_dropped\", value: false), (key: \"markerless_landed_at_target\", value: true), (key: \"markerless_order_kept\", value: true), (key: \"real_landed_at_target\", value: true), (key: \"real_order_dropped\", value: false)]"
  PLANT placement-walk-keeps-section-order
  LINE "PLACEMENT-SCHEMA-AUTHORITY real saved version=1 order=present"
  VARIABLES VORLANE_PROBE_PLACEMENT_SCHEMA_AUTHORITY=1)

# The panel surface opacity check over a six-window fixture bar on the seed (solid black, opacity
# 1, shadow on): every offered Background option, a fill losing alpha and a picture, the corner
# shapes, a live swap, the three conceal paths, chrome and tint ticks, the opacity control and its
# floor, a tint sweep, the claim under tint, the reader with and without tint, the tinted floor,
# a pinned material, and the no-surface and media kinds. Leg I cannot measure on Linux: frosted
# and the glass look show what lies behind the window, which the drawing leaves out, and the
# solid system fill is the drawing's own ground colour, so a sound run passes with it unmeasured.
vorlane_probe_test(NAME PanelSurfaceOpacity STAGE simulated STATUS 0 PARTIAL TIMEOUT 240
  FINAL "OK PANEL-SURFACE-OPACITY no surface stops the bar blending while anything reaches the eye through it, every cut corner keeps the blend, and a swap takes the decision again unmeasured=I(no offered material is measurable by this technique on this platform) "
  FINAL_TAIL ".A options=-?[0-9]+([.][0-9]+)? measured=-?[0-9]+([.][0-9]+)? stopped_while_showing=-?[0-9]+([.][0-9]+)? blended_showing_nothing=-?[0-9]+([.][0-9]+)? stopped=.solid-system,solid,media. default.blends=true shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. liquidGlass.blends=true shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. frosted.blends=true shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. solid-system.blends=false shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. solid.blends=false shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. media.blends=false shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. no-surface.blends=true shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. [|] B alpha_checked=-?[0-9]+([.][0-9]+)? agreed=-?[0-9]+([.][0-9]+)? held=-?[0-9]+([.][0-9]+)? restored=-?[0-9]+([.][0-9]+)? picture_blends=true solid-system.alpha=-?[0-9]+([.][0-9]+)? blends=true. solid.alpha=-?[0-9]+([.][0-9]+)? blends=true. media.alpha=-?[0-9]+([.][0-9]+)? blends=true. [|] C shapes=-?[0-9]+([.][0-9]+)? cut_corner_stopped=-?[0-9]+([.][0-9]+)? .square=opaque all-circular=blends one-circular=blends two-circular=blends all-continuous=blends one-continuous=blends two-continuous=blends zero-radius=opaque. [|] D swap.opaque=false swapped=true back=false. [|] E blends_before=false shadow=true path0.concealed_blends=true after=true. path1.concealed_blends=true after=true. path2.concealed_blends=true after=true. [|] F surfaces_before_drag=-?[0-9]+([.][0-9]+)? after=-?[0-9]+([.][0-9]+)? [|] G unrecognised_drew=true bare_panel_drew=true bare_panel_blends=false options_drew_nothing=-?[0-9]+([.][0-9]+)? [|] H option=solid-system half_blends=true half_shows_through=unknown restored_blends=false floor_percent=-?[0-9]+([.][0-9]+)? floor_blends=true distinguishable_px=-?[0-9]+([.][0-9]+)?/-?[0-9]+([.][0-9]+)? threshold_delta=-?[0-9]+([.][0-9]+)? threshold_fraction=-?[0-9]+([.][0-9]+)? floor_distinguishable=true no_rebuild=true [|] I floor_percent=-?[0-9]+([.][0-9]+)? materials=.liquidGlass,frosted,solid-system. measured=-?[0-9]+([.][0-9]+)? distinguishable=-?[0-9]+([.][0-9]+)? liquidGlass.unmeasured=shows what lies behind the window, which the drawing leaves out. frosted.unmeasured=shows what lies behind the window, which the drawing leaves out. solid-system.unmeasured=fill aliases panelPixelsRep's own no-material backdrop by construction. [|] J colour=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] measured=-?[0-9]+([.][0-9]+)? monotonic_failures=-?[0-9]+([.][0-9]+)? tolerance=-?[0-9]+([.][0-9]+)? tolerance_failures=-?[0-9]+([.][0-9]+)? default.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. liquidGlass.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. frosted.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. solid-system.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. solid.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. media.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. no-surface.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. default.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. liquidGlass.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. frosted.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. solid-system.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. solid.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. media.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. no-surface.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. [|] K claim_no_tint=false claim_full_tint_full_opacity=false opacity=-?[0-9]+([.][0-9]+)?tint=-?[0-9]+([.][0-9]+)?.blends=true. opacity=-?[0-9]+([.][0-9]+)?tint=-?[0-9]+([.][0-9]+)?.blends=false. opacity=-?[0-9]+([.][0-9]+)?tint=-?[0-9]+([.][0-9]+)?.blends=true. opacity=-?[0-9]+([.][0-9]+)?tint=-?[0-9]+([.][0-9]+)?.blends=false. [|] L case_mismatches=-?[0-9]+([.][0-9]+)? unmeasured=-?[0-9]+([.][0-9]+)? direction_failures=-?[0-9]+([.][0-9]+)? default.untinted=true tinted=true. liquidGlass.untinted=true tinted=true. frosted.untinted=true tinted=true. solid-system.untinted=true tinted=true. solid.untinted=true tinted=true. media.untinted=true tinted=true. no-surface.untinted=true tinted=true. [|] M floor_tint_distinguishable=true untinted=-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)?[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] tinted=-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)?[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] pin_survived_tint_write=true [|] N surfaces_before_tint_drag=-?[0-9]+([.][0-9]+)? after=-?[0-9]+([.][0-9]+)? [|] O offered=true blends=true pixels_nil=true frames_unmoved=true no_rebuild=true [|] P offered=true installed=true pixels_nil=true no_rebuild=true [|] modal=false."
  VARIABLES VORLANE_PROBE_PANEL_SURFACE_OPACITY=)
# With frosted planted to show nothing of what is behind the bar, only its veil of the window
# colour, leg I measures it and finds it no different from no material at the floor.
vorlane_probe_test(NAME PanelSurfaceOpacityFrostedShowsNothingBehind STAGE simulated STATUS 1 TIMEOUT 240
  FINAL "FAIL PANEL-SURFACE-OPACITY leg I: a material the technique can measure was not distinguishable from no material at the shared control's minimum, or none could be measured at all "
  FINAL_TAIL ".A options=-?[0-9]+([.][0-9]+)? measured=-?[0-9]+([.][0-9]+)? stopped_while_showing=-?[0-9]+([.][0-9]+)? blended_showing_nothing=-?[0-9]+([.][0-9]+)? stopped=.solid-system,solid,media. default.blends=true shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. liquidGlass.blends=true shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. frosted.blends=true shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. solid-system.blends=false shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. solid.blends=false shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. media.blends=false shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. no-surface.blends=true shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. [|] B alpha_checked=-?[0-9]+([.][0-9]+)? agreed=-?[0-9]+([.][0-9]+)? held=-?[0-9]+([.][0-9]+)? restored=-?[0-9]+([.][0-9]+)? picture_blends=true solid-system.alpha=-?[0-9]+([.][0-9]+)? blends=true. solid.alpha=-?[0-9]+([.][0-9]+)? blends=true. media.alpha=-?[0-9]+([.][0-9]+)? blends=true. [|] C shapes=-?[0-9]+([.][0-9]+)? cut_corner_stopped=-?[0-9]+([.][0-9]+)? .square=opaque all-circular=blends one-circular=blends two-circular=blends all-continuous=blends one-continuous=blends two-continuous=blends zero-radius=opaque. [|] D swap.opaque=false swapped=true back=false. [|] E blends_before=false shadow=true path0.concealed_blends=true after=true. path1.concealed_blends=true after=true. path2.concealed_blends=true after=true. [|] F surfaces_before_drag=-?[0-9]+([.][0-9]+)? after=-?[0-9]+([.][0-9]+)? [|] G unrecognised_drew=true bare_panel_drew=true bare_panel_blends=false options_drew_nothing=-?[0-9]+([.][0-9]+)? [|] H option=solid-system half_blends=true half_shows_through=unknown restored_blends=false floor_percent=-?[0-9]+([.][0-9]+)? floor_blends=true distinguishable_px=-?[0-9]+([.][0-9]+)?/-?[0-9]+([.][0-9]+)? threshold_delta=-?[0-9]+([.][0-9]+)? threshold_fraction=-?[0-9]+([.][0-9]+)? floor_distinguishable=true no_rebuild=true [|] I floor_percent=-?[0-9]+([.][0-9]+)? materials=.liquidGlass,frosted,solid-system. measured=-?[0-9]+([.][0-9]+)? distinguishable=-?[0-9]+([.][0-9]+)? liquidGlass.unmeasured=shows what lies behind the window, which the drawing leaves out. frosted.floor_rgb=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] no_material_rgb=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] distinguishable_px=-?[0-9]+([.][0-9]+)?/-?[0-9]+([.][0-9]+)? distinguishable=false. solid-system.unmeasured=fill aliases panelPixelsRep's own no-material backdrop by construction. [|] J colour=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] measured=-?[0-9]+([.][0-9]+)? monotonic_failures=-?[0-9]+([.][0-9]+)? tolerance=-?[0-9]+([.][0-9]+)? tolerance_failures=-?[0-9]+([.][0-9]+)? default.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. liquidGlass.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. frosted.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. solid-system.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. solid.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. media.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. no-surface.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. default.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. liquidGlass.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. frosted.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. solid-system.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. solid.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. media.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. no-surface.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. [|] K claim_no_tint=false claim_full_tint_full_opacity=false opacity=-?[0-9]+([.][0-9]+)?tint=-?[0-9]+([.][0-9]+)?.blends=true. opacity=-?[0-9]+([.][0-9]+)?tint=-?[0-9]+([.][0-9]+)?.blends=false. opacity=-?[0-9]+([.][0-9]+)?tint=-?[0-9]+([.][0-9]+)?.blends=true. opacity=-?[0-9]+([.][0-9]+)?tint=-?[0-9]+([.][0-9]+)?.blends=false. [|] L case_mismatches=-?[0-9]+([.][0-9]+)? unmeasured=-?[0-9]+([.][0-9]+)? direction_failures=-?[0-9]+([.][0-9]+)? default.untinted=true tinted=true. liquidGlass.untinted=true tinted=true. frosted.untinted=true tinted=true. solid-system.untinted=true tinted=true. solid.untinted=true tinted=true. media.untinted=true tinted=true. no-surface.untinted=true tinted=true. [|] M floor_tint_distinguishable=true untinted=-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)?[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] tinted=-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)?[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] pin_survived_tint_write=true [|] N surfaces_before_tint_drag=-?[0-9]+([.][0-9]+)? after=-?[0-9]+([.][0-9]+)? [|] O offered=true blends=true pixels_nil=true frames_unmoved=true no_rebuild=true [|] P offered=true installed=true pixels_nil=true no_rebuild=true [|] modal=false."
  PLANT frosted-shows-nothing-behind
  PATTERN ".* [|] I floor_percent=10 materials=.liquidGlass,frosted,solid-system. measured=1 distinguishable=0 liquidGlass.unmeasured=shows what lies behind the window, which the drawing leaves out. frosted.floor_rgb=.* distinguishable=false. solid-system.unmeasured=fill aliases .*"
  VARIABLES VORLANE_PROBE_PANEL_SURFACE_OPACITY=1)
# With the opacity rule ignoring the rounded corners, each shape that cuts a corner lets the panel
# claim opaque; with a tint write taking the opacity decision, the tinted panel at 10% opacity
# claims opaque; with a tint write dropping the pinned material as a material write does, the
# pin is gone.
vorlane_probe_test(NAME PanelSurfaceOpacityRoundingIgnored STAGE simulated STATUS 1 TIMEOUT 240
  FINAL "FAIL PANEL-SURFACE-OPACITY leg C: a shape cutting a corner out of the panel let the panel go opaque "
  FINAL_TAIL ".A options=-?[0-9]+([.][0-9]+)? measured=-?[0-9]+([.][0-9]+)? stopped_while_showing=-?[0-9]+([.][0-9]+)? blended_showing_nothing=-?[0-9]+([.][0-9]+)? stopped=.solid-system,solid,media. default.blends=true shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. liquidGlass.blends=true shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. frosted.blends=true shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. solid-system.blends=false shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. solid.blends=false shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. media.blends=false shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. no-surface.blends=true shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. [|] B alpha_checked=-?[0-9]+([.][0-9]+)? agreed=-?[0-9]+([.][0-9]+)? held=-?[0-9]+([.][0-9]+)? restored=-?[0-9]+([.][0-9]+)? picture_blends=true solid-system.alpha=-?[0-9]+([.][0-9]+)? blends=true. solid.alpha=-?[0-9]+([.][0-9]+)? blends=true. media.alpha=-?[0-9]+([.][0-9]+)? blends=true. [|] C shapes=-?[0-9]+([.][0-9]+)? cut_corner_stopped=-?[0-9]+([.][0-9]+)? .square=opaque all-circular=opaque one-circular=opaque two-circular=opaque all-continuous=opaque one-continuous=opaque two-continuous=opaque zero-radius=opaque. [|] D swap.opaque=false swapped=true back=false. [|] E blends_before=false shadow=true path0.concealed_blends=true after=true. path1.concealed_blends=true after=true. path2.concealed_blends=true after=true. [|] F surfaces_before_drag=-?[0-9]+([.][0-9]+)? after=-?[0-9]+([.][0-9]+)? [|] G unrecognised_drew=true bare_panel_drew=true bare_panel_blends=false options_drew_nothing=-?[0-9]+([.][0-9]+)? [|] H option=solid-system half_blends=true half_shows_through=unknown restored_blends=false floor_percent=-?[0-9]+([.][0-9]+)? floor_blends=true distinguishable_px=-?[0-9]+([.][0-9]+)?/-?[0-9]+([.][0-9]+)? threshold_delta=-?[0-9]+([.][0-9]+)? threshold_fraction=-?[0-9]+([.][0-9]+)? floor_distinguishable=true no_rebuild=true [|] I floor_percent=-?[0-9]+([.][0-9]+)? materials=.liquidGlass,frosted,solid-system. measured=-?[0-9]+([.][0-9]+)? distinguishable=-?[0-9]+([.][0-9]+)? liquidGlass.unmeasured=shows what lies behind the window, which the drawing leaves out. frosted.unmeasured=shows what lies behind the window, which the drawing leaves out. solid-system.unmeasured=fill aliases panelPixelsRep's own no-material backdrop by construction. [|] J colour=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] measured=-?[0-9]+([.][0-9]+)? monotonic_failures=-?[0-9]+([.][0-9]+)? tolerance=-?[0-9]+([.][0-9]+)? tolerance_failures=-?[0-9]+([.][0-9]+)? default.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. liquidGlass.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. frosted.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. solid-system.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. solid.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. media.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. no-surface.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. default.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. liquidGlass.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. frosted.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. solid-system.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. solid.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. media.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. no-surface.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. [|] K claim_no_tint=false claim_full_tint_full_opacity=false opacity=-?[0-9]+([.][0-9]+)?tint=-?[0-9]+([.][0-9]+)?.blends=true. opacity=-?[0-9]+([.][0-9]+)?tint=-?[0-9]+([.][0-9]+)?.blends=false. opacity=-?[0-9]+([.][0-9]+)?tint=-?[0-9]+([.][0-9]+)?.blends=true. opacity=-?[0-9]+([.][0-9]+)?tint=-?[0-9]+([.][0-9]+)?.blends=false. [|] L case_mismatches=-?[0-9]+([.][0-9]+)? unmeasured=-?[0-9]+([.][0-9]+)? direction_failures=-?[0-9]+([.][0-9]+)? default.untinted=true tinted=true. liquidGlass.untinted=true tinted=true. frosted.untinted=true tinted=true. solid-system.untinted=true tinted=true. solid.untinted=true tinted=true. media.untinted=true tinted=true. no-surface.untinted=true tinted=true. [|] M floor_tint_distinguishable=true untinted=-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)?[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] tinted=-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)?[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] pin_survived_tint_write=true [|] N surfaces_before_tint_drag=-?[0-9]+([.][0-9]+)? after=-?[0-9]+([.][0-9]+)? [|] O offered=true blends=true pixels_nil=true frames_unmoved=true no_rebuild=true [|] P offered=true installed=true pixels_nil=true no_rebuild=true [|] modal=false."
  PLANT panel-opacity-ignores-rounding
  PATTERN ".* [|] C shapes=8 cut_corner_stopped=6 .square=opaque all-circular=opaque .*"
  VARIABLES VORLANE_PROBE_PANEL_SURFACE_OPACITY=1)
vorlane_probe_test(NAME PanelSurfaceOpacityTintRedecides STAGE simulated STATUS 1 TIMEOUT 240
  FINAL "FAIL PANEL-SURFACE-OPACITY leg K: the panel's opacity claim moved where a tint must not move it "
  FINAL_TAIL ".A options=-?[0-9]+([.][0-9]+)? measured=-?[0-9]+([.][0-9]+)? stopped_while_showing=-?[0-9]+([.][0-9]+)? blended_showing_nothing=-?[0-9]+([.][0-9]+)? stopped=.solid-system,solid,media. default.blends=true shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. liquidGlass.blends=true shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. frosted.blends=true shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. solid-system.blends=false shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. solid.blends=false shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. media.blends=false shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. no-surface.blends=true shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. [|] B alpha_checked=-?[0-9]+([.][0-9]+)? agreed=-?[0-9]+([.][0-9]+)? held=-?[0-9]+([.][0-9]+)? restored=-?[0-9]+([.][0-9]+)? picture_blends=true solid-system.alpha=-?[0-9]+([.][0-9]+)? blends=true. solid.alpha=-?[0-9]+([.][0-9]+)? blends=true. media.alpha=-?[0-9]+([.][0-9]+)? blends=true. [|] C shapes=-?[0-9]+([.][0-9]+)? cut_corner_stopped=-?[0-9]+([.][0-9]+)? .square=opaque all-circular=blends one-circular=blends two-circular=blends all-continuous=blends one-continuous=blends two-continuous=blends zero-radius=opaque. [|] D swap.opaque=false swapped=true back=false. [|] E blends_before=false shadow=true path0.concealed_blends=true after=true. path1.concealed_blends=true after=true. path2.concealed_blends=true after=true. [|] F surfaces_before_drag=-?[0-9]+([.][0-9]+)? after=-?[0-9]+([.][0-9]+)? [|] G unrecognised_drew=true bare_panel_drew=true bare_panel_blends=false options_drew_nothing=-?[0-9]+([.][0-9]+)? [|] H option=solid-system half_blends=true half_shows_through=unknown restored_blends=false floor_percent=-?[0-9]+([.][0-9]+)? floor_blends=true distinguishable_px=-?[0-9]+([.][0-9]+)?/-?[0-9]+([.][0-9]+)? threshold_delta=-?[0-9]+([.][0-9]+)? threshold_fraction=-?[0-9]+([.][0-9]+)? floor_distinguishable=true no_rebuild=true [|] I floor_percent=-?[0-9]+([.][0-9]+)? materials=.liquidGlass,frosted,solid-system. measured=-?[0-9]+([.][0-9]+)? distinguishable=-?[0-9]+([.][0-9]+)? liquidGlass.unmeasured=shows what lies behind the window, which the drawing leaves out. frosted.unmeasured=shows what lies behind the window, which the drawing leaves out. solid-system.unmeasured=fill aliases panelPixelsRep's own no-material backdrop by construction. [|] J colour=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] measured=-?[0-9]+([.][0-9]+)? monotonic_failures=-?[0-9]+([.][0-9]+)? tolerance=-?[0-9]+([.][0-9]+)? tolerance_failures=-?[0-9]+([.][0-9]+)? default.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. liquidGlass.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. frosted.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. solid-system.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. solid.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. media.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. no-surface.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. default.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. liquidGlass.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. frosted.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. solid-system.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. solid.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. media.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. no-surface.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. [|] K claim_no_tint=false claim_full_tint_full_opacity=false opacity=-?[0-9]+([.][0-9]+)?tint=-?[0-9]+([.][0-9]+)?.blends=true. opacity=-?[0-9]+([.][0-9]+)?tint=-?[0-9]+([.][0-9]+)?.blends=false. opacity=-?[0-9]+([.][0-9]+)?tint=-?[0-9]+([.][0-9]+)?.blends=false. opacity=-?[0-9]+([.][0-9]+)?tint=-?[0-9]+([.][0-9]+)?.blends=false. [|] L case_mismatches=-?[0-9]+([.][0-9]+)? unmeasured=-?[0-9]+([.][0-9]+)? direction_failures=-?[0-9]+([.][0-9]+)? default.untinted=true tinted=true. liquidGlass.untinted=true tinted=true. frosted.untinted=true tinted=true. solid-system.untinted=true tinted=true. solid.untinted=true tinted=true. media.untinted=true tinted=true. no-surface.untinted=true tinted=true. [|] M floor_tint_distinguishable=true untinted=-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)?[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] tinted=-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)?[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] pin_survived_tint_write=true [|] N surfaces_before_tint_drag=-?[0-9]+([.][0-9]+)? after=-?[0-9]+([.][0-9]+)? [|] O offered=true blends=true pixels_nil=true frames_unmoved=true no_rebuild=true [|] P offered=true installed=true pixels_nil=true no_rebuild=true [|] modal=false."
  PLANT tint-write-redecides-opacity
  PATTERN ".* [|] K claim_no_tint=false claim_full_tint_full_opacity=false opacity=10tint=0.blends=true. opacity=100tint=0.blends=false. opacity=10tint=100.blends=false. .*"
  VARIABLES VORLANE_PROBE_PANEL_SURFACE_OPACITY=1)
vorlane_probe_test(NAME PanelSurfaceOpacityTintClearsPin STAGE simulated STATUS 1 TIMEOUT 240
  FINAL "FAIL PANEL-SURFACE-OPACITY leg M: the no-material floor was not distinguishable at full tint, or a tint-only write disturbed the pinned material "
  FINAL_TAIL ".A options=-?[0-9]+([.][0-9]+)? measured=-?[0-9]+([.][0-9]+)? stopped_while_showing=-?[0-9]+([.][0-9]+)? blended_showing_nothing=-?[0-9]+([.][0-9]+)? stopped=.solid-system,solid,media. default.blends=true shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. liquidGlass.blends=true shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. frosted.blends=true shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. solid-system.blends=false shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. solid.blends=false shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. media.blends=false shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. no-surface.blends=true shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. [|] B alpha_checked=-?[0-9]+([.][0-9]+)? agreed=-?[0-9]+([.][0-9]+)? held=-?[0-9]+([.][0-9]+)? restored=-?[0-9]+([.][0-9]+)? picture_blends=true solid-system.alpha=-?[0-9]+([.][0-9]+)? blends=true. solid.alpha=-?[0-9]+([.][0-9]+)? blends=true. media.alpha=-?[0-9]+([.][0-9]+)? blends=true. [|] C shapes=-?[0-9]+([.][0-9]+)? cut_corner_stopped=-?[0-9]+([.][0-9]+)? .square=opaque all-circular=blends one-circular=blends two-circular=blends all-continuous=blends one-continuous=blends two-continuous=blends zero-radius=opaque. [|] D swap.opaque=false swapped=true back=false. [|] E blends_before=false shadow=true path0.concealed_blends=true after=true. path1.concealed_blends=true after=true. path2.concealed_blends=true after=true. [|] F surfaces_before_drag=-?[0-9]+([.][0-9]+)? after=-?[0-9]+([.][0-9]+)? [|] G unrecognised_drew=true bare_panel_drew=true bare_panel_blends=false options_drew_nothing=-?[0-9]+([.][0-9]+)? [|] H option=solid-system half_blends=true half_shows_through=unknown restored_blends=false floor_percent=-?[0-9]+([.][0-9]+)? floor_blends=true distinguishable_px=-?[0-9]+([.][0-9]+)?/-?[0-9]+([.][0-9]+)? threshold_delta=-?[0-9]+([.][0-9]+)? threshold_fraction=-?[0-9]+([.][0-9]+)? floor_distinguishable=true no_rebuild=true [|] I floor_percent=-?[0-9]+([.][0-9]+)? materials=.liquidGlass,frosted,solid-system. measured=-?[0-9]+([.][0-9]+)? distinguishable=-?[0-9]+([.][0-9]+)? liquidGlass.unmeasured=shows what lies behind the window, which the drawing leaves out. frosted.unmeasured=shows what lies behind the window, which the drawing leaves out. solid-system.unmeasured=fill aliases panelPixelsRep's own no-material backdrop by construction. [|] J colour=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] measured=-?[0-9]+([.][0-9]+)? monotonic_failures=-?[0-9]+([.][0-9]+)? tolerance=-?[0-9]+([.][0-9]+)? tolerance_failures=-?[0-9]+([.][0-9]+)? default.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. liquidGlass.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. frosted.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. solid-system.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. solid.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. media.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. no-surface.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. default.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. liquidGlass.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. frosted.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. solid-system.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. solid.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. media.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. no-surface.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. [|] K claim_no_tint=false claim_full_tint_full_opacity=false opacity=-?[0-9]+([.][0-9]+)?tint=-?[0-9]+([.][0-9]+)?.blends=true. opacity=-?[0-9]+([.][0-9]+)?tint=-?[0-9]+([.][0-9]+)?.blends=false. opacity=-?[0-9]+([.][0-9]+)?tint=-?[0-9]+([.][0-9]+)?.blends=true. opacity=-?[0-9]+([.][0-9]+)?tint=-?[0-9]+([.][0-9]+)?.blends=false. [|] L case_mismatches=-?[0-9]+([.][0-9]+)? unmeasured=-?[0-9]+([.][0-9]+)? direction_failures=-?[0-9]+([.][0-9]+)? default.untinted=true tinted=true. liquidGlass.untinted=true tinted=true. frosted.untinted=true tinted=true. solid-system.untinted=true tinted=true. solid.untinted=true tinted=true. media.untinted=true tinted=true. no-surface.untinted=true tinted=true. [|] M floor_tint_distinguishable=true untinted=-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)?[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] tinted=-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)?[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] pin_survived_tint_write=false [|] N surfaces_before_tint_drag=-?[0-9]+([.][0-9]+)? after=-?[0-9]+([.][0-9]+)? [|] O offered=true blends=true pixels_nil=true frames_unmoved=true no_rebuild=true [|] P offered=true installed=true pixels_nil=true no_rebuild=true [|] modal=false."
  PLANT tint-write-clears-pin
  PATTERN ".* [|] M floor_tint_distinguishable=true .* pin_survived_tint_write=false [|] .*"
  VARIABLES VORLANE_PROBE_PANEL_SURFACE_OPACITY=1)
# With any installed surface counted as covering the window, the four options that let what is
# behind through (the default, the glass look, frosted and no surface) stop the blend; leg A reads
# what each surface lets through before the window's decision, so it sees them.
vorlane_probe_test(NAME PanelSurfaceOpacitySurfaceKindIgnored STAGE simulated STATUS 1 TIMEOUT 240
  FINAL "FAIL PANEL-SURFACE-OPACITY leg A: an option stopped the bar blending while something still showed through its surface "
  FINAL_TAIL ".A options=-?[0-9]+([.][0-9]+)? measured=-?[0-9]+([.][0-9]+)? stopped_while_showing=-?[0-9]+([.][0-9]+)? blended_showing_nothing=-?[0-9]+([.][0-9]+)? stopped=.default,liquidGlass,frosted,solid-system,solid,media,no-surface. default.blends=false shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. liquidGlass.blends=false shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. frosted.blends=false shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. solid-system.blends=false shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. solid.blends=false shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. media.blends=false shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. no-surface.blends=false shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. [|] B alpha_checked=-?[0-9]+([.][0-9]+)? agreed=-?[0-9]+([.][0-9]+)? held=-?[0-9]+([.][0-9]+)? restored=-?[0-9]+([.][0-9]+)? picture_blends=false solid-system.alpha=-?[0-9]+([.][0-9]+)? blends=false. solid.alpha=-?[0-9]+([.][0-9]+)? blends=false. media.alpha=-?[0-9]+([.][0-9]+)? blends=false. [|] C shapes=-?[0-9]+([.][0-9]+)? cut_corner_stopped=-?[0-9]+([.][0-9]+)? .square=opaque all-circular=blends one-circular=blends two-circular=blends all-continuous=blends one-continuous=blends two-continuous=blends zero-radius=opaque. [|] D swap.. [|] E blends_before=false shadow=true path0.concealed_blends=true after=true. path1.concealed_blends=true after=true. path2.concealed_blends=true after=true. [|] F surfaces_before_drag=-?[0-9]+([.][0-9]+)? after=-?[0-9]+([.][0-9]+)? [|] G unrecognised_drew=true bare_panel_drew=true bare_panel_blends=false options_drew_nothing=-?[0-9]+([.][0-9]+)? [|] H option=default half_blends=true half_shows_through=unknown restored_blends=false floor_percent=-?[0-9]+([.][0-9]+)? floor_blends=true distinguishable_px=-?[0-9]+([.][0-9]+)?/-?[0-9]+([.][0-9]+)? threshold_delta=-?[0-9]+([.][0-9]+)? threshold_fraction=-?[0-9]+([.][0-9]+)? floor_distinguishable=true no_rebuild=true [|] I floor_percent=-?[0-9]+([.][0-9]+)? materials=.liquidGlass,frosted,solid-system. measured=-?[0-9]+([.][0-9]+)? distinguishable=-?[0-9]+([.][0-9]+)? liquidGlass.unmeasured=shows what lies behind the window, which the drawing leaves out. frosted.unmeasured=shows what lies behind the window, which the drawing leaves out. solid-system.unmeasured=fill aliases panelPixelsRep's own no-material backdrop by construction. [|] J colour=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] measured=-?[0-9]+([.][0-9]+)? monotonic_failures=-?[0-9]+([.][0-9]+)? tolerance=-?[0-9]+([.][0-9]+)? tolerance_failures=-?[0-9]+([.][0-9]+)? default.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. liquidGlass.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. frosted.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. solid-system.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. solid.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. media.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. no-surface.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. default.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. liquidGlass.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. frosted.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. solid-system.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. solid.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. media.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. no-surface.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. [|] K claim_no_tint=false claim_full_tint_full_opacity=false opacity=-?[0-9]+([.][0-9]+)?tint=-?[0-9]+([.][0-9]+)?.blends=true. opacity=-?[0-9]+([.][0-9]+)?tint=-?[0-9]+([.][0-9]+)?.blends=false. opacity=-?[0-9]+([.][0-9]+)?tint=-?[0-9]+([.][0-9]+)?.blends=true. opacity=-?[0-9]+([.][0-9]+)?tint=-?[0-9]+([.][0-9]+)?.blends=false. [|] L case_mismatches=-?[0-9]+([.][0-9]+)? unmeasured=-?[0-9]+([.][0-9]+)? direction_failures=-?[0-9]+([.][0-9]+)? default.untinted=true tinted=true. liquidGlass.untinted=true tinted=true. frosted.untinted=true tinted=true. solid-system.untinted=true tinted=true. solid.untinted=true tinted=true. media.untinted=true tinted=true. no-surface.untinted=true tinted=true. [|] M floor_tint_distinguishable=true untinted=-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)?[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] tinted=-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)?[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] pin_survived_tint_write=true [|] N surfaces_before_tint_drag=-?[0-9]+([.][0-9]+)? after=-?[0-9]+([.][0-9]+)? [|] O offered=true blends=false pixels_nil=true frames_unmoved=true no_rebuild=true [|] P offered=true installed=true pixels_nil=true no_rebuild=true [|] modal=false."
  PLANT panel-opacity-ignores-surface-kind
  PATTERN ".*.A options=7 measured=7 stopped_while_showing=4 blended_showing_nothing=0 stopped=.default,liquidGlass,frosted,solid-system,solid,media,no-surface. default.blends=false shows_through=0 lets_through=[1-9][0-9]*. .*"
  VARIABLES VORLANE_PROBE_PANEL_SURFACE_OPACITY=1)
# With a self-drawn fill counted as opaque whatever its alpha, none of the three fills lowered to
# half alpha puts the blend back.
vorlane_probe_test(NAME PanelSurfaceOpacityFillAlphaIgnored STAGE simulated STATUS 1 TIMEOUT 240
  FINAL "FAIL PANEL-SURFACE-OPACITY leg B: a surface drawing below full alpha did not put the blend back "
  FINAL_TAIL ".A options=-?[0-9]+([.][0-9]+)? measured=-?[0-9]+([.][0-9]+)? stopped_while_showing=-?[0-9]+([.][0-9]+)? blended_showing_nothing=-?[0-9]+([.][0-9]+)? stopped=.solid-system,solid,media. default.blends=true shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. liquidGlass.blends=true shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. frosted.blends=true shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. solid-system.blends=false shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. solid.blends=false shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. media.blends=false shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. no-surface.blends=true shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. [|] B alpha_checked=-?[0-9]+([.][0-9]+)? agreed=-?[0-9]+([.][0-9]+)? held=-?[0-9]+([.][0-9]+)? restored=-?[0-9]+([.][0-9]+)? picture_blends=true solid-system.alpha=-?[0-9]+([.][0-9]+)? blends=false. solid.alpha=-?[0-9]+([.][0-9]+)? blends=false. media.alpha=-?[0-9]+([.][0-9]+)? blends=false. [|] C shapes=-?[0-9]+([.][0-9]+)? cut_corner_stopped=-?[0-9]+([.][0-9]+)? .square=opaque all-circular=blends one-circular=blends two-circular=blends all-continuous=blends one-continuous=blends two-continuous=blends zero-radius=opaque. [|] D swap.opaque=false swapped=true back=false. [|] E blends_before=false shadow=true path0.concealed_blends=true after=true. path1.concealed_blends=true after=true. path2.concealed_blends=true after=true. [|] F surfaces_before_drag=-?[0-9]+([.][0-9]+)? after=-?[0-9]+([.][0-9]+)? [|] G unrecognised_drew=true bare_panel_drew=true bare_panel_blends=false options_drew_nothing=-?[0-9]+([.][0-9]+)? [|] H option=solid-system half_blends=true half_shows_through=unknown restored_blends=false floor_percent=-?[0-9]+([.][0-9]+)? floor_blends=true distinguishable_px=-?[0-9]+([.][0-9]+)?/-?[0-9]+([.][0-9]+)? threshold_delta=-?[0-9]+([.][0-9]+)? threshold_fraction=-?[0-9]+([.][0-9]+)? floor_distinguishable=true no_rebuild=true [|] I floor_percent=-?[0-9]+([.][0-9]+)? materials=.liquidGlass,frosted,solid-system. measured=-?[0-9]+([.][0-9]+)? distinguishable=-?[0-9]+([.][0-9]+)? liquidGlass.unmeasured=shows what lies behind the window, which the drawing leaves out. frosted.unmeasured=shows what lies behind the window, which the drawing leaves out. solid-system.unmeasured=fill aliases panelPixelsRep's own no-material backdrop by construction. [|] J colour=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] measured=-?[0-9]+([.][0-9]+)? monotonic_failures=-?[0-9]+([.][0-9]+)? tolerance=-?[0-9]+([.][0-9]+)? tolerance_failures=-?[0-9]+([.][0-9]+)? default.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. liquidGlass.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. frosted.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. solid-system.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. solid.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. media.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. no-surface.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. default.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. liquidGlass.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. frosted.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. solid-system.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. solid.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. media.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. no-surface.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. [|] K claim_no_tint=false claim_full_tint_full_opacity=false opacity=-?[0-9]+([.][0-9]+)?tint=-?[0-9]+([.][0-9]+)?.blends=true. opacity=-?[0-9]+([.][0-9]+)?tint=-?[0-9]+([.][0-9]+)?.blends=false. opacity=-?[0-9]+([.][0-9]+)?tint=-?[0-9]+([.][0-9]+)?.blends=true. opacity=-?[0-9]+([.][0-9]+)?tint=-?[0-9]+([.][0-9]+)?.blends=false. [|] L case_mismatches=-?[0-9]+([.][0-9]+)? unmeasured=-?[0-9]+([.][0-9]+)? direction_failures=-?[0-9]+([.][0-9]+)? default.untinted=true tinted=true. liquidGlass.untinted=true tinted=true. frosted.untinted=true tinted=true. solid-system.untinted=true tinted=true. solid.untinted=true tinted=true. media.untinted=true tinted=true. no-surface.untinted=true tinted=true. [|] M floor_tint_distinguishable=true untinted=-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)?[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] tinted=-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)?[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] pin_survived_tint_write=true [|] N surfaces_before_tint_drag=-?[0-9]+([.][0-9]+)? after=-?[0-9]+([.][0-9]+)? [|] O offered=true blends=true pixels_nil=true frames_unmoved=true no_rebuild=true [|] P offered=true installed=true pixels_nil=true no_rebuild=true [|] modal=false."
  PLANT panel-opacity-ignores-fill-alpha
  PATTERN ".* [|] B alpha_checked=3 agreed=0 held=3 restored=3 picture_blends=true solid-system.alpha=0.5 blends=false. solid.alpha=0.5 blends=false. media.alpha=0.5 blends=false. [|] .*"
  VARIABLES VORLANE_PROBE_PANEL_SURFACE_OPACITY=1)
# With the return from alpha 0 leaving the surface hidden, the alpha-hidden path (path1) alone
# comes back drawing another picture.
vorlane_probe_test(NAME PanelSurfaceOpacityAlphaRevealKeepsSurfaceHidden STAGE simulated STATUS 1 TIMEOUT 240
  FINAL "FAIL PANEL-SURFACE-OPACITY leg E: a conceal and reveal moved what the bar draws or what it blends "
  FINAL_TAIL ".A options=-?[0-9]+([.][0-9]+)? measured=-?[0-9]+([.][0-9]+)? stopped_while_showing=-?[0-9]+([.][0-9]+)? blended_showing_nothing=-?[0-9]+([.][0-9]+)? stopped=.solid-system,solid,media. default.blends=true shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. liquidGlass.blends=true shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. frosted.blends=true shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. solid-system.blends=false shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. solid.blends=false shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. media.blends=false shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. no-surface.blends=true shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. [|] B alpha_checked=-?[0-9]+([.][0-9]+)? agreed=-?[0-9]+([.][0-9]+)? held=-?[0-9]+([.][0-9]+)? restored=-?[0-9]+([.][0-9]+)? picture_blends=true solid-system.alpha=-?[0-9]+([.][0-9]+)? blends=true. solid.alpha=-?[0-9]+([.][0-9]+)? blends=true. media.alpha=-?[0-9]+([.][0-9]+)? blends=true. [|] C shapes=-?[0-9]+([.][0-9]+)? cut_corner_stopped=-?[0-9]+([.][0-9]+)? .square=opaque all-circular=blends one-circular=blends two-circular=blends all-continuous=blends one-continuous=blends two-continuous=blends zero-radius=opaque. [|] D swap.opaque=false swapped=true back=false. [|] E blends_before=false shadow=true path0.concealed_blends=true after=true. path1.concealed_blends=true after=false. path2.concealed_blends=true after=true. [|] F surfaces_before_drag=-?[0-9]+([.][0-9]+)? after=-?[0-9]+([.][0-9]+)? [|] G unrecognised_drew=true bare_panel_drew=true bare_panel_blends=false options_drew_nothing=-?[0-9]+([.][0-9]+)? [|] H option=solid-system half_blends=true half_shows_through=unknown restored_blends=false floor_percent=-?[0-9]+([.][0-9]+)? floor_blends=true distinguishable_px=-?[0-9]+([.][0-9]+)?/-?[0-9]+([.][0-9]+)? threshold_delta=-?[0-9]+([.][0-9]+)? threshold_fraction=-?[0-9]+([.][0-9]+)? floor_distinguishable=true no_rebuild=true [|] I floor_percent=-?[0-9]+([.][0-9]+)? materials=.liquidGlass,frosted,solid-system. measured=-?[0-9]+([.][0-9]+)? distinguishable=-?[0-9]+([.][0-9]+)? liquidGlass.unmeasured=shows what lies behind the window, which the drawing leaves out. frosted.unmeasured=shows what lies behind the window, which the drawing leaves out. solid-system.unmeasured=fill aliases panelPixelsRep's own no-material backdrop by construction. [|] J colour=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] measured=-?[0-9]+([.][0-9]+)? monotonic_failures=-?[0-9]+([.][0-9]+)? tolerance=-?[0-9]+([.][0-9]+)? tolerance_failures=-?[0-9]+([.][0-9]+)? default.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. liquidGlass.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. frosted.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. solid-system.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. solid.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. media.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. no-surface.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. default.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. liquidGlass.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. frosted.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. solid-system.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. solid.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. media.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. no-surface.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. [|] K claim_no_tint=false claim_full_tint_full_opacity=false opacity=-?[0-9]+([.][0-9]+)?tint=-?[0-9]+([.][0-9]+)?.blends=true. opacity=-?[0-9]+([.][0-9]+)?tint=-?[0-9]+([.][0-9]+)?.blends=false. opacity=-?[0-9]+([.][0-9]+)?tint=-?[0-9]+([.][0-9]+)?.blends=true. opacity=-?[0-9]+([.][0-9]+)?tint=-?[0-9]+([.][0-9]+)?.blends=false. [|] L case_mismatches=-?[0-9]+([.][0-9]+)? unmeasured=-?[0-9]+([.][0-9]+)? direction_failures=-?[0-9]+([.][0-9]+)? default.untinted=true tinted=true. liquidGlass.untinted=true tinted=true. frosted.untinted=true tinted=true. solid-system.untinted=true tinted=true. solid.untinted=true tinted=true. media.untinted=true tinted=true. no-surface.untinted=true tinted=true. [|] M floor_tint_distinguishable=true untinted=-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)?[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] tinted=-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)?[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] pin_survived_tint_write=true [|] N surfaces_before_tint_drag=-?[0-9]+([.][0-9]+)? after=-?[0-9]+([.][0-9]+)? [|] O offered=true blends=true pixels_nil=true frames_unmoved=true no_rebuild=true [|] P offered=true installed=true pixels_nil=true no_rebuild=true [|] modal=false."
  PLANT alpha-reveal-keeps-surface-hidden
  PATTERN ".* [|] E blends_before=false shadow=true path0.concealed_blends=true after=true. path1.concealed_blends=true after=false. path2.concealed_blends=true after=true. [|] .*"
  VARIABLES VORLANE_PROBE_PANEL_SURFACE_OPACITY=1)
# With every apply of the material building the surface anew, each chrome tick rebuilds it.
vorlane_probe_test(NAME PanelSurfaceOpacityTicksRebuild STAGE simulated STATUS 1 TIMEOUT 240
  FINAL "FAIL PANEL-SURFACE-OPACITY leg F: a run of chrome ticks rebuilt the surface "
  FINAL_TAIL ".A options=-?[0-9]+([.][0-9]+)? measured=-?[0-9]+([.][0-9]+)? stopped_while_showing=-?[0-9]+([.][0-9]+)? blended_showing_nothing=-?[0-9]+([.][0-9]+)? stopped=.solid-system,solid,media. default.blends=true shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. liquidGlass.blends=true shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. frosted.blends=true shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. solid-system.blends=false shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. solid.blends=false shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. media.blends=false shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. no-surface.blends=true shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. [|] B alpha_checked=-?[0-9]+([.][0-9]+)? agreed=-?[0-9]+([.][0-9]+)? held=-?[0-9]+([.][0-9]+)? restored=-?[0-9]+([.][0-9]+)? picture_blends=true solid-system.alpha=-?[0-9]+([.][0-9]+)? blends=true. solid.alpha=-?[0-9]+([.][0-9]+)? blends=true. media.alpha=-?[0-9]+([.][0-9]+)? blends=true. [|] C shapes=-?[0-9]+([.][0-9]+)? cut_corner_stopped=-?[0-9]+([.][0-9]+)? .square=opaque all-circular=blends one-circular=blends two-circular=blends all-continuous=blends one-continuous=blends two-continuous=blends zero-radius=opaque. [|] D swap.opaque=false swapped=true back=false. [|] E blends_before=false shadow=true path0.concealed_blends=true after=true. path1.concealed_blends=true after=true. path2.concealed_blends=true after=true. [|] F surfaces_before_drag=-?[0-9]+([.][0-9]+)? after=-?[0-9]+([.][0-9]+)? [|] G unrecognised_drew=true bare_panel_drew=true bare_panel_blends=false options_drew_nothing=-?[0-9]+([.][0-9]+)? [|] H option=solid-system half_blends=true half_shows_through=unknown restored_blends=false floor_percent=-?[0-9]+([.][0-9]+)? floor_blends=true distinguishable_px=-?[0-9]+([.][0-9]+)?/-?[0-9]+([.][0-9]+)? threshold_delta=-?[0-9]+([.][0-9]+)? threshold_fraction=-?[0-9]+([.][0-9]+)? floor_distinguishable=true no_rebuild=false [|] I floor_percent=-?[0-9]+([.][0-9]+)? materials=.liquidGlass,frosted,solid-system. measured=-?[0-9]+([.][0-9]+)? distinguishable=-?[0-9]+([.][0-9]+)? liquidGlass.unmeasured=shows what lies behind the window, which the drawing leaves out. frosted.unmeasured=shows what lies behind the window, which the drawing leaves out. solid-system.unmeasured=fill aliases panelPixelsRep's own no-material backdrop by construction. [|] J colour=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] measured=-?[0-9]+([.][0-9]+)? monotonic_failures=-?[0-9]+([.][0-9]+)? tolerance=-?[0-9]+([.][0-9]+)? tolerance_failures=-?[0-9]+([.][0-9]+)? default.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. liquidGlass.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. frosted.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. solid-system.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. solid.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. media.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. no-surface.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. default.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. liquidGlass.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. frosted.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. solid-system.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. solid.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. media.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. no-surface.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. [|] K claim_no_tint=false claim_full_tint_full_opacity=false opacity=-?[0-9]+([.][0-9]+)?tint=-?[0-9]+([.][0-9]+)?.blends=true. opacity=-?[0-9]+([.][0-9]+)?tint=-?[0-9]+([.][0-9]+)?.blends=false. opacity=-?[0-9]+([.][0-9]+)?tint=-?[0-9]+([.][0-9]+)?.blends=true. opacity=-?[0-9]+([.][0-9]+)?tint=-?[0-9]+([.][0-9]+)?.blends=false. [|] L case_mismatches=-?[0-9]+([.][0-9]+)? unmeasured=-?[0-9]+([.][0-9]+)? direction_failures=-?[0-9]+([.][0-9]+)? default.untinted=true tinted=true. liquidGlass.untinted=true tinted=true. frosted.untinted=true tinted=true. solid-system.untinted=true tinted=true. solid.untinted=true tinted=true. media.untinted=true tinted=true. no-surface.untinted=true tinted=true. [|] M floor_tint_distinguishable=true untinted=-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)?[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] tinted=-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)?[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] pin_survived_tint_write=true [|] N surfaces_before_tint_drag=-?[0-9]+([.][0-9]+)? after=-?[0-9]+([.][0-9]+)? [|] O offered=true blends=true pixels_nil=true frames_unmoved=true no_rebuild=true [|] P offered=true installed=true pixels_nil=true no_rebuild=true [|] modal=false."
  PLANT material-apply-rebuilds-surface
  PATTERN ".* [|] F surfaces_before_drag=[0-9]+ after=[0-9]+ [|] .*"
  VARIABLES VORLANE_PROBE_PANEL_SURFACE_OPACITY=1)
# With the bare panel still claiming to blend, leg G's bare panel reads as blending.
vorlane_probe_test(NAME PanelSurfaceOpacityBarePanelBlends STAGE simulated STATUS 1 TIMEOUT 240
  FINAL "FAIL PANEL-SURFACE-OPACITY leg G: some surface choice drew no bar at all "
  FINAL_TAIL ".A options=-?[0-9]+([.][0-9]+)? measured=-?[0-9]+([.][0-9]+)? stopped_while_showing=-?[0-9]+([.][0-9]+)? blended_showing_nothing=-?[0-9]+([.][0-9]+)? stopped=.solid-system,solid,media. default.blends=true shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. liquidGlass.blends=true shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. frosted.blends=true shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. solid-system.blends=false shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. solid.blends=false shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. media.blends=false shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. no-surface.blends=true shows_through=-?[0-9]+([.][0-9]+)? lets_through=-?[0-9]+([.][0-9]+)?. [|] B alpha_checked=-?[0-9]+([.][0-9]+)? agreed=-?[0-9]+([.][0-9]+)? held=-?[0-9]+([.][0-9]+)? restored=-?[0-9]+([.][0-9]+)? picture_blends=true solid-system.alpha=-?[0-9]+([.][0-9]+)? blends=true. solid.alpha=-?[0-9]+([.][0-9]+)? blends=true. media.alpha=-?[0-9]+([.][0-9]+)? blends=true. [|] C shapes=-?[0-9]+([.][0-9]+)? cut_corner_stopped=-?[0-9]+([.][0-9]+)? .square=opaque all-circular=blends one-circular=blends two-circular=blends all-continuous=blends one-continuous=blends two-continuous=blends zero-radius=opaque. [|] D swap.opaque=false swapped=true back=false. [|] E blends_before=false shadow=true path0.concealed_blends=true after=true. path1.concealed_blends=true after=true. path2.concealed_blends=true after=true. [|] F surfaces_before_drag=-?[0-9]+([.][0-9]+)? after=-?[0-9]+([.][0-9]+)? [|] G unrecognised_drew=true bare_panel_drew=true bare_panel_blends=true options_drew_nothing=-?[0-9]+([.][0-9]+)? [|] H option=solid-system half_blends=true half_shows_through=unknown restored_blends=false floor_percent=-?[0-9]+([.][0-9]+)? floor_blends=true distinguishable_px=-?[0-9]+([.][0-9]+)?/-?[0-9]+([.][0-9]+)? threshold_delta=-?[0-9]+([.][0-9]+)? threshold_fraction=-?[0-9]+([.][0-9]+)? floor_distinguishable=true no_rebuild=true [|] I floor_percent=-?[0-9]+([.][0-9]+)? materials=.liquidGlass,frosted,solid-system. measured=-?[0-9]+([.][0-9]+)? distinguishable=-?[0-9]+([.][0-9]+)? liquidGlass.unmeasured=shows what lies behind the window, which the drawing leaves out. frosted.unmeasured=shows what lies behind the window, which the drawing leaves out. solid-system.unmeasured=fill aliases panelPixelsRep's own no-material backdrop by construction. [|] J colour=[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] measured=-?[0-9]+([.][0-9]+)? monotonic_failures=-?[0-9]+([.][0-9]+)? tolerance=-?[0-9]+([.][0-9]+)? tolerance_failures=-?[0-9]+([.][0-9]+)? default.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. liquidGlass.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. frosted.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. solid-system.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. solid.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. media.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. no-surface.-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*. default.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. liquidGlass.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. frosted.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. solid-system.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. solid.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. media.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. no-surface.r=-?[0-9]+([.][0-9]+)? g=-?[0-9]+([.][0-9]+)? b=-?[0-9]+([.][0-9]+)?. [|] K claim_no_tint=false claim_full_tint_full_opacity=false opacity=-?[0-9]+([.][0-9]+)?tint=-?[0-9]+([.][0-9]+)?.blends=true. opacity=-?[0-9]+([.][0-9]+)?tint=-?[0-9]+([.][0-9]+)?.blends=false. opacity=-?[0-9]+([.][0-9]+)?tint=-?[0-9]+([.][0-9]+)?.blends=true. opacity=-?[0-9]+([.][0-9]+)?tint=-?[0-9]+([.][0-9]+)?.blends=false. [|] L case_mismatches=-?[0-9]+([.][0-9]+)? unmeasured=-?[0-9]+([.][0-9]+)? direction_failures=-?[0-9]+([.][0-9]+)? default.untinted=true tinted=true. liquidGlass.untinted=true tinted=true. frosted.untinted=true tinted=true. solid-system.untinted=true tinted=true. solid.untinted=true tinted=true. media.untinted=true tinted=true. no-surface.untinted=true tinted=true. [|] M floor_tint_distinguishable=true untinted=-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)?[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] tinted=-?[0-9]+([.][0-9]+)?x-?[0-9]+([.][0-9]+)?[(]-?[0-9]+([.][0-9]+)?(,-?[0-9]+([.][0-9]+)?)*[)] pin_survived_tint_write=true [|] N surfaces_before_tint_drag=-?[0-9]+([.][0-9]+)? after=-?[0-9]+([.][0-9]+)? [|] O offered=true blends=true pixels_nil=true frames_unmoved=true no_rebuild=true [|] P offered=true installed=true pixels_nil=true no_rebuild=true [|] modal=false."
  PLANT bare-panel-blends
  PATTERN ".* [|] G unrecognised_drew=true bare_panel_drew=true bare_panel_blends=true options_drew_nothing=0 [|] .*"
  VARIABLES VORLANE_PROBE_PANEL_SURFACE_OPACITY=1)
# Leg D has no plant of its own: every swap it makes, between a surface that stops the blend and
# one that keeps it, leg A has made before it (the seeded solid fill to the first option, then
# option to option), so a fault in the decision a swap takes fails leg A first, and leaves leg D
# no blending option to swap to.

# The settings list control check: twelve lists of five kinds over the probe's own list data,
# then the extensions' and the saved groups' row menus; the tall lists (twelve rows) scroll past
# the eighth row, the short ones show every row. Its pictures go to its folder.
set(VORLANE_SETTINGS_LIST_EVIDENCE ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/settings-list)
file(MAKE_DIRECTORY ${VORLANE_SETTINGS_LIST_EVIDENCE})
set(settings_list_ceilings)
foreach(kind sections strategies focus extensions groups)
  list(APPEND settings_list_ceilings
    "CEILING: ${kind}-tall rows=12 scroll=[0-9]+ unbounded=[0-9]+ capped=true expected=true ok=true"
    "CEILING: ${kind} rows=[2-4] scroll=[0-9]+ unbounded=[0-9]+ capped=false expected=false ok=true")
endforeach()
vorlane_probe_test(NAME SettingsListControl STAGE simulated STATUS 0
  FINAL "SETTINGS LIST PROBE: OK"
  LINE "VERBS: menu=true awaiting=3 signed=2 siblingGates=true bundled=[\"Remove…\"] locked=[\"Reveal in Directory\"] dispatch=true toggleAdopts=true chip=\"Active\"->\"Disabled\""
  PATTERN ${settings_list_ceilings}
    "GROUP VERBS: menu=true unsetChecked=true targetChecked=true siblingUntouched=true removed=true items=\\[\"Group Outline \\(Default\\)\", \"Liquid Glass\", \"Solid Color\", \"Remove…\"\\]"
    "LIST: groups-empty tables=1 rows=0/0 action=0 drag=0 empty=true ax=\"Saved groups\" ok=true"
    "LIST: groups tables=1 rows=3/3 action=0 drag=0 empty=false ax=\"Saved groups\" ok=true"
    "LIST: sections tables=1 rows=2/2 action=1 drag=1 empty=false ax=\"Probe sections\" ok=true"
    "LIST: extensions-empty tables=1 rows=0/0 action=0 drag=0 empty=false ax=\"Installed extensions\" ok=true"
    "LIST: groups-empty image=.*/list-groups-empty[.]png size=[0-9]+x[0-9]+"
  VARIABLES VORLANE_PROBE_SETTINGS_LIST= VORLANE_PROBE_SETTINGS_LIST_DIR=${VORLANE_SETTINGS_LIST_EVIDENCE})
vorlane_probe_test(NAME SettingsListRowsUncapped STAGE simulated STATUS 1
  FINAL "SETTINGS LIST PROBE: FAIL"
  PLANT settings-list-rows-uncapped
  LINE "PROBE settings-list-sections-tall: FAIL"
  PATTERN "CEILING: sections-tall rows=12 scroll=[0-9]+ unbounded=[0-9]+ capped=false expected=true ok=false"
  VARIABLES VORLANE_PROBE_SETTINGS_LIST=)
vorlane_probe_test(NAME SettingsListChoiceForEveryGroup STAGE simulated STATUS 1
  FINAL "SETTINGS LIST PROBE: FAIL"
  PLANT group-surface-choice-every-group
  LINE "GROUP VERBS: menu=true unsetChecked=true targetChecked=true siblingUntouched=false removed=true items=[\"Group Outline (Default)\", \"Liquid Glass\", \"Solid Color\", \"Remove…\"]"
  VARIABLES VORLANE_PROBE_SETTINGS_LIST=)
vorlane_probe_test(NAME SettingsListDropsAnExtensionRow STAGE simulated STATUS 1
  FINAL "SETTINGS LIST PROBE: FAIL"
  PLANT settings-list-drops-an-extension-row
  LINE "LIST: extensions tables=1 rows=2/3 action=0 drag=0 empty=false ax=\"Installed extensions\" ok=false"
  VARIABLES VORLANE_PROBE_SETTINGS_LIST=)

# The extensions' row menu picture: a built-in without an image and an extension with one, their
# menus' titles drawn into the file named; a write that fails is the bar's failure, a path that
# is not absolute is refused before anything is drawn.
set(VORLANE_ROW_MENU_EVIDENCE ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/ext-row-menu-image)
file(MAKE_DIRECTORY ${VORLANE_ROW_MENU_EVIDENCE})
vorlane_probe_test(NAME ExtRowMenuImage STAGE simulated STATUS 0
  FINAL "OK EXT-ROW-MENU-IMAGE wrote ${VORLANE_ROW_MENU_EVIDENCE}/ext-row-menu.png"
  LINE "EXT-ROW-MENU-IMAGE: e.bundled items=[\"Remove…\"]"
  PATTERN "EXT-ROW-MENU-IMAGE: e.normal items=\\[\"Reveal in Directory\", \"Remove…\"\\]"
  VARIABLES VORLANE_PROBE_EXT_ROW_MENU_IMAGE=
    VORLANE_PROBE_EXT_ROW_MENU_IMAGE_OUT=${VORLANE_ROW_MENU_EVIDENCE}/ext-row-menu.png)
vorlane_probe_test(NAME ExtRowMenuImageWriteRefused STAGE simulated STATUS 1
  FINAL "FAIL EXT-ROW-MENU-IMAGE could not write png: "
  FINAL_TAIL "filesystem error: cannot write file: Permission denied ./[^ ,\"]*"
  PLANT storage-write-refused:ext-row-menu-refused.png
  LINE "PROBE ext-row-menu-image-written: FAIL"
  VARIABLES VORLANE_PROBE_EXT_ROW_MENU_IMAGE=
    VORLANE_PROBE_EXT_ROW_MENU_IMAGE_OUT=${VORLANE_ROW_MENU_EVIDENCE}/ext-row-menu-refused.png)
vorlane_probe_test(NAME ExtRowMenuImageRelativePath STAGE simulated STATUS 2
  FINAL "UNMEASURED EXT-ROW-MENU-IMAGE unmeasured=every-leg reason=VORLANE_PROBE_EXT_ROW_MENU_IMAGE_OUT must name an absolute file path, not \"ext-row-menu.png\""
  VARIABLES VORLANE_PROBE_EXT_ROW_MENU_IMAGE= VORLANE_PROBE_EXT_ROW_MENU_IMAGE_OUT=ext-row-menu.png)

# The settings window render check: the real window over a started fixture bar, far off every
# screen, each sidebar destination shown and drawn under the tag's name, the step header drawn,
# the widget tree printed; the seeded shortcut lands in the scratch stores alone, so the user's
# own files stay as they were. With the seed planted landing past the redirection, they do not;
# that entry keeps the user's data folder outside the lane's home, so the lane's own guard of the
# home does not stand in for the probe's.
set(VORLANE_SETTINGS_WINDOW_EVIDENCE ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/settings-window)
file(MAKE_DIRECTORY ${VORLANE_SETTINGS_WINDOW_EVIDENCE})
vorlane_probe_test(NAME SettingsWindowRender STAGE simulated STATUS 0
  FINAL "OK SETTINGS-WINDOW-RENDER "
  FINAL_TAIL "-?[0-9]+([.][0-9]+)? destinations drawn into /[^ ,\"]*"
  LINE "PROBE developer-files-untouched: OK"
  PATTERN "PROBE every-destination-drawn: OK \\(([1-9][0-9]*) of \\1\\)"
    "RENDER: destinations=[1-9][0-9]*"
    "RENDER: probe-general[.]png [0-9]+x[0-9]+"
    "RENDER: probe-size-and-spacing[.]png [0-9]+x[0-9]+"
    "RENDER: probe-header[.]png"
    "TREE: [A-Za-z_]+ -?[0-9]+,-?[0-9]+ [0-9]+x[0-9]+"
  VARIABLES VORLANE_PROBE_SETTINGS_WINDOW= VORLANE_PROBE_SETTINGS_WINDOW_SEED=
    VORLANE_PROBE_SETTINGS_WINDOW_TAG=probe
    VORLANE_PROBE_SETTINGS_WINDOW_DIR=${VORLANE_SETTINGS_WINDOW_EVIDENCE})
vorlane_probe_test(NAME SettingsWindowRenderSeedUnredirected STAGE simulated STATUS 1
  FINAL "FAIL SETTINGS-WINDOW-RENDER "
  FINAL_TAIL "-?[0-9]+([.][0-9]+)? destinations drawn into /[^ ,\"]*"
  PLANT settings-window-seed-bypasses-redirection
  LINE "PROBE developer-files-untouched: FAIL"
  VARIABLES VORLANE_PROBE_SETTINGS_WINDOW= VORLANE_PROBE_SETTINGS_WINDOW_SEED=
    VORLANE_PROBE_SETTINGS_WINDOW_DIR=${VORLANE_SETTINGS_WINDOW_EVIDENCE}
    XDG_DATA_HOME=@STORE@/../real-data)

# The settings search check: over the eight built-ins loaded into the check's own registries,
# every presented row found by its label and its caption's phrase, the Background row by the terms
# of a bar without a surface, blank queries finding nothing; then the window (never shown)
# searched as a user searches it. Blank queries find nothing by the search's own definition.
vorlane_probe_test(NAME SettingsSearch STAGE simulated STATUS 0
  FINAL "SETTINGS SEARCH PROBE: OK"
  LINE "PROBE blank-queries-find-nothing: OK (empty=0 spaces=0)"
  PATTERN "SEARCH: landings=[1-9][0-9]*"
  PATTERN "SEARCH: keyboard path checked"
  VARIABLES VORLANE_PROBE_SEARCH=)
vorlane_probe_test(NAME SettingsSearchIgnoresCaptions STAGE simulated STATUS 1
  FINAL "SETTINGS SEARCH PROBE: FAIL"
  FINAL_TAIL " [(]-?[0-9]+([.][0-9]+)?[)]"
  PLANT settings-search-ignores-captions
  LINE "SEARCH FAIL: caption missed: General | timestamp of"
  PATTERN "SETTINGS SEARCH PROBE: FAIL [(][1-9][0-9]*[)]"
  VARIABLES VORLANE_PROBE_SEARCH=)
vorlane_probe_test(NAME SettingsSearchBackgroundWithoutDesktop STAGE simulated STATUS 1
  FINAL "SETTINGS SEARCH PROBE: FAIL (1)"
  PLANT background-row-without-desktop
  LINE "SEARCH FAIL: no-surface search term missed: desktop"
  VARIABLES VORLANE_PROBE_SEARCH=)
vorlane_probe_test(NAME SettingsSearchLandingKeepsSidebar STAGE simulated STATUS 1
  FINAL "SETTINGS SEARCH PROBE: FAIL"
  FINAL_TAIL " [(]-?[0-9]+([.][0-9]+)?[)]"
  PLANT search-result-leaves-sidebar-selection
  LINE "SEARCH FAIL: landed without selecting: Extensions selected host.general"
  VARIABLES VORLANE_PROBE_SEARCH=)
vorlane_probe_test(NAME SettingsSearchEscapeKeepsResults STAGE simulated STATUS 1
  FINAL "SETTINGS SEARCH PROBE: FAIL (3)"
  PLANT search-escape-keeps-results
  LINE "SEARCH FAIL: Escape did not restore the destination tree"
  VARIABLES VORLANE_PROBE_SEARCH=)
vorlane_probe_test(NAME SettingsSearchClickWithoutScroll STAGE simulated STATUS 1
  FINAL "SETTINGS SEARCH PROBE: FAIL"
  FINAL_TAIL " [(]-?[0-9]+([.][0-9]+)?[)]"
  PLANT search-landing-skips-scroll
  LINE "SEARCH FAIL: click did not scroll to the control: General | Quit Vorlane"
  PATTERN "SEARCH: clicks=[1-9][0-9]* scrolled=0 gated=0"
  VARIABLES VORLANE_PROBE_SEARCH=)

# The search result selection pill check: every result of "e" drawn before and after it is
# selected on the inert bar's settings model; the pill runs 8 points beyond the text on each
# side, so each row's paddings are equal within the 3-point tolerance and no row is unequal.
set(VORLANE_SEARCH_PILL_EVIDENCE ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/search-pill)
file(MAKE_DIRECTORY ${VORLANE_SEARCH_PILL_EVIDENCE})
vorlane_probe_test(NAME SearchResultPill STAGE simulated STATUS 0
  FINAL "SEARCH PILL PROBE: OK"
  LINE "PROBE pill-paddings-equal: OK (unequalPadding=0)"
  PATTERN "SEARCH PILL PROBE: rows=[1-9][0-9]* narrowerThanContent=0 unequalPadding=0 rightEdgeUnmeasured=[0-9]+ pillMissing=0"
  PATTERN "IMAGE: .*/search-selected[.]png"
  VARIABLES VORLANE_PROBE_SEARCH_PILL= VORLANE_PROBE_SEARCH_PILL_DIR=${VORLANE_SEARCH_PILL_EVIDENCE}
  VORLANE_PROBE_SEARCH_PILL_ROW=+2)
vorlane_probe_test(NAME SearchResultPillUneven STAGE simulated STATUS 1
  FINAL "SEARCH PILL PROBE: FAIL"
  PLANT sidebar-pill-uneven
  LINE "SEARCH PILL PROBE: FAIL"
  PATTERN "PROBE pill-paddings-equal: FAIL [(]unequalPadding=[1-9][0-9]*[)]"
  PATTERN "ROW: .* leftPad=8 rightPad=1[34] equal=false .route=QWidget-render-raw."
  VARIABLES VORLANE_PROBE_SEARCH_PILL=)
vorlane_probe_test(NAME SearchResultPillMissing STAGE simulated STATUS 1
  FINAL "SEARCH PILL PROBE: FAIL"
  PLANT sidebar-pill-missing
  LINE "SEARCH PILL PROBE: FAIL"
  PATTERN "PROBE selection-drew-a-pill: FAIL [(]selection drew no pill on any row: pillMissing=[1-9][0-9]*[)]"
  VARIABLES VORLANE_PROBE_SEARCH_PILL=)

# The sidebar width check: at 160 points some label of the inert bar's sidebar overflows the room
# beside the scroller, at the width the sidebar fits itself to none does; its two pictures go to
# its folder. A fitting width that leaves the scroller out overflows again.
set(VORLANE_SIDEBAR_WIDTH_EVIDENCE ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/sidebar-width)
file(MAKE_DIRECTORY ${VORLANE_SIDEBAR_WIDTH_EVIDENCE})
vorlane_probe_test(NAME SidebarWidth STAGE simulated STATUS 0
  FINAL "SIDEBAR WIDTH PROBE: OK"
  LINE "SIDEBAR WIDTH PROBE: reproduced=true fixed=true"
  PATTERN "IMAGE: .*/sidebar-before[.]png"
  PATTERN "IMAGE: .*/sidebar-after[.]png"
  VARIABLES VORLANE_PROBE_SIDEBAR_WIDTH= VORLANE_PROBE_SIDEBAR_WIDTH_DIR=${VORLANE_SIDEBAR_WIDTH_EVIDENCE})
vorlane_probe_test(NAME SidebarWidthWithoutScroller STAGE simulated STATUS 1
  FINAL "SIDEBAR WIDTH PROBE: FAIL"
  PLANT sidebar-fitting-width-without-scroller
  LINE "SIDEBAR WIDTH PROBE: reproduced=true fixed=false"
  PATTERN "ROW-AFTER: .* overflow=true"
  VARIABLES VORLANE_PROBE_SIDEBAR_WIDTH=)

# The system integration checks. The unified hiding check, over a bar below every screen on two
# desktops it flips between: a stored reveal debounce of 1200 ms reads as 1.2 s in the stored
# setting and in the chrome a preset carries, and the dwell gate engages at 1.25 s after arrival,
# not at 1.1 s, nor after a brush past; the presence apply alone gives the panel its part in full
# screen (kept across a desktop change); and the four presence states land as mode and context
# say. With the part in full screen decided from the context on screen, going back to the
# desktop drops it.
vorlane_probe_test(NAME UnifiedHiding STAGE simulated STATUS 0
  FINAL "UNIFIED HIDING PROBE: OK (one reveal debounce, the presence apply owns the full-screen behaviour, four presence states land)"
  PATTERN "LEG A1-coordinator-read: OK configRevealDebounce[(][)]=1[.]2s from a stored 1200ms"
  PATTERN "LEG A2-preset-field: OK ChromeConfig[.]revealDebounce=1[.]2s, the value a preset carries"
  PATTERN "LEG A3-gate-holds-for-the-configured-dwell: OK engaged at arrival=false, at [+]1[.]10s=false, at [+]1[.]25s=true"
  PATTERN "LEG A4-a-brush-past-restarts-the-countdown: OK engaged after leaving and returning inside the dwell=false"
  PATTERN "LEG B1-the-apply-alone-sets-the-panel-behaviour: OK showsInFullscreen by full-screen mode: alwaysShown=true autoHide=true neverShown=false"
  PATTERN "LEG B2-a-space-transition-keeps-the-behaviour: OK showsInFullscreen into a full-screen Space=true, back out=true"
  PATTERN "LEG C1-always-shown-on-a-desktop-space: OK slidOff=false alphaHidden=false withdrawn=false"
  PATTERN "LEG C2-auto-hide-slides-the-bar-off-its-edge: OK slidOff=true alphaHidden=false"
  PATTERN "LEG C3-never-shown-on-a-desktop-space-withdraws-the-panel: OK withdrawn=true"
  PATTERN "LEG C4-never-shown-in-a-full-screen-space-alpha-hides-with-the-reveal-armed: OK alphaHidden=true withdrawn=false, so the edge dwell can bring it back in place"
  PATTERN "LEG C5-the-live-context-decides-alone: OK a never-shown desktop Space leaves an always-shown full-screen Space up: withdrawn=false"
  PATTERN "unmeasured=reveal-poll-tick .*"
  PATTERN "unmeasured=panel-geometry .*"
  VARIABLES VORLANE_PROBE_UNIFIED_HIDING=)
vorlane_probe_test(NAME UnifiedHidingBehaviorFromContext STAGE simulated STATUS 1
  FINAL "UNIFIED HIDING PROBE: FAIL B1-the-apply-alone-sets-the-panel-behaviour,B2-a-space-transition-keeps-the-behaviour"
  PLANT presence-fullscreen-behavior-from-context
  LINE "LEG B2-a-space-transition-keeps-the-behaviour: FAIL showsInFullscreen into a full-screen Space=true, back out=false"
  PATTERN "UNIFIED HIDING PROBE: FAIL .*B2-a-space-transition-keeps-the-behaviour"
  VARIABLES VORLANE_PROBE_UNIFIED_HIDING=1)
# The synthetic input stage, run as its outside caller runs it: a launch that stages a fresh
# Fixture Editor window and prints its STAGED line, then a teardown launch given those values,
# which ends that instance and finds no stage window left, the same number of desktops and the
# editor not frontmost. With the desktop taking quit requests that reach nothing, the instance
# and its window survive the teardown, still in front.
if(NOT VORLANE_SANITIZE)
  add_test(NAME Probe.SyntheticStageLive
    COMMAND ${VORLANE_ROOT}/scripts/run-probe
      --program ${CMAKE_CURRENT_SOURCE_DIR}/Probes/System/synthetic-stage-round-trip
      --checker $<TARGET_FILE:VorlaneProbeCheck> --seed ${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes
      --stage live --status 0 --final "SYNTHETIC-STAGE TEARDOWN: OK" --timeout 120
      --data-dirs ${VORLANE_FIXTURE_APPS_ROOT}/share
      --config-dirs ${VORLANE_FIXTURE_APPS_ROOT}/etc/xdg
      --pattern "STAGED pid=[0-9]+ window=[0-9]+ title=.* originalFrontmost=.*"
      --pattern "readings: windowStillPresent=false spaceCount=[0-9]+->[0-9]+ frontmost=.* original=.*"
      STAGED_PROGRAM=$<TARGET_FILE:Vorlane>)
  set_tests_properties(Probe.SyntheticStageLive PROPERTIES LABELS "probe;probe-measured;x11"
    TIMEOUT 150)
  # A teardown handed the identifier of a running Fixture Utility, no stage instance, refuses it
  # with status 2 and signals nothing: the round trip ends with status 1 if it was ended.
  add_test(NAME Probe.SyntheticStageLiveRefusesAForeignProgram
    COMMAND ${VORLANE_ROOT}/scripts/run-probe
      --program ${CMAKE_CURRENT_SOURCE_DIR}/Probes/System/synthetic-stage-round-trip
      --checker $<TARGET_FILE:VorlaneProbeCheck> --seed ${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes
      --stage live --status 2
      --final "SYNTHETIC-STAGE: VORLANE_STAGE_PID names no stage instance" --timeout 120
      --data-dirs ${VORLANE_FIXTURE_APPS_ROOT}/share
      --config-dirs ${VORLANE_FIXTURE_APPS_ROOT}/etc/xdg
      STAGED_PROGRAM=$<TARGET_FILE:Vorlane> STAGE_FOREIGN_PROGRAM=$<TARGET_FILE:FixtureUtility>)
  set_tests_properties(Probe.SyntheticStageLiveRefusesAForeignProgram PROPERTIES
    LABELS "probe;probe-unmeasured;x11" TIMEOUT 150)
  if(VORLANE_PLANT_FAULTS)
    add_test(NAME Probe.SyntheticStageLiveQuitReachesNothing
      COMMAND ${VORLANE_ROOT}/scripts/run-probe
        --program ${CMAKE_CURRENT_SOURCE_DIR}/Probes/System/synthetic-stage-round-trip
        --checker $<TARGET_FILE:VorlaneProbeCheck> --seed ${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes
        --stage live --status 1 --final "SYNTHETIC-STAGE TEARDOWN: FAIL residual-window,activation-residue" --timeout 120
        --data-dirs ${VORLANE_FIXTURE_APPS_ROOT}/share
        --config-dirs ${VORLANE_FIXTURE_APPS_ROOT}/etc/xdg
        --plant quit-requests-reach-nothing
        --line "SYNTHETIC-STAGE TEARDOWN: FAIL residual-window,activation-residue"
        STAGED_PROGRAM=$<TARGET_FILE:Vorlane>)
    set_tests_properties(Probe.SyntheticStageLiveQuitReachesNothing PROPERTIES
      LABELS "probe;probe-planted;x11" TIMEOUT 150)
    set_property(GLOBAL APPEND PROPERTY VORLANE_LANE_PLANTED_FAULTS quit-requests-reach-nothing)
  endif()
endif()

# The file-kind check: a shared file is told by its bytes, whatever its name; every format version
# up to this build's opens on the import, launch, history and damage routes; a newer build's file
# is refused on every route without a byte of the scratch store changing; an unexpected entry or a
# signature changes nothing; no item identity reaches a written file; and a package saved through
# the one door loads through the other. It runs over the shared seed and over a seed carrying the
# key-combination settings. Each planted fault fails the criterion that names it, with the detail
# the fault itself decides: a reader that takes the next version reviews the newer file, so the
# door stops at that review; the leaked identity is the user group's, which only the group prefix
# names; the newer file applied at launch is applied after the assessment latched it.
vorlane_probe_test(NAME FileKind STAGE simulated STATUS 0
  FINAL "PROBE file-kind: OK (every criterion of #630 held)"
  LINE "PROBE ac2-four-names-over-one-run-of-bytes-reach-one-outcome: OK (identical=true)"
  PATTERN "AC6 ENTRY SETS: config[.]json [|] config[.]json [|] config[.]json"
  VARIABLES VORLANE_PROBE_FILE_KIND=)
vorlane_probe_test(NAME FileKindKeyBindingSeed STAGE simulated STATUS 0 VARIANT settings-redo-bound
  FINAL "PROBE file-kind: OK (every criterion of #630 held)"
  LINE "PROBE ac3-format-7-opens-on-every-one-of-the-four-routes: OK (v7: import=true launch=true back=true damage-clean=true)"
  VARIABLES VORLANE_PROBE_FILE_KIND=)
vorlane_probe_test(NAME FileKindSniffsByName STAGE simulated STATUS 1
  FINAL "PROBE file-kind: FAIL (ac2-four-names-over-one-run-of-bytes-reach-one-outcome)"
  PLANT import-tells-kind-by-name
  LINE "PROBE ac2-four-names-over-one-run-of-bytes-reach-one-outcome: FAIL (identical=false)"
  VARIABLES VORLANE_PROBE_FILE_KIND=)
vorlane_probe_test(NAME FileKindLooseExport STAGE simulated STATUS 1
  FINAL "PROBE file-kind: FAIL (the package carries no configuration)"
  PLANT export-writes-loose-object
  LINE "PROBE ac1-the-save-door-writes-a-package: FAIL (kind=looseObject)"
  VARIABLES VORLANE_PROBE_FILE_KIND=)
vorlane_probe_test(NAME FileKindReaderTakesNextFormat STAGE simulated STATUS 1
  FINAL "PROBE file-kind: FAIL (ac4-a-loose-file-from-a-future-build-is-refused-naming-its-version, ac4-a-loose-file-from-a-future-build-is-refused-on-the-unattended-routes, ac4-a-package-file-from-a-future-build-is-refused-naming-its-version, ac4-a-package-file-from-a-future-build-is-refused-on-the-unattended-routes, ac8-the-launch-restore-refuses-it-rather-than-applying-it, ac8-what-the-person-is-told-comes-from-the-status-menu-notice-channel)"
  PLANT reader-accepts-next-format
  LINE "PROBE ac4-a-loose-file-from-a-future-build-is-refused-naming-its-version: FAIL (stopped)"
  PATTERN "PROBE ac4-a-package-file-from-a-future-build-is-refused-naming-its-version: FAIL [(]stopped[)]"
  VARIABLES VORLANE_PROBE_FILE_KIND=)
vorlane_probe_test(NAME FileKindRefusalMints STAGE simulated STATUS 1
  FINAL "PROBE file-kind: FAIL (ac4-a-loose-refusal-changes-nothing-on-disk, ac4-a-package-refusal-changes-nothing-on-disk)"
  PLANT refused-import-mints-version
  LINE "PROBE ac4-a-loose-refusal-changes-nothing-on-disk: FAIL"
  PATTERN "PROBE ac4-a-package-refusal-changes-nothing-on-disk: FAIL"
  VARIABLES VORLANE_PROBE_FILE_KIND=)
vorlane_probe_test(NAME FileKindPersistLeaksGroup STAGE simulated STATUS 1
  FINAL "PROBE file-kind: FAIL (ac7-no-identity-reaches-the-stored-configuration)"
  PLANT persist-writes-user-group-identity
  LINE "PROBE ac7-no-identity-reaches-the-stored-configuration: FAIL (group:usergroup:)"
  VARIABLES VORLANE_PROBE_FILE_KIND=)
vorlane_probe_test(NAME FileKindLaunchAppliesNewer STAGE simulated STATUS 1
  FINAL "PROBE file-kind: FAIL (ac8-the-launch-restore-refuses-it-rather-than-applying-it)"
  PLANT launch-load-applies-newer-format
  LINE "PROBE ac8-the-launch-restore-refuses-it-rather-than-applying-it: FAIL (latched=true applied=true)"
  VARIABLES VORLANE_PROBE_FILE_KIND=)

# The shared configuration load checks, each over a fixture bar on a scratch store seeded with the
# launch's configuration. The choice load check saves the bar's own file through the save
# control, moves every choice it can away from the file through the pickers that write it, loads
# the file whole (every choice lands on the file's case, never two at once) and again with the
# first part binding a moved choice left out (that choice keeps the recipient's case). The load
# merging the live case objects into the file's hands the decoding objects with two cases, which
# it refuses: the load is refused and nothing lands. The load taking the part left out all the
# same brings the file's case back under it.
vorlane_probe_test(NAME ChoiceLoad STAGE simulated STATUS 0 TIMEOUT 300
  FINAL "OK CHOICE-LOAD every criterion held"
  PATTERN "PROBE choice-load SHORTFALLS: .*"
  VARIABLES VORLANE_PROBE_CHOICE_LOAD=)
vorlane_probe_test(NAME ChoiceLoadMergingCases STAGE simulated STATUS 1 TIMEOUT 300
  FINAL "FAIL CHOICE-LOAD failed: the-load-of-a-file-whose-choices-differ-is-not-refused, every-choice-the-file-carries-landed-as-the-case-the-file-carries, the-narrowed-load-applied, a-choice-under-a-part-left-out-holds-the-recipients-own-case"
  PLANT shared-import-merges-case-objects
  PATTERN "PROBE the-load-of-a-file-whose-choices-differ-is-not-refused: FAIL [(]importRefused[(].*"
  VARIABLES VORLANE_PROBE_CHOICE_LOAD=1)
vorlane_probe_test(NAME ChoiceLoadKeepingLeftOutPart STAGE simulated STATUS 1 TIMEOUT 300
  FINAL "FAIL CHOICE-LOAD failed: a-choice-under-a-part-left-out-holds-the-recipients-own-case"
  PLANT shared-import-keeps-left-out-part
  PATTERN "PROBE a-choice-under-a-part-left-out-holds-the-recipients-own-case: FAIL [(]measured=[1-9][0-9]* wrong=.* not mine[)]"
  VARIABLES VORLANE_PROBE_CHOICE_LOAD=1)
# The same over the behaviour-rich variant, whose choices stand away from the shipped chrome.
vorlane_probe_test(NAME ChoiceLoadBehaviourRich STAGE simulated STATUS 0 TIMEOUT 300
  VARIANT behaviour-rich
  FINAL "OK CHOICE-LOAD every criterion held"
  VARIABLES VORLANE_PROBE_CHOICE_LOAD=)
# The no override check's own tests read the shared seed's configuration.
vorlane_build_path(VORLANE_PROBE_SEED_CONFIG
  ${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/store/config.vorlanepreset
  Probes/SharedConfig/NoOverrideProbeTests.cpp)
# The no override check over the seed's pre-split preset as the launch's configuration: what the
# bar writes for itself, names, exports and retains declares no override list and still carries
# its behaviour, identities reach the bar state alone, and a sender's file, the pre-split preset
# and a restored version take their item size while the arrangement stays as it was. With the
# save writing an override list, or the load applying the pre-split preset's pins, the criterion
# that reads it fails.
vorlane_probe_test(NAME NoOverride STAGE simulated STATUS 0 TIMEOUT 300 VARIANT pre-split-preset
  FINAL "OK NO-OVERRIDE every criterion held"
  VARIABLES VORLANE_PROBE_NO_OVERRIDE= VORLANE_CONFIG_OVERRIDE_PATH=@STORE@/pre-split.legacy-preset)
vorlane_probe_test(NAME NoOverrideSaveWritesOverrideList STAGE simulated STATUS 1 TIMEOUT 300
  VARIANT pre-split-preset
  FINAL "FAIL NO-OVERRIDE failed: ac1-the-configuration-the-app-writes-for-itself-declares-no-override-list, ac7-the-configuration-written-back-declares-no-override-list"
  PLANT persist-writes-override-list
  LINE "PROBE ac1-the-configuration-the-app-writes-for-itself-declares-no-override-list: FAIL (declared=[\"overrides\"])"
  VARIABLES VORLANE_PROBE_NO_OVERRIDE=1 VORLANE_CONFIG_OVERRIDE_PATH=@STORE@/pre-split.legacy-preset)
vorlane_probe_test(NAME NoOverrideLoadAppliesOverrideLists STAGE simulated STATUS 1 TIMEOUT 300
  VARIANT pre-split-preset
  FINAL "FAIL NO-OVERRIDE failed: ac7-the-arrangement-is-exactly-what-it-was-before-the-load"
  PLANT import-applies-override-lists
  LINE "PROBE ac7-the-arrangement-is-exactly-what-it-was-before-the-load: FAIL"
  VARIABLES VORLANE_PROBE_NO_OVERRIDE=1 VORLANE_CONFIG_OVERRIDE_PATH=@STORE@/pre-split.legacy-preset)

# The minimized window mark check, on a disposable Fixture Utility window: the ledger marks the
# window within 3 s of its minimize and clears it within 3 s of its raise, and an item with the
# state the ledger gives is dimmed to 0.72 with the mark on, 1.0 with it off and 0.72 again with
# the full-screen state added; the three pictures at those opacities. A ledger that ignores
# launched applications never learns of the fixture, which is launched after the ledger starts;
# with every launch refused there is no window, and the verdict is UNMEASURED.
set(VORLANE_MINIMIZED_MARK_EVIDENCE ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/minimized-mark)
file(MAKE_DIRECTORY ${VORLANE_MINIMIZED_MARK_EVIDENCE})
vorlane_probe_test(NAME MinimizedMark STAGE simulated STATUS 0
  FINAL "OK MINIMIZED-MARK "
  FINAL_TAIL "display-asleep=false; observed-processes=-?[0-9]+([.][0-9]+)?; fixture=app[.]vorlane[.]fixture[.]utility; before-minimize held=false; attribute-set=true; ledger-marked-after=-?[0-9]+([.][0-9]+)?ms; attribute-cleared=true; ledger-cleared-after=-?[0-9]+([.][0-9]+)?ms; live-state-keys=.\"signify:minimized\".; mark-on-opacity=-?[0-9]+([.][0-9]+)?; mark-off-opacity=-?[0-9]+([.][0-9]+)?; mark-off-other-state-opacity=-?[0-9]+([.][0-9]+)?; png=-?[0-9]+([.][0-9]+)?-plain@opacity=-?[0-9]+([.][0-9]+)?,-?[0-9]+([.][0-9]+)?-set-aside-mark-on@opacity=-?[0-9]+([.][0-9]+)?,-?[0-9]+([.][0-9]+)?-set-aside-mark-off@opacity=-?[0-9]+([.][0-9]+)?"
  PATTERN "PROBE leg-B: OK [(]live-state-keys=.\"signify:minimized\". mark-on-opacity=0[.]72 mark-off-opacity=1[.]0 mark-off-other-state-opacity=0[.]72[)]"
  PATTERN "OK MINIMIZED-MARK display-asleep=false. observed-processes=[1-9][0-9]*. fixture=app[.]vorlane[.]fixture[.]utility. before-minimize held=false. attribute-set=true. ledger-marked-after=[0-9]+ms. attribute-cleared=true. ledger-cleared-after=[0-9]+ms. live-state-keys=.\"signify:minimized\".. mark-on-opacity=0[.]72. mark-off-opacity=1[.]0. mark-off-other-state-opacity=0[.]72. png=00-plain@opacity=1[.]0,01-set-aside-mark-on@opacity=0[.]72,02-set-aside-mark-off@opacity=1[.]0"
  VARIABLES VORLANE_PROBE_MINIMIZED_MARK= VORLANE_PROBE_MINIMIZED_MARK_PNG_DIR=${VORLANE_MINIMIZED_MARK_EVIDENCE}
  VORLANE_DESKTOP_STAGE=${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/stages/minimized-mark.json)
vorlane_probe_test(NAME MinimizedMarkLedgerIgnoresLaunches STAGE simulated STATUS 1
  FINAL "FAIL MINIMIZED-MARK "
  FINAL_TAIL "display-asleep=false; observed-processes=-?[0-9]+([.][0-9]+)?; fixture=app[.]vorlane[.]fixture[.]utility; before-minimize held=false; attribute-set=true; ledger-marked-after=unmeasured[(]never settled[)]; attribute-cleared=true; ledger-cleared-after=-?[0-9]+([.][0-9]+)?ms; live-state-keys=..; mark-on-opacity=-?[0-9]+([.][0-9]+)?; mark-off-opacity=-?[0-9]+([.][0-9]+)?; mark-off-other-state-opacity=-?[0-9]+([.][0-9]+)?; png=-?[0-9]+([.][0-9]+)?-plain@opacity=-?[0-9]+([.][0-9]+)?,-?[0-9]+([.][0-9]+)?-set-aside-mark-on@opacity=-?[0-9]+([.][0-9]+)?,-?[0-9]+([.][0-9]+)?-set-aside-mark-off@opacity=-?[0-9]+([.][0-9]+)?"
  PLANT minimized-ledger-ignores-launches
  LINE "PROBE leg-A: FAIL (before-minimize held=false attribute-set=true ledger-marked-after=unmeasured(never settled) attribute-cleared=true ledger-cleared-after=0ms)"
  PATTERN "PROBE leg-B: FAIL [(]live-state-keys=.. mark-on-opacity=1[.]0 mark-off-opacity=1[.]0 mark-off-other-state-opacity=0[.]72[)]"
  VARIABLES VORLANE_PROBE_MINIMIZED_MARK=
  VORLANE_DESKTOP_STAGE=${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/stages/minimized-mark.json)
vorlane_probe_test(NAME MinimizedMarkLaunchRefused STAGE simulated STATUS 2
  FINAL "UNMEASURED MINIMIZED-MARK "
  FINAL_TAIL "display-asleep=false; observed-processes=-?[0-9]+([.][0-9]+)?; fixture=app[.]vorlane[.]fixture[.]utility; spawn=none; cause=the instance would not launch at all; unmeasured=leg-A[(]the observation path[)], leg-B[(]the live drawing decision[)]; png=-?[0-9]+([.][0-9]+)?-plain@opacity=-?[0-9]+([.][0-9]+)?,-?[0-9]+([.][0-9]+)?-set-aside-mark-on@opacity=-?[0-9]+([.][0-9]+)?,-?[0-9]+([.][0-9]+)?-set-aside-mark-off@opacity=-?[0-9]+([.][0-9]+)?"
  PATTERN "UNMEASURED MINIMIZED-MARK display-asleep=false. observed-processes=1. fixture=app[.]vorlane[.]fixture[.]utility. spawn=none. cause=the instance would not launch at all. unmeasured=leg-A.the observation path., leg-B.the live drawing decision.. png=.*"
  VARIABLES VORLANE_PROBE_MINIMIZED_MARK=
  VORLANE_DESKTOP_STAGE=${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/stages/minimized-mark-launch-refused.json)
vorlane_probe_test(NAME MinimizedMarkLive STAGE live STATUS 0
  FINAL "OK MINIMIZED-MARK "
  FINAL_TAIL "display-asleep=false; observed-processes=-?[0-9]+([.][0-9]+)?; fixture=app[.]vorlane[.]fixture[.]utility[.]desktop; before-minimize held=false; attribute-set=true; ledger-marked-after=-?[0-9]+([.][0-9]+)?ms; attribute-cleared=true; ledger-cleared-after=-?[0-9]+([.][0-9]+)?ms; live-state-keys=.\"signify:minimized\".; mark-on-opacity=-?[0-9]+([.][0-9]+)?; mark-off-opacity=-?[0-9]+([.][0-9]+)?; mark-off-other-state-opacity=-?[0-9]+([.][0-9]+)?; png=-?[0-9]+([.][0-9]+)?-plain@opacity=-?[0-9]+([.][0-9]+)?,-?[0-9]+([.][0-9]+)?-set-aside-mark-on@opacity=-?[0-9]+([.][0-9]+)?,-?[0-9]+([.][0-9]+)?-set-aside-mark-off@opacity=-?[0-9]+([.][0-9]+)?"
  PATTERN "PROBE leg-A: OK [(]before-minimize held=false attribute-set=true ledger-marked-after=[0-9]+ms attribute-cleared=true ledger-cleared-after=[0-9]+ms[)]"
  PATTERN "PROBE leg-B: OK [(]live-state-keys=.\"signify:minimized\". mark-on-opacity=0[.]72 mark-off-opacity=1[.]0 mark-off-other-state-opacity=0[.]72[)]"
  VARIABLES VORLANE_PROBE_MINIMIZED_MARK=)
vorlane_probe_test(NAME MinimizedMarkLiveLedgerIgnoresLaunches STAGE live STATUS 1
  FINAL "FAIL MINIMIZED-MARK "
  FINAL_TAIL "display-asleep=false; observed-processes=-?[0-9]+([.][0-9]+)?; fixture=app[.]vorlane[.]fixture[.]utility[.]desktop; before-minimize held=false; attribute-set=true; ledger-marked-after=unmeasured[(]never settled[)]; attribute-cleared=true; ledger-cleared-after=-?[0-9]+([.][0-9]+)?ms; live-state-keys=..; mark-on-opacity=-?[0-9]+([.][0-9]+)?; mark-off-opacity=-?[0-9]+([.][0-9]+)?; mark-off-other-state-opacity=-?[0-9]+([.][0-9]+)?; png=-?[0-9]+([.][0-9]+)?-plain@opacity=-?[0-9]+([.][0-9]+)?,-?[0-9]+([.][0-9]+)?-set-aside-mark-on@opacity=-?[0-9]+([.][0-9]+)?,-?[0-9]+([.][0-9]+)?-set-aside-mark-off@opacity=-?[0-9]+([.][0-9]+)?"
  PLANT minimized-ledger-ignores-launches
  LINE "PROBE leg-A: FAIL (before-minimize held=false attribute-set=true ledger-marked-after=unmeasured(never settled) attribute-cleared=true ledger-cleared-after=0ms)"
  VARIABLES VORLANE_PROBE_MINIMIZED_MARK=)

# The minimized window mark check on stages of what a fixture may do. A window at the window
# server that the element tree does not list, or lists with no number, gives each launch up after
# one pass: both launches of Fixture Utility are given up, and Fixture Editor, whose launch opens
# the marker document through its desktop entry, starts no instance on this stage; the fresh
# instance of the diagnosis shows one raw window and none or one in its tree, the running Fixture
# Viewer the one window elsewhere and the one observed process, and there is nothing to measure.
# A tree that turns slow once the window is minimized never shows the attribute set nor lets the
# window be raised, while the ledger, told of the minimize, marks it at once and never clears it:
# leg A fails on that desktop by design. Minimize and restore notifications 0.4 s late settle
# both ledger waits after at least 400 ms, under the 3 s they may take. A declined quit and a
# survived forced one leave the verdict as it is. A ledger that ignores launched applications
# still fails on the late and the refusing fixture.
set(minimized_mark_stages ${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/stages)
set(minimized_mark_unmeasured "display-asleep=false. observed-processes=1. fixture=app[.]vorlane[.]fixture[.]utility. spawn=none")
set(minimized_mark_unmeasured_tail "ax-trusted=(true|false). ax-windows-elsewhere=1. unmeasured=leg-A[(]the observation path[)], leg-B[(]the live drawing decision[)]. png=.*")
set(minimized_mark_leg_b "PROBE leg-B: OK [(]live-state-keys=.\"signify:minimized\". mark-on-opacity=0[.]72 mark-off-opacity=1[.]0 mark-off-other-state-opacity=0[.]72[)]")
set(minimized_mark_ignored "PROBE leg-A: FAIL (before-minimize held=false attribute-set=true ledger-marked-after=unmeasured(never settled) attribute-cleared=true ledger-cleared-after=0ms)")
set(minimized_mark_late "([4-9][0-9][0-9]|[12][0-9][0-9][0-9])ms")
foreach(minimized_mark_variant RawOnlyWindow WindowWithoutNumber)
  if(minimized_mark_variant STREQUAL "RawOnlyWindow")
    set(minimized_mark_stage minimized-mark-raw-only-window.json)
    set(minimized_mark_on_instance 0)
  else()
    set(minimized_mark_stage minimized-mark-window-without-number.json)
    set(minimized_mark_on_instance 1)
  endif()
  vorlane_probe_test(NAME MinimizedMark${minimized_mark_variant} STAGE simulated STATUS 2
    FINAL "UNMEASURED MINIMIZED-MARK "
    FINAL_TAIL "display-asleep=false; observed-processes=-?[0-9]+([.][0-9]+)?; fixture=app[.]vorlane[.]fixture[.]utility; spawn=none; cause=a real window AX would not resolve [(]raw=-?[0-9]+([.][0-9]+)?, ax-windows-on-the-instance=-?[0-9]+([.][0-9]+)?[)]; ax-trusted=true; ax-windows-elsewhere=-?[0-9]+([.][0-9]+)?; unmeasured=leg-A[(]the observation path[)], leg-B[(]the live drawing decision[)]; png=-?[0-9]+([.][0-9]+)?-plain@opacity=-?[0-9]+([.][0-9]+)?,-?[0-9]+([.][0-9]+)?-set-aside-mark-on@opacity=-?[0-9]+([.][0-9]+)?,-?[0-9]+([.][0-9]+)?-set-aside-mark-off@opacity=-?[0-9]+([.][0-9]+)?"
    PATTERN "disposable-spawn attempt 1: pid [0-9]+ never resolved a genuine AX window, respawning"
      "disposable-spawn attempt 2: pid [0-9]+ never resolved a genuine AX window, respawning"
      "UNMEASURED MINIMIZED-MARK ${minimized_mark_unmeasured}. cause=a real window AX would not resolve [(]raw=1, ax-windows-on-the-instance=${minimized_mark_on_instance}[)]. ${minimized_mark_unmeasured_tail}"
    VARIABLES VORLANE_PROBE_MINIMIZED_MARK=
    VORLANE_DESKTOP_STAGE=${minimized_mark_stages}/${minimized_mark_stage})
endforeach()
vorlane_probe_test(NAME MinimizedMarkSlowAttribute STAGE simulated STATUS 1
  FINAL "FAIL MINIMIZED-MARK "
  FINAL_TAIL "display-asleep=false; observed-processes=-?[0-9]+([.][0-9]+)?; fixture=app[.]vorlane[.]fixture[.]utility; before-minimize held=false; attribute-set=false; ledger-marked-after=-?[0-9]+([.][0-9]+)?ms; attribute-cleared=false; ledger-cleared-after=unmeasured[(]never settled[)]; live-state-keys=.\"signify:minimized\".; mark-on-opacity=-?[0-9]+([.][0-9]+)?; mark-off-opacity=-?[0-9]+([.][0-9]+)?; mark-off-other-state-opacity=-?[0-9]+([.][0-9]+)?; png=-?[0-9]+([.][0-9]+)?-plain@opacity=-?[0-9]+([.][0-9]+)?,-?[0-9]+([.][0-9]+)?-set-aside-mark-on@opacity=-?[0-9]+([.][0-9]+)?,-?[0-9]+([.][0-9]+)?-set-aside-mark-off@opacity=-?[0-9]+([.][0-9]+)?"
  PATTERN "PROBE leg-A: FAIL [(]before-minimize held=false attribute-set=false ledger-marked-after=[0-9]+ms attribute-cleared=false ledger-cleared-after=unmeasured[(]never settled[)][)]"
    "${minimized_mark_leg_b}"
  VARIABLES VORLANE_PROBE_MINIMIZED_MARK=
  VORLANE_DESKTOP_STAGE=${minimized_mark_stages}/minimized-mark-slow-attribute.json)
vorlane_probe_test(NAME MinimizedMarkDelayedNotifications STAGE simulated STATUS 0
  FINAL "OK MINIMIZED-MARK "
  FINAL_TAIL "display-asleep=false; observed-processes=-?[0-9]+([.][0-9]+)?; fixture=app[.]vorlane[.]fixture[.]utility; before-minimize held=false; attribute-set=true; ledger-marked-after=-?[0-9]+([.][0-9]+)?ms; attribute-cleared=true; ledger-cleared-after=-?[0-9]+([.][0-9]+)?ms; live-state-keys=.\"signify:minimized\".; mark-on-opacity=-?[0-9]+([.][0-9]+)?; mark-off-opacity=-?[0-9]+([.][0-9]+)?; mark-off-other-state-opacity=-?[0-9]+([.][0-9]+)?; png=-?[0-9]+([.][0-9]+)?-plain@opacity=-?[0-9]+([.][0-9]+)?,-?[0-9]+([.][0-9]+)?-set-aside-mark-on@opacity=-?[0-9]+([.][0-9]+)?,-?[0-9]+([.][0-9]+)?-set-aside-mark-off@opacity=-?[0-9]+([.][0-9]+)?"
  PATTERN "PROBE leg-A: OK [(]before-minimize held=false attribute-set=true ledger-marked-after=${minimized_mark_late} attribute-cleared=true ledger-cleared-after=${minimized_mark_late}[)]"
    "${minimized_mark_leg_b}"
  VARIABLES VORLANE_PROBE_MINIMIZED_MARK=
  VORLANE_DESKTOP_STAGE=${minimized_mark_stages}/minimized-mark-delayed-notifications.json)
vorlane_probe_test(NAME MinimizedMarkDelayedNotificationsLedgerIgnoresLaunches STAGE simulated STATUS 1
  FINAL "FAIL MINIMIZED-MARK "
  FINAL_TAIL "display-asleep=false; observed-processes=-?[0-9]+([.][0-9]+)?; fixture=app[.]vorlane[.]fixture[.]utility; before-minimize held=false; attribute-set=true; ledger-marked-after=unmeasured[(]never settled[)]; attribute-cleared=true; ledger-cleared-after=-?[0-9]+([.][0-9]+)?ms; live-state-keys=..; mark-on-opacity=-?[0-9]+([.][0-9]+)?; mark-off-opacity=-?[0-9]+([.][0-9]+)?; mark-off-other-state-opacity=-?[0-9]+([.][0-9]+)?; png=-?[0-9]+([.][0-9]+)?-plain@opacity=-?[0-9]+([.][0-9]+)?,-?[0-9]+([.][0-9]+)?-set-aside-mark-on@opacity=-?[0-9]+([.][0-9]+)?,-?[0-9]+([.][0-9]+)?-set-aside-mark-off@opacity=-?[0-9]+([.][0-9]+)?"
  PLANT minimized-ledger-ignores-launches
  LINE "${minimized_mark_ignored}"
  VARIABLES VORLANE_PROBE_MINIMIZED_MARK=
  VORLANE_DESKTOP_STAGE=${minimized_mark_stages}/minimized-mark-delayed-notifications.json)
vorlane_probe_test(NAME MinimizedMarkTerminateRefused STAGE simulated STATUS 0
  FINAL "OK MINIMIZED-MARK "
  FINAL_TAIL "display-asleep=false; observed-processes=-?[0-9]+([.][0-9]+)?; fixture=app[.]vorlane[.]fixture[.]utility; before-minimize held=false; attribute-set=true; ledger-marked-after=-?[0-9]+([.][0-9]+)?ms; attribute-cleared=true; ledger-cleared-after=-?[0-9]+([.][0-9]+)?ms; live-state-keys=.\"signify:minimized\".; mark-on-opacity=-?[0-9]+([.][0-9]+)?; mark-off-opacity=-?[0-9]+([.][0-9]+)?; mark-off-other-state-opacity=-?[0-9]+([.][0-9]+)?; png=-?[0-9]+([.][0-9]+)?-plain@opacity=-?[0-9]+([.][0-9]+)?,-?[0-9]+([.][0-9]+)?-set-aside-mark-on@opacity=-?[0-9]+([.][0-9]+)?,-?[0-9]+([.][0-9]+)?-set-aside-mark-off@opacity=-?[0-9]+([.][0-9]+)?"
  PATTERN "PROBE leg-A: OK [(]before-minimize held=false attribute-set=true ledger-marked-after=[0-9]+ms attribute-cleared=true ledger-cleared-after=[0-9]+ms[)]"
    "${minimized_mark_leg_b}"
  VARIABLES VORLANE_PROBE_MINIMIZED_MARK=
  VORLANE_DESKTOP_STAGE=${minimized_mark_stages}/minimized-mark-terminate-refused.json)
vorlane_probe_test(NAME MinimizedMarkTerminateRefusedLedgerIgnoresLaunches STAGE simulated STATUS 1
  FINAL "FAIL MINIMIZED-MARK "
  FINAL_TAIL "display-asleep=false; observed-processes=-?[0-9]+([.][0-9]+)?; fixture=app[.]vorlane[.]fixture[.]utility; before-minimize held=false; attribute-set=true; ledger-marked-after=unmeasured[(]never settled[)]; attribute-cleared=true; ledger-cleared-after=-?[0-9]+([.][0-9]+)?ms; live-state-keys=..; mark-on-opacity=-?[0-9]+([.][0-9]+)?; mark-off-opacity=-?[0-9]+([.][0-9]+)?; mark-off-other-state-opacity=-?[0-9]+([.][0-9]+)?; png=-?[0-9]+([.][0-9]+)?-plain@opacity=-?[0-9]+([.][0-9]+)?,-?[0-9]+([.][0-9]+)?-set-aside-mark-on@opacity=-?[0-9]+([.][0-9]+)?,-?[0-9]+([.][0-9]+)?-set-aside-mark-off@opacity=-?[0-9]+([.][0-9]+)?"
  PLANT minimized-ledger-ignores-launches
  LINE "${minimized_mark_ignored}"
  VARIABLES VORLANE_PROBE_MINIMIZED_MARK=
  VORLANE_DESKTOP_STAGE=${minimized_mark_stages}/minimized-mark-terminate-refused.json)

# The panel reserve click-through check, on both stages with the on-screen allowance: on each
# edge a bare bar panel over a teal window of its own, read at four points before and after a
# 44-point reserve is claimed with one item drawn 44 points into it. The band takes the pointer,
# the drawn item in the reserve too, and the rest of the reserve and beyond it let it through.
# With the panel's input region left at the whole window the claimed reserve takes the pointer;
# without the allowance nothing is read.
vorlane_probe_test(NAME PanelReserveClickThrough STAGE simulated STATUS 0
  FINAL "PANEL-RESERVE-CLICK-THROUGH PROBE: OK"
  PATTERN "PROBE leg-bottom: OK [(]unclaimed.band=BAR reserve=BEHIND overhang=BEHIND outside=BEHIND. claimed.band=BAR reserve=BEHIND overhang=BAR outside=BEHIND.[)]"
  PATTERN "PROBE leg-right: OK [(]unclaimed.band=BAR reserve=BEHIND overhang=BEHIND outside=BEHIND. claimed.band=BAR reserve=BEHIND overhang=BAR outside=BEHIND.[)]"
  VARIABLES VORLANE_PROBE_PANEL_RESERVE_CLICK_THROUGH= VORLANE_PROBE_ALLOW_ONSCREEN=1)
vorlane_probe_test(NAME PanelReserveClickThroughWholeWindowInput STAGE simulated STATUS 1
  FINAL "PANEL-RESERVE-CLICK-THROUGH PROBE: FAIL"
  PLANT panel-input-region-whole-window
  LINE "PROBE leg-bottom: FAIL (unclaimed[band=BAR reserve=BEHIND overhang=BEHIND outside=BEHIND] claimed[band=BAR reserve=BAR overhang=BAR outside=BEHIND])"
  VARIABLES VORLANE_PROBE_PANEL_RESERVE_CLICK_THROUGH= VORLANE_PROBE_ALLOW_ONSCREEN=1)
vorlane_probe_test(NAME PanelReserveClickThroughLive STAGE live STATUS 0
  FINAL "PANEL-RESERVE-CLICK-THROUGH PROBE: OK"
  PATTERN "PROBE leg-top: OK [(]unclaimed.band=BAR reserve=BEHIND overhang=BEHIND outside=BEHIND. claimed.band=BAR reserve=BEHIND overhang=BAR outside=BEHIND.[)]"
  VARIABLES VORLANE_PROBE_PANEL_RESERVE_CLICK_THROUGH= VORLANE_PROBE_ALLOW_ONSCREEN=1)
vorlane_probe_test(NAME PanelReserveClickThroughLiveWholeWindowInput STAGE live STATUS 1
  FINAL "PANEL-RESERVE-CLICK-THROUGH PROBE: FAIL"
  PLANT panel-input-region-whole-window
  LINE "PROBE leg-bottom: FAIL (unclaimed[band=BAR reserve=BEHIND overhang=BEHIND outside=BEHIND] claimed[band=BAR reserve=BAR overhang=BAR outside=BEHIND])"
  VARIABLES VORLANE_PROBE_PANEL_RESERVE_CLICK_THROUGH= VORLANE_PROBE_ALLOW_ONSCREEN=1)
vorlane_probe_test(NAME PanelReserveClickThroughWithoutAllowance STAGE simulated STATUS 2
  FINAL "UNMEASURED PANEL-RESERVE-CLICK-THROUGH unmeasured=every-leg reason=each reading hit-tests a screen coordinate through the window server set VORLANE_PROBE_ALLOW_ONSCREEN=1 to run it on a physical display"
  VARIABLES VORLANE_PROBE_PANEL_RESERVE_CLICK_THROUGH=)

# The caption reserve check: every pane of the inert fixture bar drawn, each row caption's
# reserved height against the rows its text inks and the lines it takes at its width. A caption
# given one line more than its text needs leaves a whole blank line below its ink; one held to a
# single line while its text wraps is clipped.
vorlane_probe_test(NAME CaptionReserve STAGE simulated STATUS 0
  FINAL "CAPTION RESERVE PROBE: OK"
  PATTERN "CAPTION_RESERVE: panes=[1-9][0-9]* captions=[1-9][0-9]* overReserved=0 clipped=0 panesCarrying=0 unmeasured=[0-9]+"
  VARIABLES VORLANE_PROBE_CAPTION_RESERVE=)
vorlane_probe_test(NAME CaptionReserveOneLineOver STAGE simulated STATUS 1
  FINAL "CAPTION RESERVE PROBE: FAIL"
  PLANT settings-caption-one-line-over
  LINE "CAPTION RESERVE PROBE: FAIL"
  PATTERN "OVER_RESERVED: .* [|] blankLines=1 reserved=[0-9]+ lineHeight=[0-9]+ [|] .*"
  VARIABLES VORLANE_PROBE_CAPTION_RESERVE=)
vorlane_probe_test(NAME CaptionReserveSingleLine STAGE simulated STATUS 1
  FINAL "CAPTION RESERVE PROBE: FAIL"
  PLANT settings-caption-single-line
  LINE "CAPTION RESERVE PROBE: FAIL"
  PATTERN "CLIPPED: .* [|] linesAtSettledWidth=[2-9] reserved=[0-9]+ lineHeight=[0-9]+ [|] .*"
  VARIABLES VORLANE_PROBE_CAPTION_RESERVE=)

# The unresponsive mark check, started before the bar is built: leg A starts a new Fixture Editor,
# stops it through the desktop's workspace and sees the unresponsiveness monitor report it within
# 10 s and drop it within 6 s of letting it run again, the main thread never held longer than
# 0.3 s, and the instance ended; leg B loads the mark with its badge kind and its change relay;
# leg C decorates an unresponsive application's item and draws its mark in the leading top
# quarter of the image. Planted: the monitor pings on the main thread (live, where a stopped
# application holds each ping for its whole time-out), the item view draws no badges, and the
# desktop takes a suspension that stops nothing.
set(unresponsive_mark_dir ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/unresponsive-mark)
file(MAKE_DIRECTORY ${unresponsive_mark_dir})
set(unresponsive_mark_stage ${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/stages/application-verb-quit.json)
set(unresponsive_mark_legA "legA: spawned=true trippedOnSuspend=true clearedOnResume=true maxHeartbeatGapSeconds=0[.][0-9][0-9][0-9] renderLoopNeverStalled=true fixtureEnded=true")
set(unresponsive_mark_legB "legB: markActive=true badgeKindRegistered=true ownRowVisibility=true relayRegistered=true")
set(unresponsive_mark_legC "legC: markInAttributes=true correctCorner=true badgeDrawn=true restImage=${unresponsive_mark_dir}/unresponsive-mark-rest[.]png")
vorlane_probe_test(NAME UnresponsiveMark STAGE simulated STATUS 0
  FINAL "OK UNRESPONSIVE-MARK-1 displayAsleep=false legA: spawned=true trippedOnSuspend=true clearedOnResume=true maxHeartbeatGapSeconds=0."
  FINAL_TAIL "-?[0-9]+([.][0-9]+)? renderLoopNeverStalled=true fixtureEnded=true legB: markActive=true badgeKindRegistered=true ownRowVisibility=true relayRegistered=true legC: markInAttributes=true correctCorner=true badgeDrawn=true restImage=/[^ ,\"]*"
  PATTERN "OK UNRESPONSIVE-MARK-1 displayAsleep=false ${unresponsive_mark_legA} ${unresponsive_mark_legB} ${unresponsive_mark_legC}"
  LINE "EVIDENCE ${unresponsive_mark_dir}/unresponsive-mark-rest.png"
  VARIABLES VORLANE_PROBE_UNRESPONSIVE_MARK= VORLANE_PROBE_UNRESPONSIVE_MARK_DIR=${unresponsive_mark_dir}
  VORLANE_DESKTOP_STAGE=${unresponsive_mark_stage})
vorlane_probe_test(NAME UnresponsiveMarkLive STAGE live STATUS 0 MEASURED
  FINAL "OK UNRESPONSIVE-MARK-1 displayAsleep=false legA: spawned=true trippedOnSuspend=true clearedOnResume=true maxHeartbeatGapSeconds=0."
  FINAL_TAIL "-?[0-9]+([.][0-9]+)? renderLoopNeverStalled=true fixtureEnded=true legB: markActive=true badgeKindRegistered=true ownRowVisibility=true relayRegistered=true legC: markInAttributes=true correctCorner=true badgeDrawn=true restImage=/[^ ,\"]*"
  PATTERN "OK UNRESPONSIVE-MARK-1 displayAsleep=false ${unresponsive_mark_legA} ${unresponsive_mark_legB} ${unresponsive_mark_legC}"
  VARIABLES VORLANE_PROBE_UNRESPONSIVE_MARK= VORLANE_PROBE_UNRESPONSIVE_MARK_DIR=${unresponsive_mark_dir})
vorlane_probe_test(NAME UnresponsiveMarkLivePingsOnMainThread STAGE live STATUS 1
  FINAL "FAIL UNRESPONSIVE-MARK-1 "
  FINAL_TAIL "displayAsleep=false legA: spawned=true trippedOnSuspend=true clearedOnResume=true maxHeartbeatGapSeconds=-?[0-9]+([.][0-9]+)? renderLoopNeverStalled=false fixtureEnded=true legB: markActive=true badgeKindRegistered=true ownRowVisibility=true relayRegistered=true legC: markInAttributes=true correctCorner=true badgeDrawn=true restImage=/[^ ,\"]*"
  PLANT responsiveness-pings-on-main-thread
  PATTERN "FAIL UNRESPONSIVE-MARK-1 displayAsleep=false legA: spawned=true trippedOnSuspend=(true|false) clearedOnResume=(true|false) maxHeartbeatGapSeconds=[0-9]+[.][0-9][0-9][0-9] renderLoopNeverStalled=false fixtureEnded=true ${unresponsive_mark_legB} ${unresponsive_mark_legC}"
  VARIABLES VORLANE_PROBE_UNRESPONSIVE_MARK= VORLANE_PROBE_UNRESPONSIVE_MARK_DIR=${unresponsive_mark_dir})
vorlane_probe_test(NAME UnresponsiveMarkDrawsNoBadges STAGE simulated STATUS 1
  FINAL "FAIL UNRESPONSIVE-MARK-1 "
  FINAL_TAIL "displayAsleep=false legA: spawned=true trippedOnSuspend=true clearedOnResume=true maxHeartbeatGapSeconds=-?[0-9]+([.][0-9]+)? renderLoopNeverStalled=true fixtureEnded=true legB: markActive=true badgeKindRegistered=true ownRowVisibility=true relayRegistered=true legC: markInAttributes=true correctCorner=true badgeDrawn=false restImage=/[^ ,\"]*"
  PLANT item-view-draws-no-badges
  PATTERN "FAIL UNRESPONSIVE-MARK-1 displayAsleep=false ${unresponsive_mark_legA} ${unresponsive_mark_legB} legC: markInAttributes=true correctCorner=true badgeDrawn=false restImage=${unresponsive_mark_dir}/unresponsive-mark-rest[.]png"
  VARIABLES VORLANE_PROBE_UNRESPONSIVE_MARK= VORLANE_PROBE_UNRESPONSIVE_MARK_DIR=${unresponsive_mark_dir}
  VORLANE_DESKTOP_STAGE=${unresponsive_mark_stage})
vorlane_probe_test(NAME UnresponsiveMarkSuspendReachesNothing STAGE simulated STATUS 1
  FINAL "FAIL UNRESPONSIVE-MARK-1 "
  FINAL_TAIL "displayAsleep=false legA: spawned=true trippedOnSuspend=false clearedOnResume=true maxHeartbeatGapSeconds=-?[0-9]+([.][0-9]+)? renderLoopNeverStalled=true fixtureEnded=true legB: markActive=true badgeKindRegistered=true ownRowVisibility=true relayRegistered=true legC: markInAttributes=true correctCorner=true badgeDrawn=true restImage=/[^ ,\"]*"
  PLANT suspend-reaches-nothing
  PATTERN "FAIL UNRESPONSIVE-MARK-1 displayAsleep=false legA: spawned=true trippedOnSuspend=false clearedOnResume=true maxHeartbeatGapSeconds=[0-9]+[.][0-9][0-9][0-9] renderLoopNeverStalled=(true|false) fixtureEnded=true ${unresponsive_mark_legB} ${unresponsive_mark_legC}"
  VARIABLES VORLANE_PROBE_UNRESPONSIVE_MARK= VORLANE_PROBE_UNRESPONSIVE_MARK_DIR=${unresponsive_mark_dir}
  VORLANE_DESKTOP_STAGE=${unresponsive_mark_stage})

# The storage split probe: three launches of a bar over one scratch store seeded with a
# configuration an older build wrote, identities planted and swept for in every file written, the
# two resets, and a damaged state file set aside byte for byte. With the current seed the
# pre-split criterion has nothing to measure (the seed carries no member an older build wrote):
# that run is counted with the unmeasured ones. Each planted fault fails the criterion it breaks:
# identities written into the configuration, a damaged state file written over in place, and the
# arrangement reset clearing the looks too.
vorlane_probe_test(NAME StorageSplit STAGE simulated STATUS 0 VARIANT pre-split-arrangement
  FINAL "OK STORAGE-SPLIT every measured criterion held"
  LINE "PROBE ac5-the-pre-split-configuration-carried-identity: OK (entries=4)"
  VARIABLES VORLANE_PROBE_STORAGE_SPLIT=)
vorlane_probe_test(NAME StorageSplitCurrentSeed STAGE simulated STATUS 0 PARTIAL
  FINAL "OK STORAGE-SPLIT every measured criterion held; unmeasured: ac5-the-pre-split-configuration-carried-identity[the seed carries no member an older build wrote]"
  LINE "PROBE ac5-the-pre-split-configuration-carried-identity: UNMEASURED (the seed carries no member an older build wrote)"
  VARIABLES VORLANE_PROBE_STORAGE_SPLIT=)
vorlane_probe_test(NAME StorageSplitStateInConfig STAGE simulated STATUS 1
  VARIANT pre-split-arrangement
  FINAL "FAIL STORAGE-SPLIT failed: ac4-no-other-file-the-app-writes-carries-identity, ac2-the-configuration-names-no-application-group-or-window"
  PLANT state-in-config
  LINE "PROBE ac4-no-other-file-the-app-writes-carries-identity: FAIL (walked=4 offenders=[\"config.vorlanepreset\"])"
  VARIABLES VORLANE_PROBE_STORAGE_SPLIT=)
vorlane_probe_test(NAME StorageSplitDamagedStateOverwritten STAGE simulated STATUS 1
  VARIANT pre-split-arrangement
  FINAL "FAIL STORAGE-SPLIT failed: ac7-the-damaged-file-is-preserved-byte-identical-under-a-renamed-copy"
  PLANT damaged-state-overwritten
  LINE "PROBE ac7-the-damaged-file-is-preserved-byte-identical-under-a-renamed-copy: FAIL (matches=[])"
  VARIABLES VORLANE_PROBE_STORAGE_SPLIT=)
vorlane_probe_test(NAME StorageSplitResetArrangementClearsLooks STAGE simulated STATUS 1
  VARIANT pre-split-arrangement
  FINAL "FAIL STORAGE-SPLIT failed: ac8-reset-arrangement-leaves-every-look-setting-and-render-override-untouched"
  PLANT reset-arrangement-clears-looks
  LINE "PROBE ac8-reset-arrangement-leaves-every-look-setting-and-render-override-untouched: FAIL (look before=44 after=44 looks before=1 after=0)"
  VARIABLES VORLANE_PROBE_STORAGE_SPLIT=)

# The package bounds probe: packages past each bound of the package reader, built in memory,
# offered to a bar over a scratch store, and the user's own configuration loose and packaged.
# Its planted faults let the reader walk past the entry count, read a file whole before its size
# is judged (the over-sized file's read count shows it) and keep a version of a refused file.
vorlane_probe_test(NAME PackageBounds STAGE simulated STATUS 0 TIMEOUT 240
  FINAL "OK PACKAGE-BOUNDS every criterion held"
  VARIABLES VORLANE_PROBE_PACKAGE_BOUNDS=)
vorlane_probe_test(NAME PackageBoundsReaderSkipsEntryCount STAGE simulated STATUS 1 TIMEOUT 240
  FINAL "FAIL PACKAGE-BOUNDS failed: over-the-entry-count-is-refused-by-its-own-name, over-the-entry-count-never-reached-a-review, over-the-entry-count-left-the-bar-where-it-was, over-the-entry-count-wrote-no-byte-anywhere, ac5-the-four-refusals-are-four-different-sentences, ac6-the-launch-restore-raises-the-same-refusal, ac6-the-damaged-store-check-names-the-same-bound"
  PLANT reader-skips-entry-count
  LINE "PROBE over-the-entry-count-is-refused-by-its-own-name: FAIL (imported(warnings=0))"
  VARIABLES VORLANE_PROBE_PACKAGE_BOUNDS=)
# The over-sized file's size is its random noise packed: more than the archive bound, read whole.
vorlane_probe_test(NAME PackageBoundsBytesReadWhole STAGE simulated STATUS 1 TIMEOUT 240
  FINAL "FAIL PACKAGE-BOUNDS failed: ac1-the-bytes-of-a-file-over-the-archive-bound-are-never-read"
  PLANT bytes-read-whole
  LINE "PROBE PACKAGE-BOUNDS FAILURES: ac1-the-bytes-of-a-file-over-the-archive-bound-are-never-read"
  PATTERN "PROBE ac1-the-bytes-of-a-file-over-the-archive-bound-are-never-read: FAIL [(]PresetRefusal[.]packageTooLarge[(]4[0-9]{6}[)] read=4[0-9]{6} bytes[)]"
  VARIABLES VORLANE_PROBE_PACKAGE_BOUNDS=)
vorlane_probe_test(NAME PackageBoundsRefusedImportMintsVersion STAGE simulated STATUS 1 TIMEOUT 240
  FINAL "FAIL PACKAGE-BOUNDS failed: over-the-total-expansion-wrote-no-byte-anywhere, over-the-entry-ratio-wrote-no-byte-anywhere, over-the-entry-count-wrote-no-byte-anywhere"
  PLANT refused-import-mints-version
  LINE "PROBE PACKAGE-BOUNDS FAILURES: over-the-total-expansion-wrote-no-byte-anywhere, over-the-entry-ratio-wrote-no-byte-anywhere, over-the-entry-count-wrote-no-byte-anywhere"
  PATTERN "PROBE over-the-entry-ratio-wrote-no-byte-anywhere: FAIL [(].*created: .*/History/[^ ]*-imported-[^ ]*[.]vorlanepreset.*[)]"
  VARIABLES VORLANE_PROBE_PACKAGE_BOUNDS=)

# The import review check over the seeded configuration: a review changes nothing and lists the
# declared parts under this computer's titles, a part this computer lacks in the author's words,
# a file of an unknown format is refused before any review, a confirmed load lands what its review
# said, a stopped one nothing, and no identity of the arrangement reaches the review or a file.
# The review's detail choice made through the General page's pop-up, and both detail levels
# drawn into the evidence folder.
set(VORLANE_IMPORT_REVIEW_EVIDENCE ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/import-review)
file(MAKE_DIRECTORY ${VORLANE_IMPORT_REVIEW_EVIDENCE})
vorlane_probe_test(NAME ImportReview STAGE simulated STATUS 0 TIMEOUT 300
  FINAL "OK IMPORT-REVIEW every criterion held"
  LINE "PROBE ac11-choosing-parts-and-their-values-through-the-shipped-control-takes: OK (titles=Parts / Parts and their values)"
  PATTERN "PROBE ac11-a-machine-that-never-opened-the-choice-opens-listing-parts: OK [(]detail=parts[)]"
  PATTERN "PROBE ac11-the-next-review-opens-with-each-parts-values-shown: OK [(]opened=([0-9]+) values=\\1 parts=[0-9]+[)]"
  PATTERN "PROBE ac11-the-choice-reaches-no-written-configuration-and-no-shared-file: OK"
  PATTERN "PROBE the-review-renders-listing-parts: OK"
  PATTERN "PROBE the-review-renders-listing-parts-and-their-values: OK"
  PATTERN "IMPORT REVIEW PICTURE ${VORLANE_IMPORT_REVIEW_EVIDENCE}/import-review-parts[.]png bytes=[1-9][0-9]*"
  PATTERN "IMPORT REVIEW PICTURE ${VORLANE_IMPORT_REVIEW_EVIDENCE}/import-review-values[.]png bytes=[1-9][0-9]*"
  VARIABLES VORLANE_PROBE_IMPORT_REVIEW= VORLANE_PROBE_IMAGE_DIR=${VORLANE_IMPORT_REVIEW_EVIDENCE})
# A review detail that opens listing every value on a machine that never chose.
vorlane_probe_test(NAME ImportReviewDetailDefaultsValues STAGE simulated STATUS 1 TIMEOUT 300
  FINAL "FAIL IMPORT-REVIEW failed: ac11-a-machine-that-never-opened-the-choice-opens-listing-parts"
  PLANT review-detail-defaults-values
  LINE "PROBE ac11-a-machine-that-never-opened-the-choice-opens-listing-parts: FAIL (detail=partsAndValues)"
  VARIABLES VORLANE_PROBE_IMPORT_REVIEW=)
# A review that keeps a version: the count after is one above the count before.
vorlane_probe_test(NAME ImportReviewMintsVersion STAGE simulated STATUS 1 TIMEOUT 300
  FINAL "FAIL IMPORT-REVIEW failed: ac1-the-retained-history-has-the-same-entry-count, ac8-the-retained-history-has-the-same-entry-count"
  PLANT review-mints-version
  LINE "FAIL IMPORT-REVIEW failed: ac1-the-retained-history-has-the-same-entry-count, ac8-the-retained-history-has-the-same-entry-count"
  PATTERN "PROBE ac1-the-retained-history-has-the-same-entry-count: FAIL [(]history=(0/1|1/2|2/3|3/4|4/5|5/6|6/7|7/8|8/9)[)]"
  VARIABLES VORLANE_PROBE_IMPORT_REVIEW=)
# The file of an unknown format reaches the person's review before its refusal.
vorlane_probe_test(NAME ImportReviewRefusedFileReviewed STAGE simulated STATUS 1 TIMEOUT 300
  FINAL "FAIL IMPORT-REVIEW failed: ac6-a-file-the-format-refuses-is-refused-by-name-and-reaches-no-review"
  PLANT refused-file-reaches-review
  LINE "PROBE ac6-a-file-the-format-refuses-is-refused-by-name-and-reaches-no-review: FAIL (outcome=unknownFormatVersion reviews=1)"
  VARIABLES VORLANE_PROBE_IMPORT_REVIEW=)
# A confirmed load leaves out the first value its review said would change: the icon size stays
# the seed's 40 instead of the different file's 44.
vorlane_probe_test(NAME ImportReviewDropsOneValue STAGE simulated STATUS 1 TIMEOUT 300
  FINAL "FAIL IMPORT-REVIEW failed: ac7-every-value-the-review-said-would-change-did-change-to-the-value-it-named, an-import-a-recipient-lets-run-lands-exactly-what-the-shipped-apply-lands"
  PLANT confirmed-import-drops-one-value
  LINE "PROBE ac7-every-value-the-review-said-would-change-did-change-to-the-value-it-named: FAIL (counted=4 wrong=icon-size landed 40 not 44)"
  VARIABLES VORLANE_PROBE_IMPORT_REVIEW=)
# A load stopped at the review goes on with the parts it offered: the bar, back on the whole
# file, takes the different file on.
vorlane_probe_test(NAME ImportReviewStoppedImportApplies STAGE simulated STATUS 1 TIMEOUT 300
  FINAL "FAIL IMPORT-REVIEW failed: ac8-a-stopped-import-reports-a-stop, ac8-the-live-bar-is-unchanged, ac8-the-retained-history-has-the-same-entry-count"
  PLANT stopped-import-applies
  LINE "PROBE ac8-a-stopped-import-reports-a-stop: FAIL (imported)"
  VARIABLES VORLANE_PROBE_IMPORT_REVIEW=)
# A restore that shows an alert on the way: the recorded panels answer it, so the run goes on and
# the restores and the whole run are seen opening a modal.
vorlane_probe_test(NAME ImportReviewRestoreRunsModal STAGE simulated STATUS 1 TIMEOUT 300
  FINAL "FAIL IMPORT-REVIEW failed: ac10-a-restore-and-a-recovered-restore-open-no-review, ac10-this-whole-run-opened-no-modal"
  PLANT restore-runs-modal
  LINE "FAIL IMPORT-REVIEW failed: ac10-a-restore-and-a-recovered-restore-open-no-review, ac10-this-whole-run-opened-no-modal"
  PATTERN "PROBE ac10-a-restore-and-a-recovered-restore-open-no-review: FAIL [(]imported applicationModal=false windowModal=0 shown=..alert..[)]"
  VARIABLES VORLANE_PROBE_IMPORT_REVIEW=)

# The file-words check: the three words an author types into the save panel's part offer reach
# the written file character for character, cleared or untouched fields write nothing of this
# build's own, the proposed file name follows the typed name and a rename moves the file name
# alone; the save moves neither the stored configuration nor the retained versions, and the load
# door's review shows the words a file carries at both detail levels, a file with none as the
# three empty-word lines. It runs over the shared seed and over a seed carrying the
# key-combination settings. An exporter that trims the words writes the tab and the padding away;
# a review that fills empty words with this build's own shows them in their place; an image
# folder among the files a store reads is refused before anything is written.
vorlane_probe_test(NAME FileWords STAGE simulated STATUS 0
  FINAL "OK FILE-WORDS every criterion held"
  LINE "PROBE ac11-the-file-this-author-writes-next-carries-their-own-three-and-never-the-senders: OK"
  PATTERN "PROBE ac3-the-file-carries-the-three-words-character-for-character: OK"
  PATTERN "AC12 SWEEP over group:app: group:usergroup: window: : after-identity[.]vorlanepreset=0 config[.]vorlanepreset=0"
  PATTERN "AC14 PRESETS ROWS [(]8[)]: Active preset [|] Save.*"
  PATTERN "AC1 FIELDS OPEN WITH: \"Bar settings\" [|] \"\" [|] \"\""
  VARIABLES VORLANE_PROBE_FILE_WORDS=)
vorlane_probe_test(NAME FileWordsKeyBindingSeed STAGE simulated STATUS 0 VARIANT settings-redo-bound
  FINAL "OK FILE-WORDS every criterion held"
  LINE "PROBE ac6-no-word-the-author-typed-appears-anywhere-under-the-store-root: OK"
  VARIABLES VORLANE_PROBE_FILE_WORDS=)
vorlane_probe_test(NAME FileWordsExportTrims STAGE simulated STATUS 1
  FINAL "FAIL FILE-WORDS failed: ac3-the-file-carries-the-three-words-character-for-character, ac7-the-review-carries-the-three-words-the-file-carries"
  PLANT export-trims-author-words
  LINE "PROBE ac3-the-file-carries-the-three-words-character-for-character: FAIL"
  VARIABLES VORLANE_PROBE_FILE_WORDS=)
vorlane_probe_test(NAME FileWordsReviewShowsOwnWords STAGE simulated STATUS 1
  FINAL "FAIL FILE-WORDS failed: ac8-the-review-says-the-file-names-nothing-nobody-and-describes-nothing, ac8-this-machines-own-three-words-appear-nowhere-in-their-place, ac9-none-of-the-three-is-shown-blank-and-the-file-is-never-refused"
  PLANT review-shows-own-words-for-empty-ones
  LINE "PROBE ac8-this-machines-own-three-words-appear-nowhere-in-their-place: FAIL"
  VARIABLES VORLANE_PROBE_FILE_WORDS=)
vorlane_probe_test(NAME FileWordsImportKeepsWords STAGE simulated STATUS 1
  FINAL "FAIL FILE-WORDS failed: ac11-the-stored-configurations-own-words-are-the-same-before-and-after, ac11-the-file-this-author-writes-next-carries-their-own-three-and-never-the-senders, ac12-no-identity-bearing-token-reaches-the-stored-configuration-or-the-file-saved-next"
  PLANT import-keeps-the-files-words
  LINE "PROBE ac11-the-file-this-author-writes-next-carries-their-own-three-and-never-the-senders: FAIL"
  VARIABLES VORLANE_PROBE_FILE_WORDS=)
vorlane_probe_test(NAME FileWordsImages STAGE simulated STATUS 0
  FINAL "OK FILE-WORDS every criterion held"
  LINE "PROBE the-review-renders-a-file-written-before-this-row: OK"
  PATTERN "AC12 FILES LEFT FOR AN OUTSIDE SWEEP IN /.*/file-words-images"
  VARIABLES VORLANE_PROBE_FILE_WORDS= VORLANE_PROBE_IMAGE_DIR=@STORE@/../file-words-images)
vorlane_probe_test(NAME FileWordsImageFolderInStore STAGE simulated STATUS 2
  FINAL "PROBE file-words: UNMEASURED ("
  FINAL_TAIL "VORLANE_PROBE_IMAGE_DIR is \"/[^ ,\"]*\", which is, holds or lies inside \"/[^ ,\"]*\", where stored files live[)]"
  VARIABLES VORLANE_PROBE_FILE_WORDS= VORLANE_PROBE_IMAGE_DIR=@STORE@/evidence)

# The partial-load check over a fixture bar of its own: files of every part, of every part but
# the chrome's, of half the parts and of moved chrome values, loaded part by part through the
# load door, with the bar reset between loads. Each planted fault fails the criterion that names
# it: the door keeping a part the user unchecked, keeping nothing still saving the file, the
# export writing identities into a bag, and a history preview that applies nothing.
vorlane_probe_test(NAME PartialImport STAGE simulated STATUS 0 PARTIAL TIMEOUT 240
  FINAL "OK PARTIAL-IMPORT every criterion held"
  LINE "PROBE ac1-every-value-under-the-deselected-part-holds-what-the-bar-held: OK (moved=)"
  VARIABLES VORLANE_PROBE_PARTIAL_IMPORT=)
# The same over the behaviour-rich variant, whose chrome members all stand away from the shipped
# ones and whose configuration holds bags of several extensions.
vorlane_probe_test(NAME PartialImportBehaviourRich STAGE simulated STATUS 0 PARTIAL TIMEOUT 240
  VARIANT behaviour-rich
  FINAL "OK PARTIAL-IMPORT every criterion held"
  LINE "PROBE ac2-and-none-of-them-holds-what-the-app-ships: OK (held=8 of 8)"
  VARIABLES VORLANE_PROBE_PARTIAL_IMPORT=)
vorlane_probe_test(NAME PartialImportKeepsUncheckedParts STAGE simulated STATUS 1 TIMEOUT 240
  FINAL "FAIL PARTIAL-IMPORT failed: ac1-every-value-under-the-deselected-part-holds-what-the-bar-held, ac5-a-value-the-recipient-set-survives-a-deselection-as-their-own"
  PLANT shared-import-keeps-left-out-part
  LINE "PROBE ac1-every-value-under-the-deselected-part-holds-what-the-bar-held: FAIL (moved=edge-inset 0->6)"
  VARIABLES VORLANE_PROBE_PARTIAL_IMPORT=)
vorlane_probe_test(NAME PartialImportKeptNothingSavesTheFile STAGE simulated STATUS 1 TIMEOUT 240
  FINAL "FAIL PARTIAL-IMPORT failed: ac7-the-stored-configuration-is-byte-identical"
  PLANT import-kept-nothing-saves-the-file
  LINE "PROBE ac7-the-stored-configuration-is-byte-identical: FAIL"
  VARIABLES VORLANE_PROBE_PARTIAL_IMPORT=)
# Each of the four files the run saves carries the four identities the fault copies: the group's
# token, its two members and the pinned identity.
vorlane_probe_test(NAME PartialImportExportCopiesIdentities STAGE simulated STATUS 1 TIMEOUT 240
  FINAL "FAIL PARTIAL-IMPORT failed: ac9-no-identity-token-reaches-a-written-configuration-or-preset-file"
  PLANT export-copies-identities-into-a-bag
  LINE "PROBE ac9-no-identity-token-reaches-a-written-configuration-or-preset-file: FAIL (hits=16)"
  VARIABLES VORLANE_PROBE_PARTIAL_IMPORT=)
vorlane_probe_test(NAME PartialImportPreviewAppliesNothing STAGE simulated STATUS 1 TIMEOUT 240
  FINAL "FAIL PARTIAL-IMPORT failed: ac10-a-history-preview-a-commit-and-a-revert-each-apply-their-whole-entry"
  PLANT history-preview-applies-nothing
  LINE "PROBE ac10-a-history-preview-a-commit-and-a-revert-each-apply-their-whole-entry: FAIL"
  VARIABLES VORLANE_PROBE_PARTIAL_IMPORT=)
# The unknown-part check over a fixture bar of its own: two settings panes minted for the run are
# loaded, a file carrying the first one's part is saved while its pop-up holds the sender's value,
# the recipient's value is written and the panes are withdrawn; the file is then loaded through
# the load door, which must apply it and leave the withdrawn bag at the recipient's value, neither
# the sender's nor the one the row ships with, in the bar and in the stored configuration. Its
# review line is the pane's title and the not-here note; the same file without the part, loaded
# from the same restored configuration, stores the same bytes. Afterwards the launch load and the
# history's three verbs still apply, nothing modal stood, no identity of the planted group (its
# token and two members) reaches a file or a review line, the Presets section keeps its eight
# rows, and both reviews draw.
vorlane_probe_test(NAME UnknownPart STAGE simulated STATUS 0 TIMEOUT 180
  FINAL "PROBE unknown-part: OK"
  LINE "AC1 LINE: Stranger: this computer does not have it, so nothing under it will be applied"
  PATTERN "^IDENTITY: ([3-9]|[1-9][0-9]+) live tokens, kind k[0-9a-f-]+:$"
  PATTERN "^PROBE ac1-every-word-comes-from-the-one-authority: OK$"
  PATTERN "^PROBE ac2-the-recipients-value-is-what-it-was: OK [(]after=kept[)]$"
  PATTERN "^PROBE ac3-the-same-file-without-it-lands-the-same-configuration: OK [(]with=([1-9][0-9]*) without=\\1[)]$"
  PATTERN "^PROBE ac3-both-loads-applied: OK$"
  PATTERN "^AC4 ROWS: .\"Second stranger: this computer does not have it, so nothing under it will be applied\", \"Stranger: this computer does not have it, so nothing under it will be applied\".$"
  PATTERN "^PROBE ac4-the-stored-configuration-is-byte-identical: OK [(]([1-9][0-9]*)/\\1[)]$"
  PATTERN "^PROBE ac4-the-retained-history-has-the-same-entry-count: OK [(]([0-9]+)/\\1[)]$"
  PATTERN "^AC4 NOTICE: Nothing was loaded / This computer has none of the parts the file carries, so nothing was loaded. Nothing on your bar changed.$"
  PATTERN "^PROBE ac4-it-names-the-reason-it-applied-nothing: OK [(][a-zA-Z]+[)]$"
  PATTERN "^PROBE ac4-the-words-come-from-the-one-authority: OK$"
  PATTERN "^AC5 OUTCOMES: .[(]key: \"all-unknown\", value: \"the load applies nothing at all\"[)], [(]key: \"with-stranger\", value: \"false\"[)], [(]key: \"without-stranger\", value: \"false\"[)].$"
  PATTERN "^PROBE ac5-the-outcome-does-not-depend-on-the-mix: OK .*$"
  PATTERN "^PROBE ac6-the-three-history-verbs-ran: OK [(]verbs=3 preview=true revert=true commit=true[)]$"
  PATTERN "^AC7 COUNTS: .[(]key: \"all-unknown[.]vorlanepreset\", value: 0[)], [(]key: \"config[.]vorlanepreset\", value: 0[)], [(]key: \"restore[.]vorlanepreset\", value: 0[)], [(]key: \"the review\", value: 0[)], [(]key: \"with-stranger[.]vorlanepreset\", value: 0[)], [(]key: \"without-stranger[.]vorlanepreset\", value: 0[)].$"
  PATTERN "^PROBE ac8-this-row-added-no-settings-row: OK [(]rows=8 shipped=8[)]$"
  PATTERN "^IMAGE all-unknown-review: /.*/all-unknown-review[.]png [1-9][0-9]*x[1-9][0-9]*$"
  VARIABLES VORLANE_PROBE_UNKNOWN_PART=)
vorlane_probe_test(NAME UnknownPartPanesStayAfterWithdrawal STAGE simulated STATUS 1 TIMEOUT 180
  FINAL "PROBE unknown-part: FAIL (the minted panes did not withdraw)"
  PLANT deactivate-leaves-every-contribution
  LINE "PROBE unknown-part: FAIL (the minted panes did not withdraw)"
  VARIABLES VORLANE_PROBE_UNKNOWN_PART=)
vorlane_probe_test(NAME UnknownPartImportAppliesTheBag STAGE simulated STATUS 1 TIMEOUT 180
  FINAL "PROBE unknown-part: FAIL (ac2-the-recipients-value-is-what-it-was, ac2-it-is-not-the-senders-value, ac2-no-value-the-sender-carried-under-that-part-is-in-the-stored-configuration, ac3-the-same-file-without-it-lands-the-same-configuration, ac5-no-file-lays-the-senders-value-over-the-recipients, ac5-the-outcome-does-not-depend-on-the-mix)"
  PLANT import-applies-a-bag-not-here
  LINE "PROBE ac2-the-recipients-value-is-what-it-was: FAIL (after=sent)"
  PATTERN "^AC5 OUTCOMES: .*[(]key: \"with-stranger\", value: \"true\"[)].*$"
  PATTERN "^PROBE ac5-no-file-lays-the-senders-value-over-the-recipients: FAIL .*$"
  VARIABLES VORLANE_PROBE_UNKNOWN_PART=)
# A file of only parts this computer lacks keeps nothing; a load that saved anyway rewrites the
# stored configuration.
vorlane_probe_test(NAME UnknownPartKeptNothingSaves STAGE simulated STATUS 1 TIMEOUT 180
  FINAL "PROBE unknown-part: FAIL (ac4-the-stored-configuration-is-byte-identical)"
  PLANT import-kept-nothing-saves-the-file
  PATTERN "^PROBE ac4-the-stored-configuration-is-byte-identical: FAIL [(][0-9]+/[0-9]+[)]$"
  VARIABLES VORLANE_PROBE_UNKNOWN_PART=)

# The settings, keymap and appearance checks, continued. The sidebar pill check: every row of the
# inert bar's settings sidebar drawn before and after it is selected; the pill runs 8 points
# beyond the label on each side, so no label reaches past its pill and every row without a
# disclosure arrow has equal room within 3 points. With the pill grown 14 points on its right,
# rows are unequal; with no pill drawn, selecting a row changes only its text's color, which
# runs inside the label's advance, so no label is enclosed.
set(VORLANE_SIDEBAR_PILL_EVIDENCE ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/sidebar-pill)
file(MAKE_DIRECTORY ${VORLANE_SIDEBAR_PILL_EVIDENCE})
vorlane_probe_test(NAME SidebarPill STAGE simulated STATUS 0
  FINAL "SIDEBAR PILL PROBE: OK"
  LINE "PROBE sidebar-pill-paddings-equal: OK (unequalPadding=0)"
  PATTERN "SIDEBAR PILL PROBE: rows=[1-9][0-9]* narrowerThanLabel=0 unequalPadding=0 leftPadUnmeasured=[0-9]+"
  PATTERN "IMAGE: .*/sidebar-size-and-spacing-selected[.]png"
  VARIABLES VORLANE_PROBE_SIDEBAR_PILL= VORLANE_PROBE_SIDEBAR_PILL_DIR=${VORLANE_SIDEBAR_PILL_EVIDENCE})
vorlane_probe_test(NAME SidebarPillUneven STAGE simulated STATUS 1
  FINAL "SIDEBAR PILL PROBE: FAIL"
  PLANT sidebar-pill-uneven
  LINE "SIDEBAR PILL PROBE: FAIL"
  PATTERN "PROBE sidebar-pill-paddings-equal: FAIL [(]unequalPadding=[1-9][0-9]*[)]"
  PATTERN "ROW: .* leftPad=8 rightPad=1[34] equal=false .route=QWidget-render-raw."
  VARIABLES VORLANE_PROBE_SIDEBAR_PILL=)
vorlane_probe_test(NAME SidebarPillMissing STAGE simulated STATUS 1
  FINAL "SIDEBAR PILL PROBE: FAIL"
  PLANT sidebar-pill-missing
  LINE "SIDEBAR PILL PROBE: FAIL"
  PATTERN "PROBE sidebar-pill-encloses-label: FAIL [(]narrowerThanLabel=[1-9][0-9]*[)]"
  VARIABLES VORLANE_PROBE_SIDEBAR_PILL=)

# The shortcut capture check: a started fixture bar, its settings window off screen; Open
# Settings' recorder on the Shortcuts page takes Control-Alt-Tab, which the live keymap then runs
# as Open Settings, the group step keeping its shipped default; four pictures of the window go to
# its folder. With the Tab key taken for one of no name the recording never ends and the
# combination fires nothing.
set(VORLANE_SHORTCUT_CAPTURE_EVIDENCE ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/shortcut-capture)
file(MAKE_DIRECTORY ${VORLANE_SHORTCUT_CAPTURE_EVIDENCE})
vorlane_probe_test(NAME ShortcutCapture STAGE simulated STATUS 0
  FINAL "OK SHORTCUT-CAPTURE wrote 5 rows; a captured combo fires through the real keymap; the developer's real config.vorlanepreset is untouched"
  LINE "PROBE shortcut-capture-captured-combination-fires: OK (combo=control+option+tab pressed=true)"
  PATTERN "PROBE shortcut-capture-shipped-default-still-fires: OK [(]command=app[.]vorlane[.]group[.]next default=.+[)]"
  PATTERN "PROBE developer-files-untouched: OK"
  PATTERN "IMAGE: .*/shortcuts-captured[.]png"
  VARIABLES VORLANE_PROBE_SHORTCUT_CAPTURE= VORLANE_PROBE_SHORTCUT_CAPTURE_DIR=${VORLANE_SHORTCUT_CAPTURE_EVIDENCE})
vorlane_probe_test(NAME ShortcutCaptureTabNotNameable STAGE simulated STATUS 1
  FINAL "FAIL SHORTCUT-CAPTURE capturedFires=false defaultStillFires=true through the real configKeymap()"
  PLANT tab-key-not-nameable
  LINE "PROBE shortcut-capture-captured-combination-fires: FAIL (combo=control+option+tab pressed=true)"
  VARIABLES VORLANE_PROBE_SHORTCUT_CAPTURE=)

# The shortcut collision caption check: a started fixture bar, its settings window off screen;
# the second command's recorder takes Open Settings' shipped default, and both controls caption
# the other command ("Also bound to " and its label) while no other control does; Control-Alt-Tab
# clears both; written back through the settings, the contested combination fires nothing while
# the third command's default fires it. With the change never announced to the other recorders,
# Open Settings' control does not caption the clash; the second click on the recorder opens the
# page again, whose controls read the clash afresh, so after the change that ends it Open
# Settings' control, never told, still captions it.
set(VORLANE_SHORTCUT_COLLISION_EVIDENCE
  ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/shortcut-collision)
file(MAKE_DIRECTORY ${VORLANE_SHORTCUT_COLLISION_EVIDENCE})
vorlane_probe_test(NAME ShortcutCollision STAGE simulated STATUS 0
  FINAL "OK SHORTCUT-COLLISION noneCaptioned=true firstNamesSecond=true secondNamesFirst=true othersStillClear=true resolvedBothClear=true contestedFiresNothing=true untouched=true"
  LINE "PROBE collision-both-sides-name-the-other: OK (contested=option+shift+command+return shown=app.vorlane.bar.settings: Also bound to Next window in the group. | app.vorlane.group.next: Also bound to Open Settings.)"
  PATTERN "IMAGE: .*/shortcuts-collision[.]png"
  VARIABLES VORLANE_PROBE_SHORTCUT_COLLISION= VORLANE_PROBE_SHORTCUT_COLLISION_DIR=${VORLANE_SHORTCUT_COLLISION_EVIDENCE})
vorlane_probe_test(NAME ShortcutCollisionUnannounced STAGE simulated STATUS 1
  FINAL "FAIL SHORTCUT-COLLISION noneCaptioned=true firstNamesSecond=false secondNamesFirst=true othersStillClear=true resolvedBothClear=false contestedFiresNothing=true untouched=true"
  PLANT shortcut-bindings-change-unposted
  LINE "FAIL SHORTCUT-COLLISION noneCaptioned=true firstNamesSecond=false secondNamesFirst=true othersStillClear=true resolvedBothClear=false contestedFiresNothing=true untouched=true"
  VARIABLES VORLANE_PROBE_SHORTCUT_COLLISION=)

# The terminal commit fit check: 300 windows of 300 owners squeeze a plain item's cell more than a
# point below half the seed's item size, and its icon leaf stays within the cell. With the leaf
# keeping its full-scale size, it overflows the cell.
file(READ ${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/Probes/store/config.vorlanepreset
  terminal_fit_seed)
string(JSON terminal_fit_item_size GET "${terminal_fit_seed}" config chrome itemSize)
string(REGEX REPLACE "[.]0*$" "" terminal_fit_whole "${terminal_fit_item_size}")
math(EXPR terminal_fit_half "${terminal_fit_whole} / 2")
math(EXPR terminal_fit_odd "${terminal_fit_whole} % 2")
if(terminal_fit_odd)
  set(terminal_fit_floor "${terminal_fit_half}.5")
else()
  set(terminal_fit_floor "${terminal_fit_half}.0")
endif()
vorlane_probe_test(NAME TerminalCommitFit STAGE simulated STATUS 0
  FINAL "OK TERMINAL-COMMIT-FIT-1 floorIconSide=${terminal_fit_floor} cellMain="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)? leafMain=-?[0-9]+([.][0-9]+)? terminalEngaged=true leafFitsCell=true"
  PATTERN "OK TERMINAL-COMMIT-FIT-1 floorIconSide=${terminal_fit_floor} cellMain=[0-9.e+-]+ leafMain=[0-9.e+-]+ terminalEngaged=true leafFitsCell=true"
  PATTERN "PROBE leaf-fits-cell: OK"
  VARIABLES VORLANE_PROBE_TERMINAL_COMMIT_FIT=)
vorlane_probe_test(NAME TerminalCommitFitLeafKeepsItsSize STAGE simulated STATUS 1
  FINAL "FAIL TERMINAL-COMMIT-FIT-1 floorIconSide=${terminal_fit_floor} cellMain="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)? leafMain=-?[0-9]+([.][0-9]+)? terminalEngaged=true leafFitsCell=false"
  PLANT squeezed-leaf-keeps-its-size
  PATTERN "FAIL TERMINAL-COMMIT-FIT-1 .* terminalEngaged=true leafFitsCell=false"
  LINE "PROBE leaf-fits-cell: FAIL"
  VARIABLES VORLANE_PROBE_TERMINAL_COMMIT_FIT=)

# The solid canvas live color check: on the inert bar, the materials settings naming the solid
# form and a color make the bar wear a canvas page whose body reads that color back (0.85, 0.2,
# 0.6 as rgb(217, 51, 153)); a second color (0.15, 0.55, 0.9: rgb(38, 140, 230)) reaches the same
# page; a pinned solid (0.4, 0.9, 0.1: rgb(102, 230, 26)) draws its own. With every apply building
# the surface anew, the page first worn is no longer the one installed after the second color.
vorlane_probe_test(NAME SolidCanvasLiveColor STAGE simulated STATUS 0
  FINAL "PROBE SOLID-CANVAS-LIVE-COLOR: OK"
  LINE "PROBE leg-c-a-second-colour-reaches-the-same-surface-with-no-rebuild: OK (sameInstance=true read=rgb(38, 140, 230) expected=rgb(38, 140, 230))"
  PATTERN "PROBE leg-b-the-pages-own-body-background-matches-the-rows-colour: OK [(]read=rgb[(]217, 51, 153[)] expected=rgb[(]217, 51, 153[)][)]"
  PATTERN "PROBE leg-d-a-legacy-solid-pin-still-draws-its-own-colour: OK [(]webView=true read=rgb[(]102, 230, 26[)] expected=rgb[(]102, 230, 26[)][)]"
  VARIABLES VORLANE_PROBE_SOLID_CANVAS_LIVE_COLOR=)
vorlane_probe_test(NAME SolidCanvasLiveColorRebuilt STAGE simulated STATUS 1
  FINAL "PROBE SOLID-CANVAS-LIVE-COLOR: FAIL"
  PLANT material-apply-rebuilds-surface
  LINE "PROBE SOLID-CANVAS-LIVE-COLOR: FAIL"
  PATTERN "PROBE leg-c-a-second-colour-reaches-the-same-surface-with-no-rebuild: FAIL [(]sameInstance=false read=.* expected=rgb[(]38, 140, 230[)][)]"
  VARIABLES VORLANE_PROBE_SOLID_CANVAS_LIVE_COLOR=)
# With an evidence folder it also opens the bar's settings window on its Background page and
# writes each color (rgb(217, 51, 153), then rgb(38, 140, 230)) before a picture of it: where the
# two pictures differ (the well's shaded face), each one's mean color must lie nearer its own
# color than the other's. With the well showing the row's default whatever is stored, the two
# pictures are the same.
set(solid_canvas_evidence ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/solid-canvas-live-color)
file(MAKE_DIRECTORY ${solid_canvas_evidence})
# The planted run's pictures apart, since the lane runs entries side by side.
set(solid_canvas_planted_evidence ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/solid-canvas-live-color-planted)
file(MAKE_DIRECTORY ${solid_canvas_planted_evidence})
vorlane_probe_test(NAME SolidCanvasLiveColorRowImages STAGE simulated STATUS 0
  FINAL "PROBE SOLID-CANVAS-LIVE-COLOR: OK"
  LINE "PROBE leg-e-the-color-row-images-were-written: OK (folder=${solid_canvas_evidence})"
  PATTERN "PROBE leg-e-each-color-row-image-shows-its-own-color: OK [(]differing=[0-9]+ a=[(][0-9]+,[0-9]+,[0-9]+[)] b=[(][0-9]+,[0-9]+,[0-9]+[)][)]"
  VARIABLES VORLANE_PROBE_SOLID_CANVAS_LIVE_COLOR= VORLANE_PROBE_SOLID_CANVAS_LIVE_COLOR_DIR=${solid_canvas_evidence})
vorlane_probe_test(NAME SolidCanvasLiveColorRowWellShowsDefault STAGE simulated STATUS 1
  FINAL "PROBE SOLID-CANVAS-LIVE-COLOR: FAIL"
  PLANT settings-color-well-shows-default
  LINE "PROBE leg-e-each-color-row-image-shows-its-own-color: FAIL (differing=0 a=(0,0,0) b=(0,0,0))"
  VARIABLES VORLANE_PROBE_SOLID_CANVAS_LIVE_COLOR=1 VORLANE_PROBE_SOLID_CANVAS_LIVE_COLOR_DIR=${solid_canvas_planted_evidence})
# The Storage row check: a picked 6 by 6 PNG is adopted, then a solid color pinned; the adopted
# file is no stranded download, so the row reads "Nothing to reclaim.". With the sweep counting
# the adopted file as stranded, the row offers it for reclaiming.
vorlane_probe_test(NAME StorageRow STAGE simulated STATUS 0
  FINAL "OK STORAGE-ROW-UNUSED-ADOPTED ac6-with-adopted-media-not-drawn-the-storage-row-reads-nothing-to-reclaim: status=nothingToReclaim line=\"Nothing to reclaim.\" image="
  FINAL_TAIL "/[^ ,\"]*"
  LINE "PROBE storage-row-sweep-finds-nothing-to-reclaim: OK (kind=nothingToReclaim)"
  PATTERN "PROBE storage-row-control-shows-nothing-to-reclaim: OK [(]labels=.*\"Nothing to reclaim[.]\".*[)]"
  VARIABLES VORLANE_PROBE_STORAGE_ROW=)
vorlane_probe_test(NAME StorageRowSweepCountsAdopted STAGE simulated STATUS 1
  FINAL "FAIL STORAGE-ROW-UNUSED-ADOPTED failed: status=reclaimable(count: "
  FINAL_TAIL "-?[0-9]+([.][0-9]+)?, byteCount: -?[0-9]+([.][0-9]+)?[)] line=\"-?[0-9]+([.][0-9]+)? file [(]-?[0-9]+([.][0-9]+)? bytes[)] left over from an interrupted download can be removed[.]\" rowShowsNothingToReclaim=false imageWritten=true"
  PLANT sweep-counts-adopted-media
  LINE "PROBE storage-row-sweep-finds-nothing-to-reclaim: FAIL (kind=reclaimable)"
  PATTERN "FAIL STORAGE-ROW-UNUSED-ADOPTED failed: status=reclaimable.* line=\"[0-9]+ files? [^\"]+\" rowShowsNothingToReclaim=false imageWritten=true"
  VARIABLES VORLANE_PROBE_STORAGE_ROW=)

# The live settings search check: a settings window over the eight built-ins' model on the screen,
# "size" typed into its search, and real clicks on its result rows, from the first result to the
# first of another destination and back, each landing on its page with its control in view and
# the sidebar on its entry. On the X server the clicks are posted through XTEST and the window is
# captured after each; simulated, the window system's own press reaches the window. Without the
# on-screen allowance it refuses with status 2: real clicks land wherever the pointer is. With
# the result list opening nothing on a click's release, the second click opens nothing.
set(VORLANE_SEARCH_LIVE_EVIDENCE ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/search-live)
file(MAKE_DIRECTORY ${VORLANE_SEARCH_LIVE_EVIDENCE})
set(search_live_refusal "UNMEASURED SETTINGS-SEARCH-LIVE unmeasured=every-leg reason=real clicks are posted at screen coordinates into an activated window set VORLANE_PROBE_ALLOW_ONSCREEN=1 to run it on a physical display")
vorlane_probe_test(NAME SettingsSearchLiveOnX11 STAGE live STATUS 0 MEASURED
  FINAL "SETTINGS SEARCH LIVE PROBE: OK"
  LINE "PROBE live-click-3-landed: OK (rendered=true visible=true sidebar=true)"
  PATTERN "PROBE live-click-2-landed: OK [(]rendered=true visible=true sidebar=true[)]"
    "LIVE: click row=0 at screen=[(][0-9]+,[0-9]+[)] key=true route=xtest posted=true selection .*"
    "IMAGE: .*/live-click-2[.]png"
  VARIABLES VORLANE_PROBE_SEARCH_LIVE= VORLANE_PROBE_ALLOW_ONSCREEN=1
    VORLANE_PROBE_SEARCH_LIVE_DIR=${VORLANE_SEARCH_LIVE_EVIDENCE})
vorlane_probe_test(NAME SettingsSearchLive STAGE simulated STATUS 0
  FINAL "SETTINGS SEARCH LIVE PROBE: OK"
  LINE "PROBE live-click-3-landed: OK (rendered=true visible=true sidebar=true)"
  PATTERN "PROBE live-click-2-landed: OK [(]rendered=true visible=true sidebar=true[)]"
    "LIVE: click row=0 at screen=.* route=window-system posted=true selection .*"
  VARIABLES VORLANE_PROBE_SEARCH_LIVE= VORLANE_PROBE_ALLOW_ONSCREEN=1)
vorlane_probe_test(NAME SettingsSearchLiveRefusedOffscreen STAGE simulated STATUS 2
  FINAL "${search_live_refusal}"
  VARIABLES VORLANE_PROBE_SEARCH_LIVE= VORLANE_PROBE_SEARCH_LIVE_DIR=${VORLANE_SEARCH_LIVE_EVIDENCE})
vorlane_probe_test(NAME SettingsSearchLiveIgnoresRelease STAGE live STATUS 1
  FINAL "SETTINGS SEARCH LIVE PROBE: FAIL"
  FINAL_TAIL " [(]-?[0-9]+([.][0-9]+)?[)]"
  PLANT search-results-ignore-release
  LINE "PROBE live-click-2-landed: FAIL (rendered=false visible=false sidebar=false)"
  PATTERN "LIVE FAIL: row [1-9][0-9]* did not open its destination"
  VARIABLES VORLANE_PROBE_SEARCH_LIVE= VORLANE_PROBE_ALLOW_ONSCREEN=1)
vorlane_probe_test(NAME SettingsSearchLiveIgnoresReleaseSimulated STAGE simulated STATUS 1
  FINAL "SETTINGS SEARCH LIVE PROBE: FAIL"
  FINAL_TAIL " [(]-?[0-9]+([.][0-9]+)?[)]"
  PLANT search-results-ignore-release
  LINE "PROBE live-click-2-landed: FAIL (rendered=false visible=false sidebar=false)"
  PATTERN "LIVE FAIL: row [1-9][0-9]* did not open its destination"
  VARIABLES VORLANE_PROBE_SEARCH_LIVE= VORLANE_PROBE_ALLOW_ONSCREEN=1)

# The transport window reach check, started before the bar is built: a fresh Fixture Player opens
# its two loops of one request in two windows; neither window nor any of its children offers a
# transport action of its own; raising each tells their numbers apart; the Playback menu is found
# through the application menu switch and its first row pressed, which pauses the raised (main)
# window alone, so its captures stop changing while the other's go on. With the window manager's
# first window of an application offering a play-pause action, the window leg fails. Without the
# accessibility bus the menu cannot be read: that leg is unmeasured while the windows' own leg,
# which the window manager answers, is still measured.
vorlane_probe_test(NAME TransportWindowReachLive STAGE live STATUS 0 MEASURED
  FINAL "OK TRANSPORT-WINDOW-REACH every driven leg held; unmeasured: "
  LINE "PROBE FACT per-window-ax-actions: [\"AXRaise\"]"
  PATTERN "PROBE ac3-per-window-ax-element-carries-a-transport-action: OK [(]actions=.\"AXRaise\". [(]FAIL here would mean one WAS found. this probe expects none[)][)]"
  PATTERN "PROBE FACT playback-row-pressed: Pause"
  PATTERN "PROBE FACT playback-row-after-press: Play"
  PATTERN "PROBE FACT motion: raisedFirst=A pressed=true A[(]before=true after=false[)] B[(]before=true after=true[)]"
  PATTERN "PROBE ac1-the-press-and-both-windows-measurements-are-legible: OK [(]A changed=true B changed=false [(]this leg reports the measurement, not a reachability assertion[)][)]"
  VARIABLES VORLANE_PROBE_TRANSPORT_WINDOW_REACH=)
vorlane_probe_test(NAME TransportWindowReachLiveWindowOffersPlayPause STAGE live STATUS 1
  FINAL "FAIL TRANSPORT-WINDOW-REACH failed: ac3-per-window-ax-element-carries-a-transport-action"
  PLANT window-offers-play-pause
  LINE "FAIL TRANSPORT-WINDOW-REACH failed: ac3-per-window-ax-element-carries-a-transport-action"
  PATTERN "PROBE ac3-per-window-ax-element-carries-a-transport-action: FAIL [(]actions=.\"AXRaise\", \"play-pause\". [(]FAIL here would mean one WAS found. this probe expects none[)][)]"
  VARIABLES VORLANE_PROBE_TRANSPORT_WINDOW_REACH=)
vorlane_probe_test(NAME TransportWindowReachLiveWithoutAccessibilityBus STAGE live STATUS 0 PARTIAL
  FINAL "OK TRANSPORT-WINDOW-REACH every driven leg held; unmeasured: ac2-application-menu-bar-switch-reach"
  LINE "PROBE ac2-application-menu-bar-switch-reach: UNMEASURED (no Playback menu found on Fixture Player's menu bar)"
  PATTERN "PROBE ac3-per-window-ax-element-carries-a-transport-action: OK .*"
  VARIABLES VORLANE_PROBE_TRANSPORT_WINDOW_REACH= AT_SPI_BUS_ADDRESS=unix:path=/nonexistent/vorlane-no-accessibility-bus)

# The volume hold check, started before the bar is built, over a disk image of its own (a folder
# of its scratch folder attached at a fresh mount point beside it): the attached volume shows as
# "volume:<mount point>"; dropped on the trash it is unmounted, its item leaves and its payload
# survives; with a file on it held open the eject is refused "target is busy", the item stays and
# the status menu's notice says why; neither stored file carries a volume; the source's setting
# hides and shows the item; and no source file of the program names a mounting call. Opening the
# volume in Files is never done here, so the pass lists it unmeasured. Planted: the trash's eject
# counting as done without unmounting (the check detaches the image itself before attaching it
# again, and leaves no mount), and a source carrying a mount call.
set(volume_hold_dir ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/volume-hold)
file(MAKE_DIRECTORY ${volume_hold_dir})
vorlane_probe_test(NAME VolumeHold STAGE simulated STATUS 0 PARTIAL
  FINAL "OK VOLUME-HOLD-1 failed=[] unmeasured=[br-opens-in-finder]"
  LINE "PROBE br-drop-on-trash-ejects: OK (dropTaken=true leftTheBar=true reallyUnmounted=true)"
  PATTERN "PROBE br-holds-mounted-volume: OK [(]volume:/.*/mount-1/VorlaneProbeVol824 rendered[)]"
  PATTERN "PROBE FACT mount-scan: filesScanned=[1-9][0-9]*"
  PATTERN "PROBE br-never-mounts: OK [(]occurrences outside this probe's own setup: ..[)]"
  PATTERN "PROBE br-drop-never-deletes: OK [(]the fixture payload survives the eject byte for byte: true[)]"
  PATTERN "PROBE br-refused-eject-says-why: OK [(]notice=Could not eject: VorlaneProbeVol824 [(]target is busy[)] stillOnBar=true[)]"
  PATTERN "PROBE config-is-stateless: OK [(]state[.]json contains it=false, config[.]vorlanepreset contains it=false[)]"
  PATTERN "PROBE configurable: OK [(]hiddenWhenOff=true shownAgainWhenOn=true[)]"
  PATTERN "EVIDENCE ${volume_hold_dir}/br-volume-held-on-the-bar[.]png"
  PATTERN "EVIDENCE ${volume_hold_dir}/br-volume-left-the-bar-after-eject[.]png"
  PATTERN "PROBE FACT fixture-mounts-left: 0"
  VARIABLES VORLANE_PROBE_VOLUME_HOLD= VORLANE_PROBE_VOLUME_HOLD_DIR=${volume_hold_dir})
vorlane_probe_test(NAME VolumeHoldEjectClaimedWithoutUnmounting STAGE simulated STATUS 1
  FINAL "FAIL VOLUME-HOLD-1 failed=[br-drop-on-trash-ejects,br-refused-eject-says-why] unmeasured=[br-opens-in-finder]"
  PLANT volume-eject-claims-without-unmounting
  LINE "PROBE br-drop-on-trash-ejects: FAIL (dropTaken=true leftTheBar=false reallyUnmounted=false)"
  PATTERN "PROBE br-drop-never-deletes: OK .*"
  PATTERN "PROBE FACT fixture-mounts-left: 0"
  VARIABLES VORLANE_PROBE_VOLUME_HOLD= VORLANE_PROBE_VOLUME_HOLD_DIR=${volume_hold_dir})
vorlane_probe_test(NAME VolumeHoldSourcesCarryAMountCall STAGE simulated STATUS 1
  FINAL "FAIL VOLUME-HOLD-1 failed=[br-never-mounts] unmeasured=[br-opens-in-finder]"
  PLANT sources-carry-a-mount-call
  LINE "PROBE br-never-mounts: FAIL (occurrences outside this probe's own setup: [\"MountingVolumeSource.h:g_volume_mount\"])"
  VARIABLES VORLANE_PROBE_VOLUME_HOLD= VORLANE_PROBE_VOLUME_HOLD_DIR=${volume_hold_dir})

# The system dock hiding check, over the simulated dock (a preference file of its scratch folder
# holding no auto-hide, as a fresh desktop's): the choice on and off leaves the whole file byte for
# byte as found, a hiding the person set is recorded and left on, a fresh instance keeps the choice
# and the value recorded, neither stored file of the program carries the choice or a dock value
# while the suite's own file does, and the probe puts back what it found. The dock's strip, its
# process and the person's own route are the simulator's script, so those legs are unmeasured
# there. With a preference never set put back as off, the restore leaves the file changed. Live,
# the desktop has no system dock: the check refuses at once, writing nothing.
vorlane_probe_test(NAME SystemDockHiding STAGE simulated STATUS 0 PARTIAL
  FINAL "OK SYSTEM-DOCK-HIDING every leg this run could drive passed and the dock's domain is byte-identical, unmeasured: B-the-area-a-window-can-use-grows-by-what-the-dock-held, C-the-dock-is-the-same-running-process, F-the-choice-leaves-the-state-the-persons-route-reaches"
  LINE "PROBE D-the-whole-dock-domain-is-identical-after-on-and-off: OK (the whole domain is identical after the choice went on and off (29B, byte for byte))"
  PATTERN "PROBE PRECONDITION A-domain-captured: held [(]29B foundReading=absent dockPID=[0-9]+ dockRect=[(]0, 0, 70, 900[)][)]"
  PATTERN "PROBE E-the-persons-own-hiding-is-recorded-and-left-on: OK [(]precondition=hiding recorded=on readingAfterOffAgain=on[)]"
  PATTERN "PROBE G-a-relaunch-keeps-the-choice-and-the-recorded-value: OK [(]engagedAfterFreshInstance=true recordedFirst=absent recordedAfterReapply=absent[)]"
  PATTERN "PROBE H-no-written-file-carries-the-choice-or-a-dock-value: OK [(]checked 2 file[(]s[)] against 6 tokens while the choice was on, hits=.. suiteFileCarriesTheChoice=true[)]"
  PATTERN "PROBE Z-the-probe-restores-what-it-found: OK [(]RESTORE VERIFIED, the whole domain is byte for byte what this run found [(]29B[)][)]"
  VARIABLES VORLANE_PROBE_SYSTEM_DOCK_HIDING=)
vorlane_probe_test(NAME SystemDockHidingAbsentRestoredAsOff STAGE simulated STATUS 1
  FINAL "FAIL SYSTEM-DOCK-HIDING failed: D-the-whole-dock-domain-is-identical-after-on-and-off"
  PLANT dock-restores-absent-as-off
  LINE "PROBE D-the-whole-dock-domain-is-identical-after-on-and-off: FAIL (the domain differs after the restore. line 2: before= after=autohide=false | line 3: before=<absent> after=)"
  VARIABLES VORLANE_PROBE_SYSTEM_DOCK_HIDING=)
vorlane_probe_test(NAME SystemDockHidingLive STAGE live STATUS 2
  FINAL "UNMEASURED SYSTEM-DOCK-HIDING unmeasured=every-leg reason=this desktop has no system dock to hide: nothing was read or written"
  VARIABLES VORLANE_PROBE_SYSTEM_DOCK_HIDING=)

# The part coverage probe: a bar over a scratch store seeded with a configuration an older build
# wrote lists its settings destinations, mints a settings pane while it runs and withdraws it,
# resolves every value the configuration carries and every member the format writes to one part,
# and finds no identity of its bar state in any part. With the current seed the criterion on the
# members older builds wrote has nothing to measure (the seed carries no member an older build
# wrote): that run is counted with the unmeasured ones. Each planted fault fails the criterion it
# breaks: a pane registry that keeps no pane of an extension this build never shipped, a chrome
# member left out of the carried declaration, and a field bound by rows of two destinations.
vorlane_probe_test(NAME PartCoverage STAGE simulated STATUS 0 VARIANT pre-split-arrangement
  FINAL "PROBE part-coverage: OK"
  LINE "PROBE the-identity-members-an-older-build-wrote-are-outside-the-format-not-unresolved: OK (stored=membershipOverrides,overrides,renderOverrides written=none)"
  PATTERN "PROBE ac8-no-identity-token-the-live-state-holds-reaches-any-part: OK [(]tokens=3 leaked=0[)]"
  PATTERN "PROBE ac7-a-part-this-build-cannot-resolve-is-named-rather-than-dropped: OK [(]resolved=[0-9]+ unresolved=.\"A part this build has no extension for\".[)]"
  VARIABLES VORLANE_PROBE_PART_COVERAGE=)
vorlane_probe_test(NAME PartCoverageCurrentSeed STAGE simulated STATUS 0 PARTIAL
  FINAL "PROBE part-coverage: OK"
  LINE "PROBE the-identity-members-an-older-build-wrote-are-outside-the-format-not-unresolved: UNMEASURED (the seed carries no member an older build wrote)"
  VARIABLES VORLANE_PROBE_PART_COVERAGE=)
vorlane_probe_test(NAME PartCoveragePaneRegistryIgnoresRuntime STAGE simulated STATUS 1
  VARIANT pre-split-arrangement
  FINAL "PROBE part-coverage: FAIL ([\"ac1-a-declaration-this-build-never-shipped-becomes-a-part\"])"
  PLANT pane-registry-ignores-runtime
  LINE "PROBE part-coverage: FAIL ([\"ac1-a-declaration-this-build-never-shipped-becomes-a-part\"])"
  PATTERN "PROBE ac1-a-declaration-this-build-never-shipped-becomes-a-part: FAIL [(]parts ([0-9]+) -> \\1[)]"
  VARIABLES VORLANE_PROBE_PART_COVERAGE=)
vorlane_probe_test(NAME PartCoverageChromeKeyUndeclared STAGE simulated STATUS 1
  VARIANT pre-split-arrangement
  FINAL "PROBE part-coverage: FAIL ([\"the-chrome-carriers-declaration-covers-every-member-the-format-writes\"])"
  PLANT chrome-key-undeclared
  LINE "PROBE the-chrome-carriers-declaration-covers-every-member-the-format-writes: FAIL (undeclared=revealDebounce)"
  VARIABLES VORLANE_PROBE_PART_COVERAGE=)
vorlane_probe_test(NAME PartCoverageFieldBoundTwice STAGE simulated STATUS 1
  VARIANT pre-split-arrangement
  FINAL "PROBE part-coverage: FAIL ([\"ac4-no-field-is-bound-by-rows-in-two-destinations\", \"ac3-every-value-the-configuration-carries-resolves\"])"
  PLANT field-bound-twice
  LINE "PROBE ac4-no-field-is-bound-by-rows-in-two-destinations: FAIL (conflicts=1)"
  PATTERN "CONFLICT: app.vorlane.chrome / show-labels bound by host.general, app.vorlane.chrome/content"
  PATTERN "PROBE ac3-every-value-the-configuration-carries-resolves: FAIL [(]values=[0-9]+ unresolved=config.chrome.showsItemLabels[)]"
  VARIABLES VORLANE_PROBE_PART_COVERAGE=)

# The shared export probe: a bar over an empty scratch store given two user groups, pins, a
# membership edit and look edits (some on identities of a kind it never saw) and two behaviour
# choices exports its configuration twice: the file names none of its identities yet says how
# the bar behaves, identities reach the state file alone, the words never call the file an
# arrangement or a snapshot, the confirmation explains what the file carries through a choice on
# by default that its control turns off and on, and loading its own file keeps its arrangement
# while taking the file's choices. Its planted faults write the user groups into the exported
# file and ship the explanation off.
vorlane_probe_test(NAME SharedExport STAGE simulated STATUS 0
  FINAL "OK SHARED-EXPORT every criterion held"
  LINE "PROBE the-bar-carries-groups-pins-membership-edits-and-look-edits: OK (groups=2 pins=3 memberships=1 looks=3)"
  PATTERN "PROBE ac1-the-exported-file-names-none-of-the-bar-users-items: OK [(]needles=7 found=..[)]"
  VARIABLES VORLANE_PROBE_SHARED_EXPORT=)
vorlane_probe_test(NAME SharedExportCarriesGroups STAGE simulated STATUS 1
  FINAL "FAIL SHARED-EXPORT failed: ac1-the-exported-file-names-none-of-the-bar-users-items, ac2-the-exported-file-names-no-token-of-the-minted-kind, ac1-identity-reaches-the-state-file-and-nowhere-else, ac7-the-file-a-recipient-writes-back-names-nobody-either"
  PLANT export-carries-groups
  LINE "PROBE ac2-the-exported-file-names-no-token-of-the-minted-kind: FAIL"
  PATTERN "PROBE ac1-the-exported-file-names-none-of-the-bar-users-items: FAIL [(]needles=7 found=.\"group:usergroup:[^\"]*\", \"window:probe-a\", \"window:probe-b\", \"group:usergroup:[^\"]*\", \"k[^\"]*\", \"k[^\"]*\".[)]"
  VARIABLES VORLANE_PROBE_SHARED_EXPORT=)
vorlane_probe_test(NAME SharedExportNoticeDefaultOff STAGE simulated STATUS 1
  FINAL "FAIL SHARED-EXPORT failed: ac4-the-explanation-ships-on, ac4-the-settings-control-renders-the-live-choice, ac3-the-confirmation-says-what-the-file-carries, ac3-the-confirmation-says-what-the-file-leaves-behind, ac4-the-choice-turns-off-through-the-control, ac4-turning-it-off-leaves-the-plain-confirmation, ac4-the-choice-comes-back-on"
  PLANT notice-default-off
  LINE "PROBE ac4-the-explanation-ships-on: FAIL"
  VARIABLES VORLANE_PROBE_SHARED_EXPORT=)

# The surface tint check, live on the stage's display: the materials settings' one shared tint
# (0.9, 0.1, 0.1: bytes 230, 26, 26) at strength 100 brings every kind the Background picker
# offers at least 4 units of mean channel distance closer to it than at 0, in the bar's own
# drawing and on the screen; at 0 the drawing is what it was before the round trip; a picked page
# and a picked vector picture draw their own blue and take the tint too. With the system solid
# surface left untinted, its own drawing is byte for byte the same at 100 as at 0 (a gain of 0)
# and on the screen it moves no closer either.
vorlane_probe_test(NAME SurfaceTintKindsLive STAGE live STATUS 0 TIMEOUT 240
  FINAL "OK SURFACE-TINT-KINDS one shared tint draws over every kind the picker offers. leg-a-strength-zero-draws-what-it-drew-before: self route, "
  FINAL_TAIL "-?[0-9]+([.][0-9]+)? of -?[0-9]+([.][0-9]+)? options byte-identical at zero, unmeasured=..; leg-b-the-self-render-moves-toward-the-tint: self route, moved=.default.-?[0-9]+([.][0-9]+)?. liquidGlass.-?[0-9]+([.][0-9]+)?. frosted.-?[0-9]+([.][0-9]+)?. solid-system.-?[0-9]+([.][0-9]+)?. solid.-?[0-9]+([.][0-9]+)?. no-surface.-?[0-9]+([.][0-9]+)?.. unmeasured=..; leg-c-every-kind-takes-the-tint-on-the-screen: screen route, moved=.default.-?[0-9]+([.][0-9]+)?. liquidGlass.-?[0-9]+([.][0-9]+)?. frosted.-?[0-9]+([.][0-9]+)?. solid-system.-?[0-9]+([.][0-9]+)?. solid.-?[0-9]+([.][0-9]+)?. no-surface.-?[0-9]+([.][0-9]+)?.. unmeasured=..; leg-d-a-picked-page-and-a-picked-vector-take-the-tint: screen route, moved=.picked-page.-?[0-9]+([.][0-9]+)?. picked-vector.-?[0-9]+([.][0-9]+)?.. drew_its_own_document=.picked-page.floor_distance=-?[0-9]+([.][0-9]+)?. picked-vector.floor_distance=-?[0-9]+([.][0-9]+)?.. unmeasured=.."
  PATTERN ".*leg-d-a-picked-page-and-a-picked-vector-take-the-tint: screen route, moved=.picked-page.[0-9]+. picked-vector.[0-9]+.. .*"
  VARIABLES VORLANE_PROBE_SURFACE_TINT_KINDS= VORLANE_PROBE_ALLOW_ONSCREEN=1)
vorlane_probe_test(NAME SurfaceTintKindsSolidSystemUntinted STAGE live STATUS 1 TIMEOUT 240
  FINAL "FAIL SURFACE-TINT-KINDS failed: leg-b-the-self-render-moves-toward-the-tint, leg-c-every-kind-takes-the-tint-on-the-screen. "
  FINAL_TAIL "leg-a-strength-zero-draws-what-it-drew-before: self route, -?[0-9]+([.][0-9]+)? of -?[0-9]+([.][0-9]+)? options byte-identical at zero, unmeasured=..; leg-b-the-self-render-moves-toward-the-tint: self route, moved=.default.-?[0-9]+([.][0-9]+)?. liquidGlass.-?[0-9]+([.][0-9]+)?. frosted.-?[0-9]+([.][0-9]+)?. solid.-?[0-9]+([.][0-9]+)?. no-surface.-?[0-9]+([.][0-9]+)?.. unmeasured=.. did_not_move=.solid-system.-?[0-9]+([.][0-9]+)?..; leg-c-every-kind-takes-the-tint-on-the-screen: screen route, moved=.default.-?[0-9]+([.][0-9]+)?. liquidGlass.-?[0-9]+([.][0-9]+)?. frosted.-?[0-9]+([.][0-9]+)?. solid.-?[0-9]+([.][0-9]+)?. no-surface.-?[0-9]+([.][0-9]+)?.. unmeasured=.. did_not_move=.solid-system.-?[0-9]+([.][0-9]+)?..; leg-d-a-picked-page-and-a-picked-vector-take-the-tint: screen route, moved=.picked-page.-?[0-9]+([.][0-9]+)?. picked-vector.-?[0-9]+([.][0-9]+)?.. drew_its_own_document=.picked-page.floor_distance=-?[0-9]+([.][0-9]+)?. picked-vector.floor_distance=-?[0-9]+([.][0-9]+)?.. unmeasured=.."
  PLANT surface-tint-skips-solid-system
  PATTERN ".*leg-b-the-self-render-moves-toward-the-tint: self route, moved=.* did_not_move=.solid-system.0... leg-c-.*"
  PATTERN ".*leg-c-every-kind-takes-the-tint-on-the-screen: screen route, moved=.* did_not_move=.solid-system.-?[0-3]... leg-d-.*"
  VARIABLES VORLANE_PROBE_SURFACE_TINT_KINDS=1 VORLANE_PROBE_ALLOW_ONSCREEN=1)

# The theme read cadence check, live on the stage's display with its compositor: over the probes'
# looping video and a still 24 by 16 picture picked as the bar's media, it times ten pairs of strip
# captures, watches the bar's surface composite reader for ten seconds, and checks the canvas
# frame watchdog five times; every figure is printed for a person to judge, and the run passes once
# a pair landed and the reader landed a reading. The verdicts over the video follow its frames.
# The still leg lands twice: the last reading made before the picture showed, then the picture's,
# which stays for the ten seconds and says dark: the rose's relative luminance (0.167) lies under
# the ink crossover (0.179), and the bar's own icon is no part of the reading. Off screen it
# refuses at once (status 2, by design: every reading is a capture of the real screen). With the
# reader keeping its readings without their time, it never lands one.
vorlane_probe_test(NAME ThemeReadCadenceLive STAGE live STATUS 0 TIMEOUT 180
  FINAL "OK THEME-READ-CADENCE moving (video): displayAsleepAtStart=false cost: n="
  FINAL_TAIL "-?[0-9]+([.][0-9]+)? avgMs=-?[0-9]+([.][0-9]+)? worstMs=-?[0-9]+([.][0-9]+)? [|] drift: landings=-?[0-9]+([.][0-9]+)? maxDarkestLuminanceDelta=-?[0-9]+([.][0-9]+)? maxLightestLuminanceDelta=-?[0-9]+([.][0-9]+)? verdictFlips=-?[0-9]+([.][0-9]+)? verdicts=(light|dark)(,(light|dark)){10} [|][|] still [(]image[)]: displayAsleepAtStart=false cost: n=-?[0-9]+([.][0-9]+)? avgMs=-?[0-9]+([.][0-9]+)? worstMs=-?[0-9]+([.][0-9]+)? [|] drift: landings=-?[0-9]+([.][0-9]+)? maxDarkestLuminanceDelta=-?[0-9]+([.][0-9]+)? maxLightestLuminanceDelta=-?[0-9]+([.][0-9]+)? verdictFlips=-?[0-9]+([.][0-9]+)? verdicts=(light|dark),dark [|][|] watchdogHealthy=true consecutiveMisses=-?[0-9]+([.][0-9]+)? budgetFPS=-?[0-9]+([.][0-9]+)?"
  PATTERN "OK THEME-READ-CADENCE moving [(]video[)]: displayAsleepAtStart=false cost: n=[0-9]+ avgMs=[0-9.]+ worstMs=[0-9.]+ . drift: landings=[0-9]+.* .. still [(]image[)]: displayAsleepAtStart=false cost: n=[0-9]+ .* .. watchdogHealthy=(true|false) consecutiveMisses=[0-9]+ budgetFPS=[0-9.]+"
  PATTERN "PROBE FACT THEME-READ-CADENCE coverage.moving [(]video[)].: stripWidth=[0-9.]+ stripHeight=[0-9.]+ coveredRects=[0-9]+ coveredAreaFraction=[0-9][.][0-9][0-9][0-9]"
  VARIABLES VORLANE_PROBE_THEME_READ_CADENCE= VORLANE_PROBE_ALLOW_ONSCREEN=1)
vorlane_probe_test(NAME ThemeReadCadenceOffscreen STAGE simulated STATUS 2
  FINAL "UNMEASURED THEME-READ-CADENCE unmeasured=every-leg reason=every reading is a screen capture of a real composited canvas surface set VORLANE_PROBE_ALLOW_ONSCREEN=1 to run it on a physical display"
  VARIABLES VORLANE_PROBE_THEME_READ_CADENCE=)
vorlane_probe_test(NAME ThemeReadCadenceReadTimeUnstamped STAGE live STATUS 2 TIMEOUT 180
  FINAL "UNMEASURED THEME-READ-CADENCE unmeasured=every-leg reason=the surface composite reader never landed a reading"
  PLANT surface-composite-read-time-unstamped
  LINE "UNMEASURED THEME-READ-CADENCE unmeasured=every-leg reason=the surface composite reader never landed a reading"
  PATTERN "PROBE FACT THEME-READ-CADENCE moving: moving [(]video[)]: displayAsleepAtStart=false cost: n=[0-9]+ .* . drift: UNMEASURED [(]the reader never landed a single reading in 10s.*"
  VARIABLES VORLANE_PROBE_THEME_READ_CADENCE=1 VORLANE_PROBE_ALLOW_ONSCREEN=1)

# The update checks. Each launches a throwaway per-user install of this build (INSTALL: what
# scripts/install makes, trusting the test key) or drives an updater set to a disposable install
# root the lane makes and marks (UPDATE_STAGE host-...), against a feed the release tool signs
# with the test keys at test time and a loopback server of the run's own serves; nothing is ever
# fetched from the network and no file of the build is replaced. The key that verifies an archive
# is the test key, read from its file here; the archives' lengths come from the staged feed.
file(READ ${CMAKE_CURRENT_SOURCE_DIR}/Fixtures/update-keys/test-release.key.pub update_test_key)
string(STRIP "${update_test_key}" update_test_key)
set(update_verified "ready to install (signature validated by key ${update_test_key})")
set(update_unverified
  "aborted: app.vorlane.update#3001: The update was not installed: it does not match what the update server signed")
# The automatic-check default: the install's update.json ships it off; with the shipped file read
# as on, the probe reads the setting on.
vorlane_probe_test(NAME UpdateAutoCheckDefault STAGE simulated STATUS 0 INSTALL
  FINAL "OK: ships off, matching update.json automaticChecks"
  LINE "vorlane.update.automaticChecks=false"
  VARIABLES VORLANE_PROBE_UPDATE_AUTO_CHECK_DEFAULT=)
vorlane_probe_test(NAME UpdateAutoCheckDefaultShipsOn STAGE simulated STATUS 1 INSTALL
  FINAL "FAIL: expected off, got on"
  PLANT update-json-ships-automatic-checks
  LINE "vorlane.update.automaticChecks=true"
  VARIABLES VORLANE_PROBE_UPDATE_AUTO_CHECK_DEFAULT=)
# The pre-release channel: the General page's row, the preference over a scratch suite, the
# channel delegate's answers and the drawn checkbox in both states; with the delegate allowing
# the pre-release channel whatever the preference, the off phase allows it too.
vorlane_probe_test(NAME PreReleaseChannel STAGE simulated STATUS 0
  FINAL "PRERELEASE CHANNEL PROBE: OK"
  LINE "PRERELEASE_CHANNEL: present=true offRead=false offChannels=[] offButtonState=0 onRead=true onChannels=[\"prerelease\"] onButtonState=1"
  VARIABLES VORLANE_PROBE_PRERELEASE_CHANNEL=)
vorlane_probe_test(NAME PreReleaseChannelAlwaysAllowed STAGE simulated STATUS 1
  FINAL "PRERELEASE CHANNEL PROBE: FAIL"
  PLANT update-channel-always-prerelease
  LINE "PRERELEASE_CHANNEL: present=true offRead=false offChannels=[\"prerelease\"] offButtonState=0 onRead=true onChannels=[\"prerelease\"] onButtonState=1"
  VARIABLES VORLANE_PROBE_PRERELEASE_CHANNEL=)
# The feed check from a throwaway install: a verified update reaches ready-to-install with the
# test key and, declined, leaves the install as it was; with every archive's digest misread it
# is refused. An archive signed by a publisher the copy does not trust is refused as unverified;
# with the archive's signature left unchecked it is taken as verified. A feed of the running build
# alone offers nothing; with the running build offered, it is found.
vorlane_probe_test(NAME UpdateFeedValid STAGE simulated STATUS 0 INSTALL UPDATE_STAGE offer
  FINAL "OK: ${update_verified}"
  PATTERN "FOUND version=2[.]0[.]0 build=2"
  VARIABLES VORLANE_PROBE_UPDATE_FEED= VORLANE_PROBE_UPDATE_FEED_URL=@FEED@
    VORLANE_PROBE_UPDATE_FEED_EXPECT=valid)
vorlane_probe_test(NAME UpdateFeedValidDigestMisread STAGE simulated STATUS 1 INSTALL
  UPDATE_STAGE offer
  FINAL "FAIL: expected signature=valid, got invalid (${update_unverified}.)"
  PLANT update-archive-digest-misread
  LINE "FAIL: expected signature=valid, got invalid (${update_unverified}.)"
  VARIABLES VORLANE_PROBE_UPDATE_FEED= VORLANE_PROBE_UPDATE_FEED_URL=@FEED@
    VORLANE_PROBE_UPDATE_FEED_EXPECT=valid)
vorlane_probe_test(NAME UpdateFeedInvalid STAGE simulated STATUS 0 INSTALL
  UPDATE_STAGE offer-untrusted
  FINAL "OK: ${update_unverified}."
  VARIABLES VORLANE_PROBE_UPDATE_FEED= VORLANE_PROBE_UPDATE_FEED_URL=@FEED@
    VORLANE_PROBE_UPDATE_FEED_EXPECT=invalid)
vorlane_probe_test(NAME UpdateFeedInvalidSignatureUnchecked STAGE simulated STATUS 1 INSTALL
  UPDATE_STAGE offer-untrusted
  FINAL "FAIL: expected signature=invalid, got valid (ready to install (signature validated by key TwS7t4lg/InNN2iserb76DNLPlmP4EOcj2TWjJAQgFE=))"
  PLANT update-archive-signature-unchecked
  LINE "FAIL: expected signature=invalid, got valid (${update_verified})"
  VARIABLES VORLANE_PROBE_UPDATE_FEED= VORLANE_PROBE_UPDATE_FEED_URL=@FEED@
    VORLANE_PROBE_UPDATE_FEED_EXPECT=invalid)
vorlane_probe_test(NAME UpdateFeedNone STAGE simulated STATUS 0 INSTALL UPDATE_STAGE none
  FINAL "OK: no update found: You're up to date. (no download observed)"
  VARIABLES VORLANE_PROBE_UPDATE_FEED= VORLANE_PROBE_UPDATE_FEED_URL=@FEED@
    VORLANE_PROBE_UPDATE_FEED_EXPECT=none)
vorlane_probe_test(NAME UpdateFeedNoneOffersRunningBuild STAGE simulated STATUS 1 INSTALL
  UPDATE_STAGE none
  FINAL "FAIL: found version 1.0.0 when expecting no update (ready to install (signature validated by key TwS7t4lg/InNN2iserb76DNLPlmP4EOcj2TWjJAQgFE=))"
  PLANT update-offers-the-running-build
  LINE "FAIL: found version 1.0.0 when expecting no update (${update_verified})"
  VARIABLES VORLANE_PROBE_UPDATE_FEED= VORLANE_PROBE_UPDATE_FEED_URL=@FEED@
    VORLANE_PROBE_UPDATE_FEED_EXPECT=none)
# The install check, into a disposable install root the lane makes (version 1.0.0, build 1) and
# marks: the full archive, its one delta being from a build the root does not run (with a delta
# taken whatever build it starts from, that delta is fetched too, fails to apply over the root's
# version and the shape fails); the delta from build 1, moving fewer
# bytes than the full archive
# (with the full archive fetched although the delta was offered, the delta's byte criterion and
# its shape fail); the delta named but never served, then the full archive (with no fall back to
# the full archive, the shape fails); an archive signed by a publisher the root does not trust,
# refused with the root left at 1.0.0 and no new version folder (with the archive's signature
# left unchecked, it is installed).
set(update_install_variables VORLANE_PROBE_UPDATE_INSTALL= VORLANE_PROBE_UPDATE_INSTALL_FEED_URL=@FEED@
  VORLANE_PROBE_UPDATE_INSTALL_HOST_BUNDLE=@HOST@)
vorlane_probe_test(NAME UpdateInstallFull STAGE simulated STATUS 0 UPDATE_STAGE host-full
  FINAL "OK: installed version 2.0.0 is on disk [downloads=[vorlane-2.0.0.archive] fullBytes=@FULL_BYTES@ installedVersion=2.0.0]"
  VARIABLES ${update_install_variables} VORLANE_PROBE_UPDATE_INSTALL_EXPECT=full
    VORLANE_PROBE_UPDATE_INSTALL_VERSION=2.0.0)
vorlane_probe_test(NAME UpdateInstallFullTakesAnyDelta STAGE simulated STATUS 1
  UPDATE_STAGE host-full
  FINAL "FAIL: expected enclosure shape full"
  FINAL_TAIL " .downloads=.vorlane-0-to-2[.]delta,vorlane-2[.]-?[0-9]+([.][0-9]+)?[.]archive. fullBytes=-?[0-9]+([.][0-9]+)? refusals=.app[.]vorlane[.]update#-?[0-9]+([.][0-9]+)?. installedVersion=-?[0-9]+([.][0-9]+)?[.]-?[0-9]+([.][0-9]+)?."
  PLANT update-takes-any-delta
  LINE "PROBE enclosure-shape: FAIL (expected=full downloads=[vorlane-0-to-2.delta,vorlane-2.0.0.archive])"
  VARIABLES ${update_install_variables} VORLANE_PROBE_UPDATE_INSTALL_EXPECT=full
    VORLANE_PROBE_UPDATE_INSTALL_VERSION=2.0.0)
vorlane_probe_test(NAME UpdateInstallDelta STAGE simulated STATUS 0 UPDATE_STAGE host-delta
  FINAL "OK: installed version 2.0.0 is on disk [downloads=[vorlane-1-to-2.delta] fullBytes=@FULL_BYTES@ transferredBytes=@DELTA_BYTES@ fewerBytesThanFull=true installedVersion=2.0.0]"
  LINE "PROBE delta-transfers-fewer-bytes: OK (fewerBytesThanFull=true)"
  VARIABLES ${update_install_variables} VORLANE_PROBE_UPDATE_INSTALL_EXPECT=delta
    VORLANE_PROBE_UPDATE_INSTALL_VERSION=2.0.0)
vorlane_probe_test(NAME UpdateInstallDeltaFetchesFull STAGE simulated STATUS 1
  UPDATE_STAGE host-delta
  FINAL "FAIL: expected enclosure shape delta; the delta transferred no fewer bytes than the full download [downloads=[vorlane-2.0.0.archive] fullBytes=@FULL_BYTES@ transferredBytes=@FULL_BYTES@ fewerBytesThanFull=false installedVersion=2.0.0]"
  PLANT update-fetches-full-under-delta
  LINE "PROBE delta-transfers-fewer-bytes: FAIL (fewerBytesThanFull=false)"
  VARIABLES ${update_install_variables} VORLANE_PROBE_UPDATE_INSTALL_EXPECT=delta
    VORLANE_PROBE_UPDATE_INSTALL_VERSION=2.0.0)
vorlane_probe_test(NAME UpdateInstallFallback STAGE simulated STATUS 0 UPDATE_STAGE host-fallback
  FINAL "OK: installed version 2.0.0 is on disk [downloads=[vorlane-1-to-2.delta,vorlane-2.0.0.archive] fullBytes=@FULL_BYTES@ refusals=[app.vorlane.update#2008] installedVersion=2.0.0]"
  VARIABLES ${update_install_variables} VORLANE_PROBE_UPDATE_INSTALL_EXPECT=fallback
    VORLANE_PROBE_UPDATE_INSTALL_VERSION=2.0.0)
vorlane_probe_test(NAME UpdateInstallFallbackNeverFallsBack STAGE simulated STATUS 1
  UPDATE_STAGE host-fallback
  FINAL "FAIL: expected enclosure shape fallback; aborted: app.vorlane.update#2008: "
  FINAL_TAIL "The update could not be downloaded[.] <- app[.]vorlane[.]update#-?[0-9]+([.][0-9]+)?: The update could not be downloaded [(]the update server answered -?[0-9]+([.][0-9]+)? Not Found for vorlane-1-to-2[.]delta[)][.] .downloads=.vorlane-1-to-2[.]delta. fullBytes=-?[0-9]+([.][0-9]+)? refusals=.app[.]vorlane[.]update#-?[0-9]+([.][0-9]+)?. unmeasured=installedVersion [(]the install was never reached[)]."
  PLANT update-no-fallback-after-delta
  LINE "PROBE enclosure-shape: FAIL (expected=fallback downloads=[vorlane-1-to-2.delta])"
  VARIABLES ${update_install_variables} VORLANE_PROBE_UPDATE_INSTALL_EXPECT=fallback
    VORLANE_PROBE_UPDATE_INSTALL_VERSION=2.0.0)
vorlane_probe_test(NAME UpdateInstallRefused STAGE simulated STATUS 0 UPDATE_STAGE host-untrusted
  FINAL "OK: the download was refused as unverified: aborted: app.vorlane.update#3001: "
  FINAL_TAIL "The update was not installed: it does not match what the update server signed[.] <- app[.]vorlane[.]update#-?[0-9]+([.][0-9]+)?: The update was not installed: it does not match what the update server signed [(]its signature does not verify under a key this copy trusts[)][.] .downloads=.vorlane-2[.]-?[0-9]+([.][0-9]+)?[.]archive. fullBytes=-?[0-9]+([.][0-9]+)? installedVersion=-?[0-9]+([.][0-9]+)?[.]-?[0-9]+([.][0-9]+)?."
  LINE "PROBE no-new-version-folder: OK (versions=[1.0.0])"
  PATTERN "PROBE host-left-at-its-version: OK [(]version=1[.]0[.]0 started=1[.]0[.]0[)]"
  VARIABLES ${update_install_variables} VORLANE_PROBE_UPDATE_INSTALL_EXPECT=refused
    VORLANE_PROBE_UPDATE_INSTALL_VERSION=1.0.0)
vorlane_probe_test(NAME UpdateInstallRefusedSignatureUnchecked STAGE simulated STATUS 1
  UPDATE_STAGE host-untrusted
  FINAL "FAIL: the download was accepted and installed as 2.0.0; the host now reads 2.0.0; a version folder was added or removed"
  FINAL_TAIL " .downloads=.vorlane-2[.]-?[0-9]+([.][0-9]+)?[.]archive. fullBytes=-?[0-9]+([.][0-9]+)? installedVersion=-?[0-9]+([.][0-9]+)?[.]-?[0-9]+([.][0-9]+)?."
  PLANT update-archive-signature-unchecked
  LINE "PROBE host-left-at-its-version: FAIL (version=2.0.0 started=1.0.0)"
  VARIABLES ${update_install_variables} VORLANE_PROBE_UPDATE_INSTALL_EXPECT=refused
    VORLANE_PROBE_UPDATE_INSTALL_VERSION=1.0.0)

# The load step check, over a fixture bar on a scratch store seeded with the launch's
# configuration and an arrangement of made-up identities: six chrome values and one Boolean per
# further part are moved, saved into a "different" file and put back; its whole load says "The
# bar now behaves as the file says.", keeps exactly one version (compared by id) of kind imported
# and is one step named "the file you loaded" on the step header and the bar's menu; one step back
# puts every value back and leaves the step offered before, one forward puts the load back, and a
# fresh change clears the way forward. A file of half the parts loaded with one part unchecked
# names only the kept parts in its notice, its version and its History row, and they survive a
# lost index and follow a renamed part. A load that moves nothing keeps one version and no step,
# one that keeps nothing keeps neither, a group made after a load is stepped back alone, restores
# and the history verbs keep no imported version and no step, and no identity reaches a written
# configuration. Planted: the load recorded as two steps, an extra version kept beside the load's,
# and the version naming the part the recipient unchecked.
set(VORLANE_LOAD_STEP_EVIDENCE ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/load-step)
file(MAKE_DIRECTORY ${VORLANE_LOAD_STEP_EVIDENCE})
vorlane_probe_test(NAME LoadStep STAGE simulated STATUS 0 TIMEOUT 300
  FINAL "OK LOAD-STEP every criterion held"
  LINE "PROBE the-notice-for-a-load-that-declined-nothing-claims-the-bar: OK (The bar now behaves as the file says.)"
  PATTERN "PROBE ac3-the-step-is-named-for-the-load: OK [(]name=the file you loaded[)]"
  PATTERN "PROBE ac2-exactly-one-version-is-retained: OK [(]before=[0-9]+ after=[0-9]+ added=[[]\"[0-9A-F-]+\"] removed=[[]][)]"
  PATTERN "PROBE ac4-a-fresh-change-after-a-step-back-offers-no-step-forward: OK [(]forward-before=true forward=none[)]"
  VARIABLES VORLANE_PROBE_LOAD_STEP=)
# The same over the behaviour-rich variant, whose chrome values all stand away from the moves'
# targets, with the History page drawn into the evidence folder.
vorlane_probe_test(NAME LoadStepBehaviourRich STAGE simulated STATUS 0 TIMEOUT 300
  VARIANT behaviour-rich
  FINAL "OK LOAD-STEP every criterion held"
  LINE "PROBE the-history-page-renders: OK"
  PATTERN "A DIFFERENT CONFIGURATION: ([0-9]+) values moved and put back: icon-size [0-9.]+->44, end-pad [0-9.]+->7, cross-pad [0-9.]+->9, corner-roundness [0-9.]+->35, edge-inset [0-9.]+->6, item-gap-modifier [0-9.]+->40, .*"
  PATTERN "EVIDENCE ${VORLANE_LOAD_STEP_EVIDENCE}/load-step-history[.]png"
  VARIABLES VORLANE_PROBE_LOAD_STEP= VORLANE_PROBE_IMAGE_DIR=${VORLANE_LOAD_STEP_EVIDENCE})
vorlane_probe_test(NAME LoadStepRecordedAsTwoSteps STAGE simulated STATUS 1 TIMEOUT 300
  FINAL "FAIL LOAD-STEP failed: ac2-and-taking-it-once-leaves-no-second-step-of-the-loads-own"
  PLANT load-recorded-as-two-steps
  PATTERN "PROBE ac2-and-taking-it-once-leaves-no-second-step-of-the-loads-own: FAIL [(]next=the file you loaded before=.*[)]"
  VARIABLES VORLANE_PROBE_LOAD_STEP=)
vorlane_probe_test(NAME LoadStepMintsAnExtraVersion STAGE simulated STATUS 1 TIMEOUT 300
  FINAL "FAIL LOAD-STEP failed: ac2-exactly-one-version-is-retained, ac12-a-load-that-moved-no-value-still-retains-a-version"
  PLANT load-mints-an-extra-version
  PATTERN "PROBE ac2-exactly-one-version-is-retained: FAIL [(]before=[0-9]+ after=[0-9]+ added=[[]\"[0-9A-F-]+\", \"[0-9A-F-]+\"] removed=[[]][)]"
  VARIABLES VORLANE_PROBE_LOAD_STEP=)
vorlane_probe_test(NAME LoadStepNamesDeselectedPart STAGE simulated STATUS 1 TIMEOUT 300
  FINAL "FAIL LOAD-STEP failed: the-notice-for-a-partial-load-never-claims-the-whole-bar, ac5-the-version-names-only-parts-the-recipient-kept, ac5-it-names-no-part-the-recipient-deselected, the-notice-and-the-version-name-one-set"
  PLANT load-record-names-deselected-part
  LINE "PROBE ac5-the-version-names-only-parts-the-recipient-kept: FAIL"
  PATTERN "PROBE ac5-it-names-no-part-the-recipient-deselected: FAIL [(][^)]+[)]"
  VARIABLES VORLANE_PROBE_LOAD_STEP=)
vorlane_probe_test(NAME LoadStepImageFolderInStore STAGE simulated STATUS 2
  FINAL "UNMEASURED LOAD-STEP unmeasured=every-leg reason=VORLANE_PROBE_IMAGE_DIR is "
  FINAL_TAIL "\"/[^ ,\"]*\", which is, holds or lies inside \"/[^ ,\"]*\", where stored files live"
  VARIABLES VORLANE_PROBE_LOAD_STEP= VORLANE_PROBE_IMAGE_DIR=@STORE@/evidence)

# The write failure check, over a fixture bar on a scratch store seeded with the launch's
# configuration and a "different" file of four chrome values moved: with every write landing
# nothing is reported; with the History folder refusing writes a load still applies, keeps no
# version (compared by id), is told as the status-menu line about the version and nothing modal,
# and steps back; the report clears once a load's version lands again. An older version whose
# removal is refused while the cap on versions is 1 is reported and still there, and a save the
# configuration file refuses (its bytes seen unchanged) is reported and clears once a save lands.
# Failures are staged through the storage layer's fault seam, never permission bits, so the entry
# passes as root too. Planted: the report about a version never clearing, and a failed removal
# going unreported.
set(VORLANE_WRITE_FAILURE_EVIDENCE ${CMAKE_CURRENT_BINARY_DIR}/probe-evidence/write-failure)
file(MAKE_DIRECTORY ${VORLANE_WRITE_FAILURE_EVIDENCE})
vorlane_probe_test(NAME WriteFailure STAGE simulated STATUS 0 TIMEOUT 300
  FINAL "OK WRITE-FAILURE every criterion held"
  PATTERN "PROBE the-notice-lines-render: OK"
  PATTERN "EVIDENCE ${VORLANE_WRITE_FAILURE_EVIDENCE}/write-failure-notice[.]png"
  LINE "PROBE ac12-the-recipient-is-told-the-version-did-not-land: OK (failures=retainedVersion)"
  PATTERN "AC12 THE NOTICE: Vorlane could not keep a version of this change, so History will not show it[.]"
  PATTERN "PROBE ac12-an-older-version-that-could-not-be-removed-is-reported: OK [(]failures=evictedVersion[)]"
  PATTERN "PROBE ac12-a-configuration-that-could-not-be-saved-is-reported: OK [(]failures=storedConfiguration[)]"
  VARIABLES VORLANE_PROBE_WRITE_FAILURE= VORLANE_PROBE_IMAGE_DIR=${VORLANE_WRITE_FAILURE_EVIDENCE})
vorlane_probe_test(NAME WriteFailureReportNeverClears STAGE simulated STATUS 1 TIMEOUT 300
  FINAL "FAIL WRITE-FAILURE failed: ac12-the-report-clears-once-the-same-write-lands"
  PLANT retained-version-report-never-clears
  LINE "PROBE ac12-the-report-clears-once-the-same-write-lands: FAIL (Vorlane could not keep a version of this change, so History will not show it.)"
  VARIABLES VORLANE_PROBE_WRITE_FAILURE=)
vorlane_probe_test(NAME WriteFailureEvictionSwallowed STAGE simulated STATUS 1 TIMEOUT 300
  FINAL "FAIL WRITE-FAILURE failed: ac12-an-older-version-that-could-not-be-removed-is-reported"
  PLANT eviction-failure-swallowed
  LINE "PROBE ac12-an-older-version-that-could-not-be-removed-is-reported: FAIL (failures=)"
  VARIABLES VORLANE_PROBE_WRITE_FAILURE=)
vorlane_probe_test(NAME WriteFailureImageFolderInStore STAGE simulated STATUS 2
  FINAL "UNMEASURED WRITE-FAILURE unmeasured=every-leg reason=VORLANE_PROBE_IMAGE_DIR is "
  FINAL_TAIL "\"/[^ ,\"]*\", which is, holds or lies inside \"/[^ ,\"]*\", where stored files live"
  VARIABLES VORLANE_PROBE_WRITE_FAILURE= VORLANE_PROBE_IMAGE_DIR=@STORE@/evidence)

# The import authority check over the seeded configuration: a file written elsewhere opens its key
# part unchecked and rebinds nothing until that part is kept, then live; a claim of the top trust
# class changes no class the loader gives, no trust the defaults suite keeps and no class the
# stored lockfile holds; a lockfile entry for an extension this machine lacks loads nothing; a bag
# nobody declared is skipped and named, a declared one stored without its extension; this
# machine's own file restores with no review; and no file carries an identity, loses a bag on a
# round trip or opens a modal.
vorlane_probe_test(NAME ImportAuthority STAGE simulated STATUS 0 TIMEOUT 240
  FINAL "PROBE import-authority: OK"
  VARIABLES VORLANE_PROBE_IMPORT_AUTHORITY=)
# An offer that opens the key part checked: the load as it opened takes the sender's binding on.
vorlane_probe_test(NAME ImportAuthorityOfferChecksKeyParts STAGE simulated STATUS 1 TIMEOUT 240
  FINAL "PROBE import-authority: FAIL ([\"ac1-the-part-that-binds-keys-opens-not-kept\", \"ac2-the-senders-binding-did-not-take-effect\", \"ac2-every-binding-the-recipient-had-resolves-unchanged\"])"
  PLANT offer-checks-key-parts
  LINE "PROBE ac2-the-senders-binding-did-not-take-effect: FAIL (live control+option+shift+command+7)"
  PATTERN "PROBE ac1-the-part-that-binds-keys-opens-not-kept: FAIL [(]key rows ..app[.]vorlane[.]shortcuts.. of [0-9]+[)]"
  VARIABLES VORLANE_PROBE_IMPORT_AUTHORITY=)
# A load that keeps the bags its file does not declare: the undeclared bag lands and is named
# nowhere.
vorlane_probe_test(NAME ImportAuthorityKeepsUndeclaredBags STAGE simulated STATUS 1 TIMEOUT 240
  FINAL "PROBE import-authority: FAIL ([\"ac10-an-undeclared-bag-is-skipped-and-the-file-is-not-refused\", \"ac11-the-skipped-bag-is-named-in-what-the-load-reports\"])"
  PLANT keep-undeclared-bags
  LINE "PROBE ac10-an-undeclared-bag-is-skipped-and-the-file-is-not-refused: FAIL (imported)"
  VARIABLES VORLANE_PROBE_IMPORT_AUTHORITY=)
# An import that takes the file's claim of the top trust class as consent: the suite gains the
# consent of the extension this machine does not have.
vorlane_probe_test(NAME ImportAuthorityImportWritesTrust STAGE simulated STATUS 1 TIMEOUT 240
  FINAL "PROBE import-authority: FAIL ([\"ac6-ac7-every-resolved-trust-class-is-identical-before-and-after\"])"
  PLANT import-writes-trust
  LINE "PROBE import-authority: FAIL ([\"ac6-ac7-every-resolved-trust-class-is-identical-before-and-after\"])"
  PATTERN "PROBE ac6-ac7-every-resolved-trust-class-is-identical-before-and-after: FAIL [(].* then .* defaults ..vorlane[.]trust[.]consent[.]app[.]vorlane[.]notshipped[.]probe..[)]"
  VARIABLES VORLANE_PROBE_IMPORT_AUTHORITY=)

# The part offer check over the seeded configuration: the offer is the settings' parts in sidebar
# order and follows a pane installed and removed; each step of a choice writes what it checks; a
# complete file is the plain export and declares nothing; a single part's file carries its values
# (each bag's under its own extension) and no other's; a part carrying nothing is named, declared
# and told apart; the chrome's numbers are written as the bar holds them and inside their bands;
# the remembered choice opens the offer and reaches no file; a save under a file writes nothing;
# and no file carries an identity, nor did any modal open.
vorlane_probe_test(NAME PartOffer STAGE simulated STATUS 0 TIMEOUT 240
  FINAL "PROBE part-offer: OK"
  VARIABLES VORLANE_PROBE_PART_OFFER=)
# A projection that keeps every settings bag: the single part's file carries the bag values of
# parts left unchecked (the layout's and the chrome strategy's in the seed).
vorlane_probe_test(NAME PartOfferProjectionKeepsUncheckedBag STAGE simulated STATUS 1 TIMEOUT 240
  FINAL "PROBE part-offer: FAIL ([\"ac3-the-file-carries-the-chosen-parts-values-and-no-others\"])"
  PLANT projection-keeps-unchecked-bag
  LINE "PROBE part-offer: FAIL ([\"ac3-the-file-carries-the-chosen-parts-values-and-no-others\"])"
  PATTERN "PROBE ac3-the-file-carries-the-chosen-parts-values-and-no-others: FAIL [(]offenders=config[.][a-zA-Z]+[.]settings[.]values[.].+[)]"
  VARIABLES VORLANE_PROBE_PART_OFFER=)
# A partial export that writes every chrome number as 5000: past every band, and off the bar's own.
vorlane_probe_test(NAME PartOfferOutOfBandChrome STAGE simulated STATUS 1 TIMEOUT 240
  FINAL "PROBE part-offer: FAIL ([\"ac10-every-numeric-chrome-value-the-file-carries-is-the-live-value\", \"ac10-every-numeric-chrome-value-is-inside-its-band\"])"
  PLANT export-writes-out-of-band-chrome
  LINE "PROBE part-offer: FAIL ([\"ac10-every-numeric-chrome-value-the-file-carries-is-the-live-value\", \"ac10-every-numeric-chrome-value-is-inside-its-band\"])"
  PATTERN "PROBE ac10-every-numeric-chrome-value-is-inside-its-band: FAIL [(].* outside: ([a-zA-Z]+=5000[.]0 ?)+[)]"
  VARIABLES VORLANE_PROBE_PART_OFFER=)
# An export that copies the arrangement's identities into a bag: the planted group's members reach
# the files saved after it, and even the complete file, written before there was a group, is no
# longer the plain export.
vorlane_probe_test(NAME PartOfferExportLeaksIdentities STAGE simulated STATUS 1 TIMEOUT 240
  FINAL "PROBE part-offer: FAIL ([\"ac5-the-bytes-are-the-bytes-the-shipped-export-writes\", \"ac8-no-identity-token-reaches-any-written-file\"])"
  PLANT export-copies-identities-into-a-bag
  LINE "PROBE part-offer: FAIL ([\"ac5-the-bytes-are-the-bytes-the-shipped-export-writes\", \"ac8-no-identity-token-reaches-any-written-file\"])"
  PATTERN "PROBE ac8-no-identity-token-reaches-any-written-file: FAIL [(]tokens=[0-9]+ files=7 hits=[1-9][0-9]*[)]"
  VARIABLES VORLANE_PROBE_PART_OFFER=)
# An export that shows an alert on the way: the recorded panels answer it at once, and only their
# ledger shows it was asked for.
vorlane_probe_test(NAME PartOfferSaveRunsModal STAGE simulated STATUS 1 TIMEOUT 240
  FINAL "PROBE part-offer: FAIL ([\"ac13-this-whole-run-opened-no-modal\"])"
  PLANT export-runs-modal
  LINE "PROBE part-offer: FAIL ([\"ac13-this-whole-run-opened-no-modal\"])"
  PATTERN "PROBE ac13-this-whole-run-opened-no-modal: FAIL [(]applicationModal=false windowModal=0 shown=.*alert.*[)]"
  VARIABLES VORLANE_PROBE_PART_OFFER=)

# The import review and part offer checks over a configuration that holds a value under every
# part the settings offer (the value-in-every-part variant: the seed with one value of each part
# that carries nothing there, pinned in its lockfile). With no empty part to carry, the review
# ends unmeasured once its complete file is written, its closing sweep finding the scratch store
# and the check's defaults suite gone; the offer reports the criteria of the empty part
# unmeasured and is judged on the others, the six files it still writes swept for identities.
vorlane_probe_test(NAME ImportReviewValueInEveryPart STAGE simulated STATUS 2 TIMEOUT 300
  VARIANT value-in-every-part
  FINAL "UNMEASURED IMPORT-REVIEW unmeasured=import-review reason=this configuration holds a value for every part"
  LINE "PROBE import-review: UNMEASURED (this configuration holds a value for every part)"
  PATTERN "PARTS: [1-9][0-9]* of [1-9][0-9]* destinations, 0 carrying nothing: *"
  PATTERN "PROBE files-a-complete-choice-writes-a-file: OK"
  PATTERN "IMPORT REVIEW CLOSING SWEEP: scratch and suite gone"
  VARIABLES VORLANE_PROBE_IMPORT_REVIEW=)
vorlane_probe_test(NAME PartOfferValueInEveryPart STAGE simulated STATUS 0 PARTIAL TIMEOUT 240
  VARIANT value-in-every-part
  FINAL "PROBE part-offer: OK"
  LINE "PROBE ac6-a-part-carrying-nothing-is-named-in-the-offer-before-the-author-chooses: UNMEASURED (this configuration holds a value for every part)"
  PATTERN "PARTS CARRYING NOTHING: *"
  PATTERN "PROBE ac6-the-carried-but-empty-part-is-declared-and-carries-no-value: UNMEASURED [(]this configuration holds a value for every part[)]"
  PATTERN "PROBE ac6-a-file-carrying-it-is-told-apart-from-a-file-that-does-not: UNMEASURED [(]this configuration holds a value for every part[)]"
  PATTERN "PROBE ac6-the-completed-save-says-which-parts-were-written-and-which-carried-nothing: UNMEASURED [(]this configuration holds a value for every part[)]"
  PATTERN "PROBE ac7-each-carried-part-is-declared-by-identifier-and-by-the-authors-own-words: UNMEASURED [(]this configuration holds a value for every part[)]"
  PATTERN "PROBE ac7-an-unchecked-part-appears-in-no-declaration: UNMEASURED [(]this configuration holds a value for every part[)]"
  PATTERN "PROBE ac8-no-identity-token-reaches-any-written-file: OK [(]tokens=[1-9][0-9]* files=6 hits=0[)]"
  VARIABLES VORLANE_PROBE_PART_OFFER=)

# The unknown-part check's later criteria, each failed by its planted fault: a launch load that
# applies nothing; a history preview that applies nothing, so of the three verbs only the way back
# and the commit land; a restore that shows an alert on the way, which only the recorded panels'
# ledger shows; an export that copies the planted group's token and members into a bag of every
# file it saves; a row of its own ahead of the Presets section's shipped ones; and a review that
# opens with no room, so neither review draws. A picture folder the launch names keeps the two
# pictures; one among the files a store reads is refused before anything is written.
vorlane_probe_test(NAME UnknownPartLaunchLoadAppliesNothing STAGE simulated STATUS 1 TIMEOUT 180
  FINAL "PROBE unknown-part: FAIL (ac6-the-launch-restore-applied)"
  PLANT launch-load-applies-nothing
  LINE "PROBE ac6-the-launch-restore-applied: FAIL"
  VARIABLES VORLANE_PROBE_UNKNOWN_PART=)
vorlane_probe_test(NAME UnknownPartPreviewAppliesNothing STAGE simulated STATUS 1 TIMEOUT 180
  FINAL "PROBE unknown-part: FAIL (ac6-the-three-history-verbs-ran)"
  PLANT history-preview-applies-nothing
  LINE "PROBE ac6-the-three-history-verbs-ran: FAIL (verbs=2 preview=false revert=true commit=true)"
  VARIABLES VORLANE_PROBE_UNKNOWN_PART=)
vorlane_probe_test(NAME UnknownPartRestoreRunsModal STAGE simulated STATUS 1 TIMEOUT 180
  FINAL "PROBE unknown-part: FAIL (ac6-no-blocking-alert-stands)"
  PLANT restore-runs-modal
  LINE "PROBE ac6-no-blocking-alert-stands: FAIL (applicationModal=false windowModal=0 shown=[\"alert\"])"
  VARIABLES VORLANE_PROBE_UNKNOWN_PART=)
vorlane_probe_test(NAME UnknownPartExportCopiesIdentities STAGE simulated STATUS 1 TIMEOUT 180
  FINAL "PROBE unknown-part: FAIL (ac7-no-identity-bearing-token-reaches-anything-written-or-shown)"
  PLANT export-copies-identities-into-a-bag
  LINE "PROBE ac7-no-identity-bearing-token-reaches-anything-written-or-shown: FAIL"
  PATTERN "^AC7 COUNTS: .*[(]key: \"with-stranger[.]vorlanepreset\", value: [1-9][0-9]*[)].*$"
  VARIABLES VORLANE_PROBE_UNKNOWN_PART=)
vorlane_probe_test(NAME UnknownPartPresetsSectionGainsARow STAGE simulated STATUS 1 TIMEOUT 180
  FINAL "PROBE unknown-part: FAIL (ac8-generals-presets-section-still-offers-its-shipped-rows-in-order, ac8-this-row-added-no-settings-row)"
  PLANT presets-section-gains-a-row
  LINE "PROBE ac8-this-row-added-no-settings-row: FAIL (rows=9 shipped=8)"
  PATTERN "^PROBE ac8-generals-presets-section-still-offers-its-shipped-rows-in-order: FAIL [(]rows=9[)]$"
  VARIABLES VORLANE_PROBE_UNKNOWN_PART=)
vorlane_probe_test(NAME UnknownPartReviewOpensAtNoSize STAGE simulated STATUS 1 TIMEOUT 180
  FINAL "PROBE unknown-part: FAIL (image-unknown-part-review-rendered, image-all-unknown-review-rendered)"
  PLANT review-opens-at-no-size
  LINE "PROBE image-unknown-part-review-rendered: FAIL"
  VARIABLES VORLANE_PROBE_UNKNOWN_PART=)
vorlane_probe_test(NAME UnknownPartShots STAGE simulated STATUS 0 TIMEOUT 180
  FINAL "PROBE unknown-part: OK"
  LINE "PROBE image-unknown-part-review-rendered: OK"
  PATTERN "^IMAGE unknown-part-review: /.*/unknown-part-shots/unknown-part-review[.]png [1-9][0-9]*x[1-9][0-9]*$"
  VARIABLES VORLANE_PROBE_UNKNOWN_PART= VORLANE_PROBE_SHOT_DIR=@STORE@/../unknown-part-shots)
vorlane_probe_test(NAME UnknownPartShotFolderInStore STAGE simulated STATUS 2
  FINAL "PROBE unknown-part: UNMEASURED ("
  FINAL_TAIL "VORLANE_PROBE_SHOT_DIR is \"/[^ ,\"]*\", which is, holds or lies inside \"/[^ ,\"]*\", where stored files live[)]"
  VARIABLES VORLANE_PROBE_UNKNOWN_PART= VORLANE_PROBE_SHOT_DIR=@STORE@/evidence)
