// The common screen of the three exchanges (with a port, with another ship, looting a captured
// ship): four goods grids, ten category tabs, the cash balance, Deal and Leave.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "graphics/Dib.h"
#include "platform/Font.h"
#include "windows/DialogBase.h"
#include "windows/FlickerFreeLabel.h"
#include "windows/PictureButton.h"
#include "windows/SupplyGrid.h"
#include "windows/SupplyImages.h"

class CGame;
class CMobileObject;
class CPort;
class CRadarWnd;

// The grids work on copies of the two cargoes: until Deal nothing in the world changes, and
// Deal itself only posts game messages whose handlers make the exchange in the tick, on every
// peer. Leaving drops the offers with the dialog.
class CDlgTrade : public CDialogBase, public SupplyGridOwner {
 public:
  // Controls of the trade template.
  static constexpr uint32_t kControlPlayerHold = 108;
  static constexpr uint32_t kControlPlayerOffer = 109;
  static constexpr uint32_t kControlPartnerHold = 110;
  static constexpr uint32_t kControlPartnerOffer = 111;
  static constexpr uint32_t kControlDeal = 1049;
  static constexpr uint32_t kControlShipYard = 1052;
  static constexpr uint32_t kControlRumour = 1053;
  static constexpr uint32_t kControlLeave = 1057;
  static constexpr uint32_t kControlPlayerCash = 1058;
  static constexpr uint32_t kControlPlayerPays = 1059;
  static constexpr uint32_t kControlPlayerTotal = 1060;
  static constexpr uint32_t kControlPartnerTotal = 1061;
  static constexpr uint32_t kControlPartnerPays = 1062;
  static constexpr uint32_t kControlRumourText = 1184;
  static constexpr std::array<uint32_t, 5> kControlLeftTabs = {1071, 1072, 1073, 1074, 1075};
  static constexpr std::array<uint32_t, 5> kControlRightTabs = {1076, 1069, 1068, 1079, 1080};

  static constexpr uint32_t kCategories = 5;
  static constexpr uint16_t kNoShip = 0xFFFF;
  // The crew limit of a grid that carries no crew of its own.
  static constexpr uint32_t kNoCrewLimit = 0xFFFFFFFF;
  // Which of the four grids.
  enum Grid : uint32_t { kPlayerHold = 0, kPlayerOffer = 1, kPartnerHold = 2, kPartnerOffer = 3 };
  // The Deal button's looks.
  enum DealMode : uint32_t { kDealTrade = 0, kDealLoot = 1, kDealDisabled = 2 };

  // The partner's two grid modes: 2 and 3 with a port, 4 and 5 with a ship, 6 and 7 looting.
  CDlgTrade(CGame& game, int32_t partnerHoldMode, int32_t partnerOfferMode);
  ~CDlgTrade() override;

  // --- What the grids ask ---------------------------------------------------------------------
  const CDib* DialogPicture() const override { return &picture_; }
  // Null when the player ship id names no mobile.
  const CCargo* GetPlayerCargo() const override;
  uint32_t GetPlayerCapacity() const override { return playerCapacity_ & 0xFFFFu; }
  // 0 when the player's ship is gone.
  int32_t GetPlayerNation() const override;
  // One unit from the grid of a mode to the grid opposite; true when it moved (and the money
  // step, if any, was taken).
  bool MoveGoods(int32_t mode, const CSupplyBox& unit) override;
  bool PlayUnavailableSound() override { return CDialogBase::PlayUnavailableSound(); }

  // --- The deal -------------------------------------------------------------------------------
  // Proposes the deal to the world (game messages), or refuses it whole with the dialog's own
  // message; the sea view comes back after either.
  virtual void CompleteDeal() = 0;
  void OnDeal();
  // Back to the sea view; the offers go with the dialog. Leaving the hidden port's trade sends the
  // message that turns its nations hostile.
  void Leave();
  // The cash that settles the difference of the two sides, and the Deal button that follows it.
  void UpdateBalance();
  // Every total to 0 and the player's cash from the hold again.
  void ResetBalance();
  void ShowBalance();
  void SetDealButtonMode(uint32_t mode);
  void LoadDealPictures(bool loot);
  // Both tabs of a row latched, both holds showing that category.
  void SelectCategory(uint32_t category, bool withSound);
  // The radar into the dialog's picture; the frame invalidates its rectangle.
  void DrawRadar(CRadarWnd& radar);

  void OnButtonEvent(CPictureButton& button, CPictureButton::Event event, int32_t x, int32_t y) override;

