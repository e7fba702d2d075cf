// The mobile container's developer commands through the frame: each sends its game message and
// the message's handler changes the world; the developer keys; the modal add-mobile dialog, the
// record it edits, and the mobile it adds, the same on every peer given the same messages; all
// refused in a network game.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/VeyraMessage.h"
#include "core/AddMobileWords.h"
#include "core/MainFrame.h"
#include "core/Mission.h"
#include "platform/Keys.h"
#include "resources/Resources.h"
#include "sim/CrewMobileObject.h"
#include "sim/MastSail.h"
#include "sim/Rudder.h"
#include "sim/MobileWithSails.h"
#include "sim/ProjectileLauncher.h"
#include "sim/SimContext.h"
#include "tests/windows/PlayWindowsFixture.h"
#include "windows/AddShipDialog.h"

namespace {

// Drives the game through its frame window with commands, keys and mouse input, then checks two
// things for each action: the message that was posted and the change its handler made in the
// world. The fixture gathers posted messages, and the tests drain them between steps so that each
// expectation sees just its own step. The dialog is tested in two ways: opened directly, with the
// test pumping the messages, and through its command, where a modal loop holds the caller and a
// script must act from inside it. The closing test replays captured messages into separate games
// and compares their checksums.
constexpr uint32_t kDeveloperTypes[] = {DEBUG_RELOAD_ALL_GUNS, DEBUG_SPAWN, DEBUG_ADD_MOBILE_CREW, DEBUG_ADD_MOBILE,
                                        DEBUG_LAND_COLLISION_DAMAGE};

// Holds a message's id and its two words. The defaulted equality lets a whole vector be compared
// at once, so an extra, absent or reordered message fails the expectation.
struct Sent {
  uint32_t type;
  uint32_t first;
  uint32_t second;
  bool operator==(const Sent&) const = default;
};

struct DeveloperCommands : playtest::PlayWindows {
  void SetUp() override {
    PlayWindows::SetUp();
    game.DestroyFrontEnd();  // the keys go to the frame
    // Replaces the list of recorded message types after the base set-up, so that the posted list
    // holds developer messages and other traffic does not disturb the exact comparisons.
    recorded.assign(std::begin(kDeveloperTypes), std::end(kDeveloperTypes));
    game.Mission()->tickCounter = 1;
  }
  // The send runs the frame's command handler before it returns; the pump then delivers whatever
  // that handler posted. After this call both the message and its effect on the world can be
  // checked.
  void Command(uint32_t id) {
    h.frame()->send(plat::msg::Command, id, 0);
    h.Pump();
  }
  // Empties the list as it reads it, so each call returns what was posted since the last one. A
  // step whose messages are not taken would leave them to show up in the next comparison.
  std::vector<Sent> TakeSent() {
    std::vector<Sent> out;
    for (const plat::Message& m : posted) out.push_back({m.id, m.w, m.l});
    posted.clear();
    return out;
  }
  // Takes the mobile with the highest id, count minus one, or null when there are none. It is the
  // new mobile only if one was just added, so callers check that the count grew first.
  CMobileObject* Newest() const {
    const uint16_t count = game.Mobiles()->GetIdCount();
    return count > 0 ? game.Mobiles()->GetMobile(count - 1u) : nullptr;
  }
  // Every gun of the player's ship fired and unloaded.
  void Unload() {
    // A slot may hold no gun, so each one is tested before use. Readiness 0.0 is well under the
    // 1.0 that LoadedGuns asks for.
    for (int slot = 0; slot < CProjectileLaunchers::kSlots; ++slot)
      if (CProjectileLauncher* gun = ship->GetGuns().GetGun(slot)) gun->SetReadiness(0.0);
  }
  int LoadedGuns() const {
    int loaded = 0;
    for (int slot = 0; slot < CProjectileLaunchers::kSlots; ++slot)
      if (const CProjectileLauncher* gun = ship->GetGuns().GetGun(slot); gun != nullptr && gun->GetReadiness() >= 1.0) ++loaded;
    return loaded;
  }
  // Counts the slots that hold a gun; this is the figure LoadedGuns must reach after a full
  // reload.
  int Guns() const {
    int guns = 0;
    for (int slot = 0; slot < CProjectileLaunchers::kSlots; ++slot) guns += ship->GetGuns().GetGun(slot) != nullptr ? 1 : 0;
    return guns;
  }
};

// The first word of a message that concerns no mobile: the no-mobile id in the high 16 bits and
// zero in the low 16.
constexpr uint32_t kNone = static_cast<uint32_t>(kNoMobile) << 16;

TEST_F(DeveloperCommands, EachSpawnCommandSendsItsMessageAndItsHandlerMakesTheMobile) {
  // One row per command: the second word its message must carry, and the class and name of the
  // mobile the handler must make. A null name skips the name check.
  struct Case {
    uint32_t command;
    uint32_t word;
    int32_t classCode;
    const char* name;  // the captain's, when the spawn names one
  };
  // The ghost ships' words are 0x100 plus their index, so the command at index 2 must post 0x102.
  // The other spawns use small numbers below that range.
  const Case cases[] = {
      {res::kCommandSpawnGhostShip[0], 0x100, kClass120Gunner, "Roger the Red"},
      {res::kCommandSpawnGhostShip[1], 0x101, kClass120Gunner, "Roger the Red"},
      {res::kCommandSpawnGhostShip[2], 0x102, kClass120Gunner, "Roger the Red"},
      {res::kCommandSpawnLargeWhale, 11, kClassWhaleLarge, nullptr},
      {res::kCommandSpawnSmallWhale, 12, kClassWhaleSmall, nullptr},
      {res::kCommandSpawnLargeIceberg, 13, kClassIcebergLarge, nullptr},
      {res::kCommandSpawnSmallIceberg, 14, kClassIcebergSmall, nullptr},
      {res::kCommandSpawnLargeMerchant, 7, kClassMerchantLarge, "Cash Cow Lg"},
      {res::kCommandSpawnSmallMerchant, 8, kClassMerchantSmall, "Cash Cow Sm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // Read again on each pass, because every earlier case has left its mobile in the world.
    const uint16_t ids = game.Mobiles()->GetIdCount();
    Command(c.command);
    EXPECT_EQ(TakeSent(), (std::vector<Sent>{{DEBUG_SPAWN, kNone, c.word}}));
    // Fatal on purpose: had nothing been made, Newest would return an older mobile and the checks
    // below would examine the wrong one.
    ASSERT_EQ(game.Mobiles()->GetIdCount(), ids + 1u) << "one mobile made by the handler";
    CMobileObject* made = Newest();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetClassCode(), c.classCode);
    if (c.name != nullptr) {
      EXPECT_EQ(made->GetName(), c.name);
    }
  }
}

TEST_F(DeveloperCommands, KeyRLoadsEveryGunAtOnceOnlyWithTheInstantReloadCheatOn) {
  // With no guns aboard, loaded and total would both be zero and the last expectation would hold
  // without any reload.
  ASSERT_GT(Guns(), 0);
  Unload();
  game.Rules().cheatFlags = 0;
  h.PressKey('R');
  EXPECT_TRUE(TakeSent().empty()) << "the cheat is off: nothing sent";
  EXPECT_EQ(LoadedGuns(), 0);

  game.Rules().cheatFlags = cheat::kInstantReload;
  h.PressKey('R');
  EXPECT_EQ(TakeSent(), (std::vector<Sent>{{DEBUG_RELOAD_ALL_GUNS, First(), 0}}));
  EXPECT_EQ(LoadedGuns(), Guns()) << "every gun loaded by the handler, with no tick between";
}

TEST_F(DeveloperCommands, TheLandCollisionDamageCommandTogglesTheContainersFlagThroughItsMessage) {
  // The words expected below depend on the flag starting at 1. The message carries the new value,
  // not a request to flip: the first command sends 0, the second sends 1.
  ASSERT_EQ(game.Mobiles()->landCollisionDamage, 1);
  Command(res::kCommandLandCollisionDamage);
  EXPECT_EQ(TakeSent(), (std::vector<Sent>{{DEBUG_LAND_COLLISION_DAMAGE, kNone, 0}}));
  EXPECT_EQ(game.Mobiles()->landCollisionDamage, 0);
  Command(res::kCommandLandCollisionDamage);
  EXPECT_EQ(TakeSent(), (std::vector<Sent>{{DEBUG_LAND_COLLISION_DAMAGE, kNone, 1}}));
  EXPECT_EQ(game.Mobiles()->landCollisionDamage, 1);
}

TEST_F(DeveloperCommands, TheDeveloperKeysSendTheirCommandsOnlyWhileDebugInfoIsOn) {
  // Taken before the refused key press, so the later check for one more id also shows that the
  // press with the cheat off made nothing.
  const uint16_t ids = game.Mobiles()->GetIdCount();
  game.Rules().cheatFlags = 0;
  h.PressKey(0x74);  // F5: a large whale
  EXPECT_TRUE(TakeSent().empty());
  game.Rules().cheatFlags = cheat::kDebugInfo;
  h.PressKey(0x74);
  EXPECT_EQ(TakeSent(), (std::vector<Sent>{{DEBUG_SPAWN, kNone, kClassWhaleLarge}}));
  ASSERT_EQ(game.Mobiles()->GetIdCount(), ids + 1u);
  EXPECT_EQ(Newest()->GetClassCode(), kClassWhaleLarge);
  // The flag goes from its starting 1 to 0, which shows that the key reached the same toggle as
  // the menu command.
  h.PressKey('L');
  EXPECT_EQ(game.Mobiles()->landCollisionDamage, 0);
  // Every key of the table sends a command some handler takes.
  for (const res::Accelerator& key : res::kDeveloperKeys)
    for (const res::Accelerator& frameKey : res::kFrameAccelerators)
      EXPECT_FALSE(!frameKey.character && frameKey.key == key.key) << "the frame's table would take " << key.key;
}

TEST_F(DeveloperCommands, ANetworkGameRefusesEveryDeveloperCommandAndMessage) {
  game.Rules().networkGame = true;
  // Both cheats are on, so a refusal below comes from the network game and not from a missing
  // cheat.
  game.Rules().cheatFlags = cheat::kDebugInfo | cheat::kInstantReload;
  // Starts with all guns unloaded, so that a reload that got through would show in the final
  // count.
  Unload();
  const uint16_t ids = game.Mobiles()->GetIdCount();
  for (uint32_t command : {res::kCommandSpawnGhostShip[0], res::kCommandSpawnLargeWhale, res::kCommandSpawnLargeMerchant,
                           res::kCommandLandCollisionDamage, res::kCommandReloadAllGuns, res::kCommandAddMobile})
    Command(command);
  h.PressKey(0x70);  // F1: the dialog
  h.PressKey('R');
  EXPECT_TRUE(TakeSent().empty()) << "nothing sent";
  // A peer's messages change nothing here either.
  const words::AddMobileWords add = words::EncodeAddMobile(addmobile::ToWords({}));
  // Posting directly bypasses the commands' own refusal and puts the handlers to the test. The
  // land collision message carries 0 while the flag is 1, so it would show if it were obeyed.
  h.Post(DEBUG_SPAWN, kNone, 0x100);
  h.Post(DEBUG_SPAWN, kNone, kClassWhaleLarge);
  h.Post(DEBUG_ADD_MOBILE_CREW, add.crew.first, add.crew.second);
  h.Post(DEBUG_ADD_MOBILE, add.mobile.first, add.mobile.second);
  h.Post(DEBUG_LAND_COLLISION_DAMAGE, kNone, 0);
  h.Post(DEBUG_RELOAD_ALL_GUNS, First(), 0);
  h.Pump();
  EXPECT_EQ(game.Mobiles()->GetIdCount(), ids);
  EXPECT_EQ(game.Mobiles()->landCollisionDamage, 1);
  EXPECT_EQ(LoadedGuns(), 0);
}

TEST_F(DeveloperCommands, TheHelmKeysMessagesTurnTheRudderAndSetTheSailsInTheTick) {
  h.windows().SetUpShipPanel(0, kClass38Gunner, false);
  ship->SetRudder(0);
  ship->GetSails().SetSailSetting(0.0);
  ASSERT_EQ(ship->GetSailSteps(), 0);
  h.PressKey('W');  // the wheel held: the helm is the player's
  h.Tick();
  // Each press gets its own tick, so three orders turn the rudder three degrees from the zero set
  // above.
  for (int i = 0; i < 3; ++i) {
    h.PressKey('X');
    h.Tick();  // a rudder order a tick at most
  }
  EXPECT_EQ(ship->GetRudder()->GetRoundedAngle(), 3) << "three degrees to starboard";
  ship->GetCrew()->SetJobTarget(kJobSailors, 1.0);  // men to work the sails
  h.PressKey(plat::vk::End);
  // Sail work takes a varying number of ticks, so the test polls up to a limit. The second wait
  // needs the steps above zero first, or it would be satisfied at once.
  EXPECT_TRUE(h.TickUntil([&] { return ship->GetSailSteps() > 0; }, 200)) << "the sailors set more sail";
  h.PressKey(plat::vk::Home);
  EXPECT_TRUE(h.TickUntil([&] { return ship->GetSailSteps() == 0; }, 400)) << "and take it all in";
}

// --- The add-mobile dialog -------------------------------------------------------------------

// A record unlike the defaults in every field.
AddMobileRequest Sample() {
  AddMobileRequest r;
  r.nation = 4;
  r.type = 8;
  r.headingIndex = 5;
  r.furling = 9;
  // The five shares, 10, 20, 30, 25 and 15, add up to 100. The dialog does not insist on that sum:
  // later tests raise the marines alone and OK still accepts the record.
  r.totalMen = 80;
  r.portGuns = 10;
  r.starboardGuns = 20;
  r.sailors = 30;
  r.repair = 25;
  r.marines = 15;
  return r;
}

// Flattens a record so that two can be compared and printed as vectors. A field left out here
// would go unchecked in every comparison that uses it.
std::vector<int> Fields(const AddMobileRequest& r) {
  return {r.nation, r.type, r.headingIndex, r.furling, r.totalMen, r.portGuns, r.starboardGuns, r.sailors, r.repair, r.marines};
}

// Opens the dialog without its modal loop. The outcome and the slot are handed over by reference
// and belong to the fixture, so they can still be read once the dialog is gone; a null slot means
// it has closed.
struct AddMobileDialog : DeveloperCommands {
  CAddShipDialog::Outcome outcome;
  plat::Window* slot = nullptr;
  CAddShipDialog* dialog = nullptr;

