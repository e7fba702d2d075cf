// The ship control panel below the radar: the gun decks, helm, sails and fire control.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "graphics/ImagelistDib.h"
#include "platform/Geometry.h"
#include "platform/Window.h"
#include "windows/ShipControlOrders.h"

class CDib;
class CGame;
class CMobileObject;
class CMobileShip;
class CMobileWithSails;
class CProjectileLauncher;
struct HudToolTip;

namespace shippanel {

// The panel's place on the play screen; drawing uses screen coordinates, the mouse client ones.
inline constexpr plat::Rect kShipPanelRect{0, 128, 128, 480};
inline constexpr int kRowHeight = 16;
inline constexpr int kCentreX = 48;
inline constexpr int kCentreWidth = 32;
inline constexpr int kGunWidth = 24;
inline constexpr int kBigWheelHeight = 48;
inline constexpr int kMastHeight = 48;
inline constexpr int kGunPicturesPerList = 48;
inline constexpr int kGunLists = 32;
inline constexpr int kDamageLevels = 4;

// The panel's row kinds, in its own numbers (the rig layouts' places read through
// PanelRowKindOf).
enum RowKind : uint8_t {
  kRowCarronade = 0,
  kRowForeChaser = 1,
  kRowAftChaser = 2,
  kRowAim = 3,
  kRowFiller = 4,
  kRowLaunch = 5,
  kRowMast = 6,
  kRowWheel = 7,
  kRowShotType = 8,
  kRowPattern = 9,
  kRowCaptain = 10,
  kRowEmpty = 255,
};

// A deck's two columns: port and starboard x, the top offset and the drawn width.
struct DeckColumn {
  int portX = 0;
  int starboardX = 0;
  int top = 0;
  int width = 0;
};
// The columns of deck 0..2 on a ship of 1..3 decks.
DeckColumn ColumnOf(int deck, int deckCount);
// The row kind of centre row 0..21 of layout 0..22.
uint8_t RowKind(uint32_t layout, int row);
// The first centre row of a kind, -1 when the layout has none.
int FirstRowOf(uint32_t layout, uint8_t kind);
// The damage level 0..3 of a hull section's integrity.
int DamageLevelOf(double integrity);
// The hull section of a side cell's row (0..7), -1 for the header row.
int SectionOfRow(int row, bool starboard);

}  // namespace shippanel

class CShipControlWnd : public plat::Window {
 public:
  enum DragState : uint32_t {
    kDragNone = 0,
    kDragBand = 1,
    kDragSail = 2,
    kDragWheelGrab = 3,
    kDragWheelHeld = 4,
    kDragWheelLetGo = 5,
    kDragShotPopup = 6,
    kDragPatternPopup = 7,
    kDragDone = 8,
  };

  explicit CShipControlWnd(CGame& game);
  // Lets go of the mouse and the cursor.
  ~CShipControlWnd() override;

  // Creates the panel under the parent at its place and resets the selections.
  bool CreatePanel(plat::Window* parent);
  // Loads every picture for the ship's nation and class and prepares its variants.
  void SetUpShip(int32_t nation, int32_t classCode, const std::array<uint8_t, 3>& colourBgr);
  // Paints the panel into the frame image and, given the mouse point in frame coordinates,
  // fills an unclaimed tip.
  void Draw(CDib& frame, const plat::Point* mouse, HudToolTip& tip);
  // The shown furl level 0 and the ship's rudder; a held wheel is let go.
  void SyncWithShip();
  // The gun cells show their shot types for 16 frames.
  void FlashShotType();
  void ToggleShowShotType() { showShotType_ = showShotType_ != 0 ? 0 : 1; }
  // Ends a grab or hold of the wheel (the big wheel slides down); false when none was held.
  bool EndWheelHold();
  // The wheel key: a held wheel is let go, else grabbed.
  void ToggleWheel();
  // Ends any drag: the capture and the cursor clip are released.
  void CancelDrag();

  CShipPanelOrders& Orders() { return orders_; }
  const CShipPanelOrders& Orders() const { return orders_; }
  bool IsSetUp() const { return setUp_ != 0; }
  uint32_t layout() const { return layout_; }
  int decks() const { return decksMinusOne_ + 1; }
  uint32_t dragState() const { return dragState_; }
  bool showShotType() const { return showShotType_ != 0; }
  bool bigWheelShown() const { return bigWheelShown_ != 0; }
  int bigWheelHeight() const { return bigWheelHeight_; }
  int hoveredShotItem() const { return hoveredShotItem_; }
  int hoveredPatternItem() const { return hoveredPatternItem_; }
  const std::array<uint8_t, 3>& panelColour() const { return colour_; }
  // The frames each list holds, for the set-up's checks.
  const CImagelistDib& GunList(int list) const { return guns_[static_cast<size_t>(list)]; }
  const CImagelistDib& DeckEnds(int piece, int level) const {
    return deckEnds_[static_cast<size_t>(piece)][static_cast<size_t>(level)];
  }
  const CImagelistDib& LargeIcons() const { return largeIcons_; }
  const CImagelistDib& CentreIcons() const { return centreIcons_; }
  const CImagelistDib& SailMast() const { return sailMast_; }

