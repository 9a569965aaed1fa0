// Sample bar states for the stores' tests.
#include "tests/Hosting/Stores/StoreTestSupport.h"

#include "Engine/Look/CodableColor.h"
#include "Engine/Look/ImageRef.h"

#include <string>

namespace vorlane::test_support {

BarState sampleBarState(int groups, int overrides) {
    std::vector<UserGroupRecord> groupRecords;
    for (int g = 0; g < groups; ++g) {
        const std::string n = std::to_string(g);
        UserGroupRecord record;
        record.identityToken = "group:usergroup:" + n;
        record.name = "Group " + n + " \xC3\xA9";
        record.memberIdentities = {ItemIdentity{"window:editor:" + n},
                                   ItemIdentity{"window:terminal:" + n}};
        record.flavour = GroupFlavour::overlap;
        groupRecords.push_back(std::move(record));
    }
    std::vector<PresetOverride> pins;
    for (int o = 0; o < overrides; ++o) {
        const std::string n = std::to_string(o);
        ContextKey context;
        if (o % 2 == 1) {
            context.space = "space-" + n;
        }
        pins.push_back(PresetOverride{context, "app.vorlane.windows", ItemIdentity{"app:" + n},
                                      Placement{"primary", ItemPlacement::pinned(o)}});
    }
    MembershipOverrideRecord membership{ContextKey::everywhere(),
                                        "app.vorlane.documents",
                                        {ItemIdentity{"doc:a"}},
                                        {ItemIdentity{"doc:b"}}};
    RenderOverride look;
    look.label = "Mail";
    look.image = ImageRef::systemSymbol("envelope");
    look.tint = CodableColor{0.25, 0.5, 0.75, 1.0};
    PresetRenderOverride render{ContextKey::everywhere(), "app.vorlane.launchers",
                                ItemIdentity{"app:mail"}, look};
    ItemPreferenceOverride preference;
    preference.values = {{"badge", "hidden"}};
    PresetItemPreferenceRecord item{ContextKey::everywhere(), "app.vorlane.launchers",
                                    ItemIdentity{"app:mail"}, preference};
    return BarState::make(std::move(groupRecords), std::move(pins), {membership}, {render}, {item});
}

} // namespace vorlane::test_support
