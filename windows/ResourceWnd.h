// The resource and command panel below the radar: the captain's menu, the officer pages and the
// information, chart and options pages, one page at a time.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "graphics/Dib.h"
#include "graphics/ImagelistDib.h"
#include "platform/Font.h"
#include "platform/Geometry.h"
#include "platform/Window.h"
#include "windows/PlayScreenLayout.h"

class CGame;
class CHighSeaWnd;
class CMobileObject;
class CMobileWithSails;
class CPort;
class CProjectileLaunchers;
class CWorldWnd;
struct HudToolTip;

namespace resource {

// The panel's place on the play screen, below the radar; its rows are 16 pixels from its top.
inline constexpr plat::Rect kPanelRect{RadarRect.left, RadarRect.bottom, RadarRect.right, SeaViewRect.bottom};
inline constexpr int kRowHeight = 16;
inline constexpr int kRows = 22;
// Pages 0 (closed) to 12.
enum Page : int32_t {
  kClosed = 0,
  kCaptainsMenu = 1,
  kProvisions = 2,
  kCrewCondition = 3,
  kGunnery = 4,
  kSailing = 5,
  kRepair = 6,
  kMarines = 7,
  kPay = 8,
  kShipInfo = 9,
  kPortInfo = 10,
  kChartMenu = 11,
  kOptions = 12,
};
inline constexpr int32_t kPages = 13;
// Row backgrounds of the drawing primitives.
enum RowStyle : int32_t { kNormal = 0, kLit = 1, kDown = 2, kNoBackground = 3 };

// The officers, in the order of their titles (and of their remark topics).
inline constexpr int kOfficers = 8;
// A cell of the captain's menu (cell = 2 x cell row + cell column): its officer, the page it
// opens.
struct MenuCell {
  uint8_t officer;
  int32_t page;
};
inline constexpr std::array<MenuCell, kOfficers> kMenuCells = {
    {{0, kCrewCondition}, {2, kRepair}, {3, kSailing}, {6, kPay}, {4, kMarines}, {5, kGunnery}, {1, kProvisions},
     {7, kProvisions}}};

// The label tables, indexed by the level they name.
extern const std::array<const char*, 8> kOfficerTitles;
extern const std::array<const char*, 5> kQualityNames;
extern const std::array<const char*, 5> kSailorRatingNames;
extern const std::array<const char*, 5> kMarineArmsNames;
extern const std::array<const char*, 5> kShipLevelNames;
extern const std::array<const char*, 5> kAbilityNames;
extern const std::array<const char*, 2> kProvisionsTabs;
extern const std::array<const char*, 3> kSailTypeNames;
extern const std::array<const char*, 4> kRepairPriorityNames;
extern const std::array<const char*, 4> kDisciplineTabs;
extern const std::array<const char*, 4> kPunishmentNames;
extern const std::array<const char*, 4> kPatrolNames;
extern const std::array<const char*, 5> kDutyHoursNames;
extern const std::array<const char*, 4> kStartingNames;
extern const std::array<const char*, 2> kPayTabs;
extern const std::array<const char*, 5> kWagesNames;
extern const std::array<const char*, 4> kPrizeMoneyNames;
extern const std::array<const char*, 10> kGunUpgradeNames;

// The panel's text colour and its two shadows (red 1, black 0).
inline constexpr plat::ColorRef kTextColour = plat::rgb(230, 220, 50);
inline constexpr plat::ColorRef kShadowColours[2] = {plat::rgb(0, 0, 0), plat::rgb(180, 40, 25)};

// The sail figure of the sailing and ship pages: 0 without a sailing ship.
int SailIntegrity(const CMobileWithSails* ship);

// The frames the ship page shows for its three buttons and the port page for its two; a lit
// frame is the normal one + 1, frame 0 of the ship buttons is a dead button.
struct ShipButtonFrames {
  uint32_t large = 0;
  uint32_t firstSmall = 0;
  uint32_t secondSmall = 0;
  friend bool operator==(const ShipButtonFrames&, const ShipButtonFrames&) = default;
};
struct PortButtonFrames {
  uint32_t assault = 0;
  uint32_t trade = 0;
  friend bool operator==(const PortButtonFrames&, const PortButtonFrames&) = default;
};

}  // namespace resource

