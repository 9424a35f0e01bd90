// Images, texts, sliders, toggles and buttons.
#include "platform/Widgets.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Transform.h"

// ---- Image -------------------------------------------------------------------------------

void Image::setPicture(const std::string& path) {
    // Choosing a picture drops a native-size request still waiting for the previous one, so
    // setNativeSize() has to be called after setPicture(), not before.
    nativeSizeOnArrival_ = false;
    if (path.empty() || !node_ || !node_->engine()) {
        picture = Picture{};
        return;
    }
    picture = engine().resources().picture(path);
}

void Image::setNativeSize() {
    // While the picture is on its way this also remembers the request, and drawAt() calls here
    // again on arrival. By then `arriving` is false, so the same line clears the flag.
    nativeSizeOnArrival_ = picture.arriving;
    if (node_) node_->size = {picture.width, picture.height};
}

namespace {
// Nine pieces: corners keep their size (shrunk to fit), edges and centre stretch.
void drawNineSlice(Renderer& r, const Picture& p, Rect dst, Color tint, float rotation) {
    // The source cuts below use the full insets in texture pixels, while the drawn corners take
    // half that: an inset of 40 gives a corner 20 wide.
    const float l = p.insetL / 2, t = p.insetT / 2, rr = p.insetR / 2, b = p.insetB / 2;
    // Corners of 20 and 20 in a width of 30 give kx = 0.75, so each is drawn 15 wide and the
    // middle column has no width left and is skipped.
    const float kx = (l + rr) > dst.w && l + rr > 0 ? dst.w / (l + rr) : 1.0f;
    const float ky = (t + b) > dst.h && t + b > 0 ? dst.h / (t + b) : 1.0f;
    const float dl = l * kx, dr = rr * kx, dt = t * ky, db = b * ky;
    const float xs[4] = {dst.x, dst.x + dl, dst.x + dst.w - dr, dst.x + dst.w};
    const float ys[4] = {dst.y, dst.y + dt, dst.y + dst.h - db, dst.y + dst.h};
    const float sx[4] = {0, p.insetL, p.pixelWidth - p.insetR, p.pixelWidth};
    const float sy[4] = {0, p.insetT, p.pixelHeight - p.insetB, p.pixelHeight};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            Rect d{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            Rect s{sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]};
            if (d.w <= 0 || d.h <= 0 || s.w <= 0 || s.h <= 0) continue;
            r.drawTexture(p.texture, d, s, tint, rotation);
        }
}
}  // namespace

void Image::draw(Renderer& r, float opacity) { drawAt(r, opacity, worldTransform(node())); }

void Image::drawAt(Renderer& r, float opacity, const WorldTransform& world) {
    if (picture.arriving) {
        if (!node_ || !node_->engine()) return;
        picture = engine().resources().picture(picture.path);
        if (picture.arriving) return;
        if (nativeSizeOnArrival_) setNativeSize();
    }
    Rect dst = screenRect(node(), world);
    Color tint = color;
    tint.a *= opacity;
    if (tint.a <= 0 || dst.w <= 0 || dst.h <= 0) return;
    const float fill = clamp01(fillAmount);
    if (fill <= 0) return;
    if (picture.empty()) {
        dst.w *= fill;
        r.fillRect(dst, tint);
        return;
    }
    // The picture is fitted inside the rectangle and centred: 200x100 in a 100x100 box gives k =
    // 0.5, drawn 100x50 and moved down by 25.
    if (preserveAspect && picture.width > 0 && picture.height > 0) {
        const float k = std::min(dst.w / picture.width, dst.h / picture.height);
        const float w = picture.width * k, h = picture.height * k;
        dst = {dst.x + (dst.w - w) / 2, dst.y + (dst.h - h) / 2, w, h};
    }
    if (picture.nineSliced()) {
        // A partly filled nine-slice is squeezed into the narrower rectangle instead of being cut,
        // so a bar keeps its right-hand end cap.
        dst.w *= fill;
        drawNineSlice(r, picture, dst, tint, node().rotation);
        return;
    }
    // Source and destination widths are cut by the same fraction, so a half-filled bar shows the
    // left half of the texture without squeezing it.
    Rect src{0, 0, picture.pixelWidth * fill, picture.pixelHeight};
    if (node().stretch() && fill >= 1 && picture.pixelWidth > 0 && picture.pixelHeight > 0) {
        // A picture stretched to another screen shape keeps its own shape and is cropped
        // evenly (backgrounds), instead of being squashed.
        const float want = dst.w / dst.h;
        const float pw = static_cast<float>(picture.pixelWidth);
        const float ph = static_cast<float>(picture.pixelHeight);
        // A 200x100 texture on a 400x100 rectangle has want = 4 against 2, so it keeps its full
        // width and uses only 50 rows, starting at row 25.
        if (want > pw / ph) {
            src.h = pw / want;
            src.y = (ph - src.h) / 2;
        } else {
            src.w = ph * want;
            src.x = (pw - src.w) / 2;
        }
    }
    dst.w *= fill;
    r.drawTexture(picture.texture, dst, src, tint, node().rotation);
}

