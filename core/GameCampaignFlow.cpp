// The end of a mission and the way back to the front end.
#include "core/Game.h"

// The least of the campaign flow that a mission's end and a refused load need; the debriefing
// art, the world window and the ocean loop join with their classes.

bool CGame::EndMission(bool won) {
  if (flow.state != kStateSeaView) {
    // A dialog state is left the normal way first.
    flow.previousState = flow.state;
    flow.state = kStateSeaView;
  }
  flow.previousState = kStateSeaView;
  flow.state = kStateMissionOver;
  flow.missionWon = won ? 1 : 0;
  return true;
}

bool CGame::ReturnToFrontEnd() {
  flow.previousState = flow.state;
  flow.state = kStateFrontEnd;
  DestroyWorld();
  OpenFrontEnd();
  return true;
}
