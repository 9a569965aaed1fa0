// The chrome settings read from their stored text into bounded chrome values, the numbers
// written back as text, and the write-back of a chrome record into the settings bag.
#include "Strategies/Chrome/BundledChromeStrategyExtension.h"

#include "Engine/Configuration/SettingsReader.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Strategies/Chrome/ChromeEdgeName.h"

#include "Platform/Numbers/Clamp.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Text/NumberText.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vorlane {

namespace {

using Text = BundledChromeStrategyExtension::Text;
using Chrome = BundledChromeStrategyExtension;

// The stored text read the way C's strtod reads a whole literal in the C locale (sign, decimal
// or hexadecimal digits, exponent, "inf" and "nan"); empty text, a leading blank, a NUL or
// anything left over reads as nothing.
std::optional<double> parsedNumber(const Text& text) {
    // Absent text and unparsable text both come back as nullopt, so callers handle the two cases
    // with one fallback.
    if (!text) {
        return std::nullopt;
    }
    return platform::parseCFloatingPoint(*text);
}

// Times and regions: a finite number or the default, a negative one 0, a larger one the ceiling,
// then divided into seconds or a fraction.
double cappedNumber(const Text& text, double fallback, double ceiling, double divisor) {
    // `fallback` and `ceiling` are in the stored unit, before the division. With a divisor of 1000
    // and a ceiling of at least 250, "250" gives 0.25 and "-5" gives 0. "inf" takes the fallback,
    // not the ceiling, because the finiteness test comes first. The fallback itself is not capped.
    const std::optional<double> number = parsedNumber(text);
    double value = fallback;
    if (number && std::isfinite(*number)) {
        value = *number < 0 ? 0.0 : std::min(*number, ceiling);
    }
    return value / divisor;
}

// Percent to a fraction 0 to 1; absent or unparsable text gives the default fraction. No
// finiteness test: NaN ends at 0, the infinities at the ends.
double percentFraction(const Text& text, double defaultPercent) {
    const std::optional<double> number = parsedNumber(text);
    if (!number) {
        return defaultPercent / 100.0;
    }
    // The division comes before the clamp, so the band is in fractions: "45" gives 0.45, "150"
    // gives 1 and "-20" gives 0.
    return platform::clampToBand(*number / 100.0, 0.0, 1.0);
}

// An icon size that is negative or NaN counts as nothing.
double nonNegativeSize(double itemSize) {
    // Any comparison with NaN is false, so this one test covers NaN as well as zero and negative
    // sizes.
    return itemSize > 0 ? itemSize : 0.0;
}

// A number rounded half away from zero, written as a whole number ("36", never "-0").
std::string wholeNumberText(double value) {
    // std::round(-0.4) is -0.0, and adding 0.0 turns that into +0.0; without the addition the text
    // could carry a minus sign. Halves move outward: 2.5 becomes 3.
    return platform::formatFixed(std::round(value) + 0.0, 0);
}

// The record every missing or unreadable stored value falls back to.
const ChromeConfig& recordDefaults() {
    // One shared, unchanging instance, built on first use. Readers take defaults from here, not
    // from the record they are filling.
    static const ChromeConfig defaults;
    return defaults;
}

// One field per corner, all working on the same set in the record. The decoder owns its copy of
// the key because a string_view does not keep its characters alive.
ChromeGeometryField cornerField(PanelCornerSet corner, std::string_view key) {
    return ChromeGeometryField{
        std::string(key),
        [corner](const ChromeConfig& config) {
            return ChromeGeometryFieldValue::string(std::string(
                config.panelRoundedCorners.contains(corner) ? Chrome::cornerRoundedValue
                                                            : Chrome::cornerSquaredValue));
        },
        [corner, key = std::string(key)](const SettingsReader& reader, ChromeConfig& config) {
            auto& corners = config.panelRoundedCorners;
            // Only this corner's bits change, so the corner fields can run in any order without
            // undoing each other. If the set's raw value is 15 and this corner's is 4, a squared
            // corner leaves 11 and a rounded one leaves 15.
            corners = Chrome::isCornerRounded(reader.string(key))
                          ? corners | corner
                          : PanelCornerSet{corners.rawValue & ~corner.rawValue};
        }};
}

// A setting stored as text: written by `text`, read back from the stored value's text by `read`.
ChromeGeometryField textField(std::string_view key,
                              std::function<std::string(const ChromeConfig&)> text,
                              std::function<void(const Text&, ChromeConfig&)> read) {
    // The key is copied twice, once for the field and once into the decoder, which has to find its
    // value without access to the field that holds it.
    return ChromeGeometryField{std::string(key),
                               [text = std::move(text)](const ChromeConfig& c) {
                                   return ChromeGeometryFieldValue::string(text(c));
                               },
                               [read = std::move(read), key = std::string(key)](
                                   const SettingsReader& reader, ChromeConfig& config) {
                                   read(reader.string(key), config);
                               }};
}

// A setting stored as a truth value; anything else stored reads as the record's default.
ChromeGeometryField flagField(std::string_view key, bool ChromeConfig::*flag) {
    return ChromeGeometryField{
        std::string(key),
        [flag](const ChromeConfig& config) {
            return ChromeGeometryFieldValue::boolean(config.*flag);
        },
        [flag, key = std::string(key)](const SettingsReader& reader, ChromeConfig& config) {
            // The default comes from recordDefaults(), so decoding into a record that was already
            // changed resets the flag when nothing usable is stored.
            config.*flag = reader.boolValue(key).value_or(recordDefaults().*flag);
        }};
}

// A setting of points or multiples, written by `text` and read by `decode` into `field`.
ChromeGeometryField numberField(std::string_view key, double ChromeConfig::*field,
                                std::string (*text)(double), double (*decode)(const Text&)) {
    // `text` and `decode` must be inverses in unit: the record may hold seconds while the stored
    // text is in milliseconds, and this function converts nothing itself.
    return textField(
        key, [field, text](const ChromeConfig& c) { return text(c.*field); },
        [field, decode](const Text& stored, ChromeConfig& c) { c.*field = decode(stored); });
}

// The band the record's own list gives a number field.
ChromeBand bandOf(double ChromeConfig::*field) {
    // Matched by pointer to member, so a field is found by which member it is, not by its key or
    // its current value.
    for (const auto& number : chromeNumberFields) {
        if (number.member == field) {
            return number.band;
        }
    }
    // A member that the list does not name is bounded like an extent.
    return ChromeConfig::permittedExtentBand;
}

// The plain number stored under `key`.
const Chrome::NumberSetting& numberSettingOf(std::string_view key) {
    // The result refers into Chrome::numberSettings, so it can be kept without a copy.
    for (const auto& setting : Chrome::numberSettings) {
        if (setting.key == key) {
            return setting;
        }
    }
    // An unknown key yields the first setting and no error, so callers must pass a key that the
    // table holds.
    return Chrome::numberSettings.front();
}

std::string plainNumberText(Chrome::NumberText form, double value) {
    // The form stored with the setting picks the formatter. A multiple is clamped here because
    // gapModifierString prints what it is given, while the other two formatters bound their value
    // themselves.
    switch (form) {
    case Chrome::NumberText::multiple:
        return Chrome::gapModifierString(ChromeConfig::clampedGapModifier(value));
    case Chrome::NumberText::percent:
        return Chrome::roundnessPercentString(value);
    case Chrome::NumberText::wholePoints:
        // Leaves the switch for the shared return below, which also serves a value outside the
        // enum.
        break;
    }
    return Chrome::extentString(value);
}

ChromeGeometryField plainNumberField(const Chrome::NumberSetting& setting) {
    // Both lambdas hold their own copy of the setting. In `c.*setting.field` the dot binds tighter
    // than `.*`, so it means the member of `c` that `setting.field` points to.
    return textField(
        setting.key,
        [setting](const ChromeConfig& c) {
            return plainNumberText(setting.text, c.*setting.field);
        },
        [setting](const Text& stored, ChromeConfig& c) {
            c.*setting.field = Chrome::plainNumber(stored, setting);
        });
}

// Nothing stored and an unknown token both stay nullopt here. No default is filled in, which
// leaves the choice to the record's effective presence methods.
std::optional<BarPresenceMode> storedPresence(const Text& text) {
    return text ? parseBarPresenceMode(*text) : std::nullopt;
}

// The writes of one chrome record, one after the other.
platform::Task<void> writeGeometry(ChromeConfig config, std::shared_ptr<SettingsWriter> writer,
                                   std::string extensionID) {
    // Without a writer the task finishes having written nothing. The parameters are taken by value
    // so that they live in the coroutine's frame across every suspension below.
    if (!writer) {
        co_return;
    }
    // The list is a function-local static, so the reference `field` stays valid while a write is
    // awaited.
    for (const auto& field : Chrome::geometryWriteFields()) {
        const ChromeGeometryFieldValue value = field.encode(config);
        // asBool() returns a pointer that is null for a text value, so the test asks which case is
        // held, not whether the flag is true. A stored false still goes out as a truth value.
        SettingsValue stored = value.asBool() ? SettingsValue::boolean(*value.asBool())
                                              : SettingsValue::text(*value.asString());
        // Each write is awaited before the next starts, so values arrive in list order. If one
        // throws, the loop ends there and the earlier writes remain: the record is not written as
        // a unit.
        co_await writer->setValue(std::move(stored), field.key, extensionID);
    }
}

} // namespace

