/*
 * Keeps a fixed-capacity array of quads (four vertices, each with position, colour and texture
 * coordinates) in memory, with an index array that turns each quad into two triangles. Both are
 * copied into a GL vertex buffer and element buffer, which are tied to one vertex array object.
 * The editing methods change the memory copy and set m_bDirty. drawNumberOfQuads copies the quads
 * to the GPU only when m_bDirty is set, then draws a run of quads with the atlas texture in one
 * DrawElements call. resizeCapacity reallocates both arrays and re-sizes both buffers; the
 * foreground notification remakes the GL objects.
 */
#include "engine/render/GETextureAtlas.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/nodes/GEDirector.h"
#include "engine/nodes/GENotificationCenter.h"
#include "engine/platform/GEGLFunctions.h"
#include "engine/render/GEGLStateCache.h"
#include "engine/render/GETexture2D.h"
#include "engine/render/GETextureCache.h"
#include "host/system/Log.h"

namespace ge {

namespace {

// Notification that initWithTexture subscribes listenBackToForeground to and the destructor
// unsubscribes from.
constexpr const char* kEventComeToForeground = "event_come_to_foreground";

} // namespace

GETextureAtlas::GETextureAtlas()
    : m_pIndices(nullptr), m_uVAOname(0), m_pBuffersVBO{0, 0}, m_bDirty(false), m_uTotalQuads(0), m_uCapacity(0),
      m_pTexture(nullptr), m_pQuads(nullptr)
{
}

GETextureAtlas::~GETextureAtlas()
{
    std::free(m_pQuads);
    std::free(m_pIndices);
    if (m_pBuffersVBO[0] || m_pBuffersVBO[1])
        gl.DeleteBuffers(2, m_pBuffersVBO);
    geGLDeleteVAO(m_uVAOname);
    GE_SAFE_RELEASE(m_pTexture);
    GENotificationCenter::sharedNotificationCenter()->removeObserver(this, kEventComeToForeground);
}

// A failed init drops the one reference taken by new, so the caller gets either an autoreleased
// atlas or nullptr.
GETextureAtlas* GETextureAtlas::createWithTexture(GETexture2D* texture, unsigned int capacity)
{
    auto* atlas = new GETextureAtlas();
    if (!atlas->initWithTexture(texture, capacity)) {
        atlas->release();
        return nullptr;
    }
    atlas->autorelease();
    return atlas;
}

GETextureAtlas* GETextureAtlas::create(const char* file, unsigned int capacity)
{
    auto* atlas = new GETextureAtlas();
    if (!atlas->initWithFile(file, capacity)) {
        atlas->release();
        return nullptr;
    }
    atlas->autorelease();
    return atlas;
}

bool GETextureAtlas::initWithFile(const char* file, unsigned int capacity)
{
    GETexture2D* texture = GETextureCache::sharedTextureCache()->addImage(file);
    if (!texture) {
        host::platformLog("engine: texture atlas: cannot load %s", file ? file : "(null)");
        return false;
    }
    return initWithTexture(texture, capacity);
}

// A capacity of 0 allocates no arrays and leaves both pointers null; the buffers are then made
// with zero size.
bool GETextureAtlas::initWithTexture(GETexture2D* texture, unsigned int capacity)
{
    if (capacity > kGETextureAtlasMaxQuads) {
        host::platformLog("engine: texture atlas of %u quads refused (at most %u)", capacity, kGETextureAtlasMaxQuads);
        return false;
    }
    m_uCapacity = capacity;
    m_uTotalQuads = 0;
    // Retain comes before release, so passing the texture already held never lets its count reach
    // zero.
    GE_SAFE_RETAIN(texture);
    GE_SAFE_RELEASE(m_pTexture);
    m_pTexture = texture;

    if (capacity > 0) {
        // calloc zeroes the quads, so slots never written are all-zero quads. The index count is
        // computed in size_t, so capacity * 6 cannot wrap around as an unsigned product.
        m_pQuads = static_cast<_geV3F_C4B_T2F_Quad*>(std::calloc(capacity, sizeof(_geV3F_C4B_T2F_Quad)));
        m_pIndices = static_cast<GLushort*>(std::calloc(size_t(capacity) * 6, sizeof(GLushort)));
        if (!m_pQuads || !m_pIndices) {
            host::platformLog("engine: no memory for a texture atlas of %u quads", capacity);
            std::free(m_pQuads);
            std::free(m_pIndices);
            m_pQuads = nullptr;
            m_pIndices = nullptr;
            m_uCapacity = 0;
            GE_SAFE_RELEASE_NULL(m_pTexture);
            return false;
        }
    }

    GENotificationCenter::sharedNotificationCenter()->addObserver(
        this, object_selector(GETextureAtlas::listenBackToForeground), kEventComeToForeground, nullptr);
    setupIndices();
    setupVBOandVAO();
    m_bDirty = true;
    return true;
}

void GETextureAtlas::listenBackToForeground(GEObject*)
{
    setupVBOandVAO();
    m_bDirty = true;
}

void GETextureAtlas::setupIndices()
{
    // Quad i uses vertices 4i to 4i+3 as triangles (4i, 4i+1, 4i+2) and (4i+3, 4i+2, 4i+1); for i
    // = 2 the indices are 8, 9, 10, 11, 10, 9.
    for (unsigned int i = 0; i < m_uCapacity; i++) {
        auto first = static_cast<GLushort>(i * 4);
        GLushort* index = m_pIndices + i * 6;
        index[0] = first;
        index[1] = static_cast<GLushort>(first + 1);
        index[2] = static_cast<GLushort>(first + 2);
        index[3] = static_cast<GLushort>(first + 3);
        index[4] = static_cast<GLushort>(first + 2);
        index[5] = static_cast<GLushort>(first + 1);
    }
}

void GETextureAtlas::setupVBOandVAO()
{
    gl.GenVertexArraysOES(1, &m_uVAOname);
    geGLBindVAO(m_uVAOname);
    gl.GenBuffers(2, m_pBuffersVBO);

    // The attribute arrays enabled here belong to this array object, not to array object 0
    // that the state cache's attribute flags describe.
    gl.BindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
    // Sized for the whole capacity, not only the quads in use, so any quad slot can be drawn
    // without growing the buffer.
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(_geV3F_C4B_T2F_Quad) * m_uCapacity), m_pQuads,
                  GL_DYNAMIC_DRAW);
    constexpr GLsizei stride = sizeof(_geV3F_C4B_T2F);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const GLvoid*>(offsetof(_geV3F_C4B_T2F, vertices)));
    gl.EnableVertexAttribArray(1);
    // Normalised bytes reach the shader as 0 to 1, so a colour byte of 255 becomes 1.0.
    gl.VertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                           reinterpret_cast<const GLvoid*>(offsetof(_geV3F_C4B_T2F, colors)));
    gl.EnableVertexAttribArray(2);
    gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const GLvoid*>(offsetof(_geV3F_C4B_T2F, texCoords)));

    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_pBuffersVBO[1]);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(GLushort) * m_uCapacity * 6), m_pIndices,
                  GL_STATIC_DRAW);

    // Back to array object 0 before unbinding, so that the element buffer stays in this one.
    geGLBindVAO(0);
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// Re-sizes both buffers to the current capacity and refills them from the arrays; resizeCapacity
// calls it after replacing the arrays.
void GETextureAtlas::mapBuffers()
{
    geGLBindVAO(0);
    gl.BindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(_geV3F_C4B_T2F_Quad) * m_uCapacity), m_pQuads,
                  GL_DYNAMIC_DRAW);
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    // The element buffer is bound to array object 0 only for this upload; the atlas's own array
    // object keeps its binding.
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_pBuffersVBO[1]);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(GLushort) * m_uCapacity * 6), m_pIndices,
                  GL_STATIC_DRAW);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void GETextureAtlas::setTexture(GETexture2D* texture)
{
    if (texture == m_pTexture)
        return;
    GE_SAFE_RETAIN(texture);
    GE_SAFE_RELEASE(m_pTexture);
    m_pTexture = texture;
}

