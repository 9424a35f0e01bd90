// Ogg Vorbis music read from its file as it plays. The samples are the ones the mixer's own
// whole-clip loader gives for a 44.1 kHz stereo file, so a streamed track sounds (and dumps)
// the same as it did held whole.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "platform/sdl/ClipStream.h"

class VorbisSource : public StreamSource {
public:
    // Null when the file is not Ogg Vorbis at 44.1 kHz stereo (such clips are decoded whole)
    // or when this build has no streaming decoder.
    static std::unique_ptr<VorbisSource> probe(const std::string& path);
    std::size_t frames() const override { return frames_; }
    std::unique_ptr<ClipStream> open() const override;
    // Decoders open now, over every source: what streaming holds beyond the files' names.
    static int liveStreams() { return live_.load(); }

private:
    friend class VorbisStream;
    VorbisSource(std::string path, std::size_t frames) : path_(std::move(path)), frames_(frames) {}
    std::string path_;
    std::size_t frames_ = 0;
    static std::atomic<int> live_;
};
