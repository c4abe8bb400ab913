#include "platform/render/shadow_casters.h"

namespace rc {

void ShadowCasters::begin(const glm::mat4& lightViewProj, int mapSize) {
  mapMoved_ = stamp_ == 0 || lightViewProj != lightViewProj_ || mapSize != mapSize_;
  lightViewProj_ = lightViewProj;
  mapSize_ = mapSize;
  bakedSeen_ = 0;
  restingOutside_ = false;
  redraw_ = false;
  offers_.clear();
  still_.clear();
  moving_.clear();
  ++framesSinceRedraw_;
}

void ShadowCasters::offer(InstanceId id, MeshId mesh, const glm::mat4& transform, bool inMap) {
  if (id.index >= states_.size()) states_.resize(id.index + 1);
  State& s = states_[id.index];
  if (s.generation != id.generation) s = State{id.generation, mesh, transform, 0, 0};
  const bool moved = s.mesh != mesh || s.transform != transform;
  if (moved) {
    s.mesh = mesh;
    s.transform = transform;
    s.stillFrames = 0;
  } else if (s.stillFrames < kSettleFrames) {
    ++s.stillFrames;
  }
  const bool baked = s.bakedIn != 0 && s.bakedIn == stamp_;
  if (baked && !moved) ++bakedSeen_;
  if (baked && moved) mapMoved_ = true;  // its old shadow is in the map
  if (!inMap) return;
  const bool settled = s.stillFrames >= kSettleFrames;
  if (settled && !baked) restingOutside_ = true;
  offers_.push_back({id, settled});
}

void ShadowCasters::finish() {
  // A caster drawn into the still map that is no longer offered went away,
  // was hidden or stopped casting: its shadow is in the map too.
  const bool lost = bakedSeen_ != bakedCount_;
  // The first casters come to rest join at once: until then every caster is drawn each frame.
  const bool rested =
      restingOutside_ && (bakedCount_ == 0 || framesSinceRedraw_ >= kRestRedrawFrames);
  redraw_ = mapMoved_ || lost || rested;
  if (!redraw_) {
    for (const Offer& o : offers_) {
      (states_[o.id.index].bakedIn == stamp_ ? still_ : moving_).push_back(o.id);
    }
    return;
  }
  ++stamp_;
  bakedCount_ = 0;
  framesSinceRedraw_ = 0;
  for (const Offer& o : offers_) {
    if (!o.settled) {
      moving_.push_back(o.id);
      continue;
    }
    states_[o.id.index].bakedIn = stamp_;
    ++bakedCount_;
    still_.push_back(o.id);
  }
}

}  // namespace rc
