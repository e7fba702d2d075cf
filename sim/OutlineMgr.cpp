// Hull outlines: the shapes of every class used for contact and hit tests.
#include "sim/OutlineMgr.h"

#include <atomic>

namespace {
std::atomic<bool> gBuilt{false};  // the outline tables are constants shared by every game instance
}

void COutlineMgr::BuildOutlines() { gBuilt = true; }
void COutlineMgr::FreeOutlines() { gBuilt = false; }
bool COutlineMgr::OutlinesBuilt() { return gBuilt; }
