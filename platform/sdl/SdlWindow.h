// The game window and its SDL renderer: resizable, high-density aware, vsync.
#pragma once

#include <string>

#include "platform/Math.h"
#include "platform/sdl/CanvasMapping.h"
#include "platform/sdl/SdlHandles.h"

class Log;

class SdlWindow {
public:
    // Needs SDL's video subsystem. ok() is false when no window could be made.
    SdlWindow(const std::string& title, int width, int height, Log* log);
    bool ok() const { return renderer_ != nullptr; }
    SDL_Window* window() const { return window_.get(); }
    SDL_Renderer* renderer() const { return renderer_.get(); }
    bool vsync() const { return vsync_; }

    // Drawable size in pixels (larger than the window size on high-density screens).
    void outputSize(int* w, int* h) const;
    CanvasViewport viewport() const;
    // Mouse positions (window points) and touch positions (0..1 of the window) to canvas units.
    Vec2 mouseToCanvas(int x, int y) const;
    Vec2 touchToCanvas(float nx, float ny) const;
    // Size of the display the window is on, in pixels.
    Vec2 displayResolution() const;
    // The picture shown for the window by the desktop; false when it cannot be read.
    bool setIcon(const std::string& pngPath);

private:
    WindowPtr window_;
    RendererPtr renderer_;
    bool vsync_ = false;
};
