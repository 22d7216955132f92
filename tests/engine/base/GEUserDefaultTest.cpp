/*
 * Tests the shared settings object against a temporary documents folder and a temporary caches
 * folder. Values set through GEUserDefault are kept in a UserDefaultsStore that writes a plist
 * file when flushed. A legacy XML file in the caches folder is moved into the store one entry at a
 * time, as each key is looked up or set. The fixture's relaunch() rebuilds both singletons with a
 * write hook that counts file writes, and storeOnDisk() opens a second store on the plist so tests
 * see what was persisted rather than what is in memory.
 */
#include "engine/base/GEUserDefault.h"

#include <atomic>
#include <cfloat>
#include <climits>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "host/storage/AtomicFile.h"
#include "host/storage/Folders.h"
#include "host/storage/UserDefaultsStore.h"
#include "tests/support/TestSupport.h"

namespace {

using ge::GEUserDefault;
using host::UserDefaultsStore;
using host::UserDefaultsValue;
using testsupport::LogCapture;
using testsupport::TempDir;

using testsupport::occurrences;

class GEUserDefaultTest : public testing::Test {
protected:
    // The folders are set before relaunch() because the legacy path and the plist path are built
    // from them, e.g. the caches folder plus "/UserDefault.xml".
    void SetUp() override
    {
        host::setDocumentsFolder(m_data.str());
        host::setCachesFolder(m_caches.str());
        relaunch();
    }

    void TearDown() override
    {
        // Both singletons are dropped and the folders cleared so that no later test reads this
        // test's files or cached values.
        GEUserDefault::purgeSharedUserDefault();
        UserDefaultsStore::resetStandard();
        host::setDocumentsFolder("");
        host::setCachesFolder("");
    }

    // Starts over as the next launch would: the settings are read again from the files.
    GEUserDefault* relaunch()
    {
        GEUserDefault::purgeSharedUserDefault();
        // The hook captures a copy of the shared_ptr, so it keeps counting into the same counter
        // as the fixture after any number of relaunches. It adds one for each store write, then
        // returns whether the atomic write succeeded.
        auto writes = m_storeWrites;
        UserDefaultsStore::resetStandard([writes](const std::string& path, std::string_view bytes) {
            ++*writes;
            return host::writeFileAtomically(path, bytes);
        });
        // The new shared object starts empty and reads the settings again from the legacy file and
        // the plist on disk.
        return GEUserDefault::sharedUserDefault();
    }

    GEUserDefault* settings() { return GEUserDefault::sharedUserDefault(); }
    std::string legacyPath() const { return m_caches.str() + "/UserDefault.xml"; }
    void writeLegacy(const std::string& xml) const { m_caches.write("UserDefault.xml", xml); }
    std::string legacyText() const { return testsupport::readFile(legacyPath()); }
    // The store as the file on disk holds it, not as this process has it in memory.
    UserDefaultsStore storeOnDisk() const { return UserDefaultsStore(m_data.str() + "/UserDefaults.plist"); }

    TempDir m_data;
    TempDir m_caches;
    // Total number of plist writes since the test began, counted by every hook relaunch()
    // installs; tests compare it before and after an action to count the writes that action
    // caused.
    std::shared_ptr<std::atomic<int>> m_storeWrites = std::make_shared<std::atomic<int>>(0);
};

// A rewrite of the legacy file cut short leaves its temporary file beside it: the next launch
// removes the stale ones (a young one may be another process's rewrite and stays), and a flush
// reports whether the settings reached the disk.
TEST_F(GEUserDefaultTest, LaunchesRemoveStaleTemporaryFilesOfTheLegacyFile)
{
    // Moves a file's access and modification times back by the given number of seconds, e.g. 3600
    // makes it an hour old. It returns false if stat or utimensat fails, and the ASSERTs then stop
    // the test.
    auto aged = [](const std::string& file, int seconds) {
        struct stat info;
        if (::stat(file.c_str(), &info) != 0)
            return false;
        const struct timespec times[2] = {{info.st_atime - seconds, 0}, {info.st_mtime - seconds, 0}};
        return ::utimensat(AT_FDCWD, file.c_str(), times, 0) == 0;
    };
    const std::string stale = m_caches.write("UserDefault.xml.tmp-Ab12Cd", "<r><A>");
    const std::string young = m_caches.write("UserDefault.xml.tmp-Ef34Gh", "<r>");
    // Same suffix and same age as the stale file, but temporary to another file name: only
    // temporaries of UserDefault.xml are removed, so this one stays.
    const std::string other = m_caches.write("Other.xml.tmp-Ab12Cd", "<r>");
    ASSERT_TRUE(aged(stale, 3600));
    ASSERT_TRUE(aged(other, 3600));
    relaunch();
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(young));
    EXPECT_TRUE(std::filesystem::exists(other));

