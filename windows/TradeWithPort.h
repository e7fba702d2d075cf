// The trade screen of the player's launch at a port: the port's prices, its rumour and the way
// on to its ship-yard when the port is friendly.
#pragma once

#include <cstdint>
#include <string>

#include "windows/TradeDialog.h"

class CLaunch;

class CDlgTradeWithPort final : public CDlgTrade {
 public:
  explicit CDlgTradeWithPort(CGame& game);

  // With the port and the player ship's launch, right after the window is made.
  void SetUp(CPort* port, CLaunch* launch);
  const CCargo* GetPartnerCargo() const override;
  // The port's side never runs out of room.
  uint32_t GetPartnerCapacity() const override { return kNoCrewLimit; }
  // The launch is planned with the player's offer, the gold the port's prices ask and the port's
  // offer to bring back, then sent; the port settles the trade when the launch docks.
  void CompleteDeal() override;
  void OnButtonEvent(CPictureButton& button, CPictureButton::Event event, int32_t x, int32_t y) override;

  void OnRumour();
  void OnShipYard();
  // The port's rumour; empty when it has none.
  std::string GetPortRumour() const;
  // A port nation's picture into a screen's picture at (320,0), as the port trade and the
  // ship-yard show it: nation 0's among three by the mission's tick, 6, 7 and 10 among two.
  static void DrawNationality(const CGame& game, const std::string& dataFolder, int32_t nation, CDib& into);

  bool RumourShown() const { return rumourShown_; }
  CPictureButton& ShipYardButton() { return shipYard_; }
  CPictureButton& RumourButton() { return rumour_; }
  const CStaticNoFlicker& RumourText() const { return rumourText_; }

 protected:
  bool OnInitDialog() override;
  void PaintDialog(plat::DeviceContext& dc) override;

 private:

  CStaticNoFlicker rumourText_;
  CPictureButton shipYard_;
  CPictureButton rumour_;
  CPort* port_ = nullptr;
  CDib rumourBackdrop_;
  bool rumourShown_ = false;
  // Until the first paint, which shows a special rumour at once.
  bool rumourCheckPending_ = true;
};
