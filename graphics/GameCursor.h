// The game's own pointer, cursor 156, whose picture is a member of the image archive.
#pragma once

#include <string>

namespace plat {
class System;
}

// Gives cursor 156 its picture from the image archive of the data folder (ending in its
// separator). Once, at start-up, as soon as the archive is open: every window and dialog that
// shows the cursor, the first dialog among them, then has it. False, and the desktop's pointer
// shown in its place, when the picture cannot be read.
bool DefineGameCursor(plat::System& system, const std::string& dataFolder);
