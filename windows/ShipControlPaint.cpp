// The ship control panel's per-frame painting and its hover tips.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/Game.h"
#include "core/HudToolTip.h"
#include "graphics/Dib.h"
#include "graphics/Viewport.h"
#include "sim/GrapplingTurret.h"
#include "sim/GunLayouts.h"
#include "sim/MobileShip.h"
#include "sim/MobileWithSails.h"
#include "sim/ProjectileLauncher.h"
#include "sim/Rudder.h"
#include "sim/SimContext.h"
#include "windows/ShipControlWnd.h"

using namespace shippanel;

namespace {

// Added to panel-relative rows to get a y in the frame; the hit test in BuildToolTip subtracts it
// again.
constexpr int kTop = kShipPanelRect.top;
// Passed to GetDamageFrame as the top of its scale. Values of 5 and up draw the broken picture; 1
// to 4 draw a usable gun with a damage meter on it.
constexpr int kDestroyedFrame = 5;
// The six centre gun kinds and sides take seven pictures each, so the two empty-slot pictures
// follow at frames 42 (left) and 43 (right).
constexpr int kCentreEmptyLeft = 42;
constexpr int kCarronadeType = 1;
// Cells below this number belong to the side gun columns. From here on each centre row takes two
// cells, left then right.
constexpr int kCentreCell = CShipControlState::kSideCells;
constexpr int kShotChoices = 3;
constexpr int kPatternChoices = 4;
constexpr uint8_t kRed[3] = {255, 0, 0};
constexpr uint8_t kYellow[3] = {255, 255, 0};
constexpr uint8_t kGreen[3] = {0, 255, 0};

// The drawing calls take unsigned coordinates, so a negative value becomes 0 here instead of
// wrapping to a huge number.
constexpr uint32_t U(int v) { return static_cast<uint32_t>(v < 0 ? 0 : v); }

// Yields null both for a ship that is no CMobileShip and for a slot that GetGun answers with null,
// so callers need a single check.
const CProjectileLauncher* GunAt(const CMobileShip* guns, int slot) {
  return guns != nullptr ? guns->GetGuns().GetGun(slot) : nullptr;
}

// The slot of a centre gun row's left gun: the k-th row of its kind holds the k-th pair.
int CentreSlot(uint32_t layout, int row) {
  // k counts the earlier rows of the same kind. The third carronade row has k = 2 and gets slot
  // 128, its right gun being 129. The limit k < 8 keeps carronades at 139 or below, clear of the
  // aft chasers that start at 140. A row of another kind gives -1, which callers must test before
  // using it as a slot.
  const uint8_t kind = RowKind(layout, row);
  int k = 0;
  for (int r = 0; r < row; ++r) k += RowKind(layout, r) == kind ? 1 : 0;
  switch (kind) {
    case kRowForeChaser: return 120 + 2 * k;
    case kRowCarronade: return k < 8 ? 124 + 2 * k : -1;
    case kRowAftChaser: return 140 + 2 * k;
    default: return -1;
  }
}

// The upper deck is on every gunned ship, the lowest on two- and three-deckers, the middle one on
// three-deckers only.
bool HasDeck(int deck, int deckCount) { return deck == 2 ? deckCount >= 1 : deck == 0 ? deckCount >= 2 : deckCount >= 3; }

// Each kind has 14 consecutive frames in centreGuns_, seven left and seven right, in the order of
// kCentreGunNames: fore chasers from 0, aft chasers from 14, carronades from 28.
int KindBase(uint8_t kind) { return kind == kRowForeChaser ? 0 : kind == kRowAftChaser ? 14 : 28; }

// A debugging line from (x, y) by (dx, dy), its end pixel not drawn; none when it is empty.
void DebugLine(CDib& frame, int x, int y, int dx, int dy, const uint8_t rgb[3]) {
  frame.DrawLine(x, y, x + dx, y + dy, rgb[0], rgb[1], rgb[2]);
}

// The length 0..n of a bar that shows a fraction 0..1.
int BarLength(double fraction, int n) {
  // The clamp keeps a fraction above 1 from running past the bar's end. With n = 48, a fraction of
  // 0.5 gives 24 and 1.3 still gives 48.
  return static_cast<int>(std::lround(std::clamp(fraction, 0.0, 1.0) * n));
}

}  // namespace

