/*
 * Plays Ogg Vorbis clips by decoding them piece by piece through vorbisfile when
 * DICEBATTLE_VORBISFILE is set. probe() opens a file to check its format and length, closes it
 * again and keeps the path and frame count; each open() then makes a decoder with its own file and
 * position. live_ counts the decoders open now.
 */
#include "platform/sdl/VorbisStream.h"

#include <cstdio>

std::atomic<int> VorbisSource::live_{0};

#if DICEBATTLE_VORBISFILE
#include <vorbis/vorbisfile.h>

#include "platform/sdl/SdlInclude.h"

class VorbisStream : public ClipStream {
public:
    static std::unique_ptr<VorbisStream> open(const std::string& path) {
        std::unique_ptr<VorbisStream> s(new VorbisStream);
        // On failure opened_ stays false, so the destructor neither clears the file nor lowers a
        // count that was never raised.
        if (ov_fopen(path.c_str(), &s->vf_) != 0) return nullptr;
        s->opened_ = true;
        ++VorbisSource::live_;
        return s;
    }
    ~VorbisStream() override {
        if (!opened_) return;
        ov_clear(&vf_);
        --VorbisSource::live_;
    }
    OggVorbis_File& file() { return vf_; }

    bool seek(std::size_t frame) override {
        return ov_pcm_seek(&vf_, static_cast<ogg_int64_t>(frame)) == 0;
    }

    // A frame is two 16-bit samples, 4 bytes. ov_read may return less than asked, so it is called
    // until the request is filled: wanting 1024 frames (4096 bytes) and getting 1024 bytes adds
    // 256 frames and leaves 768. A result below `frames` means the end or a decoding error.
    std::size_t read(std::int16_t* out, std::size_t frames) override {
        constexpr int kBigEndian = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0;
        std::size_t done = 0;
        auto* bytes = reinterpret_cast<char*>(out);
        while (done < frames) {
            int section = 0;
            long want = static_cast<long>((frames - done) * 4);
            long got =
                ov_read(&vf_, bytes + done * 4, static_cast<int>(want), kBigEndian, 2, 1, &section);
            if (got == OV_HOLE) continue;  // a gap in the data: go on with what follows
            if (got <= 0) break;
            done += static_cast<std::size_t>(got) / 4;
        }
        return done;
    }

private:
    VorbisStream() = default;
    OggVorbis_File vf_{};
    bool opened_ = false;
};

std::unique_ptr<VorbisSource> VorbisSource::probe(const std::string& path) {
    auto s = VorbisStream::open(path);
    if (!s) return nullptr;
    vorbis_info* info = ov_info(&s->file(), -1);
    // Counted in frames for the whole file, and negative when it cannot be told, which the check
    // below rejects.
    ogg_int64_t total = ov_pcm_total(&s->file(), -1);
    // One logical stream of the mixer's own format; anything else is decoded whole.
    if (!info || info->channels != 2 || info->rate != 44100 || total <= 0 ||
        ov_streams(&s->file()) != 1)
        return nullptr;
    return std::unique_ptr<VorbisSource>(new VorbisSource(path, static_cast<std::size_t>(total)));
}

std::unique_ptr<ClipStream> VorbisSource::open() const { return VorbisStream::open(path_); }

#else

// No streaming decoder in this build: every clip is decoded whole.
std::unique_ptr<VorbisSource> VorbisSource::probe(const std::string&) { return nullptr; }
std::unique_ptr<ClipStream> VorbisSource::open() const { return nullptr; }

#endif
