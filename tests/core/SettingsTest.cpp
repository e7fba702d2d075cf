// The player's settings: each value's default, its round trip through the settings file, the
// text that reads as its default, and a settings file that cannot be read or written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

#include "core/VeyraApp.h"
#include "platform/Files.h"
#include "platform/Settings.h"
#include "platform/System.h"
#include "platform/headless/HeadlessBackend.h"
#include "tests/harness/GameHarness.h"

namespace {

// The flags, with the default each reads as when it has no value.
struct Flag {
  const char* name;
  bool (CVeyraApp::*get)() const;
  void (CVeyraApp::*set)(bool);
  bool byDefault;
};

const Flag kFlags[] = {
    {"Full Screen Mode", &CVeyraApp::GetFullScreenMode, &CVeyraApp::SetFullScreenMode, true},
    {"Alpha Blending", &CVeyraApp::GetAlphaBlending, &CVeyraApp::SetAlphaBlending, false},
    {"Alpha Blending Textures", &CVeyraApp::GetAlphaBlendingTextures, &CVeyraApp::SetAlphaBlendingTextures, false},
    {"Show Clouds", &CVeyraApp::GetShowClouds, &CVeyraApp::SetShowClouds, true},
    {"Show Ship Smoke And Fire", &CVeyraApp::GetShowShipSmokeAndFire, &CVeyraApp::SetShowShipSmokeAndFire, true},
    {"Show Cannon Fire", &CVeyraApp::GetShowCannonFire, &CVeyraApp::SetShowCannonFire, true},
    {"Show Water Ripple", &CVeyraApp::GetShowWaterRipple, &CVeyraApp::SetShowWaterRipple, true},
    {"Ship Wake", &CVeyraApp::GetShipWake, &CVeyraApp::SetShipWake, false},
    {"Play Ocean Sound", &CVeyraApp::GetPlayOceanSound, &CVeyraApp::SetPlayOceanSound, true},
    {"Play Redbook Audio", &CVeyraApp::GetPlayRedbookAudio, &CVeyraApp::SetPlayRedbookAudio, true},
    {"Play Sound FX", &CVeyraApp::GetPlaySoundFX, &CVeyraApp::SetPlaySoundFX, true},
    {"Show REM Bars", &CVeyraApp::GetShowREMBars, &CVeyraApp::SetShowREMBars, true},
    {"Show Tool Tipping", &CVeyraApp::GetShowToolTipping, &CVeyraApp::SetShowToolTipping, true},
    {"Show Movies", &CVeyraApp::GetShowMovies, &CVeyraApp::SetShowMovies, true},
    {"Last Game Single Player", &CVeyraApp::GetLastGameSinglePlayer, &CVeyraApp::SetLastGameSinglePlayer, true},
};

constexpr uint64_t kMegabyte = 1ull << 20;

struct SettingsFixture : ::testing::Test {
  std::string folder = harness::MakeTempFolder("settings");
  std::string path = folder + "/Saltreach/Saltreach.ini";
  plat::HeadlessBackend backend;
  plat::System system{backend};
  CVeyraApp app{nullptr};

  SettingsFixture() {
    system.setDebugOutputToStderr(false);
    system.captureDebugOutput(true);
    Reread();
  }
  ~SettingsFixture() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  // The settings as the next start of the program reads them: from the file.
  void Reread() { app.Settings() = plat::SettingsStore(path); }
  // Stores a text as a value, as a hand edit of the file would, and reads the file again.
  void Store(const char* name, const std::string& text) {
    plat::SettingsStore(path).set("Defaults", name, text);
    Reread();
  }
  std::optional<std::string> OnDisk(const char* name) const { return plat::SettingsStore(path).get("Defaults", name); }
  bool Get(const Flag& f) const { return (app.*f.get)(); }
};

TEST_F(SettingsFixture, EachFlagReadsItsDefaultWithoutAValueAndKeepsWhatIsWritten) {
  for (const Flag& f : kFlags) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(Get(f), f.byDefault) << "no value";
    for (bool on : {!f.byDefault, f.byDefault}) {
      (app.*f.set)(on);
      EXPECT_EQ(OnDisk(f.name), on ? "TRUE" : "FALSE") << "written at once";
      Reread();
      EXPECT_EQ(Get(f), on) << "read back";
    }
  }
  // Each value was written under its own name: every one now holds its default again.
  for (const Flag& f : kFlags) EXPECT_EQ(Get(f), f.byDefault) << f.name;
}

TEST_F(SettingsFixture, AnyTextButTheOtherWordExactlyReadsAsTheDefault) {
  for (const Flag& f : kFlags) {
    SCOPED_TRACE(f.name);
    const std::string other = f.byDefault ? "FALSE" : "TRUE";
    const std::string texts[] = {
        f.byDefault ? "false" : "true",  // case counts
        f.byDefault ? "False" : "True",  // a stored "False" for "Show Clouds" reads set
        " " + other,                     // blanks count too
        other + std::string(1, '\0'),    // unreadable: a NUL within the value
        other + "\x01",                  // unreadable: a control code
        "",
        "1",
        f.byDefault ? "TRUE" : "FALSE",
    };
    for (const std::string& text : texts) {
      Store(f.name, text);
      EXPECT_EQ(Get(f), f.byDefault) << "text \"" << text << "\"";
    }
    Store(f.name, other);
    EXPECT_EQ(Get(f), !f.byDefault) << "only the other word itself";
  }
}