// ---- Numbers. ----

double Chrome::plainNumber(const Text& text, const NumberSetting& setting) {
    // Text, default and band meet here for every number in the settings table. The default is read
    // from the record through the setting's member pointer, so it is stated in one place only.
    const double fallback = recordDefaults().*setting.field;
    const ChromeBand band = bandOf(setting.field);
    if (setting.text == NumberText::percent) {
        // The record holds a fraction but percentFraction expects a percent, hence the factor of
        // 100: a default of 0.5 goes in as 50 and comes back as 0.5. The member's band is applied
        // after the 0 to 1 limit and can narrow it further.
        return ChromeConfig::clamped(percentFraction(text, fallback * 100.0), band);
    }
    const std::optional<double> number = parsedNumber(text);
    // Infinite and NaN text takes the default here, unlike in the percent branch, where "inf"
    // reads as 1 before the band. The clamp covers the default too.
    return ChromeConfig::clamped(number && std::isfinite(*number) ? *number : fallback, band);
}

// This and the other readers built on numberSettingOf differ only in their key. Unit, default and
// band come from the settings table, so a change there reaches both these readers and the record's
// fields.
double Chrome::itemSize(const Text& text) {
    platform::assertMainThread("BundledChromeStrategyExtension.itemSize");
    return plainNumber(text, numberSettingOf(iconSizeConfigKey));
}

