// Fuzz target: an officers' remarks file as the resource panel reads it, for every topic and one
// beyond: a remark is one line of the text, and none is drawn for a topic the file does not hold.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/CrtRandom.h"
#include "tests/fuzz/FuzzSupport.h"
#include "windows/OfficerRemarks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (uint8_t topic = 0; topic <= remarks::kTopics; ++topic) {
    plat::CrtRandom random;
    const uint32_t before = random.state();
    const remarks::Pick pick = remarks::PickRemark(text, topic, random);
    FUZZ_CHECK(pick.drawn || random.state() == before);
    FUZZ_CHECK(pick.remark.size() <= size);
    FUZZ_CHECK(pick.remark.find('\n') == std::string::npos);
    FUZZ_CHECK(pick.remark.empty() || text.find(pick.remark) != std::string_view::npos);
  }
  return 0;
}
