// The resource and command panel: its pictures, the page switch, the rows every page draws with,
// the back band, and the officers' remarks.
#include "windows/ResourceWnd.h"

#include <cstdio>

#include "base/Baggage.h"
#include "core/Game.h"
#include "core/GameUi.h"
#include "core/HudToolTip.h"
#include "core/Mission.h"
#include "platform/Messages.h"
#include "platform/System.h"
#include "windows/HighSeaWnd.h"
#include "windows/OfficerRemarks.h"
#include "sim/SimHost.h"

namespace resource {

// Keeps one page of a 128-pixel-wide panel open at a time and routes drawing and clicks to it.
// SetPage moves page_ and previousPage_ together; Draw picks the back band from previousPage_ and
// the page painter from page_, while ClickAt turns a point into a 16-pixel row and hands it to the
// band or to the open page. The row helpers share one font and the pictures loaded in the
// constructor, and paint into the caller's frame, so they need a frame already selected into its
// memory DC. The remark reader stands apart and touches no page state.
const std::array<const char*, 8> kOfficerTitles = {"1st Lt.", "Purser", "Master", "Boatswain",
                                                   "Marine",  "Gunner", "Clerk",  "Cook"};
const std::array<const char*, 5> kQualityNames = {"Poor", "Fair", "Normal", "Good", "Superior"};
const std::array<const char*, 5> kSailorRatingNames = {"[E] Landlubbers", "[D] Seamen", "[C] Able Seamen",
                                                       "[B] Expert Seamen", "[A] Superior"};
const std::array<const char*, 5> kMarineArmsNames = {"[E] Clubs", "[D] Swords", "[C] Pistols", "[B] Muskets",
                                                     "[A] Grenades"};
const std::array<const char*, 5> kShipLevelNames = {"[E] Rat-Infested", "[D] Spartan", "[C] Utilitarian",
                                                    "[B] Luxurious", "[A] Princely"};
const std::array<const char*, 5> kAbilityNames = {"[E] Untrained", "[D] Unskilled", "[C] Adequate", "[B] Skilled",
                                                  "[A] Expert"};
const std::array<const char*, 2> kProvisionsTabs = {"Crew luxuries", "Rations"};
const std::array<const char*, 3> kSailTypeNames = {"Light", "Normal", "Heavy"};
const std::array<const char*, 4> kRepairPriorityNames = {"All", "Guns", "Sails + Rigging", "Hull"};
const std::array<const char*, 4> kDisciplineTabs = {"Discipline", "Patrol / Guard", "Duty Assignment", "Starting"};
const std::array<const char*, 4> kPunishmentNames = {"Extra Duty", "Lashed to the mast", "Whipping", "Walk the plank"};
const std::array<const char*, 4> kPatrolNames = {"Infrequent", "Regular", "Frequent", "Continous"};
const std::array<const char*, 5> kDutyHoursNames = {"6 hours", "8 hours", "12 hours", "16 hours", "20 hours"};
const std::array<const char*, 4> kStartingNames = {"Rare", "Regular", "Often", "Constant"};
const std::array<const char*, 2> kPayTabs = {"Wages", "Prize Money"};
const std::array<const char*, 5> kWagesNames = {"Slave", "Low", "Normal", "High", "Princely"};
const std::array<const char*, 4> kPrizeMoneyNames = {"Miserly", "Fair", "Generous", "All"};
const std::array<const char*, 10> kGunUpgradeNames = {
    "Improved Powder", "32lb Cannons",    "24lb Cannons",     "18lb Cannons",     "12lb Cannons",
    "64lb Carronades", "23lb Carronades", "24lb Chaser guns", "18lb Chaser guns", "12lb Chaser guns"};

}  // namespace resource

using namespace resource;

