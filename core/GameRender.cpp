// One frame of the game by its state: the back buffer composed window by window, then copied to
// the main window.
#include <algorithm>
#include <string_view>

#include "core/Game.h"
#include "core/GameUi.h"
#include "core/HudToolTip.h"
#include "core/MainFrame.h"
#include "core/Mission.h"
#include "graphics/Dib.h"
#include "graphics/SeaRenderer.h"
#include "graphics/Viewport.h"
#include "platform/DeviceContext.h"
#include "platform/Font.h"
#include "platform/Window.h"

namespace {

constexpr int32_t kFrameWidth = 640;
constexpr int32_t kFrameHeight = 480;
constexpr plat::Rect kWholeFrame{0, 0, kFrameWidth, kFrameHeight};
// What the ship-yard dialog shows of the back buffer, at the same place in its client area.
constexpr plat::Rect kRadarPart{0, 0, 128, 128};
constexpr plat::Rect kShipControlPart{0, 128, 128, 480};
constexpr const char* kWaitingPicture = "GameMenus\\WAITING.bmp";
// The waiting picture goes once the host's second tick has run.
constexpr uint32_t kWaitingEndsAtTick = 2;

// Which window gets the cursor this frame; the others get none.
enum class TipTarget { kNone, kMain, kRadar, kPanel };

TipTarget TipTargetOf(const CGame& game, bool toolTipDue, plat::Point cursor, bool cargoDialogCounts) {
  if (!toolTipDue) return TipTarget::kNone;
  switch (game.Ui().playWindows.PlayWindowAt(cursor)) {
    case PlayWindowsUi::PlayWindow::Radar: return TipTarget::kRadar;
    case PlayWindowsUi::PlayWindow::ShipControl: {
      // The cargo dialog lies over the panel while it is open.
      const CMainFrame* frame = game.MainFrame();
      const bool covered = cargoDialogCounts && frame != nullptr && frame->cargoDlg != nullptr;
      return covered ? TipTarget::kNone : TipTarget::kPanel;
    }
    default: return TipTarget::kMain;
  }
}

const plat::Point* CursorFor(TipTarget target, TipTarget window, const plat::Point& cursor) {
  return target == window ? &cursor : nullptr;
}

enum class SidePanel { kShipControl, kResource };

// The frame of the sea view and of the panel view, which differ only in the panel below the
// radar: the moving picture after a tick, the panel every frame, then the tip.
void DrawPlayScreen(CGame& game, SidePanel panel, bool toolTipDue, plat::Point cursor) {
  CDib& frame = *game.BackBuffer();
  HudToolTip& tip = *game.ToolTip();
  tip.claimed = 0;
  const TipTarget target = TipTargetOf(game, toolTipDue, cursor, true);
  const GameUi& ui = game.Ui();
  if (game.flow.tickDone != 0) {
    // Nothing on the sea moves between ticks, so its picture is drawn once per tick.
    if (CSea* sea = game.Sea()) sea->Draw(frame);
    if (game.MainViewport() != nullptr) {
      ui.seaView.DrawSeaView(frame, *game.MainViewport(), CursorFor(target, TipTarget::kMain, cursor), tip);
      ui.playWindows.DrawRadar(frame, CursorFor(target, TipTarget::kRadar, cursor), &tip);
    }
  }
  // The panels answer the cursor at once, so they are drawn every frame.
  const plat::Point* at = CursorFor(target, TipTarget::kPanel, cursor);
  if (panel == SidePanel::kShipControl) ui.shipPanel.DrawShipPanel(frame, at, tip);
  else ui.playWindows.DrawResource(frame, at, tip);
  if (tip.claimed != 0) game.DrawToolTip(cursor);
}

}  // namespace