double Chrome::edgeInset(const Text& text) {
    platform::assertMainThread("BundledChromeStrategyExtension.edgeInset");
    return plainNumber(text, numberSettingOf(edgeInsetConfigKey));
}

double Chrome::endPad(const Text& text) {
    platform::assertMainThread("BundledChromeStrategyExtension.endPad");
    return plainNumber(text, numberSettingOf(endPadConfigKey));
}

double Chrome::crossPad(const Text& text) {
    platform::assertMainThread("BundledChromeStrategyExtension.crossPad");
    return plainNumber(text, numberSettingOf(crossPadConfigKey));
}

double Chrome::containerPadMinimum(const Text& text) {
    platform::assertMainThread("BundledChromeStrategyExtension.containerPadMinimum");
    return plainNumber(text, numberSettingOf(containerPadMinimumConfigKey));
}

double Chrome::containerPadMaximum(const Text& text) {
    platform::assertMainThread("BundledChromeStrategyExtension.containerPadMaximum");
    return plainNumber(text, numberSettingOf(containerPadMaximumConfigKey));
}

double Chrome::gapModifier(const Text& text) {
    platform::assertMainThread("BundledChromeStrategyExtension.gapModifier");
    return plainNumber(text, numberSettingOf(itemGapModifierConfigKey));
}

double Chrome::wallMinimum(const Text& text) {
    platform::assertMainThread("BundledChromeStrategyExtension.wallMinimum");
    return plainNumber(text, numberSettingOf(wallMinimumConfigKey));
}