// Marks the atlas dirty because the caller may write through the returned pointer, so the next
// draw uploads the quads again.
_geV3F_C4B_T2F_Quad* GETextureAtlas::getQuads()
{
    m_bDirty = true;
    return m_pQuads;
}

// Takes ownership of quads. The array must come from malloc or calloc, as it is later freed with
// std::free. resizeCapacity copies up to m_uCapacity quads from it, so it should hold that many.
void GETextureAtlas::setQuads(_geV3F_C4B_T2F_Quad* quads)
{
    if (quads == m_pQuads)
        return;
    std::free(m_pQuads);
    m_pQuads = quads;
    m_bDirty = true;
}

void GETextureAtlas::updateQuad(const _geV3F_C4B_T2F_Quad* quad, unsigned int index)
{
    if (!quad || index >= m_uCapacity) {
        host::platformLog("engine: texture atlas: quad %u is outside the capacity %u", index, m_uCapacity);
        return;
    }
    // Writing past the end extends the count. With 3 quads in use, updating index 5 gives 6, and
    // slots 3 and 4 keep whatever they held before.
    m_uTotalQuads = std::max(index + 1, m_uTotalQuads);
    m_pQuads[index] = *quad;
    m_bDirty = true;
}

void GETextureAtlas::insertQuad(const _geV3F_C4B_T2F_Quad* quad, unsigned int index)
{
    // Inserting at index m_uTotalQuads appends; a full atlas refuses every insert.
    if (!quad || m_uTotalQuads >= m_uCapacity || index > m_uTotalQuads) {
        host::platformLog("engine: texture atlas: no room to insert a quad at %u (%u of %u used)", index,
                          m_uTotalQuads, m_uCapacity);
        return;
    }
    // With 4 quads in use, inserting at 1 moves 3 quads, from slots 1 to 3 up into slots 2 to 4.
    unsigned int remaining = m_uTotalQuads - index;
    if (remaining > 0)
        std::memmove(m_pQuads + index + 1, m_pQuads + index, sizeof(_geV3F_C4B_T2F_Quad) * remaining);
    m_pQuads[index] = *quad;
    m_uTotalQuads++;
    m_bDirty = true;
}

