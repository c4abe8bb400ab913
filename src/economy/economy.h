#pragma once
// economy/: what the player earns and spends around the missions.
//   FuelController      the fuel gauge, its 15-minute wall-clock refill and the empty-tank gate
//   FortuneWheel        the prize wheel with its lamps, pegs, free-spin timer and win panel
//                       (TimerForSpin, WheelPart, DotLight, DotForSound, SoundManagerSpinWheel)
//   SpinWheelController the coin wheel paid by a rewarded video (SpinWheelKnob reads the prize)
//   DailyRewardRelay    hands a daily-reward claim to the gameplay interface's coin count-up
// Coins live in the store ("numOfCoins") and are written when earned; count-ups only show
// the number rising.

#include "economy/daily_reward_relay.h"
#include "economy/fortune_wheel.h"
#include "economy/fuel_controller.h"
#include "economy/spin_wheel_controller.h"
