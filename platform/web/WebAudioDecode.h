// Clips decoded by the browser's own decoder, away from the frame: decoding a minute of music
// in WebAssembly holds a phone's frame for most of a second, a sound effect for tens of
// milliseconds. A music track's samples stay with the page; the mixer copies the few it plays
// each time it mixes (taking a whole track into WebAssembly at once would hold a frame for
// tens of milliseconds, more when the memory has to grow for it). The page keeps a few tracks
// and lets go of the one heard longest ago when it needs room; web/loader.js has the next
// stages' music decoded ahead of play.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/ClipStream.h"

namespace webaudio {

// Makes the decoder available to the page (Module.webAudio), at the mixer's rate.
void install(int rate);

enum class Decode {
    Pending,     // asked for; the samples are not there yet
    Ready,       // decoded: 16-bit stereo at the installed rate
    Unavailable  // the browser cannot do it: decode the clip here
};

struct Track {
    int id = -1;  // the page's number for the file, the same for as long as the page runs
    std::size_t frames = 0;
};

// Starts the decoding on the first call for a file, and again after the page let go of it;
// every call tells how it goes and marks the track as wanted now.
Decode poll(const std::string& path, Track* track);

// A track likely to play soon (a rush's, the ending's): decoded ahead while music plays, as the
// next area's is, without marking it as asked for by the game.
void ahead(const std::string& path);

// Short clips (sound effects) are decoded by the page ahead of their first use and taken
// whole, each in a frame of its own (a few hundred kilobytes): decoding one here holds the
// frame that first plays it.
Decode prepare(const std::string& path);  // Pending, or Unavailable: decode it here
// Ready: *samples holds the clip, and the page let go of it. Pending only when `wait`;
// without it a clip still decoding is let go (Unavailable), to be decoded here.
Decode take(const std::string& path, std::vector<std::int16_t>* samples, bool wait);

// The track read from the page as it plays. A track the page has let go of reads as silence
// (it lets go only of tracks no voice reads, so that is a track asked for again later: poll()
// has it decoded again).
std::unique_ptr<StreamSource> source(const Track& track);

}  // namespace webaudio
