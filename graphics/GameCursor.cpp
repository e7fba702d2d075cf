// The game's own pointer, cursor 156, whose picture is a member of the image archive.
#include "graphics/GameCursor.h"

#include "graphics/Dib.h"
#include "platform/System.h"
#include "resources/Resources.h"

namespace {
constexpr const char* kCursorPicture = "GameMenus\\Resource\\GameCursor.bmp";
}  // namespace

bool DefineGameCursor(plat::System& system, const std::string& dataFolder) {
  CDib picture;
  if (!picture.LoadFromBaggage(dataFolder + kCursorPicture, false)) return false;
  return system.defineCursor(res::kGameCursor, picture.view(), {0, 0});
}
