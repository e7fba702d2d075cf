// The open water of the sea view: the animated texture or the checkerboard, splashes, the
// water height under a point, and the ship-wake ripple it drives.
#include "graphics/SeaRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/Viewport.h"
#include "graphics/WaterRipple.h"
#include "platform/System.h"

namespace {

using seaframe::kRows;
using seaframe::kSeaLeft;
using seaframe::kSeaWidth;
using seaframe::kWidth;

// --- The splash sprite ------------------------------------------------------------------------

constexpr int kSplashFrames = 6;
constexpr int kSpriteRows = 16;
constexpr int kSpriteColumns = 6;
using SpriteFrame = std::array<std::array<uint8_t, kSpriteColumns>, kSpriteRows>;

struct SpriteRow {
  int row;
  std::array<uint8_t, kSpriteColumns> values;
};

template <size_t N>
constexpr SpriteFrame Sprite(const SpriteRow (&rows)[N]) {
  SpriteFrame frame{};
  for (const SpriteRow& r : rows) frame[static_cast<size_t>(r.row)] = r.values;
  return frame;
}

// The game's own splash frames: additive intensities, row 0 the sprite's bottom row; the rows
// not listed are 0.
constexpr SpriteRow kSmallSplash[] = {
    {3, {0, 1, 1, 1, 0, 0}}, {4, {0, 2, 3, 2, 1, 0}}, {5, {0, 2, 4, 3, 2, 0}}, {6, {0, 1, 4, 4, 2, 0}},
    {7, {0, 0, 4, 3, 0, 0}}};
constexpr SpriteRow kMiddleSplash[] = {
    {3, {1, 1, 2, 1, 1, 0}}, {4, {1, 3, 3, 3, 1, 0}}, {5, {0, 4, 4, 4, 2, 0}}, {6, {1, 4, 6, 4, 3, 1}},
    {7, {0, 4, 7, 6, 3, 0}}, {8, {0, 3, 8, 7, 2, 0}}, {9, {0, 1, 10, 8, 1, 0}}, {10, {0, 0, 6, 4, 0, 0}}};
constexpr SpriteRow kHighSplash[] = {
    {3, {1, 1, 2, 1, 1, 0}},   {4, {1, 3, 4, 4, 2, 1}},   {5, {2, 5, 5, 5, 4, 1}},   {6, {2, 6, 6, 6, 5, 1}},
    {7, {1, 7, 8, 7, 6, 1}},   {8, {1, 8, 10, 8, 6, 1}},  {9, {0, 7, 11, 9, 5, 0}},  {10, {0, 5, 11, 9, 4, 0}},
    {11, {0, 4, 11, 9, 3, 0}}, {12, {0, 3, 12, 8, 3, 0}}, {13, {0, 3, 12, 8, 2, 0}}, {14, {0, 2, 15, 9, 1, 0}},
    {15, {0, 1, 5, 4, 0, 0}}};
constexpr SpriteRow kFirstRing[] = {{4, {0, 0, 1, 1, 0, 0}}, {5, {0, 0, 2, 2, 0, 0}}, {6, {0, 0, 0, 1, 0, 0}}};

constexpr std::array<SpriteFrame, kSplashFrames> kSplashSprite = {
    Sprite(kSmallSplash), Sprite(kMiddleSplash), Sprite(kHighSplash),
    Sprite(kMiddleSplash), Sprite(kSmallSplash), Sprite(kFirstRing)};

// --- The checkerboard ---------------------------------------------------------------------------

constexpr int32_t kCellPairs = 48;  // a cell is 96 pixels wide
constexpr int32_t kBandRows = 96;   // the counter that flips the rows' parity
constexpr int32_t kRowPairs = kSeaWidth / 2;

int64_t FloorDiv(int64_t a, int64_t m) { return a >= 0 ? a / m : -((-a + m - 1) / m); }
int64_t FloorMod(int64_t a, int64_t m) { return a - FloorDiv(a, m) * m; }

// One row of the checkerboard starting with colour[parity]: a first run, full cells and a last
// run, 256 pixel pairs in all.
void BuildCheckerRow(uint16_t* row, int32_t firstPairs, const uint16_t colour[2], uint32_t parity) {
  const int32_t cells = firstPairs > 16 ? 4 : 5;
  const int32_t lastPairs = kRowPairs - firstPairs - cells * kCellPairs;
  uint16_t* out = row;
  auto run = [&](int32_t pairs) {
    out = std::fill_n(out, 2 * pairs, colour[parity]);
    parity ^= 1;
  };
  run(firstPairs);
  for (int32_t i = 0; i < cells; ++i) run(kCellPairs);
  run(lastPairs);
}

}  // namespace

