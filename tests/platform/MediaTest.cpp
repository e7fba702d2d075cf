// The media decoders: music track files, the music "disc" and its positions, and movies, with
// damaged files refused by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/AudioStream.h"
#include "platform/Files.h"
#include "platform/media/CdDrive.h"
#include "platform/media/MovieDecoder.h"
#include "platform/media/MusicFile.h"
#include "tests/harness/GameHarness.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A sine of `hz` for `seconds`, interleaved over `channels` (the right one inverted, so that a
// converter that mixes the channels up shows).
std::vector<int16_t> Tone(int rate, int channels, double seconds, double hz) {
  // Counted in frames, not samples: two seconds at 11025 are 22050 frames, and a stereo result
  // holds twice as many values.
  const auto frames = static_cast<size_t>(rate * seconds);
  std::vector<int16_t> out;
  for (size_t i = 0; i < frames; ++i) {
    // The peak of 12000 is well inside the 16-bit range, so the negated right side cannot overflow
    // and a lossy coder has room to overshoot.
    const auto v = static_cast<int16_t>(12000 * std::sin(2 * M_PI * hz * static_cast<double>(i) / rate));
    out.push_back(v);
    if (channels == 2) out.push_back(static_cast<int16_t>(-v));
  }
  return out;
}

Bytes ReadAll(const std::string& path) {
  // Binary mode keeps the bytes as they are, with no line-end translation.
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const Bytes& bytes) {
  // The temporary stream is closed at the end of this statement, so the file is complete before a
  // test opens it. Opening it also empties the file, which matters where cases of different
  // lengths reuse one name.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<int16_t> PullAll(plat::PcmStream& stream, size_t most) {
  // Pull counts frames while the vector counts samples, hence the factor of the channels. The
  // result is cut to what arrived, so its size shows how much was really played.
  std::vector<int16_t> out(most * plat::kMixChannels);
  const size_t got = stream.Pull(out.data(), most);
  out.resize(got * plat::kMixChannels);
  return out;
}

// Sign changes of the left channel.
int Crossings(const std::vector<int16_t>& stereo) {
  // Each left sample is compared with the one a frame before. Zero counts as positive, so a wave
  // that touches zero on its way through is counted once; an empty or one-frame input gives 0.
  int n = 0;
  for (size_t i = 2; i < stereo.size(); i += 2)
    if ((stereo[i - 2] < 0) != (stereo[i] < 0)) ++n;
  return n;
}

TEST(MusicFile, ReadsEachKindAtTheMixersRateAndChannels) {
  const std::string root = harness::MakeTempFolder("music");
  const struct {
    const char* name;
    int rate, channels;
    double slack;  // frames the length may be off by (a lossy coder pads its blocks)
  } cases[] = {
      {"mono.wav", 11025, 1, 4},
      {"stereo.flac", 22050, 2, 4},
      {"fast.flac", 44100, 2, 4},
      {"lossy.ogg", 44100, 1, 600},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = root + "/" + c.name;
    std::string error;
    ASSERT_TRUE(plat::writeMusicFile(path, Tone(c.rate, c.channels, 2.0, 441.0), c.rate, c.channels, &error)) << error;
    auto file = plat::MusicFile::open(path, &error);
    ASSERT_NE(file, nullptr) << error;
    // Lengths are in frames at the mixer's rate, whatever the rate of the file, so each of these
    // files is about two times kMixRate long.
    EXPECT_NEAR(static_cast<double>(file->lengthFrames()), 2.0 * plat::kMixRate, c.slack);
    // Room for three seconds, one more than the file holds, so that a short read shows where the
    // file ends.
    std::vector<int16_t> all(3 * plat::kMixRate * plat::kMixChannels);
    const size_t got = file->read(all.data(), 3 * plat::kMixRate);
    EXPECT_NEAR(static_cast<double>(got), 2.0 * plat::kMixRate, c.slack);
    all.resize(got * 2);
    // 441 Hz for two seconds: 1764 sign changes at any rate.
    EXPECT_NEAR(Crossings(all), 1764, 4);
    // Rounded down to an even number so that it points at a left sample near the middle: 44101
    // frames give index 44110, which is frame 22055.
    const size_t mid = got / 2 * 2 + 10;
    if (c.channels == 1) {
      EXPECT_EQ(all[mid], all[mid + 1]) << "mono plays on both sides";
    } else {
      // Tone wrote the right side as the negative of the left, so the two would no longer be
      // opposite if the channels were mixed or one were copied.
      EXPECT_NEAR(all[mid], -all[mid + 1], 600) << "the sides stay apart";
    }
    EXPECT_EQ(file->read(all.data(), 10), 0u);
    // A seek also works after the end was reached. It counts mixer frames, so from one second in,
    // one second is left to read.
    EXPECT_TRUE(file->seek(plat::kMixRate));
    EXPECT_NEAR(static_cast<double>(file->read(all.data(), 3 * plat::kMixRate)), plat::kMixRate, c.slack);
  }
}

