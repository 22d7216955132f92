/*
 * Tests for a settings store that keeps typed values (bool, int, float, string, string dictionary)
 * in memory and writes them to a plist-style XML file only when synchronize is called. Each test
 * builds a store on a path inside a fresh temporary folder, changes values, flushes, then opens a
 * second store on the same path to see what reached disk. A counting or failing writer passed to
 * the constructor shows how many writes happen and what a failed write leaves behind. Other cases
 * cover damaged files being moved aside, a path that cannot be read, the shared standard store,
 * use from several threads, and a child process killed in the middle of a save.
 */
#include "host/storage/UserDefaultsStore.h"

#include <atomic>
#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <random>
#include <set>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "host/storage/AtomicFile.h"
#include "host/storage/Folders.h"
#include "tests/support/TestSupport.h"

namespace {

using host::UserDefaultsDictionary;
using host::UserDefaultsStore;
using host::UserDefaultsValue;
using host::UserDefaultsValues;
using testsupport::LogCapture;
using testsupport::TempDir;
using namespace std::string_literals;

// Counts the store's file writes and passes them on to the real atomic writer.
struct CountingWriter {
    // Shared so that the lambda returned by writer() keeps counting even if it outlives this
    // struct, and atomic because the threads test flushes from several threads at once.
    std::shared_ptr<std::atomic<int>> count = std::make_shared<std::atomic<int>>(0);
    UserDefaultsStore::FileWriter writer()
    {
        // The lambda captures a copy of the shared pointer rather than this, so it does not depend
        // on the struct's address or lifetime.
        auto counter = count;
        return [counter](const std::string& path, std::string_view bytes) {
            ++*counter;
            // The real writer's result is passed back, so the store still sees success or failure
            // as usual.
            return host::writeFileAtomically(path, bytes);
        };
    }
};

// Lists the names of the entries directly inside folder, without recursing, whose names begin with
// prefix. It is used to count temporary and moved-aside files.
std::vector<std::string> filesStartingWith(const std::filesystem::path& folder, const std::string& prefix)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        // rfind with position 0 only matches at the start, so this is a starts-with test:
        // "UserDefaults.plist.tmp-x" with prefix "UserDefaults" gives 0.
        if (name.rfind(prefix, 0) == 0)
            names.push_back(name);
    }
    return names;
}

class UserDefaultsStoreTest : public testing::Test {
protected:
    // The store file sits inside this test's own temporary folder, so every test starts without a
    // file.
    std::string storePath() const { return (m_dir.path() / UserDefaultsStore::kFileName).string(); }

    TempDir m_dir;
};

// Every kind of value, including the texts and numbers that an XML file has trouble with.
const std::vector<std::pair<std::string, UserDefaultsValue>>& sampleValues()
{
    // Built once because of static. It covers ints at both limits, the smallest normal and
    // subnormal floats, negative zero, strings with markup, control bytes, UTF-8 and edge spaces,
    // an empty key, and a key with markup.
    static const std::vector<std::pair<std::string, UserDefaultsValue>> values = {
        {"bool.true", true},
        {"bool.false", false},
        {"int.zero", 0},
        {"int.negative", -42},
        {"int.max", INT_MAX},
        {"int.min", INT_MIN},
        {"float.tenth", 0.1f},
        {"float.negative", -1234.5678f},
        {"float.max", FLT_MAX},
        {"float.tiny", FLT_MIN},
        {"float.subnormal", FLT_TRUE_MIN},
        {"float.negativeZero", -0.0f},
        {"string.empty", std::string()},
        {"string.spaces", std::string("   ")},
        {"string.markup", std::string("<a href=\"x\">&amp; 'q'</a>")},
        {"string.controls", std::string("line\r\nnext\ttab\x01\x1f")},
        {"string.unicode", std::string("Appearance Chan\xd1\x81" "e \xe2\x82\xac")},
        {"string.padded", std::string("  both ends \n")},
        {"dictionary.empty", UserDefaultsDictionary()},
        {"dictionary.record",
         UserDefaultsDictionary{{"Id", "7"}, {"Repeat", "3"}, {"Link", ""}, {"Display", " 1 "}, {"<k&>", "v\r"}}},
        {"", std::string("empty key")},
        {"key with spaces & <markup>", 5},
    };
    return values;
}