    settings()->setIntegerForKey("A", 1);
    EXPECT_TRUE(settings()->flush());
    // From here every store write reports failure. Setting a new value gives the flush something
    // to write, so the false result comes from the failed write and not from an empty flush.
    UserDefaultsStore::resetStandard([](const std::string&, std::string_view) { return false; });
    settings()->setIntegerForKey("A", 2);
    EXPECT_FALSE(settings()->flush());
}

TEST_F(GEUserDefaultTest, LegacyFileLivesInTheCachesFolder)
{
    EXPECT_EQ(GEUserDefault::getXMLFilePath(), legacyPath());
    EXPECT_FALSE(GEUserDefault::isXMLFileExist());
    writeLegacy("<r/>");
    EXPECT_TRUE(GEUserDefault::isXMLFileExist());
}

TEST_F(GEUserDefaultTest, EachTypeGivesItsDefaultThenTheValueSetAlsoAfterARelaunch)
{
    // Each row holds a getter with a caller default, a getter using the type's own default, and a
    // setter. The three values are what these give before and after the set, e.g. for coins: -1,
    // then 0, then 5.
    struct Row {
        const char* key;
        std::function<UserDefaultsValue(GEUserDefault*)> getWithDefault;
        std::function<UserDefaultsValue(GEUserDefault*)> getPlain;
        std::function<void(GEUserDefault*)> set;
        UserDefaultsValue defaultValue, plainDefault, valueSet;
    };
    const Row rows[] = {
        {"RZP_sound", [](GEUserDefault* u) { return UserDefaultsValue(u->getBoolForKey("RZP_sound", true)); },
         [](GEUserDefault* u) { return UserDefaultsValue(u->getBoolForKey("RZP_sound")); },
         [](GEUserDefault* u) { u->setBoolForKey("RZP_sound", false); }, true, false, false},
        {"RZP_coins", [](GEUserDefault* u) { return UserDefaultsValue(u->getIntegerForKey("RZP_coins", -1)); },
         [](GEUserDefault* u) { return UserDefaultsValue(u->getIntegerForKey("RZP_coins")); },
         [](GEUserDefault* u) { u->setIntegerForKey("RZP_coins", 5); }, -1, 0, 5},
        {"RZP_distance", [](GEUserDefault* u) { return UserDefaultsValue(u->getFloatForKey("RZP_distance", 1.5f)); },
         [](GEUserDefault* u) { return UserDefaultsValue(u->getFloatForKey("RZP_distance")); },
         [](GEUserDefault* u) { u->setFloatForKey("RZP_distance", 1234.56f); }, 1.5f, 0.0f, 1234.56f},
        {"RZP_name", [](GEUserDefault* u) { return UserDefaultsValue(u->getStringForKey("RZP_name", "none")); },
         [](GEUserDefault* u) { return UserDefaultsValue(u->getStringForKey("RZP_name")); },
         [](GEUserDefault* u) { u->setStringForKey("RZP_name", "{12.5,-3}"); }, std::string("none"), std::string(),
         std::string("{12.5,-3}")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        // Wrapping each result in UserDefaultsValue lets one table cover bool, int, float and
        // string.
        EXPECT_TRUE(row.getWithDefault(settings()) == row.defaultValue);
        EXPECT_TRUE(row.getPlain(settings()) == row.plainDefault);
        row.set(settings());
        EXPECT_TRUE(row.getWithDefault(settings()) == row.valueSet);
    }
    // Without this flush the new values would be only in memory and the relaunch would not find
    // them.
    settings()->flush();
    relaunch();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_TRUE(row.getWithDefault(settings()) == row.valueSet);
    }
}

