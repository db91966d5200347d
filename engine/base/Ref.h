#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

// Intrusive reference count. A new object starts with one reference owned by its creator;
// `create()` factories hand that reference to the autorelease pool.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    // Takes one more reference. Not allowed on a count of zero. Inline, as the frame loop
    // takes and drops references all the time.
    void retain() {
        assert(refCount_ > 0);
        ++refCount_;
    }
    // Drops one reference; deletes the object at zero. Not allowed on a count of zero.
    void release() {
        assert(refCount_ > 0);
        if (--refCount_ == 0) delete this;
    }
    // Hands one reference to the current pool, released when the frame's pool drains.
    Ref* autorelease();
    uint32_t getReferenceCount() const { return refCount_; }

    // Objects alive right now, of every kind (tests use it for leak checks).
    static int64_t liveCount();

protected:
    Ref();

private:
    uint32_t refCount_ = 1;
};

// The pool of deferred releases, drained by the director at the end of every frame.
class AutoreleasePool {
public:
    static AutoreleasePool& current();
    void add(Ref* object);
    // Releases everything added so far, including objects added while it drains.
    void drain();
    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

// Owning smart pointer over Ref for the layer's own members.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    ~RefPtr() { if (p_) p_->release(); }
    RefPtr& operator=(const RefPtr& o) { reset(o.p_); return *this; }
    RefPtr& operator=(RefPtr&& o) noexcept {
        if (this != &o) { T* old = p_; p_ = o.p_; o.p_ = nullptr; if (old) old->release(); }
        return *this;
    }
    RefPtr& operator=(T* p) { reset(p); return *this; }
    void reset(T* p = nullptr) {
        if (p) p->retain();
        T* old = p_;
        p_ = p;
        if (old) old->release();
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const T* p) const { return p_ == p; }
    bool operator!=(const T* p) const { return p_ != p; }

private:
    T* p_ = nullptr;
};

}  // namespace eng
