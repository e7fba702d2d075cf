// The view rectangle over the wrapping world that follows one mobile object.
#include "graphics/Viewport.h"

#include "core/Game.h"

CMobileObject* CViewport::GetTrackedObject() const {
  CGame* game = Proc().game;
  return game != nullptr ? game->GetMobileById(trackedId) : nullptr;
}