// Paints one frame and then offers a hover tip. Painting also moves the animations on, so their
// speed follows the number of calls. A null mouse means that no tip is wanted.
void CShipControlWnd::Draw(CDib& frame, const plat::Point* mouse, HudToolTip& tip) {
  // A drag outlives neither a pause nor the end of the game: the mouse is let go at once.
  if ((captured_ || clipped_) && !game_.IsGameRunning(true)) CancelDrag();
  CMobileObject* ship = orders_.FollowedShip();
  // Before SetUpShip has run the picture lists hold nothing to draw, and without a followed ship
  // there is nothing to show. The panel then gets its plain colour, and frameCounter_ stays put.
  // colour_ is stored blue, green, red, while FillRect is handed the reverse order.
  if (setUp_ == 0 || ship == nullptr) {
    frame.FillRect(U(kShipPanelRect.left), U(kTop), U(kShipPanelRect.width()), U(kShipPanelRect.height()), colour_[2],
                   colour_[1], colour_[0]);
    return;
  }
  // SetUpShip zeroes the counter, so the first painted frame takes the displayed sail steps and
  // rudder angle from the ship itself. Later frames leave the display to the orders object.
  if (frameCounter_ == 0) {
    const CRudder* rudder = ship->GetRudder();
    orders_.SetDisplay(ship->AsSailingShip() != nullptr ? ship->GetSailSteps() : 0,
                       static_cast<int16_t>(rudder != nullptr ? rudder->GetRoundedAngle() : 0));
  }
  Paint(frame, *ship);
  ++frameCounter_;
  // claimed is set when BuildToolTip has filled the tip, and a tip claimed earlier is left alone.
  // No tip is built while the wheel is held.
  if (mouse != nullptr && tip.claimed == 0 && dragState_ != kDragWheelHeld && BuildToolTip(*mouse, tip)) tip.claimed = 1;
}

// Draws from the back to the front: deck ends, centre column, gun columns, and last the big wheel,
// which lies over the lower part of the others.
void CShipControlWnd::Paint(CDib& frame, CMobileObject& ship) {
  // FlashShotType sets the countdown to 16. Fifteen calls lower it to 1, and the sixteenth reaches
  // 0 and toggles the display before anything is drawn. A countdown of 0 means no flash is running
  // and must not be lowered.
  if (flashCountdown_ != 0 && --flashCountdown_ == 0) ToggleShowShotType();
  // A ship without a hull record keeps level 0, the undamaged colours, for its eight sections.
  std::array<int, 8> levels{};
  if (const HullRecord* hull = ship.GetHull())
    for (size_t s = 0; s < levels.size(); ++s) levels[s] = DamageLevelOf(hull->sections[s]);
  DrawDeckEnds(frame, levels);
  // The cast gives null for a ship of another type. The gun code accepts that and draws empty
  // slots.
  const auto* guns = dynamic_cast<const CMobileShip*>(&ship);
  const CMobileWithSails* sails = ship.AsSailingShip();
  DrawCentreColumn(frame, guns, sails);
  if (sails != nullptr) DrawGunColumns(frame, guns, *sails, levels);
  if (bigWheelShown_ != 0) DrawBigWheel(frame);
}

