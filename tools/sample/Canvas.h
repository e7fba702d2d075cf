// A top-down RGB565 canvas with shapes and a small block font, for the sample pictures.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace sample {

class Canvas {
 public:
  Canvas(int width, int height, uint16_t background = 0);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint16_t>& pixels() const { return pixels_; }
  uint16_t pixel(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

  void set(int x, int y, uint16_t colour);
  void fillRect(int x, int y, int w, int h, uint16_t colour);
  void frameRect(int x, int y, int w, int h, int thickness, uint16_t colour);
  // Text in the block font: 5 x 7 cells scaled by scale, one blank column between letters.
  void text(int x, int y, std::string_view text, int scale, uint16_t colour);
  void textCentred(int centreX, int y, std::string_view text, int scale, uint16_t colour);
  static int textWidth(std::string_view text, int scale);

 private:
  int width_;
  int height_;
  std::vector<uint16_t> pixels_;
};

}  // namespace sample
