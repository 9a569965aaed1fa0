// The member parity fixture, its golden file and the comparison.
#include "Probes/Members/MemberParityFixtures.h"

#include "Platform/Text/NumberText.h"
#include "Strategies/Members/MemberStripLayoutStrategy.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

// The build names the golden file's place in the source tree for this file alone.
#ifndef VORLANE_MEMBER_ORIGINS_GOLDEN
#error "VORLANE_MEMBER_ORIGINS_GOLDEN must name the golden member origins file"
#endif

namespace vorlane::probes {

namespace MemberParityFixtures {

// Lays out a fixed strip of three members, reads recorded member frames from a JSON file, and
// compares recorded frames with arranged ones. Reading yields either a complete baseline or none,
// so the comparison never works on a half-read file. The comparison pairs both lists by index,
// which makes the order of the members part of what is checked. A common shift of all members is
// allowed; a change in spacing or size is not.
const std::vector<Member>& strip() {
    static const std::vector<Member> members{
        {"fixture.strip.0", 44, "app.alpha"},
        {"fixture.strip.1", 44, "app.alpha"},
        {"fixture.strip.2", 44, "app.beta"},
    };
    return members;
}

MemberLayout stripArrangement(const std::vector<Member>& members, double availableExtent,
                              double gap) {
    MemberLayoutInput input;
    input.memberCount = static_cast<std::int64_t>(members.size());
    for (const auto& member : members) {
        input.appTraits.push_back(member.appTrait);
    }
    input.availableExtent = availableExtent;
    input.gap = gap;
    input.edge = DockEdge{Orientation::horizontal, CrossSide::end};
    input.scalePolicy = MemberScalePolicy::identity();
    // The callback holds its own copy of the members, so it stays usable whatever becomes of the
    // caller's list.
    input.measure = [members](std::size_t index, double scale) {
        // An index past the end measures as nothing instead of reading outside the list.
        if (index >= members.size()) {
            return platform::Size{0, 0};
        }
        // Members are square and grow with the scale: 44 at scale 0.5 gives 22 by 22.
        const double side = members[index].iconSide * scale;
        return platform::Size{side, side};
    };
    return MemberStripLayoutStrategy{}.layout(input);
}

std::filesystem::path goldenPath() {
    return std::filesystem::path(VORLANE_MEMBER_ORIGINS_GOLDEN);
}

} // namespace MemberParityFixtures

// One malformed entry rejects the whole text. An empty "strip" array is accepted here and is
// turned down later by the comparison.
std::optional<MemberOriginBaseline> decodeMemberOriginBaseline(std::string_view text) {
    // With exceptions switched off, invalid JSON comes back as a discarded value, which the next
    // line tests.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        return std::nullopt;
    }
    const auto strip = json.find("strip");
    if (strip == json.end() || !strip->is_array()) {
        return std::nullopt;
    }
    MemberOriginBaseline baseline;
    for (const auto& entry : *strip) {
        if (!entry.is_object()) {
            return std::nullopt;
        }
        const auto token = entry.find("token");
        if (token == entry.end() || !token->is_string()) {
            return std::nullopt;
        }
        MemberOriginRecord record;
        record.token = token->get<std::string>();
        // Each key is paired with a pointer into the current record, so the record may be moved
        // into the list only after this loop.
        for (const auto& [key, field] : {std::pair{"x", &record.x}, std::pair{"y", &record.y},
                                         std::pair{"w", &record.w}, std::pair{"h", &record.h}}) {
            const auto value = entry.find(key);
            // Integers and fractions both count as numbers, so 44 and 44.0 read alike.
            if (value == entry.end() || !value->is_number()) {
                return std::nullopt;
            }
            *field = value->get<double>();
        }
        baseline.strip.push_back(std::move(record));
    }
    return baseline;
}

std::optional<MemberOriginBaseline> readMemberOriginBaseline(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    // Catches a failed read. An empty file gets past this point with empty text, which is not
    // valid JSON, so decoding returns none.
    if (file.bad()) {
        return std::nullopt;
    }
    return decodeMemberOriginBaseline(text.str());
}

namespace {

std::string number(double value) {
    return platform::formatDouble(value);
}

std::string frameText(double x, double y, double w, double h) {
    return "(" + number(x) + "," + number(y) + "," + number(w) + "x" + number(h) + ")";
}

} // namespace

MemberOriginComparison compareMemberOrigins(std::string_view label,
                                            const std::vector<MemberOriginRecord>& golden,
                                            const std::vector<MemberArrangement>& arrangements) {
    const std::string prefix = std::string(label) + ": ";
    // The counts must agree before anything else, since the loop below uses one index for both
    // lists.
    if (golden.size() != arrangements.size()) {
        return {false, prefix + "count golden=" + std::to_string(golden.size()) +
                           " strategy=" + std::to_string(arrangements.size())};
    }
    // Two empty lists count as a failure, not as a match, and the offset below needs a first
    // element on each side.
    if (golden.empty()) {
        return {false, prefix + "empty arrangement"};
    }
    const auto& first = arrangements.front().frame;
    // The first member sets the allowed shift. Recorded x values 110 and 160 against arranged 0
    // and 50 give an offset of 110 and no drift.
    const double offsetX = golden.front().x - first.minX();
    const double offsetY = golden.front().y - first.minY();
    double worst = 0;
    std::vector<std::string> drifts;
    for (std::size_t index = 0; index < golden.size(); ++index) {
        const auto& record = golden[index];
        const auto& frame = arrangements[index].frame;
        // What is left once the shift is removed: a recorded 161 against 50 with offset 110 drifts
        // by 1. The first member's own position always comes out as 0, so only its size can drift.
        const double dx = std::abs((record.x - frame.minX()) - offsetX);
        const double dy = std::abs((record.y - frame.minY()) - offsetY);
        const double dw = std::abs(record.w - frame.width());
        const double dh = std::abs(record.h - frame.height());
        worst = std::max({worst, dx, dy, dw, dh});
        // Sizes are held to the same limit without any offset. A difference of exactly 0.5 still
        // passes.
        if (dx > 0.5 || dy > 0.5 || dw > 0.5 || dh > 0.5) {
            drifts.push_back(record.token + " golden=" +
                             frameText(record.x, record.y, record.w, record.h) + " strategy=" +
                             frameText(frame.minX(), frame.minY(), frame.width(), frame.height()));
        }
    }
    // The worst drift is printed on success too, so a deviation below the limit remains visible.
    const std::string head = prefix + "offset=(" + number(offsetX) + "," + number(offsetY) +
                             ") worstDrift=" + number(worst);
    if (drifts.empty()) {
        return {true, head + " members=" + std::to_string(golden.size())};
    }
    std::string joined;
    for (const auto& drift : drifts) {
        // Lists each drifting member, not just the first, with its recorded frame next to the
        // arranged one.
        joined += (joined.empty() ? "" : " | ") + drift;
    }
    return {false, head + " " + joined};
}

} // namespace vorlane::probes
