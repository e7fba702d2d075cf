// The window tree: handler tables, destruction, mouse routing, capture, focus and the cursor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/BmpFile.h"
#include "platform/Surface.h"
#include "platform/System.h"
#include "platform/Window.h"
#include "platform/headless/HeadlessBackend.h"

namespace {

// Builds small window trees on a headless backend, feeds them messages and input, and checks which
// window heard what. The handlers of the test windows write to this shared log, which the fixture
// clears before each test. Mouse moves reach a window only when the queue is dispatched, while the
// cursor position and key state can be read straight after the input.
std::vector<std::string> gLog;

class Base : public plat::Window {
 public:
  explicit Base(std::string name) : name_(std::move(name)) {}
  // Destroys the window while name_ and this class's handler table still exist, so that OnDestroy
  // can run. In the destructor of plat::Window the overrides made here would no longer be reached.
  ~Base() override { destroyWindow(); }
  plat::Point lastMouse{-1, -1};

 protected:
  const plat::MessageMap* messageMap() const override {
    // The handlers differ in shape: OnMouse also takes the message id, as its entry covers more
    // than one message, and OnApp returns a result for the sender where the others return nothing.
    static const plat::MessageMapEntry kEntries[] = {
        plat::on<&Base::OnDestroy>(plat::msg::Destroy),
        plat::on<&Base::OnMouse>(plat::msg::MouseMove, plat::msg::MButtonUp),
        plat::on<&Base::OnApp>(0x8001),
    };
    static const plat::MessageMap kMap{nullptr, kEntries};
    return &kMap;
  }
  std::string name_;

 private:
  void OnDestroy(uint32_t, uint32_t) { gLog.push_back("destroy " + name_); }
  void OnMouse(uint32_t id, uint32_t, uint32_t l) {
    lastMouse = plat::unpackPoint(l);
    gLog.push_back(name_ + " mouse " + std::to_string(id));
  }
  intptr_t OnApp(uint32_t w, uint32_t) {
    gLog.push_back(name_ + " base app");
    return static_cast<intptr_t>(w);
  }
};

class Derived : public Base {
 public:
  using Base::Base;

 protected:
  const plat::MessageMap* messageMap() const override {
    static const plat::MessageMapEntry kEntries[] = {plat::on<&Derived::OnOther>(0x8002)};
    // Links to the table of Base, which is searched when this one has no entry. The qualified call
    // matters: a plain messageMap() would come back to this method while its static is still being
    // set up.
    static const plat::MessageMap kMap{Base::messageMap(), kEntries};
    return &kMap;
  }

