/*
 * Opens the window and its renderer, then converts positions between window points, output pixels
 * and canvas units. Construction stops at the first failure and leaves the renderer null, which is
 * what ok() tests. The position methods take the output size afresh and go through viewport(),
 * which also updates the shared canvas size, so a resize needs no separate notice.
 */
#include "platform/sdl/SdlWindow.h"

#include "platform/Backend.h"
#include "platform/CanvasSize.h"
#include "platform/Log.h"

SdlWindow::SdlWindow(const std::string& title, int width, int height, Log* log) {
    // SDL reads this hint as each texture is created, so it has to come before them; "1" is linear
    // filtering.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    window_.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window_) {
        if (log) log->line(std::string("window: ") + SDL_GetError());
        return;
    }
    SDL_SetWindowMinimumSize(window_.get(), 284, 160);
    // The canvas is drawn into a texture, so render targets are a must.
    renderer_.reset(SDL_CreateRenderer(
        window_.get(), -1,
        SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE));
    if (!renderer_)
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1,
                                           SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE));
    if (!renderer_) {
        if (log) log->line(std::string("renderer: ") + SDL_GetError());
        return;
    }
    // Vsync is read back from the renderer SDL made, since the fallback above is created without
    // asking for it.
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_.get(), &info);
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    if (log) {
        int w = 0, h = 0;
        outputSize(&w, &h);
        log->line(std::string("renderer: ") + info.name + ", " + std::to_string(w) + "x" +
                  std::to_string(h) + " pixels" + (vsync_ ? ", vsync" : ""));
    }
}

void SdlWindow::outputSize(int* w, int* h) const {
    *w = *h = 0;
    // With no renderer both sizes stay 0, and viewport() then leaves the canvas size alone.
    if (renderer_) SDL_GetRendererOutputSize(renderer_.get(), w, h);
}

CanvasViewport SdlWindow::viewport() const {
    int w = 0, h = 0;
    outputSize(&w, &h);
    // The canvas takes the window's shape (within the supported range), so no bars show.
    if (w > 0 && h > 0) setCanvasSize(canvasSizeForAspect(static_cast<float>(w) / h));
    // Read after the update above, so the fit uses the new shape.
    const Vec2 c = canvasSize();
    return fitCanvas(w, h, c.x, c.y);
}

Vec2 SdlWindow::mouseToCanvas(int x, int y) const {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window_.get(), &ww, &wh);
    outputSize(&ow, &oh);
    Vec2 p = windowToOutput(static_cast<float>(x), static_cast<float>(y), ww, wh, ow, oh);
    return outputToCanvas(viewport(), p.x, p.y);
}

Vec2 SdlWindow::touchToCanvas(float nx, float ny) const {
    int ow = 0, oh = 0;
    outputSize(&ow, &oh);
    // Touches are fractions, so they scale straight to output pixels: 0.5 across a 1600 pixel
    // output is 800.
    return outputToCanvas(viewport(), nx * ow, ny * oh);
}

Vec2 SdlWindow::displayResolution() const {
    SDL_DisplayMode mode{};
    // A negative index means SDL could not tell the display; the first one is used instead.
    int index = window_ ? SDL_GetWindowDisplayIndex(window_.get()) : 0;
    if (SDL_GetCurrentDisplayMode(index < 0 ? 0 : index, &mode) == 0)
        return {static_cast<float>(mode.w), static_cast<float>(mode.h)};
    return {kCanvasWidth, kCanvasHeight};
}

bool SdlWindow::setIcon(const std::string& pngPath) {
    if (!window_) return false;
    SDL_Surface* icon = IMG_Load(pngPath.c_str());
    if (!icon) return false;
    SDL_SetWindowIcon(window_.get(), icon);
    // SDL keeps its own copy of the icon, so the surface is freed here.
    SDL_FreeSurface(icon);
    return true;
}
