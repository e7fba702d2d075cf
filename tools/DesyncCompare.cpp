// Sets two peers' desync reports side by side and prints the first mobile and field they hold
// apart: desync_compare <report of one peer> <report of another>. Exit status 0 when they agree,
// 1 when they differ, 2 when a report cannot be read.
#include <cstdio>
#include <string>

#include "core/DesyncReport.h"
#include "platform/Files.h"

namespace {

bool Read(const char* path, desync::Report& report) {
  const auto bytes = plat::readWholeFile(path);
  if (!bytes.has_value()) {
    std::fprintf(stderr, "%s cannot be read\n", path);
    return false;
  }
  std::string error;
  auto parsed = desync::ParseReport(std::string(bytes->begin(), bytes->end()), &error);
  if (!parsed.has_value()) {
    std::fprintf(stderr, "%s is no desync report: %s\n", path, error.c_str());
    return false;
  }
  report = std::move(*parsed);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: desync_compare <report A> <report B>\n");
    return 2;
  }
  desync::Report a, b;
  if (!Read(argv[1], a) || !Read(argv[2], b)) return 2;
  const std::string text = desync::Compare(a, b);
  std::fputs(text.c_str(), stdout);
  return text == desync::kAgree ? 0 : 1;
}