// Draws the pieces above and below the gun rows. Their damage colours come from hull sections 0
// and 7, the same ones SectionOfRow gives to the first and last gun rows.
void CShipControlWnd::DrawDeckEnds(CDib& frame, const std::array<int, 8>& levels) {
  const int deckCount = decks();
  const auto plain = [&](int x) {
    frame.FillRect(U(x), U(kTop), kGunWidth, U(kShipPanelRect.height()), colour_[2], colour_[1], colour_[0]);
  };
  // With one deck or none the guns use the inner strips at 24 and 80, so the outer strips at 0 and
  // 104 have to be covered with the panel colour.
  if (deckCount <= 1) {
    plain(0);
    plain(104);
  }
  if (deckCount < 1) {
    // Mended: a ship without gun decks left the upper deck's strips as the last frame drew them.
    const DeckColumn upper = ColumnOf(2, 1);
    plain(upper.portX);
    plain(upper.starboardX);
    return;
  }
  const int bow = levels[0];
  const int stern = levels[7];
  for (int deck = 0; deck < 3; ++deck) {
    if (!HasDeck(deck, deckCount)) continue;
    const DeckColumn column = ColumnOf(deck, deckCount);
    // The list is picked by piece and damage level. Inside it frame 0 is the port side and frame 1
    // the starboard side, as LoadDeckImages adds them.
    const CImagelistDib& top = deckEnds_[static_cast<size_t>(kTopDeck0 + deck)][static_cast<size_t>(bow)];
    const CImagelistDib::FrameSize size = top.GetFrameSize();
    top.CopyFrameTo(0, frame, size.width, size.height, 0, 0, U(column.portX), U(kTop));
    top.CopyFrameTo(1, frame, size.width, size.height, 0, 0, U(column.starboardX), U(kTop));
    // Deck 0 has no bottom piece among the loaded pictures, so it stops after its top.
    if (deck == 0) continue;
    const CImagelistDib& bottom = deckEnds_[static_cast<size_t>(deck == 2 ? kBottomDeck2 : kBottomDeck1)][static_cast<size_t>(stern)];
    const CImagelistDib::FrameSize b = bottom.GetFrameSize();
    // These are frame coordinates, not panel rows. The deck 2 piece is 4 high and the deck 1 piece
    // 2 high, so both end at 480.
    const uint32_t y = deck == 2 ? 476 : 478;
    bottom.CopyFrameTo(0, frame, b.width, b.height, 0, 0, U(column.portX), y);
    bottom.CopyFrameTo(1, frame, b.width, b.height, 0, 0, U(column.starboardX), y);
  }
}

// Goes through the decks, both sides and the rows below the header, and draws a gun or an empty
// slot in each. The colours follow the hull section beside the row, and the tint tells whether
// that deck side is out of action.
void CShipControlWnd::DrawGunColumns(CDib& frame, const CMobileShip* guns, const CMobileWithSails& sails,
                                     const std::array<int, 8>& levels) {
  bool portFlag = false;
  bool starboardFlag = false;
  const int flooded = sails.GetDeckDamageLevel(portFlag, starboardFlag);
  const ShipClassRecord& record = GetShipClassRecord(static_cast<int32_t>(classCode_));
  const int deckCount = decks();
  for (const int deck : {2, 0, 1}) {
    if (!HasDeck(deck, deckCount)) continue;
    const DeckColumn column = ColumnOf(deck, deckCount);
    // On a three-decker decks 0 and 1 share the strip that a two-decker gives to deck 0 alone, so
    // each is drawn half as wide.
    const bool half = deckCount == 3 && deck != 2;
    for (int side = 0; side < 2; ++side) {
      const bool starboard = side == 1;
      // Decks below the returned level are out on both sides, and the deck at that level just on
      // the flagged sides. With a level of 1 and the port flag set, deck 0 is out on both sides,
      // deck 1 to port, and deck 2 not at all.
      const bool out = deck < flooded || (deck == flooded && (starboard ? starboardFlag : portFlag));
      const int tint = out ? 1 : 0;
      const int x = starboard ? column.starboardX : column.portX;
      for (int k = 1; k <= kGunRowsPerDeck; ++k) {
        // Cells and gun slots are numbered differently. A deck has 42 cells because row 0 is its
        // header, but 40 slots because the header has no gun. On deck 2, the starboard gun of row
        // 1 is cell 87 and slot 81.
        const int cell = 42 * deck + 2 * k + side;
        const int slot = 40 * deck + 2 * (k - 1) + side;
        const int y = kTop + column.top + kRowHeight * k;
        const int level = levels[static_cast<size_t>(SectionOfRow(k, starboard))];
        const CProjectileLauncher* gun = GunAt(guns, slot);
        // The class record must have a gun place here and the ship a gun in the slot. If either is
        // lacking, the empty-slot picture is drawn.
        if (record.places[static_cast<size_t>(cell / 2)].kind == kGunPlaceGun && gun != nullptr) {
          DrawSideGun(frame, *gun, cell, tint, level, half, starboard, x, y);
          continue;
        }
        const uint32_t width = half ? kGunWidth / 2 : kGunWidth;
        // Frame 0 is the empty port slot and frame 24 the starboard one. They are the same in each
        // gun size, so the lists of size 0 serve. A half-wide starboard column shows the right
        // half of the picture, from x = 12.
        guns_[static_cast<size_t>(8 * level + tint)].CopyFrameTo(starboard ? 24 : 0, frame, width, kRowHeight,
                                                                 half && starboard ? 12 : 0, 0, U(x), U(y));
      }
    }
  }
}

