// The About box: the program's icon, name and version, closed with its OK button.
#pragma once

#include "platform/Window.h"

class CAboutDlg : public plat::Window {
 public:
  static constexpr int kOk = 1;
  static constexpr int kCancel = 2;

  CAboutDlg() = default;
  ~CAboutDlg() override;

  // Shows the box centred over the parent, which is disabled meanwhile; returns the end code.
  int DoModal(plat::Window* parent);
  void EndDialog(int result);
  plat::Rect OkButtonRect() const;
  // Where the program's icon stands, in the box's client area.
  static plat::Rect IconRect();

 protected:
  const plat::MessageMap* messageMap() const override;

 private:
  intptr_t OnPaint(uint32_t w, uint32_t l);
  intptr_t OnLButtonDown(uint32_t w, uint32_t l);
  intptr_t OnKeyDown(uint32_t key, uint32_t l);

  bool ended_ = false;
  int result_ = 0;
};
