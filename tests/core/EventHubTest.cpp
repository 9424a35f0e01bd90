// The event hub: each subscriber gets each event once, in the order it subscribed, and a
// subscription ends with its handle, also while an event is being delivered.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/EventHub.h"

namespace {

struct Paid {
    int amount;
};
struct Read {
    int story;
};

TEST(EventHub, EachSubscriberGetsEachEventOnceInTheOrderItSubscribed) {
    EventHub hub;
    std::vector<std::string> got;
    Subscription a =
        hub.subscribe<Paid>([&](const Paid& e) { got.push_back("a" + std::to_string(e.amount)); });
    Subscription b =
        hub.subscribe<Paid>([&](const Paid& e) { got.push_back("b" + std::to_string(e.amount)); });
    Subscription other =
        hub.subscribe<Read>([&](const Read& e) { got.push_back("r" + std::to_string(e.story)); });
    hub.publish(Paid{5});
    hub.publish(Read{2});
    hub.publish(Paid{7});
    EXPECT_EQ(got, (std::vector<std::string>{"a5", "b5", "r2", "a7", "b7"}));
}

TEST(EventHub, ASubscriptionEndsWithItsHandleEvenDuringADelivery) {
    EventHub hub;
    std::vector<std::string> got;
    auto second = std::make_unique<Subscription>();
    Subscription late;
    Subscription first = hub.subscribe<Paid>([&](const Paid&) {
        got.push_back("first");
        second.reset();  // the one after this goes before its turn
        // One made now hears only later events.
        if (!late.active()) late = hub.subscribe<Paid>([&](const Paid&) { got.push_back("late"); });
    });
    *second = hub.subscribe<Paid>([&](const Paid&) { got.push_back("second"); });
    hub.publish(Paid{1});
    EXPECT_EQ(got, (std::vector<std::string>{"first"}));
    hub.publish(Paid{2});
    EXPECT_EQ(got, (std::vector<std::string>{"first", "first", "late"}));
    EXPECT_EQ(hub.subscribers<Paid>(), 2);
    {
        Subscription gone = hub.subscribe<Paid>([&](const Paid&) { got.push_back("gone"); });
    }                        // a component destroyed: its handle ends the subscription
    first = Subscription();  // replaced: ended
    got.clear();
    hub.publish(Paid{3});
    EXPECT_EQ(got, (std::vector<std::string>{"late"}));
}

TEST(EventHub, AHandleMayOutliveItsHub) {
    Subscription s;
    {
        EventHub hub;
        s = hub.subscribe<Paid>([](const Paid&) {});
    }
    s.reset();  // nothing to end any more, and no crash
    EXPECT_FALSE(s.active());
}

}  // namespace
