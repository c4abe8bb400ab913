#pragma once
// Holding a driven vehicle still where it stands, and letting it drive on: the
// forklift is held while it takes a load and while it sets it down. A held
// vehicle's body is kinematic, so neither the player's pedals nor a push moves
// it; its controller stays on, with its wheels under it and its engine running,
// and the vehicle stays the player's throughout.

namespace rc {
class GameObject;
}

namespace roadcrew {

void HoldStill(rc::GameObject& vehicle);
void LetDriveOn(rc::GameObject& vehicle);

}  // namespace roadcrew