// Draws one side gun in one of two styles: its chosen shot type, or its state with loading, firing
// and damage. The second style also advances the cell's entry in fireAnimation_.
void CShipControlWnd::DrawSideGun(CDib& frame, const CProjectileLauncher& gun, int cell, int tint, int level,
                                  bool halfWidth, bool starboard, int x, int y) {
  const uint32_t width = halfWidth ? kGunWidth / 2 : kGunWidth;
  const uint32_t srcX = halfWidth && starboard ? kGunWidth / 2 : 0;
  const bool selected = orders_.PanelSelection().selected[static_cast<size_t>(cell)] != 0;
  // The overlay takes the place of the whole gun picture, so the early return leaves the firing
  // animation and the damage meter untouched.
  if (showShotType_ != 0) {
    const int shot = gun.GetSelectedShotType();
    // Frames 0 to 2 are the shot types and 3 to 5 the same ones selected, so selected shot 1 is
    // frame 4. An unknown shot type is shown as type 0.
    const int frameIndex = (shot >= 0 && shot <= 2 ? shot : 0) + (selected ? 3 : 0);
    shotOverlays_[static_cast<size_t>(tint)].CopyFrameTo(U(frameIndex), frame, width, kRowHeight, srcX, 0, U(x), U(y));
    return;
  }
  const int d = gun.GetDamageFrame(kDestroyedFrame);
  // The last of the 24 pictures of a side is the broken gun: 23 to port, 47 to starboard. It stays
  // the choice unless the gun turns out to be usable.
  int frameIndex = starboard ? 47 : 23;
  if (d < kDestroyedFrame) {
    // Each usable gun has two runs of 11 frames, unselected and then selected. Within a run, 0 is
    // ready, 1 to 3 are firing and 4 to 10 are reloading.
    const int base = (starboard ? 25 : 1) + (selected ? 11 : 0);
    // A reference, because the animation step has to last from one frame to the next. The value 3
    // means that no firing animation is running.
    uint8_t& counter = fireAnimation_[static_cast<size_t>(cell)];
    const double readiness = gun.GetReadiness();
    if (readiness == 0.0 && counter == 3) counter = 0;  // a shot has just left
    if (counter <= 2) {
      frameIndex = base + counter + 1;
      ++counter;
    } else {
      // The seven reloading frames split the readiness below 1 evenly. At 0.5, floor(3.5) = 3
      // gives base + 7; just under 1 it gives base + 10, the end of the run.
      frameIndex = readiness >= 1.0 ? base : base + 4 + static_cast<int>(std::floor(readiness * 7.0));
    }
  }
  // The size is held to 0..3 because it is part of an index. Level 2, size 3 and tint 1 give list
  // 16 + 6 + 1 = 23.
  const int size = gun.GetSize() < 0 ? 0 : gun.GetSize() > 3 ? 3 : gun.GetSize();
  guns_[static_cast<size_t>(8 * level + 2 * size + tint)].CopyFrameTo(U(frameIndex), frame, width, kRowHeight, srcX, 0,
                                                                    U(x), U(y));
  // Undamaged and destroyed guns have no meter. Damage 1 uses frame 0 of the meter, hence d - 1.
  if (d > 0 && d < kDestroyedFrame) {
    const CImagelistDib& meter = meters_[0];
    if (!halfWidth) meter.CopyFrameTo(U(d - 1), frame, 18, 1, 0, 0, U(x + (starboard ? 1 : 4)), U(y + 1));
    else meter.CopyFrameTo(U(d - 1), frame, 8, 1, starboard ? 10 : 0, 0, U(starboard ? x : x + 4), U(y + 1));
  }
}

