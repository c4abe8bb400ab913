#pragma once
// PictureFrames: an offscreen run shows nothing but the pictures it saves, so it draws only
// the frames a picture is taken from; a picture of the world alone is drawn without the
// interface. It sits in the frame ahead of the interface and the
// renderer and, once the frame's updates (which may ask for a picture or end the run) have
// run, tells both whether to draw this frame. The frames between pictures are simulated as
// fast as headless ones, while the renderer keeps its objects and particles in step, so a
// picture shows what it would have shown with every frame drawn.

#include <functional>

#include "platform/engine/engine.h"

namespace roadcrew {

class GameServices;

class PictureFrames final : public rc::EngineService {
 public:
  /// `kept` tells whether the frame being run is drawn, `interfaceShown` whether the
  /// interface is drawn over it.
  PictureFrames(std::function<bool()> kept, std::function<bool()> interfaceShown);

  /// The interface and renderer to switch; nothing is switched before they exist.
  void Drive(GameServices* services) { services_ = services; }

  void Render() override;

 private:
  std::function<bool()> kept_;
  std::function<bool()> interfaceShown_;
  GameServices* services_ = nullptr;
};

}  // namespace roadcrew
