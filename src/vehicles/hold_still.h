#pragma once
// Holding a driven vehicle still where it stands, and letting it drive on: the
// forklift is held while it takes a load and while it sets it down. The wheels'
// simulation needs a moving chassis, so a held vehicle's controller is switched
// off (its wheels and engine go) and its body made kinematic; letting go gives
// both back. The vehicle stays the player's throughout.

namespace rc {
class GameObject;
}

namespace roadcrew {

void HoldStill(rc::GameObject& vehicle);
void LetDriveOn(rc::GameObject& vehicle);

}  // namespace roadcrew
