// Activating the document extension and its settings page.
#include "Sources/Files/DocumentSourceExtension.h"

#include "Engine/Model/HostServiceKeys.h"
#include "Platform/Scheduling/MainThread.h"
#include "Sources/Common/BuiltInManifest.h"
#include "Sources/Common/IdentityGrammar.h"
#include "Sources/Common/StoredSettingText.h"
#include "Sources/Files/DocumentSource.h"

#include <utility>

namespace vorlane {

// Connects held documents to the host: it finds the services the source needs, registers the
// source and declares a settings page with two switches. The constructor only builds the manifest
// and keeps its arguments; the work waits for activate(), where the context is available. The
// enabled check travels on to the source as a callable, so it is not evaluated here. The static
// helpers need no instance, so the stored switch texts can be read and the page built without
// activating anything.
DocumentSourceExtension::DocumentSourceExtension(std::string id, std::string sourceID,
                                                 std::function<bool()> isEnabled,
                                                 std::shared_ptr<FileProbe> files)
    : manifest_(
          builtInSourceManifest(std::move(id), "Documents",
                                "Holds a document dropped on the bar so it can be reopened later.",
                                {ContributionKind::itemSource, ContributionKind::settingsPane})),
      sourceID_(std::move(sourceID)), isEnabled_(std::move(isEnabled)), files_(std::move(files)) {}

void DocumentSourceExtension::activate(std::shared_ptr<ExtensionContext> context) {
    platform::assertMainThread("DocumentSourceExtension.activate");
    // Both lookups come before create(), so the source is built with both services in hand and a
    // failed lookup leaves nothing to undo.
    auto documents = requireHostService<DocumentService, DocumentActivationError>(
        *context, HostServiceKeys::documentService);
    auto membership = requireHostService<MembershipReader, DocumentActivationError>(
        *context, HostServiceKeys::documentMembership);
    // The pointer from create() is a temporary that dies with this statement; the shared reference
    // the registry takes in registerIn() keeps the source alive. The callable and the probe are
    // copied, not moved, so the extension still holds them afterwards.
    DocumentSource::create(sourceID_, std::move(documents), std::move(membership), isEnabled_,
                           files_)
        ->registerIn(context->sources());
    (void)context->settingsPane()->registerPage(settingsPage(manifest_));
}

// An unset switch counts as on, which agrees with defaultEnabled; changing that default means
// changing this reading as well.
bool DocumentSourceExtension::isEnabled(const std::optional<std::string>& stored) {
    return StoredSettingText::isOnUnlessFalse(stored);
}

bool DocumentSourceExtension::carriesOut(const std::optional<std::string>& stored) {
    return StoredSettingText::isOnUnlessFalse(stored);
}

std::vector<std::string> DocumentSourceExtension::sectionTargets() {
    return {std::string(primarySectionAffinity)};
}

SettingsPage DocumentSourceExtension::settingsPage(const ExtensionManifest& manifest) {
    SettingsToggle hold;
    hold.label = "Hold documents dropped on the bar";
    hold.keywords = {"document", "file", "drop", "hold", "open", "pin"};
    hold.caption = "A document dragged onto the bar stays there until you drag it off, so you can "
                   "reopen it with one click.";
    hold.defaultValue = defaultEnabled;
    hold.binding = SettingsBinding{std::string(enabledConfigKey), std::nullopt};

    SettingsToggle carry;
    carry.label = "Let a drag give the document to another app";
    carry.keywords = {"document", "file", "drag", "out", "export", "carry"};
    carry.caption = "Dragging a held document off the bar offers it to the app you drop it on, "
                    "the same as dragging it from Files. Off, dragging it off the bar takes it "
                    "off the bar and no app receives it.";
    carry.defaultValue = defaultCarriesOut;
    // The second row depends on the first switch, since a drag can only give away a document that
    // is held.
    carry.visibleWhen = SettingsCondition(std::string(enabledConfigKey), {"true"});
    carry.binding = SettingsBinding{std::string(carriesOutConfigKey), std::nullopt};

    // The page id is derived from the manifest id, so "docs" would give "docs.settings", and the
    // page carries the extension's own name.
    return SettingsPage{manifest.id + ".settings",
                        manifest.name,
                        {SettingsSection{"Documents",
                                         {SettingsRow::toggle(std::move(hold)),
                                          SettingsRow::toggle(std::move(carry))}}},
                        {}};
}

} // namespace vorlane