TEST(MusicFile, DamagedOrForeignFilesAreRefusedByName) {
  const std::string root = harness::MakeTempFolder("music-bad");
  std::string error;
  ASSERT_TRUE(plat::writeMusicFile(root + "/good.wav", Tone(22050, 1, 0.5, 300), 22050, 1, &error));
  const Bytes good = ReadAll(root + "/good.wav");
  const struct {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"the header cut short", Bytes(good.begin(), good.begin() + 20)},
      {"noise", Bytes(300, 0x5A)},
      {"a picture", Bytes{'B', 'M', 0x36, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteAll(root + "/bad.wav", c.bytes);
    // Cleared for each case, since the message of the case before also names bad.wav and would
    // satisfy the check below.
    error.clear();
    EXPECT_EQ(plat::MusicFile::open(root + "/bad.wav", &error), nullptr);
    EXPECT_NE(error.find("bad.wav"), std::string::npos) << error;
    // Bytes in memory have no file name, so only the refusal is checked here.
    EXPECT_EQ(plat::MusicFile::openBytes(c.bytes, &error), nullptr);
  }
  EXPECT_EQ(plat::MusicFile::open(root + "/none.wav", &error), nullptr);
  EXPECT_NE(error.find("none.wav: no such file"), std::string::npos) << error;
  // Cut inside its samples, a file plays what it holds and ends there.
  auto cut = plat::MusicFile::openBytes(Bytes(good.begin(), good.begin() + static_cast<long>(good.size() / 2)), &error);
  ASSERT_NE(cut, nullptr) << error;
  std::vector<int16_t> out(plat::kMixRate * 2);
  // Half of a half-second file is a quarter second. The slack covers the header, which takes up a
  // little of the half that was kept.
  EXPECT_NEAR(static_cast<double>(cut->read(out.data(), plat::kMixRate)), 0.25 * plat::kMixRate, 40.0);
}

// A disc of tracks 2 (one second, WAV), 4 (half a second, FLAC); 3 is left out.
class CdDriveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = harness::MakeTempFolder("disc");
    std::string error;
    // The two names differ in case and in kind, and the drive has to find both.
    ASSERT_TRUE(plat::writeMusicFile(folder_ + "/Track02.wav", Tone(22050, 1, 1.0, 200), 22050, 1, &error));
    ASSERT_TRUE(plat::writeMusicFile(folder_ + "/track04.flac", Tone(22050, 2, 0.5, 300), 22050, 2, &error));
  }
  // Plays `seconds` as the mixer would, the drive decoding ahead between pulls.
  size_t Listen(double seconds) {
    size_t heard = 0;
    for (auto left = static_cast<size_t>(seconds * plat::kMixRate); left > 0;) {
      const size_t part = std::min<size_t>(left, 1000);
      // The drive is fed before every pull of at most 1000 frames, so decoded sound is ready when
      // it is asked for.
      drive_.feed();
      heard += PullAll(drive_.stream(), part).size() / 2;
      // Reduced by what was asked for, not by what was heard, so the loop also ends when a paused
      // or stopped drive gives nothing.
      left -= part;
    }
    return heard;
  }

  std::string folder_;
  // With false the drive relies on the feed() calls in Listen, which keeps these tests free of
  // thread timing. A default drive is tried in ItsOwnThreadDecodesAhead.
  plat::CdDrive drive_{false};
};

