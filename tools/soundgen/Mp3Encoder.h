// MP3 through libmp3lame: constant bit rate with the gapless header that tells a
// decoder how many samples the stream really holds, so that a sound decodes to
// exactly its length. Looping sounds are encoded with their own end before the start
// and their start after the end, so that the codec sees the seam as the middle.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/soundgen/Synth.h"

namespace lark::soundgen {

// Encodes `samples` (mono or stereo, rate of MP3) at `kbps`; false with `error`
// when the encoder refuses the settings.
bool encodeMp3(const Samples& samples, int kbps, bool loop, std::vector<std::uint8_t>* mp3, std::string* error);

// Writes through a temporary file renamed into place, so that a failed write never
// leaves half a sound behind; creates the folders on the way.
bool writeFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string* error);

// The encoder delay and padding announced by the stream's header frame; false when
// it has none. (Tests, and a check of the encoder's own output.)
bool readGaplessInfo(const std::vector<std::uint8_t>& mp3, int* delay, int* padding);

} // namespace lark::soundgen
