// The probe selectors of the program, in their order: the gate table, the router's dispatch
// table, start-up's own chain and the hooks that run beside the started bar. Each row names its
// probe's entry; an entry without a function is a probe not built yet, which reports that it
// measured nothing.
#include "Probes/ProbeTable.h"
#include "Probes/Hover/HoverLiftContentProbe.h"
#include "Probes/Hover/HoverLiftMotionProbe.h"
#include "Probes/Hover/HoverRiseLiveProbe.h"
#include "Probes/Hover/HoverRiseProbe.h"
#include "Probes/Hover/MotionGlideSeamProbe.h"
#include "Probes/Hover/OverflowClickProbe.h"
#include "Probes/Hover/OverlapDisabledGroupProbe.h"
#include "Probes/Hover/OverlapGeometryGateProbe.h"
#include "Probes/Hover/OverlapHoverEffectProbe.h"
#include "Probes/Hover/OverlapPerfProbe.h"
#include "Probes/Hover/OverlapRaiseProbe.h"
#include "Probes/Hover/PinnedRestReachProbe.h"

#include "Probes/ApplicationVerbs/AppLaunchActivateProbe.h"
#include "Probes/ApplicationVerbs/ApplicationKeepProbe.h"
#include "Probes/ApplicationVerbs/ApplicationMenuEntriesProbe.h"
#include "Probes/ApplicationVerbs/ApplicationVerbForceQuitProbe.h"
#include "Probes/ApplicationVerbs/ApplicationVerbQuitProbe.h"
#include "Probes/ApplicationVerbs/ApplicationVerbsProbe.h"
#include "Probes/ApplicationVerbs/CrossSpaceCompetingActivateProbe.h"
#include "Probes/ApplicationVerbs/DesktopSwitchOnActivateProbe.h"
#include "Probes/ApplicationVerbs/RecentApplicationsBehaviorProbe.h"
#include "Probes/ApplicationVerbs/RecentDocumentsBehaviorProbe.h"
#include "Probes/ApplicationVerbs/RecentItemStoreGrantProbes.h"
#include "Probes/BarMedia/BackgroundKindGalleryProbe.h"
#include "Probes/BarMedia/BackgroundPickerOrderProbe.h"
#include "Probes/BarMedia/BackgroundRowMatrixProbe.h"
#include "Probes/BarMedia/BarMediaCanvasScreenCaptureProbe.h"
#include "Probes/BarMedia/BarMediaFormatsProbe.h"
#include "Probes/BarMedia/BarMediaProbe.h"
#include "Probes/BarMedia/BarMediaSummaryFittingProbe.h"
#include "Probes/CanvasContainment/CanvasClickFocusDragContainmentProbe.h"
#include "Probes/CanvasContainment/CanvasContainmentProbe.h"
#include "Probes/CanvasContainment/CanvasFeedOneWayProbe.h"
#include "Probes/CanvasContainment/CanvasFrameWatchdogProbe.h"
#include "Probes/CanvasContainment/CanvasWatchdogNoticeProbe.h"
#include "Probes/CanvasContainment/ShaderCanvasWebGLProbe.h"
#include "Probes/Drag/CrossGroupExitProbe.h"
#include "Probes/Drag/DraftLifecycleProbe.h"
#include "Probes/Drag/DragApproachProbe.h"
#include "Probes/Drag/DragChromeAnchorProbe.h"
#include "Probes/Drag/DragFusedOriginProbe.h"
#include "Probes/Drag/DragQuitDuringDragProbe.h"
#include "Probes/Drag/DragSpaceDitherProbe.h"
#include "Probes/Drag/DragSpliceProbe.h"
#include "Probes/Drag/DragSyncTimelineProbe.h"
#include "Probes/Drag/EscapeDuringDragProbe.h"
#include "Probes/Drag/GroupLifecycleProbe.h"
#include "Probes/Drag/RealGestureProbe.h"
#include "Probes/Drag/RenderCountProbe.h"
#include "Probes/Drag/RenderInvariantProbe.h"
#include "Probes/Drag/SettleProbe.h"
#include "Probes/Drag/ViewReuseProbe.h"
#include "Probes/DragGeometry/DragGeometryProbe.h"
#include "Probes/DragGeometry/DragImageExtentProbe.h"
#include "Probes/DragGeometry/GapAdjacentProbe.h"
#include "Probes/DragGeometry/GapFunnelProbe.h"
#include "Probes/DragGeometry/OverrideLabelBoundProbe.h"
#include "Probes/DragGeometry/PreviewBadgeProbe.h"
#include "Probes/DragGeometry/PreviewSingularityProbe.h"
#include "Probes/DragGeometry/ReleaseBlinkProbe.h"
#include "Probes/DragGeometry/ReleaseContinuityProbe.h"
#include "Probes/DragGeometry/ReseedPressureProbe.h"
#include "Probes/DragGeometry/ReserveObserverProbe.h"
#include "Probes/DragGeometry/SectionBoundaryMarkProbe.h"
#include "Probes/DragGeometry/SettleFlightProbe.h"
#include "Probes/FileItems/DocumentDropProbe.h"
#include "Probes/FileItems/DocumentHoldProbe.h"
#include "Probes/FileItems/FileDragOutProbe.h"
#include "Probes/FileItems/FileItemVerbsProbe.h"
#include "Probes/FileItems/FolderExpansionProbe.h"
#include "Probes/FileItems/FolderHoldProbe.h"
#include "Probes/FileItems/FolderListedEntryDragProbe.h"
#include "Probes/FileItems/FolderNestedOpenProbe.h"
#include "Probes/Focus/FocusDimProbe.h"
#include "Probes/Focus/FocusKeepSetProbe.h"
#include "Probes/Focus/FocusLiveApplyProbe.h"
#include "Probes/Focus/FocusMaximizeGuardProbe.h"
#include "Probes/Focus/FocusModeProbe.h"
#include "Probes/Focus/FocusSettingsPersistenceProbe.h"
#include "Probes/Focus/OffSpaceCaptureProbe.h"
#include "Probes/Focus/PerWindowConcealProbe.h"
#include "Probes/Launch/LaunchDropNoticeProbe.h"
#include "Probes/Launch/LaunchEnvPrecedenceProbe.h"
#include "Probes/Launch/LaunchRestoreRaceProbe.h"
#include "Probes/Launch/LauncherArrangementProbe.h"
#include "Probes/Launch/LauncherIdentityProbe.h"
#include "Probes/Launch/LaunchingMarkProbe.h"
#include "Probes/Launch/LifecycleCycleProbe.h"
#include "Probes/Launch/LinkHoldProbe.h"
#include "Probes/Launch/PlacementSchemaAuthorityProbe.h"
#include "Probes/Layout/DirtyGateProbe.h"
#include "Probes/Layout/DockOnlyRowSurfaceProbe.h"
#include "Probes/Layout/ExpandSymmetryProbe.h"
#include "Probes/Layout/ExtensionsInventoryProbe.h"
#include "Probes/Layout/FoldClickProbe.h"
#include "Probes/Layout/GeometryAuthorityProbe.h"
#include "Probes/Layout/GroupContainerCrossFitProbe.h"
#include "Probes/Layout/GroupCreatePressureProbe.h"
#include "Probes/Layout/GroupSingleMemberOutlineProbe.h"
#include "Probes/Layout/GroupSurfacePickerRenderProbe.h"
#include "Probes/Layout/GroupingSwitchDirtyGateProbe.h"
#include "Probes/Layout/HoverCommitCountProbe.h"
#include "Probes/Layout/JoinSlotProbe.h"
#include "Probes/Marks/IconDensityProbe.h"
#include "Probes/Marks/IndicatorAppearanceProbe.h"
#include "Probes/Marks/LeafExtentProbe.h"
#include "Probes/Marks/MarkLegibilityProbe.h"
#include "Probes/Marks/MarkPlateReachProbe.h"
#include "Probes/Marks/MeterPlateProbe.h"
#include "Probes/Marks/MinimizedWindowMarkProbe.h"
#include "Probes/Marks/SegmentContrastProbe.h"
#include "Probes/Marks/SlotRunProbe.h"
#include "Probes/MediaCanvas/MediaHTMLSurfaceProbe.h"
#include "Probes/MediaCanvas/MediaRealizerSwapProbe.h"
#include "Probes/MediaCanvas/MediaSVGSpeedProbe.h"
#include "Probes/MediaCanvas/MediaWrappedPlaybackProbe.h"
#include "Probes/MediaCanvas/PanelSurfaceConcealProbe.h"
#include "Probes/MediaCanvas/PickedShaderProbe.h"
#include "Probes/MediaCanvas/PointerFeedProbe.h"
#include "Probes/Members/FullscreenPlacementProbe.h"
#include "Probes/Members/MemberActivateProbe.h"
#include "Probes/Members/MemberClickProbe.h"
#include "Probes/Members/MemberContainerProbe.h"
#include "Probes/Members/MemberCrossCenterProbe.h"
#include "Probes/Members/MemberDragSizeProbe.h"
#include "Probes/Members/MemberFlipProbe.h"
#include "Probes/Members/MemberHostProbe.h"
#include "Probes/Members/MemberMotionParityProbe.h"
#include "Probes/Members/MemberParityProbe.h"
#include "Probes/Members/MemberScaleProbe.h"
#include "Probes/Members/MinimizedFoldProbe.h"
#include "Probes/Members/NestedGroupMemberProbe.h"
#include "Probes/Members/PreviewClickProbe.h"
#include "Probes/Members/PreviewPressureProbe.h"
#include "Probes/Menus/ItemMenuRowVisibilityProbe.h"
#include "Probes/Menus/KeyWindowGestureReachProbe.h"
#include "Probes/Menus/MemberMenuProbe.h"
#include "Probes/Menus/MenuVerification.h"
#include "Probes/Menus/NoSurfaceRightClickProbe.h"
#include "Probes/Menus/OpenSettingsMonitorProbe.h"
#include "Probes/Panel/MaterialMakeOnceProbe.h"
#include "Probes/Panel/NoSurfaceVisualParityProbe.h"
#include "Probes/Panel/PanelCornerShapeProbe.h"
#include "Probes/Panel/PanelGrowthIdleParityProbe.h"
#include "Probes/Panel/PanelItemClipProbe.h"
#include "Probes/Panel/PanelLiftClipProbe.h"
#include "Probes/Panel/PanelNoMaterialReserveFloorProbe.h"
#include "Probes/Panel/PanelReserveClaimLiveProbe.h"
#include "Probes/Panel/PanelReserveClickThroughProbe.h"
#include "Probes/Panel/PanelShadowProbe.h"
#include "Probes/Panel/PanelSurfaceOpacityProbe.h"
#include "Probes/Rendering/AccessibilitySemanticsProbe.h"
#include "Probes/Rendering/ActiveIndicatorCentreProbe.h"
#include "Probes/Rendering/AutoHideLeaveReserveProbe.h"
#include "Probes/Rendering/BadgeClipBoundaryProbe.h"
#include "Probes/Rendering/BadgeDestinationsProbe.h"
#include "Probes/Rendering/BadgeOverhangProbe.h"
#include "Probes/Rendering/BagPalettePinProbe.h"
#include "Probes/Rendering/BarPanelCaptureProbe.h"
#include "Probes/Rendering/BrowserProfileBadgeProbe.h"
#include "Probes/Rendering/ByAppGroupTransitionProbe.h"
#include "Probes/Rendering/CaptionGroundFallbackProbe.h"
#include "Probes/Rendering/CloseChipGlyphContrastProbe.h"
#include "Probes/Rendering/CompactionExtentsProbe.h"
#include "Probes/Rendering/CustomizeItemRenderProbe.h"
#include "Probes/Rendering/DeclaredIconReachProbe.h"
#include "Probes/Rendering/IndicatorHeightProbe.h"
#include "Probes/Settings/ShippedKeymapProbe.h"
#include "Probes/Settings/ShortcutCaptureProbe.h"
#include "Probes/Settings/ShortcutCollisionProbe.h"
#include "Probes/Settings/SidebarExpansionProbe.h"
#include "Probes/Settings/SidebarSelectionPillProbe.h"
#include "Probes/Settings/SolidCanvasLiveColorProbe.h"
#include "Probes/Settings/SpeedRowVisibilityProbe.h"
#include "Probes/Settings/StorageRowProbe.h"
#include "Probes/Settings/SurfaceTintKindsProbe.h"
#include "Probes/Settings/TerminalCommitFitProbe.h"
#include "Probes/Settings/ThemeReadCadenceProbe.h"
#include "Probes/Settings/ThicknessProbe.h"
#include "Probes/Settings/TintRowVisibilityProbe.h"
#include "Probes/SettingsWindow/PaneSweepProbe.h"
#include "Probes/SettingsWindow/SearchResultSelectionPillProbe.h"
#include "Probes/SettingsWindow/SettingsCaptionReserveProbe.h"
#include "Probes/SettingsWindow/SettingsListControlProbe.h"
#include "Probes/SettingsWindow/SettingsSearchLiveProbe.h"
#include "Probes/SettingsWindow/SettingsSearchProbe.h"
#include "Probes/SettingsWindow/SettingsSidebarWidthProbe.h"
#include "Probes/SettingsWindow/SettingsSubpageProbe.h"
#include "Probes/SettingsWindow/SettingsWindowRenderProbe.h"
#include "Probes/SettingsWindow/SettingsWithdrawalProbe.h"
#include "Probes/SharedConfig/ChoiceLoadProbe.h"
#include "Probes/SharedConfig/ImportAuthorityProbe.h"
#include "Probes/SharedConfig/ImportReviewProbe.h"
#include "Probes/SharedConfig/LoadStepProbe.h"
#include "Probes/SharedConfig/NoOverrideProbe.h"
#include "Probes/SharedConfig/PackageBoundsProbe.h"
#include "Probes/SharedConfig/PartCoverageProbe.h"
#include "Probes/SharedConfig/PartOfferProbe.h"
#include "Probes/SharedConfig/PartialImportProbe.h"
#include "Probes/SharedConfig/SharedConfigFileKindProbe.h"
#include "Probes/SharedConfig/SharedConfigFileWordsProbe.h"
#include "Probes/SharedConfig/SharedExportProbe.h"
#include "Probes/SharedConfig/StorageSplitProbe.h"
#include "Probes/SharedConfig/UnknownPartProbe.h"
#include "Probes/SharedConfig/WriteFailureProbe.h"
#include "Probes/Spaces/DraftGroupProbes.h"
#include "Probes/Spaces/FullscreenHide.h"
#include "Probes/Spaces/FullscreenStage.h"
#include "Probes/Spaces/GroupApplyTicketRaceProbe.h"
#include "Probes/Spaces/SourcePairGateProbe.h"
#include "Probes/Spaces/SpacesWithoutCounterpart.h"
#include "Probes/Spaces/SwipeSignal.h"
#include "Probes/Spaces/TowerProbes.h"
#include "Probes/Spaces/WindowListStability.h"
#include "Probes/Spaces/WindowSetOrdinalProbe.h"
#include "Probes/Spaces/WorldModelParity.h"
#include "Probes/StepHistory/BarStepProbe.h"
#include "Probes/StepHistory/BarStepVisibilityProbe.h"
#include "Probes/StepHistory/CustomizeLiveApplyProbe.h"
#include "Probes/StepHistory/GestureHistoryBurstProbe.h"
#include "Probes/StepHistory/SettingsKeymapProbe.h"
#include "Probes/StepHistory/SettingsStepControlProbe.h"
#include "Probes/StepHistory/SettingsStepLiveProbe.h"
#include "Probes/StepHistory/SettingsUndoLiveProbe.h"
#include "Probes/StepHistory/SettingsUndoVisualProbe.h"
#include "Probes/StepHistory/StepCommandProbe.h"
#include "Probes/Stores/AssetLibraryProbe.h"
#include "Probes/Stores/AssetMetadataProbe.h"
#include "Probes/Stores/AssetSchemeServingProbe.h"
#include "Probes/Stores/AssetSweepProbe.h"
#include "Probes/Stores/ConfigRecoveryProbe.h"
#include "Probes/Stores/DamagedStoreNoticeRenderProbe.h"
#include "Probes/Stores/DamagedStoreProbe.h"
#include "Probes/System/SyntheticInputStage.h"
#include "Probes/System/SystemDockHidingProbe.h"
#include "Probes/System/TransportWindowReachProbe.h"
#include "Probes/System/UnifiedHidingProbe.h"
#include "Probes/System/UnresponsiveMarkProbe.h"
#include "Probes/System/VolumeHoldProbe.h"
#include "Probes/Update/PreReleaseChannelProbe.h"
#include "Probes/Update/UpdateAutoCheckDefaultProbe.h"
#include "Probes/Update/UpdateFeedProbe.h"
#include "Probes/Update/UpdateInstallProbe.h"
#include "Probes/Versions/FutureFormatGuardProbe.h"
#include "Probes/Versions/HistoryApplyLiveProbe.h"
#include "Probes/Versions/HistoryDamagedSnapshotLogProbe.h"
#include "Probes/Versions/HistoryMintingLiveProbe.h"
#include "Probes/Versions/HistoryPageIAProbe.h"
#include "Probes/Versions/HistoryPageLiveProbe.h"
#include "Probes/Versions/HistoryStepListSyncProbe.h"
#include "Probes/Versions/HistoryStepScrubProbe.h"
#include "Probes/Versions/LegacyHistoryApplyProbe.h"
#include "Probes/Versions/LegacyPinImportProbe.h"
#include "Probes/Versions/PresetApplyGenerationProbe.h"
#include "Probes/Versions/ProbeStoreIsolationProbe.h"
#include "Probes/Versions/QuitFlushProbes.h"
#include "Probes/Versions/SegmentDivisionProbe.h"
#include "Probes/Versions/StepHeaderWiringProbe.h"

