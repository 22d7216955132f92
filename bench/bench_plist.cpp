// Loading cost of a game data file: a ~1 MB XML property list read into a GEDictionary through
// the host reader, side by side with libplist's XML reader on the same bytes. Besides time, each
// reader's peak heap use during one parse is reported (counted by the benchmarks' allocation
// counter), and the heap the finished result keeps.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <plist/plist.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/support/AllocationCounter.h"
#include "engine/base/GEDictionary.h"
#include "engine/platform/GEPropertyList.h"
#include "host/storage/PropertyList.h"

namespace {

// A data file shaped like the game's: a ROOT dictionary of model dictionaries, each with its class
// name, id, attribute sub-dictionaries of strings, reals, integers and booleans, and arrays.
const std::string& dataFile()
{
    static const std::string text = [] {
        // Keep freed heap in the process: otherwise glibc hands the top of the heap back after each
        // parse and the next one pays page faults for it, depending on where earlier blocks landed.
        // Every reader below runs under the same allocator settings.
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
        mallopt(M_MMAP_THRESHOLD, 64 << 20);
        host::PlistNode models = host::PlistNode::dictionary();
        std::string text;
        for (int id = 1; text.size() < 1024 * 1024; id++) {
            host::PlistNode model = host::PlistNode::dictionary();
            const char* classes[] = {"RZModelSprite", "RZModelUnit", "RZModelLabel", "RZModelLevelSection"};
            model.add("className", host::PlistNode::string(classes[id % 4]));
            model.add("id", host::PlistNode::integer(id));
            host::PlistNode attributes = host::PlistNode::dictionary();
            auto attribute = [&attributes](const char* name, host::PlistNode value) {
                host::PlistNode entry = host::PlistNode::dictionary();
                entry.add("value", std::move(value));
                attributes.add(name, std::move(entry));
            };
            char point[64];
            std::snprintf(point, sizeof(point), "{%.3f,%.3f}", id * 1.25, id * -0.5);
            attribute("Position", host::PlistNode::string(point));
            attribute("Scale", host::PlistNode::real(1.0 + id % 7 * 0.125));
            attribute("Rotation", host::PlistNode::real(id * 0.1));
            attribute("Z Order", host::PlistNode::integer(id % 12 - 6));
            attribute("Visible", host::PlistNode::boolean(id % 3 != 0));
            attribute("Name", host::PlistNode::string("Object number " + std::to_string(id)));
            model.add("attributes", std::move(attributes));
            host::PlistNode children = host::PlistNode::array();
            for (int child = 0; child < id % 4; child++)
                children.append(host::PlistNode::string("RZModelSprite_ID" + std::to_string(id * 10 + child)));
            model.add("children", std::move(children));
            models.add(std::string(classes[id % 4]) + "_ID" + std::to_string(id), std::move(model));
            if (id % 256 == 0) {
                host::PlistNode root = host::PlistNode::dictionary();
                root.add("ROOT", models);
                text = host::propertyListText(root);
            }
        }
        return text;
    }();
    return text;
}

// Peak heap above the starting point during parse(), and what the result keeps until released.
template <typename Parse, typename Release>
benchsupport::HeapUse measureParse(Parse parse, Release release)
{
    decltype(parse()) result{};
    benchsupport::HeapUse use = benchsupport::measureHeap([&] { result = parse(); });
    release(result);
    return use;
}

void reportHeap(benchmark::State& state, const benchsupport::HeapUse& use, size_t fileSize)
{
    state.counters["file_bytes"] = static_cast<double>(fileSize);
    state.counters["peak_bytes"] = static_cast<double>(use.peakBytes);
    state.counters["peak_per_file_byte"] = static_cast<double>(use.peakBytes) / static_cast<double>(fileSize);
    state.counters["kept_per_file_byte"] = static_cast<double>(use.keptBytes) / static_cast<double>(fileSize);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fileSize));
}

