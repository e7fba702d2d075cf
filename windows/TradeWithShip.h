// The trade screen between the player's ship and another ship at sea: the goods valued at the
// port nearest the player, both launches sent to a meeting half way.
#pragma once

#include <cstdint>

#include "windows/TradeDialog.h"

class CLaunch;

class CDlgTradeWithShip final : public CDlgTrade {
 public:
  explicit CDlgTradeWithShip(CGame& game);

  // With the player ship's launch and the other ship's, right after the window is made.
  void SetUp(CLaunch* own, CLaunch* other);
  const CCargo* GetPartnerCargo() const override;
  uint32_t GetPartnerCapacity() const override { return partnerCapacity_; }
  // Both launches planned with what each side hands over and brings back and the gold each
  // pays, then the player's sent to meet the other's; the handlers make the trips.
  void CompleteDeal() override;
  uint16_t PartnerShipId() const { return partnerShipId_; }
  const CPort* PricingPort() const { return pricingPort_; }

 protected:
  bool OnInitDialog() override;
  void PaintDialog(plat::DeviceContext& dc) override;

 private:
  CMobileObject* PartnerShip() const;

  uint32_t partnerCapacity_ = 0;
  uint16_t partnerShipId_ = kNoShip;
};