TEST_F(CdDriveTest, PlaysFromTheTrackToTheEndOfTheDiscSkippingMissingTracks) {
  EXPECT_FALSE(drive_.isOpen());
  ASSERT_TRUE(drive_.open(folder_));
  // The count is the highest track number, not the number of files, which is two.
  EXPECT_EQ(drive_.trackCount(), 4);
  EXPECT_EQ(drive_.currentTrack(), 1);
  EXPECT_EQ(drive_.mode(), plat::CdMode::kStopped);
  ASSERT_TRUE(drive_.seek(2));
  ASSERT_TRUE(drive_.play());
  EXPECT_EQ(Listen(0.5), plat::kMixRate / 2);
  EXPECT_EQ(drive_.currentTrack(), 2);
  // Half a second is 37.5 CD frames, so both 37 and 38 are accepted.
  EXPECT_NEAR(drive_.positionFrames(), 37, 1) << "CD frames, 75 a second";
  // This passes the last half second of track 2 and goes a quarter second into track 4, where 0.25
  // times 75 is about 19 frames. The position is counted from the start of the current track.
  Listen(0.75);
  EXPECT_EQ(drive_.currentTrack(), 4) << "track 3 has no file and takes no time";
  EXPECT_NEAR(drive_.positionFrames(), 19, 1);
  EXPECT_EQ(drive_.mode(), plat::CdMode::kPlaying);
  EXPECT_NEAR(static_cast<double>(Listen(1.0)), plat::kMixRate / 4, 3) << "the disc ends a quarter second on";
  EXPECT_EQ(drive_.mode(), plat::CdMode::kStopped);
  EXPECT_EQ(drive_.currentTrack(), 4);
  // Played again at the end, a drive stays stopped.
  drive_.play();
  EXPECT_EQ(Listen(0.2), 0u);
  EXPECT_EQ(drive_.mode(), plat::CdMode::kStopped);
  // Tracks run from 1 to the highest one found, so both 5 and 0 are refused.
  EXPECT_FALSE(drive_.seek(5));
  EXPECT_FALSE(drive_.seek(0));
}

TEST_F(CdDriveTest, PauseHoldsThePlaceAndStopKeepsThePosition) {
  ASSERT_TRUE(drive_.open(folder_));
  drive_.seek(2);
  drive_.play();
  Listen(0.25);
  // A refused seek must not disturb a playing disc: the pause below still succeeds and the
  // position is still about 19.
  EXPECT_FALSE(drive_.seek(9));
  ASSERT_TRUE(drive_.pause());
  EXPECT_EQ(drive_.mode(), plat::CdMode::kPaused);
  EXPECT_FALSE(drive_.pause()) << "only a playing disc pauses";
  EXPECT_EQ(Listen(0.5), 0u) << "paused, the stream is silent";
  EXPECT_NEAR(drive_.positionFrames(), 19, 1);
  drive_.play();
  Listen(0.25);
  EXPECT_NEAR(drive_.positionFrames(), 37, 1) << "on from where it paused";
  ASSERT_TRUE(drive_.stop());
  EXPECT_EQ(drive_.mode(), plat::CdMode::kStopped);
  EXPECT_EQ(Listen(0.2), 0u);
  EXPECT_EQ(drive_.currentTrack(), 2);
  EXPECT_NEAR(drive_.positionFrames(), 37, 1) << "stopping keeps the place";
  drive_.play();
  // Track 2 was stopped half a second in, so this plays exactly its other half, after which the
  // drive already stands on track 4.
  EXPECT_EQ(Listen(0.5), plat::kMixRate / 2);
  EXPECT_EQ(drive_.currentTrack(), 4) << "and playing goes on from it";
}