class CResourceWnd : public plat::Window {
 public:
  explicit CResourceWnd(CGame& game);
  ~CResourceWnd() override;

  // The sea view whose officer icons follow the open page; borrowed, may be null.
  void SetSeaView(CHighSeaWnd* seaView) { seaView_ = seaView; }
  // The chart window whose switches the chart menu sets; borrowed, may be null.
  void SetChart(CWorldWnd* chart) { chart_ = chart; }
  // Creates the panel under the parent at its place; hidden until the game shows it.
  bool CreatePanel(plat::Window* parent);
  // The page switch: the open page asked for again closes the panel, and a closed panel
  // returns the game to the sea view.
  void SetPage(int32_t page);
  // Draws the back band and the current page; the mouse point (screen coordinates) only when
  // the mouse is over the panel.
  void Draw(CDib& frame, const plat::Point* mouse, HudToolTip* tip);
  // The information pages of a ship (by mobile id) and a port.
  void ShowShipInfo(uint16_t mobileId);
  void ShowPortInfo(const CPort* port);
  // One remark of an officer's topic on the status line; false when there is nothing to read
  // (no mobiles, no mission, a campaign without a file, or the file missing).
  bool SayOfficerText(uint8_t topic);
  // A click at a point of the panel's own coordinates, as the mouse gives it.
  void ClickAt(plat::Point p);

  int32_t page() const { return page_; }
  int32_t previousPage() const { return previousPage_; }
  uint8_t upgradesView() const { return upgradesView_; }
  uint8_t payView() const { return payView_; }
  uint8_t disciplineView() const { return disciplineView_; }
  uint8_t provisionsView() const { return provisionsView_; }
  uint16_t infoShipId() const { return infoShipId_; }
  const CPort* infoPort() const { return infoPort_; }
  // The ship and port pages' buttons as they are drawn now, and the lit flags the mouse set.
  resource::ShipButtonFrames ShipInfoButtons() const;
  resource::PortButtonFrames PortInfoButtons() const;
  bool shipButtonLit(int button) const { return shipButtonLit_[static_cast<size_t>(button)] != 0; }
  bool portButtonLit(int button) const { return portButtonLit_[static_cast<size_t>(button)] != 0; }
  // The picture files of the ship and port pages.
  std::string ShipPicturePath(const CMobileObject& ship) const;
  std::string PortPicturePath(const CPort& port) const;
  // Page 11: 0 the chart menu, 1 the port filters, 2 the briefing.
  uint32_t chartSubPage() const { return chartSubPage_; }
  bool HasBriefingPicture() const { return briefingPicture_ != nullptr && briefingPicture_->bits() != nullptr; }

 protected:
  const plat::MessageMap* messageMap() const override;

 private:
  friend struct ResourceMessageMap;

  intptr_t OnLButtonDown(uint32_t flags, uint32_t point);
  intptr_t OnMouseMove(uint32_t flags, uint32_t point);

  // --- Pictures -------------------------------------------------------------------------------
  void LoadImages();
  std::string MenuPath(const std::string& name) const;

  // --- Drawing primitives (y is the top of a row on the play screen) -----------------------------
  static int RowTop(int row) { return resource::kPanelRect.top + resource::kRowHeight * row; }
  void DrawPanelText(CDib& frame, const std::string& text, int y, uint32_t format, int shadow);
  void DrawButtonRow(CDib& frame, int row, const std::string& text, int style, uint32_t format);
  void DrawValueRow(CDib& frame, int row, const std::string& label, const std::string& value, int style);
  void DrawNumberRow(CDib& frame, int row, const std::string& label, int number, int style);
  void DrawSelectorRows(CDib& frame, int firstRow, const char* const* labels, int count, int selected);
  void DrawOptionBlock(CDib& frame, int firstRow, const std::array<const char*, 5>& labels, int selected);
  void DrawBlankRows(CDib& frame, int firstRow, int lastRow);
  void DrawPortrait(CDib& frame, int portrait, int y);

