// The open water of the sea view: the animated texture or the checkerboard, splashes, the
// water height under a point, and the ship-wake ripple it drives.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "base/Geometry.h"
#include "graphics/Dib.h"

class CViewport;
class CWave;

// The frame image the sea draws into: 640 x 480, bottom-up, addressed by memory rows counted
// from the bottom. The sea view is columns 128 to 639 of every row.
namespace seaframe {
constexpr int32_t kWidth = 640;
constexpr int32_t kRows = 480;
constexpr int32_t kSeaLeft = 128;
constexpr int32_t kSeaWidth = kWidth - kSeaLeft;
// The frame's pixel memory, bottom row first; null unless the image is a 640 x 480 bottom-up one.
uint16_t* Memory(CDib& frame);
// Whether a frame column and memory row lie inside the sea view.
constexpr bool InSeaView(int64_t column, int64_t row) {
  return column >= kSeaLeft && column < kWidth && row >= 0 && row < kRows;
}
// A column or row worked out in 64 bits (so a far point cannot overflow), clamped to 32.
constexpr int32_t Clamped(int64_t v) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
}  // namespace seaframe

// Bits of the game's option word that the sea reads.
namespace seaoptions {
constexpr uint16_t kWaterRipple = 0x0040;  // the textured sea; off, the checkerboard
constexpr uint16_t kShipWake = 0x0080;     // the wake ripple
}  // namespace seaoptions

// What the sea asks of the game it is drawn for. The sea is graphics: the game answers for its
// options and plays the splash sounds, which belong to the audio above.
class SeaHost {
 public:
  virtual ~SeaHost() = default;
  virtual uint16_t SeaOptions() const = 0;
  // Plays one of the splash sounds (kSplashSoundFiles, picked by the cosmetic generator)
  // positionally at a world point. The play's result; 0 when there is no sound to play.
  virtual int PlaySplashSound(const IntPoint& at) = 0;
};

// The splash sounds below the data folder, in the order they join their group.
inline constexpr std::array<const char*, 5> kSplashSoundFiles = {
    "Sounds\\Splash_Sound1.wav", "Sounds\\Splash_Sound2.wav", "Sounds\\Splash_Sound3.wav",
    "Sounds\\Splash_Sound4.wav", "Sounds\\Splash_Sound5.wav"};

// The animated sea: a 256 x 256 sea picture sampled through a sine displacement map into one
// 128 x 128 tile per frame, which is repeated over the sea view.
class CSeaTexture {
 public:
  static constexpr int32_t kPictureSize = 256;
  static constexpr int32_t kTile = 128;
  // The pictures below the data folder.
  static constexpr std::array<const char*, 3> kPictureFiles = {"Sea\\sea_normal.bmp", "Sea\\sea_normal2.bmp",
                                                                "Sea\\sea_normal3.bmp"};

  // Builds the tables; the pictures are loaded by Load.
  CSeaTexture();
  // Loads the three pictures (dimmed at night, with the night's sea blue deepened). A picture
  // that is missing or not 256 x 256 is left empty; true when all three loaded.
  bool Load(const std::string& dataFolder, bool night);
  // Whether the picture in use can be drawn.
  bool HasPicture() const;
  // Draws one tile from the picture in use at texture offset (ox, oy), each taken mod 256, and
  // repeats it over the sea view; then the phase moves on. False (drawing nothing) without a
  // picture or a proper frame.
  bool Draw(CDib& frame, uint32_t ox, uint32_t oy);
  // The water height: the sine value under a memory row at the current phase, 0 to 3.
  uint8_t SineAtRow(int64_t memoryRow) const;

  // Which picture is drawn. Stays 0: only a cheat will move it on.
  uint32_t current = 0;
  uint32_t phase = 0;  // +1 per drawn frame
  static constexpr double kAmplitude = 4.0;
  static constexpr double kFrequency = 4.0;
  std::array<uint8_t, 256> sineTable{};
  // displacementMap[y][x] = (x + sineTable[(x + y) mod 256]) mod 256.
  std::array<std::array<uint8_t, 256>, 256> displacementMap{};

 private:
  std::array<CDib, 3> pictures_;
};

// The sea: drawn straight into the frame image before anything else, every frame; ticked
// after the viewports have moved. It follows the main (512 x 480) sea viewport.
class CSea {
 public:
  static constexpr int16_t kNoSplash = -1;
  static constexpr int kMaxSplashes = 256;
  static constexpr uint16_t kSplashLife = 12;  // frames; life 12 itself is not drawn
  static constexpr uint16_t kDayColours[2] = {0x3110, 0x28F0};
  static constexpr uint16_t kNightColours[2] = {0x1065, 0x0845};
  // The largest water height.
  static constexpr double kWaveHeightScale = 84.99787;

  // Borrows the main viewport and the host, which outlive the sea.
  CSea(const CViewport& mainView, SeaHost& host);
  ~CSea();
  CSea(const CSea&) = delete;
  CSea& operator=(const CSea&) = delete;

  // At mission load: a fresh ripple, texture and splash list for a day or night mission. True
  // when the sea pictures loaded (the sea still draws, as the checkerboard, when they did not).
  bool Init(const std::string& dataFolder, bool night);
  // One frame: the sea, the ripple (by day, with the wake on) and the splashes. Returns whether
  // the sea has started, which it does on the first frame with a view.
  bool Draw(CDib& frame);
  // One tick: steps the ripple (by day, with the wake on) and ages the splashes.
  bool Tick();
  // A projectile falls into the sea: a splash there (unless 256 are alive) and a splash sound
  // in any case. Returns the sound's result.
  int AddSplash(const IntPoint& at);
  // The water height under a world point, 0.0 to 84.99787; 0.0 outside the sea view.
  double GetWaveHeight(const IntPoint& at) const;
  // A world point to a frame column and memory row, in place; true when it lies in the sea view.
  bool WorldToFrame(int32_t& x, int32_t& y) const;
  // The sea alone: the texture when textured and a picture is there, else the checkerboard.
  bool FillSea(CDib& frame, const IntPoint& origin, bool textured);
  // The checkerboard with its cells placed by a world origin.
  bool FillCheckerboard(CDib& frame, const IntPoint& origin);
  bool DrawSplash(int index, CDib& frame) const;

  const CViewport& MainView() const { return view_; }
  // The main view's corner as drawn: where world points are measured from.
  int32_t ViewLeft() const;
  int32_t ViewTop() const;
  // A world x at its copy nearest the view, which may cross the seam.
  int64_t ViewX(int64_t x) const;
  // How far the followed point moved since the last tick or frame, the short way round the seam.
  IntPoint FollowedStep(const IntPoint& followed) const;
  CWave* Wave() const { return wave_.get(); }
  CSeaTexture* Texture() const { return texture_.get(); }
  bool night() const { return night_; }

  bool started = false;
  IntPoint lastFollowed;
  int16_t newestSplash = kNoSplash;
  std::array<uint16_t, kMaxSplashes> splashLife{};
  std::array<IntPoint, kMaxSplashes> splashPos{};

 private:
  void AgeSplashes();

  const CViewport& view_;
  SeaHost& host_;
  bool night_ = false;
  std::unique_ptr<CWave> wave_;
  std::unique_ptr<CSeaTexture> texture_;
};
