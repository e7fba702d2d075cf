// The display the game plays on: the full-screen mode's check and switch, and the frame's size.
#include "core/GameDisplay.h"

#include <string>

#include "core/Game.h"
#include "core/MainFrame.h"
#include "platform/Display.h"
#include "platform/System.h"
#include "resources/Resources.h"

namespace {

// The full-screen modes and the windowed frame both take their size from these two values, so a
// change here moves both together.
constexpr int32_t kScreenWidth = 640;
constexpr int32_t kScreenHeight = 480;

const char* const kHighColourMessage =
    "Please change your display settings to High Color (15/16 bit color, it is probably in 24 or 32bit mode now)";
const char* const kNoSvgaMessage = "Sorry, but you need to have an SVGA adapter that supports at least 256 colors.";

}  // namespace

plat::System& CGameDisplay::System() const {
  // Without a main frame there is no system to borrow, so the current one serves.
  const CMainFrame* frame = game_.MainFrame();
  return frame != nullptr ? frame->system() : plat::System::current();
}

bool CGameDisplay::SetFullScreenMode() const {
  plat::System& sys = System();
  plat::Display& display = sys.display();
  // Only the size and the colour depth count: a screen of another refresh rate stays as it is.
  const plat::DisplayMode now = display.currentMode();
  // A 640 x 480 screen at 8 bits does not pass here, so 16 bits is still tried before the
  // fallback.
  if (now.height == kScreenHeight && now.width == kScreenWidth && now.bitsPerPixel == 16) return true;
  const plat::DisplayMode mode16{kScreenWidth, kScreenHeight, 16};
  const plat::DisplayMode mode8{kScreenWidth, kScreenHeight, 8};
  // Both depths are tested before either is chosen, because the message further down depends on
  // the two results together.
  const plat::ModeTest r16 = display.testMode(mode16);
  const plat::ModeTest r8 = display.testMode(mode8);
  if (r16 == plat::ModeTest::Success) return display.changeMode(&mode16);
  if (r8 == plat::ModeTest::Success) return display.changeMode(&mode8);
  const std::string title = res::LoadString(res::kStringTitle);
  // The adapter is blamed only when both tests come back as Failed. If even one gives another
  // unsuccessful result, the player is asked to change the colour depth instead.
  if (r16 == plat::ModeTest::Failed && r8 == plat::ModeTest::Failed)
    sys.messageBox(kNoSvgaMessage, title, plat::mb::Ok | plat::mb::IconExclamation);
  else
    sys.messageBox(kHighColourMessage, title, plat::mb::Ok);
  return false;
}

// A null mode stands for the user's own, where SetFullScreenMode passes a mode of its own.
void CGameDisplay::RestoreMode() const { System().display().changeMode(nullptr); }

plat::Point CGameDisplay::WindowSize() const {
  const plat::FrameMetrics m = System().display().frameMetrics();
  // Edge and border lie on both sides and count twice, the caption lies on top and counts once.
  // With an edge of 2, a border of 1 and a caption of 19, the frame is 640 + 6 = 646 wide and 480
  // + 19 + 6 = 505 high.
  return {kScreenWidth + 2 * (m.edgeWidth + m.borderWidth),
          kScreenHeight + m.captionHeight + 2 * (m.edgeHeight + m.borderHeight)};
}
