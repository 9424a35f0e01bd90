// UI widgets: components that draw or take input on their node's rectangle.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Resources.h"
#include "platform/Transform.h"

// A picture stretched over the node's rectangle (nine-sliced when the picture has insets).
class Image : public Component {
public:
    Picture picture;  // empty: a plain rectangle in `color`
    Color color = Color::white();
    bool raycastTarget = false;  // blocks pointer input below it
    bool preserveAspect = false;
    // Horizontal fill 0..1 from the left (bars); 1 draws the whole picture.
    float fillAmount = 1.0f;
    void setPicture(const std::string& path);  // through the engine's resources; empty clears
    // Node size = picture's logical size (for a picture on its way, once it is there).
    void setNativeSize();
    void draw(Renderer& r, float opacity) override;
    // draw() with the node's world transform already known (the render walk's). A picture
    // on its way is asked for again and nothing is drawn until it is there.
    void drawAt(Renderer& r, float opacity, const WorldTransform& world);

private:
    bool nativeSizeOnArrival_ = false;
};

// A UTF-8 text label in the node's rectangle.
class Text : public Component {
public:
    std::string text;
    TextStyle style;
    Color& color() { return style.color; }
    void draw(Renderer& r, float opacity) override;
    void drawAt(Renderer& r, float opacity, const WorldTransform& world);
    // The size the text is drawn at in a box of this width (style.size unless best fit
    // shrinks it); remembered until the text, size or width changes.
    float fittedSize(Renderer& r, float size, float boxWidth);

private:
    std::string fitText_;
    float fitSize_ = -1, fitWidth_ = -1, fitResult_ = 0;
};

// Minimum, maximum and a value clamped between them; draws nothing itself but sizes
// its fill node (the child named in `fillPath`, an Image) from the left.
class Slider : public Component {
public:
    float minValue = 0;
    float maxValue = 1;
    void setValue(float v);
    float value() const { return value_; }
    void setMaxValue(float v);  // re-clamps the value
    void setMinValue(float v);
    float normalized() const;
    Node* fill = nullptr;  // set by the layout ("fill" child); its Image fillAmount follows
    std::vector<std::function<void(float)>> onValueChanged;
    void start() override;

private:
    void refresh();
    float value_ = 0;
};

class ToggleGroup;

// An on/off switch. Change handlers run whenever the state changes, also when set by code.
class Toggle : public Component {
public:
    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);
    void addListener(std::function<void(bool)> fn) { onValueChanged_.push_back(std::move(fn)); }
    void removeAllListeners() { onValueChanged_.clear(); }
    void click();  // what a tap does
    ToggleGroup* group = nullptr;
    Node* graphic = nullptr;  // shown while on (e.g. a check mark)
    bool interactable = true;
    void start() override;  // shows the graphic to match the state
    void onDestroy() override;

private:
    bool isOn_ = false;
    std::vector<std::function<void(bool)>> onValueChanged_;
};

// Keeps exactly one of its toggles on.
class ToggleGroup : public Component {
public:
    void add(Toggle* t);
    void remove(Toggle* t);
    void notifyOn(Toggle* t);  // turns the others off
    void notifyOn(Toggle* t, bool sendCallbacks);
    const std::vector<Toggle*>& toggles() const { return toggles_; }
    bool anyOtherOn(const Toggle* t) const;
    void start() override;      // one toggle on: the first when none is, the first on of many
    void onDestroy() override;  // its toggles forget it

private:
    std::vector<Toggle*> toggles_;
};

// A tappable control. Handlers run on a tap (press and release inside) or a scripted click.
class Button : public Component {
public:
    bool interactable = true;
    void addListener(std::function<void()> fn) { onClick_.push_back(std::move(fn)); }
    void removeAllListeners() { onClick_.clear(); }
    void click();          // runs the handlers when interactable
    bool pressed = false;  // pointer is down on it (drawn slightly smaller)
    void draw(Renderer& r, float opacity) override {}

private:
    std::vector<std::function<void()>> onClick_;
};

// Pointer down/up on the node's rectangle (e.g. hold to speed up a scroll).
class PointerHandler : public Component {
public:
    std::function<void()> onDown;
    std::function<void()> onUp;
};

// Multiplies the opacity of its node's subtree; can stop input reaching it.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    bool interactable = true;
};

// A small 2D particle emitter drawn in the node's space.
class Random;

class ParticleEffect : public Component {
public:
    Picture picture;
    float rate = 20;  // particles per second while playing
    int burst = 0;    // particles emitted at once on play()
    float lifetime = 1.0f;
    float speedMin = 50, speedMax = 150;
    float angleMin = 0, angleMax = 360;  // degrees, 90 = up
    float gravity = 0;                   // canvas units per second^2, positive pulls down
    float sizeStart = 32, sizeEnd = 8;
    Color colorStart = Color::white();
    Color colorEnd = {1, 1, 1, 0};
    Vec2 emitArea;  // random offset box around the centre
    bool loop = true;
    float duration = 1.0f;  // emission time of one pass when not looping
    void play();
    void stop();  // stops emitting; live particles fade out
    void clear();
    bool isPlaying() const { return playing_; }
    int liveCount() const { return static_cast<int>(parts_.size()); }
    void update(float dt) override;
    void draw(Renderer& r, float opacity) override;

private:
    // A particle flies on a parabola from where and when it was born: its place (and the
    // velocity from its direction and speed) is worked out where it is drawn, so a frame costs
    // only the particles born and gone in it.
    struct Particle {
        Vec2 pos;            // at birth
        float angle, speed;  // radians, units per second at birth
        double born;         // on the effect's clock
        float life, spin;
    };
    void emit(Random& rnd);
    std::deque<Particle> parts_;  // in order of birth
    double clock_ = 0;            // seconds this effect has run
    bool playing_ = false;
    float emitAcc_ = 0, elapsed_ = 0;
};

// Frame animations on the node's Image with named events at key frames.
struct AnimationClip {
    std::string name;
    std::vector<std::string> frames;  // picture paths
    float frameTime = 1.0f / 24;
    struct Event {
        float time;
        std::string name;
    };
    std::vector<Event> events;  // fired once each as the clip passes them
    float length() const { return frameTime * static_cast<float>(frames.size()); }
    bool loop = false;
};

class AnimationPlayer : public Component {
public:
    std::map<std::string, AnimationClip> clips;
    // Handlers for event names (set by the component that owns the behaviour).
    std::map<std::string, std::function<void()>> eventHandlers;
    void play(const std::string& clip);  // from the start
    void stop();
    bool isPlaying() const { return playing_; }
    const std::string& current() const { return current_; }
    void update(float dt) override;

private:
    std::string current_;
    float time_ = 0;
    std::size_t nextEvent_ = 0;
    bool playing_ = false;
    int shownFrame_ = -1;
    void showFrame();
};

// Marks a top-level node as a canvas drawn with a camera; sortOrder orders canvases.
class Canvas : public Component {
public:
    int sortingOrder = 0;
};