void CGame::Render(bool toolTipDue, plat::Point cursor) {
  switch (flow.state) {
    case kStateFrontEnd:
      ui_.frontEnd.DrawFrontEndFrame();
      break;
    case kStateSeaView: RenderSeaView(toolTipDue, cursor); break;
    case kStatePanelView: RenderPanelView(toolTipDue, cursor); break;
    case kStateChart: RenderChartView(toolTipDue, cursor); break;
    case kStateTradeWithShip:
    case kStateTradeWithPort:
    case kStateShipYard:
      if (flow.tickDone != 0) RenderDialogState();
      break;
    case kStateLoading:
    case kStateMissionOver:
      if (backBuffer_ != nullptr) {
        if (flow.state == kStateLoading) ui_.chart.DrawBriefing(*backBuffer_, kWholeFrame);
        else ui_.chart.DrawDebriefing(*backBuffer_, kWholeFrame);
      }
      PaintWindow();
      break;
    default:
      break;
  }
  KeepCdMusicInRange();
  flow.tickDone = 0;
}

void CGame::RenderSeaView(bool toolTipDue, plat::Point cursor) {
  if (backBuffer_ == nullptr || toolTip_ == nullptr || mainViewport_ == nullptr) return;
  // No view yet: nothing at all this frame.
  if (mainViewport_->ViewRect() == plat::Rect{}) return;
  DrawPlayScreen(*this, SidePanel::kShipControl, toolTipDue, cursor);
  if (IsNetworkGame()) DrawWaitingPicture();
  PaintWindow();
}

void CGame::RenderPanelView(bool toolTipDue, plat::Point cursor) {
  if (backBuffer_ == nullptr || toolTip_ == nullptr) return;
  DrawPlayScreen(*this, SidePanel::kResource, toolTipDue, cursor);
  PaintWindow();
}

void CGame::RenderChartView(bool toolTipDue, plat::Point cursor) {
  if (backBuffer_ == nullptr || toolTip_ == nullptr) return;
  toolTip_->claimed = 0;
  const TipTarget target = TipTargetOf(*this, toolTipDue, cursor, false);
  if (flow.tickDone != 0) {
    ui_.chart.DrawChart(*backBuffer_, CursorFor(target, TipTarget::kMain, cursor), toolTip_.get());
    ui_.playWindows.DrawRadar(*backBuffer_, CursorFor(target, TipTarget::kRadar, cursor), toolTip_.get());
  }
  ui_.playWindows.DrawResource(*backBuffer_, CursorFor(target, TipTarget::kPanel, cursor), *toolTip_);
  if (toolTip_->claimed != 0) DrawToolTip(cursor);
  PaintWindow();
}

void CGame::RenderDialogState() {
  CMainFrame* frame = MainFrame();
  if (frame != nullptr) ui_.playWindows.DrawDialogRadars(*frame);
  // The ship-yard shows the radar and the ship control panel as the play screen draws them:
  // both are drawn into the frame image and copied onto the yard's squares of them.
  if (flow.state != kStateShipYard || backBuffer_ == nullptr) return;
  ui_.playWindows.DrawRadar(*backBuffer_, nullptr, nullptr);
  if (toolTip_ != nullptr) ui_.shipPanel.DrawShipPanel(*backBuffer_, nullptr, *toolTip_);
  if (frame == nullptr || frame->shipYardDlg == nullptr || !frame->shipYardDlg->exists()) return;
  plat::DeviceContext dc = frame->shipYardDlg->getDC();
  backBuffer_->BltRectToDC(dc, kRadarPart, kRadarPart.left, kRadarPart.top);
  backBuffer_->BltRectToDC(dc, kShipControlPart, kShipControlPart.left, kShipControlPart.top);
}

void CGame::DrawWaitingPicture() {
  const uint32_t ticks = mission_ != nullptr ? mission_->tickCounter : 0;
  if (ticks >= kWaitingEndsAtTick) {
    waitingPicture_.reset();
    return;
  }
  // Mended: the picture was made once per program run and never again after its first game
  // had ticked, so later network games showed none; every network game shows it until its
  // second tick.
  if (waitingPicture_ == nullptr) waitingPicture_ = std::make_unique<CDib>();
  if (waitingPicture_->bits() == nullptr) waitingPicture_->LoadFromBaggage(DataFolder() + kWaitingPicture, false);
  const int32_t left = (kFrameWidth - static_cast<int32_t>(waitingPicture_->width())) / 2;
  const int32_t top = (kFrameHeight - static_cast<int32_t>(waitingPicture_->rows())) / 2;
  // A picture that did not load, or one larger than the frame, is refused by the copy.
  if (left < 0 || top < 0) return;
  waitingPicture_->CopyTo(*backBuffer_, waitingPicture_->width(), waitingPicture_->rows(), 0, 0,
                          static_cast<uint32_t>(left), static_cast<uint32_t>(top));
}