// The text is in milliseconds and the result in seconds. The default and the ceiling are also in
// milliseconds, as cappedNumber divides last.
double Chrome::autoHideSlideDuration(const Text& text) {
    platform::assertMainThread("BundledChromeStrategyExtension.autoHideSlideDuration");
    return cappedNumber(text, defaultAutoHideSlideMilliseconds, autoHideSlideMillisecondCeiling,
                        1000.0);
}

double Chrome::autoHideLinger(const Text& text) {
    platform::assertMainThread("BundledChromeStrategyExtension.autoHideLinger");
    return cappedNumber(text, defaultAutoHideLingerMilliseconds, autoHideLingerMillisecondCeiling,
                        1000.0);
}

// Also the decoder of the reveal debounce field, so decoding that field carries this main thread
// requirement with it. revealDebounceMillisecondString goes the other way, under the same ceiling.
double Chrome::revealDebounce(const Text& text) {
    platform::assertMainThread("BundledChromeStrategyExtension.revealDebounce");
    return cappedNumber(text, defaultRevealDebounceMilliseconds, revealDebounceMillisecondCeiling,
                        1000.0);
}

// A percent read through cappedNumber and not percentFraction: its ceiling is a setting of its
// own, and "inf" or "nan" gives the default and not an end of the range.
double Chrome::autoHideRevealThreshold(const Text& text) {
    platform::assertMainThread("BundledChromeStrategyExtension.autoHideRevealThreshold");
    return cappedNumber(text, defaultAutoHideRevealThresholdPercent,
                        autoHideRevealThresholdPercentCeiling, 100.0);
}

double Chrome::autoHideReach(const Text& text) {
    platform::assertMainThread("BundledChromeStrategyExtension.autoHideReach");
    return cappedNumber(text, defaultAutoHideReachPercent, autoHideReachPercentCeiling, 100.0);
}

double Chrome::autoHideRevealReach(const Text& text) {
    platform::assertMainThread("BundledChromeStrategyExtension.autoHideRevealReach");
    return cappedNumber(text, defaultAutoHideRevealReachPercent, autoHideRevealReachPercentCeiling,
                        100.0);
}

double Chrome::autoHideBand(const Text& text) {
    platform::assertMainThread("BundledChromeStrategyExtension.autoHideBand");
    return cappedNumber(text, defaultAutoHideBandPercent, autoHideBandPercentCeiling, 100.0);
}

double Chrome::cornerRoundness(const Text& text) {
    platform::assertMainThread("BundledChromeStrategyExtension.cornerRoundness");
    return plainNumber(text, numberSettingOf(cornerRoundnessConfigKey));
}

double Chrome::itemCornerRoundness(const Text& text) {
    platform::assertMainThread("BundledChromeStrategyExtension.itemCornerRoundness");
    return plainNumber(text, numberSettingOf(itemCornerRoundnessConfigKey));
}

// Goes straight to percentFraction with a default already in percent, so no member's band applies:
// the result can be anywhere from 0 to 1.
double Chrome::activeIndicatorBarWidthFraction(const Text& text) {
    platform::assertMainThread("BundledChromeStrategyExtension.activeIndicatorBarWidthFraction");
    return percentFraction(text, defaultActiveIndicatorBarWidthPercent);
}

double Chrome::activeIndicatorThicknessFraction(const Text& text) {
    platform::assertMainThread("BundledChromeStrategyExtension.activeIndicatorThicknessFraction");
    return percentFraction(text, defaultActiveIndicatorThicknessPercent);
}

double Chrome::hoverRisePeakLift(const Text& text, double itemSize) {
    platform::assertMainThread("BundledChromeStrategyExtension.hoverRisePeakLift");
    const std::optional<double> number = parsedNumber(text);
    // The upper limit is kept as a multiple of the item size, so it is multiplied by 100 to
    // compare with a percent. The default is used as it stands, without the clamp.
    const double percent = number ? platform::clampToBand(*number, hoverRiseMagnitudePercentFloor,
                                                          hoverRiseMaxLiftItemMultiple * 100.0)
                                  : defaultHoverRiseMagnitudePercent;
    // For an item size of 40 and a percent of 50 within the limits, the lift is 20. A negative or
    // NaN size gives no lift.
    return nonNegativeSize(itemSize) * percent / 100.0;
}

