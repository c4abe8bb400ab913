#pragma once

// Sound: clips, sources, mixing and the output device.
//
// - AudioClip (clip.h): float PCM in memory, mono or stereo, any sample rate; loaded from
//   WAV (wav.h) or synthesised from a JSON recipe (synth.h, recipe.h).
// - ClipLibrary (clip_library.h): the named clips of a content folder, made on first use.
// - AudioServer (audio_server.h): sources behind SourceId handles with play, stop, pause,
//   one-shot, loop, mute, volume, pitch and playback time, and a global pause; it mixes to
//   48 kHz stereo float and is safe to drive from the main thread while SDL's audio thread
//   pulls the mix.
// - AudioDevice (audio_device.h): SDL output, or a silent device that advances playback with
//   the simulated clock for headless runs.
// - AudioService (audio_service.h): the engine service that owns server, device and the
//   content's clip library, and loads AudioClip assets named by content fields.
// - AudioSource (audio_source.h): the component game objects play sounds with, holding
//   one SourceId; AudioListener there is the global pause.
//
// The server and the devices know nothing about game objects; only AudioSource does.

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_server.h"
#include "platform/audio/audio_service.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip.h"
#include "platform/audio/clip_library.h"
#include "platform/audio/recipe.h"
#include "platform/audio/synth.h"
#include "platform/audio/wav.h"
