// Fuzz target: a text file read line by line, and "Editor Files\Multiplayer.dat" as the start-up
// reads its multiplayer-start flag from it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/VeyraApp.h"
#include "platform/Files.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::WriteScratch("text.txt", fuzz::Bytes(data, size));
  plat::TextFile file;
  FUZZ_CHECK(file.open(path));
  std::vector<std::string> lines;
  size_t characters = 0;
  for (std::string line; file.readLine(line);) {
    FUZZ_CHECK(line.find('\n') == std::string::npos);
    characters += line.size() + 1;
    lines.push_back(line);
  }
  // Every line and its end came from the file; a last line may lack its end.
  FUZZ_CHECK(characters <= size + 1);
  size_t ends = 0;
  for (size_t i = 0; i < size; ++i) ends += data[i] == '\n';
  FUZZ_CHECK(lines.size() == ends + (size > 0 && data[size - 1] != '\n' ? 1 : 0));

  harness::GameHarness& program = fuzz::Program();
  fuzz::WriteFile(program.baggageFolder() + "/Editor Files/Multiplayer.dat", fuzz::Bytes(data, size));
  const bool before = program.app().MultiplayerStart();
  FUZZ_CHECK(program.app().LocateDataFolder());
  // The flag is the second line's first character; a file of fewer lines leaves it.
  const bool expected = lines.size() >= 2 ? !lines[1].empty() && lines[1][0] == '1' : before;
  FUZZ_CHECK(program.app().MultiplayerStart() == expected);
  return 0;
}
