// The developer's modal "Adding A Mobile": it edits the add-mobile record and nothing else.
#include "windows/AddShipDialog.h"

#include "platform/DeviceContext.h"
#include "platform/Keys.h"
#include "platform/System.h"
#include "resources/Resources.h"

const std::array<const char*, 13> CAddShipDialog::kNationTexts = {
    "Anglish(All)", "Darnish (All)", "Pirate North(All)", "Pirate South(All)", "Ionacia (38, 18, 12, M1)",
    "Vandal(38,18,12,M1)", "Zu (38, 18, M1)", "North Native(38,18,M1)", "Panton (38,18,M1,M2)", "Bossia(All)",
    "Satch(All)", "Bengal(38,18,12,M1)", "Yank (74)"};
const std::array<const char*, 18> CAddShipDialog::kTypeTexts = {
    "(120) - Gunner", "(100) - Gunner", "(74) - Gunner", "(38) - Gunner", "(18) - Gunner", "(12) - Gunner",
    "(10) - Gunner", "(M1) - Large Merchant", "(M2) - Small Merchant", "(L) - Launch", "(C) - Canoe",
    "(W) - Whale (LG)", "(W) - Killer Whale", "(I) - Iceberg LARGE", "(I) - Iceberg SMALL", "(GS) Ghost Ship 1st",
    "(GS) Ghost Ship 2nd", "(GS) Ghost Ship 3rd"};
const std::array<const char*, 8> CAddShipDialog::kHeadingTexts = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
const std::array<const char*, 6> CAddShipDialog::kCrewTexts = {"% Total Men", "Port", "Star", "Sailors", "Repair", "Marines"};

namespace {

// The template's layout, in the dialog's pixels (ours: the template gave dialog units of a font
// this platform does not have).
constexpr int32_t kCaptionHeight = 20;
constexpr plat::Rect kNationBox{8, 26, 176, 272};
constexpr plat::Rect kTypeBox{184, 26, 352, 392};
constexpr plat::Rect kHeadingBox{360, 26, 512, 146};
constexpr plat::Rect kFurlingBox{360, 152, 412, 350};
constexpr plat::Rect kCrewBox{418, 152, 512, 350};
constexpr int32_t kRow = 17;
constexpr int32_t kGroupTop = 16;   // below a group box's title
constexpr size_t kSpecialTypes = 11;  // the types from here on stand under "Special Mobile Types"
constexpr int32_t kSpecialGap = 18;
constexpr plat::Rect kOk{360, 356, 432, 380};
constexpr plat::Rect kCancel{440, 356, 512, 380};
constexpr int32_t kEditWidth = 44;

// The heading buttons as a compass rose: a 3 x 3 grid without its middle, N at the top.
constexpr std::array<std::array<int32_t, 2>, 8> kRoseCells = {{{1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}, {0, 0}}};
constexpr int32_t kRoseCellWidth = 46;
constexpr int32_t kRoseCellHeight = 30;

constexpr uint16_t kBlack = 0x0000;
constexpr plat::ColorRef kEdge = plat::rgb(160, 160, 160);

// A group box: its frame and its title.
void GroupBox(plat::DeviceContext& dc, const plat::Rect& box, const char* title) {
  dc.frameRect(box, plat::Brush::solid(kEdge));
  dc.drawText(title, plat::Rect{box.left + 6, box.top + 1, box.right - 4, box.top + kGroupTop},
              plat::dt::Left | plat::dt::SingleLine | plat::dt::NoPrefix);
}

}  // namespace

CAddShipDialog::CAddShipDialog(const AddMobileRequest& r, const std::string& dataFolder, Outcome& outcome)
    : CDialogBase(dataFolder),
      outcome_(outcome),
      nationValue_(r.nation),
      typeValue_(r.type),
      headingValue_(r.headingIndex),
      furlingValue_(r.furling),
      crewValues_{r.totalMen, r.portGuns, r.starboardGuns, r.sailors, r.repair, r.marines} {}

CAddShipDialog* CAddShipDialog::Open(const AddMobileRequest& record, plat::Window& parent, const std::string& dataFolder,
                                     Outcome& outcome, plat::Window*& slot) {
  slot = nullptr;
  auto* dialog = new CAddShipDialog(record, dataFolder, outcome);
  if (!dialog->Create(res::kDialogAddMobile, &parent, &slot)) {
    delete dialog;
    return nullptr;
  }
  slot = dialog;
  dialog->bringToTop();
  dialog->setActive();
  dialog->setFocus();
  dialog->PaintAll();
  return dialog;
}

