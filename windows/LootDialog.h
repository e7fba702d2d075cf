// The loot screen of a captured ship: the player takes its goods, men and all of its gold, and
// may leave some of the player's own goods on it. Nothing is paid.
#pragma once

#include <cstdint>

#include "core/LootOrders.h"
#include "windows/TradeDialog.h"

class CDlgLoot final : public CDlgTrade {
 public:
  explicit CDlgLoot(CGame& game);

  // With the looting ship and the looted one, right after the window is made.
  void SetUp(CMobileWithSails* looter, CMobileObject* looted);
  // Null once the looted ship is gone.
  const CCargo* GetPartnerCargo() const override;
  uint32_t GetPartnerCapacity() const override { return partnerCapacity_; }
  // The loot's own moving rule: no money moves, and the port's and the other ship's grids take
  // nothing.
  bool MoveGoods(int32_t mode, const CSupplyBox& unit) override;
  // The loot as its messages, checked whole first; a loot the world can no longer make is
  // refused with the screen's message and nothing is sent.
  void CompleteDeal() override;
  // What the screen proposes: the units taken and those left.
  loot::Plan Proposal() const;
  uint16_t LootedShipId() const { return lootedShipId_; }

 protected:
  bool OnInitDialog() override;
  void PaintDialog(plat::DeviceContext& dc) override;

 private:
  CMobileObject* LootedShip() const;

  uint32_t partnerCapacity_ = 0;
  uint16_t lootedShipId_ = kNoShip;
};
