#pragma once
// Draws many textured quads of one texture with one draw call. It owns the quads, an index array
// that makes two triangles of each quad, a vertex array object and two GL buffers; its owner
// (a sprite batch node, an atlas node) writes quads by index and draws a number of them.
//
// Indices are 16-bit, so an atlas holds at most kGETextureAtlasMaxQuads quads (65,536 vertices):
// larger capacities are refused. Quad indices outside the capacity are refused too (logged),
// so a failed resize can never lead to writes past the arrays.
#include <GLES2/gl2.h>

#include "engine/base/GEObject.h"
#include "engine/render/GERenderTypes.h"

namespace ge {

class GETexture2D;

constexpr unsigned int kGETextureAtlasMaxQuads = 16384;

class GETextureAtlas : public GEObject {
public:
    GETextureAtlas();
    ~GETextureAtlas() override;

    static GETextureAtlas* createWithTexture(GETexture2D* texture, unsigned int capacity);
    static GETextureAtlas* create(const char* file, unsigned int capacity);

    // False (logged) for a capacity above the maximum or when memory cannot be had.
    bool initWithTexture(GETexture2D* texture, unsigned int capacity);
    bool initWithFile(const char* file, unsigned int capacity);

    virtual unsigned int getTotalQuads() const { return m_uTotalQuads; }
    virtual unsigned int getCapacity() const { return m_uCapacity; }
    virtual GETexture2D* getTexture() const { return m_pTexture; }
    virtual void setTexture(GETexture2D* texture);
    // The quads, which the caller may write into: marks the atlas dirty.
    virtual _geV3F_C4B_T2F_Quad* getQuads();
    // Takes over an array of capacity quads allocated with malloc (the old one is freed).
    virtual void setQuads(_geV3F_C4B_T2F_Quad* quads);

    void updateQuad(const _geV3F_C4B_T2F_Quad* quad, unsigned int index);
    void insertQuad(const _geV3F_C4B_T2F_Quad* quad, unsigned int index);
    void removeQuadAtIndex(unsigned int index);
    void removeAllQuads();
    void increaseTotalQuadsWith(unsigned int amount);
    // Keeps the quads that fit. On failure (above the maximum, no memory) nothing changes.
    bool resizeCapacity(unsigned int newCapacity);

    void drawQuads();
    void drawNumberOfQuads(unsigned int n, unsigned int start = 0);

    // New GL objects after the GL context was made again.
    void listenBackToForeground(GEObject* object);

    const GLushort* getIndices() const { return m_pIndices; }
    bool isDirty() const { return m_bDirty; }
    void setDirty(bool dirty) { m_bDirty = dirty; }
    GLuint getVAO() const { return m_uVAOname; }

private:
    void setupIndices();
    void setupVBOandVAO();
    void mapBuffers();

    GLushort* m_pIndices;
    GLuint m_uVAOname;
    GLuint m_pBuffersVBO[2];
    bool m_bDirty;
    unsigned int m_uTotalQuads;
    unsigned int m_uCapacity;
    GETexture2D* m_pTexture;
    _geV3F_C4B_T2F_Quad* m_pQuads;
};

} // namespace ge
