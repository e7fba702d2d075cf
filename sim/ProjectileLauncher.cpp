// A ship's guns: the gun of one slot and the 144 slots with the ship's shots-fired counter.
#include "sim/ProjectileLauncher.h"

bool CProjectileLaunchers::SetGun(int slot, std::unique_ptr<CProjectileLauncher> gun) {
  if (slot < 0 || slot >= kSlots) return false;
  slots_[static_cast<size_t>(slot)] = std::move(gun);
  return true;
}

int CProjectileLaunchers::GetPresentCount() const {
  int count = 0;
  for (const auto& gun : slots_)
    if (gun != nullptr) ++count;
  return count;
}

bool CProjectileLaunchers::GetAverageDamage(double& mean) const {
  double sum = 0.0;
  int count = 0;
  for (const auto& gun : slots_) {
    if (gun == nullptr) continue;
    sum += 1.0 - gun->GetCondition() / 4.0;
    ++count;
  }
  mean = count != 0 ? sum / count : 0.0;
  return count != 0;
}
