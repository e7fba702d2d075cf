// The cargo dialog over the ship control panel: the player's hold one category at a time, a
// run of cells selected with the mouse and thrown overboard, and its companion of five
// category tabs.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "graphics/Dib.h"
#include "platform/Font.h"
#include "sim/SupplyBox.h"
#include "windows/DialogBase.h"
#include "windows/FlickerFreeLabel.h"
#include "windows/PictureButton.h"
#include "windows/SupplyImages.h"

class CGame;
class CMobileObject;
class CCargo;
class CDlgCargo;

// The five tabs beside the cargo dialog, one a category; a press on one shows its category.
class CDlgCargoTabs final : public CDialogBase {
 public:
  static constexpr uint32_t kTabs = 5;
  static constexpr std::array<uint32_t, kTabs> kControlTab = {1175, 1176, 1177, 1178, 1179};
  static constexpr int32_t kTab = 32;

  CDlgCargoTabs(CGame& game, CDlgCargo& owner);
  CPictureButton& Tab(uint32_t category) { return tabs_[category % kTabs]; }
  void OnButtonEvent(CPictureButton& button, CPictureButton::Event event, int32_t x, int32_t y) override;
  // Selects a category as a press on its tab does (with the sound when asked).
  void Select(uint32_t category, bool sound);
  // Beside the cargo dialog: at its right edge, 5 pixels below its ship-name label.
  void PlaceBesideOwner();

 protected:
  bool OnInitDialog() override;

 private:
  CGame& game_;
  CDlgCargo& owner_;
  std::array<CPictureButton, kTabs> tabs_;
};

// Shows and proposes only: a throw overboard leaves as a game message whose handler empties the
// cells on every peer; the dialog shows the hold again when the frame says it changed.
class CDlgCargo final : public CDialogBase {
 public:
  static constexpr uint32_t kControlShipName = 1161;
  static constexpr uint32_t kControlGold = 1162;
  static constexpr uint32_t kControlExit = 1163;
  static constexpr uint32_t kControlThrow = 1164;
  static constexpr int32_t kCells = 28;
  static constexpr int32_t kNoCell = -1;
  // 4 columns and 7 rows of 32-pixel cells.
  static constexpr plat::Rect kCellArea{0, 32, 128, 256};
  static constexpr plat::Rect kShipNameRect{4, 4, 124, 28};
  static constexpr plat::Rect kGoldRect{4, 260, 124, 284};
  static constexpr plat::Rect kThrowRect{0, 288, 128, 320};
  static constexpr plat::Rect kExitRect{0, 320, 128, 352};
  static constexpr const char* kEmptyCellTip = "An empty cargo cell in the cargo bay";
  static constexpr const char* kNoThrowInNetworkGame = "Throwing cargo overboard is not allowed in multiplayer";

  explicit CDlgCargo(CGame& game);
  ~CDlgCargo() override;

  // Once, by the launcher, right after the window is made.
  void SetShip(CMobileObject* ship);
  // The cargo of the mobile with this id changed.
  void Refresh(uint32_t mobileId);
  void PlaceOverShipControl();
  CDlgCargoTabs* GetTabsDialog() const;
  void ShowCategory(uint32_t category);
  void ThrowOverboard();
  void OnExit();
  void OnButtonEvent(CPictureButton& button, CPictureButton::Event event, int32_t x, int32_t y) override;

  // The bound ship when it still exists.
  CMobileObject* Ship() const;
  uint32_t Category() const { return category_; }
  uint32_t Capacity() const { return capacity_; }
  bool IsSelected(int32_t cell) const { return cell >= 0 && cell < kCells && selected_[static_cast<size_t>(cell)]; }
  // The cell under a point of the dialog's client area, kNoCell outside the cell area.
  static int32_t HitTestCell(plat::Point p);
  const CDib& Picture() const { return picture_; }
  const CDib& CellBuffer() const { return cells_; }
  const std::string& TipText() const { return tipText_; }
  CPictureButton& ExitButton() { return exit_; }
  CPictureButton& ThrowButton() { return throw_; }
  CStaticNoFlicker& GoldLabel() { return gold_; }
  CStaticNoFlicker& ShipNameLabel() { return shipName_; }
  // The cell of the dialog's client area at which a cell is drawn.
  static plat::Point CellOrigin(int32_t cell);

 protected:
  bool OnInitDialog() override;
  void PaintDialog(plat::DeviceContext& dc) override;
  const plat::MessageMap* messageMap() const override;

 private:
  // The buttons', labels' and cells' tips.
  void AddToolTips();
  intptr_t OnMouseMove(uint32_t w, uint32_t l);
  intptr_t OnLButtonDown(uint32_t w, uint32_t l);
  intptr_t OnLButtonUp(uint32_t w, uint32_t l);
  intptr_t OnDestroy(uint32_t w, uint32_t l);
  // The cell under the point when the shown list holds a crate there, else kNoCell.
  int32_t FilledCellAt(plat::Point p) const;
  CCargo* ShipCargo() const;
  // Shows a category's list from the start; false (and the dialog closes) when the ship is gone.
  bool ShowList(uint32_t category);
  void DrawCells();
  void InvalidateCells();
  void Close();
  void DestroyTabs();
  void ShowGold(const CCargo& cargo);

  CGame& game_;
  CStaticNoFlicker gold_;
  CStaticNoFlicker shipName_;
  CPictureButton exit_;
  CPictureButton throw_;
  CDib picture_;
  uint16_t shipId_ = 0xFFFF;
  uint32_t capacity_ = 0;
  plat::WindowHandle tabs_ = plat::kNoWindow;
  plat::Font labelFont_;
  CSupplyImages icons_;
  CDib cells_;
  std::array<bool, kCells> selected_{};
  bool selecting_ = false;
  bool otherLook_ = false;
  int32_t hoverCell_ = kNoCell;
  int32_t lastCell_ = kNoCell;
  bool dropValid_ = false;
  std::string tipText_;
  uint32_t category_ = 0;
};
