// The painter's order of a list of poly sets, filled once when an image is built.
#pragma once

#include <vector>

class CD3DPolySet;

// Stand-in until Render queue lands.
// Forward declarations only here: every poly-set list embeds a queue.
class CD3DRenderQueue {
 public:
  void Insert(CD3DPolySet* set) { sets_.push_back(set); }
  const std::vector<CD3DPolySet*>& InsertedSets() const { return sets_; }

 private:
  std::vector<CD3DPolySet*> sets_;
};
// End of stand-in.