 private:
  intptr_t OnOther(uint32_t, uint32_t) {
    gLog.push_back(name_ + " derived other");
    return 7;
  }
};

struct WindowFixture : ::testing::Test {
  // The log is global, so lines from an earlier test, including those written as its windows were
  // destroyed, would otherwise remain.
  void SetUp() override { gLog.clear(); }
  plat::HeadlessBackend backend;
  plat::System system{backend};
};

TEST_F(WindowFixture, HandlerTablesChainToTheBaseClassAndFallBackToTheDefault) {
  Derived w("w");
  ASSERT_TRUE(w.create(nullptr, {0, 0, 100, 100}, 0));
  // The three sends go one level deeper each time: 0x8002 is in Derived's own table, 0x8001 is
  // found in Base's and returns its w, and EraseBackground is in neither.
  EXPECT_EQ(w.send(0x8002), 7);
  EXPECT_EQ(w.send(0x8001, 42), 42);
  EXPECT_EQ(w.send(plat::msg::EraseBackground), 1) << "default handling";
  EXPECT_EQ(gLog, (std::vector<std::string>{"w derived other", "w base app"}));
}

TEST_F(WindowFixture, DestroyTellsTheParentFirstAndTakesChildrenOutOfTheTree) {
  Base parent("parent");
  Base child("child");
  ASSERT_TRUE(parent.create(nullptr, {0, 0, 100, 100}, plat::style::Visible));
  ASSERT_TRUE(child.create(&parent, {10, 10, 20, 20}, plat::style::Child | plat::style::Visible));
  // Kept from before the destruction, so the lookup below can ask for the handle the child had
  // while it lived.
  plat::WindowHandle childHandle = child.handle();
  parent.destroyWindow();
  // Only the parent was destroyed by name; the child follows, and its handler runs after the
  // parent's.
  EXPECT_EQ(gLog, (std::vector<std::string>{"destroy parent", "destroy child"}));
  EXPECT_FALSE(child.exists());
  EXPECT_EQ(system.find(childHandle), nullptr);
}

TEST_F(WindowFixture, DestroyingTheMainWindowPostsQuit) {
  Base frame("frame");
  ASSERT_TRUE(frame.create(nullptr, {0, 0, 640, 480}, plat::style::Visible));
  system.setMainWindow(&frame);
  frame.send(plat::msg::Close);
  EXPECT_FALSE(frame.exists());
  EXPECT_TRUE(system.quitPosted());
}

TEST_F(WindowFixture, MouseGoesToTheTopmostVisibleEnabledWindowOrToTheCapture) {
  Base frame("frame"), a("a"), b("b"), hidden("hidden");
  ASSERT_TRUE(frame.create(nullptr, {0, 0, 640, 480}, plat::style::Visible));
  ASSERT_TRUE(a.create(&frame, {100, 100, 300, 300}, plat::style::Child | plat::style::Visible));
  ASSERT_TRUE(b.create(&frame, {200, 200, 400, 400}, plat::style::Child | plat::style::Visible));
  // Created last and covering the whole frame, but without the Visible style. If hidden windows
  // counted, it would take every move meant for a or b.
  ASSERT_TRUE(hidden.create(&frame, {0, 0, 640, 480}, plat::style::Child));

  system.inputMouseMove({250, 250});  // a and b overlap: b was created last, so it is on top
  system.dispatchAll();
  // Positions arrive relative to the window's own corner: 250 - 200 = 50 on both axes.
  EXPECT_EQ(b.lastMouse, (plat::Point{50, 50}));

  a.bringToTop();
  system.inputMouseMove({260, 260});
  system.dispatchAll();
  // The point is still inside both windows, so only the new order sends it to a: 260 - 100 = 160.
  EXPECT_EQ(a.lastMouse, (plat::Point{160, 160}));

  b.setCapture();
  system.inputMouseMove({10, 10});
  system.dispatchAll();
  // 10 - 200 = -190, so the packed point has to keep its sign on the way through the message.
  EXPECT_EQ(b.lastMouse, (plat::Point{-190, -190})) << "the capture gets the mouse outside its rectangle";
  // Without this the next move would still go to b, whatever lies under the mouse.
  system.releaseCapture();

  a.enable(false);
  gLog.clear();
  // This point is inside a but outside b, which starts at 200. The empty log shows that the frame
  // behind the disabled window does not get the move either.
  system.inputMouseMove({120, 120});
  system.dispatchAll();
  EXPECT_TRUE(gLog.empty()) << "a disabled window gets no mouse messages";
}

TEST_F(WindowFixture, ClippedCursorStaysInsideItsRectangle) {
  Base frame("frame");
  ASSERT_TRUE(frame.create(nullptr, {0, 0, 640, 480}, plat::style::Visible));
  // The right and bottom edges are not part of the rectangle, so x can only be 100 and y runs from
  // 50 to 149. The move to (300, 10) therefore ends at (100, 50).
  plat::Rect strip{100, 50, 101, 150};
  system.clipCursor(&strip);
  system.inputMouseMove({300, 10});
  EXPECT_EQ(system.cursorPos(), (plat::Point{100, 50}));
  system.clipCursor(nullptr);
  // Passing null lifts the restriction, and the clip is the whole 640 by 480 screen again.
  EXPECT_EQ(system.cursorClip(), (plat::Rect{0, 0, 640, 480}));
  system.inputMouseMove({300, 10});
  EXPECT_EQ(system.cursorPos(), (plat::Point{300, 10}));
}

TEST_F(WindowFixture, CursorShowCounterAndSetReturnThePrevious) {
  // Returns the cursor that was set before, and 0 when there was none.
  EXPECT_EQ(system.setCursor(156), 0u);
  EXPECT_EQ(system.setCursor(0), 156u);
  // Unlike setCursor, this returns the counter after the change. It starts at 0, so the first hide
  // gives -1, and two hides need two shows.
  EXPECT_EQ(system.showCursor(false), -1);
  EXPECT_EQ(system.showCursor(false), -2);
  EXPECT_EQ(system.showCursor(true), -1);
  // The cursor was set to 0 above, so it needs a picture again before its visibility can depend on
  // the counter alone.
  system.setCursor(156);
  EXPECT_FALSE(backend.cursorVisible()) << "hidden while the counter is below 0";
  EXPECT_EQ(system.showCursor(true), 0);
  EXPECT_TRUE(backend.cursorVisible());
}

TEST_F(WindowFixture, ACursorTakesAColourPictureFromABmpAndRefusesADamagedOrHugeOne) {
  plat::Surface picture(4, 3);
  picture.fill(plat::rgb565(255, 0, 255));
  // Column 1 of row 2, the only pixel that is not magenta. In the result it must be at 2 * 4 + 1 =
  // 9; BMP files usually store the bottom row first, so a missed flip would put it elsewhere.
  picture.view().at(1, 2) = plat::rgb565(255, 255, 255);
  const std::vector<uint8_t> bmp = plat::encodeBmp24(picture.view());
  system.setCursor(156);
  // The hot spot (9, -1) lies outside the 4 by 3 picture on both axes and is pulled to the nearest
  // pixel, (3, 0).
  EXPECT_TRUE(system.defineCursorFromBmp(156, bmp, {9, -1}));
  const plat::HeadlessBackend::CursorPicture* got = backend.definedCursor(156);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->width, 4);
  EXPECT_EQ(got->height, 3);
  EXPECT_EQ(got->hotSpot, (plat::Point{3, 0})) << "the hot spot is kept inside the picture";
  ASSERT_EQ(got->argb.size(), 12u);
  EXPECT_EQ(got->argb[2 * 4 + 1], 0xFFFFFFFFu) << "top row first, opaque white";
  EXPECT_EQ(got->argb[0], 0u) << "magenta is transparent";

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  // One pixel wider than allowed and only 2 high, so the width alone is the reason for refusal.
  plat::Surface huge(plat::System::kMostCursorSide + 1, 2);
  // The truncated case keeps 20 bytes: the 14-byte file header and only the start of the header
  // that gives the size.
  const Case cases[] = {
      {"truncated", {bmp.begin(), bmp.begin() + 20}},
      {"empty", {}},
      {"too wide", plat::encodeBmp24(huge.view())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(system.defineCursorFromBmp(157, c.bytes, {0, 0}, &error));
    EXPECT_FALSE(error.empty());
    // Nothing else defines 157, so null here means that a refused picture leaves no half-made
    // cursor behind.
    EXPECT_EQ(backend.definedCursor(157), nullptr);
  }
}

TEST_F(WindowFixture, FocusAndActivationNameTheOtherWindow) {
  struct Watcher : Base {
    using Base::Base;
    std::vector<std::pair<uint32_t, uint32_t>> got;
    intptr_t windowProc(uint32_t id, uint32_t w, uint32_t l) override {
      // Activation is kept as the state and the other window, both from the message. Focus changes
      // are kept as the message id and the other window, so the two kinds of pair read
      // differently.
      if (id == plat::msg::Activate) got.push_back({w, l});
      if (id == plat::msg::SetFocus || id == plat::msg::KillFocus) got.push_back({id, w});
      return Base::windowProc(id, w, l);
    }
  };
  Watcher one("one"), two("two");
  ASSERT_TRUE(one.create(nullptr, {0, 0, 10, 10}, plat::style::Visible));
  ASSERT_TRUE(two.create(nullptr, {0, 0, 10, 10}, plat::style::Visible));
  one.setActive();
  two.setActive();
  // One is activated and then deactivated. Exactly two entries also means that setActive sent it
  // no focus message.
  ASSERT_EQ(one.got.size(), 2u);
  EXPECT_EQ(one.got[1], (std::pair<uint32_t, uint32_t>{plat::activate::Inactive, two.handle()}));
  EXPECT_EQ(two.got[0], (std::pair<uint32_t, uint32_t>{plat::activate::Active, one.handle()}));
  one.setFocus();
  two.setFocus();
  EXPECT_EQ(one.got.back(), (std::pair<uint32_t, uint32_t>{plat::msg::KillFocus, two.handle()}));
  EXPECT_EQ(two.got.back(), (std::pair<uint32_t, uint32_t>{plat::msg::SetFocus, one.handle()}));
}

TEST_F(WindowFixture, KeysGoToTheFocusAndLatchInTheKeyState) {
  Base frame("frame");
  ASSERT_TRUE(frame.create(nullptr, {0, 0, 640, 480}, plat::style::Visible));
  system.setMainWindow(&frame);
  // No window has been given the focus here, so the key goes to the main window, as the check of
  // m.window below shows.
  system.inputKey('K', true);
  // The high bit says the key is down now, the low bit that it was pressed since the last read.
  // Reading clears only the low bit, hence 0x8001 and then 0x8000.
  EXPECT_EQ(system.keyboard().asyncState('K'), 0x8001);
  EXPECT_EQ(system.keyboard().asyncState('K'), 0x8000) << "the press latch clears on reading";
  system.inputKey('K', false);
  EXPECT_EQ(system.keyboard().asyncState('K'), 0);
  system.inputKey('J', true);
  system.inputKey('J', false);
  EXPECT_EQ(system.keyboard().asyncState('J'), 1) << "a press between two reads is remembered";
  plat::Message m;
  // Reading the key state took nothing from the queue: the first press of K is still at its head.
  ASSERT_TRUE(system.get(m));
  EXPECT_EQ(m.id, plat::msg::KeyDown);
  EXPECT_EQ(m.window, frame.handle());
  EXPECT_EQ(m.w, static_cast<uint32_t>('K'));
  // Destroying the main window posts a quit, so the frame gives up that role before it goes out of
  // scope.
  system.setMainWindow(nullptr);
}

}  // namespace