// ---- Text --------------------------------------------------------------------------------

void Text::draw(Renderer& r, float opacity) {
    if (text.empty()) return;
    drawAt(r, opacity, worldTransform(node()));
}

void Text::drawAt(Renderer& r, float opacity, const WorldTransform& w) {
    if (text.empty()) return;
    const Rect box = screenRect(node(), w);
    TextStyle s = style;
    // Text follows the vertical scale only; the absolute value keeps a mirrored node from getting
    // a negative size.
    const float k = std::fabs(w.scale.y);
    s.size *= k;
    s.outlineWidth *= k;
    if (s.size <= 0) return;
    if (s.minSize > 0) {
        s.wrap = false;
        const float fitted = fittedSize(r, s.size, box.w);
        // The outline shrinks in the same ratio as the letters, which has to be worked out before
        // s.size is overwritten.
        s.outlineWidth *= fitted / s.size;
        s.size = fitted;
    }
    r.drawText(text, box, s, opacity);
}

float Text::fittedSize(Renderer& r, float size, float boxWidth) {
    if (style.minSize <= 0 || boxWidth <= 0) return size;
    // Measuring is skipped while nothing changed. The initial fitSize_ of -1 never matches a call
    // from drawAt(), which passes only positive sizes.
    if (size == fitSize_ && boxWidth == fitWidth_ && text == fitText_) return fitResult_;
    TextStyle s = style;
    s.wrap = false;
    // `size` is already scaled for the screen but minSize is not, so the floor gets the same
    // scale: style size 40, minimum 20 and size 80 give 40.
    const float floor = std::min(size, style.minSize * size / style.size);
    auto width = [&](float sz) {
        s.size = sz;
        return r.measureText(text, s, 0).x;
    };
    float fit = size;
    float w = width(fit);
    // Text 400 wide at size 80 in a box of 200 is first tried at 40, then cut by 6% a step. The
    // floor ends the loop, so very long text can still stick out of the box.
    if (w > boxWidth) {
        // Width grows about linearly with the size: one estimate, then small steps down.
        fit = std::max(floor, size * boxWidth / w);
        while (fit > floor && width(fit) > boxWidth) fit = std::max(floor, fit * 0.94f);
    }
    fitText_ = text;
    fitSize_ = size;
    fitWidth_ = boxWidth;
    fitResult_ = fit;
    return fit;
}

// ---- Slider ------------------------------------------------------------------------------

