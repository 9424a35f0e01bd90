// What the engine needs from a backend: drawing, sound channels and the screen.
// Two implementations: sdl/ (window, renderer, mixer) and headless/ (records only).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

// The logical canvas every layout is authored for (landscape phone).
inline constexpr float kCanvasWidth = 1136.0f;  // the design canvas; see CanvasSize.h
inline constexpr float kCanvasHeight = 640.0f;

using TextureId = int;  // 0 = none
using ClipId = int;     // 0 = none

struct TextureInfo {
    TextureId id = 0;
    int pixelWidth = 0;
    int pixelHeight = 0;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextStyle {
    float size = 24;  // logical pixels
    bool bold = false;
    Color color = Color::white();
    HAlign halign = HAlign::Center;
    VAlign valign = VAlign::Middle;
    bool wrap = false;  // wrap within the rectangle's width (Japanese wraps per character)
    float lineSpacing = 1.0f;
    Color outline = Color::clear();  // drawn when alpha > 0
    float outlineWidth = 0;          // logical pixels
    Color shadow = Color::clear();   // drop shadow, drawn when alpha > 0
    // Best fit: when above 0, a label too wide for its box shrinks (one line) down to this
    // size; amounts that grow without bound use it so they never spill out of their frame.
    float minSize = 0;
};

// A rectangle (canvas units) so far off the canvas that nothing drawn in it can show: a
// renderer may skip such draws (panels parked aside), making nothing for them.
bool farOffCanvas(Rect r);

class Renderer {
public:
    virtual ~Renderer() = default;
    // Loads a picture file (PNG/JPEG). Returns id 0 when it cannot be read.
    virtual TextureInfo loadTexture(const std::string& path) = 0;
    virtual void beginFrame(Color clear) = 0;
    // dst in canvas units (top-left origin); src in texture pixels (w == 0: whole texture).
    virtual void drawTexture(TextureId tex, Rect dst, Rect src, Color tint, float rotationDeg) = 0;
    virtual void fillRect(Rect dst, Color color) = 0;
    // Draws UTF-8 text laid out in the rectangle; backends cache rendered strings.
    virtual void drawText(std::string_view utf8, Rect box, const TextStyle& style,
                          float opacity) = 0;
    // Size the text would take (single line unless style.wrap, then within maxWidth).
    virtual Vec2 measureText(std::string_view utf8, const TextStyle& style, float maxWidth) = 0;
    virtual void endFrame() = 0;
    // Make ahead of time what a draw of this picture or text would make (the decoded
    // picture, the rendered text), so that the draw finds it ready. False while it is still
    // on its way (a picture decoding elsewhere); a draw meanwhile waits for it, so nothing
    // ever shows missing. The defaults draw it out of sight, for a renderer (or a wrapper of
    // one) that makes things only as it draws them.
    virtual bool prepareTexture(TextureId tex) {
        drawTexture(tex, {-8, -8, 1, 1}, {}, Color::white(), 0);
        return true;
    }
    virtual bool prepareText(std::string_view utf8, Rect box, const TextStyle& style) {
        TextStyle unseen = style;  // the colour changes no pixel of the rendered text
        unseen.color.a = 0;
        box.x = -box.w - 8;
        box.y = -box.h - 8;
        drawText(utf8, box, unseen, 1);
        return true;
    }
    // Seconds the last endFrame spent waiting to show the frame (vsync), not drawing.
    virtual double lastPresentWait() const { return 0; }
    // Writes the last finished frame as PNG; false when not supported or on failure.
    virtual bool screenshot(const std::string& pngPath) = 0;
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Loads a clip (Ogg Vorbis or WAV). Returns 0 when it cannot be read.
    virtual ClipId loadClip(const std::string& path) = 0;
    // Loads a long clip (music) to be decoded as it plays where the device can, so only the
    // clips playing hold memory; elsewhere the same as loadClip.
    virtual ClipId loadStream(const std::string& path) { return loadClip(path); }
    virtual float clipLength(ClipId clip) const = 0;  // seconds
    // A long clip likely to play soon: a device that decodes music in the background (the
    // browser) starts on it now, so that it plays on time; elsewhere nothing.
    virtual void prepare(ClipId /*clip*/) {}
    // Channels are created once and kept; each plays one looping clip or one-shots.
    virtual int createChannel() = 0;
    virtual void play(int channel, ClipId clip, bool loop) = 0;  // replaces what it played
    // Replaces what it played over `seconds`: the old clip fades out as the new one fades in.
    // With nothing playing the clip starts at once.
    virtual void crossFade(int channel, ClipId clip, bool loop, float seconds) = 0;
    virtual void playOneShot(int channel, ClipId clip) = 0;  // adds a one-shot on it
    virtual void stop(int channel) = 0;
    virtual bool isPlaying(int channel) const = 0;
    virtual void setVolume(int channel, float volume) = 0;
    virtual float volume(int channel) const = 0;
    // Advances the device by game time (headless uses it to end clips; sdl may ignore it).
    virtual void advance(float dt) = 0;
};

// One pointer event in canvas units (top-left origin, y down).
struct PointerEvent {
    enum class Kind { Down, Up, Move } kind = Kind::Down;
    Vec2 pos;
};
