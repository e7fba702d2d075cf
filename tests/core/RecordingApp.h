// Test doubles of what the game asks of its application: captains' records and player settings
// that answer as told and record what the game asked of them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/GameApp.h"

struct RecordingCaptainRecords final : CaptainRecords {
  // The carry-over file every mission is told of.
  std::optional<std::string> carryOverFile;
  std::vector<std::string> northOpened;
  std::vector<std::string> southOpened;
  mutable std::vector<std::tuple<std::string, int32_t, uint32_t>> named;
  std::vector<std::tuple<std::string, int32_t, uint32_t>> recorded;

  void OpenNorthPirate(const std::string& captain) override { northOpened.push_back(captain); }
  void OpenSouthPirate(const std::string& captain) override { southOpened.push_back(captain); }
  std::optional<std::string> CarryOverFileOf(const std::string& captain, int32_t campaign,
                                             uint32_t mission) const override {
    named.emplace_back(captain, campaign, mission);
    return carryOverFile;
  }
  void RecordBestMission(const std::string& captain, int32_t campaign, uint32_t mission) override {
    recorded.emplace_back(captain, campaign, mission);
  }
};

struct RecordingPlayerSettings final : PlayerSettings {
  // The option bits whose settings read as set.
  uint16_t stored = 0;
  bool showMovies = true;
  bool multiplayerStart = false;
  std::vector<std::pair<uint16_t, bool>> written;

  bool GetOptionSetting(uint16_t bit) const override { return (stored & bit) != 0; }
  void SetOptionSetting(uint16_t bit, bool on) override { written.emplace_back(bit, on); }
  bool GetShowMovies() const override { return showMovies; }
  bool GetPreloadLandBitmaps() const override { return false; }
  bool MultiplayerStart() const override { return multiplayerStart; }
  void LoadVolumes(CMixer&) const override {}
  void SaveVolume(const CMixer&, int) override {}
};
