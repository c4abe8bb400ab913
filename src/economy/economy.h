#pragma once
// economy/: what the player earns and spends around the missions.
//   FuelController      the fuel gauge, its 15-minute wall-clock refill and the empty-tank gate
//   FortuneWheel        the prize wheel with its lamps, pegs, free-spin timer and win panel
//                       (TimerForSpin, WheelPart, DotLight, DotForSound, SoundManagerSpinWheel)
//   SpinWheelController the coin wheel paid by a rewarded video (SpinWheelKnob reads the prize)
// Coins live in the store ("numOfCoins") and are written when earned; count-ups only show
// the number rising. The panels reach the HUD through core's Hud (FindHud); the buttons and
// relays that hand the player's clicks to the HUD are the HUD's own (hud/).

#include "economy/fortune_wheel.h"
#include "economy/fuel_controller.h"
#include "economy/spin_wheel_controller.h"