// Draws one 16 by 16 gun of the centre column. Unlike the side guns it keeps no animation counter;
// the frame follows from readiness alone.
void CShipControlWnd::DrawCentreGun(CDib& frame, const CProjectileLauncher& gun, int cell, int kindBase, int x, int y) {
  const bool right = (cell & 1) != 0;
  const int d = gun.GetDamageFrame(kDestroyedFrame);
  // The broken picture is the seventh of a side, at 6 for the left gun and 13 for the right.
  int frameIndex = kindBase + (right ? 13 : 6);
  if (d < kDestroyedFrame) {
    const double r = gun.GetReadiness();
    frameIndex = kindBase + (right ? 7 : 0) + (orders_.PanelSelection().selected[static_cast<size_t>(cell)] != 0 ? 3 : 0);
    // A ready gun keeps the first picture of its group of three. Readiness of exactly 0, or from
    // 0.45 up, takes the second, and the span between takes the third. A selected right fore
    // chaser at 0.2 is frame 0 + 7 + 3 + 2 = 12.
    if (r < 1.0) frameIndex += r == 0.0 || r >= 0.45 ? 1 : 2;
  }
  centreGuns_.CopyFrameTo(U(frameIndex), frame, 16, 16, 0, 0, U(x), U(y));
  if (d <= 0 || d >= kDestroyedFrame) return;
  // The carronade meter is a row 10 pixels wide. The chasers use a column 10 pixels high, set near
  // the left or the right edge according to the side.
  if (gun.GetType() == kCarronadeType) meters_[2].CopyFrameTo(U(d - 1), frame, 10, 1, 0, 0, U(x + 3), U(y + 2));
  else meters_[1].CopyFrameTo(U(d - 1), frame, 1, 10, 0, 0, U(x + (right ? 12 : 3)), U(y + 3));
}

