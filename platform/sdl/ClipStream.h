// A clip decoded a block at a time as it plays, for music that would be heavy held whole:
// only the voices that play it hold a decoder, each with its own position.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class ClipStream {
public:
    virtual ~ClipStream() = default;
    virtual bool seek(std::size_t frame) = 0;
    // Reads up to `frames` interleaved 16-bit stereo frames; fewer only at the clip's end.
    virtual std::size_t read(std::int16_t* out, std::size_t frames) = 0;
};

class StreamSource {
public:
    virtual ~StreamSource() = default;
    virtual std::size_t frames() const = 0;
    // A decoder at the clip's start; null when the clip cannot be read any more.
    virtual std::unique_ptr<ClipStream> open() const = 0;
};
