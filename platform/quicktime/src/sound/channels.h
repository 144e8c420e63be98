// What the Sound Manager's channels keep for the test controls: the commands each received
// and the sound it played, and the capture of played sound as a .wav file (a codec's work:
// codecs/, none without FFmpeg).
#pragma once

#include <quicktime_seam/seam.h>

#include <string>
#include <vector>

namespace qtimpl {

using qtseam::ChannelCommand;
using qtseam::PlayedSound;

// One .wav file of the sounds one after another, each converted to the first one's rate
// and channels as 32-bit floats; false when it could not be written.
bool WriteWaveFile(const std::vector<PlayedSound>& sounds, const std::string& path);

}  // namespace qtimpl