  // --- The captain's menu and the officer pages (ResourcePages.cpp) ---------------------------
  void DrawCaptainsMenu(CDib& frame, const plat::Point* mouse, HudToolTip* tip);
  void DrawGunUpgradeRows(CDib& frame, const CProjectileLaunchers& launchers, int& row, int style);
  void DrawOfficerPage(CDib& frame);
  void DrawProvisionsPage(CDib& frame);
  void DrawCrewConditionPage(CDib& frame);
  void DrawGunneryPage(CDib& frame);
  void DrawHullAndSailsPage(CDib& frame);
  void DrawMarinesPage(CDib& frame);
  void DrawPayPage(CDib& frame);
  void ClickCaptainsMenu(int row, int x);
  void ClickOfficerPage(int row);
  // A standing order for the player's ship as a game message; nothing without its orders record.
  void SendCrewOrder(uint8_t order, int level);
  void ViewCargo();
  void AbandonShip();

  // --- The ship and port information pages (ResourceInfoPages.cpp) -------------------------------
  void LoadInfoPageImages();
  void DrawShipInfoPage(CDib& frame);
  void DrawPortInfoPage(CDib& frame);
  void ClickShipInfoPage();
  void OnShipInfoButton(bool friendly, CMobileWithSails& player, CMobileObject& mobile);
  void ClickPortInfoPage();
  void LightInfoPageButtons(int y);
  // The port of page 10 while the land still holds it; null once it is gone.
  CPort* LivePort() const;

  // --- The chart menu and the options pages (ResourceOptionPages.cpp) -------------------------
  void LoadOptionPageImages();
  void DrawChartMenuPage(CDib& frame);
  void DrawPortFilterRows(CDib& frame);
  void DrawBriefingPage(CDib& frame);
  void DrawOptionsPage(CDib& frame);
  // The n bars of a volume row at y, green to red.
  void DrawVolumeBars(CDib& frame, int y, int n);
  void ClickChartMenuPage(int row);
  void ClickPortFilterRow(int row);
  void ClickOptionsPage(int row, int x);
  void OpenBriefing();

  CGame& game_;
  CHighSeaWnd* seaView_ = nullptr;
  int32_t page_ = resource::kClosed;
  int32_t previousPage_ = resource::kClosed;
  uint8_t upgradesView_ = 0;
  uint8_t payView_ = 0;
  uint8_t disciplineView_ = 0;
  uint8_t provisionsView_ = 0;
  plat::Font font_;
  uint16_t infoShipId_ = 0xFFFF;
  uint8_t portPageCounter_ = 0;
  const CPort* infoPort_ = nullptr;
  std::array<CDib, resource::kOfficers> portraits_;
  std::array<CDib, resource::kOfficers> icons_;
  std::array<CDib, resource::kOfficers> litIcons_;
  CDib rowDown_, rowNormal_, rowLit_;
  CDib optionBlock_;
  CDib radioOn_, radioOff_;
  CDib cellNormal_, cellLit_;
  CDib sailBand_, sailBandLit_;
  CDib officerBand_, officerBandLit_;
  CDib blankPicture_;
  // The ship and port pages' pictures and buttons.
  std::unique_ptr<CDib> portPicture_;
  std::unique_ptr<CDib> shipPicture_;
  CDib portLabel_;
  CDib statisticsStrip_;
  CImagelistDib portButtons_;
  CImagelistDib largeShipButton_;
  CImagelistDib smallShipButtons_;
  std::array<uint8_t, 2> portButtonLit_{};
  std::array<uint8_t, 3> shipButtonLit_{};

  // --- The chart menu and the options pages ---------------------------------------------------
  CWorldWnd* chart_ = nullptr;
  uint32_t chartSubPage_ = 0;
  std::unique_ptr<CDib> briefingPicture_;
  CDib optionsTitle_;
  CImagelistDib chartMenuButtons_, chartMenuPlainButtons_;
  CImagelistDib volumeRowBackgrounds_;
  CImagelistDib optionButtons_, optionButtonsDown_;
};
