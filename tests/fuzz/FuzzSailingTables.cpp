// Fuzz target: the text of a sailing-table member (wind modifiers and base sailing factors),
// read from the text archive by the game's loaders as every one of the seven members.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Baggage.h"
#include "sim/SailingTables.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<sample::ArchiveMember> members;
  for (const char* name : {sailing::kWindModSpeedFile, sailing::kWindModAccelFile})
    members.push_back({name, {data, data + size}});
  for (const char* name : sailing::kBaseFactorFiles) members.push_back({name, {data, data + size}});
  const std::string path = fuzz::WriteScratchArchive("Bag1.slt", members);
  FUZZ_CHECK(fuzz::Program().process().archives.bag1.Open(path, CBaggageArchive::LengthCheck::kNone));

  WindModTable wind;
  FUZZ_CHECK(LoadWindModTable(wind));
  for (const WindMod& record : wind) FUZZ_CHECK(std::isfinite(record.speed) && std::isfinite(record.acceleration));
  BaseFactorTable base;
  FUZZ_CHECK(LoadBaseFactorTable(base));
  for (const BaseFactors& record : base)
    FUZZ_CHECK(std::isfinite(record.manoeuvre) && std::isfinite(record.speed) && std::isfinite(record.acceleration));

  // A family the table does not have reads nothing.
  const std::string_view text = fuzz::Text(data, size);
  BaseFactorTable untouched;
  FUZZ_CHECK(ReadBaseFactorText(text, sailing::kBaseFamilies, "fuzz", untouched) == 1);
  FUZZ_CHECK(ReadBaseFactorText(text, -1, "fuzz", untouched) == 1);
  for (const BaseFactors& record : untouched) FUZZ_CHECK(record.speed == sailing::kStartBaseFactor);
  return 0;
}