// Walks the rig layout from top to bottom. A picture taller than one row moves r past the rows it
// covers; otherwise the next passes would draw over it.
void CShipControlWnd::DrawCentreColumn(CDib& frame, const CMobileShip* guns, const CMobileWithSails* sails) {
  const bool debugLines = (game_.Rules().cheatFlags & cheat::kDebugInfo) != 0;
  for (int r = 0; r < kRigEntries; ++r) {
    const uint32_t y = U(kTop + kRowHeight * r);
    const uint8_t kind = RowKind(layout_, r);
    switch (kind) {
      case kRowCarronade:
      case kRowForeChaser:
      case kRowAftChaser: {
        // The slot is that of the left gun and side is added for the right one. The selection cell
        // is counted from the row, not from the slot.
        const int slot = CentreSlot(layout_, r);
        for (int side = 0; side < 2; ++side) {
          const int x = kCentreX + 16 * side;
          const CProjectileLauncher* gun = slot < 0 ? nullptr : GunAt(guns, slot + side);
          if (gun != nullptr) DrawCentreGun(frame, *gun, kCentreCell + 2 * r + side, KindBase(kind), x, static_cast<int>(y));
          else centreGuns_.CopyFrameTo(U(kCentreEmptyLeft + side), frame, 16, 16, 0, 0, U(x), y);
        }
        break;
      }
      case kRowEmpty:
        centreGuns_.CopyFrameTo(kCentreEmptyLeft, frame, 16, 16, 0, 0, kCentreX, y);
        centreGuns_.CopyFrameTo(kCentreEmptyLeft + 1, frame, 16, 16, 0, 0, kCentreX + 16, y);
        break;
      case kRowAim:
        // Frame 0 of largeIcons_ is the captain and the aim pictures start at 1. The picture is 32
        // high, so the following row is skipped.
        largeIcons_.CopyFrameTo(orders_.GetAimFrame(sails != nullptr ? sails->GetGrapplingTurret() : nullptr), frame, 32,
                                32, 0, 0, kCentreX, y);
        ++r;
        break;
      case kRowFiller: centreIcons_.CopyFrameTo(10, frame, 32, 16, 0, 0, kCentreX, y); break;
      case kRowLaunch:
        centreIcons_.CopyFrameTo(game_.GetTrackedSailingShip() != nullptr ? 6 : 7, frame, 32, 16, 0, 0, kCentreX, y);
        break;
      case kRowMast:
        sailMast_.CopyFrameTo(orders_.shownFurlLevel(), frame, 32, kMastHeight, 0, 0, kCentreX, y);
        if (debugLines && sails != nullptr) DrawMastDebugLines(frame, *sails, static_cast<int>(y));
        // The mast picture covers this row and the next two.
        r += 2;
        break;
      case kRowWheel:
        centreIcons_.CopyFrameTo(bigWheelShown_ != 0 ? 8 : 9, frame, 32, 16, 0, 0, kCentreX, y);
        if (debugLines && sails != nullptr) DrawWheelDebugLine(frame, *sails, static_cast<int>(y));
        break;
      case kRowShotType:
        // Closed, the row shows the current choice. While its popup is open, the choices are
        // stacked over this row and the rows below it.
        if (dragState_ != kDragShotPopup) {
          centreIcons_.CopyFrameTo(SelectedShotType(guns), frame, 32, 16, 0, 0, kCentreX, y);
          break;
        }
        // The hovered choice uses the second set of pictures: with item 1 hovered, the frames are
        // 0, 4 and 2.
        for (int i = 0; i < kShotChoices; ++i)
          centreIcons_.CopyFrameTo(U(i + (i == hoveredShotItem_ ? 3 : 0)), frame, 32, 16, 0, 0, kCentreX, y + U(kRowHeight * i));
        r += kShotChoices - 1;
        break;
      case kRowPattern:
        if (dragState_ != kDragPatternPopup) {
          patterns_.CopyFrameTo(orders_.firingPattern(), frame, 32, 16, 0, 0, kCentreX, y);
          break;
        }
        // The same scheme with four choices: the hovered one is 4 frames further on.
        for (int i = 0; i < kPatternChoices; ++i)
          patterns_.CopyFrameTo(U(i + (i == hoveredPatternItem_ ? 4 : 0)), frame, 32, 16, 0, 0, kCentreX, y + U(kRowHeight * i));
        r += kPatternChoices - 1;
        break;
      case kRowCaptain:
        largeIcons_.CopyFrameTo(0, frame, 32, 32, 0, 0, kCentreX, y);
        ++r;
        break;
      default: break;
    }
  }
}

// Mended: the closed button always read ball, so chain or grape seemed not to take; it shows
// what the first selected side gun loads, ball when none is selected.
uint32_t CShipControlWnd::SelectedShotType(const CMobileShip* guns) const {
  const GunSelection& selection = orders_.PanelSelection();
  // The lowest selected cell that holds a gun decides, so deck 0 comes before deck 2, and port
  // before starboard within a row. Centre guns are not asked.
  for (int cell = 0; cell < kCentreCell; ++cell) {
    if (selection.selected[static_cast<size_t>(cell)] == 0) continue;
    const uint16_t slot = CShipControlState::SlotOfSideCell(static_cast<uint8_t>(cell));
    // A selected cell may have no gun slot behind it, and it must not reach GunAt.
    if (slot == CShipControlState::kNoSlot) continue;
    const CProjectileLauncher* gun = GunAt(guns, slot);
    if (gun == nullptr) continue;
    const int shot = gun->GetSelectedShotType();
    return shot >= 0 && shot < kShotChoices ? static_cast<uint32_t>(shot) : 0;
  }
  return 0;
}

// Debugging aids: down the mast's left edge a red bar of the sail setting, down its right edge a
// yellow bar of the speed (the tip's share of the top speed); both 48 pixels at full.
void CShipControlWnd::DrawMastDebugLines(CDib& frame, const CMobileWithSails& ship, int y) const {
  DebugLine(frame, kCentreX, y, 0, BarLength(ship.GetSails().GetSailSetting(), kMastHeight), kRed);
  const KinematicsRecord* k = ship.GetKinematics();
  // The length of the velocity in the plane, ignoring the vertical part. Without kinematics the
  // bar is empty.
  const double v = k != nullptr ? std::sqrt(k->velocity.x * k->velocity.x + k->velocity.y * k->velocity.y) : 0.0;
  DebugLine(frame, kCentreX + kCentreWidth - 1, y, 0, BarLength(v, kMastHeight), kYellow);
}

