// The ship-yard of a friendly port: 23 repair and upgrade rows on three pages, five level cells
// a row, each choice priced at once against the ship's gold, and Deal paying for them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/ShipYard.h"
#include "graphics/Dib.h"
#include "platform/Font.h"
#include "windows/DialogBase.h"
#include "windows/FlickerFreeLabel.h"
#include "windows/PictureButton.h"

class CGame;
class CLaunch;
class CMobileWithSails;
class CPort;

// Shows and proposes only: Deal sends one ship-yard order a page that changed, and the handler
// prices and carries each out (or refuses it whole) on every peer; the yard reads the ship again
// when the frame says its cargo changed.
class CDlgShipYard final : public CDialogBase {
 public:
  static constexpr uint32_t kControlPage = 1088;
  static constexpr uint32_t kControlBackToTrade = 1049;
  static constexpr uint32_t kControlDeal = 1069;
  static constexpr uint32_t kControlGoldCaption = 1089;
  static constexpr uint32_t kControlCostCaption = 1090;
  static constexpr uint32_t kControlPending = 1070;
  static constexpr uint32_t kControlGold = 1068;
  static constexpr int32_t kPageRows = 10;
  static constexpr int32_t kPages = 3;
  static constexpr int32_t kLevels = 5;
  static constexpr int32_t kCell = 24;
  static constexpr plat::Rect kGridRect{328, 168, 448, 408};
  static constexpr plat::Rect kPageRect{144, 144, 274, 168};
  static constexpr plat::Rect kBackRect{513, 0, 640, 128};
  static constexpr plat::Rect kDealRect{272, 416, 368, 480};
  // Cell states: the current level, one it can go down to, one it can afford to go up to, none.
  enum CellState : uint8_t { kCurrent = 0, kDown = 1, kUp = 2, kNone = 3 };

  explicit CDlgShipYard(CGame& game);
  ~CDlgShipYard() override;

  void SetUp(CPort* port, CLaunch* launch);
  // The cargo of the mobile with this id changed: after a Deal the yard reads the ship again.
  void Refresh(uint32_t mobileId);
  void OnButtonEvent(CPictureButton& button, CPictureButton::Event event, int32_t x, int32_t y) override;
  void ShowPage(int32_t page);
  void OnNextPage();
  void OnDeal();
  void OnBackToTrade();
  // A press on a cell of the grid (dialog client coordinates).
  void ChooseAt(plat::Point p);

  CMobileWithSails* Ship() const;
  int32_t Page() const { return page_; }
  int64_t Pending() const { return pending_; }
  uint32_t Gold() const { return gold_; }
  CellState StateOf(int32_t row, int32_t level) const { return cells_[static_cast<size_t>(row)][static_cast<size_t>(level)]; }
  // The row's chosen level (its current cell), or kNotOffered.
  int32_t CurrentLevel(int32_t row) const;
  const std::string& LevelText(int32_t line) const { return levelTexts_[static_cast<size_t>(line)]; }
  const std::string& CostText(int32_t line) const { return costTexts_[static_cast<size_t>(line)]; }
  const std::string& CostCaption() const { return costCaption_; }
  // The page button's caption ("UPGRADE pg 1 of 3" ...).
  const std::string& PageCaption() const { return pageCaption_; }
  const std::string& NameText(int32_t line) const { return nameTexts_[static_cast<size_t>(line)]; }
  const CDib& Picture() const { return picture_; }
  CPictureButton& DealButton() { return deal_; }
  CPictureButton& PageButton() { return pageButton_; }
  CPictureButton& BackButton() { return back_; }
  static plat::Point CellCentre(int32_t line, int32_t level);

 protected:
  bool OnInitDialog() override;
  void PaintDialog(plat::DeviceContext& dc) override;
  const plat::MessageMap* messageMap() const override;

 private:
  intptr_t OnLButtonDown(uint32_t w, uint32_t l);
  intptr_t OnMouseMove(uint32_t w, uint32_t l);
  void ReadLevels(bool opening);
  void SetRowLevel(int32_t row, int32_t level);
  void ShowRow(int32_t row);
  void ShowMoney();
  void SetLabel(CStaticNoFlicker& label, std::string& shown, const std::string& text);

  CGame& game_;
  std::array<CStaticNoFlicker, 4> money_;
  CPictureButton pageButton_;
  CPictureButton back_;
  CPictureButton deal_;
  std::array<CStaticNoFlicker, kPageRows> names_;
  std::array<CStaticNoFlicker, kPageRows> levels_;
  std::array<CStaticNoFlicker, kPageRows> costs_;
  std::array<std::string, kPageRows> levelTexts_;
  std::array<std::string, kPageRows> costTexts_;
  std::array<std::string, kPageRows> nameTexts_;
  std::string costCaption_ = "Upgrade Cost";
  std::string pageCaption_;
  CDib picture_;
  std::array<CDib, 6> cellPictures_;
  int32_t page_ = 0;
  shipyard::Reading reading_{};
  std::array<int32_t, shipyard::kRowSlots> opening_{};
  // The levels the ship had at the last reading, against which a Deal names its changes.
  std::array<int32_t, shipyard::kRowSlots> dealt_{};
  std::array<std::array<CellState, kLevels>, shipyard::kRowSlots> cells_{};
  int64_t pending_ = 0;
  uint32_t gold_ = 0;
  bool dealSent_ = false;
  int32_t hoverRow_ = -1;
  int32_t hoverLevel_ = -1;
  plat::Font nameFont_;
  plat::Font textFont_;
  uint16_t shipId_ = 0xFFFF;
};
