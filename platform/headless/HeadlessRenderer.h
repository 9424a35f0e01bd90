// A renderer with no screen: reads picture sizes from file headers and records what a frame
// drew (texts, draw calls), for tests and the fast simulation.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/Backend.h"

class HeadlessRenderer : public Renderer {
public:
    struct DrawnText {
        std::string text;
        Rect box;
        TextStyle style;
        float opacity = 1;
    };

    TextureInfo loadTexture(const std::string& path) override;
    void beginFrame(Color clear) override;
    void drawTexture(TextureId tex, Rect dst, Rect src, Color tint, float rotationDeg) override;
    void fillRect(Rect dst, Color color) override;
    void drawText(std::string_view utf8, Rect box, const TextStyle& style, float opacity) override;
    // Rough metrics: half the size per ASCII character, the full size per other character.
    Vec2 measureText(std::string_view utf8, const TextStyle& style, float maxWidth) override;
    void endFrame() override;
    // Nothing to make ahead: pictures are sizes only, texts are recorded when drawn.
    bool prepareTexture(TextureId) override { return true; }
    bool prepareText(std::string_view, Rect, const TextStyle&) override { return true; }
    bool screenshot(const std::string& pngPath) override { return false; }

    // The last finished frame.
    const std::vector<DrawnText>& texts() const { return lastTexts_; }
    bool drewText(std::string_view fragment) const;  // any text of the last frame contains it
    int drawCount() const { return lastDraws_; }     // textures, rectangles and texts
    int frames() const { return frames_; }
    int textureCount() const { return static_cast<int>(textures_.size()); }
    // Off: texts are counted as draws but not kept (texts() stays empty), for fast runs.
    void setRecordTexts(bool on) { recordTexts_ = on; }
    bool recordTexts() const { return recordTexts_; }

private:
    std::map<std::string, TextureInfo> textures_;
    // Two frames' entries swap at the end of a frame; entries are overwritten in place, so
    // once the strings have grown a steady frame allocates nothing.
    std::vector<DrawnText> texts_, lastTexts_;
    std::size_t used_ = 0;  // entries of texts_ written in this frame
    int draws_ = 0, lastDraws_ = 0, frames_ = 0;
    bool recordTexts_ = true;
};

// Width and height in pixels from a PNG or JPEG file header; false when neither.
bool readPictureSize(const std::string& path, int* width, int* height);
