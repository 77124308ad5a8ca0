// Costs of what the game does often: reading a string table (every visit of
// the home scene reloads one), writing the settings, base64 of a save file.
#include <benchmark/benchmark.h>

#include "engine/platform/Base64.h"
#include "engine/platform/PropertyList.h"

namespace {

// Both property list benchmarks start from this text, so they work on the same kind of table: keys
// text_key_0, text_key_1 and so on, each with one line of text.
std::string stringTable(int keys) {
  engine::ValueMap m;
  for (int i = 0; i < keys; ++i)
    m["text_key_" + std::to_string(i)] =
        engine::Value("A line of text the player reads, number " + std::to_string(i));
  return engine::propertyListText(engine::Value(m));
}

void BM_ParseStringTable(benchmark::State& state) {
  std::string text = stringTable(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(engine::parsePropertyList(text));
  // Counts the bytes of property list text, so the rate is input parsed per second.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseStringTable)->Arg(200)->Arg(2000);

void BM_WritePropertyListText(benchmark::State& state) {
  // Building and parsing the table stay outside the loop; the timing covers the writing alone.
  engine::Value table = engine::parsePropertyList(stringTable(static_cast<int>(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(engine::propertyListText(table));
}
BENCHMARK(BM_WritePropertyListText)->Arg(200);

void BM_Base64RoundTrip(benchmark::State& state) {
  engine::Bytes data(static_cast<size_t>(state.range(0)));
  // 131 is odd, so each run of 256 bytes holds every byte value once; data[2] is 262 - 256 = 6.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 131);
  for (auto _ : state) benchmark::DoNotOptimize(engine::base64Decode(engine::base64Encode(data)));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_Base64RoundTrip)->Arg(64 * 1024)->Arg(1 << 20);

}  // namespace
