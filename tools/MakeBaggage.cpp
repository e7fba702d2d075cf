// Writes the sample "Baggage" folder: make_baggage <folder>.
#include <cstdio>
#include <string>

#include "tools/sample/SampleBaggage.h"

// Writes the sample folder, media included by default; exits with 0 on success, 1 when writing
// fails, 2 on wrong usage.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_baggage <folder>\n");
    return 2;
  }
  std::string error;
  if (!sample::WriteSampleBaggage(argv[1], &error)) {
    std::fprintf(stderr, "make_baggage: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
