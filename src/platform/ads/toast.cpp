/*
 * Holds one message in a static slot and works out its visibility from the clock on each query, so
 * nothing has to expire it.
 */
#include "platform/ads/toast.h"

#include <spdlog/spdlog.h>

#include "platform/engine/engine.h"

namespace rc {

namespace {

std::optional<ToastMessage>& Slot() {
  static std::optional<ToastMessage> message;
  return message;
}

double Now() {
  Engine* engine = Engine::Current();
  return engine ? engine->Clock().UnscaledTime() : 0.0;
}

}  // namespace

void Toast::Show(std::string text, double seconds) {
  spdlog::info("Toast: {}", text);
  Slot() = ToastMessage{std::move(text), Now(), seconds};
}

std::optional<ToastMessage> Toast::Visible() {
  const auto& message = Slot();
  // A 2 s toast shown at 10.0 is hidden from 12.0 on, but stays stored for Last.
  if (!message || Now() >= message->shownAt + message->seconds) return std::nullopt;
  return message;
}

const std::optional<ToastMessage>& Toast::Last() {
  return Slot();
}

void Toast::Clear() {
  Slot().reset();
}

}  // namespace rc