  // --- What the screen shows ------------------------------------------------------------------
  CWndTSupplys& GetGrid(Grid which) { return *grids_[which]; }
  const CWndTSupplys& GetGrid(Grid which) const { return *grids_[which]; }
  CPictureButton& DealButton() { return deal_; }
  CPictureButton& LeaveButton() { return leave_; }
  CPictureButton& Tab(uint32_t row, bool right) { return (right ? rightTabs_ : leftTabs_)[row % kCategories]; }
  const CStaticNoFlicker& BalanceLabel(uint32_t index) const { return labels_[index % labels_.size()]; }
  uint32_t PlayerCash() const { return playerCash_; }
  uint32_t PlayerPays() const { return playerPays_; }
  uint32_t PlayerTotal() const { return playerTotal_; }
  uint32_t PartnerTotal() const { return partnerTotal_; }
  uint32_t PartnerPays() const { return partnerPays_; }
  bool DealEnabled() const { return deal_.exists() && deal_.isEnabled(); }
  uint16_t PlayerShipId() const { return playerShipId_; }
  const CDib& Picture() const { return picture_; }
  uint32_t ShownCategory() const { return category_; }
  // Why the last deal was refused; empty when none was.
  const std::string& Refusal() const { return refusal_; }

 protected:
  bool OnInitDialog() override;
  void PaintDialog(plat::DeviceContext& dc) override;
  // The player's side from its ship, once the subclass has set the player ship id; the pricing
  // port (null: no prices) values the two sides.
  void SetUpPlayerSide(const CPort* pricingPort);
  // The other side's tips: its tabs (the prefix before each category), the Deal button, and its
  // two labels (the cash it pays, its total).
  void SetPartnerTips(const std::string& tabPrefix, const std::string& deal, const std::string& partnerPays,
                      const std::string& partnerTotal);
  // The other side's hold grid from its cargo, men aboard and crew limit.
  void FillPartnerSide(uint32_t crewAboard, uint32_t crewLimit);
  // A nation's flag from the flag strip into the picture at a point.
  void DrawFlag(int32_t nation, int32_t x, int32_t y);
  // The picture that flags and pictures are drawn into.
  CDib& DrawingPicture() { return picture_; }
  // The backdrop of the screen ("Port\Trade\..." or another path under the data folder).
  bool LoadPicture(const std::string& path);
  // Text on the picture-backed paint: centred and wrapped in a box.
  void DrawCaption(plat::DeviceContext& dc, const std::string& text, const plat::Rect& box, bool large,
                   plat::ColorRef colour);
  // The game's mobile of the player ship id; null when gone.
  CMobileObject* PlayerShip() const;
  // The subclass's own message, and the way out, for a deal the world can no longer make.
  void RefuseDeal(const std::string& message);
  // A port's index in the land, or the land's no-target index.
  uint32_t PortIndexOf(const CPort* port) const;
  // Whether a launch carries every list of the goods in one trip.
  static bool LaunchCanCarry(const CSupplyBoxList& goods);
  // A ship's launch planned with the goods, crate orders of at most 255 each, to carry from
  // the hold or to bring back.
  void PostCargoPlan(uint16_t shipId, const CSupplyBoxList& goods, bool toReceive);

  CGame& game_;
  uint16_t playerShipId_ = kNoShip;
  const CPort* pricingPort_ = nullptr;
  std::string portName_;
  uint32_t playerCapacity_ = 0;
  std::string refusal_;

 private:
  // The value a unit adds to a side: the port's buying price of its kind for the player's side,
  // its selling price or its own unit value for the other's.
  int64_t PlayerPrice(const CSupplyBox& unit) const;
  int64_t PartnerPrice(int32_t mode, const CSupplyBox& unit) const;
  // Adds a signed amount to a total unless it would take a zero total below zero; the total
  // never leaves the u32 range. True when it was added.
  static bool AddToTotal(uint32_t& total, int64_t amount);
  bool CheckRoom(int32_t mode, const CSupplyBox& unit) const;
  void PlaceBalanceLabels();
  // A tip over a balance label's place on the screen.
  void AddLabelTip(uint32_t id, const std::string& text);
  void EnableDeal(bool enabled);


  std::array<std::unique_ptr<CWndTSupplys>, 4> grids_;
  CSupplyImages icons_;
  CDib picture_;
  plat::Font largeFont_;
  plat::Font mediumFont_;
  plat::Font smallFont_;
  plat::Font labelFont_;
  uint32_t playerPays_ = 0;
  uint32_t partnerTotal_ = 0;
  uint32_t partnerPays_ = 0;
  uint32_t playerTotal_ = 0;
  uint32_t playerCash_ = 0;
  uint32_t category_ = 0;
  // The five numbers as the labels show them: partner total, player total, player cash, cash the
  // player pays, cash the partner pays.
  std::array<int32_t, 5> shownNumbers_{};
  std::array<CStaticNoFlicker, 5> labels_;
  CPictureButton deal_;
  CPictureButton leave_;
  std::array<CPictureButton, kCategories> leftTabs_;
  std::array<CPictureButton, kCategories> rightTabs_;
  bool dealPictures_ = false;
  std::array<std::shared_ptr<const CDib>, 3> dealLooks_;
  std::shared_ptr<const CDib> dealDisabled_;
};
