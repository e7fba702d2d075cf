// Base of every modeless in-game dialog: owned through one pointer slot, deleted once it is gone.
#include "windows/DialogBase.h"

#include <memory>

#include "graphics/Dib.h"
#include "platform/DeviceContext.h"
#include "platform/System.h"
#include "resources/Resources.h"
#include "windows/ChildRescaler.h"

namespace {

constexpr const char* kInterfaceSounds = "Sounds\\Interface\\";

std::shared_ptr<const CDib> LoadPicture(const std::string& path) {
  if (path.empty()) return nullptr;
  auto picture = std::make_shared<CDib>();
  // A missing image leaves the picture empty; the archive reader has told its name.
  picture->LoadFromBaggage(path, false);
  return picture;
}

// Paints a window's children over it, the lowest first, each with its own children.
void PaintChildren(plat::Window& window) {
  const std::vector<plat::Window*> children = window.children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    plat::Window* child = *it;
    if ((child->style() & plat::style::Visible) == 0) continue;
    child->invalidate();
    child->update();
    if (dynamic_cast<CDialogBase*>(child) == nullptr) PaintChildren(*child);
  }
}

}  // namespace

CDialogBase::CDialogBase(const std::string& dataFolder) : dataFolder_(dataFolder) {
  selectionSound_.SetFile(dataFolder_ + kInterfaceSounds + "Menu Selection.wav", false);
  hoverSound_.SetFile(dataFolder_ + kInterfaceSounds + "Cursor_Move.wav", false);
  unavailableSound_.SetFile(dataFolder_ + kInterfaceSounds + "Menu Unavail.wav", false);
}

CDialogBase::~CDialogBase() {
  if (ownerSlot_ != nullptr && *ownerSlot_ == this) *ownerSlot_ = nullptr;
  DestroyBeforeDelete();
}

const plat::MessageMap* CDialogBase::messageMap() const {
  static const plat::MessageMapEntry kEntries[] = {
      plat::on<&CDialogBase::OnPaint>(plat::msg::Paint),
      plat::on<&CDialogBase::OnEraseBackground>(plat::msg::EraseBackground),
  };
  static const plat::MessageMap kMap{nullptr, kEntries};
  return &kMap;
}

bool CDialogBase::Create(uint32_t templateId, plat::Window* parent, plat::Window** ownerSlot) {
  templateId_ = templateId & 0xFFFF;
  plat::Rect area = parent != nullptr ? parent->clientRect() : plat::Rect{0, 0, kLaidOutWidth, kLaidOutHeight};
  if (const auto size = res::DialogTemplateSize(templateId_)) area = TemplateRect({0, 0, (*size)[0], (*size)[1]});
  if (!create(parent, area, plat::style::Popup | plat::style::Visible)) return false;
  ownerSlot_ = ownerSlot;
  // The owner's pointer goes with the window, before the owner can look at it again.
  SetOnGone([slot = ownerSlot](plat::Window& gone) {
    if (slot != nullptr && *slot == &gone) *slot = nullptr;
  });
  // Made here too, so a subclass that skips the base's part still has its tip.
  SetUpToolTip();
  OnInitDialog();
  return exists();
}

bool CDialogBase::OnInitDialog() {
  SetUpToolTip();
  return true;
}

void CDialogBase::SetUpToolTip() {
  if (toolTip_.exists() || !exists()) return;
  if (!toolTip_.Create(*this)) return;
  toolTip_.Activate(true);
  toolTip_.SetAutomaticDelay(CToolTipControl::kAutomaticDelayMs);
}

void CDialogBase::FitToParentClient() {
  if (parent() != nullptr) move(parent()->clientRect());
}

plat::Rect CDialogBase::TemplateRect(const plat::Rect& place) const {
  auto scaled = [this](int32_t v) { return static_cast<int32_t>(v * templateScale_); };
  return {scaled(place.left), scaled(place.top), scaled(place.right), scaled(place.bottom)};
}

// --- Scale -----------------------------------------------------------------------------------

void CDialogBase::ComputeScale() {
  const int32_t w = rect().width();
  const int32_t h = rect().height();
  if (w <= kMostUnscaledWidth && h <= kMostUnscaledHeight) {
    xFactor_ = 1.0;
    yFactor_ = 1.0;
    return;
  }
  // Each factor on its own, even when only one side is too large (the other may then exceed 1).
  xFactor_ = static_cast<double>(kLaidOutWidth) / w;
  yFactor_ = static_cast<double>(kLaidOutHeight) / h;
}

