// Fuzz target: the settings file as the store reads it; then every value the bytes give, stored
// and read back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Settings.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::WriteScratch("settings.ini", fuzz::Bytes(data, size));
  const plat::SettingsStore store(path);
  const std::string text = store.serialise();
  // What the store writes, it reads back the same.
  plat::SettingsStore again;
  again.parse(text);
  FUZZ_CHECK(again.serialise() == text);

  // Values of any bytes, split at each 0x01, survive a write and a read.
  const std::string_view bytes = fuzz::Text(data, size);
  std::vector<std::string> values;
  for (size_t from = 0;;) {
    const size_t cut = bytes.find('\x01', from);
    values.emplace_back(bytes.substr(from, cut == std::string_view::npos ? std::string_view::npos : cut - from));
    if (cut == std::string_view::npos) break;
    from = cut + 1;
  }
  plat::SettingsStore written;  // no file: nothing is saved
  for (size_t i = 0; i < values.size(); ++i) written.set("Defaults", "Value " + std::to_string(i), values[i]);
  plat::SettingsStore read;
  read.parse(written.serialise());
  for (size_t i = 0; i < values.size(); ++i) FUZZ_CHECK(read.get("defaults", "value " + std::to_string(i)) == values[i]);
  return 0;
}
