// The per-class table: a component class's scene-settable fields, messages, routines and class-wide fields by name.
// Filled once by each class's describe(); read by the content loader, send_message, invoke and the state dump.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/codec.hpp"
#include "engine/component.hpp"
#include "engine/load_context.hpp"
#include "engine/value.hpp"

namespace eng {

struct FieldInfo {
  std::string name;
  std::function<void(Component&, const nlohmann::json&, const LoadContext&)> read;
};

struct SharedFieldInfo {
  std::string name;
  std::function<std::string(const void* state)> write;
};

struct ClassInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::unordered_map<std::string, std::function<void(Component&, const Arg&)>> messages;
  std::unordered_map<std::string, std::function<Routine(Component&)>> routines;
  // class-wide fields
  int state_slot = -1;
  std::function<std::shared_ptr<void>()> make_state;
  std::vector<SharedFieldInfo> shared_fields;

  [[nodiscard]] const FieldInfo* field(std::string_view n) const {
    for (auto& f : fields)
      if (f.name == n) return &f;
    return nullptr;
  }
};

/// A small process-wide counter giving each class-wide state struct its slot in a world's state record.
int next_state_slot();
template <class T>
struct StateSlot {
  static inline const int id = next_state_slot();
};

/// Converts a message argument to a handler's parameter type; false when it cannot.
template <class A>
bool convert_arg(const Arg& arg, A& out) {
  using D = std::decay_t<A>;
  if (std::holds_alternative<std::monostate>(arg)) {
    out = D{};
    return true;
  }
  if constexpr (std::is_same_v<D, std::string>) {
    if (auto* s = std::get_if<std::string>(&arg)) return out = *s, true;
  } else if constexpr (std::is_same_v<D, int> || std::is_same_v<D, float> || std::is_same_v<D, bool>) {
    if (auto* i = std::get_if<int>(&arg)) return out = static_cast<D>(*i), true;
    if (auto* f = std::get_if<float>(&arg)) return out = static_cast<D>(*f), true;
  }
  return false;
}

void report_bad_arg(Component& c, std::string_view message);

template <class T>
class ClassTable {
 public:
  explicit ClassTable(ClassInfo& info) : info_(info) {}

  /// A field the content may set: `"speed": 2.5`.
  template <class F>
  ClassTable& field(std::string name, F T::*member) {
    info_.fields.push_back({name, [member](Component& c, const nlohmann::json& j, const LoadContext& ctx) {
                              Codec<F>::read(j, static_cast<T&>(c).*member, ctx);
                            }});
    return *this;
  }

  /// A message handler without an argument; an argument sent with it is ignored.
  ClassTable& message(std::string name, void (T::*fn)()) {
    info_.messages[std::move(name)] = [fn](Component& c, const Arg&) { (static_cast<T&>(c).*fn)(); };
    return *this;
  }

  /// A message handler with one argument (int, float, bool or string).
  template <class A>
  ClassTable& message(std::string name, void (T::*fn)(A)) {
    info_.messages[name] = [fn, name](Component& c, const Arg& arg) {
      std::decay_t<A> value{};
      if (!convert_arg(arg, value)) return report_bad_arg(c, name);
      (static_cast<T&>(c).*fn)(value);
    };
    return *this;
  }

  /// A timed routine that can be started and stopped by name.
  ClassTable& routine(std::string name, Routine (T::*fn)()) {
    info_.routines[std::move(name)] = [fn](Component& c) { return (static_cast<T&>(c).*fn)(); };
    return *this;
  }

  // Classes whose names come from a table of rows (one class per row) register through callables, so that a
  // name and what it runs can both be data.

  /// A field reached through `get`, which returns the member it is stored in.
  template <class F>
  ClassTable& field_at(std::string name, std::function<F&(T&)> get) {
    info_.fields.push_back({name, [get](Component& c, const nlohmann::json& j, const LoadContext& ctx) {
                              Codec<F>::read(j, get(static_cast<T&>(c)), ctx);
                            }});
    return *this;
  }
  /// A message handler without an argument that runs `fn`.
  ClassTable& message_fn(std::string name, std::function<void(T&)> fn) {
    info_.messages[std::move(name)] = [fn](Component& c, const Arg&) { fn(static_cast<T&>(c)); };
    return *this;
  }
  /// A timed routine that `fn` makes.
  ClassTable& routine_fn(std::string name, std::function<Routine(T&)> fn) {
    info_.routines[std::move(name)] = [fn](Component& c) { return fn(static_cast<T&>(c)); };
    return *this;
  }

  /// A class-wide field of T::Shared, shown in the state dump as "class.field".
  template <class S, class F>
  ClassTable& shared(std::string name, F S::*member) {
    static_assert(std::is_same_v<S, typename T::Shared>, "class-wide fields live in T::Shared");
    info_.shared_fields.push_back({std::move(name), [member](const void* s) {
                                     return Codec<F>::write(static_cast<const S*>(s)->*member);
                                   }});
    return *this;
  }

 private:
  ClassInfo& info_;
};

/// Every component class the content can name, engine built-ins and the game's own.
class Registry {
 public:
  template <class T>
  void add(std::string name) {
    auto info = std::make_unique<ClassInfo>();
    info->name = std::move(name);
    info->type = typeid(T);
    info->create = [] { return std::make_unique<T>(); };
    if constexpr (requires { typename T::Shared; }) {
      info->state_slot = StateSlot<T>::id;
      info->make_state = [] { return std::make_shared<typename T::Shared>(); };
    }
    ClassTable<T> table(*info);
    if constexpr (requires { T::describe(table); }) T::describe(table);
    by_type_[info->type] = info.get();
    by_name_[info->name] = info.get();
    classes_.push_back(std::move(info));
  }
  [[nodiscard]] const ClassInfo* find(std::string_view name) const {
    auto it = by_name_.find(std::string(name));
    return it == by_name_.end() ? nullptr : it->second;
  }
  [[nodiscard]] const ClassInfo* find(std::type_index type) const {
    auto it = by_type_.find(type);
    return it == by_type_.end() ? nullptr : it->second;
  }
  [[nodiscard]] const std::vector<std::unique_ptr<ClassInfo>>& classes() const { return classes_; }

 private:
  std::vector<std::unique_ptr<ClassInfo>> classes_;
  std::unordered_map<std::type_index, const ClassInfo*> by_type_;
  std::map<std::string, const ClassInfo*, std::less<>> by_name_;
};

}  // namespace eng
