// The About box: the program's icon, name and version, closed with its OK button.
#include "frontend/AboutDlg.h"

#include <array>

#include "platform/DeviceContext.h"
#include "platform/Font.h"
#include "platform/Keys.h"
#include "platform/System.h"
#include "resources/Resources.h"

namespace {
constexpr int32_t kWidth = 240;
constexpr int32_t kHeight = 110;
// In client coordinates, 60 by 22 pixels; OnPaint draws this rectangle and OnLButtonDown tests it,
// so the visible and the clickable button cannot drift apart.
constexpr plat::Rect kOkButton{165, 76, 225, 98};
constexpr plat::Point kIconAt{10, 36};
constexpr plat::Rect kVersionText{52, 44, kWidth - 10, 64};
// Dialogs draw white text on black, as the application sets their colours at start-up.
constexpr uint16_t kBlack = 0x0000;
// The same grey as the outer frame's brush in OnPaint, packed to 16 bits for the filled line under
// the title.
constexpr uint16_t kFrame = plat::rgb565(160, 160, 160);
constexpr plat::ColorRef kText = plat::rgb(250, 250, 250);
}  // namespace

CAboutDlg::~CAboutDlg() { destroyWindow(); }

const plat::MessageMap* CAboutDlg::messageMap() const {
  // Both tables are static because the returned pointer must outlive the call.
  static const plat::MessageMapEntry kEntries[] = {
      plat::on<&CAboutDlg::OnPaint>(plat::msg::Paint),
      plat::on<&CAboutDlg::OnLButtonDown>(plat::msg::LButtonDown),
      plat::on<&CAboutDlg::OnKeyDown>(plat::msg::KeyDown),
  };
  static const plat::MessageMap kMap{nullptr, kEntries};
  return &kMap;
}

plat::Rect CAboutDlg::OkButtonRect() const { return kOkButton; }

plat::Rect CAboutDlg::IconRect() {
  constexpr auto kSide = static_cast<int32_t>(res::kIconSize);
  return {kIconAt.x, kIconAt.y, kIconAt.x + kSide, kIconAt.y + kSide};
}

// Runs the box to its end before returning: -1 when the window cannot be made, otherwise the code
// given to EndDialog. Without a parent it is centred in 640 x 480, so left is (640 - 240) / 2 =
// 200 and top (480 - 110) / 2 = 185.
int CAboutDlg::DoModal(plat::Window* parent) {
  plat::Rect area = parent != nullptr ? parent->clientRect() : plat::Rect{0, 0, 640, 480};
  int32_t left = (area.width() - kWidth) / 2, top = (area.height() - kHeight) / 2;
  if (!create(parent, {left, top, left + kWidth, top + kHeight}, plat::style::Popup | plat::style::Visible, "About Veyra"))
    return -1;
  plat::System& sys = system();
  plat::Window* previousFocus = sys.focus();
  // Disabled only after creation has succeeded, so the early return above never leaves the parent
  // disabled.
  if (parent != nullptr) parent->enable(false);
  setActive();
  setFocus();
  update();
  // Cleared for each run, since a flag left from an earlier one would meet the loop's end
  // condition at once.
  ended_ = false;
  // The second test ends the loop when the window goes away without EndDialog; result_ then keeps
  // its value, 0 in a fresh object.
  sys.runModalLoop([this] { return ended_ || !exists(); });
  if (parent != nullptr) {
    parent->enable(true);
    parent->invalidate();
  }
  destroyWindow();
  if (previousFocus != nullptr && sys.find(previousFocus->handle()) == previousFocus) previousFocus->setFocus();
  return result_;
}

// Only records the outcome, so a message handler can call it and finish with the window still
// there; DoModal destroys the window after its loop.
void CAboutDlg::EndDialog(int result) {
  result_ = result;
  ended_ = true;
}

intptr_t CAboutDlg::OnPaint(uint32_t, uint32_t) {
  plat::DeviceContext dc = getDC();
  dc.fillRect(clientRect(), kBlack);
  dc.frameRect(clientRect(), plat::Brush::solid(plat::rgb(160, 160, 160)));
  dc.selectFont(plat::Font::createPointFont(90, "Arial", plat::fontWeight::Bold));
  dc.setTextColor(kText);
  dc.setBkMode(plat::BkMode::Transparent);
  dc.drawText("About Veyra", plat::Rect{10, 6, kWidth - 10, 24}, plat::dt::Left | plat::dt::SingleLine | plat::dt::NoPrefix);
  dc.fillRect(plat::Rect{10, 26, kWidth - 10, 27}, kFrame);
  dc.selectFont(plat::Font::createPointFont(80, "Arial"));
  // The blit reads a copy: the icon's own pixels are constant.
  std::array<uint16_t, res::kIconSize * res::kIconSize> icon = res::ProgramIcon();
  const plat::Rect at = IconRect();
  // IconRect is kIconSize on both sides, so the view matches the array exactly and the icon is
  // drawn unscaled.
  dc.blit(plat::PixelView{icon.data(), at.width(), at.width(), at.height()}, 0, 0, at.width(), at.height(), at.left, at.top);
  dc.drawText("SLT Beta Version", kVersionText, plat::dt::Left | plat::dt::SingleLine);
  dc.frameRect(kOkButton, plat::Brush::solid(kText));
  dc.drawText("OK", kOkButton, plat::dt::Center | plat::dt::VCenter | plat::dt::SingleLine);
  validate();
  return 0;
}

intptr_t CAboutDlg::OnLButtonDown(uint32_t, uint32_t l) {
  if (kOkButton.contains(plat::unpackPoint(l))) EndDialog(kOk);
  return 0;
}

intptr_t CAboutDlg::OnKeyDown(uint32_t key, uint32_t) {
  if (key == plat::vk::Return) EndDialog(kOk);
  if (key == plat::vk::Escape) EndDialog(kCancel);
  return 0;
}
