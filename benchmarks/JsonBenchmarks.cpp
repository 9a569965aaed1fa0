// Reading a settings-sized map of case objects through the strict JSON reader.
#include "Platform/Json/JsonReader.h"
#include "Platform/Json/JsonWriter.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace {

using vorlane::platform::caseObject0;
using vorlane::platform::dumpCompact;
using vorlane::platform::finiteDouble;
using vorlane::platform::JsonReader;

std::string thousandEntryBag() {
    nlohmann::json values = nlohmann::json::object();
    for (int i = 0; i < 1000; ++i) {
        const std::string key = "setting-" + std::to_string(i);
        switch (i % 4) {
        case 0:
            values[key] = caseObject0("bool", i % 8 == 0);
            break;
        case 1:
            values[key] = caseObject0("int", i * 37);
            break;
        case 2:
            values[key] = caseObject0("double", finiteDouble(i * 0.125));
            break;
        default:
            values[key] = caseObject0("string", "value number " + std::to_string(i));
            break;
        }
    }
    return dumpCompact(nlohmann::json{{"values", values}});
}

void BM_ReadThousandCaseObjects(benchmark::State& state) {
    const nlohmann::json document = JsonReader::parse(thousandEntryBag());
    constexpr std::string_view cases[] = {"bool", "int", "double", "string"};
    for (auto _ : state) {
        std::int64_t checksum = 0;
        for (const auto& [key, value] : JsonReader(document).object("values").members()) {
            const auto c = value.readCase("SettingsValue", cases);
            switch (c.index) {
            case 0:
                checksum += c.payload.boolean("_0") ? 1 : 0;
                break;
            case 1:
                checksum += c.payload.int64("_0");
                break;
            case 2:
                checksum += static_cast<std::int64_t>(c.payload.number("_0"));
                break;
            default:
                checksum += static_cast<std::int64_t>(c.payload.string("_0").size());
                break;
            }
        }
        benchmark::DoNotOptimize(checksum);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ReadThousandCaseObjects);

} // namespace