int CAddShipDialog::RunModal(AddMobileRequest& record, plat::Window& parent, const std::string& dataFolder,
                             plat::Window*& slot) {
  Outcome outcome;
  plat::System& sys = parent.system();
  plat::Window* previousFocus = sys.focus();
  const plat::WindowHandle focusHandle = previousFocus != nullptr ? previousFocus->handle() : plat::kNoWindow;
  // Modal: the parent and every other window on it take no input until the dialog ends (the
  // parent's timers and the game's ticks go on). Each is held by its handle, since a tick may
  // end the game and its windows meanwhile.
  std::vector<plat::WindowHandle> disabled;
  for (plat::Window* w : parent.children())
    if (w->isEnabled()) disabled.push_back(w->handle());
  if (parent.isEnabled()) disabled.push_back(parent.handle());
  for (plat::WindowHandle h : disabled) sys.find(h)->enable(false);
  const auto enableAgain = [&] {
    for (plat::WindowHandle h : disabled)
      if (plat::Window* w = sys.find(h)) w->enable(true);
  };
  // A drag or hover that held the mouse ends: the dialog's first click is its own.
  sys.releaseCapture();
  if (Open(record, parent, dataFolder, outcome, slot) == nullptr) {
    enableAgain();
    return -1;
  }
  // The loop ends when the dialog's window is gone, which clears the slot; the object deletes
  // itself after that, so nothing here touches it again. A quit asked for meanwhile ends it too.
  if (!sys.runModalLoop([&slot] { return slot == nullptr; }) && slot != nullptr) slot->destroyWindow();
  enableAgain();
  parent.invalidate();
  if (plat::Window* focus = sys.find(focusHandle)) focus->setFocus();
  if (outcome.result == kIdOk) record = outcome.record;
  return outcome.result;
}

bool CAddShipDialog::OnInitDialog() {
  CDialogBase::OnInitDialog();
  if (plat::Window* frame = parent()) {
    const plat::Rect client = frame->clientRect();
    // Centred over the frame, at the template's size.
    const int32_t width = rect().width(), height = rect().height();
    const int32_t x = (client.width() - width) / 2;
    const int32_t y = (client.height() - height) / 2;
    move({x, y, x + width, y + height});
  }
  std::array<plat::Rect, 13> nationPlaces{};
  for (size_t i = 0; i < nationPlaces.size(); ++i) {
    const int32_t top = kNationBox.top + kGroupTop + static_cast<int32_t>(i) * kRow;
    nationPlaces[i] = {kNationBox.left + 6, top, kNationBox.right - 4, top + kRow};
  }
  MakeGroup(nation_, res::kControlNationFirst, nationPlaces.data(), kNationTexts.data(), kNationTexts.size(), &nationValue_);
  std::array<plat::Rect, 18> typePlaces{};
  for (size_t i = 0; i < typePlaces.size(); ++i) {
    const int32_t top = kTypeBox.top + kGroupTop + static_cast<int32_t>(i) * kRow + (i >= kSpecialTypes ? kSpecialGap : 0);
    typePlaces[i] = {kTypeBox.left + 6, top, kTypeBox.right - 4, top + kRow};
  }
  MakeGroup(type_, res::kControlMobileTypeFirst, typePlaces.data(), kTypeTexts.data(), kTypeTexts.size(), &typeValue_);
  std::array<plat::Rect, 8> rose{};
  for (size_t i = 0; i < rose.size(); ++i) {
    const int32_t left = kHeadingBox.left + 6 + kRoseCells[i][0] * kRoseCellWidth;
    const int32_t top = kHeadingBox.top + kGroupTop + kRoseCells[i][1] * kRoseCellHeight;
    rose[i] = {left, top, left + kRoseCellWidth - 2, top + kRoseCellHeight - 4};
  }
  MakeGroup(heading_, res::kControlHeadingFirst, rose.data(), kHeadingTexts.data(), kHeadingTexts.size(), &headingValue_);
  furling_.Create(*this, {kFurlingBox.left + 10, kFurlingBox.top + kGroupTop + 4, kFurlingBox.right - 10, kFurlingBox.bottom - 6},
                  res::kControlFurling);
  for (size_t i = 0; i < crew_.size(); ++i) {
    const int32_t top = kCrewBox.top + kGroupTop + 15 + static_cast<int32_t>(i) * 29;
    crew_[i].Create(*this, {kCrewBox.left + 6, top, kCrewBox.left + 6 + kEditWidth + CSpinEdit::kArrowWidth, top + 18},
                    res::kControlCrewPercent[i]);
    crew_[i].SetSpinRange(0, kMostPercent);
  }
  ok_.Create(*this, kOk, res::kControlOk, "OK");
  cancel_.Create(*this, kCancel, res::kControlCancel, "Cancel");
  ok_.SetOnClick([this] { OnOK(); });
  cancel_.SetOnClick([this] { OnCancel(); });
  ScaleControls();
  // The base fills the controls, then the slider takes its range and the record's furling.
  ExchangeIntoControls();
  furling_.SetRange(0, kMostFurling, true);
  furling_.SetPos(furlingValue_);
  return true;
}

