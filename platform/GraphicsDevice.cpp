// What the machine offers for drawing the window: a graphics device, a GL driver's kind.
#include "platform/GraphicsDevice.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <initializer_list>
#include <system_error>

namespace plat {

namespace {

// Looks for drawing hardware by matching entry names in a device folder, and recognises CPU
// renderers by searching a lower-cased renderer string. Neither check keeps state, so they can be
// called in any order. Filesystem errors land in an error code, so a missing folder reads as no
// device instead of throwing.
bool startsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

bool anyEntryStartingWith(const std::filesystem::path& folder, std::initializer_list<std::string_view> prefixes) {
  std::error_code error;
  // A folder that cannot be opened sets error and ends the loop before its first pass.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    for (const std::string_view prefix : prefixes)
      if (startsWith(name, prefix)) return true;
  }
  return false;
}

}  // namespace

bool hasGraphicsDevice(const std::string& deviceFolder) {
  const std::filesystem::path root(deviceFolder);
  if (anyEntryStartingWith(root / "dri", {"card", "renderD"})) return true;
  std::error_code error;
  return std::filesystem::exists(root / "nvidia0", error);
}

bool isSoftwareRasteriser(std::string_view glRenderer) {
  std::string lower(glRenderer);
  // The lambda takes unsigned char because tolower is undefined for negative char values.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  static constexpr std::array<std::string_view, 4> kSoftware = {"llvmpipe", "softpipe", "swrast", "software rasterizer"};
  return std::any_of(kSoftware.begin(), kSoftware.end(),
                     [&](std::string_view name) { return lower.find(name) != std::string::npos; });
}

}  // namespace plat