  // Deck-end pieces: the bottoms of decks 1 and 2, then the tops of decks 0, 1, 2.
  enum DeckPiece { kBottomDeck1 = 0, kBottomDeck2 = 1, kTopDeck0 = 2, kTopDeck1 = 3, kTopDeck2 = 4, kDeckPieces = 5 };

 protected:
  const plat::MessageMap* messageMap() const override;

 private:
  friend struct ShipControlMessageMap;

  // --- Set-up (pictures) -----------------------------------------------------------------------
  void LoadIconImages();
  void LoadGunImages();
  void LoadPatternImages();
  void LoadBigWheelImages();
  void LoadDeckImages();
  // A picture loaded, its damage colours and tints made, appended to the lists of a gun size.
  void AddGunFrame(CDib& picture, int size);
  // Appends a loaded picture to a list, nation-tinted; an empty frame when it did not load.
  void AddTinted(CImagelistDib& list, CDib& picture, bool tint);
  bool LoadPicture(CDib& picture, const std::string& path, uint32_t w, uint32_t h) const;
  std::string Path(const std::string& piece) const;

  // --- Painting ------------------------------------------------------------------------------
  void Paint(CDib& frame, CMobileObject& ship);
  void DrawDeckEnds(CDib& frame, const std::array<int, 8>& levels);
  // The shot type the closed shot-type button shows (a centre-icon frame 0..2).
  uint32_t SelectedShotType(const CMobileShip* guns) const;
  void DrawCentreColumn(CDib& frame, const CMobileShip* guns, const CMobileWithSails* sails);
  void DrawGunColumns(CDib& frame, const CMobileShip* guns, const CMobileWithSails& sails,
                      const std::array<int, 8>& levels);
  void DrawSideGun(CDib& frame, const CProjectileLauncher& gun, int cell, int tint, int level, bool halfWidth,
                   bool starboard, int x, int y);
  void DrawCentreGun(CDib& frame, const CProjectileLauncher& gun, int cell, int kindBase, int x, int y);
  void DrawBigWheel(CDib& frame);
  // With the game's "Debug Info" flag: the sail setting, speed and rudder as lines.
  void DrawMastDebugLines(CDib& frame, const CMobileWithSails& ship, int y) const;
  void DrawWheelDebugLine(CDib& frame, const CMobileWithSails& ship, int y) const;
  bool BuildToolTip(plat::Point screen, HudToolTip& tip) const;

  // --- Mouse -------------------------------------------------------------------------------------
  intptr_t OnLButtonDown(uint32_t w, uint32_t l);
  intptr_t OnLButtonUp(uint32_t w, uint32_t l);
  intptr_t OnMouseMove(uint32_t w, uint32_t l);
  intptr_t OnRButtonDown(uint32_t w, uint32_t l);
  intptr_t OnFocusLost(uint32_t id, uint32_t w, uint32_t l);
  void HandleClick(plat::Point p);
  void SetDragState(uint32_t state, int row);
  void TrackPopupHover(plat::Point p);
  void StartMastDrag(plat::Point p);
  void GrabWheel();
  void CaptureAndClip(const plat::Rect& client);
  void ReleaseCaptureAndClip();
  bool ClickAllowed() const;

  CGame& game_;
  uint32_t bigWheelShown_ = 0;
  plat::Rect client_{0, 0, 128, 352};
  CShipPanelOrders orders_;
  uint8_t setUp_ = 0;
  uint32_t layout_ = 0;
  uint32_t classCode_ = 0;
  int16_t decksMinusOne_ = -1;
  int32_t nation_ = 0;
  std::array<CImagelistDib, 3> meters_;
  std::array<CImagelistDib, shippanel::kGunLists> guns_;
  CImagelistDib centreGuns_;
  std::array<CImagelistDib, 2> shotOverlays_;
  CImagelistDib patterns_;
  CImagelistDib centreIcons_;
  CImagelistDib largeIcons_;
  CImagelistDib sailMast_;
  CImagelistDib bigWheel_;
  std::array<std::array<CImagelistDib, shippanel::kDamageLevels>, kDeckPieces> deckEnds_;
  std::array<uint8_t, 3> colour_{128, 64, 48};  // blue, green, red
  uint32_t dragState_ = kDragNone;
  uint8_t showShotType_ = 0;
  uint8_t hoveredCell_ = 0;
  int32_t hoveredShotItem_ = 4;
  int32_t hoveredPatternItem_ = 4;
  int16_t bigWheelHeight_ = 0;
  int16_t flashCountdown_ = 0;
  uint16_t frameCounter_ = 0;
  std::array<uint8_t, 126> fireAnimation_{};
  bool captured_ = false;
  bool clipped_ = false;
};
