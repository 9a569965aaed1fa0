/*
 * Passes each group edit to the bar's own user group editor after asserting the main thread, so a
 * check takes the editor's path and not a copy of it. Nothing is stored or validated here, and the
 * editor is used without a null test, so the bar must have one.
 */
#include "Probes/Seam/GroupDriving.h"

#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/Controller/BarController.h"
#include "Vorlane/Controller/UserGroupEditor.h"

namespace vorlane::driving {

void makeUserGroup(BarController& bar, const std::vector<ItemIdentity>& members) {
    platform::assertMainThread("driving.makeUserGroup");
    bar.userGroupEditor()->createUserGroup(members);
}

void renameUserGroup(BarController& bar, const std::string& identityToken,
                     const std::string& name) {
    platform::assertMainThread("driving.renameUserGroup");
    bar.userGroupEditor()->renameUserGroup(identityToken, name);
}

void ungroupUserGroup(BarController& bar, const std::string& identityToken) {
    platform::assertMainThread("driving.ungroupUserGroup");
    bar.userGroupEditor()->ungroupUserGroup(identityToken);
}

// The order and the settle flag go on unchanged; the editor does the pinning and any saving.
void pinRenderedOrder(BarController& bar, const std::vector<ItemIdentity>& order, bool settle) {
    platform::assertMainThread("driving.pinRenderedOrder");
    bar.userGroupEditor()->pinRenderedOrder(order, settle);
}

} // namespace vorlane::driving