namespace {

constexpr int kWidth = 128;
// Four rows of 16 pixels, so the band picture also lies under row 0 until the page draws there.
constexpr int kBandHeight = 64;
// The back band is panel rows 1 to 3; row 0 belongs to the page.
constexpr int kFirstBandRow = 1;
constexpr int kLastBandRow = 3;
// The sea view's officer icons 1..5 open pages 4..8.
constexpr int32_t kFirstIconPage = kGunnery;
constexpr uint8_t kIconFlashes = 3;

}  // namespace

// Binds the two mouse messages to private handlers, which is why the class names this struct a
// friend.
struct ResourceMessageMap {
  static constexpr plat::MessageMapEntry kEntries[] = {
      plat::on<&CResourceWnd::OnLButtonDown>(plat::msg::LButtonDown),
      plat::on<&CResourceWnd::OnMouseMove>(plat::msg::MouseMove),
  };
  static constexpr plat::MessageMap kMap{nullptr, kEntries};
};

const plat::MessageMap* CResourceWnd::messageMap() const { return &ResourceMessageMap::kMap; }

// Pictures and font are ready before any window exists; CreatePanel is a separate, later step.
CResourceWnd::CResourceWnd(CGame& game) : game_(game) {
  LoadImages();
  // The cast drops the fraction: a scale of 1.0 asks for 80, and 1.26 gives 100.8 and asks for
  // 100.
  font_ = plat::Font::createPointFont(static_cast<int32_t>(game_.settings.fontScale * 80), "Arial");
}

// The window has to go here, while the members and this class's messageMap override still exist;
// in the base destructor virtual calls no longer reach this class.
CResourceWnd::~CResourceWnd() { destroyWindow(); }

bool CResourceWnd::CreatePanel(plat::Window* parent) { return create(parent, kPanelRect, plat::style::Child, {}, 0); }

// The data folder is joined as it stands, so it must already end in a separator.
std::string CResourceWnd::MenuPath(const std::string& name) const { return game_.DataFolder() + "GameMenus\\" + name; }

// The side is read once per call, so the session's side must be set before the panel is built; a
// later change of side does not alter the faces by itself.
void CResourceWnd::LoadImages() {
  // The officers of the Darn side have their own faces.
  const char* prefix = game_.session.side == 1 ? "Crew\\drn_" : "Crew\\ang_";
  // The same index fills all three arrays, so a face and its two icons stay matched. For side 1
  // and officer 3 the names are drn_3.BMP, drn_pn_3.BMP and drn_pl_3.BMP.
  for (int i = 0; i < kOfficers; ++i) {
    char number[8];
    std::snprintf(number, sizeof number, "%i", i);
    const auto index = static_cast<size_t>(i);
    portraits_[index].LoadFromBaggage(MenuPath(std::string(prefix) + number + ".BMP"), false);
    icons_[index].LoadFromBaggage(MenuPath(std::string(prefix) + "pn_" + number + ".BMP"), false);
    litIcons_[index].LoadFromBaggage(MenuPath(std::string(prefix) + "pl_" + number + ".BMP"), false);
  }
  const std::pair<CDib*, const char*> named[] = {
      {&rowDown_, "BRes_1D"},      {&rowNormal_, "BRes_1N"},     {&rowLit_, "BRes_1L"},
      {&optionBlock_, "BResOp_5"}, {&radioOn_, "CResGrid"},      {&radioOff_, "CResGrUn"},
      {&cellNormal_, "BRes_ON"},   {&cellLit_, "BRes_OL"},       {&sailBand_, "BR_SailN"},
      {&sailBandLit_, "BR_SailL"}, {&blankPicture_, "BResN_B4"}, {&officerBand_, "BR_OfficerN"},
      {&officerBandLit_, "BR_OfficerL"}};
  for (const auto& [picture, name] : named) picture->LoadFromBaggage(MenuPath(std::string(name) + ".BMP"), false);
  LoadInfoPageImages();
  LoadOptionPageImages();
}

// --- The page switch -------------------------------------------------------------------------