  // A test that ends early may leave the dialog open. It is destroyed and the messages pumped
  // before the base fixture takes the game down.
  void TearDown() override {
    if (slot != nullptr) slot->destroyWindow();
    h.Pump();
    DeveloperCommands::TearDown();
  }
  void Open(const AddMobileRequest& r) {
    dialog = CAddShipDialog::Open(r, *h.frame(), game.DataFolder(), outcome, slot);
    ASSERT_NE(dialog, nullptr);
    h.Pump();
  }
  // A negative x stands for the middle of the control. Points are given in the control's own
  // coordinates and converted, since the click is made in screen coordinates.
  void ClickOn(plat::Window& control, plat::Point at = {-1, -1}) {
    if (at.x < 0) at = {control.clientRect().width() / 2, control.clientRect().height() / 2};
    h.Click(control.clientToScreen(at));
  }
  void Type(const std::string& text) {
    // The cast keeps a character above 127 from being widened as a negative number.
    for (char c : text) h.system().inputChar(static_cast<uint8_t>(c));
    h.Pump();
  }
  // Empties an edit and types a text into it.
  void Retype(CSpinEdit& edit, const std::string& text) {
    // Clicking near the top left gives the edit the focus and keeps clear of its arrows; then
    // enough backspaces are sent to erase the longest number it holds.
    ClickOn(edit, {4, 4});
    Type(std::string(CSpinEdit::kMostDigits, '\b') + text);
  }
};

TEST_F(AddMobileDialog, ItShowsTheRecordAndOkWithoutChangesWritesBackTheValuesItWasGiven) {
  Open(Sample());
  EXPECT_TRUE(dialog->NationButton(4).IsChecked());
  EXPECT_FALSE(dialog->NationButton(0).IsChecked());
  EXPECT_TRUE(dialog->TypeButton(8).IsChecked());
  EXPECT_TRUE(dialog->HeadingButton(5).IsChecked());
  // Headings run in steps of 45 degrees from north, so index 5 is 225 degrees, south-west.
  EXPECT_EQ(dialog->HeadingButton(5).Text(), "SW");
  EXPECT_EQ(dialog->FurlingSlider().GetPos(), 9);
  EXPECT_EQ(dialog->CrewEdit(5).Text(), "15");
  ClickOn(dialog->OkButton());
  EXPECT_EQ(slot, nullptr) << "closed";
  EXPECT_EQ(outcome.result, CAddShipDialog::kIdOk);
  EXPECT_EQ(Fields(outcome.record), Fields(Sample()));
}

TEST_F(AddMobileDialog, ClicksTheSliderAndTheSpinsEditTheRecordAndCancelLeavesItAsItWas) {
  Open(Sample());
  CSliderCtrl& slider = dialog->FurlingSlider();
  ClickOn(slider, {slider.clientRect().width() / 2, slider.RowOf(14)});
  EXPECT_EQ(slider.GetPos(), 14);
  ClickOn(dialog->TypeButton(3));
  EXPECT_TRUE(dialog->TypeButton(3).IsChecked());
  EXPECT_FALSE(dialog->TypeButton(8).IsChecked()) << "one button of a group at a time";
  CSpinEdit& men = dialog->CrewEdit(0);
  // Two pixels inside the arrow's left edge and two from the top hits the upper arrow: one click
  // takes 80 to 81.
  ClickOn(men, {men.UpArrowRect().left + 2, 2});
  EXPECT_EQ(men.Text(), "81");
  ClickOn(dialog->CancelButton());
  EXPECT_EQ(slot, nullptr);
  EXPECT_EQ(outcome.result, CAddShipDialog::kIdCancel);

  Open(Sample());
  ClickOn(dialog->FurlingSlider(), {4, dialog->FurlingSlider().RowOf(2)});
  ClickOn(dialog->TypeButton(3));
  ClickOn(dialog->NationButton(12));
  ClickOn(dialog->HeadingButton(0));
  Retype(dialog->CrewEdit(5), "40");
  CSpinEdit& port = dialog->CrewEdit(1);
  // The port guns start at 10, so ten clicks reach 0 and the last two must have no effect.
  for (int i = 0; i < 12; ++i) ClickOn(port, {port.DownArrowRect().left + 2, port.clientRect().height() - 2});
  EXPECT_EQ(port.Text(), "0") << "the spin stops at its range";
  h.PressKey(plat::vk::Return);  // Enter is OK here
  EXPECT_EQ(slot, nullptr);
  // Built from the same sample, so the fields that were not touched are also shown to come back
  // unchanged.
  AddMobileRequest expected = Sample();
  expected.furling = 2;
  expected.type = 3;
  expected.nation = 12;
  expected.headingIndex = 0;
  expected.marines = 40;
  expected.portGuns = 0;
  EXPECT_EQ(outcome.result, CAddShipDialog::kIdOk);
  EXPECT_EQ(Fields(outcome.record), Fields(expected));
}

TEST_F(AddMobileDialog, APercentageOutOfRangeOrNoNumberKeepsTheDialogOpenWithItsMessage) {
  struct Case {
    const char* typed;
    const char* message;
  };
  const Case cases[] = {{"101", CAddShipDialog::kOutOfRange}, {"", CAddShipDialog::kNotANumber}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Open(Sample());
    // Counted on each pass because the backend's list of message boxes keeps growing from case to
    // case.
    const size_t boxes = h.backend().messageBoxes().size();
    Retype(dialog->CrewEdit(5), c.typed);
    ClickOn(dialog->OkButton());
    ASSERT_NE(slot, nullptr) << "still open";
    ASSERT_EQ(h.backend().messageBoxes().size(), boxes + 1);
    EXPECT_EQ(h.backend().messageBoxes().back().text, c.message);
    EXPECT_EQ(h.system().focus(), &dialog->CrewEdit(5)) << "the refused edit has the focus";
    // Five backspaces clear whatever the refused text left behind. The 100 typed next is the
    // largest value allowed, one below the 101 that was refused.
    Type("\b\b\b\b\b100");
    ClickOn(dialog->OkButton());
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(outcome.record.marines, 100);
  }
  Open(Sample());
  h.PressKey(plat::vk::Escape);
  EXPECT_EQ(slot, nullptr) << "Escape cancels";
  EXPECT_EQ(outcome.result, CAddShipDialog::kIdCancel);
}

// The add-mobile command runs the dialog modally: the script's clicks go in from inside its
// loop, once the dialog is up.
struct ModalScript {
  // Runs once, on the first message dispatched while the dialog is up.
  std::function<void(CAddShipDialog&)> act;
  bool acted = false;
  // Counts the messages dispatched while the dialog is up, as a limit on a loop that would
  // otherwise never end.
  int calls = 0;
};

// Looks through the frame's direct children and returns null when the dialog is not up, which is
// how the observer knows to do nothing but record.
CAddShipDialog* FindDialog(plat::Window& frame) {
  for (plat::Window* child : frame.children())
    if (auto* d = dynamic_cast<CAddShipDialog*>(child)) return d;
  return nullptr;
}

void RunScriptedCommand(harness::GameHarness& h, ModalScript& script, std::vector<plat::Message>& posted) {
  // Installed before the command is sent, because that send does not return until the dialog
  // closes. The observer also records the developer messages, into the caller's vector.
  h.system().setDispatchObserver([&](const plat::Message& m) {
    for (uint32_t type : kDeveloperTypes)
      if (m.id == type) posted.push_back(m);
    CAddShipDialog* dialog = FindDialog(*h.frame());
    if (dialog == nullptr) return;
    // A script whose presses never close the dialog would hold the test in the loop.
    if (++script.calls > 5000) {
      ADD_FAILURE() << "the dialog did not close";
      dialog->OnCancel();
    }
    if (script.acted) return;
    // Set before the script runs, so that a message dispatched during the script cannot start it a
    // second time.
    script.acted = true;
    script.act(*dialog);
  });
  h.frame()->send(plat::msg::Command, res::kCommandAddMobile, 0);
  h.Pump();
}

void Press(harness::GameHarness& h, plat::Window& control) {
  const plat::Point at = control.clientToScreen({control.clientRect().width() / 2, control.clientRect().height() / 2});
  // Puts in the button's press and release without pumping: the dialog's modal loop is already
  // running and dispatches them.
  h.system().inputMouseButton(0, true, at);
  h.system().inputMouseButton(0, false, at);
}

TEST_F(DeveloperCommands, TheAddMobileCommandShowsTheDefaultsModallyAndSendsTheRecordAsTwoMessages) {
  // Collects the checked nations as their index and the checked types as 100 plus theirs, then six
  // crew figures and the slider. In the expected list 102 is type 2, while the 100 after it is the
  // total men.
  std::vector<int> shown;
  bool frameDisabled = false;
  ModalScript script{[&](CAddShipDialog& d) {
    // Read from inside the script, since the frame is disabled and its slot filled just while the
    // dialog runs.
    frameDisabled = !h.frame()->isEnabled() && h.frame()->addMobileDlg == &d;
    for (size_t i = 0; i < CAddShipDialog::kNationTexts.size(); ++i)
      if (d.NationButton(i).IsChecked()) shown.push_back(static_cast<int>(i));
    for (size_t i = 0; i < CAddShipDialog::kTypeTexts.size(); ++i)
      if (d.TypeButton(i).IsChecked()) shown.push_back(100 + static_cast<int>(i));
    for (size_t i = 0; i < 6; ++i) shown.push_back(std::stoi(d.CrewEdit(i).Text()));
    shown.push_back(d.FurlingSlider().GetPos());
    Press(h, d.NationButton(5));
    Press(h, d.TypeButton(3));
    Press(h, d.HeadingButton(2));
    Press(h, d.OkButton());
  }};
  const uint16_t ids = game.Mobiles()->GetIdCount();
  std::vector<plat::Message> sent;
  h.frame()->setCapture();  // as a drag on the play screen holds the mouse: the dialog's first click is still its own
  RunScriptedCommand(h, script, sent);
  EXPECT_TRUE(frameDisabled) << "modal: the frame takes no input meanwhile";
  EXPECT_EQ(h.frame()->addMobileDlg, nullptr) << "the frame's slot, held while it ran, is empty again";
  EXPECT_TRUE(h.frame()->isEnabled()) << "and takes it again after";
  EXPECT_EQ(shown, (std::vector<int>{102, 100, 35, 35, 5, 0, 0, 0})) << "no nation, type 2, the crew's defaults, no sail";
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].id, static_cast<uint32_t>(DEBUG_ADD_MOBILE_CREW));
  // One byte each, lowest first: total men, port guns, starboard guns, sailors. 100, 35, 35 and 5
  // give 0x05232364.
  EXPECT_EQ(sent[0].l, 100u | 35u << 8 | 35u << 16 | 5u << 24);
  EXPECT_EQ(sent[1].id, static_cast<uint32_t>(DEBUG_ADD_MOBILE));
  // The nation starts at bit 16, the type at bit 20 and the heading at bit 25, so 5, 3 and 2 give
  // 0x04350000. The five bits for the type leave room for numbers up to 31.
  EXPECT_EQ(sent[1].w, 5u << 16 | 3u << 20 | 2u << 25) << "nation 5, type 3, heading east, no sail";
  EXPECT_EQ(sent[1].l, 0u) << "no repair, no marines";
  ASSERT_EQ(game.Mobiles()->GetIdCount(), ids + 1u);
  CMobileObject* made = Newest();
  EXPECT_EQ(made->GetClassCode(), kClass38Gunner);
  EXPECT_EQ(made->GetNation(), 5);
  EXPECT_EQ(made->GetName(), "Death From Above");
  EXPECT_TRUE(made->HasComponents()) << "awake";
  // Heading index 2 at 45 degrees a step.
  EXPECT_DOUBLE_EQ(made->GetAttitude()->heading, 90.0);
  // The message carries whole percentages; the crew holds them as fractions, so 35 becomes 0.35.
  EXPECT_DOUBLE_EQ(made->GetCrew()->GetTargetShare(kJobPortGuns), 0.35);

  // Cancelled, nothing goes.
  ModalScript cancel{[&](CAddShipDialog& d) { Press(h, d.CancelButton()); }};
  // The observer appends, so the first run's two messages must go before the vector is used again.
  sent.clear();
  RunScriptedCommand(h, cancel, sent);
  EXPECT_TRUE(cancel.acted);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(game.Mobiles()->GetIdCount(), ids + 1u);
}