namespace vorlane::probes {

namespace {

// Four fixed tables turn environment variables into probe entry points, and three of them are
// asked in turn as a launch proceeds. The dispatch table comes first, start-up's own chain only if
// that declined, and the live hooks only beside a bar that really started, so a variable's table
// also decides when its probe can run. The fourth, the gate table, starts nothing: it holds the
// frame names that frame rows of the dispatch table refer to by a number counted from 1. All four
// are built on first use, never change afterwards and are handed out by reference, except that
// probeGateTable builds a copy.
constexpr ProbeSelector set = ProbeSelector::set;
// Marks a dispatch row that depends on the variable's value and not just on the variable. Such a
// row needs a gate number from 1 to 24 in its fourth column; with 0 there, probeGateFrames would
// give it an empty list and no value could match. The 24 frame rows and the 24 gate rows pair up
// one to one. The third selector, setOrSearchLiveArgument, has no short name here because row 37
// alone uses it.
constexpr ProbeSelector frame = ProbeSelector::frame;
// A task row reports the launch as taken at once, while its probe still has to run on the main
// executor. All 24 frame rows start this way. The name stands for ProbeStart's value only: the
// start-up chain has its own enum, LaunchChainMode, so its rows must spell LaunchChainMode::task
// in full and this short form would not compile there.
constexpr ProbeStart task = ProbeStart::task;
// A call row holds the main thread until its entry returns, and only then is the launch reported
// as taken. Work queued on the main executor in the meantime has to wait, unless the probe itself
// turns the loop. A probe that depends on such work to make progress therefore belongs in a task
// row; check this before changing the column of an existing row.
constexpr ProbeStart call = ProbeStart::call;

// The frames of the gated variables, in gate-table order; a frame row of the dispatch table
// names its gate row.
struct GateRow {
    // Not unique across rows: VORLANE_PROBE_DRAG stands in gate rows 4 and 5 with different
    // frames. Code that looks a row up by variable and stops at the first hit would miss
    // CREATE-ABORT, MEMBER-FLOOR and DISSOLVE-1, so dispatch rows refer to a gate row by number.
    // The view owns no text; it stays valid because the rows are filled from string literals,
    // which live as long as the program.
    std::string_view variable;
    // Exact spellings, to be copied and not normalised: most are upper case, but gate row 14 has
    // REUSE-member and RINV-member, and gate row 8 accepts a bare 1. Lists differ in length, from
    // one frame to the nine of VORLANE_PROBE_DRAFT, which is why this is a vector. As with the
    // variable, the views point at literals; a view of a temporary string put here would dangle.
    std::vector<std::string_view> frames;
};

// The single source of frame names: probeGateTable copies them out for the gate check and
// probeGateFrames looks them up for one gate row, so the two cannot disagree about which frames
// exist. Position is identity. The first row is gate 1 and the last, VORLANE_PROBE_VIEW_REUSE, is
// gate 24. Adding a row before VORLANE_PROBE_JOIN_SLOT, gate 13, would move gates 13 to 24 up by
// one, and the twelve dispatch rows that carry those numbers would have to change with it.
const std::array<GateRow, 24>& gateRows() {
    // A function-local static is built once, on the first call, and the language makes that first
    // construction safe against concurrent callers. It cannot be a constexpr table like the short
    // names above, since each row owns a vector with heap storage. The size must follow the list
    // by hand: a 25th row under a size of 24 does not compile, but removing a row and keeping 24
    // does compile and leaves a last row with an empty variable and no frames.
    static const std::array<GateRow, 24> rows = {{
        {"VORLANE_PROBE_APPROACH", {"CREATE-SIDE-1", "JOIN-OUTER-HOLD"}},
        {"VORLANE_PROBE_CROSS_GROUP_EXIT", {"XGROUP-1"}},
        {"VORLANE_PROBE_DRAFT",
         {"DRAFT-LEAVE-LAND", "DRAFT-XGROUP-ABORT", "DRAFT-CREATE-HOLD", "DRAFT-INGROUP-HIDE",
          "DRAFT-JOIN-HIDE", "DRAFT-CREATE-HIDE", "DRAFT-XGROUP-JOIN-HIDE", "DRAFT-CANCEL-REVERT",
          "DRAFT-CANCEL-REVERT-GROUP"}},
        {"VORLANE_PROBE_DRAG", {"REORDER-1", "JOIN-1", "MEMBER-1", "INGROUP-1"}},
        {"VORLANE_PROBE_DRAG", {"CREATE-ABORT", "MEMBER-FLOOR", "DISSOLVE-1"}},
        {"VORLANE_PROBE_DRAG_RESEED_PRESSURE", {"DRAG-RESEED-PRESSURE-1", "DRAG-SPAN-LIVE-1"}},
        {"VORLANE_PROBE_EXPAND_SYM", {"EXPAND-SYM-1"}},
        {"VORLANE_PROBE_FUSED_ORIGIN", {"1", "REAL", "REBUILD"}},
        {"VORLANE_PROBE_GAP_ADJACENT", {"GAP-ADJACENT-1", "SIDE-MIRROR-1", "GAP-ADJACENT-LIVE"}},
        {"VORLANE_PROBE_GAP_FUNNEL", {"GAP-FUNNEL-GEOM-1", "GAP-FUNNEL-1", "GAP-FUNNEL-SEED-1"}},
        {"VORLANE_PROBE_GEOMETRY_AUTHORITY",
         {"DRAWN-FIT-PLAIN", "DRAWN-FIT-PROTECTED", "DRAG-BASIS-1"}},
        {"VORLANE_PROBE_HOVER_COMMIT", {"HOVER-COMMIT-SHIFT", "HOVER-COMMIT-DRAFT"}},
        {"VORLANE_PROBE_JOIN_SLOT", {"JOIN-SLOT-1"}},
        {"VORLANE_PROBE_MEMBER_FLIP",
         {"REUSE-member", "CLICK-RESOLVE-1", "RINV-member", "MEMBER-CONTENT-1", "MEMBER-INTENT-1"}},
        {"VORLANE_PROBE_MEMBER_PARITY", {"ORIGIN-PARITY", "LIVE-GEOM"}},
        {"VORLANE_PROBE_PREVIEW_SINGULARITY", {"PREVIEW-SINGULARITY-1"}},
        {"VORLANE_PROBE_REAL_DRAG", {"SETTLE-REAL-1", "SETTLE-REAL-BUSY-1", "SETTLE-REAL-SHORT-1"}},
        {"VORLANE_PROBE_RELEASE_BLINK", {"RELEASE-BLINK-1", "RELEASE-BLINK-2", "RELEASE-BLINK-3"}},
        {"VORLANE_PROBE_RENDER_COUNT", {"GHOST-1"}},
        {"VORLANE_PROBE_RENDER_INVARIANT", {"RINV-1"}},
        {"VORLANE_PROBE_SETTLE", {"SETTLE-1", "SETTLE-2", "SETTLE-ORIGIN-1"}},
        {"VORLANE_PROBE_SETTLE_FLIGHT", {"FLIGHT-DRAW-1", "FLIGHT-PATH-1"}},
        {"VORLANE_PROBE_SYNC_TIMELINE", {"SYNC-1"}},
        {"VORLANE_PROBE_VIEW_REUSE", {"REUSE-1"}},
    }};
    // The reference stays good until the statics are destroyed at program exit, so probeGateFrames
    // can pass on a reference to a vector inside a row without copying it.
    return rows;
}

} // namespace

// Gives the gate check its own copy of the table, with owned strings in place of views. Order and
// repetition are kept: the result has 24 declarations, and the fourth and fifth both name
// VORLANE_PROBE_DRAG, one with four accepted values and one with three. They are not merged, so
// whoever checks a value must consider every declaration of that variable; DISSOLVE-1 is missing
// from the first of the two and present in the second.
std::vector<ProbeGateDeclaration> probeGateTable() {
    // Built anew on each call and owned by the caller, who may change it without touching the
    // static rows. The price is one string per variable and per frame each time, which suits a
    // check made at launch and not a lookup in a loop; probeGateFrames serves the latter without
    // copying.
    std::vector<ProbeGateDeclaration> table;
    // Walks the rows by const reference, because a by-value loop variable would copy each row's
    // vector just to read it. Going front to back makes declaration i describe gate row i + 1.
    for (const auto& row : gateRows()) {
        // The conversion is written out because std::string takes a string_view only through an
        // explicit constructor. The accepted values start empty for each row, so the frames of one
        // variable cannot leak into the next, and the two VORLANE_PROBE_DRAG rows stay apart.
        ProbeGateDeclaration declaration{std::string(row.variable), {}};
        // Keeps the frames in the order of the row. For gate row 6 this yields
        // DRAG-RESEED-PRESSURE-1 and then DRAG-SPAN-LIVE-1, the second being the alternate frame
        // of dispatch row 144; an alternate frame has to be listed in the gate row like any other,
        // or the gate would not accept it.
        for (const auto& value : row.frames) {
            // emplace_back builds the element directly from the view and may use an explicit
            // constructor to do so. push_back would need an implicit conversion, which string_view
            // to std::string does not have.
            declaration.acceptedValues.emplace_back(value);
        }
        // Moving hands over the strings and the value list without copying them again. The
        // moved-from declaration is not read afterwards: it goes out of scope here and the next
        // round makes a fresh one.
        table.push_back(std::move(declaration));
    }
    // Returning the local by name lets the compiler build it in the caller's place or move it, so
    // the strings are not copied a second time.
    return table;
}

// Looks up the frames for the gate number in a dispatch row's fourth column. The number counts
// from 1 so that 0 can mean that the row has no gate, as in the 194 dispatch rows that do not
// select by frame. Any number outside 1 to 24 gives an empty list and not an error, so a wrong
// number shows up as a row that never matches. Example: gate 4 gives REORDER-1, JOIN-1, MEMBER-1
// and INGROUP-1, while 0, -1 and 25 give nothing.
const std::vector<std::string_view>& probeGateFrames(int gateRow) {
    // Static because the function returns a reference: an ordinary local vector would be gone by
    // the time the caller looked at it. All calls without a matching gate row share this one empty
    // list.
    static const std::vector<std::string_view> none;
    // Both ends of the range are inclusive, since gate numbers start at 1: 24 is the last valid
    // one and 25 is refused. The size is cast to int so that both comparisons are signed; compared
    // with the unsigned size directly, a negative number would turn into a huge positive one.
    // Reading the size from the table keeps the bound right when gate rows are added.
    if (gateRow < 1 || gateRow > static_cast<int>(gateRows().size())) {
        // Number 0 is ordinary input here, not a caller's mistake, so nothing is reported. Callers
        // can loop over the result without testing for a missing gate first.
        return none;
    }
    // Subtracting 1 turns the gate number into an array index: gate 12, used by dispatch row 157,
    // reads index 11 and gives HOVER-COMMIT-SHIFT and HOVER-COMMIT-DRAFT. The range check has to
    // come first. With 0, the subtraction would give -1 and the cast would make it an enormous
    // index, which operator[] does not check.
    return gateRows()[static_cast<std::size_t>(gateRow - 1)].frames;
}

// Order is priority: the first row whose selector holds wins and no later row is started. With
// VORLANE_PROBE_DIM, row 75, and VORLANE_PROBE_DRAG=JOIN-1, row 91, in one launch, the dim probe
// runs and the drag probe does not. One variable may serve two rows if their frames are disjoint.
// VORLANE_PROBE_DRAG=DISSOLVE-1 is not among the frames of gate 4, so row 91 passes it by, and row
// 125, with gate 5, starts runGroupLifecycleProbe.
const std::array<ProbeDispatchRow, 218>& probeDispatchTable() {
    // Columns are row number, variable, selector, gate number, start kind and entry, then for rows
    // 144 and 157 an alternate frame with its entry. Row number and gate number are plain numbers,
    // so the compiler cannot notice a wrong one: gate 5 on row 91 would send CREATE-ABORT to
    // runDragGeometryProbe. For HOVER-COMMIT-SHIFT row 157 runs another function than for its
    // other frame; for DRAG-SPAN-LIVE-1 row 144 keeps the function and changes only the label. Row
    // n sits at index n - 1, so an inserted row means renumbering those after it.
    static const std::array<ProbeDispatchRow, 218> table = {
        {{1, "VORLANE_VERIFY", set, 0, task, {"VERIFY", &runMenuVerification}},
         {2, "VORLANE_PROBE_DAMAGED_STORE", set, 0, task, {"DAMAGED-STORE", &runDamagedStoreProbe}},
         {3,
          "VORLANE_PROBE_DAMAGED_STORE_NOTICE",
          set,
          0,
          call,
          {"DAMAGED-STORE-NOTICE", &runDamagedStoreNoticeRenderProbe}},
         {4,
          "VORLANE_PROBE_SYSTEM_DOCK_HIDING",
          set,
          0,
          call,
          {"SYSTEM-DOCK-HIDING", &runSystemDockHidingProbe}},
         {5, "VORLANE_PROBE_LEAF", set, 0, call, {"LEAF", &runLeafExtentProbe}},
         {6, "VORLANE_PROBE_THICKNESS", set, 0, call, {"THICKNESS", &runThicknessProbe}},
         {7,
          "VORLANE_PROBE_OVERRIDE_LABEL",
          set,
          0,
          call,
          {"OVERRIDE-LABEL", &runOverrideLabelBoundProbe}},
         {8,
          "VORLANE_PROBE_HISTORY_DAMAGED_LOG",
          set,
          0,
          call,
          {"HISTORY-DAMAGED-LOG", &runHistoryDamagedSnapshotLogProbe}},
         {9,
          "VORLANE_PROBE_CONFIG_RECOVERY",
          set,
          0,
          task,
          {"CONFIG-RECOVERY", &runConfigRecoveryProbe}},
         {10,
          "VORLANE_PROBE_LAUNCH_RESTORE_RACE",
          set,
          0,
          task,
          {"LAUNCH-RESTORE-RACE", &runLaunchRestoreRaceProbe}},
         {11, "VORLANE_PROBE_PANES", set, 0, call, {"PANES", &runPaneSweepProbe}},
         {12, "VORLANE_PROBE_BOUNDARY", set, 0, call, {"BOUNDARY", &runSectionBoundaryMarkProbe}},
         {13,
          "VORLANE_PROBE_SPEED_ROW_VISIBILITY",
          set,
          0,
          call,
          {"SPEED-ROW-VISIBILITY", &runSpeedRowVisibilityProbe}},
         {14,
          "VORLANE_PROBE_TINT_ROW_VISIBILITY",
          set,
          0,
          call,
          {"TINT-ROW-VISIBILITY", &runTintRowVisibilityProbe}},
         {15,
          "VORLANE_PROBE_GROUP_SURFACE_PICKER",
          set,
          0,
          call,
          {"GROUP-SURFACE-PICKER", &runGroupSurfacePickerRenderProbe}},
         {16,
          "VORLANE_PROBE_PICKED_SHADER",
          set,
          0,
          task,
          {"PICKED-SHADER", &runPickedShaderProbe}},
         {17,
          "VORLANE_PROBE_BAR_MEDIA_FORMATS",
          set,
          0,
          call,
          {"BAR-MEDIA-FORMATS", &runBarMediaFormatsProbe}},
         {18,
          "VORLANE_PROBE_CAPTION_RESERVE",
          set,
          0,
          call,
          {"CAPTION-RESERVE", &runSettingsCaptionReserveProbe}},
         {19,
          "VORLANE_PROBE_UNIFIED_HIDING",
          set,
          0,
          call,
          {"UNIFIED-HIDING", &runUnifiedHidingProbe}},
         {20,
          "VORLANE_PROBE_LEGIBILITY",
          set,
          0,
          task,
          {"LEGIBILITY", &marks::runMarkLegibilityProbe}},
         {21,
          "VORLANE_PROBE_CLOSE_GLYPH",
          set,
          0,
          call,
          {"CLOSE-GLYPH", &runCloseChipGlyphContrastProbe}},
         {22,
          "VORLANE_PROBE_APPLICATION_VERBS",
          set,
          0,
          task,
          {"APPLICATION-VERBS", &runApplicationVerbsProbe}},
         {23,
          "VORLANE_PROBE_ITEM_MENU_ROWS",
          set,
          0,
          task,
          {"ITEM-MENU-ROW-VISIBILITY", &runItemMenuRowVisibilityProbe}},
         {24,
          "VORLANE_PROBE_FILE_ITEM_VERBS",
          set,
          0,
          task,
          {"FILE-ITEM-VERBS", &runFileItemVerbsProbe}},
         {25,
          "VORLANE_PROBE_APPLICATION_VERB_QUIT",
          set,
          0,
          task,
          {"APPLICATION-VERB-QUIT", &runApplicationVerbQuitProbe}},
         {26,
          "VORLANE_PROBE_APPLICATION_VERB_FORCE_QUIT",
          set,
          0,
          task,
          {"APPLICATION-VERB-FORCE-QUIT", &runApplicationVerbForceQuitProbe}},
         {27,
          "VORLANE_PROBE_APPLICATION_KEEP",
          set,
          0,
          task,
          {"APPLICATION-KEEP", &runApplicationKeepProbe}},
         {28,
          "VORLANE_PROBE_SHORTCUT_CAPTURE",
          set,
          0,
          task,
          {"SHORTCUT-CAPTURE", &runShortcutCaptureProbe}},
         {29,
          "VORLANE_PROBE_SHIPPED_KEYMAP",
          set,
          0,
          task,
          {"SHIPPED-KEYMAP", &runShippedKeymapProbe}},
         {30,
          "VORLANE_PROBE_SETTINGS_KEYMAP",
          set,
          0,
          task,
          {"SETTINGS-KEYMAP", &runSettingsKeymapProbe}},
         {31,
          "VORLANE_PROBE_SETTINGS_WINDOW",
          set,
          0,
          task,
          {"SETTINGS-WINDOW", &runSettingsWindowRenderProbe}},
         {32,
          "VORLANE_PROBE_SETTINGS_STEP",
          set,
          0,
          task,
          {"SETTINGS-STEP", &runSettingsStepControlProbe}},
         {33,
          "VORLANE_PROBE_KEY_WINDOW_GESTURES",
          set,
          0,
          task,
          {"KEY-WINDOW-GESTURES", &runKeyWindowGestureReachProbe}},
         {34,
          "VORLANE_PROBE_SHORTCUT_COLLISION",
          set,
          0,
          task,
          {"SHORTCUT-COLLISION", &runShortcutCollisionProbe}},
         {35, "VORLANE_PROBE_SEARCH", set, 0, call, {"SEARCH", &runSettingsSearchProbe}},
         {36, "VORLANE_PROBE_HISTORY_IA", set, 0, call, {"HISTORY-IA", &runHistoryPageIAProbe}},
         {37,
          "VORLANE_PROBE_SEARCH_LIVE",
          ProbeSelector::setOrSearchLiveArgument,
          0,
          call,
          {"SEARCH-LIVE", &runSettingsSearchLiveProbe}},
         {38, "VORLANE_PROBE_BADGES", set, 0, call, {"BADGES", &runBadgeDestinationsProbe}},
         {39, "VORLANE_PROBE_SUBPAGES", set, 0, call, {"SUBPAGES", &runSettingsSubpageProbe}},
         {40,
          "VORLANE_PROBE_WITHDRAWAL",
          set,
          0,
          call,
          {"WITHDRAWAL", &runSettingsWithdrawalProbe}},
         {41,
          "VORLANE_PROBE_EXTENSIONS_INVENTORY",
          set,
          0,
          call,
          {"EXTENSIONS-INVENTORY", &runExtensionsInventoryProbe}},
         {42,
          "VORLANE_PROBE_SOURCE_PAIR_GATE",
          set,
          0,
          task,
          {"SOURCE-PAIR-GATE", &runSourcePairEnableGateProbe}},
         {43,
          "VORLANE_PROBE_LIFECYCLE_CYCLE",
          set,
          0,
          task,
          {"LIFECYCLE-CYCLE", &runLifecycleCycleProbe}},
         {44,
          "VORLANE_PROBE_SETTINGS_LIST",
          set,
          0,
          call,
          {"SETTINGS-LIST", &runSettingsListControlProbe}},
         {45,
          "VORLANE_PROBE_EXT_ROW_MENU_IMAGE",
          set,
          0,
          call,
          {"EXT-ROW-MENU-IMAGE", &runRowMenuImageProbe}},
         {46, "VORLANE_PROBE_COMPACT", set, 0, call, {"COMPACT", &runCompactionExtentsProbe}},
         {47, "VORLANE_PROBE_OVERLAP_PERF", set, 0, task, {"OVERLAP-PERF", &runOverlapPerfProbe}},
         {48,
          "VORLANE_PROBE_OVERLAP_RAISE",
          set,
          0,
          task,
          {"OVERLAP-RAISE", &runOverlapRaiseProbe}},
         {49,
          "VORLANE_PROBE_PINNED_REST_REACH",
          set,
          0,
          task,
          {"PINNED-REST-REACH", &runPinnedRestReachProbe}},
         {50,
          "VORLANE_PROBE_OVERLAP_GEOMETRY_GATE",
          set,
          0,
          task,
          {"OVERLAP-GEOMETRY-GATE", &runOverlapGeometryGateProbe}},
         {51,
          "VORLANE_PROBE_HOVER_RISE_LIVE",
          set,
          0,
          task,
          {"HOVER-RISE-LIVE", &runHoverRiseLiveProbe}},
         {52,
          "VORLANE_PROBE_PANEL_RESERVE_CLAIM_LIVE",
          set,
          0,
          task,
          {"PANEL-RESERVE-CLAIM-LIVE", &runPanelReserveClaimLiveProbe}},
         {53,
          "VORLANE_PROBE_AUTO_HIDE_LEAVE_RESERVE",
          set,
          0,
          task,
          {"AUTO-HIDE-LEAVE-RESERVE", &runAutoHideLeaveReserveProbe}},
         {54,
          "VORLANE_PROBE_PANEL_LIFT_CLIP",
          set,
          0,
          task,
          {"PANEL-LIFT-CLIP", &runPanelLiftClipProbe}},
         {55,
          "VORLANE_PROBE_HOVER_LIFT_MOTION",
          set,
          0,
          task,
          {"HOVER-LIFT-MOTION", &runHoverLiftMotionProbe}},
         {56,
          "VORLANE_PROBE_HOVER_LIFT_CONTENT",
          set,
          0,
          task,
          {"HOVER-LIFT-CONTENT", &runHoverLiftContentProbe}},
         {57,
          "VORLANE_PROBE_DRAG_IMAGE_EXTENT",
          set,
          0,
          call,
          {"DRAG-IMAGE-EXTENT", &runDragImageExtentProbe}},
         {58,
          "VORLANE_PROBE_MOTION_GLIDE_SEAM",
          set,
          0,
          task,
          {"MOTION-GLIDE-SEAM", &runMotionGlideSeamProbe}},
         {59,
          "VORLANE_PROBE_OVERLAP_HOVER_EFFECT",
          set,
          0,
          task,
          {"OVERLAP-HOVER-EFFECT", &runOverlapHoverEffectProbe}},
         {60, "VORLANE_PROBE_DIRTYGATE", set, 0, call, {"DIRTYGATE", &runDirtyGateProbe}},
         {61,
          "VORLANE_PROBE_MATERIAL_MAKEONCE",
          set,
          0,
          call,
          {"MATERIAL-MAKEONCE", &runMaterialMakeOnceProbe}},
         {62,
          "VORLANE_PROBE_NOSURFACE_RIGHT_CLICK",
          set,
          0,
          call,
          {"NOSURFACE-RIGHT-CLICK", &runNoSurfaceRightClickProbe}},
         {63,
          "VORLANE_PROBE_NOSURFACE_VISUAL_PARITY",
          set,
          0,
          task,
          {"NOSURFACE-VISUAL-PARITY", &runNoSurfaceVisualParityProbe}},
         {64, "VORLANE_PROBE_BAR_MEDIA", set, 0, call, {"BAR-MEDIA", &startBarMediaProbe}},
         {65,
          "VORLANE_PROBE_PANEL_CORNER_SHAPE",
          set,
          0,
          task,
          {"PANEL-CORNER-SHAPE", &runPanelCornerShapeProbe}},
         {66, "VORLANE_PROBE_PANEL_SHADOW", set, 0, task, {"PANEL-SHADOW", &runPanelShadowProbe}},
         {67,
          "VORLANE_PROBE_PANEL_NO_MATERIAL_RESERVE_FLOOR",
          set,
          0,
          task,
          {"PANEL-NO-MATERIAL-RESERVE-FLOOR", &runPanelNoMaterialReserveFloorProbe}},
         {68,
          "VORLANE_PROBE_PANEL_SURFACE_CONCEAL",
          set,
          0,
          task,
          {"PANEL-SURFACE-CONCEAL", &runPanelSurfaceConcealProbe}},
         {69,
          "VORLANE_PROBE_PANEL_SURFACE_OPACITY",
          set,
          0,
          task,
          {"PANEL-SURFACE-OPACITY", &runPanelSurfaceOpacityProbe}},
         {70, "VORLANE_PROBE_ICON_DENSITY", set, 0, call, {"ICON-DENSITY", &runIconDensityProbe}},
         {71, "VORLANE_PROBE_FULLSCREEN", set, 0, task, {"FULLSCREEN", &runFullscreenProbe}},
         {72,
          "VORLANE_PROBE_FULLSCREEN_HIDE",
          set,
          0,
          task,
          {"FULLSCREEN-HIDE", &runFullscreenHideProbe}},
         {73, "VORLANE_FULLSCREEN_STAGE", set, 0, task, {"FULLSCREEN-STAGE", &runFullscreenStage}},
         {74, "VORLANE_PROBE_FOCUS", set, 0, task, {"FOCUS", &runFocusModeProbe}},
         {75, "VORLANE_PROBE_DIM", set, 0, call, {"DIM", &runFocusDimProbe}},
         {76, "VORLANE_PROBE_KEEPSET", set, 0, task, {"KEEPSET", &runFocusKeepSetProbe}},
         {77, "VORLANE_PROBE_PERWINDOW", set, 0, task, {"PERWINDOW", &runPerWindowConcealProbe}},
         {78,
          "VORLANE_PROBE_FOCUS_SETTINGS",
          set,
          0,
          task,
          {"FOCUS-SETTINGS", &runFocusSettingsPersistenceProbe}},
         {79,
          "VORLANE_PROBE_WINDOWLIST_STABILITY",
          set,
          0,
          task,
          {"WINDOWLIST-STABILITY", &runWindowListStabilityProbe}},
         {80,
          "VORLANE_PROBE_DESKTOP_SWITCH",
          set,
          0,
          task,
          {"DESKTOP-SWITCH", &runDesktopSwitchOnActivateProbe}},
         {81, "VORLANE_PROBE_APP_LAUNCH", set, 0, task, {"APP-LAUNCH", &runAppLaunchActivateProbe}},
         {82,
          "VORLANE_PROBE_CROSS_SPACE_ACTIVATE",
          set,
          0,
          task,
          {"CROSS-SPACE-ACTIVATE", &runCrossSpaceCompetingActivateProbe}},
         {83,
          "VORLANE_PROBE_DOCK_FULLSCREEN",
          set,
          0,
          task,
          {"DOCK-FULLSCREEN", &runDockFullscreenProbe}},
         {84,
          "VORLANE_PROBE_DOCK_MULTI_FULLSCREEN",
          set,
          0,
          task,
          {"DOCK-MULTI-FULLSCREEN", &runDockMultiFullscreenProbe}},
         {85,
          "VORLANE_PROBE_OFFSPACE_CAPTURE",
          set,
          0,
          task,
          {"OFFSPACE-CAPTURE", &runOffSpaceCaptureProbe}},
         {86, "VORLANE_PROBE_WORLDMODEL", set, 0, task, {"WORLDMODEL", &runWorldModelProbe}},
         {87, "VORLANE_PROBE_SWIPE_SIGNAL", set, 0, task, {"SWIPE-SIGNAL", &runSwipeSignalProbe}},
         {88,
          "VORLANE_PROBE_SWIPE_PROGRESS",
          set,
          0,
          task,
          {"SWIPE-PROGRESS", &runSwipeProgressProbe}},
         {89,
          "VORLANE_PROBE_RESERVE_OBSERVER",
          set,
          0,
          task,
          {"RESERVE-OBSERVER", &runReserveObserverProbe}},
         {90, "VORLANE_SYNTHETIC_STAGE", set, 0, task, {"SYNTHETIC-STAGE", &runSyntheticStage}},
         {91, "VORLANE_PROBE_DRAG", frame, 4, task, {"DRAG", &runDragGeometryProbe}},
         {92,
          "VORLANE_PROBE_CHROME_ANCHOR",
          set,
          0,
          call,
          {"CHROME-ANCHOR", &runDragChromeAnchorProbe}},
         {93,
          "VORLANE_PROBE_BADGE_OVERHANG",
          set,
          0,
          call,
          {"BADGE-OVERHANG", &runBadgeOverhangProbe}},
         {94, "VORLANE_PROBE_HOVER_RISE", set, 0, call, {"HOVER-RISE", &runHoverRiseProbe}},
         {95, "VORLANE_PROBE_BADGE_CLIP", set, 0, call, {"BADGE-CLIP", &runBadgeClipBoundaryProbe}},
         {96,
          "VORLANE_PROBE_PANEL_ITEM_CLIP",
          set,
          0,
          call,
          {"PANEL-ITEM-CLIP", &runPanelItemClipProbe}},
         {97,
          "VORLANE_PROBE_PANEL_GROWTH_IDLE_PARITY",
          set,
          0,
          call,
          {"PANEL-GROWTH-IDLE-PARITY", &runPanelGrowthIdleParityProbe}},
         {98,
          "VORLANE_PROBE_PANEL_RESERVE_CLICK_THROUGH",
          set,
          0,
          call,
          {"PANEL-RESERVE-CLICK-THROUGH", &runPanelReserveClickThroughProbe}},
         {99,
          "VORLANE_PROBE_PREVIEW_BADGE",
          set,
          0,
          call,
          {"PREVIEW-BADGE", &runPreviewBadgeProbe}},
         {100,
          "VORLANE_PROBE_ACTIVE_CENTER",
          set,
          0,
          task,
          {"ACTIVE-CENTER", &runActiveIndicatorCenterProbe}},
         {101, "VORLANE_PROBE_SLOT_RUN", set, 0, call, {"SLOT-RUN", &marks::runSlotRunProbe}},
         {102,
          "VORLANE_PROBE_SEGMENT_DIVISION_WRITE",
          set,
          0,
          task,
          {"SEGMENT-DIVISION-WRITE", &runSegmentDivisionWriteProbe}},
         {103,
          "VORLANE_PROBE_SEGMENT_DIVISION_READ",
          set,
          0,
          call,
          {"SEGMENT-DIVISION-READ", &runSegmentDivisionReadProbe}},
         {104, "VORLANE_PROBE_WINDOW_SET", set, 0, task, {"WINDOW-SET", &runWindowSetOrdinalProbe}},
         {105,
          "VORLANE_PROBE_RELEASE_CONTINUITY",
          set,
          0,
          task,
          {"RELEASE-CONTINUITY", &runReleaseContinuityProbe}},
         {106,
          "VORLANE_PROBE_INDICATOR_HEIGHT",
          set,
          0,
          call,
          {"INDICATOR-HEIGHT", &runIndicatorHeightProbe}},
         {107,
          "VORLANE_PROBE_APPEARANCE_RESOLVE",
          set,
          0,
          call,
          {"APPEARANCE-RESOLVE", &runIndicatorAppearanceProbe}},
         {108,
          "VORLANE_PROBE_MEMBER_INDICATOR",
          set,
          0,
          task,
          {"MEMBER-INDICATOR", &runMemberIndicatorProbe}},
         {109, "VORLANE_PROBE_MEMBER_SCALE", set, 0, call, {"MEMBER-SCALE", &runMemberScaleProbe}},
         {110, "VORLANE_PROBE_TOWER_TITLE", set, 0, call, {"TOWER-TITLE", &runTowerTitleProbe}},
         {111,
          "VORLANE_PROBE_TOWER_ZERO_WINDOW_TILE",
          set,
          0,
          call,
          {"TOWER-ZERO-WINDOW-TILE", &runTowerZeroWindowTileProbe}},
         {112,
          "VORLANE_PROBE_TOWER_WINDOW_PASSTHROUGH",
          set,
          0,
          task,
          {"TOWER-WINDOW-PASSTHROUGH", &runTowerWindowPassthroughProbe}},
         {113,
          "VORLANE_PROBE_TOWER_SIGNIFIER",
          set,
          0,
          call,
          {"TOWER-SIGNIFIER", &runTowerSignifierProbe}},
         {114, "VORLANE_PROBE_MEMBER_CLICK", set, 0, call, {"MEMBER-CLICK", &runMemberClickProbe}},
         {115,
          "VORLANE_PROBE_MEMBER_ACTIVATE",
          set,
          0,
          task,
          {"MEMBER-ACTIVATE", &runMemberActivateProbe}},
         {116,
          "VORLANE_PROBE_PREVIEW_CLICK",
          set,
          0,
          task,
          {"PREVIEW-CLICK", &runPreviewClickProbe}},
         {117,
          "VORLANE_PROBE_PREVIEW_PRESSURE",
          set,
          0,
          task,
          {"PREVIEW-PRESSURE", &runPreviewPressureProbe}},
         {118, "VORLANE_PROBE_FOLD_CLICK", set, 0, task, {"FOLD-CLICK", &runFoldClickProbe}},
         {119,
          "VORLANE_PROBE_OVERFLOW_CLICK",
          set,
          0,
          task,
          {"OVERFLOW-CLICK", &runOverflowClickProbe}},
         {120, "VORLANE_PROBE_MEMBER_MENU", set, 0, task, {"MEMBER-MENU", &runMemberMenuProbe}},
         {121,
          "VORLANE_PROBE_MEMBER_CONTAINER",
          set,
          0,
          task,
          {"MEMBER-CONTAINER", &runMemberContainerProbe}},
         {122, "VORLANE_PROBE_MEMBER_HOST", set, 0, task, {"MEMBER-HOST", &runMemberHostProbe}},
         {123, "VORLANE_PROBE_MEMBER_FLIP", frame, 14, task, {"MEMBER-FLIP", &runMemberFlipProbe}},
         {124,
          "VORLANE_PROBE_MEMBER_PARITY",
          frame,
          15,
          task,
          {"MEMBER-PARITY", &runMemberParityProbe}},
         {125, "VORLANE_PROBE_DRAG", frame, 5, task, {"DRAG", &runGroupLifecycleProbe}},
         {126, "VORLANE_PROBE_DRAFT", frame, 3, task, {"DRAFT", &runDragDraftLifecycleProbe}},
         {127,
          "VORLANE_PROBE_ESCAPE_DURING_DRAG",
          set,
          0,
          task,
          {"ESCAPE-DURING-DRAG", &runEscapeDuringDragProbe}},
         {128, "VORLANE_PROBE_SPLICE", set, 0, task, {"SPLICE", &runDragSpliceProbe}},
         {129,
          "VORLANE_PROBE_RENDER_COUNT",
          frame,
          19,
          task,
          {"RENDER-COUNT", &runRenderCountProbe}},
         {130, "VORLANE_PROBE_SETTLE", frame, 21, task, {"SETTLE", &runSettleProbe}},
         {131,
          "VORLANE_PROBE_SETTLE_FLIGHT",
          frame,
          22,
          task,
          {"SETTLE-FLIGHT", &runSettleFlightProbe}},
         {132,
          "VORLANE_PROBE_SPACE_DITHER",
          set,
          0,
          task,
          {"SPACE-DITHER", &runDragSpaceDitherProbe}},
         {133,
          "VORLANE_PROBE_QUIT_DURING_DRAG",
          set,
          0,
          task,
          {"QUIT-DURING-DRAG", &runDragQuitDuringDragProbe}},
         {134,
          "VORLANE_PROBE_CROSS_GROUP_EXIT",
          frame,
          2,
          task,
          {"CROSS-GROUP-EXIT", &runCrossGroupExitProbe}},
         {135,
          "VORLANE_PROBE_RENDER_INVARIANT",
          frame,
          20,
          task,
          {"RENDER-INVARIANT", &runRenderInvariantProbe}},
         {136, "VORLANE_PROBE_VIEW_REUSE", frame, 24, task, {"VIEW-REUSE", &runViewReuseProbe}},
         {137,
          "VORLANE_PROBE_SYNC_TIMELINE",
          frame,
          23,
          task,
          {"SYNC-TIMELINE", &runDragSyncTimelineProbe}},
         {138, "VORLANE_PROBE_APPROACH", frame, 1, task, {"APPROACH", &runDragApproachProbe}},
         {139,
          "VORLANE_PROBE_RELEASE_BLINK",
          frame,
          18,
          task,
          {"RELEASE-BLINK", &runReleaseBlinkProbe}},
         {140, "VORLANE_PROBE_EXPAND_SYM", frame, 7, task, {"EXPAND-SYM", &runExpandSymmetryProbe}},
         {141,
          "VORLANE_PROBE_GAP_ADJACENT",
          frame,
          9,
          task,
          {"GAP-ADJACENT", &runGapAdjacentProbe}},
         {142, "VORLANE_PROBE_GAP_FUNNEL", frame, 10, task, {"GAP-FUNNEL", &runGapFunnelProbe}},
         {143, "VORLANE_PROBE_JOIN_SLOT", frame, 13, task, {"JOIN-SLOT", &runJoinSlotProbe}},
         {144,
          "VORLANE_PROBE_DRAG_RESEED_PRESSURE",
          frame,
          6,
          task,
          {"DRAG-RESEED-PRESSURE", &runDragReseedPressureProbe},
          "DRAG-SPAN-LIVE-1",
          {"DRAG-SPAN-LIVE", &runDragReseedPressureProbe}},
         {145,
          "VORLANE_PROBE_PREVIEW_SINGULARITY",
          frame,
          16,
          task,
          {"PREVIEW-SINGULARITY", &runPreviewSingularityProbe}},
         {146, "VORLANE_PROBE_REAL_DRAG", frame, 17, task, {"REAL-DRAG", &runRealGestureProbe}},
         {147,
          "VORLANE_PROBE_FUSED_ORIGIN",
          frame,
          8,
          task,
          {"FUSED-ORIGIN", &runDragFusedOriginProbe}},
         {148,
          "VORLANE_PROBE_GROUPING_SWITCH",
          set,
          0,
          task,
          {"GROUPING-SWITCH", &runGroupingSwitchDirtyGateProbe}},
         {149,
          "VORLANE_PROBE_OVERLAP_DISABLED_GROUP",
          set,
          0,
          task,
          {"OVERLAP-DISABLED-GROUP", &runOverlapDisabledGroupProbe}},
         {150,
          "VORLANE_PROBE_GROUP_CREATE_PRESSURE",
          set,
          0,
          task,
          {"GROUP-CREATE-PRESSURE", &runGroupCreatePressureProbe}},
         {151,
          "VORLANE_PROBE_GROUP_CROSS_FIT",
          set,
          0,
          task,
          {"GROUP-CROSS-FIT", &runGroupCrossFitProbe}},
         {152,
          "VORLANE_PROBE_MEMBER_CROSS_CENTER",
          set,
          0,
          task,
          {"MEMBER-CROSS-CENTER", &runMemberCrossCenterProbe}},
         {153,
          "VORLANE_PROBE_MEMBER_DRAG_SIZE",
          set,
          0,
          task,
          {"MEMBER-DRAG-SIZE", &runMemberDragSizeProbe}},
         {154,
          "VORLANE_PROBE_TERMINAL_COMMIT_FIT",
          set,
          0,
          task,
          {"TERMINAL-COMMIT-FIT", &runTerminalCommitFitProbe}},
         {155,
          "VORLANE_PROBE_NESTED_GROUP_MEMBER",
          set,
          0,
          task,
          {"NESTED-GROUP-MEMBER", &runNestedGroupMemberProbe}},
         {156,
          "VORLANE_PROBE_GEOMETRY_AUTHORITY",
          frame,
          11,
          task,
          {"GEOMETRY-AUTHORITY", &runGeometryAuthorityProbe}},
         {157,
          "VORLANE_PROBE_HOVER_COMMIT",
          frame,
          12,
          task,
          {"HOVER-COMMIT", &runHoverCommitDraftLeg},
          "HOVER-COMMIT-SHIFT",
          {"HOVER-COMMIT-SHIFT", &runHoverCommitShiftLeg}},
         {158,
          "VORLANE_PROBE_USERGROUP_TICKET_RACE",
          set,
          0,
          task,
          {"USERGROUP-TICKET-RACE", &runUserGroupTicketRaceProbe}},
         {159,
          "VORLANE_PROBE_SPACEGROUP_TICKET_RACE",
          set,
          0,
          task,
          {"SPACEGROUP-TICKET-RACE", &runSpaceGroupTicketRaceProbe}},
         {160,
          "VORLANE_PROBE_PRESET_APPLY_GENERATION",
          set,
          0,
          task,
          {"PRESET-APPLY-GENERATION", &runPresetApplyGenerationProbe}},
         {161,
          "VORLANE_PROBE_LAUNCH_ENV_PRECEDENCE",
          set,
          0,
          task,
          {"LAUNCH-ENV-PRECEDENCE", &runLaunchEnvPrecedenceProbe}},
         {162,
          "VORLANE_PROBE_SIDEBAR_EXPANSION",
          set,
          0,
          call,
          {"SIDEBAR-EXPANSION", &runSidebarExpansionProbe}},
         {163,
          "VORLANE_PROBE_SIDEBAR_WIDTH",
          set,
          0,
          call,
          {"SIDEBAR-WIDTH", &runSettingsSidebarWidthProbe}},
         {164,
          "VORLANE_PROBE_SIDEBAR_PILL",
          set,
          0,
          call,
          {"SIDEBAR-PILL", &runSidebarSelectionPillProbe}},
         {165,
          "VORLANE_PROBE_SURFACE_TINT_KINDS",
          set,
          0,
          task,
          {"SURFACE-TINT-KINDS", &runSurfaceTintKindsProbe}},
         {166,
          "VORLANE_PROBE_WRAPPED_PLAYBACK",
          set,
          0,
          task,
          {"MEDIA-WRAPPED-PLAYBACK", &runMediaWrappedPlaybackProbe}},
         {167,
          "VORLANE_PROBE_HTML_SURFACE",
          set,
          0,
          task,
          {"MEDIA-HTML-SURFACE", &runMediaHTMLSurfaceProbe}},
         {168,
          "VORLANE_PROBE_SEARCH_PILL",
          set,
          0,
          call,
          {"SEARCH-PILL", &runSearchResultSelectionPillProbe}},
         {169,
          "VORLANE_PROBE_MEDIA_SUMMARY",
          set,
          0,
          call,
          {"MEDIA-SUMMARY", &runBarMediaSummaryFittingProbe}},
         {170, "VORLANE_PROBE_UPDATE_FEED", set, 0, call, {"UPDATE-FEED", &runUpdateFeedProbe}},
         {171,
          "VORLANE_PROBE_UPDATE_INSTALL",
          set,
          0,
          call,
          {"UPDATE-INSTALL", &runUpdateInstallProbe}},
         {172,
          "VORLANE_PROBE_UPDATE_AUTO_CHECK_DEFAULT",
          set,
          0,
          call,
          {"UPDATE-AUTO-CHECK-DEFAULT", &runUpdateAutoCheckDefaultProbe}},
         {173,
          "VORLANE_PROBE_PRERELEASE_CHANNEL",
          set,
          0,
          call,
          {"PRERELEASE-CHANNEL", &runPreReleaseChannelProbe}},
         {174,
          "VORLANE_PROBE_LAUNCH_DROP_NOTICE",
          set,
          0,
          task,
          {"LAUNCH-DROP-NOTICE", &runLaunchDropNoticeProbe}},
         {175,
          "VORLANE_PROBE_PLACEMENT_SCHEMA_AUTHORITY",
          set,
          0,
          task,
          {"PLACEMENT-SCHEMA-AUTHORITY", &runPlacementSchemaAuthorityProbe}},
         {176,
          "VORLANE_PROBE_IMPORT_LEGACY_PIN",
          set,
          0,
          task,
          {"IMPORT-LEGACY-PIN", &runLegacyPinImportProbe}},
         {177,
          "VORLANE_PROBE_MEMBER_MOTION_PARITY",
          set,
          0,
          call,
          {"MEMBER-MOTION-PARITY", &runMemberMotionParityProbe}},
         {178,
          "VORLANE_PROBE_TRANSIENT_GROUP",
          set,
          0,
          call,
          {"TRANSIENT-GROUP", &runTransientGroupProbe}},
         {179,
          "VORLANE_PROBE_SPACES_TILE_TARGET",
          set,
          0,
          call,
          {"SPACES-TILE-TARGET", &runSpacesTileTargetProbe}},
         {180,
          "VORLANE_PROBE_FULLSCREEN_PLACEMENT",
          set,
          0,
          call,
          {"FULLSCREEN-PLACEMENT", &runFullscreenPlacementProbe}},
         {181,
          "VORLANE_PROBE_GESTURE_HISTORY_BURST",
          set,
          0,
          task,
          {"GESTURE-HISTORY-BURST", &runGestureHistoryBurstProbe}},
         {182,
          "VORLANE_PROBE_CUSTOMIZE_LIVE_APPLY",
          set,
          0,
          task,
          {"CUSTOMIZE-LIVE-APPLY", &runCustomizeItemLiveApplyProbe}},
         {183,
          "VORLANE_PROBE_CUSTOMIZE_RENDER",
          set,
          0,
          call,
          {"CUSTOMIZE-RENDER", &runCustomizeItemRenderProbe}},
         {184,
          "VORLANE_PROBE_OPEN_SETTINGS_MONITOR",
          set,
          0,
          task,
          {"OPEN-SETTINGS-MONITOR", &runOpenSettingsMonitorProbe}},
         {185,
          "VORLANE_PROBE_DOWNGRADE_GUARD",
          set,
          0,
          task,
          {"DOWNGRADE-GUARD", &runFutureFormatGuardProbe}},
         {186, "VORLANE_PROBE_ASSET_SCHEME", set, 0, task, {"ASSET-SCHEME", &runAssetSchemeProbe}},
         {187,
          "VORLANE_PROBE_CANVAS_CONTAINMENT",
          set,
          0,
          task,
          {"CANVAS-CONTAINMENT", &runCanvasContainmentProbe}},
         {188, "VORLANE_PROBE_ASSET_SWEEP", set, 0, task, {"ASSET-SWEEP", &runAssetSweepProbe}},
         {189, "VORLANE_PROBE_STORAGE_ROW", set, 0, task, {"STORAGE-ROW", &runStorageRowProbe}},
         {190,
          "VORLANE_PROBE_ASSET_LIBRARY",
          set,
          0,
          task,
          {"ASSET-LIBRARY", &runAssetLibraryProbe}},
         {191,
          "VORLANE_PROBE_ASSET_LIBRARY_REAL_COPY_DIR",
          set,
          0,
          call,
          {"ASSET-LIBRARY-REAL-COPY", &runAssetLibraryRealCopyProbe}},
         {192,
          "VORLANE_PROBE_ASSET_METADATA",
          set,
          0,
          task,
          {"ASSET-METADATA", &runAssetMetadataProbe}},
         {193,
          "VORLANE_PROBE_MEDIA_REALIZER_SWAP",
          set,
          0,
          task,
          {"MEDIA-REALIZER-SWAP", &runMediaRealizerSwapProbe}},
         {194,
          "VORLANE_PROBE_CANVAS_FRAME_WATCHDOG",
          set,
          0,
          task,
          {"CANVAS-FRAME-WATCHDOG", &runCanvasFrameWatchdogProbe}},
         {195,
          "VORLANE_PROBE_THEME_READ_CADENCE",
          set,
          0,
          task,
          {"THEME-READ-CADENCE", &runThemeReadCadenceProbe}},
         {196,
          "VORLANE_PROBE_CANVAS_WATCHDOG_NOTICE",
          set,
          0,
          call,
          {"CANVAS-WATCHDOG-NOTICE", &runCanvasWatchdogNoticeProbe}},
         {197,
          "VORLANE_PROBE_BAR_MEDIA_CANVAS_CAPTURE",
          set,
          0,
          task,
          {"BAR-MEDIA-CANVAS-CAPTURE", &runBarMediaCanvasCaptureProbe}},
         {198,
          "VORLANE_PROBE_CANVAS_CLICK_FOCUS_DRAG",
          set,
          0,
          task,
          {"CANVAS-CLICK-FOCUS-DRAG", &runCanvasClickFocusDragContainmentProbe}},
         {199,
          "VORLANE_PROBE_CANVAS_FEED_ONE_WAY",
          set,
          0,
          task,
          {"CANVAS-FEED-ONE-WAY", &runCanvasFeedOneWayProbe}},
         {200, "VORLANE_PROBE_POINTER_FEED", set, 0, task, {"POINTER-FEED", &runPointerFeedProbe}},
         {201,
          "VORLANE_PROBE_SHADER_CANVAS_WEBGL",
          set,
          0,
          task,
          {"SHADER-CANVAS-WEBGL", &runShaderCanvasWebGLProbe}},
         {202,
          "VORLANE_PROBE_BG_MATRIX",
          set,
          0,
          call,
          {"BG-MATRIX", &runBackgroundRowMatrixProbe}},
         {203,
          "VORLANE_PROBE_SOLID_CANVAS_LIVE_COLOR",
          set,
          0,
          task,
          {"SOLID-CANVAS-LIVE-COLOR", &runSolidCanvasLiveColorProbe}},
         {204,
          "VORLANE_PROBE_SVG_SPEED",
          set,
          0,
          task,
          {"MEDIA-SVG-SPEED", &runMediaSVGSpeedProbe}},
         {205,
          "VORLANE_PROBE_STORE_ISOLATION",
          set,
          0,
          task,
          {"STORE-ISOLATION", &runProbeStoreIsolationProbe}},
         {206,
          "VORLANE_PROBE_MINIMIZED_MARK",
          set,
          0,
          task,
          {"MINIMIZED-MARK", &runMinimizedWindowMarkProbe}},
         {207,
          "VORLANE_PROBE_LAUNCHER_IDENTITY",
          set,
          0,
          task,
          {"LAUNCHER-IDENTITY", &runLauncherIdentityProbe}},
         {208,
          "VORLANE_PROBE_LAUNCHER_ARRANGEMENT",
          set,
          0,
          task,
          {"LAUNCHER-ARRANGEMENT", &runLauncherArrangementProbe}},
         {209,
          "VORLANE_PROBE_MINIMIZED_FOLD",
          set,
          0,
          task,
          {"MINIMIZED-FOLD", &runMinimizedFoldProbe}},
         {210,
          "VORLANE_PROBE_RECENT_APPS_GRANT",
          set,
          0,
          call,
          {"RECENT-APPS-GRANT", &runRecentApplicationsGrantProbe}},
         {211,
          "VORLANE_PROBE_RECENT_APPS_BEHAVIOR",
          set,
          0,
          task,
          {"RECENT-APPS-BEHAVIOR", &runRecentApplicationsBehaviorProbe}},
         {212,
          "VORLANE_PROBE_BROWSER_PROFILE",
          set,
          0,
          task,
          {"BROWSER-PROFILE-BADGE", &runBrowserProfileBadgeProbe}},
         {213,
          "VORLANE_PROBE_RECENT_DOCS_GRANT",
          set,
          0,
          call,
          {"RECENT-DOCS-GRANT", &runRecentDocumentsGrantProbe}},
         {214,
          "VORLANE_PROBE_RECENT_DOCS_BEHAVIOR",
          set,
          0,
          task,
          {"RECENT-DOCS-BEHAVIOR", &runRecentDocumentsBehaviorProbe}},
         {215,
          "VORLANE_PROBE_BAG_PALETTE_PIN",
          set,
          0,
          task,
          {"BAG-PALETTE-PIN", &runBagPalettePinProbe}},
         {216,
          "VORLANE_PROBE_BACKGROUND_PICKER_ORDER",
          set,
          0,
          call,
          {"BACKGROUND-PICKER-ORDER", &runBackgroundPickerOrderProbe}},
         {217,
          "VORLANE_PROBE_BACKGROUND_KIND_GALLERY",
          set,
          0,
          call,
          {"BACKGROUND-KIND-GALLERY", &runBackgroundKindGalleryProbe}},
         {218,
          "VORLANE_PROBE_DECLARED_ICON",
          set,
          0,
          call,
          {"DECLARED-ICON", &runDeclaredIconReachProbe}}}};
    // Every row names a function, so the UNMEASURED path of runProbeEntry is not taken from this
    // table as it stands. Labels are written out and cannot be derived from the variable:
    // VORLANE_PROBE_ITEM_MENU_ROWS reports as ITEM-MENU-ROW-VISIBILITY and VORLANE_PROBE_SVG_SPEED
    // as MEDIA-SVG-SPEED. Nor does a prefix identify a probe variable, since rows 1, 73 and 90 use
    // VORLANE_VERIFY, VORLANE_FULLSCREEN_STAGE and VORLANE_SYNTHETIC_STAGE.
    return table;
}

// Asked only after the dispatch table found no row, so a variable that also had a plain set row
// there would never get this far. Presence of the variable is the whole test: there is no
// selector, gate number or alternate frame, and the value plays no part in the choice. The first
// present row wins. With VORLANE_PROBE_DOC_DROP and VORLANE_PROBE_LINK_HOLD both present,
// runDocumentDropProbe is chosen because it stands earlier in the list.
const std::array<LaunchChainRow, 42>& launchProbeChain() {
    // The second column is a LaunchChainMode and not the ProbeStart of the dispatch table, so a
    // row moved between the tables needs its start kind chosen again. Five rows use callEnds:
    // METER-PLATE, HISTORY-STEP-WIRING, MARK-PLATE, SEGMENT-CONTRAST and CAPTION-GROUND; the other
    // 37 are tasks. Rows carry no number of their own, so they can be reordered without
    // renumbering, but the order still settles which probe wins when several variables are
    // present.
    static const std::array<LaunchChainRow, 42> chain = {{
        {"VORLANE_PROBE_LAUNCHING_MARK",
         LaunchChainMode::task,
         {"LAUNCHING-MARK", &runLaunchingMarkProbe}},
        {"VORLANE_PROBE_UNRESPONSIVE_MARK",
         LaunchChainMode::task,
         {"UNRESPONSIVE-MARK", &runUnresponsiveMarkProbe}},
        {"VORLANE_PROBE_QUIT_FLUSH_RACE",
         LaunchChainMode::task,
         {"QUIT-FLUSH-RACE", &runQuitFlushRaceProbe}},
        {"VORLANE_PROBE_DOC_DROP", LaunchChainMode::task, {"DOC-DROP", &runDocumentDropProbe}},
        {"VORLANE_PROBE_DOCUMENT_HOLD",
         LaunchChainMode::task,
         {"DOCUMENT-HOLD", &runDocumentHoldProbe}},
        {"VORLANE_PROBE_FOLDER_HOLD", LaunchChainMode::task, {"FOLDER-HOLD", &runFolderHoldProbe}},
        {"VORLANE_PROBE_NESTED_OPEN",
         LaunchChainMode::task,
         {"NESTED-OPEN", &runFolderNestedOpenProbe}},
        {"VORLANE_PROBE_LINK_HOLD", LaunchChainMode::task, {"LINK-HOLD", &runLinkHoldProbe}},
        {"VORLANE_PROBE_FOLDER_EXPANSION",
         LaunchChainMode::task,
         {"FOLDER-EXPANSION", &runFolderExpansionProbe}},
        {"VORLANE_PROBE_FOLDER_LISTED_DRAG",
         LaunchChainMode::task,
         {"FOLDER-LISTED-DRAG", &runFolderListedEntryDragProbe}},
        {"VORLANE_PROBE_FILE_DRAG_OUT",
         LaunchChainMode::task,
         {"FILE-DRAG-OUT", &runFileDragOutProbe}},
        {"VORLANE_PROBE_VOLUME_HOLD", LaunchChainMode::task, {"VOLUME-HOLD", &runVolumeHoldProbe}},
        {"VORLANE_PROBE_METER_PLATE",
         LaunchChainMode::callEnds,
         {"METER-PLATE", &marks::runMeterPlateProbe}},
        {"VORLANE_PROBE_STORAGE_SPLIT",
         LaunchChainMode::task,
         {"STORAGE-SPLIT", &runStorageSplitProbe}},
        {"VORLANE_PROBE_STEP_COMMAND",
         LaunchChainMode::task,
         {"STEP-COMMAND", &runStepCommandProbe}},
        {"VORLANE_PROBE_HISTORY_STEP_SCRUB",
         LaunchChainMode::task,
         {"HISTORY-STEP-SCRUB", &runHistoryStepScrubProbe}},
        {"VORLANE_PROBE_HISTORY_STEP_LIST_DESYNC",
         LaunchChainMode::task,
         {"HISTORY-STEP-LIST-DESYNC", &runHistoryStepListDesyncProbe}},
        {"VORLANE_PROBE_HISTORY_STEP_WIRING",
         LaunchChainMode::callEnds,
         {"HISTORY-STEP-WIRING", &runHistoryStepHeaderWiringProbe}},
        {"VORLANE_PROBE_BAR_STEP", LaunchChainMode::task, {"BAR-STEP", &runBarStepProbe}},
        {"VORLANE_PROBE_BAR_STEP_VISIBILITY",
         LaunchChainMode::task,
         {"BAR-STEP-VISIBILITY", &runBarStepVisibilityProbe}},
        {"VORLANE_PROBE_APPLICATION_MENU_ENTRIES",
         LaunchChainMode::task,
         {"APPLICATION-MENU-ENTRIES", &runApplicationMenuEntriesProbe}},
        {"VORLANE_PROBE_TRANSPORT_WINDOW_REACH",
         LaunchChainMode::task,
         {"TRANSPORT-WINDOW-REACH", &runTransportWindowReachProbe}},
        {"VORLANE_PROBE_DOCK_ONLY_ROW_SURFACE",
         LaunchChainMode::task,
         {"DOCK-ONLY-ROW-SURFACE", &runDockOnlyRowSurfaceProbe}},
        {"VORLANE_PROBE_BY_APP_TRANSITION",
         LaunchChainMode::task,
         {"BY-APP-TRANSITION", &runByAppGroupTransitionProbe}},
        {"VORLANE_PROBE_GROUP_SINGLE_MEMBER_OUTLINE",
         LaunchChainMode::task,
         {"GROUP-SINGLE-MEMBER-OUTLINE", &runGroupSingleMemberOutlineProbe}},
        {"VORLANE_PROBE_NO_OVERRIDE", LaunchChainMode::task, {"NO-OVERRIDE", &runNoOverrideProbe}},
        {"VORLANE_PROBE_SHARED_EXPORT",
         LaunchChainMode::task,
         {"SHARED-EXPORT", &runSharedExportProbe}},
        {"VORLANE_PROBE_MARK_PLATE",
         LaunchChainMode::callEnds,
         {"MARK-PLATE", &marks::runMarkPlateReachProbe}},
        {"VORLANE_PROBE_SEGMENT_CONTRAST",
         LaunchChainMode::callEnds,
         {"SEGMENT-CONTRAST", &marks::runSegmentContrastProbe}},
        {"VORLANE_PROBE_CAPTION_GROUND",
         LaunchChainMode::callEnds,
         {"CAPTION-GROUND", &runCaptionGroundFallbackProbe}},
        {"VORLANE_PROBE_IMPORT_REVIEW",
         LaunchChainMode::task,
         {"IMPORT-REVIEW", &runImportReviewProbe}},
        {"VORLANE_PROBE_PARTIAL_IMPORT",
         LaunchChainMode::task,
         {"PARTIAL-IMPORT", &runPartialImportProbe}},
        {"VORLANE_PROBE_LOAD_STEP", LaunchChainMode::task, {"LOAD-STEP", &runLoadStepProbe}},
        {"VORLANE_PROBE_PACKAGE_BOUNDS",
         LaunchChainMode::task,
         {"PACKAGE-BOUNDS", &runPackageBoundsProbe}},
        {"VORLANE_PROBE_WRITE_FAILURE",
         LaunchChainMode::task,
         {"WRITE-FAILURE", &runWriteFailureProbe}},
        {"VORLANE_PROBE_UNKNOWN_PART",
         LaunchChainMode::task,
         {"UNKNOWN-PART", &runUnknownPartProbe}},
        {"VORLANE_PROBE_CHOICE_LOAD", LaunchChainMode::task, {"CHOICE-LOAD", &runChoiceLoadProbe}},
        {"VORLANE_PROBE_IMPORT_AUTHORITY",
         LaunchChainMode::task,
         {"IMPORT-AUTHORITY", &runImportAuthorityProbe}},
        {"VORLANE_PROBE_FILE_KIND",
         LaunchChainMode::task,
         {"FILE-KIND", &runSharedConfigFileKindProbe}},
        {"VORLANE_PROBE_PART_OFFER", LaunchChainMode::task, {"PART-OFFER", &runPartOfferProbe}},
        {"VORLANE_PROBE_FILE_WORDS",
         LaunchChainMode::task,
         {"FILE-WORDS", &runSharedConfigFileWordsProbe}},
        {"VORLANE_PROBE_PART_COVERAGE",
         LaunchChainMode::task,
         {"PART-COVERAGE", &runPartCoverageProbe}},
    }};
    // The row count is part of the return type, so adding a probe means changing it in the
    // signature and in the static above together; a mismatch between the two does not compile, as
    // arrays of different sizes are different types.
    return chain;
}

// Unlike the two tables before it, this one is not a choice: every row whose variable is present
// starts, so VORLANE_PROBE_HISTORY_LIVE and VORLANE_PROBE_HISTORY_PAGE together start two probes
// beside the same bar. They share its controller, and a hook cannot assume that it has the bar to
// itself. A hook is reached only when the bar runs. If VORLANE_PROBE_FOCUS is set next to
// VORLANE_PROBE_FOCUS_LIVE, dispatch row 74 takes the launch and the live hook does not start.
const std::array<LiveProbeHookRow, 13>& liveProbeHooks() {
    // Rows have just a variable and an entry. No start column is needed, because startLiveHooks
    // starts each of them as a task; a direct call would hold up the running bar until the probe
    // returned. No gate number is needed either, since the presence of the variable alone decides.
    // Hook entries go through the same ProbeEntry form as the other tables, but their run also
    // carries the bar controller and the settings verb, so a probe that relies on those cannot
    // simply be moved to the dispatch table.
    static const std::array<LiveProbeHookRow, 13> hooks = {{
        {"VORLANE_PROBE_BAR_CAPTURE", {"BAR-CAPTURE", &scheduleBarPanelCapture}},
        {"VORLANE_PROBE_FOCUS_LIVE", {"FOCUS-LIVE", &runFocusLiveApplyProbe}},
        {"VORLANE_PROBE_SETTINGS_UNDO_LIVE", {"SETTINGS-UNDO-LIVE", &runSettingsUndoLiveProbe}},
        {"VORLANE_PROBE_SETTINGS_STEP_LIVE", {"SETTINGS-STEP-LIVE", &runSettingsStepLiveProbe}},
        {"VORLANE_PROBE_HISTORY_LIVE", {"HISTORY-LIVE", &runHistoryMintingLiveProbe}},
        {"VORLANE_PROBE_HISTORY_APPLY_LIVE", {"HISTORY-APPLY-LIVE", &runHistoryApplyLiveProbe}},
        {"VORLANE_PROBE_HISTORY_LEGACY_APPLY",
         {"HISTORY-LEGACY-APPLY", &runLegacyHistoryApplyProbe}},
        {"VORLANE_PROBE_HISTORY_PAGE", {"HISTORY-PAGE", &runHistoryPageLiveProbe}},
        {"VORLANE_PROBE_UNDO_VISUAL", {"UNDO-VISUAL", &runSettingsUndoVisualProbe}},
        {"VORLANE_PROBE_UNDO_RELAUNCH_CHECK",
         {"UNDO-RELAUNCH-CHECK", &runSettingsUndoRelaunchCheck}},
        {"VORLANE_PROBE_FOCUS_OWN_WINDOW", {"FOCUS-OWN-WINDOW", &runFocusMaximizeGuardProbe}},
        {"VORLANE_PROBE_AX_SEMANTICS", {"AX-SEMANTICS", &runAccessibilitySemanticsProbe}},
        {"VORLANE_PROBE_QUIT_TERMINATE_LATER",
         {"QUIT-TERMINATE-LATER", &runQuitTerminateLaterProbe}},
    }};
    // As with the other tables, callers get a reference to the one static array, so a task may
    // keep a reference to a row's entry after startLiveHooks has returned; the row outlives it
    // until program exit.
    return hooks;
}

} // namespace vorlane::probes
