// Whether a window manager looks after the SDL window: on X, one may well not run.
#pragma once

struct SDL_Window;

namespace plat {

// False only on an X display where no window manager that follows the desktop conventions runs
// (it would name its check window on the root window); true on other video drivers.
bool windowManagerRuns(SDL_Window* window);

}  // namespace plat
