// The 16-bit RGB565 picture that every window, panel, dialog and effect draws with.
#include "graphics/Dib.h"

#include <cmath>
#include <cstring>

#include "core/Baggage.h"
#include "platform/Files.h"
#include "platform/System.h"

CDib::~CDib() { Destroy(); }

bool CDib::Destroy() {
  bool had = bits_ != nullptr;
  memory_.clear();
  memory_.shrink_to_fit();
  bits_ = nullptr;
  topRow_ = nullptr;
  pitch_ = 0;
  width_ = 0;
  height_ = 0;
  (void)had;
  return true;
}

bool CDib::Create(uint32_t width, int32_t height) {
  Destroy();
  uint32_t rows = static_cast<uint32_t>(height < 0 ? -height : height);
  uint32_t rowPixels = (width + 1) & ~1u;
  memory_.assign(static_cast<size_t>(rowPixels) * rows, 0);
  width_ = width;
  height_ = height;
  bits_ = memory_.empty() ? nullptr : memory_.data();
  if (height > 0) {
    topRow_ = bits_ + static_cast<size_t>(height - 1) * rowPixels;
    pitch_ = -static_cast<int32_t>(rowPixels * 2);
  } else {
    topRow_ = bits_;
    pitch_ = static_cast<int32_t>(rowPixels * 2);
  }
  return true;
}

bool CDib::LoadFromBaggage(const std::string& path, bool dim) {
  static const std::string kMarker = "\\Baggage\\";
  size_t at = path.find(kMarker);
  // A path without the marker yields the name from its ninth character on, as it always did.
  std::string name = at != std::string::npos ? path.substr(at + kMarker.size()) : (path.size() > 9 ? path.substr(9) : std::string());
  std::vector<uint8_t> record;
  if (!ReadBag2Member(name, record)) {
    plat::debugOutput(path + " file not found in slt baggage.\n");
    return false;
  }
  plat::ByteReader reader(record);
  uint16_t w = reader.u16();
  uint16_t h = reader.u16();
  if (reader.failed()) return false;
  Create(w, h);
  size_t bytes = imageBytes();
  size_t got = std::min(bytes, reader.remaining());
  if (got > 0) std::memcpy(bits_, reader.rest().data(), got);
  if (got != bytes) return false;  // a short record leaves the image partly filled
  if (dim) {
    ScaleColors(0.333333f, 0.333333f, 0.333333f);
    const uint8_t darkKey[3] = {0, 0x55, 0};
    const uint8_t key[3] = {0, 0xFF, 0};
    ReplaceColor(darkKey, key);
  }
  return true;
}

plat::PixelView CDib::view() const {
  if (bits_ == nullptr) return {};
  return {topRow_, pitchPixels(), static_cast<int32_t>(width_), height_ < 0 ? -height_ : height_};
}

uint16_t* CDib::GetPixelAddress(int32_t x, int32_t y) const {
  if (bits_ == nullptr || x < 0 || y < 0 || static_cast<uint32_t>(x) >= width_ || y >= (height_ < 0 ? -height_ : height_))
    return nullptr;
  return topRow_ + static_cast<std::ptrdiff_t>(y) * pitchPixels() + x;
}

bool CDib::CopyTo(CDib& dst, uint32_t w, uint32_t h, uint32_t srcX, uint32_t srcY, uint32_t dstX, uint32_t dstY) const {
  auto rows = [](int32_t height) { return static_cast<uint32_t>(height < 0 ? -height : height); };
  if (bits_ == nullptr || dst.bits_ == nullptr) return false;
  if (static_cast<uint64_t>(srcX) + w > width_ || static_cast<uint64_t>(srcY) + h > rows(height_)) return false;
  if (static_cast<uint64_t>(dstX) + w > dst.width_ || static_cast<uint64_t>(dstY) + h > rows(dst.height_)) return false;
  if ((height_ < 0) != (dst.height_ < 0)) return false;
  for (uint32_t row = 0; row < h; ++row) {
    std::memcpy(dst.GetPixelAddress(static_cast<int32_t>(dstX), static_cast<int32_t>(dstY + row)),
                GetPixelAddress(static_cast<int32_t>(srcX), static_cast<int32_t>(srcY + row)), static_cast<size_t>(w) * 2);
  }
  return true;
}

bool CDib::BltToDC(plat::DeviceContext& dc, int32_t w, int32_t h, int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY) const {
  return dc.blit(view(), srcX, srcY, w, h, dstX, dstY);
}

bool CDib::BltRectToDC(plat::DeviceContext& dc, const plat::Rect& src, int32_t dstX, int32_t dstY) const {
  return dc.blit(view(), src.left, src.top, src.width(), src.height(), dstX, dstY);
}

bool CDib::ReplaceColor(const uint8_t fromBgr[3], const uint8_t toBgr[3]) {
  if (bits_ == nullptr) return false;
  const uint16_t to = plat::rgb565(toBgr[2], toBgr[1], toBgr[0]);
  auto near = [](int a, int b) { return std::abs(a - b) < 8; };
  for (size_t i = memory_.size(); i-- > 0;) {
    uint16_t p = memory_[i];
    int r8 = (p >> 8) & 0xF8, g8 = (p >> 3) & 0xFC, b8 = (p & 0x1F) << 3;
    if (near(r8, fromBgr[2]) && near(g8, fromBgr[1]) && near(b8, fromBgr[0])) memory_[i] = to;
  }
  return true;
}

bool CDib::ScaleColors(float red, float green, float blue) {
  if (bits_ == nullptr) return false;
  auto scale = [](int channel, float factor, int cap) {
    int v = static_cast<int>(std::floor(static_cast<float>(channel) * factor + 0.5f));
    return v > cap ? cap : v;
  };
  for (size_t i = memory_.size(); i-- > 0;) {
    uint16_t p = memory_[i];
    int r = scale((p >> 11) & 0x1F, red, 31), g = scale((p >> 5) & 0x3F, green, 63), b = scale(p & 0x1F, blue, 31);
    memory_[i] = static_cast<uint16_t>((r << 11) | (g << 5) | b);
  }
  return true;
}
