// The player's settings: one getter and one setter per value of the settings store.
#include "core/AppSettings.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/Settings.h"
#include "platform/System.h"

namespace {

// Every value lives in this one section, as the registry's values did.
constexpr const char* kSection = "Defaults";
constexpr const char* kTrue = "TRUE";
constexpr const char* kFalse = "FALSE";
// Above this many bytes of memory the land's pictures are loaded up front by default.
constexpr uint64_t kPreloadMemory = 23'500'000;

// A flag of the first kind is set unless its text is exactly "FALSE", one of the second kind
// clear unless it is exactly "TRUE"; case counts, and an absent value gives the default.
enum class Reading : uint8_t { kSetUnlessFalse, kClearUnlessTrue };

// The stored text of a value; none when it is absent or no text. A byte below the blank (a
// NUL or a control code, say from a file cut short or edited by hand) makes the value
// unreadable, and an unreadable value counts as absent.
std::optional<std::string> Stored(const plat::SettingsStore& store, const char* name) {
  std::optional<std::string> text = store.get(kSection, name);
  if (text && std::any_of(text->begin(), text->end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return (b < 0x20 && b != '\t') || b == 0x7F;
      }))
    return std::nullopt;
  return text;
}

// A flag's name and how its text reads.
struct Flag {
  const char* name;
  Reading reading;
};

constexpr Flag kFullScreenMode{"Full Screen Mode", Reading::kSetUnlessFalse};
constexpr Flag kAlphaBlending{"Alpha Blending", Reading::kClearUnlessTrue};
constexpr Flag kAlphaBlendingTextures{"Alpha Blending Textures", Reading::kClearUnlessTrue};
constexpr Flag kShowClouds{"Show Clouds", Reading::kSetUnlessFalse};
constexpr Flag kShowShipSmokeAndFire{"Show Ship Smoke And Fire", Reading::kSetUnlessFalse};
constexpr Flag kShowCannonFire{"Show Cannon Fire", Reading::kSetUnlessFalse};
constexpr Flag kShowWaterRipple{"Show Water Ripple", Reading::kSetUnlessFalse};
constexpr Flag kShipWake{"Ship Wake", Reading::kClearUnlessTrue};
constexpr Flag kPlayOceanSound{"Play Ocean Sound", Reading::kSetUnlessFalse};
constexpr Flag kPlayRedbookAudio{"Play Redbook Audio", Reading::kSetUnlessFalse};
constexpr Flag kPlaySoundFX{"Play Sound FX", Reading::kSetUnlessFalse};
constexpr Flag kShowREMBars{"Show REM Bars", Reading::kSetUnlessFalse};
constexpr Flag kShowToolTipping{"Show Tool Tipping", Reading::kSetUnlessFalse};
constexpr Flag kShowMovies{"Show Movies", Reading::kSetUnlessFalse};
constexpr Flag kLastGameSinglePlayer{"Last Game Single Player", Reading::kSetUnlessFalse};
// Read by its own rule; written as every flag is.
constexpr Flag kPreloadLandBitmaps{"Preload Land Bitmaps", Reading::kClearUnlessTrue};

bool Read(const plat::SettingsStore& store, const Flag& flag) {
  const std::optional<std::string> text = Stored(store, flag.name);
  if (flag.reading == Reading::kSetUnlessFalse) return !text || *text != kFalse;
  return text && *text == kTrue;
}

void Write(plat::SettingsStore& store, const Flag& flag, bool on) {
  // A write that fails is ignored: the store keeps the value for this run.
  store.set(kSection, flag.name, on ? kTrue : kFalse);
}

}  // namespace