TEST_F(CdDriveTest, AFolderWithoutTracksIsNoDiscAndTheFirstKindFoundPlays) {
  EXPECT_FALSE(drive_.open(harness::MakeTempFolder("no-disc")));
  EXPECT_FALSE(drive_.isOpen());
  EXPECT_FALSE(drive_.play());
  EXPECT_EQ(drive_.mode(), plat::CdMode::kNotReady);
  // Two files for track 2: the FLAC one (a quarter second) comes before the WAV one.
  std::string error;
  ASSERT_TRUE(plat::writeMusicFile(folder_ + "/Track02.flac", Tone(22050, 1, 0.25, 200), 22050, 1, &error));
  ASSERT_TRUE(drive_.open(folder_));
  drive_.seek(2);
  drive_.play();
  // Half a second outlasts the quarter-second FLAC file and reaches track 4. Had the one-second
  // WAV file been chosen, the drive would still be on track 2.
  Listen(0.5);
  EXPECT_EQ(drive_.currentTrack(), 4);
  // An unreadable track is silent, not an error.
  WriteAll(folder_ + "/Track03.ogg", Bytes(100, 1));
  // The folder is opened again after the new file was written, on a drive that is already open.
  ASSERT_TRUE(drive_.open(folder_));
  drive_.seek(3);
  drive_.play();
  Listen(0.1);
  EXPECT_EQ(drive_.currentTrack(), 4);
}

