// Hull outlines: the shapes of every class used for contact and hit tests.
#pragma once

class COutlineMgr {
 public:
  // The process-wide outline tables, built once at start-up and freed at exit.
  static void BuildOutlines();
  static void FreeOutlines();
  static bool OutlinesBuilt();
};