void BM_ReadIntoGEDictionary(benchmark::State& state)
{
    const std::string& text = dataFile();
    auto parse = [&text] { return ge::createGEDictionaryFromPropertyList(text.data(), text.size(), "bench"); };
    auto release = [](ge::GEDictionary* dictionary) {
        if (!dictionary)
            std::abort();
        dictionary->release();
    };
    benchsupport::HeapUse use = measureParse(parse, release);
    for (auto _ : state) {
        ge::GEDictionary* dictionary = parse();
        benchmark::DoNotOptimize(dictionary);
        release(dictionary);
    }
    reportHeap(state, use, text.size());
}
BENCHMARK(BM_ReadIntoGEDictionary)->Unit(benchmark::kMillisecond);

void BM_ReadIntoHostTree(benchmark::State& state)
{
    const std::string& text = dataFile();
    auto parse = [&text] { return host::readPropertyListTree(text.data(), text.size(), "bench"); };
    auto release = [](std::unique_ptr<host::PlistNode>& tree) {
        if (!tree)
            std::abort();
        tree.reset();
    };
    benchsupport::HeapUse use = measureParse(parse, release);
    for (auto _ : state) {
        auto tree = parse();
        benchmark::DoNotOptimize(tree.get());
        release(tree);
    }
    reportHeap(state, use, text.size());
}
BENCHMARK(BM_ReadIntoHostTree)->Unit(benchmark::kMillisecond);

// The reader alone: every value parsed, checked and handed to a handler that keeps nothing. The
// difference to BM_ReadIntoGEDictionary is the cost of building the engine's containers.
void BM_ReaderEventsOnly(benchmark::State& state)
{
    struct Discard : host::PlistHandler {
        size_t events = 0;
        bool beginDictionary() override { return ++events; }
        bool key(std::string_view) override { return ++events; }
        bool endDictionary() override { return ++events; }
        bool beginArray() override { return ++events; }
        bool endArray() override { return ++events; }
        bool scalar(host::PlistScalar, std::string_view) override { return ++events; }
    };
    const std::string& text = dataFile();
    for (auto _ : state) {
        Discard handler;
        if (host::readPropertyList(text.data(), text.size(), "bench", handler) != host::PlistStatus::ok)
            std::abort();
        benchmark::DoNotOptimize(handler.events);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReaderEventsOnly)->Unit(benchmark::kMillisecond);

// The floor of any tokenizer of our own: one pass that only finds each tag and the text between
// tags, checking and unescaping nothing. A hand-written reader could at best save the difference
// between BM_ReaderEventsOnly and this.
void BM_TagScanFloor(benchmark::State& state)
{
    const std::string& text = dataFile();
    for (auto _ : state) {
        size_t tags = 0;
        size_t textBytes = 0;
        const char* at = text.data();
        const char* end = at + text.size();
        while (const char* open = static_cast<const char*>(std::memchr(at, '<', static_cast<size_t>(end - at)))) {
            textBytes += static_cast<size_t>(open - at);
            const char* close = static_cast<const char*>(std::memchr(open, '>', static_cast<size_t>(end - open)));
            if (!close)
                break;
            tags++;
            at = close + 1;
        }
        benchmark::DoNotOptimize(tags);
        benchmark::DoNotOptimize(textBytes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_TagScanFloor)->Unit(benchmark::kMillisecond);

void BM_LibplistFromXml(benchmark::State& state)
{
    const std::string& text = dataFile();
    auto parse = [&text] {
        plist_t root = nullptr;
        plist_from_xml(text.data(), static_cast<uint32_t>(text.size()), &root);
        return root;
    };
    auto release = [](plist_t root) {
        if (!root || plist_get_node_type(root) != PLIST_DICT)
            std::abort();
        plist_free(root);
    };
    benchsupport::HeapUse use = measureParse(parse, release);
    for (auto _ : state) {
        plist_t root = parse();
        benchmark::DoNotOptimize(root);
        release(root);
    }
    reportHeap(state, use, text.size());
}
BENCHMARK(BM_LibplistFromXml)->Unit(benchmark::kMillisecond);

} // namespace