TEST_F(UserDefaultsStoreTest, ValuesSurviveAFlushAndAReload)
{
    {
        // The first store lives in its own block, so the reload below sees only what synchronize
        // put in the file.
        UserDefaultsStore store(storePath());
        for (const auto& [key, value] : sampleValues())
            store.setValue(key, value);
        ASSERT_TRUE(store.synchronize());
    }
    // The capture starts before the reload, so any warning from parsing would be caught; none is
    // expected.
    LogCapture log;
    UserDefaultsStore reloaded(storePath());
    EXPECT_TRUE(reloaded.canWriteFile());
    EXPECT_EQ(log.all(), "");
    for (const auto& [key, value] : sampleValues()) {
        SCOPED_TRACE("key '" + key + "'");
        std::optional<UserDefaultsValue> read = reloaded.value(key);
        ASSERT_TRUE(read.has_value());
        // Comparing the variant index catches a value that comes back as another type, such as int
        // 0 read as bool false or float 0.
        EXPECT_EQ(read->index(), value.index());
        // Value equality alone treats -0.0f and 0.0f as equal, which is why the sign is checked
        // separately below.
        EXPECT_TRUE(*read == value);
    }
    // Floats come back bit for bit (the sign of zero included).
    EXPECT_TRUE(std::signbit(*reloaded.floatForKey("float.negativeZero")));
}

TEST_F(UserDefaultsStoreTest, OpeningRemovesTemporaryFilesOfInterruptedSaves)
{
    // A file named like the temporary file of an interrupted save, left next to the store.
    std::string stale = m_dir.write(std::string(UserDefaultsStore::kFileName) + ".tmp-k1ll3d", "<plist>");
    // Both access and modification times are set an hour back, so the file is not recent; the
    // store is expected to delete it on opening.
    struct timespec old[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, stale.c_str(), old, 0), 0);
    UserDefaultsStore store(storePath());
    EXPECT_FALSE(std::filesystem::exists(stale));
}