bool CVeyraApp::GetFullScreenMode() const { return Read(settings_, kFullScreenMode); }
void CVeyraApp::SetFullScreenMode(bool on) { Write(settings_, kFullScreenMode, on); }
bool CVeyraApp::GetAlphaBlending() const { return Read(settings_, kAlphaBlending); }
void CVeyraApp::SetAlphaBlending(bool on) { Write(settings_, kAlphaBlending, on); }
bool CVeyraApp::GetAlphaBlendingTextures() const { return Read(settings_, kAlphaBlendingTextures); }
void CVeyraApp::SetAlphaBlendingTextures(bool on) { Write(settings_, kAlphaBlendingTextures, on); }
bool CVeyraApp::GetShowClouds() const { return Read(settings_, kShowClouds); }
void CVeyraApp::SetShowClouds(bool on) { Write(settings_, kShowClouds, on); }
bool CVeyraApp::GetShowShipSmokeAndFire() const { return Read(settings_, kShowShipSmokeAndFire); }
void CVeyraApp::SetShowShipSmokeAndFire(bool on) { Write(settings_, kShowShipSmokeAndFire, on); }
bool CVeyraApp::GetShowCannonFire() const { return Read(settings_, kShowCannonFire); }
void CVeyraApp::SetShowCannonFire(bool on) { Write(settings_, kShowCannonFire, on); }
bool CVeyraApp::GetShowWaterRipple() const { return Read(settings_, kShowWaterRipple); }
void CVeyraApp::SetShowWaterRipple(bool on) { Write(settings_, kShowWaterRipple, on); }
bool CVeyraApp::GetShipWake() const { return Read(settings_, kShipWake); }
void CVeyraApp::SetShipWake(bool on) { Write(settings_, kShipWake, on); }
bool CVeyraApp::GetPlayOceanSound() const { return Read(settings_, kPlayOceanSound); }
void CVeyraApp::SetPlayOceanSound(bool on) { Write(settings_, kPlayOceanSound, on); }
bool CVeyraApp::GetPlayRedbookAudio() const { return Read(settings_, kPlayRedbookAudio); }
void CVeyraApp::SetPlayRedbookAudio(bool on) { Write(settings_, kPlayRedbookAudio, on); }
bool CVeyraApp::GetPlaySoundFX() const { return Read(settings_, kPlaySoundFX); }
void CVeyraApp::SetPlaySoundFX(bool on) { Write(settings_, kPlaySoundFX, on); }
bool CVeyraApp::GetShowREMBars() const { return Read(settings_, kShowREMBars); }
void CVeyraApp::SetShowREMBars(bool on) { Write(settings_, kShowREMBars, on); }
bool CVeyraApp::GetShowToolTipping() const { return Read(settings_, kShowToolTipping); }
void CVeyraApp::SetShowToolTipping(bool on) { Write(settings_, kShowToolTipping, on); }
bool CVeyraApp::GetShowMovies() const { return Read(settings_, kShowMovies); }
void CVeyraApp::SetShowMovies(bool on) { Write(settings_, kShowMovies, on); }
bool CVeyraApp::GetLastGameSinglePlayer() const { return Read(settings_, kLastGameSinglePlayer); }
void CVeyraApp::SetLastGameSinglePlayer(bool on) { Write(settings_, kLastGameSinglePlayer, on); }
void CVeyraApp::SetPreloadLandBitmaps(bool on) { Write(settings_, kPreloadLandBitmaps, on); }

bool CVeyraApp::GetPreloadLandBitmaps() const {
  if (const std::optional<std::string> text = Stored(settings_, kPreloadLandBitmaps.name)) return *text == kTrue;
  plat::System* system = plat::System::currentOrNull();
  return system != nullptr && system->backend().totalPhysicalMemory() > kPreloadMemory;
}

bool CVeyraApp::GetSaveDirectory(std::string& folder) const {
  const std::optional<std::string> text = Stored(settings_, "Save Directory");
  if (!text || text->empty()) return false;
  folder = *text;
  return true;
}

void CVeyraApp::SetSaveDirectory(const std::string& folder) { settings_.set(kSection, "Save Directory", folder); }
