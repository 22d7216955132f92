/*
 * Checks GEDictionary through its public calls. Entries are walked in insertion order from
 * firstElement along next, and setting an existing key moves it to the end and swaps the retains.
 * The key kind is fixed by the first insertion, keys are compared whole, and copy goes deep. Order
 * and lookups must hold while a dictionary grows from its small form into a hash table.
 * Dictionaries come from create() and are never released in the test bodies; TearDown calls pop on
 * the shared pool manager after every test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/GEArray.h"
#include "engine/base/GEAutoreleasePool.h"
#include "engine/base/GEDictionary.h"
#include "engine/base/GEString.h"
#include "engine/base/GEValueBox.h"

// The hash table is the dictionary's own business: its header brings in no uthash macros.
#ifdef HASH_FIND
#error "engine/base/GEDictionary.h exposes uthash to its users"
#endif

using namespace ge;

namespace {

class DictionaryTest : public ::testing::Test {
protected:
    void TearDown() override { GEPoolManager::sharedPoolManager()->pop(); }
};

// Collects getStrKey of each element from firstElement along next, so the vector records the
// traversal order.
std::vector<std::string> keysInOrder(const GEDictionary* dictionary)
{
    std::vector<std::string> keys;
    for (GEDictElement* element = dictionary->firstElement(); element; element = element->next())
        keys.push_back(element->getStrKey());
    return keys;
}

} // namespace

TEST_F(DictionaryTest, InsertionOrderAndSettingAKeyAgain)
{
    GEDictionary* dictionary = GEDictionary::create();
    GEObject b, a, c, newA;
    dictionary->setObject(&b, "b");
    dictionary->setObject(&a, "a");
    dictionary->setObject(&c, "c");
    EXPECT_EQ(keysInOrder(dictionary), (std::vector<std::string>{"b", "a", "c"}));

    GEArray* keys = dictionary->allKeys();
    ASSERT_EQ(keys->count(), 3u);
    EXPECT_STREQ(geDynamicCast<GEString>(keys->objectAtIndex(0))->getCString(), "b");

    // Replacing "a" drops the old object's retain (a is back to its own 1) and retains newA (2).
    // The key leaves its old place and goes last, so b,a,c becomes b,c,a.
    dictionary->setObject(&newA, "a");
    EXPECT_EQ(keysInOrder(dictionary), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(a.retainCount(), 1u);
    EXPECT_EQ(newA.retainCount(), 2u);

    // Setting the same object under the same key again must not add a retain, so newA stays at 2.
    dictionary->setObject(&newA, "a");
    EXPECT_EQ(keysInOrder(dictionary), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(newA.retainCount(), 2u);
    // The objects above live on the stack and the dictionary still retains them. Emptying it here
    // means it no longer refers to them once they are destroyed at the end of the scope.
    dictionary->removeAllObjects();
}

TEST_F(DictionaryTest, SettingAKeyAgainWhenTheOldObjectOwnsTheNewOne)
{
    // The old object holds the only other reference to the new one: replacing must not free it.
    GEDictionary* dictionary = GEDictionary::create();
    auto* holder = new GEArray();
    auto* inner = new GEString("inner");
    holder->addObject(inner);
    // After these releases the dictionary holds the only reference to holder, and holder holds the
    // only reference to inner.
    inner->release();
    dictionary->setObject(holder, "k");
    holder->release();

    dictionary->setObject(inner, "k");
    ASSERT_EQ(dictionary->count(), 1u);
    EXPECT_STREQ(dictionary->valueForKey("k")->getCString(), "inner");
}

// An empty dictionary answers null both for objectForKey and for allKeys, which gives null rather
// than an empty array. Removing an absent key does nothing.
TEST_F(DictionaryTest, MissingKeysAndWrongTypesReadAsMissing)
{
    GEDictionary* dictionary = GEDictionary::create();
    EXPECT_EQ(dictionary->objectForKey("x"), nullptr);
    EXPECT_EQ(dictionary->allKeys(), nullptr);
    dictionary->removeObjectForKey("x");

    dictionary->setObject(GEInteger::create(5), "number");
    dictionary->setObject(GEString::create("text"), "text");
    // valueForKey gives an empty string for a missing key and also for a value that is not a
    // GEString, such as the GEInteger under "number".
    EXPECT_STREQ(dictionary->valueForKey("missing")->getCString(), "");
    EXPECT_STREQ(dictionary->valueForKey("number")->getCString(), "");
    EXPECT_STREQ(dictionary->valueForKey("text")->getCString(), "text");
    EXPECT_EQ(dictionary->dictionaryForKey("text"), nullptr);
    EXPECT_EQ(dictionary->arrayForKey("text"), nullptr);
    EXPECT_EQ(dictionary->stringForKey("number"), nullptr);
    EXPECT_NE(dictionary->stringForKey("text"), nullptr);
}

TEST_F(DictionaryTest, KeyTypeIsFixedByTheFirstInsertion)
{
    GEDictionary* dictionary = GEDictionary::create();
    GEObject zero, negative, other;
    // The int overload used first sets the key type to kGEDictInt. 0 and -5 are ordinary keys
    // here.
    dictionary->setObject(&zero, 0);
    dictionary->setObject(&negative, -5);
    EXPECT_EQ(dictionary->getType(), GEDictionary::kGEDictInt);
    EXPECT_EQ(dictionary->objectForKey(0), &zero);
    EXPECT_EQ(dictionary->objectForKey(-5), &negative);

    // A string key on an integer-keyed dictionary is refused and finds nothing.
    dictionary->setObject(&other, "0");
    EXPECT_EQ(dictionary->count(), 2u);
    EXPECT_EQ(dictionary->objectForKey("0"), nullptr);

    // allKeys boxes integer keys as GEInteger in insertion order, so index 1 holds -5.
    GEArray* keys = dictionary->allKeys();
    EXPECT_EQ(geDynamicCast<GEInteger>(keys->objectAtIndex(1))->getValue(), -5);

    dictionary->removeObjectForKey(0);
    dictionary->removeObjectForKey(-5);
    EXPECT_EQ(dictionary->count(), 0u);
    // Emptying the dictionary does not reset its key type. other's count of 1 shows that the
    // refused setObject never retained it.
    EXPECT_EQ(dictionary->getType(), GEDictionary::kGEDictInt);
    EXPECT_EQ(other.retainCount(), 1u);
}

TEST_F(DictionaryTest, LongKeysAreKeptWholeAndNeverDuplicated)
{
    GEDictionary* dictionary = GEDictionary::create();
    // The key is 300 characters: 44 'p' followed by 256 's'. The second setObject replaces the
    // first value instead of adding another entry, and the key read back stays the full length.
    std::string longKey = std::string(44, 'p') + std::string(256, 's');
    dictionary->setObject(GEString::create("first"), longKey);
    dictionary->setObject(GEString::create("second"), longKey);
    EXPECT_EQ(dictionary->count(), 1u);
    EXPECT_STREQ(dictionary->valueForKey(longKey)->getCString(), "second");
    // Two keys that share their last 256 characters stay apart.
    std::string sameTail = std::string(44, 'q') + std::string(256, 's');
    EXPECT_EQ(dictionary->objectForKey(sameTail), nullptr);
    EXPECT_EQ(keysInOrder(dictionary).front(), longKey);
    dictionary->removeObjectForKey(longKey);
    EXPECT_EQ(dictionary->count(), 0u);
}

TEST_F(DictionaryTest, KeysWithEmbeddedNulAreDistinct)
{
    GEDictionary* dictionary = GEDictionary::create();
    // The length 3 keeps the NUL inside each key. Compared as C strings, both keys would be "k",
    // the second call would replace the first, and the count would be 1.
    dictionary->setObject(GEString::create("a"), std::string("k\0a", 3));
    dictionary->setObject(GEString::create("b"), std::string("k\0b", 3));
    EXPECT_EQ(dictionary->count(), 2u);
    EXPECT_STREQ(dictionary->valueForKey(std::string("k\0b", 3))->getCString(), "b");
}

TEST_F(DictionaryTest, DeepCopyCopiesEveryValueIncludingBoxes)
{
    GEDictionary* source = GEDictionary::create();
    GEDictionary* inner = GEDictionary::create();
    inner->setObject(GEString::create("v"), "x");
    source->setObject(inner, "inner");
    source->setObject(GEInteger::create(7), "seven");
    source->setObject(GEBool::create(true), "yes");

    // copy returns an object the test owns, hence the release. The inner dictionary comes back as
    // a new object (a different pointer) with the same content, and the GEInteger and GEBool boxes
    // keep their values.
    auto* copy = static_cast<GEDictionary*>(source->copy());
    ASSERT_EQ(copy->count(), 3u);
    EXPECT_EQ(keysInOrder(copy), (std::vector<std::string>{"inner", "seven", "yes"}));
    EXPECT_NE(copy->objectForKey("inner"), inner);
    EXPECT_STREQ(copy->dictionaryForKey("inner")->valueForKey("x")->getCString(), "v");
    EXPECT_EQ(geDynamicCast<GEInteger>(copy->objectForKey("seven"))->getValue(), 7);
    EXPECT_TRUE(geDynamicCast<GEBool>(copy->objectForKey("yes"))->getValue());
    copy->release();

    auto* emptyCopy = static_cast<GEDictionary*>(GEDictionary::create()->copy());
    // No key was ever inserted, so the copy keeps the unknown key type.
    EXPECT_EQ(emptyCopy->getType(), GEDictionary::kGEDictUnknown);
    emptyCopy->release();
}

TEST_F(DictionaryTest, ManyKeysSurviveTableGrowthInOrder)
{
    GEDictionary* dictionary = GEDictionary::create();
    // Keys key0..key4999 map to the strings "0".."4999", which is enough entries to make the table
    // grow.
    for (int i = 0; i < 5000; i++)
        dictionary->setObject(GEString::createWithFormat("%d", i), GEString::createWithFormat("key%d", i)->getCString());
    for (int i = 0; i < 5000; i += 2)
        dictionary->removeObjectForKey(std::string("key") + std::to_string(i));
    ASSERT_EQ(dictionary->count(), 2500u);
    int expected = 1;
    // With every even key removed, the walk must see the values 1, 3, 5 ... 4999 in that order.
    // expected advances by 2 in the loop's increment, alongside next().
    for (GEDictElement* element = dictionary->firstElement(); element; element = element->next(), expected += 2)
        ASSERT_EQ(geDynamicCast<GEString>(element->getObject())->intValue(), expected);
    EXPECT_STREQ(dictionary->valueForKey("key4999")->getCString(), "4999");
}

TEST_F(DictionaryTest, SmallAndLargeDictionariesBehaveAlikeAcrossTheirGrowth)
{
    // Sizes around the point where a small dictionary's plain list becomes a hash table: every
    // key is found, the order is kept, replacing moves a key to the end, and removing (from the
    // front, the middle and the end, down to nothing) works at every size; integer keys too.
    for (int size : {1, 2, 7, 8, 9, 10, 17, 40}) {
        SCOPED_TRACE(size);
        GEDictionary* strings = GEDictionary::create();
        GEDictionary* numbers = GEDictionary::create();
        std::vector<std::string> expected;
        for (int i = 0; i < size; i++) {
            strings->setObject(GEString::createWithFormat("%d", i), "k" + std::to_string(i));
            // Integer keys are 0, 7, 14, ..., so key 1 is absent at every size, which the miss
            // check below relies on.
            numbers->setObject(GEString::createWithFormat("%d", i), i * 7);
            expected.push_back("k" + std::to_string(i));
        }
        ASSERT_EQ(strings->count(), static_cast<unsigned int>(size));
        ASSERT_EQ(numbers->count(), static_cast<unsigned int>(size));
        EXPECT_EQ(keysInOrder(strings), expected);
        for (int i = 0; i < size; i++) {
            EXPECT_EQ(strings->valueForKey("k" + std::to_string(i))->intValue(), i);
            EXPECT_EQ(numbers->valueForKey(i * 7)->intValue(), i);
        }
        EXPECT_EQ(strings->objectForKey("k" + std::to_string(size)), nullptr);
        EXPECT_EQ(numbers->objectForKey(1), nullptr);

        strings->setObject(GEString::create("again"), "k0");
        expected.erase(expected.begin());
        expected.push_back("k0");
        EXPECT_EQ(keysInOrder(strings), expected);
        EXPECT_EQ(strings->count(), static_cast<unsigned int>(size));

        // The initializer list holds copies, so erasing from expected cannot invalidate key. The
        // three picks can coincide. At size 1 all three are k0. At size 2, where expected is
        // k1,k0, the middle and back picks are both k0. The objectForKey check skips a key that is
        // already gone.
        for (const std::string& key : {expected.front(), expected[expected.size() / 2], expected.back()}) {
            if (!strings->objectForKey(key))
                continue;
            strings->removeObjectForKey(key);
            expected.erase(std::find(expected.begin(), expected.end(), key));
            EXPECT_EQ(keysInOrder(strings), expected);
            EXPECT_EQ(strings->count(), static_cast<unsigned int>(expected.size()));
        }
        numbers->removeObjectForKey(0);
        EXPECT_EQ(numbers->objectForKey(0), nullptr);
        strings->removeAllObjects();
        EXPECT_EQ(strings->count(), 0u);
        EXPECT_EQ(strings->firstElement(), nullptr);
        // Usable again after emptying, from the small form.
        strings->setObject(GEString::create("x"), "fresh");
        EXPECT_EQ(keysInOrder(strings), std::vector<std::string>{"fresh"});
    }
}
