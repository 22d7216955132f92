#pragma once
// An owning handle for a reference-counted engine object, for members that keep one alive.
//
// Setting a handle retains the new object before releasing the old one (so setting the object it
// already holds is safe); resetting or destroying it releases what it holds; moving hands the
// reference over without counting. adopt() takes over a reference the caller already owns (an
// object just made with new, or a copy()) without retaining again.
//
// The handle converts to the raw pointer, so code that reads a member keeps reading it as before;
// only the places that change what is owned go through set(), reset() and adopt().
#include <utility>

namespace ge {

template <typename T>
class GERetained {
public:
    GERetained() = default;
    // Retains the object (null allowed).
    explicit GERetained(T* object) : m_object(object)
    {
        if (m_object)
            m_object->retain();
    }
    GERetained(const GERetained& other) : GERetained(other.m_object) {}
    GERetained(GERetained&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    ~GERetained() { reset(); }

    GERetained& operator=(const GERetained& other)
    {
        set(other.m_object);
        return *this;
    }
    GERetained& operator=(GERetained&& other) noexcept
    {
        if (this != &other) {
            T* old = std::exchange(m_object, std::exchange(other.m_object, nullptr));
            if (old)
                old->release();
        }
        return *this;
    }

    // Holds `object` (retained); whatever was held before is released afterwards.
    void set(T* object)
    {
        if (object)
            object->retain();
        T* old = std::exchange(m_object, object);
        if (old)
            old->release();
    }
    void reset() { set(nullptr); }

    // Takes over one reference the caller owns; the handle releases it later.
    static GERetained adopt(T* object)
    {
        GERetained handle;
        handle.m_object = object;
        return handle;
    }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    operator T*() const { return m_object; }

private:
    T* m_object = nullptr;
};

} // namespace ge