void GETextureAtlas::removeQuadAtIndex(unsigned int index)
{
    if (index >= m_uTotalQuads) {
        host::platformLog("engine: texture atlas: no quad %u to remove (%u used)", index, m_uTotalQuads);
        return;
    }
    // With 5 quads in use, removing 1 moves quads 2 to 4 down one slot. The old last slot keeps a
    // stale copy, but it now lies past the count.
    unsigned int remaining = m_uTotalQuads - 1 - index;
    if (remaining > 0)
        std::memmove(m_pQuads + index, m_pQuads + index + 1, sizeof(_geV3F_C4B_T2F_Quad) * remaining);
    m_uTotalQuads--;
    m_bDirty = true;
}

void GETextureAtlas::removeAllQuads()
{
    // Clears neither the quads nor the dirty flag; only the count drops, so later draws of the
    // total draw nothing.
    m_uTotalQuads = 0;
}

void GETextureAtlas::increaseTotalQuadsWith(unsigned int amount)
{
    // Clamped to the capacity: 8 in use, capacity 10, amount 5 gives 10.
    m_uTotalQuads = std::min(m_uTotalQuads + amount, m_uCapacity);
}

bool GETextureAtlas::resizeCapacity(unsigned int newCapacity)
{
    if (newCapacity == m_uCapacity)
        return true;
    if (newCapacity > kGETextureAtlasMaxQuads) {
        host::platformLog("engine: texture atlas of %u quads refused (at most %u)", newCapacity,
                          kGETextureAtlasMaxQuads);
        return false;
    }

    // New arrays first: when either cannot be had, the atlas stays as it was.
    _geV3F_C4B_T2F_Quad* quads = nullptr;
    GLushort* indices = nullptr;
    if (newCapacity > 0) {
        quads = static_cast<_geV3F_C4B_T2F_Quad*>(std::calloc(newCapacity, sizeof(_geV3F_C4B_T2F_Quad)));
        indices = static_cast<GLushort*>(std::calloc(size_t(newCapacity) * 6, sizeof(GLushort)));
        if (!quads || !indices) {
            std::free(quads);
            std::free(indices);
            host::platformLog("engine: no memory to resize a texture atlas to %u quads", newCapacity);
            return false;
        }
        // Shrinking from capacity 10 with 8 quads in use to 5 keeps the first 5 quads and, further
        // down, sets the count to 5.
        unsigned int kept = std::min(newCapacity, m_uCapacity);
        if (kept > 0) {
            std::memcpy(quads, m_pQuads, sizeof(_geV3F_C4B_T2F_Quad) * kept);
            std::memcpy(indices, m_pIndices, sizeof(GLushort) * kept * 6);
        }
    }
    std::free(m_pQuads);
    std::free(m_pIndices);
    m_pQuads = quads;
    m_pIndices = indices;
    m_uTotalQuads = std::min(newCapacity, m_uTotalQuads);
    m_uCapacity = newCapacity;

    // The index array is rebuilt for every slot of the new capacity before both buffers are
    // re-uploaded at that size.
    setupIndices();
    mapBuffers();
    m_bDirty = true;
    return true;
}

