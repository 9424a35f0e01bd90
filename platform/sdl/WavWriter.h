// Streams 16-bit PCM to a WAV file; the header's sizes are filled in when it closes.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

// The 44-byte header of a PCM WAV file.
std::array<std::uint8_t, 44> wavHeader(int sampleRate, int channels, std::uint32_t dataBytes);

class WavWriter {
public:
    WavWriter(const std::string& path, int sampleRate, int channels);
    ~WavWriter();  // closes and finishes the header
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    bool ok() const { return file_ != nullptr; }
    void write(const std::int16_t* samples, std::size_t count);  // interleaved
    void close();
    std::uint64_t framesWritten() const { return bytes_ / (2u * static_cast<unsigned>(channels_)); }

private:
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, FileCloser> file_;
    int sampleRate_, channels_;
    std::uint64_t bytes_ = 0;
};