// A green line across the wheel row from its centre toward the rudder's side, a pixel per three
// degrees (16 at the full 48).
void CShipControlWnd::DrawWheelDebugLine(CDib& frame, const CMobileWithSails& ship, int y) const {
  const CRudder* rudder = ship.GetRudder();
  if (rudder == nullptr) return;
  const int angle = std::clamp<int>(rudder->GetRoundedAngle(), -CRudder::kMostDegrees, CRudder::kMostDegrees);
  // The division drops the remainder toward zero, so an angle of 2 degrees either way draws no
  // line.
  DebugLine(frame, kCentreX + kCentreWidth / 2, y + kRowHeight / 2, angle / 3, 0, kGreen);
}

// Draws the wheel and moves its rise or fall on by 3 pixels a call. The drag state sets the
// direction, and this method itself ends the movement by changing the state.
void CShipControlWnd::DrawBigWheel(CDib& frame) {
  int visible = kBigWheelHeight;
  switch (dragState_) {
    case kDragWheelGrab:
      // A rise from 0 starts with 3 visible pixels. A wheel grabbed while still sinking goes on
      // from its present height.
      bigWheelHeight_ = static_cast<int16_t>(std::max<int>(bigWheelHeight_, 3));
      visible = bigWheelHeight_;
      bigWheelHeight_ = static_cast<int16_t>(bigWheelHeight_ + 3);
      if (bigWheelHeight_ >= kBigWheelHeight) dragState_ = kDragWheelHeld;
      break;
    case kDragWheelHeld: break;
    case kDragBand:
    case kDragSail:
    case kDragWheelLetGo:
    case kDragShotPopup:
    case kDragPatternPopup:
    case kDragDone:
      visible = bigWheelHeight_;
      bigWheelHeight_ = static_cast<int16_t>(bigWheelHeight_ - 3);
      if (bigWheelHeight_ < 1) {
        // Band and sail drags may be under way while the wheel sinks, so their states are kept
        // when it has gone.
        if (dragState_ != kDragBand && dragState_ != kDragSail) dragState_ = kDragDone;
        bigWheelShown_ = 0;
      }
      break;
    default: break;
  }
  // The height moves in steps of 3 and can go past either end, so it is limited before it is used
  // as a picture height.
  visible = std::clamp(visible, 0, kBigWheelHeight);
  if (visible > 0)
    bigWheel_.CopyFrameTo(orders_.GetWheelFrame(), frame, 128, U(visible), 0, 0, 0, U(kShipPanelRect.bottom - visible));
}

// --- Hover tips ----------------------------------------------------------------------------------

namespace {

std::string GunText(const CProjectileLauncher& gun, const char* name) {
  // Sizes 0 to 3 give 12, 18, 24 and 30, and the 30 is turned into 32. This has to come before the
  // doubling below, so that a carronade of size 3 reads 64 and not 60.
  int pounds = (gun.GetSize() + 2) * 6;
  if (pounds == 30) pounds = 32;
  if (name[3] == 'r') pounds *= 2;  // only "Carronade"
  const int shot = gun.GetSelectedShotType();
  const char* shotName = shot == 1 ? "Grape" : shot == 2 ? "Chain" : "Ball";
  char buffer[96];
  // Upgrade level 0 prints E, and each level moves one letter back, so level 4 prints A.
  std::snprintf(buffer, sizeof buffer, "%dlb %s (%s) - Level %c", pounds, name, shotName, 'E' - gun.GetUpgradeLevel());
  return buffer;
}

}  // namespace

