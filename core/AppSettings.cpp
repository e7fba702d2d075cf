// The application's settings: one getter and one setter per value of the "Defaults" section.
#include "core/VeyraApp.h"

// Stand-in until Registry settings and the options and debug commands lands.
namespace {
constexpr const char* kSection = "Defaults";
// True unless the stored text is exactly "FALSE"; false unless it is exactly "TRUE".
bool TrueUnlessFalse(const plat::SettingsStore& s, const char* name) { return s.get(kSection, name) != "FALSE"; }
bool FalseUnlessTrue(const plat::SettingsStore& s, const char* name) { return s.get(kSection, name) == "TRUE"; }
}  // namespace

bool CVeyraApp::GetFullScreenMode() const { return TrueUnlessFalse(settings_, "Full Screen Mode"); }
void CVeyraApp::SetFullScreenMode(bool on) { settings_.set(kSection, "Full Screen Mode", on ? "TRUE" : "FALSE"); }
bool CVeyraApp::GetAlphaBlending() const { return FalseUnlessTrue(settings_, "Alpha Blending"); }
bool CVeyraApp::GetAlphaBlendingTextures() const { return FalseUnlessTrue(settings_, "Alpha Blending Textures"); }
bool CVeyraApp::GetShowClouds() const { return TrueUnlessFalse(settings_, "Show Clouds"); }
bool CVeyraApp::GetShowShipSmokeAndFire() const { return TrueUnlessFalse(settings_, "Show Ship Smoke And Fire"); }
bool CVeyraApp::GetShowCannonFire() const { return TrueUnlessFalse(settings_, "Show Cannon Fire"); }
bool CVeyraApp::GetShowWaterRipple() const { return TrueUnlessFalse(settings_, "Show Water Ripple"); }
bool CVeyraApp::GetShipWake() const { return FalseUnlessTrue(settings_, "Ship Wake"); }
bool CVeyraApp::GetPlayOceanSound() const { return TrueUnlessFalse(settings_, "Play Ocean Sound"); }
bool CVeyraApp::GetPlayRedbookAudio() const { return TrueUnlessFalse(settings_, "Play Redbook Audio"); }
bool CVeyraApp::GetPlaySoundFX() const { return TrueUnlessFalse(settings_, "Play Sound FX"); }
bool CVeyraApp::GetShowREMBars() const { return TrueUnlessFalse(settings_, "Show REM Bars"); }
bool CVeyraApp::GetShowToolTipping() const { return TrueUnlessFalse(settings_, "Show Tool Tipping"); }
bool CVeyraApp::GetShowMovies() const { return TrueUnlessFalse(settings_, "Show Movies"); }