namespace {

constexpr uint32_t kTipFormat = plat::dt::WordBreak | plat::dt::VCenter;
// The text lies one pixel up and to the right of its shadow.
constexpr int32_t kTipShadowShift = 1;
// How much wider a tip is tried at a time when its text does not fit.
constexpr int32_t kTipWidthStep = 4;

// The size of a tip's text laid out within a width, its shadow included.
plat::Rect LaidOutTip(plat::DeviceContext& dc, std::string_view text, int32_t width) {
  plat::Rect r{0, 0, std::max(width - kTipShadowShift, 1), 0};
  dc.drawText(text, r, kTipFormat | plat::dt::CalcRect);
  return {0, 0, r.right + kTipShadowShift, r.bottom + kTipShadowShift};
}

}  // namespace

// Mended: a tip sized by its text's length alone lost its last line in the tip font, and could
// leave the screen. It grows away from the pointer, wider before taller, then moves onto it.
plat::Rect CGame::FitToolTip(plat::DeviceContext& dc, std::string_view text, plat::Rect r, plat::Point pointer) {
  const int32_t widest = std::min(dc.textExtent(text).width + kTipShadowShift + 1, kFrameWidth);
  int32_t width = std::clamp(r.width(), 1, kFrameWidth);
  plat::Rect need = LaidOutTip(dc, text, width);
  while (need.bottom > r.height() && width < widest) {
    width = std::min(width + kTipWidthStep, widest);
    need = LaidOutTip(dc, text, width);
  }
  width = std::max(width, need.right);
  const int32_t height = std::clamp(std::max(r.height(), need.bottom), 0, kFrameHeight);
  if (pointer.x >= r.right) r.left = r.right - width;
  else r.right = r.left + width;
  if (pointer.y >= r.bottom) r.top = r.bottom - height;
  else r.bottom = r.top + height;
  const int32_t dx = r.left < 0 ? -r.left : r.right > kFrameWidth ? kFrameWidth - r.right : 0;
  const int32_t dy = r.top < 0 ? -r.top : r.bottom > kFrameHeight ? kFrameHeight - r.bottom : 0;
  return r.offset(dx, dy);
}

void CGame::DrawToolTip(plat::Point pointer) {
  if (backBuffer_ == nullptr || toolTip_ == nullptr || !backBuffer_->isSelected()) return;
  plat::DeviceContext& dc = backBuffer_->memoryDC();
  const auto colour = [this](int index) {
    const uint8_t* bgr = settings.tipColours[index];
    return plat::rgb(bgr[2], bgr[1], bgr[0]);
  };
  const plat::Font previousFont = tipFont_ != nullptr ? dc.selectFont(*tipFont_) : dc.font();
  const plat::ColorRef previousColour = dc.setTextColor(colour(2));
  toolTip_->rect = FitToolTip(dc, toolTip_->text, toolTip_->rect, pointer);
  plat::Rect r = toolTip_->rect;
  // The shadow from the rectangle's bottom-left, the text a pixel up and to the right.
  r.right -= kTipShadowShift;
  r.top += kTipShadowShift;
  dc.drawText(toolTip_->text, r, kTipFormat);
  r = r.offset(kTipShadowShift, -kTipShadowShift);
  dc.setTextColor(colour(1));
  dc.drawText(toolTip_->text, r, kTipFormat);
  dc.setTextColor(previousColour);
  dc.selectFont(previousFont);
}

void CGame::PaintWindow() {
  CMainFrame* frame = MainFrame();
  if (frame == nullptr || backBuffer_ == nullptr) return;
  plat::DeviceContext dc = frame->getDC();
  backBuffer_->BltToDC(dc, kFrameWidth, kFrameHeight, 0, 0, 0, 0);
}
