// Storage for a whole-run object whose construction point is chosen
// explicitly. C++ gives no order to static construction across files, so the
// program entry constructs these in the order the runtime needs and registers
// their exit handlers itself.
#pragma once

#include <new>
#include <utility>

template <typename T>
class StaticObject {
 public:
  constexpr StaticObject() = default;
  StaticObject(const StaticObject&) = delete;
  StaticObject& operator=(const StaticObject&) = delete;

  template <typename... Args>
  T& Construct(Args&&... args) {
    Destroy();
    object_ = new (storage_) T(std::forward<Args>(args)...);
    return *object_;
  }
  void Destroy() {
    if (object_ != nullptr) {
      object_->~T();
      object_ = nullptr;
    }
  }

  bool Constructed() const { return object_ != nullptr; }
  T* Get() const { return object_; }
  T& operator*() const { return *object_; }
  T* operator->() const { return object_; }

 private:
  alignas(T) unsigned char storage_[sizeof(T)]{};
  T* object_ = nullptr;
};
