#include "engine/nodes/GENotificationCenter.h"

#include <string>

#include <gtest/gtest.h>

using namespace ge;

namespace {

class Listener : public GEObject {
public:
    void comeToForeground(GEObject*) {}
};

class NotificationCenterTest : public testing::Test {
protected:
    ~NotificationCenterTest() override { GENotificationCenter::purgeNotificationCenter(); }
    GENotificationCenter* center = GENotificationCenter::sharedNotificationCenter();
};

TEST_F(NotificationCenterTest, OneObserverPerTargetAndNameWithItsOwnCopyOfTheName)
{
    Listener a, b;
    std::string name = "event_come_to_foreground";
    center->addObserver(&a, object_selector(Listener::comeToForeground), name.c_str(), nullptr);
    center->addObserver(&a, object_selector(Listener::comeToForeground), "event_come_to_foreground", &b);
    center->addObserver(&b, object_selector(Listener::comeToForeground), name.c_str(), nullptr);
    center->addObserver(&a, object_selector(Listener::comeToForeground), "other", nullptr);
    name.assign("overwritten");
    ASSERT_EQ(center->getObservers()->count(), 3u);
    auto* first = static_cast<GENotificationObserver*>(center->getObservers()->objectAtIndex(0));
    EXPECT_STREQ(first->getName(), "event_come_to_foreground");
    EXPECT_EQ(first->getTarget(), &a);
    EXPECT_EQ(first->getObject(), nullptr);
    EXPECT_EQ(first->getSelector(), object_selector(Listener::comeToForeground));
    EXPECT_EQ(first->getHandler(), 0);
    // Targets are not retained.
    EXPECT_EQ(a.retainCount(), 1u);
    EXPECT_TRUE(center->observerExisted(&b, "event_come_to_foreground"));
    EXPECT_FALSE(center->observerExisted(&b, "other"));
}

TEST_F(NotificationCenterTest, RemoveObserverMatchesTargetAndName)
{
    Listener a, b;
    center->addObserver(&a, object_selector(Listener::comeToForeground), "n", nullptr);
    center->addObserver(&a, object_selector(Listener::comeToForeground), "m", nullptr);
    center->removeObserver(&b, "n");
    center->removeObserver(&a, "x");
    center->removeObserver(&a, nullptr);
    EXPECT_EQ(center->getObservers()->count(), 2u);
    center->removeObserver(&a, "n");
    EXPECT_EQ(center->getObservers()->count(), 1u);
    EXPECT_FALSE(center->observerExisted(&a, "n"));
    EXPECT_TRUE(center->observerExisted(&a, "m"));
}

TEST_F(NotificationCenterTest, PurgeForgetsTheInstance)
{
    Listener a;
    center->addObserver(&a, object_selector(Listener::comeToForeground), "n", nullptr);
    GENotificationCenter::purgeNotificationCenter();
    center = GENotificationCenter::sharedNotificationCenter();
    EXPECT_EQ(center->getObservers()->count(), 0u);
}

} // namespace
