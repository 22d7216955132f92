// Feeds arbitrary bytes to the data-file loading: each input is written as a data file into a
// temporary data folder and loaded by both passes (attributes, then connections), the way the
// loading queue reads a game's data. Every model is then written back and destroyed, so that
// inputs do not pile up.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "engine/base/GEArray.h"
#include "engine/base/GEAutoreleasePool.h"
#include "engine/base/GEDictionary.h"
#include "game/model/RZModel.h"
#include "game/model/RZModelController.h"
#include "game/model/RZModelGeneralSettings.h"
#include "host/system/Log.h"

namespace {

std::string g_folder;
std::string g_path;

void removeFolder()
{
    std::remove(g_path.c_str());
    rmdir(g_folder.c_str());
}

void writeInput(const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(g_path.c_str(), "wb");
    if (!file)
        std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size)
        std::abort();
    std::fclose(file);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char pattern[] = "/tmp/quorvel-fuzz-model-XXXXXX";
    if (!mkdtemp(pattern))
        std::abort();
    g_folder = pattern;
    g_path = g_folder + "/RZModelGeneralSettings.0.xml";
    std::atexit(removeFolder);
    // The loader logs every file it reads; keep the fuzzer's output readable.
    host::setLogSink([](host::LogStream, const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    writeInput(data, size);
    RZModelController* controller = RZModelController::shared();
    controller->clean();
    controller->loadDataForClass(g_path, RZModelControllerDataTypeAttributes);
    controller->loadDataForClass(g_path, RZModelControllerDataTypeConnections);

    if (ge::GEArray* models = controller->getModelArray("RZModelGeneralSettings")) {
        for (ge::GEObject* object : *models) {
            auto* settings = static_cast<RZModelGeneralSettings*>(object);
            settings->getDictionary();
            settings->getConnectionsDictionary();
            volatile const char* value = settings->platformValue("Apple iOS App Store", "reviewLink");
            volatile float angle = settings->gameplayDirection().x + settings->upForce().y + settings->friction();
            (void)value;
            (void)angle;
        }
    }

    controller->clean();
    controller->releaseLoadedModels();
    ge::GEPoolManager::sharedPoolManager()->pop();
    return 0;
}