TEST_F(GEUserDefaultTest, ASaveOfFortyValuesIsOneFileWrite)
{
    for (int i = 0; i < 10; i++) {
        std::string n = std::to_string(i);
        settings()->setIntegerForKey(("RZP_inventory_" + n).c_str(), i);
        settings()->setBoolForKey(("RZP_unlocked_" + n).c_str(), i % 2 == 0);
        settings()->setFloatForKey(("RZP_refill_" + n).c_str(), i * 0.5f);
        settings()->setStringForKey(("RZP_point_" + n).c_str(), "{" + n + ",0}");
    }
    // Forty sets with no flush: nothing has been written and the plist does not exist yet.
    EXPECT_EQ(*m_storeWrites, 0);
    EXPECT_FALSE(std::filesystem::exists(m_data.path() / "UserDefaults.plist"));
    settings()->flush();
    EXPECT_EQ(*m_storeWrites, 1);
    EXPECT_EQ(storeOnDisk().integerForKey("RZP_inventory_9"), 9);
    EXPECT_EQ(storeOnDisk().stringForKey("RZP_point_3"), "{3,0}");

    // Reading writes nothing, and a flush with nothing new writes nothing either.
    EXPECT_EQ(settings()->getFloatForKey("RZP_refill_7"), 3.5f);
    // Nothing changed since the last flush, so the count stays at 1.
    settings()->flush();
    EXPECT_EQ(*m_storeWrites, 1);
}

// The store answers a read of another type the way the platform's store reads a stored number
// or text; what it cannot convert gives the default.
TEST_F(GEUserDefaultTest, StoredValuesReadAsAnotherType)
{
    settings()->setIntegerForKey("int", 5);
    settings()->setFloatForKey("float", 2.75f);
    settings()->setFloatForKey("bigFloat", 3e9f);
    settings()->setBoolForKey("bool", true);
    settings()->setStringForKey("text", "12");
    // A dictionary set straight on the store; none of the typed getters can convert it, so each
    // returns its default.
    UserDefaultsStore::standard()->setDictionary("record", {{"Id", "1"}});

    // A nonzero integer reads as true, and the same 5 reads as the float 5.0 and the text "5".
    EXPECT_EQ(settings()->getBoolForKey("int", false), true);
    EXPECT_EQ(settings()->getFloatForKey("int", -1), 5.0f);
    EXPECT_EQ(settings()->getStringForKey("int", "-"), "5");

    EXPECT_EQ(settings()->getIntegerForKey("float", -1), 2);
    // 3e9 exceeds INT_MAX (2147483647), so the integer read saturates rather than wrapping.
    EXPECT_EQ(settings()->getIntegerForKey("bigFloat", -1), INT_MAX);
    EXPECT_EQ(settings()->getStringForKey("float", "-"), "2.75");

    EXPECT_EQ(settings()->getIntegerForKey("bool", -1), 1);
    EXPECT_EQ(settings()->getFloatForKey("bool", -1), 1.0f);

    // The stored text "12" is not parsed: integer, float and bool reads all give their defaults.
    EXPECT_EQ(settings()->getIntegerForKey("text", -1), -1);
    EXPECT_EQ(settings()->getFloatForKey("text", -1), -1.0f);
    EXPECT_EQ(settings()->getBoolForKey("text", true), true);

    EXPECT_EQ(settings()->getIntegerForKey("record", -1), -1);
    EXPECT_EQ(settings()->getStringForKey("record", "-"), "-");
    EXPECT_EQ(settings()->getBoolForKey("record", true), true);
}

