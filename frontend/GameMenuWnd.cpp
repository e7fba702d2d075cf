// The front-end window: the screens the game opens on, before and between games.
#include "frontend/GameMenuWnd.h"

#include "platform/DeviceContext.h"
#include "platform/Surface.h"

namespace {
// The front end's background until its screens are drawn from their pictures.
constexpr uint16_t kBackground = plat::rgb565(8, 24, 48);
}

CGameMenuWnd::CGameMenuWnd(bool multiplayerStart) : multiplayerStart_(multiplayerStart) {}

CGameMenuWnd::~CGameMenuWnd() { destroyWindow(); }

const plat::MessageMap* CGameMenuWnd::messageMap() const {
  static const plat::MessageMapEntry kEntries[] = {
      plat::on<&CGameMenuWnd::OnPaint>(plat::msg::Paint),
  };
  static const plat::MessageMap kMap{nullptr, kEntries};
  return &kMap;
}

void CGameMenuWnd::OnFrame(bool redraw) {
  if (redraw || !drawn_) Draw();
}

void CGameMenuWnd::RefreshSessionList(CMessageRouter* /*router*/) { ++sessionListRefreshes; }

intptr_t CGameMenuWnd::OnPaint(uint32_t, uint32_t) {
  Draw();
  validate();
  return 0;
}

void CGameMenuWnd::Draw() {
  plat::DeviceContext dc = getDC();
  dc.fillRect(clientRect(), kBackground);
  drawn_ = true;
}
