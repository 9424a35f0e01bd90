// Particle effects and frame animations.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Engine.h"
#include "platform/Transform.h"
#include "platform/Widgets.h"

// ---- ParticleEffect ----------------------------------------------------------------------

void ParticleEffect::emit(Random& rnd) {
    // The angle range is in degrees. The draws come in a fixed order (angle, speed, x, y), so
    // reordering them changes what a given random seed produces.
    const float a = rnd.rangeF(angleMin, angleMax) * std::numbers::pi_v<float> / 180;
    const float v = rnd.rangeF(speedMin, speedMax);
    Vec2 p{rnd.rangeF(-emitArea.x / 2, emitArea.x / 2),
           rnd.rangeF(-emitArea.y / 2, emitArea.y / 2)};
    // Only the birth values are stored and never advanced; draw works out the rest from the age.
    // The lifetime is copied, so a later change applies to new particles alone.
    parts_.push_back({p, a, v, clock_, lifetime, 0});
}

// Restarts the emission but keeps the particles already out. Without an engine there is no random
// source, so the burst is skipped.
void ParticleEffect::play() {
    playing_ = true;
    elapsed_ = 0;
    emitAcc_ = 0;
    if (!node_ || !node_->engine()) return;
    Random& rnd = engine().random();
    for (int i = 0; i < burst; ++i) emit(rnd);
}

void ParticleEffect::stop() { playing_ = false; }

void ParticleEffect::clear() { parts_.clear(); }

void ParticleEffect::update(float dt) {
    // The clock runs even when not playing, so particles still out after stop() age and go.
    clock_ += dt;
    // Born in order, and with one lifetime gone in that order: the gone ones are at the front.
    // One born with a longer lifetime before a change keeps those behind it until it goes;
    // they are not drawn meanwhile.
    while (!parts_.empty() && clock_ - parts_.front().born >= parts_.front().life)
        parts_.pop_front();
    if (!playing_) return;
    elapsed_ += dt;
    if (!loop && elapsed_ >= duration) {
        playing_ = false;
        return;
    }
    // The fraction carries over between frames: at rate 50 and dt 0.016 each frame adds 0.8, so
    // the first emits none and the second, at 1.6, emits one and keeps 0.6.
    emitAcc_ += rate * dt;
    Random& rnd = engine().random();
    while (emitAcc_ >= 1) {
        emitAcc_ -= 1;
        emit(rnd);
    }
}

void ParticleEffect::draw(Renderer& r, float opacity) {
    if (parts_.empty()) return;
    const WorldTransform w = worldTransform(node());
    for (const auto& p : parts_) {
        const auto age = static_cast<float>(clock_ - p.born);
        if (age >= p.life) continue;
        const float t = p.life > 0 ? clamp01(age / p.life) : 1;
        const Vec2 vel{std::cos(p.angle) * p.speed, std::sin(p.angle) * p.speed};
        // Position in closed form, y upwards: speed 100 straight up under gravity 200 is at 25
        // after 0.5 s and back at 0 after 1 s.
        const Vec2 at{p.pos.x + vel.x * age, p.pos.y + vel.y * age - gravity * age * age / 2};
        // A mirrored node has a negative scale; the size must stay positive or the particle would
        // be skipped below.
        const float size = lerp(sizeStart, sizeEnd, t) * std::fabs(w.scale.x);
        Color c{lerp(colorStart.r, colorEnd.r, t), lerp(colorStart.g, colorEnd.g, t),
                lerp(colorStart.b, colorEnd.b, t), lerp(colorStart.a, colorEnd.a, t) * opacity};
        if (c.a <= 0 || size <= 0) continue;
        const Vec2 s = canvasToScreen({w.pos.x + at.x * w.scale.x, w.pos.y + at.y * w.scale.y});
        const Rect dst{s.x - size / 2, s.y - size / 2, size, size};
        if (picture.empty())
            r.fillRect(dst, c);
        else
            r.drawTexture(picture.texture, dst, {}, c, p.spin);
    }
}

// ---- AnimationPlayer ---------------------------------------------------------------------

void AnimationPlayer::play(const std::string& clip) {
    auto it = clips.find(clip);
    if (it == clips.end()) {
        if (node_ && node_->engine()) engine().log().line("animation " + clip + " is missing");
        return;
    }
    // update walks the events with one forward index and stops at the first that is not due, so
    // they must be in time order. Events at equal times keep their listed order.
    std::stable_sort(it->second.events.begin(), it->second.events.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    current_ = clip;
    time_ = 0;
    nextEvent_ = 0;
    playing_ = true;
    // No real frame is -1, so showFrame sets the picture even when the new clip begins on the same
    // index.
    shownFrame_ = -1;
    showFrame();
}

void AnimationPlayer::stop() { playing_ = false; }

void AnimationPlayer::update(float dt) {
    if (!playing_) return;
    auto it = clips.find(current_);
    if (it == clips.end()) {
        playing_ = false;
        return;
    }
    const AnimationClip& clip = it->second;
    const float length = clip.length();
    time_ += dt;
    // Each pass of a looping clip fires its events again; a large dt may cross several.
    for (int pass = 0; pass < 64; ++pass) {
        const float passEnd = std::min(time_, length);
        while (nextEvent_ < clip.events.size() && clip.events[nextEvent_].time <= passEnd) {
            // Name and handler are copied because the handler may start another clip or change the
            // handler table while it runs.
            const std::string name = clip.events[nextEvent_++].name;
            const std::string playingClip = current_;
            const float before = time_;
            if (auto h = eventHandlers.find(name); h != eventHandlers.end() && h->second) {
                std::function<void()> fn = h->second;
                fn();
            }
            // A handler that started or stopped a clip takes over from here.
            if (!playing_ || current_ != playingClip || time_ != before) return;
        }
        // A clip of no length stops here; looping it would subtract nothing and fire its events
        // again on every pass.
        if (time_ < length || length <= 0) break;
        if (!clip.loop) {
            time_ = length;
            playing_ = false;
            break;
        }
        // With length 0.5 and time_ at 1.2, two full passes run and a third covers the remaining
        // 0.2.
        time_ -= length;
        nextEvent_ = 0;
    }
    showFrame();
}

void AnimationPlayer::showFrame() {
    auto it = clips.find(current_);
    if (it == clips.end() || it->second.frames.empty() || !node_) return;
    const AnimationClip& clip = it->second;
    int frame = clip.frameTime > 0 ? static_cast<int>(time_ / clip.frameTime) : 0;
    // A time at the clip's end can give an index one past the last frame; this holds it on the
    // last.
    frame = std::clamp(frame, 0, static_cast<int>(clip.frames.size()) - 1);
    if (frame == shownFrame_) return;
    shownFrame_ = frame;
    if (auto* img = node().getComponent<Image>()) img->setPicture(clip.frames[frame]);
}
