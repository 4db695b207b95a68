// A reference from a component to an object (Ref<Object>) or to a component on an object (Ref<Animation>),
// set by the content or by code, that reads as null once the object is destroyed.
#pragma once

#include <type_traits>

#include "engine/codec.hpp"
#include "engine/world.hpp"

namespace eng {

template <class T = Object>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(Object* object) { set(object); }
  template <class C>
    requires(!std::is_same_v<C, Object> && std::is_base_of_v<Component, C>)
  Ref(C* component) {
    set(component ? &component->object() : nullptr);
  }

  void set(Object* object) {
    world_ = object ? &object->world() : nullptr;
    handle_ = object ? object->handle() : ObjectHandle{};
  }
  /// The object, or null once destroyed.
  [[nodiscard]] Object* object() const { return world_ ? world_->resolve(handle_) : nullptr; }
  /// The object or its component T, or null.
  [[nodiscard]] T* get() const {
    Object* o = object();
    if constexpr (std::is_same_v<T, Object>)
      return o;
    else
      return o ? o->get<T>() : nullptr;
  }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.object() == b.object(); }

 private:
  World* world_ = nullptr;
  ObjectHandle handle_;
};

template <class T>
struct Codec<Ref<T>> {
  /// A path of names from the root of the file being built ("Canvas/panel/txt"; "" is that root), or null.
  static void read(const nlohmann::json& j, Ref<T>& v, const LoadContext& ctx) {
    v = {};
    if (j.is_null()) return;
    if (!j.is_string()) ctx.fail("expected an object path or null");
    Ref<T>* target = &v;
    ctx.pending->push_back({j.get<std::string>(), ctx.file, ctx.pointer, [target, ctx](Object* o) {
                              target->set(o);
                              if constexpr (!std::is_same_v<T, Object>)
                                if (!o->get<T>()) ctx.fail("object \"" + o->name() + "\" lacks the component");
                            }});
  }
  static std::string write(const Ref<T>& v) {
    Object* o = v.object();
    return o ? json_quote(o->name()) : "null";
  }
};

}  // namespace eng
