/*
 * Ties a component's plain fields to one source in the running service's mixer. Bound finds or
 * creates that source, Apply sends the fields that differ from what was last sent, and the
 * playback calls then act on the handle. Fields changed directly reach the mixer at the next
 * LateUpdate or playing call, while the setters send them at once if a source exists.
 */
#include "platform/audio/audio_source.h"

#include <spdlog/spdlog.h>

#include "platform/audio/audio_service.h"

namespace rc {

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("loop", &AudioSource::loop)
      .Field("mute", &AudioSource::mute)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Operation("Play", &AudioSource::Play)
      .Operation("Stop", &AudioSource::Stop)
      .Operation("Pause", &AudioSource::Pause)
      .Operation("UnPause", &AudioSource::UnPause);
}
RC_REGISTER_COMPONENT(AudioSource)

AudioServer* AudioSource::Bound() const {
  AudioService* service = AudioService::Current();
  // Handles of two servers can be equal, as each server's first source is index 0, generation 1,
  // so only the serial shows that source_ belongs to this service.
  if (!service || service->Serial() != serviceSerial_) return nullptr;
  return &service->Server();
}

AudioServer* AudioSource::Bound(bool create) {
  // A source lost with its service is replaced here when `create` is set. The new one is silent
  // until something plays it.
  if (AudioServer* server = Bound(); server && server->IsAlive(source_)) return server;
  AudioService* service = AudioService::Current();
  if (!service || !create) return nullptr;
  AudioServer& server = service->Server();
  source_ = server.CreateSource();
  serviceSerial_ = service->Serial();
  applied_ = Applied{};  // what a new server source starts with
  return &server;
}

void AudioSource::Apply(AudioServer& server) {
  // Only differences are sent, because SetClip would stop the sound even for the same clip. The
  // raw field value is remembered, so a volume of 1.5, clamped to 1 by the server, is not sent
  // again each frame.
  if (clip.Shared() != applied_.clip) {
    server.SetClip(source_, clip.Shared());
    applied_.clip = clip.Shared();
  }
  if (volume != applied_.volume) {
    server.SetVolume(source_, volume);
    applied_.volume = volume;
  }
  if (pitch != applied_.pitch) {
    server.SetPitch(source_, pitch);
    applied_.pitch = pitch;
  }
  if (loop != applied_.loop) {
    server.SetLoop(source_, loop);
    applied_.loop = loop;
  }
  if (mute != applied_.mute) {
    server.SetMute(source_, mute);
    applied_.mute = mute;
  }
}

bool AudioSource::CanPlay(const char* call) const {
  if (isActiveAndEnabled()) return true;
  spdlog::warn("AudioSource.{} on '{}' ignored: the component is disabled or its object inactive",
               call, name());
  return false;
}

void AudioSource::Awake() {
  if (AudioServer* server = Bound(true)) Apply(*server);
}

void AudioSource::OnEnable() {
  AudioServer* server = Bound(true);
  if (!server) return;
  // Must come before Play, since sending a changed clip afterwards would stop the sound just
  // started.
  Apply(*server);
  if (playOnAwake) server->Play(source_);
}

void AudioSource::OnDisable() {
  if (AudioServer* server = Bound(false)) server->Stop(source_);
}

void AudioSource::LateUpdate() {
  // Also moves the component to a new source when the service has been replaced.
  if (AudioServer* server = Bound(true)) Apply(*server);
}

void AudioSource::OnDestroy() {
  if (AudioServer* server = Bound(false)) server->DestroySource(source_);
  // The empty handle has generation 0, which no source carries, so later calls find nothing.
  source_ = SourceId{};
}

void AudioSource::Play() {
  if (!AudioService::Current() || !CanPlay("Play")) return;
  // Not null here: a service was found above, and Bound(true) then always returns its server.
  AudioServer* server = Bound(true);
  Apply(*server);
  server->Play(source_);
}

void AudioSource::Stop() {
  if (AudioServer* server = Bound(false)) server->Stop(source_);
}

void AudioSource::Pause() {
  if (AudioServer* server = Bound(false)) server->Pause(source_);
}

void AudioSource::UnPause() {
  AudioServer* server = Bound(false);
  if (!server) return;
  Apply(*server);
  server->UnPause(source_);
}

void AudioSource::PlayOneShot(const AssetRef<AudioClip>& oneShot, float volumeScale) {
  if (!AudioService::Current() || !CanPlay("PlayOneShot")) return;
  if (!oneShot) {
    spdlog::warn("AudioSource.PlayOneShot on '{}' ignored: no clip was given", name());
    return;
  }
  AudioServer* server = Bound(true);
  Apply(*server);
  server->PlayOneShot(source_, oneShot.Shared(), volumeScale);
}

bool AudioSource::isPlaying() const {
  // The alive check is left to the server, which answers false for a dead handle.
  const AudioServer* server = Bound();
  return server && server->IsPlaying(source_);
}

double AudioSource::time() const {
  const AudioServer* server = Bound();
  return server ? server->Time(source_) : 0.0;
}

void AudioSource::SetClip(const AssetRef<AudioClip>& newClip) {
  clip = newClip;
  // Without a source the field alone keeps the value, and the first Apply after binding sends it.
  if (AudioServer* server = Bound(false)) Apply(*server);
}

void AudioSource::SetVolume(float v) {
  volume = v;
  if (AudioServer* server = Bound(false)) Apply(*server);
}

void AudioSource::SetPitch(float p) {
  pitch = p;
  if (AudioServer* server = Bound(false)) Apply(*server);
}

void AudioSource::SetLoop(bool l) {
  loop = l;
  if (AudioServer* server = Bound(false)) Apply(*server);
}

void AudioSource::SetMute(bool m) {
  mute = m;
  if (AudioServer* server = Bound(false)) Apply(*server);
}

void AudioListener::SetPause(bool paused) {
  // The flag lives in the server, so a new service starts unpaused and a call with no service
  // running leaves nothing behind.
  if (AudioService* service = AudioService::Current()) service->Server().SetGlobalPause(paused);
}

bool AudioListener::Paused() {
  const AudioService* service = AudioService::Current();
  return service && service->Server().GlobalPaused();
}

}  // namespace rc