uint16_t* seaframe::Memory(CDib& frame) {
  if (frame.bits() == nullptr || frame.width() != static_cast<uint32_t>(kWidth) || frame.height() != kRows)
    return nullptr;
  return frame.bits();
}

// --- The texture ---------------------------------------------------------------------------------

CSeaTexture::CSeaTexture() {
  for (int i = 0; i < 256; ++i) {
    const double v = std::sin(i * 6.2942 / (255.0 / kFrequency)) * kAmplitude;
    sineTable[static_cast<size_t>(i)] = static_cast<uint8_t>(std::clamp(v, 0.0, 255.0));
  }
  for (size_t y = 0; y < 256; ++y)
    for (size_t x = 0; x < 256; ++x)
      displacementMap[y][x] = static_cast<uint8_t>((x + sineTable[(x + y) & 255]) & 255);
}

bool CSeaTexture::Load(const std::string& dataFolder, bool night) {
  // The night's sea blue, as three bytes blue, green, red, and the deeper blue it becomes.
  static constexpr uint8_t kNightBlue[3] = {0x40, 0x28, 0x1F};
  static constexpr uint8_t kDeepNightBlue[3] = {0x80, 0x50, 0x3E};
  bool all = true;
  for (size_t i = 0; i < pictures_.size(); ++i) {
    CDib& picture = pictures_[i];
    const std::string path = dataFolder + kPictureFiles[i];
    picture.Destroy();
    if (!picture.LoadFromBaggage(path, night)) {
      all = false;
      continue;
    }
    if (picture.width() != static_cast<uint32_t>(kPictureSize) || picture.height() != kPictureSize) {
      plat::debugOutput(path + ": sea picture of " + std::to_string(picture.width()) + " x " +
                        std::to_string(picture.height()) + " pixels, not 256 x 256.\n");
      picture.Destroy();
      all = false;
      continue;
    }
    if (night) picture.ReplaceColor(kNightBlue, kDeepNightBlue);
  }
  return all;
}

bool CSeaTexture::HasPicture() const { return current < pictures_.size() && pictures_[current].bits() != nullptr; }

bool CSeaTexture::Draw(CDib& frame, uint32_t ox, uint32_t oy) {
  uint16_t* memory = seaframe::Memory(frame);
  if (memory == nullptr || !HasPicture()) return false;
  ox &= 255;
  oy &= 255;
  const uint16_t* picture = pictures_[current].bits();
  const std::array<uint8_t, 256>& columns = displacementMap[(ox - phase) & 255];
  const std::array<uint8_t, 256>& rows = displacementMap[(oy - phase) & 255];
  constexpr size_t kTileBytes = kTile * sizeof(uint16_t);
  constexpr size_t kSeaRowBytes = kSeaWidth * sizeof(uint16_t);
  for (int32_t r = 0; r < kTile; ++r) {
    const uint16_t* source = picture + static_cast<size_t>((oy + rows[static_cast<size_t>(r)]) & 255) * kPictureSize;
    uint16_t* tileRow = memory + static_cast<size_t>(r) * kWidth + kSeaLeft;
    for (size_t x = 0; x < kTile; ++x) tileRow[x] = source[(columns[x] + ox) & 255];
    for (int32_t across = kTile; across < kSeaWidth; across += kTile) std::memcpy(tileRow + across, tileRow, kTileBytes);
    // The tile's rows repeat up the frame; the top copy has room for its first 96 rows only.
    for (int32_t up = r + kTile; up < kRows; up += kTile)
      std::memcpy(memory + static_cast<size_t>(up) * kWidth + kSeaLeft, tileRow, kSeaRowBytes);
  }
  ++phase;
  return true;
}

