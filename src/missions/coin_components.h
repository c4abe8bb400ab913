#pragma once
// CoinComponents: a coin of a level. When the vehicle picks it up the coin
// rises by `height`, shrinks to nothing and switches itself off.

#include "platform/scene/component_registry.h"

namespace roadcrew {

class CoinComponents : public rc::Behaviour {
  RC_COMPONENT(CoinComponents, rc::Behaviour)
 public:
  rc::Ref<rc::GameObject> coinMesh;
  float height = 1.0f;  ///< m the coin rises when picked up

  void CoinPicked();

 private:
  rc::Sequence CoinPicked_();
};

}  // namespace roadcrew