void CResourceWnd::SetPage(int32_t page) {
  // Only the repair page is open to a network game: the other orders are this peer's alone.
  if (game_.IsNetworkGame() && page >= kCaptainsMenu && page <= kPay) page = kRepair;
  // Compared after the network rule above, so in a network game a request for page 4 while repair
  // is open becomes 6, matches, and closes the panel.
  if (page == page_) page = kClosed;
  // Gunnery (4) gives icon 1 and flash slot 0; pay (8) gives icon 5 and slot 4. Icon numbers start
  // at 1 because 0 means none selected, which is what the other pages set.
  if (seaView_ != nullptr) {
    const bool icon = page >= kFirstIconPage && page <= kPay;
    seaView_->selectedIcon = icon ? static_cast<uint32_t>(page - kFirstIconPage + 1) : 0;
    if (icon) seaView_->iconFlash[seaView_->selectedIcon - 1] = kIconFlashes;
  }
  // Must run before page_ is overwritten, since it looks at the page being left. Only the
  // captain's menu and the options page are remembered: going from 1 to 6 stores 1, and going back
  // from 6 to 1 stores closed, so the way back is one step deep.
  previousPage_ = page_ == kCaptainsMenu || page_ == kOptions ? page_ : kClosed;
  page_ = page;
  if (page_ == kOptions) game_.Ui().shipPanel.ReleaseWheelHold();
  // Comes last, so the panel already reports itself closed when the game switches views.
  if (page_ == kClosed) game_.ShowSeaView();
}

// --- Drawing ----------------------------------------------------------------------------------

void CResourceWnd::Draw(CDib& frame, const plat::Point* mouse, HudToolTip* tip) {
  // The text goes through the frame's memory DC, so without a selected bitmap nothing can be
  // drawn. A frame selected here is left selected for the caller.
  if (!frame.isSelected() && !frame.SelectIntoMemoryDC()) return;
  bool bandLit = false;
  // The band's light uses the live cursor, not the mouse argument, which goes only to the
  // captain's menu. Both positions are screen coordinates, so taking off the window's corner gives
  // panel coordinates; without a window there is no corner to measure from and the band stays
  // unlit.
  if (const plat::System* system = plat::System::currentOrNull(); system != nullptr && exists()) {
    const plat::Rect r = screenRect();
    const plat::Point c = system->cursorPos();
    const int x = c.x - r.left;
    const int y = c.y - r.top;
    bandLit = x > 0 && x < kWidth && y > 0 && y < kBandHeight;
  }
  const CDib& band = previousPage_ != kClosed ? (bandLit ? officerBandLit_ : officerBand_)
                                              : (bandLit ? sailBandLit_ : sailBand_);
  // Drawn before the page, so that a page can paint over the band's top row.
  band.CopyTo(frame, kWidth, kBandHeight, 0, 0, 0, static_cast<uint32_t>(kPanelRect.top));
  plat::DeviceContext& dc = frame.memoryDC();
  // Text would otherwise fill its background and cover the row pictures. The old mode is kept and
  // put back at the end.
  const plat::BkMode mode = dc.setBkMode(plat::BkMode::Transparent);
  // The order of the tests matters: pages 0 and 1 are taken first, so the test up to kPay catches
  // just 2 to 8.
  if (page_ == kClosed) DrawPanelText(frame, "INVALID!", kPanelRect.top, plat::dt::Center, 1);
  else if (page_ == kCaptainsMenu) DrawCaptainsMenu(frame, mouse, tip);
  else if (page_ <= kPay) DrawOfficerPage(frame);
  else if (page_ == kShipInfo) DrawShipInfoPage(frame);
  else if (page_ == kPortInfo) DrawPortInfoPage(frame);
  else if (page_ == kChartMenu) DrawChartMenuPage(frame);
  else if (page_ == kOptions) DrawOptionsPage(frame);
  dc.setBkMode(mode);
}