uint8_t CSeaTexture::SineAtRow(int64_t memoryRow) const {
  return displacementMap[static_cast<size_t>((memoryRow - phase) & 255)][0];
}

// --- The sea ---------------------------------------------------------------------------------------

CSea::CSea(const CViewport& mainView, SeaHost& host) : view_(mainView), host_(host) {}

CSea::~CSea() = default;

bool CSea::Init(const std::string& dataFolder, bool night) {
  night_ = night;
  lastFollowed = {};
  wave_ = std::make_unique<CWave>();
  wave_->Init(*this, night);
  newestSplash = kNoSplash;
  splashLife.fill(0);
  splashPos.fill({});
  texture_ = std::make_unique<CSeaTexture>();
  return texture_->Load(dataFolder, night);
}

int32_t CSea::ViewLeft() const { return view_.DrawOrigin().x; }
int32_t CSea::ViewTop() const { return view_.DrawOrigin().y; }

int64_t CSea::ViewX(int64_t x) const {
  return NearestCopyX(x, int64_t{ViewLeft()} + (seaframe::kWidth - seaframe::kSeaLeft) / 2, view_.WrapWidth());
}

IntPoint CSea::FollowedStep(const IntPoint& followed) const {
  const int64_t x = NearestCopyX(followed.x, lastFollowed.x, view_.WrapWidth());
  return {static_cast<int32_t>(x - lastFollowed.x), followed.y - lastFollowed.y};
}

bool CSea::Draw(CDib& frame) {
  if (seaframe::Memory(frame) == nullptr) return started;
  const bool textured = (host_.SeaOptions() & seaoptions::kWaterRipple) != 0;
  IntPoint followed;
  const bool following = view_.GetTrackedPosition(followed);
  if (!started) {
    if (view_.ViewRect() == plat::Rect{}) return false;
    started = true;
    FillSea(frame, {0, 0}, textured);
    if (following) lastFollowed = followed;
    return true;
  }
  if (!following) return true;
  FillSea(frame, {ViewLeft(), ViewTop()}, textured);
  if (!night_ && (host_.SeaOptions() & seaoptions::kShipWake) != 0 && wave_)
    wave_->Feed(FollowedStep(followed), &frame, true);
  for (int i = newestSplash; i >= 0; --i)
    if (splashLife[static_cast<size_t>(i)] < kSplashLife) DrawSplash(i, frame);
  // The newest splash is about to end, and all older ones with it.
  if (newestSplash >= 0 && splashLife[static_cast<size_t>(newestSplash)] == 1) newestSplash = kNoSplash;
  lastFollowed = followed;
  return true;
}

bool CSea::Tick() {
  bool result = true;
  IntPoint followed;
  if (started && view_.GetTrackedPosition(followed)) {
    // At night the ripple is neither drawn nor stepped.
    if (!night_ && (host_.SeaOptions() & seaoptions::kShipWake) != 0 && wave_)
      result = wave_->Tick(FollowedStep(followed));
    lastFollowed = followed;
  }
  AgeSplashes();
  return result;
}

void CSea::AgeSplashes() {
  if (newestSplash < 0) return;
  const bool ending = splashLife[static_cast<size_t>(newestSplash)] == 1;
  // An older splash may pass 0 here and wrap far above the sprite's frames, which hides it.
  for (int i = newestSplash; i >= 0; --i) --splashLife[static_cast<size_t>(i)];
  if (ending) newestSplash = kNoSplash;
}

int CSea::AddSplash(const IntPoint& at) {
  if (newestSplash < kMaxSplashes - 1) {
    ++newestSplash;
    splashLife[static_cast<size_t>(newestSplash)] = kSplashLife;
    splashPos[static_cast<size_t>(newestSplash)] = at;
  }
  return host_.PlaySplashSound(at);
}

bool CSea::WorldToFrame(int32_t& x, int32_t& y) const {
  const int64_t column = ViewX(x) + kSeaLeft - ViewLeft();
  const int64_t row = static_cast<int64_t>(ViewTop()) - y + kRows;
  x = seaframe::Clamped(column);
  y = seaframe::Clamped(row);
  // Mended: the west and south bounds are tested too, so a point left of the view or below it
  // is not taken for one inside.
  return seaframe::InSeaView(column, row);
}