TEST(CdDrive, ItsOwnThreadDecodesAhead) {
  const std::string folder = harness::MakeTempFolder("disc-thread");
  std::string error;
  ASSERT_TRUE(plat::writeMusicFile(folder + "/Track02.wav", Tone(22050, 1, 1.0, 200), 22050, 1, &error));
  plat::CdDrive drive;
  ASSERT_TRUE(drive.open(folder));
  drive.seek(2);
  drive.play();
  size_t got = 0;
  // Nobody calls feed() here, so the sound can only come from the drive itself. The loop waits at
  // most 400 times 5 milliseconds, about two seconds, and stops at the first sound.
  for (int i = 0; i < 400 && got == 0; ++i) {
    got = PullAll(drive.stream(), 100).size();
    if (got == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_GT(got, 0u);
  drive.close();
  EXPECT_FALSE(drive.isOpen());
}

// A movie of `count` pictures, each one flat grey of its own shade, at 10 a second, with sound.
plat::MovieContent Shades(int width, int height, int count, bool sound) {
  plat::MovieContent m;
  m.width = width;
  m.height = height;
  m.fps = 10;
  for (int i = 0; i < count; ++i) {
    // The first picture has shade 2 and the sixth 12, so a decoded picture can be told by its
    // shade. Green gets twice the value because it has one bit more, which keeps the picture grey.
    const auto g = static_cast<uint16_t>(2 + i * 2);  // 5 bits of red and blue, 6 of green
    m.pictures.emplace_back(static_cast<size_t>(width) * static_cast<size_t>(height),
                            static_cast<uint16_t>(g << 11 | (g * 2) << 5 | g));
  }
  // The sound lasts as long as the pictures: 12 of them at 10 a second give 1.2 seconds. Dividing
  // by 10.0 keeps the fraction.
  if (sound) m.sound = Tone(22050, 1, count / 10.0, 400);
  return m;
}

int RedOf(uint16_t pixel) { return pixel >> 11; }

TEST(MovieDecoder, DecodesPicturesInTimeAtTheChosenSizeAndItsSound) {
  const std::string root = harness::MakeTempFolder("movie");
  std::string error;
  ASSERT_TRUE(plat::writeMovieFile(root + "/Shades.avi", Shades(64, 32, 12, true), &error)) << error;
  // Opened with other capitals than it was written with, so the file has to be found regardless of
  // case.
  auto movie = plat::MovieDecoder::open(root + "/shades.AVI", &error);
  ASSERT_NE(movie, nullptr) << error;
  EXPECT_EQ(movie->sourceWidth(), 64);
  EXPECT_EQ(movie->sourceHeight(), 32);
  EXPECT_TRUE(movie->hasSound());
  ASSERT_TRUE(movie->setPictureSize(128, 64));
  // Opening the movie and setting the size decode nothing; the first picture comes with
  // advanceTo(0.0).
  EXPECT_EQ(movie->picturesDecoded(), 0u);
  ASSERT_TRUE(movie->advanceTo(0.0));
  EXPECT_EQ(movie->picturesDecoded(), 1u);
  ASSERT_EQ(movie->picture().size(), 128u * 64u);
  // Index 64 * 32 is the start of row 16 in a picture 128 wide. The picture is flat, so one pixel
  // is enough, and the tolerance allows for coding loss.
  EXPECT_NEAR(RedOf(movie->picture()[64 * 32]), 2, 1);
  // At 10 pictures a second, 0.55 falls in the sixth picture, shown from 0.5 to 0.6, so the five
  // before it are decoded on the way.
  ASSERT_TRUE(movie->advanceTo(0.55));
  EXPECT_EQ(movie->picturesDecoded(), 6u);
  EXPECT_NEAR(RedOf(movie->picture()[64 * 32]), 12, 1) << "the sixth picture's shade";
  EXPECT_FALSE(movie->ended());
  ASSERT_TRUE(movie->advanceTo(100.0));
  EXPECT_EQ(movie->picturesDecoded(), 12u);
  EXPECT_TRUE(movie->ended());
  EXPECT_NEAR(movie->pictureEnd(), 1.2, 0.01);
  // The sound is pulled only after the pictures have run out, and all 1.2 seconds must still be
  // waiting in the stream. Asking for two seconds shows that nothing follows.
  const std::vector<int16_t> sound = PullAll(movie->sound(), 2 * plat::kMixRate);
  EXPECT_NEAR(static_cast<double>(sound.size() / 2), 1.2 * plat::kMixRate, 0.05 * plat::kMixRate);
  // A sine changes sign twice in each cycle, which makes 960 changes here.
  EXPECT_NEAR(Crossings(sound), 2 * 400 * 1.2, 30) << "400 Hz for 1.2 seconds";
}

TEST(MovieDecoder, DamagedOrForeignFilesFailWithAReasonNeverACrash) {
  const std::string root = harness::MakeTempFolder("movie-bad");
  std::string error;
  ASSERT_TRUE(plat::writeMovieFile(root + "/good.avi", Shades(32, 16, 20, true), &error)) << error;
  ASSERT_TRUE(plat::writeMusicFile(root + "/tune.wav", Tone(22050, 1, 0.5, 300), 22050, 1, &error));
  const Bytes good = ReadAll(root + "/good.avi");
  Bytes flipped = good;
  // Every seventh byte from a third of the way in is changed, leaving the header and the first
  // part of the movie whole.
  for (size_t i = flipped.size() / 3; i < flipped.size(); i += 7) flipped[i] ^= 0xA5;
  const struct {
    const char* what;
    Bytes bytes;
    bool opens;  // whether the start survives (then the rest must end cleanly)
  } cases[] = {
      {"empty", {}, false},
      {"noise", Bytes(5000, 0x33), false},
      {"a sound file", ReadAll(root + "/tune.wav"), false},
      {"the header cut short", Bytes(good.begin(), good.begin() + 100), false},
      {"cut in the middle", Bytes(good.begin(), good.begin() + static_cast<long>(good.size() / 2)), true},
      {"damaged past its start", flipped, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteAll(root + "/bad.avi", c.bytes);
    // Each case is tried from the file and from memory, and only the file has a name that the
    // error can give.
    for (bool fromBytes : {false, true}) {
      error.clear();
      auto movie = fromBytes ? plat::MovieDecoder::openBytes(c.bytes, &error)
                             : plat::MovieDecoder::open(root + "/bad.avi", &error);
      if (!c.opens) {
        EXPECT_EQ(movie, nullptr);
        EXPECT_FALSE(error.empty());
        if (!fromBytes) {
          EXPECT_NE(error.find("bad.avi"), std::string::npos) << error;
        }
        continue;
      }
      // A movie whose start survives may still be refused. If it opens, it must reach its end or
      // report an error, with no more than the 20 pictures that were written.
      if (movie == nullptr) continue;
      movie->advanceTo(100.0);
      EXPECT_TRUE(movie->ended() || !movie->error().empty());
      EXPECT_LE(movie->picturesDecoded(), 20u);
    }
  }
  EXPECT_EQ(plat::MovieDecoder::open(root + "/none.avi", &error), nullptr);
  EXPECT_NE(error.find("none.avi: no such file"), std::string::npos) << error;
}

}  // namespace