double Chrome::hoverRiseReach(double itemSize) {
    platform::assertMainThread("BundledChromeStrategyExtension.hoverRiseReach");
    // Depends on the item size alone, so the reach stays the same whatever lift is stored.
    return nonNegativeSize(itemSize) * hoverRiseReachItemMultiple;
}

double Chrome::sectionBoundaryThicknessPoints(const Text& text, const Text& legacyPercent,
                                              double itemSize) {
    platform::assertMainThread("BundledChromeStrategyExtension.sectionBoundaryThicknessPoints");
    // Points win whenever they are a finite number. "0" counts as a stored thickness and is
    // clamped like any other; it does not fall through to the older percent.
    if (const auto points = parsedNumber(text); points && std::isfinite(*points)) {
        return ChromeConfig::clampedExtent(*points);
    }
    if (const auto percent = parsedNumber(legacyPercent); percent && std::isfinite(*percent)) {
        // The older value is a share of the item size: "10" with an item size of 40 gives 4 points
        // before the clamp.
        return ChromeConfig::clampedExtent(itemSize * *percent / 100.0);
    }
    return defaultSectionBoundaryThicknessPoints;
}

// ---- Tokens and flags. ----

MultiplicityStyle Chrome::multiplicityStyle(const Text& text) {
    // Two fallbacks to the same default: the outer one for nothing stored, value_or for a token
    // that does not parse. The token readers below, up to badgeSize, follow this pattern.
    return text ? parseMultiplicityStyle(*text).value_or(defaultMultiplicityStyle)
                : defaultMultiplicityStyle;
}

MultiplicityOverflow Chrome::multiplicityOverflow(const Text& text) {
    return text ? parseMultiplicityOverflow(*text).value_or(defaultMultiplicityOverflow)
                : defaultMultiplicityOverflow;
}

SegmentDivisionStyle Chrome::segmentDivisionStyle(const Text& text) {
    return text ? parseSegmentDivisionStyle(*text).value_or(defaultSegmentDivisionStyle)
                : defaultSegmentDivisionStyle;
}

ActiveIndicatorStyle Chrome::activeIndicatorStyle(const Text& text) {
    return text ? parseActiveIndicatorStyle(*text).value_or(defaultActiveIndicatorStyle)
                : defaultActiveIndicatorStyle;
}

SectionBoundaryStyle Chrome::sectionBoundaryStyle(const Text& text) {
    return text ? parseSectionBoundaryStyle(*text).value_or(defaultSectionBoundaryStyle)
                : defaultSectionBoundaryStyle;
}

PanelCornerCurve Chrome::cornerCurve(const Text& text) {
    return text ? parsePanelCornerCurve(*text).value_or(PanelCornerCurve::circular)
                : PanelCornerCurve::circular;
}

BadgeDraw::BadgeSize Chrome::badgeSize(const Text& text) {
    return text ? parseBadgeSize(*text).value_or(BadgeDraw::BadgeSize::medium)
                : BadgeDraw::BadgeSize::medium;
}

// The token has the last word when it parses. Otherwise the older on/off setting decides, and the
// built-in default only if that is absent too: an unknown token with the older flag set to true
// gives rise, with false standard.
HoverEffect Chrome::hoverEffect(const Text& text, std::optional<bool> legacyRiseEnabled) {
    if (text) {
        if (const auto effect = parseHoverEffect(*text)) {
            return *effect;
        }
    }
    return legacyRiseEnabled.value_or(defaultHoverRiseEnabled) ? HoverEffect::rise
                                                               : HoverEffect::standard;
}

bool Chrome::activeIndicatorTowardCenter(const Text& text) {
    // Absent text gives false, yet any stored text other than the "away" token gives true, even an
    // empty or unknown one. The two tests below are stricter and need their exact token.
    return text && *text != activeIndicatorSideAwayFromCenter;
}

