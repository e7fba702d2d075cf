// Fuzz target: a desync report as another peer's file holds it. A refusal names its line; a
// report read agrees with itself, and sets against an empty report without fault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/DesyncReport.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto report = desync::ParseReport(text, &error);
  if (!report.has_value()) {
    FUZZ_CHECK(error.rfind("line ", 0) == 0);
    return 0;
  }
  FUZZ_CHECK(report->ring.size() <= desync::kRingTicks);
  FUZZ_CHECK(desync::Compare(*report, *report) == desync::kAgree);
  const desync::Report empty;
  FUZZ_CHECK(!desync::Compare(*report, empty).empty());
  FUZZ_CHECK(!desync::Compare(empty, *report).empty());
  return 0;
}
