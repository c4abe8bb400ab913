// "Coin": a coin driven through flies off with its sound and pays 100 coins
// into the HUD's count; it raises no event, and its collider goes off.

#include "core/hud.h"
#include "core/sound_manager.h"
#include "missions/coin_components.h"
#include "missions/mission_collider.h"
#include "missions/trigger_tags.h"

namespace roadcrew {
namespace {

constexpr int kCoinReward = 100;

void EnterCoin(TriggerEntry& entry) {
  if (auto* pickup = entry.volume.GetComponent<CoinComponents>()) pickup->CoinPicked();
  if (auto* sound = SoundManager::Instance()) sound->PlayEffectSound(sound->coinAudio);
  entry.collider.SetEnabled(false);
  MissionContext* context = entry.dispatcher.Context();
  if (Hud* hud = context ? context->hud() : nullptr) {
    hud->AddCoins(kCoinReward);
    hud->UpdateCoins();
  }
}

[[maybe_unused]] const bool registered = TriggerTags::Register({"Coin", 110, &EnterCoin});

}  // namespace
}  // namespace roadcrew