void Slider::setValue(float v) {
    // std::clamp needs its bounds in order, and minValue may lie above maxValue, for instance
    // between setMinValue() and setMaxValue().
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    const bool changed = v != value_;
    value_ = v;
    // The bar is refreshed even when the value stays: 5 of 0..10 fills half, but after
    // setMaxValue(20) the same 5 fills a quarter.
    refresh();
    if (!changed) return;
    // Looping over a copy lets a handler add or remove handlers. If one calls setValue(), the
    // handlers after it receive the newer value.
    auto handlers = onValueChanged;
    for (auto& h : handlers)
        if (h) h(value_);
}

void Slider::setMaxValue(float v) {
    maxValue = v;
    setValue(value_);
}

void Slider::setMinValue(float v) {
    minValue = v;
    setValue(value_);
}

float Slider::normalized() const {
    if (maxValue == minValue) return 0;
    // A reversed range works too, since both differences turn negative: 7.5 between 10 and 0 gives
    // 0.25.
    return clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::start() { refresh(); }

void Slider::refresh() {
    if (!fill) return;
    if (auto* img = fill->getComponent<Image>()) img->fillAmount = normalized();
}

// ---- Toggle ------------------------------------------------------------------------------

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    // In a group the last toggle on stays on.
    if (!on && group && !group->anyOtherOn(this)) return;
    // The state must change before the group is told: the others switch off through
    // setIsOn(false), which refuses unless anyOtherOn() already finds this toggle on. Their
    // handlers therefore run before this one's.
    isOn_ = on;
    if (graphic) graphic->setActive(on);
    if (on && group) group->notifyOn(this, true);
    auto handlers = onValueChanged_;
    for (auto& h : handlers)
        if (h) h(isOn_);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    if (on == isOn_) return;
    if (!on && group && !group->anyOtherOn(this)) return;
    isOn_ = on;
    if (graphic) graphic->setActive(on);
    if (on && group) group->notifyOn(this, false);
}

void Toggle::click() {
    if (!interactable || !enabled) return;
    if (group && isOn_) return;  // tapping the chosen one keeps it chosen
    setIsOn(!isOn_);
}

void Toggle::start() {
    if (graphic) graphic->setActive(isOn_);
}

void Toggle::onDestroy() {
    // The group holds plain pointers, so a toggle has to leave the list before it goes away.
    if (group) group->remove(this);
    group = nullptr;
}

void ToggleGroup::add(Toggle* t) {
    if (!t) return;
    if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
    t->group = this;
}

void ToggleGroup::remove(Toggle* t) {
    std::erase(toggles_, t);
    if (t && t->group == this) t->group = nullptr;
}

void ToggleGroup::notifyOn(Toggle* t) { notifyOn(t, true); }

void ToggleGroup::notifyOn(Toggle* t, bool sendCallbacks) {
    // Handlers run by setIsOn(false) may add or remove toggles, which would invalidate iteration
    // over toggles_ itself.
    auto list = toggles_;
    for (Toggle* o : list) {
        if (o == t || !o->isOn()) continue;
        if (sendCallbacks)
            o->setIsOn(false);
        else
            o->setIsOnWithoutNotify(false);
    }
}

bool ToggleGroup::anyOtherOn(const Toggle* t) const {
    return std::any_of(toggles_.begin(), toggles_.end(),
                       [&](const Toggle* o) { return o != t && o->isOn(); });
}

void ToggleGroup::start() {
    if (toggles_.empty()) return;
    Toggle* firstOn = nullptr;
    for (Toggle* t : toggles_)
        if (t->isOn()) {
            firstOn = t;
            break;
        }
    if (!firstOn) {
        // This goes through setIsOn(), so the default choice also runs its change handlers at
        // start.
        toggles_.front()->setIsOn(true);
        return;
    }
    notifyOn(firstOn, true);
}

void ToggleGroup::onDestroy() {
    for (Toggle* t : toggles_)
        if (t->group == this) t->group = nullptr;
    toggles_.clear();
}

// ---- Button ------------------------------------------------------------------------------

void Button::click() {
    if (!interactable || !enabled) return;
    auto handlers = onClick_;  // a handler may replace the list
    for (auto& h : handlers)
        if (h) h();
}
