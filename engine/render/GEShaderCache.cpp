/*
 * Keeps the renderer's GL programs in a dictionary keyed by name. The cache is created on first
 * use of sharedShaderCache and torn down by purgeSharedShaderCache, after which the next use
 * builds a new one. init compiles and links every built-in program listed in kBuiltins, and a
 * built-in that fails ends the process. kBuiltins is a table indexed by shader type that gives
 * each program's key, source strings and vertex attributes. Programs added later through
 * addProgram are looked up by key through programForKey, like the built-ins.
 */
#include "engine/render/GEShaderCache.h"

#include <cstdlib>

#include "engine/base/GEDictionary.h"
#include "engine/render/GEGLProgram.h"
#include "engine/render/GEGLStateCache.h"
#include "engine/render/GEShaders.h"
#include "host/system/Log.h"
#include "host/system/OutOfMemory.h"

namespace ge {

namespace {

GEShaderCache* s_sharedShaderCache = nullptr;

struct BuiltinProgram {
    const char* key;
    // Pointers to the variables holding the source text, dereferenced when the program is built.
    const char* const* vertex;
    const char* const* fragment;
    bool position;
    bool color;
    bool texCoord;
};

// Entry i describes shader type i: keyForType and loadDefaultShader index the table by type, so
// its order must follow the type numbering.
const BuiltinProgram kBuiltins[kGEShaderType_MAX] = {
    {kGEShader_PositionTextureColor, &gePositionTextureColor_vert, &gePositionTextureColor_frag, true, true, true},
    {kGEShader_PositionTextureColorAlphaTest, &gePositionTextureColor_vert, &gePositionTextureColorAlphaTest_frag,
     true, true, true},
    {kGEShader_PositionColor, &gePositionColor_vert, &gePositionColor_frag, true, true, false},
    {kGEShader_PositionTexture, &gePositionTexture_vert, &gePositionTexture_frag, true, false, true},
    {kGEShader_PositionTexture_uColor, &gePositionTexture_uColor_vert, &gePositionTexture_uColor_frag, true, false,
     true},
    {kGEShader_PositionTextureA8Color, &gePositionTextureA8Color_vert, &gePositionTextureA8Color_frag, true, true,
     true},
    {kGEShader_Position_uColor, &gePosition_uColor_vert, &gePosition_uColor_frag, true, false, false},
    {kGEShader_PositionLengthTexureColor, &gePositionColorLengthTexture_vert, &gePositionColorLengthTexture_frag,
     true, true, true},
};

} // namespace

GEShaderCache::GEShaderCache() : m_pPrograms(nullptr)
{
}

GEShaderCache::~GEShaderCache()
{
    GE_SAFE_RELEASE(m_pPrograms);
}

GEShaderCache* GEShaderCache::sharedShaderCache()
{
    if (!s_sharedShaderCache) {
        s_sharedShaderCache = new GEShaderCache();
        s_sharedShaderCache->init();
    }
    return s_sharedShaderCache;
}

void GEShaderCache::purgeSharedShaderCache()
{
    // Releases the cache and nulls the pointer, so the next sharedShaderCache call builds and
    // loads a new one.
    GE_SAFE_RELEASE_NULL(s_sharedShaderCache);
}

bool GEShaderCache::init()
{
    m_pPrograms = new GEDictionary();
    loadDefaultShaders();
    return true;
}

const char* GEShaderCache::keyForType(int type)
{
    if (type < 0 || type >= kGEShaderType_MAX)
        return nullptr;
    return kBuiltins[type].key;
}

void GEShaderCache::loadDefaultShaders()
{
    for (int type = 0; type < kGEShaderType_MAX; type++) {
        auto* program = new GEGLProgram();
        if (!loadDefaultShader(program, type)) {
            // Nothing can be drawn without it (the GL driver, short of memory most likely, made
            // none): the program ends with a line, as for any memory it cannot get.
            host::platformLog("engine: built-in program %s cannot be made; stopping", kBuiltins[type].key);
            host::exitForLackOf("a built-in GL program from the GL driver");
        }
        m_pPrograms->setObject(program, kBuiltins[type].key);
        // Drops the creation reference once the dictionary has taken the program.
        program->release();
    }
}

bool GEShaderCache::loadDefaultShader(GEGLProgram* program, int type)
{
    if (!program || type < 0 || type >= kGEShaderType_MAX)
        return false;
    const BuiltinProgram& builtin = kBuiltins[type];
    if (!program->initWithVertexShaderByteArray(*builtin.vertex, *builtin.fragment))
        return false;
    // Attribute locations are added before link, since GL applies bound attribute locations only
    // when a program is linked.
    if (builtin.position)
        program->addAttribute(kGEAttributeNamePosition, kGEVertexAttrib_Position);
    if (builtin.color)
        program->addAttribute(kGEAttributeNameColor, kGEVertexAttrib_Color);
    if (builtin.texCoord)
        program->addAttribute(kGEAttributeNameTexCoord, kGEVertexAttrib_TexCoords);
    if (!program->link())
        return false;
    // Uniform locations can only be read from a linked program, so this call follows link.
    program->updateUniforms();
    return true;
}

GEGLProgram* GEShaderCache::programForKey(const char* key)
{
    // A null key gives null.
    if (!key)
        return nullptr;
    return static_cast<GEGLProgram*>(m_pPrograms->objectForKey(key));
}

void GEShaderCache::addProgram(GEGLProgram* program, const char* key)
{
    // A null program or a null key is ignored.
    if (program && key)
        m_pPrograms->setObject(program, key);
}

} // namespace ge
