// Item facts: equality and the JSON form.
#include "Engine/Model/ItemFacts.h"

#include "Engine/Common/JsonCoding.h"
#include "Platform/Text/UnicodeText.h"

namespace vorlane {

bool ItemFacts::operator==(const ItemFacts& other) const {
    // The identity brings its own canonical comparison, so a token spelled with a precomposed
    // accent still matches its decomposed form here. The two sets come last, after the single
    // texts have had their chance to differ.
    return platform::canonicallyEqual(id, other.id) && identity == other.identity &&
           platform::canonicallyEqual(section, other.section) &&
           textSetsEqual(capabilityKeys, other.capabilityKeys) &&
           textSetsEqual(traits, other.traits);
}

void fromJson(const platform::JsonReader& reader, ItemFacts& out) {
    // Filled aside and moved out only once every member has been read, so a throw halfway never
    // leaves a mix of old and new facts.
    ItemFacts facts;
    facts.id = reader.string("id");
    facts.identity = decodeMember<ItemIdentity>(reader, "identity");
    facts.section = reader.string("section");
    facts.capabilityKeys = readTextSet(reader.member("capabilityKeys"));
    facts.traits = readTextSet(reader.member("traits"));
    out = std::move(facts);
}

} // namespace vorlane
