#include "app/picture_frames.h"

#include "app/game_services.h"
#include "platform/render/render_service.h"
#include "platform/ui/ui_service.h"

namespace roadcrew {

PictureFrames::PictureFrames(std::function<bool()> kept) : kept_(std::move(kept)) {}

void PictureFrames::Render() {
  if (!services_) return;
  const bool draw = kept_();
  services_->Ui().SetDrawing(draw);
  services_->Render().SetDrawing(draw);
}

}  // namespace roadcrew
