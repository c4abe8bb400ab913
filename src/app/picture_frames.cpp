/*
 * Turns the two callbacks' answers into drawing switches, asking interfaceShown_ only when the
 * frame is drawn; an empty std::function here would throw when called.
 */
#include "app/picture_frames.h"

#include "app/game_services.h"
#include "platform/render/render_service.h"
#include "platform/ui/ui_service.h"

namespace roadcrew {

PictureFrames::PictureFrames(std::function<bool()> kept, std::function<bool()> interfaceShown)
    : kept_(std::move(kept)), interfaceShown_(std::move(interfaceShown)) {}

void PictureFrames::Render() {
  if (!services_) return;
  const bool draw = kept_();
  services_->Ui().SetDrawing(draw && interfaceShown_());
  services_->Render().SetDrawing(draw);
}

}  // namespace roadcrew
