#include "platform/Observer.h"

#include "platform/Engine.h"

ObserverBase::~ObserverBase() { unregister(); }

void ObserverBase::registerWith(Engine& e) {
    engine_ = &e;
    e.addObserver(this);
}

void ObserverBase::unregister() {
    if (engine_) engine_->removeObserver(this);
    engine_ = nullptr;
}
