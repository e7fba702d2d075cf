// The game executable: picks the real backends and runs the application object.
#include "core/Game.h"
#include "core/ProcessState.h"
#include "core/VeyraApp.h"
#include "frontend/GameWindows.h"
#include "net/NetRouterFactory.h"
#include "platform/NetSession.h"
#include "platform/System.h"
#include "platform/sdl/SdlBackend.h"

int main() {
  ProcessState process;
  ScopedProcessState current(process);
  plat::SdlBackend backend;
  plat::System system(backend);
  // The game object lives for the whole program and is built before the application object;
  // its windows and the factory of its routers are built before it and outlive it.
  // Network games go over UDP on the local network.
  std::unique_ptr<plat::NetTransport> network = plat::makeUdpTransport();
  CNetRouterFactory routers(*network);
  CGameWindows windows;
  CGame game(windows.Ui(), routers);
  int exitCode = 0;
  {
    CVeyraApp app(&game);
    // A start that did not get through (no data, another copy running) is a failure. Mended: a
    // failed start ended with status 0.
    if (!app.InitInstance()) return app.ExitCode();
    exitCode = app.Run();
  }
  return exitCode;
}
