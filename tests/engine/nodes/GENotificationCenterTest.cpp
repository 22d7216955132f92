#include "engine/nodes/GENotificationCenter.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace ge;

namespace {

class Listener : public GEObject {
public:
    void comeToForeground(GEObject*) {}
};

// Notes each call in a shared journal; may remove or add an observer from inside its call, as a
// screen does that closes another or opens a new one.
class Recorder : public GEObject {
public:
    Recorder(std::vector<std::string>* journal, std::string name) : journal(journal), name(std::move(name)) {}
    void notified(GEObject* sender)
    {
        journal->push_back(name + (sender ? "+sender" : ""));
        if (removes)
            GENotificationCenter::sharedNotificationCenter()->removeObserver(removes, "resized");
        if (adds)
            GENotificationCenter::sharedNotificationCenter()->addObserver(adds, object_selector(Recorder::notified),
                                                                          "resized", nullptr);
    }
    std::vector<std::string>* journal;
    std::string name;
    Recorder* removes = nullptr;
    Recorder* adds = nullptr;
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

// A post calls the observers of its name in the order they came, with the sender; an observer
// that an earlier call of the same post removes is not called (its target may be gone), and one
// added during the post is called from the next post on.
TEST_F(NotificationCenterTest, APostCallsTheObserversOfItsNameAsTheyStandDuringTheWalk)
{
    std::vector<std::string> journal;
    Recorder first(&journal, "first"), second(&journal, "second"), third(&journal, "third"), late(&journal, "late"),
        other(&journal, "other");
    first.removes = &second;
    first.adds = &late;
    for (Recorder* recorder : {&first, &second, &third})
        center->addObserver(recorder, object_selector(Recorder::notified), "resized", nullptr);
    center->addObserver(&other, object_selector(Recorder::notified), "other name", nullptr);

    center->postNotification("resized");
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "third"}));

    journal.clear();
    first.removes = nullptr;
    first.adds = nullptr;
    center->postNotification("resized", &other);
    EXPECT_EQ(journal, (std::vector<std::string>{"first+sender", "third+sender", "late+sender"}));

    journal.clear();
    center->postNotification(nullptr);
    center->postNotification("nobody");
    EXPECT_TRUE(journal.empty());
    // Observers are not kept alive by a post either.
    EXPECT_EQ(first.retainCount(), 1u);
}

} // namespace