void CAddShipDialog::MakeGroup(RadioGroup& group, uint32_t firstId, const plat::Rect* places, const char* const* texts,
                               size_t n, int32_t* value) {
  for (size_t i = 0; i < n; ++i) {
    auto button = std::make_unique<CRadioButton>();
    button->Create(*this, places[i], firstId + static_cast<uint32_t>(i), texts[i]);
    button->SetOnPick([&group, value, i] {
      *value = static_cast<int32_t>(i);
      Check(group, *value);
    });
    group.push_back(std::move(button));
  }
}

void CAddShipDialog::Check(RadioGroup& group, int32_t value) {
  for (size_t i = 0; i < group.size(); ++i) group[i]->SetChecked(static_cast<int32_t>(i) == value);
}

int32_t CAddShipDialog::Checked(const RadioGroup& group) {
  for (size_t i = 0; i < group.size(); ++i)
    if (group[i]->IsChecked()) return static_cast<int32_t>(i);
  return -1;
}

void CAddShipDialog::ExchangeIntoControls() {
  Check(nation_, nationValue_);
  Check(type_, typeValue_);
  Check(heading_, headingValue_);
  for (size_t i = 0; i < crew_.size(); ++i) crew_[i].SetNumber(crewValues_[i]);
}

bool CAddShipDialog::ExchangeOutOfControls() {
  std::array<uint8_t, 6> crew{};
  for (size_t i = 0; i < crew_.size(); ++i) {
    const std::optional<int32_t> n = crew_[i].Number();
    if (!n.has_value() || *n < 0 || *n > kMostPercent) {
      system().messageBox(n.has_value() ? kOutOfRange : kNotANumber, kCaption, plat::mb::Ok);
      crew_[i].setFocus();
      return false;
    }
    crew[i] = static_cast<uint8_t>(*n);
  }
  nationValue_ = Checked(nation_);
  typeValue_ = Checked(type_);
  headingValue_ = Checked(heading_);
  crewValues_ = crew;
  return true;
}

void CAddShipDialog::OnOK() {
  if (ended_) return;
  furlingValue_ = static_cast<uint16_t>(furling_.GetPos());
  if (!ExchangeOutOfControls()) return;
  AddMobileRequest& r = outcome_.record;
  // Kept quirk: a group with no button checked hands -1 on, which the handler takes as the
  // record's own rule says (no nation; a type that makes nothing; heading as 7 of the eight).
  r.nation = nationValue_ < 0 ? AddMobileRequest::kNoNation : nationValue_;
  r.type = typeValue_;
  r.headingIndex = static_cast<uint16_t>(headingValue_);
  r.furling = furlingValue_;
  r.totalMen = crewValues_[0];
  r.portGuns = crewValues_[1];
  r.starboardGuns = crewValues_[2];
  r.sailors = crewValues_[3];
  r.repair = crewValues_[4];
  r.marines = crewValues_[5];
  End(kIdOk);
}

void CAddShipDialog::OnCancel() {
  if (!ended_) End(kIdCancel);
}

void CAddShipDialog::End(int result) {
  ended_ = true;
  outcome_.result = result;
  destroyWindow();
}

bool CAddShipDialog::PreTranslate(const plat::Message& message) {
  if (CDialogBase::PreTranslate(message)) return true;
  if (message.id != plat::msg::KeyDown) return false;
  if (message.w == plat::vk::Return) {
    OnOK();
    return true;
  }
  if (message.w == plat::vk::Escape) {
    OnCancel();
    return true;
  }
  return false;
}

void CAddShipDialog::PaintDialog(plat::DeviceContext& dc) {
  const plat::Rect all = clientRect();
  dc.fillRect(all, kBlack);
  dc.frameRect(all, plat::Brush::solid(kEdge));
  dialogfield::PrepareText(dc);
  dc.drawText(kCaption, plat::Rect{8, 3, all.right - 8, kCaptionHeight}, plat::dt::Left | plat::dt::SingleLine);
  GroupBox(dc, kNationBox, "Nation Type");
  GroupBox(dc, kTypeBox, "Mobile Type");
  const int32_t special = kTypeBox.top + kGroupTop + static_cast<int32_t>(kSpecialTypes) * kRow;
  dc.drawText("Special Mobile Types", plat::Rect{kTypeBox.left + 6, special + 2, kTypeBox.right - 4, special + kSpecialGap},
              plat::dt::Left | plat::dt::SingleLine);
  GroupBox(dc, kHeadingBox, "Heading");
  GroupBox(dc, kFurlingBox, "Furling");
  GroupBox(dc, kCrewBox, "Crew");
  for (size_t i = 0; i < crew_.size(); ++i) {
    const plat::Rect at = crew_[i].rect();
    dc.drawText(kCrewTexts[i], plat::Rect{at.left, at.top - 14, at.right + 30, at.top - 1},
                plat::dt::Left | plat::dt::SingleLine | plat::dt::NoPrefix);
  }
}