// Draws the text twice, the shadow first, one pixel left and one down, so the bright text lies on
// top. For y = 100 the shadow starts at (1, 101) and the text at (2, 100). Any shadow value but 0
// picks the red one. The DC's font and colour are restored for the next caller.
void CResourceWnd::DrawPanelText(CDib& frame, const std::string& text, int y, uint32_t format, int shadow) {
  plat::DeviceContext& dc = frame.memoryDC();
  const plat::Font font = dc.selectFont(font_);
  const plat::ColorRef colour = dc.setTextColor(kShadowColours[shadow != 0 ? 1 : 0]);
  dc.drawText(text, plat::Rect{1, y + 1, 120, y + 15}, format);
  dc.setTextColor(kTextColour);
  dc.drawText(text, plat::Rect{2, y, 121, y + 14}, format);
  dc.setTextColor(colour);
  dc.selectFont(font);
}

void CResourceWnd::DrawButtonRow(CDib& frame, int row, const std::string& text, int style, uint32_t format) {
  const int y = RowTop(row);
  // A style outside the three pictures, such as kNoBackground, leaves what is already in the frame
  // and draws only the text.
  const CDib* back = style == kNormal ? &rowNormal_ : style == kLit ? &rowLit_ : style == kDown ? &rowDown_ : nullptr;
  if (back != nullptr) back->CopyTo(frame, kWidth, kRowHeight, 0, 0, 0, static_cast<uint32_t>(y));
  if (!text.empty()) DrawPanelText(frame, text, y, format, 1);
}

void CResourceWnd::DrawValueRow(CDib& frame, int row, const std::string& label, const std::string& value, int style) {
  // The empty text makes this lay down the background alone; label and value follow below.
  DrawButtonRow(frame, row, {}, style, 0);
  const int y = RowTop(row);
  plat::DeviceContext& dc = frame.memoryDC();
  const plat::Font font = dc.selectFont(font_);
  const plat::ColorRef colour = dc.setTextColor(kShadowColours[1]);
  // Label and value share one rectangle, aligned to opposite edges, so nothing keeps a long label
  // from running into its value. Both shadows are drawn before either text.
  const plat::Rect shadow{1, y + 1, 126, y + 15};
  dc.drawText(label, shadow, plat::dt::Left);
  dc.drawText(value, shadow, plat::dt::Right);
  dc.setTextColor(kTextColour);
  const plat::Rect text{2, y, 127, y + 14};
  dc.drawText(label, text, plat::dt::Left);
  dc.drawText(value, text, plat::dt::Right);
  dc.setTextColor(colour);
  dc.selectFont(font);
}

void CResourceWnd::DrawNumberRow(CDib& frame, int row, const std::string& label, int number, int style) {
  DrawValueRow(frame, row, label, std::to_string(number), style);
}

// The labels array must hold at least count entries. With firstRow 4, count 3 and selected 1, rows
// 4 to 6 are drawn and row 5 is pressed; a selection out of range, such as -1, leaves all of them
// normal.
void CResourceWnd::DrawSelectorRows(CDib& frame, int firstRow, const char* const* labels, int count, int selected) {
  for (int i = 0; i < count; ++i)
    DrawButtonRow(frame, firstRow + i, labels[i], i == selected ? kDown : kNormal, plat::dt::Center);
}

void CResourceWnd::DrawOptionBlock(CDib& frame, int firstRow, const std::array<const char*, 5>& labels, int selected) {
  const int y = RowTop(firstRow);
  // The 112-pixel block and the 16-pixel radio column beside it add up to the panel width of 128.
  constexpr int kBlockWidth = 112;
  constexpr int kRadio = 16;
  // One picture backs all five rows (80 pixels), so it must go down before the labels.
  optionBlock_.CopyTo(frame, kBlockWidth, 5 * kRowHeight, 0, 0, 0, static_cast<uint32_t>(y));
  for (int i = 0; i < 5; ++i) {
    DrawPanelText(frame, labels[static_cast<size_t>(i)], y + kRowHeight * i, plat::dt::Left, 1);
    const CDib& radio = i == selected ? radioOn_ : radioOff_;
    radio.CopyTo(frame, kRadio, kRadio, 0, 0, kBlockWidth, static_cast<uint32_t>(y + kRowHeight * i));
  }
}