// Two peers' games given the same add-mobile messages at the same tick compute the same
// checksums tick by tick; a game without them does not.
std::vector<uint32_t> ChecksumsOfAGame(const std::vector<plat::Message>& given) {
  // Each call builds its own harness and game, so the runs share nothing but the messages they are
  // given.
  harness::GameHarness h;
  CMobileShip* ship = harness::StartGameWithPlayerShip(h, {4000, 4000}, true);
  if (ship == nullptr) return {};
  h.game().DestroyFrontEnd();
  // Delivered before the first tick, so the mobile is there for all 40 checksums.
  for (const plat::Message& m : given) h.Post(m.id, m.w, m.l);
  h.Pump();
  std::vector<uint32_t> sums;
  for (int t = 0; t < 40; ++t) {
    h.Tick();
    // Taken after every tick, so a difference that appears and later vanishes is still caught.
    sums.push_back(h.game().ComputeStateChecksum());
  }
  return sums;
}

TEST_F(DeveloperCommands, AMobileAddedByTheDialogAppearsAlikeInEveryGameGivenItsMessages) {
  ModalScript script{[&](CAddShipDialog& d) {
    Press(h, d.TypeButton(16));  // the second ghost ship: it hunts, and moves
    Press(h, d.OkButton());
  }};
  std::vector<plat::Message> sent;
  RunScriptedCommand(h, script, sent);
  // The observer refers to the script and the vector, which are locals of this test, while the
  // fixture's harness lives on into the tear-down.
  h.system().setDispatchObserver(nullptr);
  ASSERT_EQ(sent.size(), 2u);
  const std::vector<uint32_t> first = ChecksumsOfAGame(sent);
  const std::vector<uint32_t> second = ChecksumsOfAGame(sent);
  const std::vector<uint32_t> without = ChecksumsOfAGame({});
  // A game that failed to start gives an empty list, and two empty lists would compare equal.
  ASSERT_EQ(first.size(), 40u);
  EXPECT_EQ(first, second);
  EXPECT_NE(first.front(), without.front()) << "the mobile is in the state from the first tick";
}

}  // namespace
