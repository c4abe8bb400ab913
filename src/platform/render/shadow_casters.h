#pragma once
// ShadowCasters: which shadow casters can be drawn once and kept. Most of a
// level stands still, so the casters that have not moved for a while are
// drawn into a still map that is kept from frame to frame; only the casters
// that moved lately are drawn every frame, over a copy of it. The still map
// is drawn again only when it must be: the map itself moved (its centre
// follows the camera in steps), a caster drawn into it moved, went or
// changed, or — at most every few seconds — casters that had been moving
// came to rest and can join it.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/handle.h"

namespace rc {

class ShadowCasters {
 public:
  /// Frames a caster must stand still before it is drawn into the still map.
  static constexpr std::uint32_t kSettleFrames = 60;
  /// Frames between two redraws that only take in casters come to rest.
  static constexpr std::uint32_t kRestRedrawFrames = 180;

  /// Starts a frame's shadow map with its light-space matrix and size.
  void begin(const glm::mat4& lightViewProj, int mapSize);
  /// Every shadow caster, every frame, so that it is known how long each
  /// has stood still; `inMap` when it is inside this frame's shadow map.
  void offer(InstanceId id, MeshId mesh, const glm::mat4& transform, bool inMap);
  /// Decides after the last offer whether the still map is redrawn.
  void finish();

  /// The still map changes this frame: it is cleared and stillCasters() drawn into it.
  bool stillMapRedrawn() const { return redraw_; }
  /// Changes whenever the still map's contents do; never 0.
  std::uint64_t stillKey() const { return stamp_; }
  /// The casters in the still map (so a renderer that lost it can draw it
  /// again) and the ones drawn every frame over it.
  const std::vector<InstanceId>& stillCasters() const { return still_; }
  const std::vector<InstanceId>& movingCasters() const { return moving_; }

 private:
  struct State {
    std::uint32_t generation = 0;
    MeshId mesh;
    glm::mat4 transform{1.0f};
    std::uint32_t stillFrames = 0;
    std::uint64_t bakedIn = 0;  ///< the still map's stamp when drawn into it; 0: not in it
  };
  struct Offer {
    InstanceId id;
    bool settled;
  };

  glm::mat4 lightViewProj_{0.0f};
  int mapSize_ = 0;
  std::uint64_t stamp_ = 0;
  std::uint32_t bakedCount_ = 0;  ///< casters drawn into the still map
  std::uint32_t framesSinceRedraw_ = 0;
  bool redraw_ = false;
  bool mapMoved_ = false;
  std::uint32_t bakedSeen_ = 0;
  bool restingOutside_ = false;  ///< a settled caster is not in the still map yet
  std::vector<State> states_;    ///< by instance slot
  std::vector<Offer> offers_;
  std::vector<InstanceId> still_;
  std::vector<InstanceId> moving_;
};

}  // namespace rc