void CDialogBase::ScaleControls() {
  if (xFactor_ < 0.0 && yFactor_ < 0.0) ComputeScale();
  if (xFactor_ == 1.0 && yFactor_ == 1.0) return;
  CChildSizeWndEnumerator rescaler(xFactor_, yFactor_);
  rescaler.Enumerate(this, true);
}

int32_t CDialogBase::ScaleLength(int16_t length) {
  if (xFactor_ < 0.0 && yFactor_ < 0.0) ComputeScale();
  return static_cast<int32_t>(length * (xFactor_ + yFactor_) * 0.5);
}

// --- Sounds ----------------------------------------------------------------------------------

bool CDialogBase::PlayClickSound(bool unavailable) {
  CSound& sound = unavailable ? unavailableSound_ : selectionSound_;
  return sound.PlaySoundOnce() == 1;
}

bool CDialogBase::PlayUnavailableSound() { return unavailableSound_.PlaySoundOnce() == 1; }

// --- Picture buttons -------------------------------------------------------------------------

void CDialogBase::SetButtonPictures(CPictureButton& button, const std::string& first, const std::string& second,
                                    const std::string& third) {
  std::shared_ptr<const CDib> normal = LoadPicture(first);
  if (normal == nullptr) normal = std::make_shared<CDib>();
  button.SetPictures(std::move(normal), LoadPicture(second), LoadPicture(third));
  button.SetState(CPictureButton::kNormal);
}

bool CDialogBase::IsPointInControl(const plat::Window& control, int32_t x, int32_t y) {
  return control.screenRect().contains(control.clientToScreen({x, y}));
}

void CDialogBase::TrackButtonHover(CPictureButton& button, int32_t x, int32_t y) {
  if (button.GetState()) return;
  plat::System& sys = system();
  if (IsPointInControl(button, x, y)) {
    // A button that holds the capture already keeps it; another holding it blocks this one
    // until a move off that one lets it go.
    if (sys.capture() != nullptr) return;
    button.SetState(CPictureButton::kHover);
    plat::Window* focus = sys.focus();
    savedFocus_ = focus != nullptr ? focus->handle() : plat::kNoWindow;
    button.setFocus();
    button.setCapture();
    hoverSound_.PlaySoundOnce();
    return;
  }
  if (sys.capture() == nullptr) return;
  sys.releaseCapture();
  button.SetState(CPictureButton::kNormal);
  if (savedFocus_ != plat::kNoWindow) {
    if (plat::Window* focus = sys.find(savedFocus_)) focus->setFocus();
    savedFocus_ = plat::kNoWindow;
  }
}

void CDialogBase::LatchButton(CPictureButton& button) {
  button.SetState(CPictureButton::kDisabled);
  plat::System& sys = system();
  if (sys.capture() != &button) return;
  sys.releaseCapture();
  if (savedFocus_ != plat::kNoWindow) {
    if (plat::Window* focus = sys.find(savedFocus_)) focus->setFocus();
    savedFocus_ = plat::kNoWindow;
  }
}

// --- Tool tips -------------------------------------------------------------------------------

namespace {

bool IsRelayedMouse(uint32_t id) {
  return id == plat::msg::MouseMove || id == plat::msg::LButtonDown || id == plat::msg::LButtonUp;
}

}  // namespace

bool CDialogBase::PreTranslate(const plat::Message& message) {
  // The dialogs' own cursor while the pointer is over one of them or its controls, whatever
  // the window beneath had set.
  if (message.id == plat::msg::MouseMove) {
    plat::System& sys = system();
    if (sys.cursor() != res::kGameCursor) sys.setCursor(sys.loadCursor(res::kGameCursor));
  }
  if (toolTip_.exists() && message.window == handle() && IsRelayedMouse(message.id)) toolTip_.RelayEvent(message);
  return false;
}

void CDialogBase::RelayToolTipEvent(const plat::Message& message) {
  if (toolTip_.exists()) toolTip_.RelayEvent(message);
}

// --- Painting --------------------------------------------------------------------------------

void CDialogBase::PaintAll() {
  invalidate();
  update();
}

intptr_t CDialogBase::OnPaint(uint32_t, uint32_t) {
  plat::DeviceContext dc = getDC();
  PaintDialog(dc);
  validate();
  // The dialog's picture covers the whole window, so its controls come after it.
  PaintChildren(*this);
  return 0;
}

intptr_t CDialogBase::OnEraseBackground(uint32_t, uint32_t) { return 1; }
