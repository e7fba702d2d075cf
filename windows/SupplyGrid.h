// A grid of goods icons on a trade-family dialog, one icon a unit, four cells to a row: the
// player hovers over a cell to read it, clicks a cell or drags across a run of cells, and on the
// release every selected unit is handed to the dialog, which moves it or refuses it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "graphics/Dib.h"
#include "platform/Geometry.h"
#include "sim/Cargo.h"
#include "sim/SupplyBox.h"
#include "windows/DialogControl.h"
#include "windows/ToolTipControl.h"

class CSupplyImages;

// The five goods categories as the tabs' tips name them, rations first.
inline constexpr std::array<const char*, 5> kCategoryTips = {"Rations", "Ammo", "Supplies", "Luxuries", "Special"};

// What a grid asks of the dialog it sits on. The grid never changes a ship's hold: it shows
// copies, and the dialog decides where each unit goes.
class SupplyGridOwner {
 public:
  virtual ~SupplyGridOwner() = default;
  // The dialog's 640 x 480 picture, whose piece under the grid shows behind the icons.
  virtual const CDib* DialogPicture() const = 0;
  virtual const CCargo* GetPlayerCargo() const = 0;
  // Cargo cells of the player's ship and of the partner's.
  virtual uint32_t GetPlayerCapacity() const = 0;
  virtual int32_t GetPlayerNation() const = 0;
  virtual const CCargo* GetPartnerCargo() const = 0;
  virtual uint32_t GetPartnerCapacity() const = 0;
  // One unit offered from a grid of a mode; true when the dialog took it.
  virtual bool MoveGoods(int32_t mode, const CSupplyBox& unit) = 0;
  virtual bool PlayUnavailableSound() = 0;
};

class CWndTSupplys : public CDialogControl {
 public:
  static constexpr int32_t kCell = 32;
  static constexpr int32_t kColumns = 4;
  static constexpr int32_t kMostCells = 36;
  static constexpr int32_t kNoCell = -1;

  // Modes: 0 the player's hold, 1 what the player offers, 2 a port's goods, 3 what is asked of
  // it, 4 and 5 the same of another ship, 6 and 7 of a looted ship. Even modes show holdings,
  // odd ones goods in transfer.
  CWndTSupplys(SupplyGridOwner& owner, int32_t mode);

  // Creates the grid on its dialog, visible, at a rectangle of the dialog's client area.
  bool Create(plat::Window& dialog, const plat::Rect& rect, uint32_t id);
  // The icons to draw with, the people aboard the grid's ship and the most it may carry (for the
  // dialog's moving rule); a holdings grid fills with copies of its side's cargo.
  void SetContents(const CSupplyImages* icons, uint32_t crewAboard, uint32_t crewLimit);
  // A holdings grid shows one category of its cargo (0..4); a transfer grid keeps its list.
  void ShowCategory(uint32_t category);
  void AddBox(const CSupplyBox& box);
  // One unit from the head of the shown list; false when it is empty.
  bool TakeOne(CSupplyBox& out);
  // Every box of the shown list offered to the dialog, whatever it answers.
  void MoveAll();
  void SetSuppressPaint(bool suppress) { suppressPaint_ = suppress; }

  uint16_t GetCapacity() const { return CapacityOf(mode_); }
  static uint16_t CapacityOf(int32_t mode);
  uint32_t GetCargoCategoryUnits(uint32_t category) const;
  uint32_t GetListCategoryUnits(uint32_t category) const;
  // People in a transfer pile: sailors and land lubbers, each unit as many as it holds.
  uint32_t GetCrewInGrid() const;
  std::string GetModeTipText() const;
  const std::string& TipText() const { return tipText_; }
  // The grid's own tip, one tool a cell (id: the cell + 1), on the grid's dialog.
  const CToolTipControl& ToolTip() const { return toolTip_; }
  const CSupplyBoxList& Shown() const { return *shown_; }
  int32_t Mode() const { return mode_; }
  bool IsSelected(int32_t cell) const { return cell >= 0 && cell < kMostCells && selected_[static_cast<size_t>(cell)]; }
  uint32_t CrewAboard() const { return crewAboard_; }
  uint32_t CrewLimit() const { return crewLimit_; }
  const CDib& Picture() const { return picture_; }

  // --- Cell geometry, which the cargo dialog shares ---
  static plat::Rect GetCellRect(int32_t cell);
  static bool IsPointInCell(int32_t cell, plat::Point p);
  static int32_t CellFromPoint(plat::Point p);
  // The cell a drag ends at: beside the grid, the nearest cell of the row; past the right, the
  // first cell of the next row. A result above 35 lies beyond the grid.
  static int32_t CellFromPointClamped(plat::Point p);
  static bool DrawCellIcon(const CSupplyImages& icons, CDib& destination, int32_t cell, uint32_t kind, bool lit,
                           bool otherLook);
  // The cell of a picture in grey: (r + g + b) / 3 + 10 each, at most 255. The picture is
  // selected into its memory device context.
  static void GreyCell(CDib& destination, int32_t cell);

 protected:
  const plat::MessageMap* messageMap() const override;
  // Relays the grid's mouse moves and presses to its tip.
  bool preTranslateMessage(const plat::Message& message) override;

 private:
  intptr_t OnCreate(uint32_t w, uint32_t l);
  intptr_t OnPaint(uint32_t w, uint32_t l);
  intptr_t OnEraseBackground(uint32_t w, uint32_t l);
  intptr_t OnMouseMove(uint32_t w, uint32_t l);
  intptr_t OnLButtonDown(uint32_t w, uint32_t l);
  intptr_t OnLButtonUp(uint32_t w, uint32_t l);
  void Hover(plat::Point p);
  void Drag(plat::Point p);
  void ClearSelection() { selected_.fill(false); }
  void SelectRun(int32_t from, int32_t to);
  void Redraw();
  bool IsHoldings() const { return (mode_ & 1) == 0; }

  SupplyGridOwner& owner_;
  bool suppressPaint_ = false;
  std::array<bool, kMostCells> selected_{};
  bool buttonDown_ = false;
  bool hoverCapture_ = false;
  std::string tipText_;
  CToolTipControl toolTip_;
  plat::Rect gridRect_;
  CDib picture_;
  int32_t mode_;
  CSupplyBoxList* shown_;
  CSupplyBoxList ownList_;
  CCargo ownCargo_{0};
  uint32_t category_ = 0;
  const CSupplyImages* icons_ = nullptr;
  int32_t anchorCell_ = kNoCell;
  int32_t endCell_ = kNoCell;
  uint32_t crewAboard_ = 0;
  uint32_t crewLimit_ = 0xFFFFFFFF;
};
