// Feeds arbitrary bytes to the PVR reader's version-2 and version-3 unpacking, with every kind
// of device support, and checks that every level it accepts lies inside the data.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/GETexturePVR.h"
#include "host/system/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    host::setLogSink([](host::LogStream, const std::string&) {});
    return 0;
}

namespace {

void checkLevels(const ge::GETexturePVR& reader, const unsigned char* data, size_t size)
{
    if (reader.getNumberOfMipmaps() > ge::kGEPVRMipmapMax)
        __builtin_trap();
    volatile unsigned sink = 0;
    for (unsigned int i = 0; i < reader.getNumberOfMipmaps(); i++) {
        const ge::GEPVRMipmap& level = reader.getMipmap(i);
        if (level.address < data || level.len > size || level.address + level.len > data + size)
            __builtin_trap();
        if (level.len > 0)
            sink = sink + level.address[0] + level.address[level.len - 1];
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A private copy of exactly the input's size, so that reads past it are caught.
    std::vector<unsigned char> bytes(data, data + size);
    for (int support = 0; support < 8; support++) {
        auto* reader = new ge::GETexturePVR();
        ge::GEPVRSupport s;
        s.pvrtc = support & 1;
        s.bgra8888 = support & 2;
        s.npot = support & 4;
        reader->setSupport(s);
        if (reader->unpackPVRv2Data(bytes.data(), bytes.size()))
            checkLevels(*reader, bytes.data(), bytes.size());
        if (reader->unpackPVRv3Data(bytes.data(), bytes.size()))
            checkLevels(*reader, bytes.data(), bytes.size());
        reader->release();
    }
    return 0;
}