TEST_F(UserDefaultsStoreTest, TypedReadOfAnotherTypeGivesNothing)
{
    UserDefaultsStore store(storePath());
    store.setBool("b", true);
    store.setInteger("i", 1);
    store.setFloat("f", 1.0f);
    store.setString("s", "1");
    store.setDictionary("d", {{"1", "1"}});
    // Each row marks which typed getter should find a value for its key; the "missing" row expects
    // none of them to.
    struct Row {
        const char* key;
        bool isBool, isInteger, isFloat, isString, isDictionary;
    };
    const Row rows[] = {
        {"b", true, false, false, false, false},     {"i", false, true, false, false, false},
        {"f", false, false, true, false, false},     {"s", false, false, false, true, false},
        {"d", false, false, false, false, true},     {"missing", false, false, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(store.boolForKey(row.key).has_value(), row.isBool);
        EXPECT_EQ(store.integerForKey(row.key).has_value(), row.isInteger);
        EXPECT_EQ(store.floatForKey(row.key).has_value(), row.isFloat);
        EXPECT_EQ(store.stringForKey(row.key).has_value(), row.isString);
        EXPECT_EQ(store.dictionaryForKey(row.key).has_value(), row.isDictionary);
    }
    // Setting a key again replaces the value and its type.
    store.setString("i", "now text");
    // An empty optional converts to false, so this checks that the int read now finds nothing.
    EXPECT_FALSE(store.integerForKey("i"));
    EXPECT_EQ(store.stringForKey("i"), "now text");
    store.removeValue("i");
    EXPECT_FALSE(store.contains("i"));
}

TEST_F(UserDefaultsStoreTest, WritesOnlyOnSynchronizeAndOncePerSynchronize)
{
    CountingWriter counter;
    UserDefaultsStore store(storePath(), counter.writer());
    // Forty keys are set with values 0, 3, ... 117. The count stays 0 below, which shows that
    // setters change memory only.
    for (int i = 0; i < 40; i++)
        store.setInteger("progress." + std::to_string(i), i * 3);
    EXPECT_EQ(*counter.count, 0);
    EXPECT_FALSE(std::filesystem::exists(storePath()));

    ASSERT_TRUE(store.synchronize());
    EXPECT_EQ(*counter.count, 1);
    EXPECT_TRUE(std::filesystem::exists(storePath()));

    // Nothing changed since: nothing to write.
    ASSERT_TRUE(store.synchronize());
    EXPECT_EQ(*counter.count, 1);

    store.setBool("sound", false);
    // A removal counts as a change just like a set; both go out in the one write counted below.
    store.removeValue("progress.0");
    ASSERT_TRUE(store.synchronize());
    EXPECT_EQ(*counter.count, 2);
    // No temporary file is left next to the store.
    EXPECT_EQ(filesStartingWith(m_dir.path(), "UserDefaults").size(), 1u);

    UserDefaultsStore reloaded(storePath());
    EXPECT_FALSE(reloaded.contains("progress.0"));
    // The last key written was i = 39, so its value is 39 * 3 = 117.
    EXPECT_EQ(reloaded.integerForKey("progress.39"), 117);
    EXPECT_EQ(reloaded.boolForKey("sound"), false);
}

TEST_F(UserDefaultsStoreTest, FailedWriteKeepsTheChangesPendingAndTheOldFile)
{
    {
        UserDefaultsStore store(storePath());
        store.setInteger("coins", 10);
        ASSERT_TRUE(store.synchronize());
    }
    // Captured by reference so the test can switch the writer from failing to working after the
    // store is built.
    bool failWrites = true;
    UserDefaultsStore store(storePath(), [&failWrites](const std::string& path, std::string_view bytes) {
        // Returning false without writing stands for a save that fails, such as a full disk.
        return failWrites ? false : host::writeFileAtomically(path, bytes);
    });
    store.setInteger("coins", 20);
    LogCapture log;
    EXPECT_FALSE(store.synchronize());
    EXPECT_NE(log.err().find("not saved"), std::string::npos);
    // A separate store that reads the file still sees 10: the failed save did not touch the old
    // file.
    EXPECT_EQ(UserDefaultsStore(storePath()).integerForKey("coins"), 10);

    failWrites = false;
    // No new set happens before this call; the 20 is written because the failed flush left the
    // change pending.
    EXPECT_TRUE(store.synchronize());
    EXPECT_EQ(UserDefaultsStore(storePath()).integerForKey("coins"), 20);
}

TEST_F(UserDefaultsStoreTest, NumbersOutOfRangeSaturateAndNonFiniteFloatsStayLoadable)
{
    // A hand-written file whose numbers fall outside the ranges of int and float.
    m_dir.write(UserDefaultsStore::kFileName, "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict>\n"
                                              "<key>big</key><integer>9999999999999999999</integer>\n"
                                              "<key>small</key><integer>-3000000000</integer>\n"
                                              "<key>huge</key><real>1e300</real>\n"
                                              "<key>overflow</key><real>-1e999</real>\n"
                                              "<key>underflow</key><real>1e-320</real>\n"
                                              "</dict></plist>\n");
    {
        UserDefaultsStore store(storePath());
        // 9999999999999999999 is above INT_MAX and clamps to it; -3000000000 is below INT_MIN and
        // clamps to INT_MIN.
        EXPECT_EQ(store.integerForKey("big"), INT_MAX);
        EXPECT_EQ(store.integerForKey("small"), INT_MIN);
        // 1e300 fits a double but not a float and gives FLT_MAX. -1e999 overflows even a double
        // and gives -FLT_MAX. 1e-320 is below the smallest float and gives 0.
        EXPECT_EQ(store.floatForKey("huge"), FLT_MAX);
        EXPECT_EQ(store.floatForKey("overflow"), -FLT_MAX);
        EXPECT_EQ(store.floatForKey("underflow"), 0.0f);

        LogCapture log;
        // NaN and infinity are taken with a logged complaint; after the reload they read back as 0
        // and FLT_MAX.
        store.setFloat("nan", NAN);
        store.setFloat("inf", INFINITY);
        EXPECT_NE(log.err().find("not a finite number"), std::string::npos);
        // A NUL byte cannot be stored in the file: texts end there.
        store.setString(std::string("cut\0key", 7), std::string("before\0after", 12));
        // The key is 7 bytes, "cut\0key", and the value 12 bytes; both are cut at the NUL, so they
        // read back as "cut" and "before".
        ASSERT_TRUE(store.synchronize());
    }
    UserDefaultsStore reloaded(storePath());
    EXPECT_TRUE(reloaded.canWriteFile());
    EXPECT_EQ(reloaded.floatForKey("nan"), 0.0f);
    EXPECT_EQ(reloaded.floatForKey("inf"), FLT_MAX);
    EXPECT_EQ(reloaded.stringForKey("cut"), "before");
}

// name becomes the suffix of each test name through the name generator given to
// INSTANTIATE_TEST_SUITE_P.
struct CorruptCase {
    const char* name;
    std::string contents;
};

// Parameterised version of the fixture that keeps its temporary folder and storePath.
class UserDefaultsStoreCorruptTest : public UserDefaultsStoreTest, public testing::WithParamInterface<CorruptCase> {};

TEST_P(UserDefaultsStoreCorruptTest, IsMovedAsideAndGivesDefaults)
{
    const std::string contents = GetParam().contents;
    m_dir.write(UserDefaultsStore::kFileName, contents);
    LogCapture log;
    UserDefaultsStore store(storePath());
    // Nothing from the damaged file is loaded; the store starts empty.
    EXPECT_FALSE(store.contains("coins"));
    // Unlike a path that cannot be read, a damaged file does not stop later saves once it has been
    // moved aside.
    EXPECT_TRUE(store.canWriteFile());
    EXPECT_NE(log.err().find("moved the damaged settings file"), std::string::npos) << log.err();

    // Exactly one moved copy should exist, and it must hold the original bytes unchanged.
    std::vector<std::string> corrupt = filesStartingWith(m_dir.path(), "UserDefaults.plist.corrupt-");
    ASSERT_EQ(corrupt.size(), 1u);
    EXPECT_EQ(testsupport::readFile((m_dir.path() / corrupt[0]).string()), contents);
    // The original name is left free for a fresh file.
    EXPECT_FALSE(std::filesystem::exists(storePath()));

    // New settings are saved in a fresh file; the moved copy stays as it was.
    store.setInteger("coins", 3);
    ASSERT_TRUE(store.synchronize());
    EXPECT_EQ(UserDefaultsStore(storePath()).integerForKey("coins"), 3);
    // The moved copy is not touched by the new save.
    EXPECT_EQ(testsupport::readFile((m_dir.path() / corrupt[0]).string()), contents);
}

// The cases are an empty file, text that is not XML, a cut-off file, a NUL byte, a wrong root,
// unsupported value types, dictionaries holding non-string values, a repeated key, an integer with
// trailing text, and an unknown root element. The NulByte text uses the ""s literal because a
// plain char literal turned into std::string would stop at the \0.
INSTANTIATE_TEST_SUITE_P(
    Files, UserDefaultsStoreCorruptTest,
    testing::Values(
        CorruptCase{"Empty", ""}, CorruptCase{"NotXml", "coins=12\n"},
        CorruptCase{"Truncated", "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">\n<dict>\n\t<key>coins</key>\n\t<integ"},
        CorruptCase{"NulByte", "<plist><dict><key>coins</key>\0<integer>1</integer></dict></plist>"s},
        CorruptCase{"RootIsArray", "<plist version=\"1.0\"><array><string>coins</string></array></plist>"},
        CorruptCase{"ValueIsArray", "<plist><dict><key>coins</key><array/></dict></plist>"},
        CorruptCase{"ValueIsDate", "<plist><dict><key>coins</key><date>2020-01-01T00:00:00Z</date></dict></plist>"},
        CorruptCase{"NestedNumber", "<plist><dict><key>ad</key><dict><key>n</key><integer>1</integer></dict></dict></plist>"},
        CorruptCase{"NestedDictionary", "<plist><dict><key>ad</key><dict><key>n</key><dict/></dict></dict></plist>"},
        CorruptCase{"DuplicateKey", "<plist><dict><key>coins</key><integer>1</integer><key>coins</key>"
                                    "<integer>2</integer></dict></plist>"},
        CorruptCase{"IntegerNotANumber", "<plist><dict><key>coins</key><integer>12abc</integer></dict></plist>"},
        CorruptCase{"NotAPlist", "<UserDefault><coins>12</coins></UserDefault>"}),
    [](const testing::TestParamInfo<CorruptCase>& info) { return std::string(info.param.name); });

TEST_F(UserDefaultsStoreTest, SecondCorruptFileNeverReplacesTheFirstMovedCopy)
{
    m_dir.write(UserDefaultsStore::kFileName, "first");
    { UserDefaultsStore store(storePath()); }
    // The second damaged file is moved aside too, under a different name from the first copy.
    m_dir.write(UserDefaultsStore::kFileName, "second");
    { UserDefaultsStore store(storePath()); }
    std::vector<std::string> corrupt = filesStartingWith(m_dir.path(), "UserDefaults.plist.corrupt-");
    ASSERT_EQ(corrupt.size(), 2u);
    std::set<std::string> contents;
    for (const std::string& name : corrupt)
        contents.insert(testsupport::readFile((m_dir.path() / name).string()));
    // Compared as a set because directory_iterator gives no fixed order.
    EXPECT_EQ(contents, (std::set<std::string>{"first", "second"}));
}

TEST_F(UserDefaultsStoreTest, FileThatCannotBeReadIsNeverOverwritten)
{
    // A folder where the file should be: it cannot be read, so it must not be replaced.
    std::filesystem::create_directory(storePath());
    // A file placed inside the folder makes any removal or replacement of the folder visible at
    // the end.
    m_dir.write(std::string(UserDefaultsStore::kFileName) + "/inside", "keep");
    LogCapture log;
    UserDefaultsStore store(storePath());
    EXPECT_FALSE(store.canWriteFile());
    store.setInteger("coins", 1);
    // Values still work in memory even though nothing can be saved.
    EXPECT_EQ(store.integerForKey("coins"), 1);
    // synchronize refuses to write and logs a warning instead.
    EXPECT_FALSE(store.synchronize());
    EXPECT_NE(log.err().find("will not be saved"), std::string::npos);
    EXPECT_EQ(testsupport::readFile(storePath() + "/inside"), "keep");
}

TEST_F(UserDefaultsStoreTest, StandardStoreLivesInTheDocumentsFolder)
{
    // standard() builds its shared store from the documents folder, so the folder is set first.
    host::setDocumentsFolder(m_dir.str());
    // Dropping any cached store makes standard() build a new one for this folder rather than
    // return one from an earlier test.
    UserDefaultsStore::resetStandard();
    std::shared_ptr<UserDefaultsStore> store = UserDefaultsStore::standard();
    EXPECT_EQ(store->filePath(), storePath());
    // A second call hands back the same shared instance.
    EXPECT_EQ(UserDefaultsStore::standard(), store);
    store->setString("name", "value");
    ASSERT_TRUE(store->synchronize());

    UserDefaultsStore::resetStandard();
    // After a reset, a new instance reads the saved value from disk.
    EXPECT_EQ(UserDefaultsStore::standard()->stringForKey("name"), "value");
    UserDefaultsStore::resetStandard();
    // Resetting both the store and the folder keeps later tests from seeing this folder.
    host::setDocumentsFolder("");
}

// Several threads set, read and flush at once. Every value set before the last flush is in the
// file afterwards, whatever order the flushes ran in.
TEST_F(UserDefaultsStoreTest, ThreadsSetAndFlushConcurrently)
{
    CountingWriter counter;
    UserDefaultsStore store(storePath(), counter.writer());
    constexpr int kThreads = 4;
    constexpr int kRounds = 150;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; t++) {
        // Each thread writes only under its own prefix, so its last values are known: round
        // kRounds - 1 = 149.
        threads.emplace_back([&store, t] {
            for (int round = 0; round < kRounds; round++) {
                std::string prefix = "thread" + std::to_string(t) + ".";
                // round % 10 cycles through ten integer keys. Key "9" is last written in round
                // 149, with the value 149.
                store.setInteger(prefix + std::to_string(round % 10), round);
                store.setString(prefix + "last", std::to_string(round));
                store.setDictionary(prefix + "record", {{"round", std::to_string(round)}});
                // No other thread writes this key, so a read right after the write must return it.
                EXPECT_EQ(store.integerForKey(prefix + std::to_string(round % 10)), round);
                // Rounds 0, 25, 50, 75, 100 and 125 flush, so each thread flushes six times while
                // the others keep changing values.
                if (round % 25 == 0) {
                    EXPECT_TRUE(store.synchronize());
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // A last flush after every thread has joined puts all final values in the file.
    ASSERT_TRUE(store.synchronize());
    // At least two writes: the first flush in round 0, and this one, since changes were made after
    // every earlier flush.
    EXPECT_GE(*counter.count, 2);

    UserDefaultsStore reloaded(storePath());
    for (int t = 0; t < kThreads; t++) {
        std::string prefix = "thread" + std::to_string(t) + ".";
        EXPECT_EQ(reloaded.stringForKey(prefix + "last"), std::to_string(kRounds - 1));
        EXPECT_EQ(reloaded.integerForKey(prefix + "9"), kRounds - 1);
        EXPECT_EQ(reloaded.dictionaryForKey(prefix + "record"),
                  (UserDefaultsDictionary{{"round", std::to_string(kRounds - 1)}}));
    }
}

// A process killed at any moment while saving leaves a file that holds one complete save: all
// forty keys of one generation, never a mix of two and never nothing.
TEST_F(UserDefaultsStoreTest, KilledWhileSavingLeavesOneCompleteGeneration)
{
    constexpr int kKeys = 40;
    constexpr int kRounds = 30;
    auto keyName = [](int i) { return "level." + std::to_string(i) + ".best"; };
    // A fixed seed makes the sleep times repeat from run to run.
    std::mt19937 random(20240611);
    int lastGeneration = 0;
    int completedSaves = 0;
    for (int round = 0; round < kRounds; round++) {
        // The child writes one byte here after its first complete save, so the parent kills it
        // only once a full file exists; that is why the file is never empty.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child saves generation after generation until it is killed. It touches nothing
            // of the test framework.
            ::close(ready[0]);
            // The child continues from the generation found in the file, so generations keep
            // growing across rounds.
            UserDefaultsStore store(storePath());
            int generation = store.integerForKey(keyName(0)).value_or(0);
            bool told = false;
            for (;;) {
                generation++;
                for (int i = 0; i < kKeys; i++)
                    store.setInteger(keyName(i), generation);
                // The text length is generation % 97, so the file size changes between saves;
                // generation 100 gives 3 'g's.
                store.setString("generation.text", std::string(static_cast<size_t>(generation % 97), 'g'));
                // _exit skips the exit handlers and test teardown copied from the parent, and
                // codes 3 and 4 tell which step failed.
                if (!store.synchronize())
                    ::_exit(3);
                if (!told) {
                    char byte = 1;
                    if (::write(ready[1], &byte, 1) != 1)
                        ::_exit(4);
                    told = true;
                }
            }
        }
        ::close(ready[1]);
        char byte = 0;
        // Blocks until the child's first save. It returns 0 instead of 1 if the child ended first,
        // because both copies of the write end are then closed.
        ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the saving process ended early";
        ::close(ready[0]);
        // A random wait of 0 to 3999 microseconds lets the kill land at different points of a
        // save.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 4000));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // WIFSIGNALED holds only if the kill ended the child; otherwise the exit code shows which
        // check in the child failed.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process failed with " << WEXITSTATUS(status);

        SCOPED_TRACE("round " + std::to_string(round));
        LogCapture log;
        UserDefaultsStore loaded(storePath());
        ASSERT_TRUE(loaded.canWriteFile());
        // An empty error log means the file was read as a good one and nothing was moved aside.
        ASSERT_EQ(log.err(), "");
        std::optional<int> generation = loaded.integerForKey(keyName(0));
        ASSERT_TRUE(generation.has_value());
        for (int i = 1; i < kKeys; i++)
            ASSERT_EQ(loaded.integerForKey(keyName(i)), generation) << keyName(i);
        EXPECT_EQ(loaded.stringForKey("generation.text"), std::string(static_cast<size_t>(*generation % 97), 'g'));
        // Each child is ready only after at least one save, so the generation must be past the one
        // seen last round.
        EXPECT_GE(*generation, lastGeneration + 1);
        // Adds the gap between generations: going from 12 to 15 counts three completed saves.
        completedSaves += *generation - lastGeneration;
        lastGeneration = *generation;
    }
    // No round produced a file that had to be moved aside as damaged.
    EXPECT_TRUE(filesStartingWith(m_dir.path(), "UserDefaults.plist.corrupt-").empty());
    RecordProperty("completed_saves", completedSaves);
    // Temporary files left behind are writes that the kill interrupted.
    RecordProperty("interrupted_writes",
                   static_cast<int>(filesStartingWith(m_dir.path(), "UserDefaults.plist.tmp-").size()));
}

} // namespace