TEST_F(SettingsFixture, PreloadingTheLandReadsOnlyTrueAsSetAndWithoutAValueAsksTheMemory) {
  const struct Case {
    std::optional<std::string> stored;
    uint64_t memory;
    bool expected;
    const char* why;
  } cases[] = {
      {std::nullopt, 32 * kMegabyte, true, "32 MB is more than the bound"},
      {std::nullopt, 16 * kMegabyte, false, "16 MB is less"},
      {std::nullopt, 23'500'000, false, "the bound itself is not more"},
      {std::nullopt, 23'500'001, true, "one byte more"},
      {"TRUE", 16 * kMegabyte, true, "the value rules over the memory"},
      {"FALSE", 32 * kMegabyte, false, "the value rules over the memory"},
      {"true", 32 * kMegabyte, false, "any other text is clear"},
      {"", 32 * kMegabyte, false, "an empty text is a text"},
      {std::string("TRUE\x02"), 32 * kMegabyte, true, "an unreadable value is none: the memory decides"},
      {std::string("TRUE\x02"), 16 * kMegabyte, false, "an unreadable value is none: the memory decides"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::filesystem::remove(path);
    if (c.stored) Store("Preload Land Bitmaps", *c.stored);
    else Reread();
    backend.setTotalPhysicalMemory(c.memory);
    EXPECT_EQ(app.GetPreloadLandBitmaps(), c.expected);
  }
  std::filesystem::remove(path);
  Reread();
  for (bool on : {false, true}) {
    backend.setTotalPhysicalMemory(on ? 16 * kMegabyte : 32 * kMegabyte);  // the memory would say otherwise
    app.SetPreloadLandBitmaps(on);
    EXPECT_EQ(OnDisk("Preload Land Bitmaps"), on ? "TRUE" : "FALSE");
    Reread();
    EXPECT_EQ(app.GetPreloadLandBitmaps(), on);
  }
}

TEST_F(SettingsFixture, TheSaveFolderIsOnlyAFolderWhenItHasAText) {
  std::string folderRead = "kept";
  EXPECT_FALSE(app.GetSaveDirectory(folderRead)) << "no value";
  EXPECT_EQ(folderRead, "kept");
  Store("Save Directory", "");
  EXPECT_FALSE(app.GetSaveDirectory(folderRead)) << "an empty value";
  Store("Save Directory", std::string("/srv/saves\x01"));
  EXPECT_FALSE(app.GetSaveDirectory(folderRead)) << "an unreadable value";
  EXPECT_EQ(folderRead, "kept");
  const std::string folderWritten = "/home/a sailor/Saves [old]\\ ";
  app.SetSaveDirectory(folderWritten);
  Reread();
  ASSERT_TRUE(app.GetSaveDirectory(folderRead));
  EXPECT_EQ(folderRead, folderWritten) << "blanks, brackets and backslashes survive the file";
}

TEST_F(SettingsFixture, ASettingsFileThatCannotBeReadGivesTheDefaultsAndIsNeverWrittenOver) {
  // A pipe stands for a file this user cannot read: it is there, and reading it fails.
  std::filesystem::create_directories(plat::parentFolder(path));
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  Reread();
  EXPECT_TRUE(app.Settings().keepsUnreadableFile());
  EXPECT_NE(system.capturedDebugOutput().find("cannot be read"), std::string::npos) << "the fault is named";
  for (const Flag& f : kFlags) EXPECT_EQ(Get(f), f.byDefault) << f.name;
  app.SetShowClouds(false);
  EXPECT_FALSE(app.GetShowClouds()) << "the change holds for this run";
  EXPECT_TRUE(std::filesystem::is_fifo(path)) << "the file is kept as it was";
}

TEST_F(SettingsFixture, AWriteThatFailsIsIgnoredAndTheValueHoldsForThisRun) {
  // A file where the settings' folder should be: nothing can be written below it.
  const std::string blocker = folder + "/blocker";
  ASSERT_TRUE(plat::writeFileAtomic(blocker, std::string_view("not a folder")));
  path = blocker + "/Saltreach.ini";
  Reread();
  EXPECT_FALSE(app.Settings().keepsUnreadableFile()) << "there is no file to keep";
  app.SetShipWake(true);
  app.SetShowMovies(false);
  EXPECT_TRUE(app.GetShipWake());
  EXPECT_FALSE(app.GetShowMovies());
  EXPECT_TRUE(std::filesystem::is_regular_file(blocker));
}

}  // namespace
