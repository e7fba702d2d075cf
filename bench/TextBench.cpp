// Text drawing as one frame does it: the status line, a panel of rows, names measured and drawn.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/DeviceContext.h"
#include "platform/Surface.h"

namespace {

struct Frame {
  plat::Surface surface{640, 480};
  plat::DeviceContext dc = plat::DeviceContext::forPicture(surface.view());
  Frame() {
    dc.setBkMode(plat::BkMode::Transparent);
    surface.fill(plat::rgb565(20, 60, 110));
  }
};

// The status line: a two-line message, shadow and text, word-wrapped and centred.
void BM_StatusLine(benchmark::State& state) {
  Frame f;
  f.dc.selectFont(plat::Font::createPointFont(100, "Arial"));
  const std::string text =
      "The Anglish port of Marrowgate has been captured by your marines! Its garrison surrenders and the "
      "harbour is yours.";
  const plat::Rect rect{160, 8, 592, 472};
  const uint32_t format = plat::dt::Center | plat::dt::VCenter | plat::dt::WordBreak;
  for (auto _ : state) {
    f.dc.setTextColor(plat::rgb(0, 0, 0));
    f.dc.drawText(text, rect.offset(1, 1), format);
    f.dc.setTextColor(plat::rgb(230, 220, 50));
    benchmark::DoNotOptimize(f.dc.drawText(text, rect, format));
  }
}
BENCHMARK(BM_StatusLine);

// A resource panel page: 20 label and value rows, each drawn twice.
void BM_PanelPage(benchmark::State& state) {
  Frame f;
  f.dc.selectFont(plat::Font::createPointFont(80, "Arial"));
  for (auto _ : state) {
    for (int row = 0; row < 20; ++row) {
      const int32_t y = 128 + 16 * row;
      for (int pass = 0; pass < 2; ++pass) {
        f.dc.setTextColor(pass == 0 ? plat::rgb(180, 40, 25) : plat::rgb(230, 220, 50));
        const plat::Rect r{1 + pass, y + 1 - pass, 126 + pass, y + 15 - pass};
        f.dc.drawText("Ammunition", r, plat::dt::Left);
        f.dc.drawText("1250 / 2000", r, plat::dt::Right | plat::dt::SingleLine);
      }
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PanelPage);

// Ship names on the chart: measured, then drawn centred twice.
void BM_ChartNames(benchmark::State& state) {
  Frame f;
  f.dc.selectFont(plat::Font::createPointFont(70, "Arial"));
  const char* names[] = {"Resolute", "Sea Wolf", "Marrowgate Trader", "Black Kestrel", "Northern Star"};
  for (auto _ : state) {
    for (int i = 0; i < 40; ++i) {
      const char* name = names[i % 5];
      plat::TextExtent e = f.dc.textExtent(name);
      const int32_t x = 140 + (i * 97) % 460, y = 20 + (i * 53) % 440;
      const plat::Rect r{x - e.width / 2, y, x + e.width / 2, y + e.height};
      const uint32_t format = plat::dt::Center | plat::dt::VCenter | plat::dt::SingleLine;
      f.dc.setTextColor(plat::rgb(0, 0, 0));
      f.dc.drawText(name, r.offset(-1, 1), format);
      f.dc.setTextColor(plat::rgb(255, 255, 255));
      f.dc.drawText(name, r, format);
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ChartNames);

}  // namespace
