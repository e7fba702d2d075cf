// The front-end window: the screens the game opens on, before and between games.
#pragma once

#include "platform/Window.h"

class CMessageRouter;

class CGameMenuWnd : public plat::Window {
 public:
  explicit CGameMenuWnd(bool multiplayerStart);
  ~CGameMenuWnd() override;

  // One frame step of the front end; redraw forces a full repaint.
  void OnFrame(bool redraw);
  bool MultiplayerStart() const { return multiplayerStart_; }

  static constexpr int32_t kNetworkGameListScreen = 5;

  // Lists the open network games through the router; the list comes with the network's
  // sessions, and until then only the refreshes are counted.
  void RefreshSessionList(CMessageRouter* router);
  uint32_t sessionListRefreshes = 0;

  // The screen shown (5 is the network game list) and the network game chosen in that list.
  int32_t screen = 0;
  int32_t sessionIndex = 0;

 protected:
  const plat::MessageMap* messageMap() const override;

 private:
  intptr_t OnPaint(uint32_t w, uint32_t l);
  void Draw();

  bool multiplayerStart_;
  bool drawn_ = false;
};