void GETextureAtlas::drawQuads()
{
    drawNumberOfQuads(m_uTotalQuads, 0);
}

void GETextureAtlas::drawNumberOfQuads(unsigned int n, unsigned int start)
{
    if (n == 0 || start >= m_uCapacity)
        return;
    // Clamps the range to the capacity: with capacity 10, start 7 and n 5, only 3 quads are drawn.
    // Slots past m_uTotalQuads but within capacity can be drawn.
    n = std::min(n, m_uCapacity - start);

    // Texture name 0 is bound when the atlas has no texture.
    geGLBindTexture2D(m_pTexture ? m_pTexture->getName() : 0);

    if (m_bDirty) {
        // Orphan the buffer and refill it whole: the GPU may still read the old contents.
        unsigned int count = std::max(m_uTotalQuads, start + n);
        auto bytes = static_cast<GLsizeiptr>(sizeof(_geV3F_C4B_T2F_Quad) * count);
        gl.BindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
        gl.BufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_DYNAMIC_DRAW);
        void* mapped = gl.MapBufferOES(GL_ARRAY_BUFFER, GL_WRITE_ONLY_OES);
        if (mapped) {
            std::memcpy(mapped, m_pQuads, static_cast<size_t>(bytes));
            gl.UnmapBufferOES(GL_ARRAY_BUFFER);
        } else {
            // When the buffer cannot be mapped, the same bytes are uploaded by BufferData instead.
            gl.BufferData(GL_ARRAY_BUFFER, bytes, m_pQuads, GL_DYNAMIC_DRAW);
        }
        gl.BindBuffer(GL_ARRAY_BUFFER, 0);
        m_bDirty = false;
    }

    geGLBindVAO(m_uVAOname);
    // The byte offset of the first index is start * 6 indices * 2 bytes, so start 3 begins 36
    // bytes into the element buffer.
    gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT,
                    reinterpret_cast<const GLvoid*>(sizeof(GLushort) * start * 6));
    g_uNumberOfDraws++;
}

} // namespace ge
