// Long clips (music) decoded by the browser's own decoder, away from the frame: decoding a
// minute of music in WebAssembly holds a phone's frame for most of a second.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace webaudio {

enum class Decode {
    Pending,     // asked for; the samples are not there yet
    Ready,       // *samples holds the clip: 16-bit stereo at the given rate, interleaved
    Unavailable  // the browser cannot do it: decode the clip here
};

// Starts the decoding on the first call for a file; later calls tell how it goes and hand
// the samples over once (the browser lets go of its copy then).
Decode poll(const std::string& path, int rate, std::vector<std::int16_t>* samples);

}  // namespace webaudio