TEST_F(GEUserDefaultTest, NullKeyGivesTheDefaultAndStoresNothing)
{
    LogCapture log;
    EXPECT_EQ(settings()->getIntegerForKey(nullptr, 4), 4);
    EXPECT_EQ(settings()->getStringForKey(nullptr, "x"), "x");
    settings()->setIntegerForKey(nullptr, 1);
    settings()->flush();
    // No write at all: the set with a null key changed nothing, so the flush had nothing to write,
    // and an error mentioning the missing key was logged.
    EXPECT_EQ(*m_storeWrites, 0);
    EXPECT_NE(log.err().find("without a key"), std::string::npos);
}

TEST_F(GEUserDefaultTest, LegacyValueMovesIntoTheStoreWithItsType)
{
    // Each row names a case, gives the element placed between two other legacy entries, and gives
    // the getter and the value it must return once the element has moved.
    struct Row {
        const char* name;
        const char* element;
        std::function<UserDefaultsValue(GEUserDefault*)> get;
        UserDefaultsValue expected;
    };
    // The getter's type decides how the legacy text converts: "12abc" gives 12, "abc" gives 0 and
    // not the default 5, "99999999999" saturates to INT_MAX, and "yes" is false where "true" is
    // true.
    const Row rows[] = {
        {"integer", "<K>7</K>", [](GEUserDefault* u) { return UserDefaultsValue(u->getIntegerForKey("K", 0)); }, 7},
        {"integer with text after", "<K>12abc</K>",
         [](GEUserDefault* u) { return UserDefaultsValue(u->getIntegerForKey("K", 5)); }, 12},
        {"integer not a number", "<K>abc</K>",
         [](GEUserDefault* u) { return UserDefaultsValue(u->getIntegerForKey("K", 5)); }, 0},
        {"integer out of range", "<K>99999999999</K>",
         [](GEUserDefault* u) { return UserDefaultsValue(u->getIntegerForKey("K", 5)); }, INT_MAX},
        {"bool yes is false", "<K>yes</K>",
         [](GEUserDefault* u) { return UserDefaultsValue(u->getBoolForKey("K", true)); }, false},
        {"bool true", "<K>true</K>", [](GEUserDefault* u) { return UserDefaultsValue(u->getBoolForKey("K")); },
         true},
        {"float", "<K>2.5</K>", [](GEUserDefault* u) { return UserDefaultsValue(u->getFloatForKey("K")); }, 2.5f},
        {"float with exponent", "<K>-1.25e2</K>",
         [](GEUserDefault* u) { return UserDefaultsValue(u->getFloatForKey("K")); }, -125.0f},
        {"string with entities", "<K>fish &amp; chips &lt;3</K>",
         [](GEUserDefault* u) { return UserDefaultsValue(u->getStringForKey("K")); },
         std::string("fish & chips <3")},
        {"string keeps its spaces", "<K>  padded  </K>",
         [](GEUserDefault* u) { return UserDefaultsValue(u->getStringForKey("K")); }, std::string("  padded  ")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts a new launch and deletes K from the store on disk. Otherwise the K that
        // an earlier row moved over would answer, and a stored key makes the legacy entry be
        // dropped unread.
        relaunch();
        UserDefaultsStore::standard()->removeValue("K");
        UserDefaultsStore::standard()->synchronize();
        writeLegacy(std::string("<UserDefaultRoot><First>1</First>") + row.element +
                    "<Last>x</Last></UserDefaultRoot>");
        // The lookup must cause exactly one store write: moving the value puts it on disk at once,
        // without a flush.
        int writesBefore = *m_storeWrites;

        EXPECT_TRUE(row.get(settings()) == row.expected);
        // On disk at once, and out of the legacy file; the other entries stay.
        EXPECT_EQ(*m_storeWrites, writesBefore + 1);
        std::optional<UserDefaultsValue> stored = storeOnDisk().value("K");
        ASSERT_TRUE(stored.has_value());
        EXPECT_TRUE(*stored == row.expected);
        EXPECT_EQ(legacyText().find("<K>"), std::string::npos) << legacyText();
        EXPECT_NE(legacyText().find("<First>1</First>"), std::string::npos);
        EXPECT_NE(legacyText().find("<Last>x</Last>"), std::string::npos);
        // From now on the store answers.
        EXPECT_TRUE(row.get(settings()) == row.expected);
    }
}

TEST_F(GEUserDefaultTest, EmptyLegacyElementIsDroppedAndTheStoreAnswers)
{
    // <C></C> and <D/> hold no text. A lookup of C gives the default and removes the element, a
    // set of D removes its element, and E is left in place.
    writeLegacy("<r><C></C><D/><E>1</E></r>");
    EXPECT_EQ(settings()->getIntegerForKey("C", 9), 9);
    EXPECT_EQ(legacyText().find("<C"), std::string::npos);
    settings()->setIntegerForKey("D", 4);
    EXPECT_EQ(legacyText().find("<D"), std::string::npos);
    EXPECT_EQ(settings()->getIntegerForKey("D", 9), 4);
    EXPECT_NE(legacyText().find("<E>1</E>"), std::string::npos);
}

TEST_F(GEUserDefaultTest, SetRemovesTheLegacyEntrySoItCannotComeBack)
{
    writeLegacy("<r><S>old</S><T>2</T></r>");
    // The set removes the legacy <S> at once, so no later launch can move "old" over "new"; T is
    // still moved in on its first lookup after the relaunch.
    settings()->setStringForKey("S", "new");
    EXPECT_EQ(legacyText().find("<S>"), std::string::npos);
    EXPECT_EQ(settings()->getStringForKey("S"), "new");
    settings()->flush();
    relaunch();
    EXPECT_EQ(settings()->getStringForKey("S"), "new");
    EXPECT_EQ(settings()->getIntegerForKey("T"), 2);
}

TEST_F(GEUserDefaultTest, EmptiedLegacyFileIsRemovedByTheNextLookup)
{
    // Once A has moved, only the root is left in the file, but it is deleted only at the next
    // lookup of any key; A is then answered by the store.
    writeLegacy("<r><A>7</A></r>");
    EXPECT_EQ(settings()->getIntegerForKey("A"), 7);
    ASSERT_TRUE(GEUserDefault::isXMLFileExist());
    EXPECT_EQ(settings()->getIntegerForKey("anything", 3), 3);
    EXPECT_FALSE(std::filesystem::exists(legacyPath()));
    EXPECT_EQ(settings()->getIntegerForKey("A"), 7);
}

TEST_F(GEUserDefaultTest, LegacyFileThatIsNotXmlIsReportedAndKept)
{
    const std::string contents = "coins = 120\n";
    writeLegacy(contents);
    LogCapture log;
    // The get, the set and the second get each try to read the file, so the parse error is logged
    // three times. The set still reaches the store, and the file text stays unchanged.
    EXPECT_EQ(settings()->getIntegerForKey("coins", 3), 3);
    settings()->setIntegerForKey("coins", 4);
    EXPECT_EQ(settings()->getIntegerForKey("coins", 3), 4);
    EXPECT_EQ(occurrences(log.err(), "read root node error\n"), 3u);
    EXPECT_EQ(legacyText(), contents);
}

// The XML parser accepts stray text and an end tag after the root, but prints the text without
// the tag, which it then refuses: such a file is kept as it is, and its values still move over.
TEST_F(GEUserDefaultTest, DamagedLegacyFileThatWouldNotReadBackIsNeverRewritten)
{
    const std::string contents = "<r><K>5</K><L>6</L></r>x</r>";
    writeLegacy(contents);
    LogCapture log;
    EXPECT_EQ(settings()->getIntegerForKey("K"), 5);
    EXPECT_EQ(settings()->getIntegerForKey("L"), 6);
    EXPECT_EQ(settings()->getIntegerForKey("K"), 5);
    EXPECT_EQ(legacyText(), contents);
    // Three lookups but only one refusal is logged; K and L both moved over although the file was
    // never rewritten.
    EXPECT_EQ(occurrences(log.err(), "cannot rewrite the legacy settings file"), 1u) << log.err();
}

// A legacy entry that is still there although the store holds the key (an earlier removal
// failed) is older than the store's value: it is dropped, never read.
TEST_F(GEUserDefaultTest, StaleLegacyEntryNeverOverridesTheStore)
{
    // A=10 is flushed to the store, and a legacy file holding A=7 is written afterwards; at the
    // next launch the stored 10 wins and the legacy <A> is removed.
    settings()->setIntegerForKey("A", 10);
    settings()->flush();
    writeLegacy("<r><A>7</A><B>1</B></r>");
    relaunch();
    EXPECT_EQ(settings()->getIntegerForKey("A"), 10);
    EXPECT_EQ(legacyText().find("<A>"), std::string::npos);
}

// Keeps the file from being changed, replaced or removed by this process until destroyed:
// modes for an ordinary user, the immutable attribute for root (whom modes do not stop).
class ReadOnlyFile {
public:
    // For an ordinary user the file is set to 0444 and its folder to 0555, so it can be neither
    // written nor replaced nor removed in that folder; m_ok is true only if both chmod calls
    // succeed. Root gets the immutable attribute instead.
    explicit ReadOnlyFile(const std::string& path) : m_path(path)
    {
        if (::geteuid() != 0) {
            m_folder = std::filesystem::path(path).parent_path().string();
            m_ok = ::chmod(path.c_str(), 0444) == 0 && ::chmod(m_folder.c_str(), 0555) == 0;
            return;
        }
        m_ok = setImmutable(true);
    }

    // Gives the folder back its write permission (0755), or clears the immutable attribute when
    // running as root.
    ~ReadOnlyFile()
    {
        if (::geteuid() != 0)
            ::chmod(m_folder.c_str(), 0755);
        else
            setImmutable(false);
    }

    bool ok() const { return m_ok; }

private:
    bool setImmutable(bool on) { return testsupport::setImmutable(m_path, on); }

    std::string m_path;
    std::string m_folder;
    // Stays false unless the chosen protection was applied; the test is skipped in that case.
    bool m_ok = false;
};

// A legacy file that cannot be saved or removed must not bring old values back over saved
// progress: the migration stops changing it, the store's values win, and entries the store
// does not hold yet are still taken over (once).
TEST_F(GEUserDefaultTest, ReadOnlyLegacyFileStopsTheMigrationWithoutRevertingProgress)
{
    const std::string contents = "<r><A>7</A><B>3</B></r>";
    writeLegacy(contents);
    ReadOnlyFile readOnly(legacyPath());
    if (!readOnly.ok())
        GTEST_SKIP() << "cannot make a file read-only here (no immutable attribute support)";
    const std::string stopLine = "cannot save the legacy settings file";

    LogCapture log;
    // The first lookup moves A=7 into the store; removing A from the read-only legacy file then
    // fails, and that failure is logged once.
    EXPECT_EQ(settings()->getIntegerForKey("A"), 7);
    settings()->setIntegerForKey("A", 10);
    EXPECT_EQ(settings()->getIntegerForKey("A"), 10);
    // Repeated reads keep giving the stored 10, and with the migration stopped they make no new
    // attempts on the file.
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(settings()->getIntegerForKey("A"), 10);
    settings()->flush();
    // One failure stops the attempts for the rest of the run.
    EXPECT_EQ(occurrences(log.err(), stopLine), 1u) << log.err();
    EXPECT_EQ(legacyText(), contents);

    // Next launch: the legacy file still says 7, the saved 10 wins.
    log.clear();
    relaunch();
    EXPECT_EQ(settings()->getIntegerForKey("A"), 10);
    // B is not in the store yet, so this launch still takes 3 from the legacy file. After it is
    // set to 4, the next launch keeps 4 although the file still says 3.
    EXPECT_EQ(settings()->getIntegerForKey("B"), 3);
    settings()->setIntegerForKey("B", 4);
    EXPECT_EQ(settings()->getIntegerForKey("B"), 4);
    settings()->flush();
    // This launch may report the legacy file at most once.
    EXPECT_LE(occurrences(log.err(), "legacy settings file"), 1u) << log.err();

    relaunch();
    EXPECT_EQ(settings()->getIntegerForKey("A"), 10);
    EXPECT_EQ(settings()->getIntegerForKey("B"), 4);
    EXPECT_EQ(legacyText(), contents);
}

} // namespace