bool Chrome::activeIndicatorAlignsToIcon(const Text& text) {
    return text && *text == activeIndicatorAlignIcon;
}

bool Chrome::badgeContentIsDotsOnly(const Text& text) {
    return text && *text == badgeContentDotsOnly;
}

bool Chrome::isCornerRounded(const Text& text) {
    // Rounded is the default: only the exact squared token squares a corner, so absent and unknown
    // text both leave it rounded.
    return !(text && *text == cornerSquaredValue);
}

// `reading` is called once for each corner key and may return nullopt. Sharing isCornerRounded
// with cornerField keeps this result in step with the decoded record: if nothing is stored, every
// listed corner is included.
PanelCornerSet Chrome::panelRoundedCorners(const std::function<Text(std::string_view)>& reading) {
    platform::assertMainThread("BundledChromeStrategyExtension.panelRoundedCorners");
    PanelCornerSet corners;
    for (const auto& entry : cornerConfigKeys()) {
        if (isCornerRounded(reading(entry.key))) {
            corners = corners | entry.corner;
        }
    }
    return corners;
}

bool Chrome::panelCastsShadow(std::optional<bool> stored) {
    return stored.value_or(true);
}

bool Chrome::drawsLegibilityFill(std::optional<bool> stored) {
    return stored.value_or(true);
}

std::optional<std::string> Chrome::restoredMultiplicityStylePin(const Text& text) {
    // Any stored text, even one that does not parse, means there is nothing to pin. Only a missing
    // value yields the count token, where multiplicityStyle would read defaultMultiplicityStyle.
    if (text) {
        return std::nullopt;
    }
    return rawValue(MultiplicityStyle::count);
}

const SettingsCondition& Chrome::multiplicityClaimsCountBadge() {
    // Built once from usesCountBadge, so a style added to allMultiplicityStyles() joins the
    // condition without a change here.
    static const SettingsCondition condition = [] {
        std::vector<std::string> values;
        for (MultiplicityStyle style : allMultiplicityStyles()) {
            if (usesCountBadge(style)) {
                values.push_back(rawValue(style));
            }
        }
        return SettingsCondition(std::string(multiplicityStyleConfigKey), std::move(values));
    }();
    return condition;
}

// ---- Formatters. ----

std::string Chrome::extentString(double value) {
    // Clamped first, then rounded: 36.5 inside the permitted extent is written as "37".
    return wholeNumberText(ChromeConfig::clampedExtent(value));
}

std::string Chrome::gapModifierString(double value) {
    // The value is not clamped here; plainNumberText does that before it calls.
    return platform::formatGeneral(value, 10);
}

std::string Chrome::roundnessPercentString(double fraction) {
    // Written as a negated comparison so that NaN is caught along with negative values. Rounding
    // NaN would put unusable text in the settings.
    if (!(fraction >= 0)) {
        return "0";
    }
    // 0.456 is written as "46" and 1.2 as "100". Parts of a percent are lost, so reading the text
    // back gives 0.46 and not 0.456.
    return wholeNumberText(std::min(fraction, 1.0) * 100.0);
}

std::string Chrome::revealDebounceMillisecondString(double seconds) {
    // Seconds in the record become milliseconds in the text: 0.15 is written as "150" if the
    // ceiling allows it. An infinite value is written as the ceiling, NaN as "0".
    const double milliseconds = seconds * 1000.0;
    if (!(milliseconds >= 0)) {
        return "0";
    }
    return wholeNumberText(std::min(milliseconds, revealDebounceMillisecondCeiling));
}

// ---- Write-back. ----

