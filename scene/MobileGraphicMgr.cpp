// The manager of the mobiles' 3-D images: making and dropping them, their order and passes.
#include "scene/MobileGraphicMgr.h"

#include <algorithm>
#include <vector>

#include "sim/MobileContainer.h"
#include "sim/SimContext.h"
#include "sim/MobileObject.h"

namespace {

bool IsBoat(const CMobileObject& mobile) {
  return mobile.GetClassCode() == kClassLaunch || mobile.GetClassCode() == kClassCanoe;
}

}  // namespace

CMobileGraphicMgr::~CMobileGraphicMgr() { images_.clear(); }

CMobileImage* CMobileGraphicMgr::FindImage(const CMobileObject* mobile) const {
  if (mobile == nullptr || mobile->GetImage() == nullptr) return nullptr;
  for (const auto& image : images_)
    if (mobile->OwnsImage(image.get())) return image.get();
  return nullptr;
}

int CMobileGraphicMgr::UpdateImages() {
  CMobileContainer* mobiles = context_.mobiles;
  if (mobiles == nullptr) return 0;
  // Mended: a network game keeps its entries in registration order, unkeyed, so that every peer
  // walks them alike; their distance from this peer's ship is measured here, as drawing may.
  const CMobileObject* player = SimNetworkGame() ? SimPlayerMobile() : nullptr;
  for (int slot = 0; slot < CMobileContainer::kActiveSlots; ++slot) {
    const CMobileArrayEntry* entry = mobiles->GetActiveEntry(slot);
    if (entry == nullptr) continue;
    CMobileObject* mobile = entry->mobile;
    if (mobile == nullptr) return 0;
    const uint32_t key = player != nullptr
                             ? static_cast<uint32_t>(GetWrappedDistanceRounded(mobile->GetPosition(), player->GetPosition()))
                             : entry->key;
    if (key > farRadius) {
      if (mobile->GetImage() != nullptr) RemoveImage(mobile);
    } else if (key <= nearRadius && mobile->GetImage() == nullptr &&
               refused_.count(mobile->GetId()) == 0) {
      CreateImage(mobile);
    }
  }
  // Mended: a mobile that fell asleep beyond its wake range has left the active set, where no
  // key would ever drop its image; it is dropped now (it would come back when the mobile does).
  std::vector<CMobileObject*> asleep;
  for (const auto& image : images_)
    if (CMobileObject* mobile = image->GetMobile(); mobile != nullptr && !mobile->HasComponents())
      asleep.push_back(mobile);
  for (CMobileObject* mobile : asleep) RemoveImage(mobile);
  for (const auto& image : images_) image->Prepare();
  SortImages();
  return 1;
}

void CMobileGraphicMgr::RemoveImage(CMobileObject* mobile) {
  CMobileImage* image = FindImage(mobile);
  if (image == nullptr) return;
  const auto at = std::find_if(images_.begin(), images_.end(), [image](const auto& i) { return i.get() == image; });
  std::unique_ptr<CMobileImage> gone = std::move(*at);
  images_.erase(at);
  SortImages();
  // Its destructor clears the mobile's image pointer.
  gone.reset();
}

int CMobileGraphicMgr::CreateImage(CMobileObject* mobile) {
  if (mobile == nullptr) return 0;
  auto image = std::make_unique<CMobileImage>(context_);
  if (!image->Bind(*mobile)) {
    // Mended: an image whose model could not be read was left to the mobile, never drawn nor
    // freed; it is freed now (clearing the mobile's pointer), and the mobile not tried again.
    refused_.insert(mobile->GetId());
    return 0;
  }
  images_.push_back(std::move(image));
  return 1;
}

void CMobileGraphicMgr::SortImages() {
  std::erase_if(images_, [](const auto& image) { return image->GetMobile() == nullptr; });
  // Equal keys keep their order, so the draw order does not flicker between ticks.
  std::stable_sort(images_.begin(), images_.end(), [](const auto& a, const auto& b) {
    return a->GetMobile()->GetPosition().y < b->GetMobile()->GetPosition().y;
  });
}

int CMobileGraphicMgr::DrawImages(CDib& frame, bool hullPass, const plat::Point& viewOrigin, const plat::Rect& clip,
                                  int32_t worldWidth) {
  int drawn = 0;
  // The hull pass lays the boats first, under every ship; boats have no parts pass.
  for (int round = hullPass ? 0 : 1; round < 2; ++round)
    for (const auto& image : images_) {
      const CMobileObject* mobile = image->GetMobile();
      if (mobile == nullptr || IsBoat(*mobile) != (round == 0)) continue;
      if (DrawImage(frame, *image, *mobile, hullPass, viewOrigin, clip, worldWidth)) ++drawn;
    }
  return drawn;
}

bool CMobileGraphicMgr::DrawImage(CDib& frame, CMobileImage& image, const CMobileObject& mobile, bool hullPass,
                                  const plat::Point& viewOrigin, const plat::Rect& clip, int32_t worldWidth) {
  plat::Point source;
  plat::Rect destination;
  if (!PlaceBox(mobile.GetPosition(), viewOrigin, clip, source, destination, worldWidth)) return false;
  return hullPass ? image.DrawHull(frame, source, destination) : image.DrawParts(frame, source, destination);
}

bool CMobileGraphicMgr::PlaceBox(const IntPoint& at, const plat::Point& viewOrigin, const plat::Rect& clip,
                                 plat::Point& source, plat::Rect& destination, int32_t worldWidth) {
  // Worked out in 64 bits: a mobile far from the view must not wrap round into it.
  const int64_t x = NearestCopyX(at.x, int64_t{viewOrigin.x} + clip.width() / 2, worldWidth);
  const int64_t left = int64_t{clip.left} + x - viewOrigin.x - kBox / 2;
  const int64_t top = int64_t{clip.top} + at.y - viewOrigin.y - kBox / 2;
  if (left + kBox <= clip.left || left >= clip.right || top + kBox <= clip.top || top >= clip.bottom) return false;
  const plat::Rect box{static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(left + kBox),
                       static_cast<int32_t>(top + kBox)};
  destination = box.intersect(clip);
  source = {std::max(0, clip.left - box.left), std::max(0, clip.top - box.top)};
  return !destination.empty();
}