// Both ends are included; a last row before the first draws nothing.
void CResourceWnd::DrawBlankRows(CDib& frame, int firstRow, int lastRow) {
  for (int row = firstRow; row <= lastRow; ++row) DrawButtonRow(frame, row, {}, kNormal, plat::dt::Center);
}

// The index is not checked and must be 0 to 7. Here y is a position in the frame, not a row
// number.
void CResourceWnd::DrawPortrait(CDib& frame, int portrait, int y) {
  portraits_[static_cast<size_t>(portrait)].CopyTo(frame, kWidth, kBandHeight, 0, 0, 0, static_cast<uint32_t>(y));
}

// --- Mouse -------------------------------------------------------------------------------------

intptr_t CResourceWnd::OnLButtonDown(uint32_t /*flags*/, uint32_t point) {
  ClickAt(plat::unpackPoint(point));
  return 0;
}

intptr_t CResourceWnd::OnMouseMove(uint32_t flags, uint32_t point) {
  // Only the two information pages react to movement, and only the height matters to them; on
  // other pages the message gets its default handling.
  if (page_ == kShipInfo || page_ == kPortInfo) {
    LightInfoPageButtons(plat::unpackPoint(point).y);
    return 0;
  }
  return defaultProc(plat::msg::MouseMove, flags, point);
}

void CResourceWnd::ClickAt(plat::Point p) {
  // Shifting by 4 divides by 16: y = 15 is row 0 and y = 40 is row 2, on the band. A point just
  // above the panel, y = -1, becomes row 255 and misses the band.
  const int row = static_cast<uint8_t>(p.y >> 4);
  // Tested before the pages, so no page handler is ever given rows 1 to 3.
  if (row >= kFirstBandRow && row <= kLastBandRow) {
    SetPage(previousPage_ == kCaptainsMenu ? kCaptainsMenu : kClosed);
    return;
  }
  // A closed panel matches none of these tests and ignores the click.
  if (page_ == kCaptainsMenu) ClickCaptainsMenu(row, p.x);
  else if (page_ > kCaptainsMenu && page_ <= kPay) ClickOfficerPage(row);
  else if (page_ == kShipInfo) ClickShipInfoPage();
  else if (page_ == kPortInfo) ClickPortInfoPage();
  else if (page_ == kChartMenu) ClickChartMenuPage(row);
  else if (page_ == kOptions) ClickOptionsPage(row, p.x);
}

// --- The officers' remarks -----------------------------------------------------------------------

bool CResourceWnd::SayOfficerText(uint8_t topic) {
  const CMission* mission = game_.Mission();
  if (game_.Mobiles() == nullptr || mission == nullptr) return false;
  // An empty name stands for a campaign that has no remarks.
  const std::string name = remarks::FileOfCampaign(mission->campaign);
  if (name.empty() || FindBaggageFile(name) == nullptr) return false;
  std::vector<uint8_t> bytes;
  if (!ReadBag1Member(name, bytes)) return false;
  plat::System* system = plat::System::currentOrNull();
  // From here on the result is true: the text was found and read, even if no remark ends up on the
  // status line.
  if (system == nullptr) return true;
  // The view borrows the bytes and carries their length, so the file needs no terminating zero,
  // but the buffer must outlive the view.
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const remarks::Pick pick = remarks::PickRemark(text, topic, system->cosmeticRandom());
  // A topic that yields no remark leaves the status line as it was.
  if (!pick.remark.empty()) game_.ShowStatusMessage(pick.remark, kStatusTextBase);
  return true;
}
