// The front end's options screen: the display and sound options and the three volumes, each
// changed through the game, which keeps them, and read back from it on every paint; and the
// intro and credits movies.
#include <cstdio>
#include <string>

#include "core/Game.h"
#include "core/GameOptions.h"
#include "core/MovieTable.h"
#include "frontend/GameMenuLayout.h"
#include "frontend/GameMenuWnd.h"

namespace {

constexpr uint32_t kValueFormat = plat::dt::Center | plat::dt::VCenter | plat::dt::SingleLine;

// The volume rows' buttons: the down half left of the middle, the up half from it.
bool IsVolumeRow(int32_t hot) { return hot >= menu::hot::kVolumeDown && hot < menu::hot::kVolumeDown + menu::kVolumeLines; }
bool IsVolumeUp(int32_t hot) { return hot >= menu::hot::kVolumeUp && hot < menu::hot::kVolumeUp + menu::kVolumeLines; }

// Level v of a line as the screen shows it: tenths of 0..255 from 5, truncated toward zero.
int32_t PercentOf(uint8_t v) { return (static_cast<int32_t>(v) - 5) / 25 * 10; }

}  // namespace

int32_t CGameMenuWnd::OptionsHitTest(plat::Point p) const {
  for (const menu::Button& b : menu::kOptionsButtons) {
    if (!b.rect.contains(p)) continue;
    if (IsVolumeRow(b.hot) && p.x - b.rect.left >= b.rect.width() / 2)
      return b.hot - menu::hot::kVolumeDown + menu::hot::kVolumeUp;
    return b.hot;
  }
  return kHotNone;
}

CGameMenuWnd::Outcome CGameMenuWnd::OptionsScreenClick() {
  CGameOptions& options = game_.options;
  switch (hot_) {
    // Full screen switches the display: on when it is off, off when it is on.
    case menu::hot::kFullScreen: options.OnToggleFullScreen(); break;
    case menu::hot::kAlphaBlending: options.OnToggleAlphaBlending(); break;
    case menu::hot::kAlphaTextures: options.OnToggleAlphaTextures(); break;
    case menu::hot::kSoundEffects: options.OnToggleSoundFX(); break;
    case menu::hot::kCdMusic: options.OnToggleCDAudio(); break;
    case menu::hot::kIntroMovie:
    case menu::hot::kCreditsMovie:
      game_.PlayMovie(hot_ == menu::hot::kIntroMovie ? kIntroMovie : kCreditsMovie, this);
      bringToTop();
      setActive();
      setFocus();
      break;
    case kHotBack: screen = kMainScreen; break;
    default:
      if (IsVolumeRow(hot_)) game_.ChangeVolume(hot_ - menu::hot::kVolumeDown, -1);
      else if (IsVolumeUp(hot_)) game_.ChangeVolume(hot_ - menu::hot::kVolumeUp, 1);
      break;
  }
  return Outcome::kDone;
}

void CGameMenuWnd::DrawOptionsScreen(plat::DeviceContext& dc) {
  plat::Point at;
  if (std::string_view picture = menu::LitPictureOf(menu::kOptionsButtons, hot_, at); !picture.empty())
    DrawPicture(dc, picture, at);
  if (!status_.empty()) dc.drawText(status_, menu::kOptionsStatusRect, plat::dt::VCenter | plat::dt::SingleLine);
  const uint16_t word = game_.options.word;
  for (const menu::Button& b : menu::kOptionsButtons) {
    std::string value;
    switch (b.hot) {
      case menu::hot::kFullScreen: value = (word & GameOptions::kFullScreen) != 0 ? "Yes" : "No"; break;
      case menu::hot::kAlphaBlending: value = (word & GameOptions::kAlphaBlending) != 0 ? "Yes" : "No"; break;
      case menu::hot::kAlphaTextures: value = (word & GameOptions::kAlphaBlendingTextures) != 0 ? "Yes" : "No"; break;
      case menu::hot::kSoundEffects: value = (word & GameOptions::kSoundEffects) != 0 ? "On" : "Off"; break;
      case menu::hot::kCdMusic: value = (word & GameOptions::kCdAudio) != 0 ? "On" : "Off"; break;
      default:
        if (IsVolumeRow(b.hot)) {
          char text[32];
          std::snprintf(text, sizeof text, "-   %i%%  +", PercentOf(game_.mixer.GetVolume(b.hot - menu::hot::kVolumeDown)));
          value = text;
        }
        break;
    }
    if (!value.empty()) dc.drawText(value, b.rect, kValueFormat);
  }
}
