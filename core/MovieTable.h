// The game's movies: their files below a movie source's folder, and which source holds each.
#pragma once

#include <array>
#include <cstdint>

// Which of the two movie sources holds a movie.
enum class MovieSource { First, Second, FirstElseSecond };

struct Movie {
  const char* file;  // below the source's movie folder
  MovieSource source;
};

constexpr std::array<Movie, 42> kMovies = {{
    {"intro.avi", MovieSource::FirstElseSecond},
    {"credits.avi", MovieSource::FirstElseSecond},
    {"Angland\\a_Guns.avi", MovieSource::First},
    {"Angland\\a_Fjords.avi", MovieSource::First},
    {"Angland\\a_Discovery.avi", MovieSource::First},
    {"Angland\\a_Midnight.avi", MovieSource::First},
    {"Angland\\a_Natives.avi", MovieSource::First},
    {"Angland\\a_Mutiny.avi", MovieSource::First},
    {"Angland\\a_Harbor.avi", MovieSource::First},
    {"Angland\\a_Flyby.avi", MovieSource::First},
    {"Angland\\a_Ice.avi", MovieSource::First},
    {"Angland\\a_Falling.avi", MovieSource::First},
    {"Angland\\a_Voyage.avi", MovieSource::First},
    {"Angland\\a_Storm.avi", MovieSource::First},
    {"Angland\\a_ending.avi", MovieSource::First},
    {"Darn\\d_PressGang.avi", MovieSource::Second},
    {"Darn\\d_Quarters.avi", MovieSource::Second},
    {"Darn\\d_Tools.avi", MovieSource::Second},
    {"Darn\\d_Blockade.avi", MovieSource::Second},
    {"Darn\\d_Exploding.avi", MovieSource::Second},
    {"Darn\\d_Heated.avi", MovieSource::Second},
    {"Darn\\d_Fireship.avi", MovieSource::Second},
    {"Darn\\d_Morale.avi", MovieSource::Second},
    {"Darn\\d_Rake.avi", MovieSource::Second},
    {"Darn\\d_Boarding.avi", MovieSource::Second},
    {"Darn\\d_Surrender.avi", MovieSource::Second},
    {"Darn\\d_Line.avi", MovieSource::Second},
    {"Darn\\d_Ending.avi", MovieSource::Second},
    {"North_Pirate\\np_Sail.avi", MovieSource::First},
    {"North_Pirate\\np_Night.avi", MovieSource::First},
    {"North_Pirate\\np_Shark.avi", MovieSource::First},
    {"North_Pirate\\np_Ghost.avi", MovieSource::First},
    {"North_Pirate\\np_PirateCove.avi", MovieSource::First},
    {"North_Pirate\\np_Retribution.avi", MovieSource::First},
    {"North_Pirate\\np_Ending.avi", MovieSource::First},
    {"South_Pirate\\sp_JollyRoger.avi", MovieSource::Second},
    {"South_Pirate\\sp_Cutting.avi", MovieSource::Second},
    {"South_Pirate\\sp_Mermaid.avi", MovieSource::Second},
    {"South_Pirate\\sp_Ramming.avi", MovieSource::Second},
    {"South_Pirate\\sp_Chase.avi", MovieSource::Second},
    {"South_Pirate\\sp_Plank.avi", MovieSource::Second},
    {"South_Pirate\\sp_Ending.avi", MovieSource::Second},
}};

// The picture that covers part of the intro, in the data folder.
constexpr const char* kCoverUpPicture = "GameMenus\\CoverUp.bmp";

// The movies of which the sample data makes longer versions: the intro (long enough for its
// cover-up) and the credits.
constexpr int32_t kIntroMovie = 0;
constexpr int32_t kCreditsMovie = 1;