// Finds the text for the cell under the mouse and sizes a box for it. It returns false and leaves
// the tip unchanged when there is nothing to say.
bool CShipControlWnd::BuildToolTip(plat::Point screen, HudToolTip& tip) const {
  const auto* ship = dynamic_cast<const CMobileShip*>(orders_.FollowedShip());
  if (ship == nullptr) return false;
  const int x = screen.x;
  const int y = screen.y;
  const uint8_t cell = orders_.HitTestSlot(client_, {x, y - kTop});
  std::string text;
  // Outside 47..80 the mouse is over the side columns, where the class record tells headers from
  // gun places. Inside, the kind of the rig row decides.
  if (x < 47 || x > 80) {
    const ShipClassRecord& record = GetShipClassRecord(static_cast<int32_t>(classCode_));
    const GunPlace& place = record.places[static_cast<size_t>(cell / 2)];
    if (place.kind == kGunPlaceHeader) {
      text = (cell & 1) != 0 ? "Toggle All Starboard Guns" : "Toggle All Port Guns";
    } else if (place.kind == kGunPlaceGun) {
      if (const CProjectileLauncher* gun = ship->GetGuns().GetGun(CShipControlState::SlotOfSideCell(cell)))
        text = GunText(*gun, "Cannon");
    }
  } else {
    // Centre cells come in pairs, so the half is the row, and the lowest bit of the cell picks the
    // left or right gun.
    const int row = (cell - kCentreCell) / 2;
    char buffer[96];
    switch (RowKind(layout_, row)) {
      case kRowCarronade:
      case kRowForeChaser:
      case kRowAftChaser: {
        const uint8_t kind = RowKind(layout_, row);
        const int slot = CentreSlot(layout_, row);
        const CProjectileLauncher* gun = slot < 0 ? nullptr : ship->GetGuns().GetGun(slot + (cell & 1));
        if (gun != nullptr)
          text = GunText(*gun, kind == kRowCarronade ? "Carronade" : kind == kRowForeChaser ? "Fore Chaser" : "Aft Chaser");
        break;
      }
      case kRowAim:
        if (ship->GetGrapplingTurret() != nullptr) text = "Grappling Turret (Grappling Hook)";
        break;
      case kRowFiller: {
        const CMastSail& sails = ship->GetSails();
        // A ship with no sails counts as being in full condition, which gives 0% damage.
        const double condition = sails.GetSailCount() == 0 ? 1.0 : sails.GetMeanCondition();
        std::snprintf(buffer, sizeof buffer, "Sails rotated %d degrees, %u%% Damaged",
                      static_cast<int>(std::floor(sails.GetTrimAngle() + 0.5)),
                      static_cast<unsigned>(std::floor(100.5 - 100.0 * condition)));
        text = buffer;
        break;
      }
      case kRowLaunch:
        text = std::string("Launch is ") + (game_.GetTrackedSailingShip() != nullptr ? "away trading" : "waiting orders");
        break;
      case kRowMast: {
        const KinematicsRecord* k = ship->GetKinematics();
        const double v = k != nullptr ? std::sqrt(k->velocity.x * k->velocity.x + k->velocity.y * k->velocity.y) : 0.0;
        std::snprintf(buffer, sizeof buffer, "Sail %u%% furled, %u%% Max speed",
                      static_cast<unsigned>(std::floor(100.0 * ship->GetSails().GetSailSetting() + 0.5)),
                      static_cast<unsigned>(std::floor(100.0 * v + 0.5)));
        text = buffer;
        break;
      }
      case kRowWheel:
        if (const CRudder* rudder = ship->GetRudder()) {
          std::snprintf(buffer, sizeof buffer, "Rudder is %d degrees over", rudder->GetRoundedAngle());
          text = buffer;
        }
        break;
      case kRowShotType: text = "Change selected guns shot type"; break;
      case kRowPattern: text = "Change shot pattern"; break;
      case kRowCaptain: text = "Captain's Menu - Talk with officers"; break;
      default: break;
    }
  }
  if (text.empty()) return false;
  const int n = static_cast<int>(text.size());
  // An estimate at about 20 characters a line, 5 pixels a character and 12 a line. The 19 letters
  // of "Change shot pattern" give one line, a box 99 wide and 12 high whose bottom edge is at the
  // mouse.
  const int lines = n / 20 + 1;
  tip.text = text;
  tip.rect = {x, y - 12 * lines, x + 5 * n / lines + 4, y};
  return true;
}