const std::vector<ChromeGeometryField>& Chrome::geometryWriteFields() {
    // The one list behind both directions: chromeRecord runs each decoder and applyGeometry each
    // encoder, so a field added here is read and written alike. It is built on first use, and its
    // order is the order of the writes.
    static const std::vector<ChromeGeometryField> fields = [] {
        std::vector<ChromeGeometryField> built;
        for (const auto& entry : cornerConfigKeys()) {
            built.push_back(cornerField(entry.corner, entry.key));
        }
        // Only a stored text names a sizing; anything else is the full axis.
        built.push_back(ChromeGeometryField{
            std::string(sizingConfigKey),
            [](const ChromeConfig& c) {
                return ChromeGeometryFieldValue::string(
                    std::string(c.sizing == ChromeSizing::contentHugging ? sizingContentHugging
                                                                         : sizingFullAxis));
            },
            [](const SettingsReader& reader, ChromeConfig& c) {
                // Two optionals are compared, so a missing text is simply unequal to the token and
                // leads to the full axis.
                c.sizing = reader.textValue(std::string(sizingConfigKey)) ==
                                   std::optional<std::string>(sizingContentHugging)
                               ? ChromeSizing::contentHugging
                               : ChromeSizing::fullAxis;
            }});
        for (const auto& setting : numberSettings) {
            built.push_back(plainNumberField(setting));
        }
        built.push_back(textField(
            cornerCurveConfigKey,
            [](const ChromeConfig& c) { return toString(c.panelCornerCurve); },
            [](const Text& stored, ChromeConfig& c) { c.panelCornerCurve = cornerCurve(stored); }));
        // The two directions are not symmetric. The encoder writes the effective presence, while
        // the decoder keeps nullopt for a missing or unknown token. Writing a record back
        // therefore turns an unset presence into an explicit one.
        built.push_back(textField(
            normalPresenceConfigKey,
            [](const ChromeConfig& c) { return toString(c.effectiveNormalPresence()); },
            [](const Text& stored, ChromeConfig& c) {
                c.normalPresence = storedPresence(stored);
            }));
        built.push_back(textField(
            fullscreenPresenceConfigKey,
            [](const ChromeConfig& c) { return toString(c.effectiveFullscreenPresence()); },
            [](const Text& stored, ChromeConfig& c) {
                c.fullscreenPresence = storedPresence(stored);
            }));
        for (const auto& setting : flagSettings) {
            built.push_back(flagField(setting.key, setting.field));
        }
        // The record holds seconds and the bag milliseconds; the two functions passed here do the
        // conversion.
        built.push_back(numberField(revealDebounceConfigKey, &ChromeConfig::revealDebounce,
                                    revealDebounceMillisecondString, revealDebounce));
        return built;
    }();
    return fields;
}

// Starts from a default record and replaces what the bag can supply, so an empty bag still gives a
// complete record.
ChromeConfig Chrome::chromeRecord(const SettingsReader& chrome) {
    platform::assertMainThread("BundledChromeStrategyExtension.chromeRecord");
    ChromeConfig config;
    const auto edgeText = chrome.textValue(std::string(builtin::chromeEdgeKey));
    // A missing edge and an unknown token both end at defaultChromeEdgeName, which sets
    // orientation and cross side together so that they agree on one edge.
    const auto edge = edgeText ? parseChromeEdgeName(*edgeText) : std::nullopt;
    const ChromeEdgeName edgeName = edge.value_or(defaultChromeEdgeName);
    config.orientation = orientation(edgeName);
    config.crossSide = crossSide(edgeName);
    // `config` was only just created, so its own value is still the default at this point. A
    // stored value that is not a truth value keeps it.
    config.autoHide =
        chrome.boolValue(std::string(builtin::chromeAutoHideKey)).value_or(config.autoHide);
    config.visibleInFullscreen = chrome.boolValue(std::string(showInFullscreenConfigKey))
                                     .value_or(config.visibleInFullscreen);
    // The fields cover the rest of the record. The edge is handled above because no field encodes
    // orientation or cross side, so applyGeometry does not write it back.
    for (const auto& field : geometryWriteFields()) {
        field.decode(chrome, config);
    }
    return config;
}

platform::Task<void> Chrome::applyGeometry(ChromeConfig config,
                                           std::shared_ptr<SettingsWriter> writer,
                                           std::string extensionID) {
    // This is an ordinary function that returns the coroutine's task, so the thread check runs at
    // the call itself, whenever the task's body starts. The arguments are moved on into the
    // coroutine, and the caller need not keep them alive.
    platform::assertMainThread("BundledChromeStrategyExtension.applyGeometry");
    return writeGeometry(std::move(config), std::move(writer), std::move(extensionID));
}

} // namespace vorlane
