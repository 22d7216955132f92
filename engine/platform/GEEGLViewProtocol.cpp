/*
 * Maps the platform frame (pixels) onto the game's design resolution, drives GL viewport and
 * scissor calls from design points, and turns platform touches into GETouch slots for the
 * delegate. setDesignResolutionSize derives the scales and a centred viewport rectangle from the
 * frame and design sizes, and frameSizeDidChange reruns it with the last requested size. The
 * viewport, scissor and touch conversions all read those scales and that rectangle; until a layout
 * has run, the scales are 1 and the rectangle sits at the origin, so points pass through
 * unchanged. Touch state is three structures kept in step: the slot array of owned touches, a
 * bitmask of taken slots and a dictionary from platform id to slot.
 */
#include "engine/platform/GEEGLViewProtocol.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "engine/base/GEDictionary.h"
#include "engine/base/GESet.h"
#include "engine/base/GEValueBox.h"
#include "engine/nodes/GEDirector.h"
#include "engine/nodes/GETouch.h"
#include "engine/nodes/GETouchDelegateProtocol.h"
#include "engine/platform/GEGLFunctions.h"
#include "host/system/Log.h"

namespace ge {

namespace {

// GL takes whole pixels: truncated toward zero, and kept inside int so that absurd sizes (or a
// NaN) cannot overflow the conversion.
GLint truncateToGLint(float value)
{
    // NaN is the only float not equal to itself; it maps to 0 instead of reaching a cast whose
    // result is undefined.
    if (!(value == value))
        return 0;
    // INT_MAX as a float rounds up to 2^31, so anything at or above it is clamped before the cast.
    if (value >= static_cast<float>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<float>(INT_MIN))
        return INT_MIN;
    return static_cast<GLint>(value);
}

GLsizei truncateToGLsizei(float value)
{
    GLint size = truncateToGLint(value);
    // GL rejects a negative width or height, so sizes stop at 0.
    return size < 0 ? 0 : size;
}

} // namespace

GEEGLViewProtocol::GEEGLViewProtocol()
    : m_pDelegate(nullptr), m_obScreenSize(0.0f, 0.0f), m_obDesignResolutionSize(0.0f, 0.0f),
      m_obViewPortRect(0.0f, 0.0f, 0.0f, 0.0f), m_szViewName{}, m_fScaleX(1.0f), m_fScaleY(1.0f),
      m_eResolutionPolicy(kPolicyUnknown), m_pTouches{}, m_uIndexBitsUsed(0), m_pTouchesIntergerDict(new GEDictionary())
{
}

GEEGLViewProtocol::~GEEGLViewProtocol()
{
    // Each touch still in a slot is owned here and is released along with the dictionary.
    for (GETouch*& touch : m_pTouches)
        GE_SAFE_RELEASE_NULL(touch);
    GE_SAFE_RELEASE(m_pTouchesIntergerDict);
}

void GEEGLViewProtocol::setFrameSize(float width, float height)
{
    // Only the sizes change; scales, viewport rectangle and policy keep their values until
    // setDesignResolutionSize derives new ones.
    m_obDesignResolutionSize = m_obScreenSize = GESize(width, height);
}

void GEEGLViewProtocol::frameSizeDidChange(float width, float height)
{
    // The negated comparisons also reject NaN, which fails every comparison.
    if (!(width > 0.0f) || !(height > 0.0f) || !std::isfinite(width) || !std::isfinite(height))
        return;
    if (width == m_obScreenSize.width && height == m_obScreenSize.height)
        return;
    // Without a requested size or a policy there is nothing to lay out again, so the frame also
    // becomes the design area.
    if (!(m_obRequestedDesignSize.width > 0.0f) || m_eResolutionPolicy == kPolicyUnknown) {
        setFrameSize(width, height);
        return;
    }
    // The frame must hold the new size before setDesignResolutionSize reads it for the scales.
    m_obScreenSize = GESize(width, height);
    setDesignResolutionSize(m_obRequestedDesignSize.width, m_obRequestedDesignSize.height, m_eResolutionPolicy);
    // What is on show was laid out for the old shape: its screens place their elements again.
    GEDirector::sharedDirector()->visibleAreaDidChange();
}

GESize GEEGLViewProtocol::getVisibleSize() const
{
    // Under cover the design area overflows the frame, so the visible part is the frame in design
    // points: a 1024x768 frame on a 480x320 design takes scale max(2.133, 2.4) = 2.4, so 426.7x320
    // is visible.
    if (m_eResolutionPolicy == kPolicyCover)
        return GESize(m_obScreenSize.width / m_fScaleX, m_obScreenSize.height / m_fScaleY);
    return m_obDesignResolutionSize;
}

GEPoint GEEGLViewProtocol::getVisibleOrigin() const
{
    if (m_eResolutionPolicy == kPolicyCover) {
        // The visible part is centred: with the numbers above, the origin is x = (480 - 426.7) / 2
        // = 26.7 and y = 0.
        return GEPoint((m_obDesignResolutionSize.width - m_obScreenSize.width / m_fScaleX) / 2.0f,
                       (m_obDesignResolutionSize.height - m_obScreenSize.height / m_fScaleY) / 2.0f);
    }
    return GEPointZero;
}

void GEEGLViewProtocol::setDesignResolutionSize(float width, float height, ResolutionPolicy resolutionPolicy)
{
    if (!(width > 0.0f) || !(height > 0.0f))
        return;
    // Every scale below is the frame over the design: a frame without a size would make them 0
    // and the widened sizes, the visible size and the touch positions divisions by zero.
    if (!(m_obScreenSize.width > 0.0f) || !(m_obScreenSize.height > 0.0f)) {
        host::platformLog("engine: no design resolution for a frame of %gx%g", m_obScreenSize.width,
                          m_obScreenSize.height);
        return;
    }

    // The request is kept apart from the design size a fixed-side policy widens, so
    // frameSizeDidChange can apply the original again.
    m_obRequestedDesignSize = GESize(width, height);
    m_obDesignResolutionSize = GESize(width, height);
    // Each axis starts as frame over design: a 1024x768 frame on a 480x320 design gives 2.133 and
    // 2.4.
    m_fScaleX = m_obScreenSize.width / m_obDesignResolutionSize.width;
    m_fScaleY = m_obScreenSize.height / m_obDesignResolutionSize.height;
    GEPoint contentOffset(0.0f, 0.0f);

    switch (resolutionPolicy) {
    case kPolicyCover:
        m_fScaleX = m_fScaleY = std::fmax(m_fScaleX, m_fScaleY);
        break;
    case kPolicyFit:
        m_fScaleX = m_fScaleY = std::fmin(m_fScaleX, m_fScaleY);
        break;
    case kPolicyFixedHeight:
        m_fScaleX = m_fScaleY;
        // With the numbers above, the scale is 2.4, the width becomes ceil(1024 / 2.4) =
        // ceil(426.7) = 427, and the offset (427 - 480) * 0.5 = -26.5 keeps the requested width
        // centred.
        m_obDesignResolutionSize.width = std::ceil(m_obScreenSize.width / m_fScaleY);
        contentOffset = GEPoint((m_obDesignResolutionSize.width - width) * 0.5f, 0.0f);
        break;
    case kPolicyFixedWidth:
        m_fScaleY = m_fScaleX;
        m_obDesignResolutionSize.height = std::ceil(m_obScreenSize.height / m_fScaleX);
        contentOffset = GEPoint(0.0f, (m_obDesignResolutionSize.height - height) * 0.5f);
        break;
    // Stretch, and any other value, keep the two separate scales.
    default:
        break;
    }

    // The viewport is the design size at scale, centred in the frame. Fit leaves equal borders: at
    // scale 2.133 it is 1024x682.7 at y = (768 - 682.7) / 2 = 42.7. Under cover the origin goes
    // negative.
    const float viewPortWidth = m_obDesignResolutionSize.width * m_fScaleX;
    const float viewPortHeight = m_obDesignResolutionSize.height * m_fScaleY;
    m_obViewPortRect = GERect((m_obScreenSize.width - viewPortWidth) * 0.5f,
                              (m_obScreenSize.height - viewPortHeight) * 0.5f, viewPortWidth, viewPortHeight);
    m_eResolutionPolicy = resolutionPolicy;

    // The director takes the possibly widened size as its window size, along with the offset, then
    // rebuilds its stats label and GL defaults for the new layout.
    GEDirector* director = GEDirector::sharedDirector();
    director->setWinSize(m_obDesignResolutionSize);
    director->setContentOffset(contentOffset);
    director->createStatsLabel();
    director->setGLDefaultValues();
}

void GEEGLViewProtocol::setViewPortInPoints(float x, float y, float w, float h)
{
    // Design points become GL pixels by scaling and then shifting by the viewport origin: x = 10
    // at scale 2.133 with origin 0 gives 21.
    gl.Viewport(truncateToGLint(x * m_fScaleX + m_obViewPortRect.origin.x),
               truncateToGLint(y * m_fScaleY + m_obViewPortRect.origin.y), truncateToGLsizei(w * m_fScaleX),
               truncateToGLsizei(h * m_fScaleY));
}

void GEEGLViewProtocol::setScissorInPoints(float x, float y, float w, float h)
{
    gl.Scissor(truncateToGLint(x * m_fScaleX + m_obViewPortRect.origin.x),
              truncateToGLint(y * m_fScaleY + m_obViewPortRect.origin.y), truncateToGLsizei(w * m_fScaleX),
              truncateToGLsizei(h * m_fScaleY));
}

bool GEEGLViewProtocol::isScissorEnabled()
{
    return gl.IsEnabled(GL_SCISSOR_TEST) != GL_FALSE;
}

GERect GEEGLViewProtocol::getScissorRect()
{
    GLfloat box[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    gl.GetFloatv(GL_SCISSOR_BOX, box);
    // This is the inverse of setScissorInPoints, so a box that is set and read back gives the
    // rectangle up to the pixel truncation.
    return GERect((box[0] - m_obViewPortRect.origin.x) / m_fScaleX, (box[1] - m_obViewPortRect.origin.y) / m_fScaleY,
                  box[2] / m_fScaleX, box[3] / m_fScaleY);
}

void GEEGLViewProtocol::setDepthTestEnabled(bool enabled)
{
    if (enabled)
        gl.Enable(GL_DEPTH_TEST);
    else
        gl.Disable(GL_DEPTH_TEST);
}

void GEEGLViewProtocol::setClearColor(float r, float g, float b, float a)
{
    gl.ClearColor(r, g, b, a);
}

void GEEGLViewProtocol::setViewName(const char* viewName)
{
    if (!viewName || !*viewName)
        return;
    // strncpy leaves a source of kViewNameLength or more characters unterminated, so the last byte
    // is written explicitly.
    std::strncpy(m_szViewName, viewName, kViewNameLength);
    m_szViewName[kViewNameLength] = '\0';
}

// --- Touches ------------------------------------------------------------------------------------

GEPoint GEEGLViewProtocol::toDesignPoint(float x, float y) const
{
    return GEPoint((x - m_obViewPortRect.origin.x) / m_fScaleX, (y - m_obViewPortRect.origin.y) / m_fScaleY);
}

GETouch* GEEGLViewProtocol::getTouchInSlot(int slot) const
{
    return slot >= 0 && slot < kMaxTouches ? m_pTouches[slot] : nullptr;
}

int GEEGLViewProtocol::getLiveTouchCount() const
{
    int count = 0;
    // Counts the set bits among the kMaxTouches low bits of the mask.
    for (int slot = 0; slot < kMaxTouches; slot++)
        count += (m_uIndexBitsUsed >> slot) & 1u;
    return count;
}

void GEEGLViewProtocol::handleTouchesBegin(int num, const int ids[], const float xs[], const float ys[])
{
    GESet* set = GESet::create();
    for (int i = 0; i < num; i++) {
        const int id = ids[i];
        // An id that already holds a slot is a repeated begin and is skipped, so one finger never
        // takes two slots.
        if (m_pTouchesIntergerDict->objectForKey(id))
            continue;
        int slot = -1;
        // The lowest free slot is taken first: with slots 0 and 2 taken, a new finger gets slot 1.
        for (int candidate = 0; candidate < kMaxTouches; candidate++) {
            if (!(m_uIndexBitsUsed & (1u << candidate))) {
                slot = candidate;
                break;
            }
        }
        // A sixth finger is ignored for its whole life: its id never gets a slot.
        if (slot < 0)
            continue;
        m_uIndexBitsUsed |= 1u << slot;
        GETouch* touch = new GETouch();
        m_pTouches[slot] = touch;
        GEPoint point = toDesignPoint(xs[i], ys[i]);
        touch->setTouchInfo(slot, point.x, point.y);
        // The dictionary maps the platform id to the slot, boxed as a GEInteger; moves, ends and
        // cancels find the touch through it.
        m_pTouchesIntergerDict->setObject(GEInteger::create(slot), id);
        set->addObject(touch);
    }
    // The delegate hears only about touches that got a slot; if none did, nothing is sent.
    if (set->count() == 0 || !m_pDelegate)
        return;
    m_pDelegate->touchesBegan(set, nullptr);
}

void GEEGLViewProtocol::handleTouchesMove(int num, const int ids[], const float xs[], const float ys[])
{
    GESet* set = GESet::create();
    for (int i = 0; i < num; i++) {
        // Ids without a slot (never begun, or past the fifth finger) are skipped.
        auto* index = geDynamicCast<GEInteger>(m_pTouchesIntergerDict->objectForKey(ids[i]));
        if (!index)
            continue;
        GETouch* touch = getTouchInSlot(index->getValue());
        if (!touch)
            return;
        GEPoint point = toDesignPoint(xs[i], ys[i]);
        touch->setTouchInfo(index->getValue(), point.x, point.y);
        set->addObject(touch);
    }
    if (set->count() == 0 || !m_pDelegate)
        return;
    m_pDelegate->touchesMoved(set, nullptr);
}

GESet* GEEGLViewProtocol::getSetOfTouchesEndOrCancel(int num, const int ids[], const float xs[], const float ys[])
{
    GESet* set = GESet::create();
    for (int i = 0; i < num; i++) {
        const int id = ids[i];
        auto* index = geDynamicCast<GEInteger>(m_pTouchesIntergerDict->objectForKey(id));
        if (!index)
            continue;
        const int slot = index->getValue();
        GETouch* touch = getTouchInSlot(slot);
        if (!touch)
            break;
        GEPoint point = toDesignPoint(xs[i], ys[i]);
        touch->setTouchInfo(slot, point.x, point.y);
        // The set keeps the touch alive while it is dispatched.
        set->addObject(touch);
        // The slot's own reference is dropped, and the bit and the dictionary entry are cleared,
        // so both the slot and the id can be used again.
        touch->release();
        m_pTouches[slot] = nullptr;
        m_uIndexBitsUsed &= ~(1u << slot);
        m_pTouchesIntergerDict->removeObjectForKey(id);
    }
    return set;
}

void GEEGLViewProtocol::handleTouchesEnd(int num, const int ids[], const float xs[], const float ys[])
{
    GESet* set = getSetOfTouchesEndOrCancel(num, ids, xs, ys);
    // The set goes to the delegate even when it is empty.
    if (m_pDelegate)
        m_pDelegate->touchesEnded(set, nullptr);
}

void GEEGLViewProtocol::handleTouchesCancel(int num, const int ids[], const float xs[], const float ys[])
{
    GESet* set = getSetOfTouchesEndOrCancel(num, ids, xs, ys);
    if (m_pDelegate)
        m_pDelegate->touchesCancelled(set, nullptr);
}

void GEEGLViewProtocol::cancelAllTouches()
{
    int ids[kMaxTouches];
    float xs[kMaxTouches];
    float ys[kMaxTouches];
    int count = 0;
    // The dictionary cannot hold more ids than slots, and the count bound keeps the local arrays
    // in range.
    for (GEDictElement* element = m_pTouchesIntergerDict->firstElement(); element && count < kMaxTouches;
         element = element->next()) {
        auto* index = geDynamicCast<GEInteger>(element->getObject());
        GETouch* touch = index ? getTouchInSlot(index->getValue()) : nullptr;
        if (!touch)
            continue;
        // Cancelled where they were last seen: back from design points to frame pixels.
        GEPoint point = touch->getLocationInView();
        ids[count] = element->getIntKey();
        xs[count] = point.x * m_fScaleX + m_obViewPortRect.origin.x;
        ys[count] = point.y * m_fScaleY + m_obViewPortRect.origin.y;
        count++;
    }
    // Going through handleTouchesCancel frees the slots and informs the delegate just as a
    // platform cancel would.
    if (count > 0)
        handleTouchesCancel(count, ids, xs, ys);
}

} // namespace ge
