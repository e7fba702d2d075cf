// The splash window: one picture centred on the screen, closed by its timer or a click.
#include "frontend/VeyraSplashWnd.h"

#include "core/VeyraApp.h"
#include "platform/DeviceContext.h"
#include "platform/System.h"
#include "resources/Resources.h"

CVeyraSplashWnd::CVeyraSplashWnd(bool startUpSplash) : startUpSplash_(startUpSplash) {}

CVeyraSplashWnd::~CVeyraSplashWnd() { DestroyBeforeDelete(); }

const plat::MessageMap* CVeyraSplashWnd::messageMap() const {
  static const plat::MessageMapEntry kEntries[] = {
      plat::on<&CVeyraSplashWnd::OnCreate>(plat::msg::Create),
      plat::on<&CVeyraSplashWnd::OnPaint>(plat::msg::Paint),
      plat::on<&CVeyraSplashWnd::OnCloseEvent>(plat::msg::Timer),
      plat::on<&CVeyraSplashWnd::OnCloseEvent>(plat::msg::LButtonDown),
      plat::on<&CVeyraSplashWnd::OnCloseEvent>(plat::msg::MButtonDown),
      plat::on<&CVeyraSplashWnd::OnCloseEvent>(plat::msg::RButtonDown),
      plat::on<&CVeyraSplashWnd::OnCloseEvent>(plat::msg::Close),
  };
  static const plat::MessageMap kMap{nullptr, kEntries};
  return &kMap;
}

bool CVeyraSplashWnd::Open(plat::Window* parent, const std::string& path) {
  if (!picture_.LoadFromBaggage(path, false)) return false;
  picture_.SelectIntoMemoryDC();
  plat::System& sys = parent != nullptr ? parent->system() : plat::System::current();
  sys.setCursor(0);
  int32_t w = static_cast<int32_t>(picture_.width());
  int32_t h = picture_.height();
  return create(parent, {320 - w / 2, 240 - h / 2, 320 - w / 2 + w, 240 - h / 2 + h},
                plat::style::Child | plat::style::Visible);
}

intptr_t CVeyraSplashWnd::OnCreate(uint32_t, uint32_t) {
  setTimer(kTimerId, kShowMs);
  return 0;
}

intptr_t CVeyraSplashWnd::OnPaint(uint32_t, uint32_t) {
  plat::DeviceContext dc = getDC();
  picture_.BltToDC(dc, static_cast<int32_t>(picture_.width()), picture_.height(), 0, 0, 0, 0);
  validate();
  return 0;
}

void CVeyraSplashWnd::Close() {
  if (!exists()) return;
  const bool continueStartUp = startUpSplash_;
  plat::Window* frame = system().mainWindow();
  if (startUpSplash_) killTimer(kTimerId);
  // Closed from outside its handlers, the splash is deleted here: nothing touches it after.
  destroyWindow();
  // Start-up goes on from the frame's handler, after the handler that closed the splash.
  if (continueStartUp && frame != nullptr) frame->post(kMsgContinueStartUp);
}

intptr_t CVeyraSplashWnd::OnCloseEvent(uint32_t, uint32_t) {
  Close();
  return 0;
}