double CSea::GetWaveHeight(const IntPoint& at) const {
  int32_t column = at.x, row = at.y;
  if (!texture_ || !WorldToFrame(column, row)) return 0.0;
  return texture_->SineAtRow(row) * (1.0 / 255.0) * kWaveHeightScale;
}

bool CSea::FillSea(CDib& frame, const IntPoint& origin, bool textured) {
  if (textured && texture_ && texture_->HasPicture())
    return texture_->Draw(frame, static_cast<uint32_t>(origin.x) & 255, 255 - (static_cast<uint32_t>(origin.y) & 255));
  // Mended: without its picture the textured sea is the checkerboard, not the last frame's
  // pixels left standing.
  return FillCheckerboard(frame, origin);
}

bool CSea::FillCheckerboard(CDib& frame, const IntPoint& origin) {
  uint16_t* memory = seaframe::Memory(frame);
  if (memory == nullptr) return false;
  const uint16_t* colour = night_ ? kNightColours : kDayColours;
  // Settled: a world origin west or north of 0 (which the wrap split never gives) is divided
  // rounding down, so its first run stays within one cell.
  uint32_t parity = static_cast<uint32_t>((FloorDiv(origin.x, kCellPairs) ^ FloorDiv(origin.y, kBandRows)) & 1);
  int32_t counter = static_cast<int32_t>(FloorMod(origin.y, kBandRows));
  const int32_t firstPairs = kCellPairs - static_cast<int32_t>(FloorMod(origin.x, kCellPairs));
  // Every row is one of two, by the colour it starts with.
  std::array<std::array<uint16_t, kSeaWidth>, 2> rows;
  BuildCheckerRow(rows[0].data(), firstPairs, colour, 0);
  BuildCheckerRow(rows[1].data(), firstPairs, colour, 1);
  for (int32_t m = 0; m < kRows; ++m) {
    if (counter != 0) {
      parity ^= 1;
      --counter;
    } else {
      counter = kBandRows;
    }
    std::memcpy(memory + static_cast<size_t>(m) * kWidth + kSeaLeft, rows[parity].data(), sizeof rows[parity]);
    parity ^= 1;  // a row has an odd number of runs
  }
  return true;
}

bool CSea::DrawSplash(int index, CDib& frame) const {
  uint16_t* memory = seaframe::Memory(frame);
  if (memory == nullptr || index < 0 || index >= kMaxSplashes) return false;
  const uint32_t frameNo = splashLife[static_cast<size_t>(index)] / 2u;
  if (frameNo >= kSplashFrames) return false;
  const IntPoint& at = splashPos[static_cast<size_t>(index)];
  const int64_t left = ViewX(at.x) - 3 + kSeaLeft - ViewLeft();
  const int64_t bottom = static_cast<int64_t>(ViewTop()) - (static_cast<int64_t>(at.y) + 8) + kRows;
  if (left >= kWidth || bottom < 0 || bottom >= kRows) return false;
  const SpriteFrame& sprite = kSplashSprite[frameNo];
  for (int64_t k = 0; k < kSpriteRows && bottom + k < kRows; ++k) {
    uint16_t* row = memory + (bottom + k) * kWidth;
    for (int64_t i = 0; i < kSpriteColumns && left + i < kWidth; ++i) {
      // Mended: columns west of the sea view are skipped; a splash there wrote over the panel
      // beside the view, or before the frame's memory.
      if (left + i < kSeaLeft) continue;
      uint16_t& p = row[left + i];
      const uint32_t v = sprite[static_cast<size_t>(k)][static_cast<size_t>(i)];
      const uint32_t blue = std::min((p & 0x1Fu) + v, 31u);
      const uint32_t green = std::min(((p >> 5) & 0x3Fu) + v / 4, 15u);
      const uint32_t red = std::min((p >> 11u) + v / 16, 15u);
      p = static_cast<uint16_t>(red << 11 | green << 5 | blue);
    }
  }
  return true;
}
