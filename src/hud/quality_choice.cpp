/*
 * Times frames at the current graphics quality and steps it down until the median frame is fast
 * enough or the lowest level is reached. QualityChoice feeds its trial from Update, applies each
 * level the trial hands back and stores the result once the trial is done; an empty trial_ means
 * there is nothing to measure.
 */
#include "hud/quality_choice.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "core/static_variables.h"
#include "hud/settings_manager.h"
#include "platform/store/prefs.h"
#include "platform/time/time.h"

namespace roadcrew {

using rc::Prefs;

std::optional<int> QualityTrial::AddFrame(double seconds) {
  // Calls 1 to 30 at a quality are dropped, 31 to 90 are kept, and the 90th decides.
  if (done_ || ++seen_ <= kWarmUpFrames) return std::nullopt;
  frames_.push_back(seconds);
  if (static_cast<int>(frames_.size()) < kMeasuredFrames) return std::nullopt;
  auto middle = frames_.begin() + static_cast<std::ptrdiff_t>(frames_.size() / 2);
  std::nth_element(frames_.begin(), middle, frames_.end());
  median_ = *middle;
  frames_.clear();
  seen_ = 0;
  // The limit is about 18.3 ms; quality 0 is accepted whatever its median, as nothing lower is
  // left.
  if (median_ <= kHeldFrameSeconds || quality_ <= 0) {
    done_ = true;
    return std::nullopt;
  }
  return --quality_;
}

void QualityChoice::Describe(rc::TypeBuilder<QualityChoice>&) {}
RC_REGISTER_COMPONENT(QualityChoice)

void QualityChoice::Start() {
  if (!measureFrames || !SettingsManager::applyQuality) return;
  if (Prefs::GetInt(kChosenKey) == 1) return;
  trial_.emplace(std::clamp(Prefs::GetInt(StaticVariables::graphicsSettings), 0, 2));
}

void QualityChoice::Update() {
  if (!trial_) return;
  if (Prefs::GetInt(kChosenKey) == 1) {  // the player chose in the settings meanwhile
    trial_.reset();
    return;
  }
  if (std::optional<int> next = trial_->AddFrame(rc::Time::unscaledDeltaTime())) {
    // The trial has already stepped down, so the level that failed is *next + 1.
    spdlog::info("Graphics quality {} does not hold 60 frames a second here (median {:.1f} ms)",
                 *next + 1, trial_->Median() * 1000.0);
    SettingsManager::applyQuality(*next);
    return;
  }
  if (!trial_->Done()) return;
  spdlog::info("Graphics quality {} chosen for this machine (median frame {:.1f} ms)",
               trial_->Quality(), trial_->Median() * 1000.0);
  Prefs::SetInt(StaticVariables::graphicsSettings, trial_->Quality());
  Prefs::SetInt(kChosenKey, 1);
  trial_.reset();
}

}  // namespace roadcrew
