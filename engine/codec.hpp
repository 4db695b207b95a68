// How a field's value is read from content JSON and written into the state dump, one specialisation per type.
// Used by the per-class tables; resource and reference types add their own next to their definitions.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/format.hpp"
#include "engine/load_context.hpp"
#include "engine/math.hpp"

namespace eng {

template <class T>
struct Codec;  // static void read(const nlohmann::json&, T&, const LoadContext&); static std::string write(const T&);

template <>
struct Codec<bool> {
  static void read(const nlohmann::json& j, bool& v, const LoadContext& ctx) {
    if (!j.is_boolean()) ctx.fail("expected true or false");
    v = j.get<bool>();
  }
  static std::string write(bool v) { return v ? "true" : "false"; }
};

/// A number of content as a float; one beyond a float's range fails the load (converting it would be undefined).
inline float read_float(const nlohmann::json& j, const LoadContext& ctx) {
  if (!j.is_number()) ctx.fail("expected a number");
  const double v = j.get<double>();
  if (!(std::abs(v) <= std::numeric_limits<float>::max())) ctx.fail("the number " + j.dump() + " is beyond a float");
  return static_cast<float>(v);
}

template <>
struct Codec<int> {
  static void read(const nlohmann::json& j, int& v, const LoadContext& ctx) {
    if (!j.is_number_integer()) ctx.fail("expected a whole number");
    const bool fits = j.is_number_unsigned()
                          ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                          : j.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                j.get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) ctx.fail("the number " + j.dump() + " is beyond a whole number's range");
    v = static_cast<int>(j.get<std::int64_t>());
  }
  static std::string write(int v) { return format_number(v); }
};

template <>
struct Codec<float> {
  static void read(const nlohmann::json& j, float& v, const LoadContext& ctx) { v = read_float(j, ctx); }
  static std::string write(float v) { return format_number(v); }
};

template <>
struct Codec<double> {
  static void read(const nlohmann::json& j, double& v, const LoadContext& ctx) {
    if (!j.is_number()) ctx.fail("expected a number");
    v = j.get<double>();
  }
  static std::string write(double v) { return format_number(v); }
};

template <>
struct Codec<std::string> {
  static void read(const nlohmann::json& j, std::string& v, const LoadContext& ctx) {
    if (!j.is_string()) ctx.fail("expected a string");
    v = j.get<std::string>();
  }
  static std::string write(const std::string& v) { return json_quote(v); }
};

/// Reads `count` numbers from a JSON array into `out`.
inline void read_numbers(const nlohmann::json& j, float* out, std::size_t min_count, std::size_t max_count,
                         const LoadContext& ctx) {
  if (!j.is_array() || j.size() < min_count || j.size() > max_count)
    ctx.fail("expected an array of " + std::to_string(min_count) +
             (min_count == max_count ? "" : " to " + std::to_string(max_count)) + " numbers");
  for (std::size_t i = 0; i < j.size(); ++i) {
    // The element's own place is spelt out only for the error: a sprite reads many thousands of numbers.
    const auto& n = j[i];
    const double v = n.is_number() ? n.get<double>() : 0.0;
    out[i] = n.is_number() && std::abs(v) <= std::numeric_limits<float>::max() ? static_cast<float>(v)
                                                                                 : read_float(n, ctx.at(i));
  }
}

template <>
struct Codec<Vec2> {
  static void read(const nlohmann::json& j, Vec2& v, const LoadContext& ctx) {
    float n[2];
    read_numbers(j, n, 2, 2, ctx);
    v = {n[0], n[1]};
  }
  static std::string write(Vec2 v) { return "[" + format_number(v.x) + "," + format_number(v.y) + "]"; }
};

template <>
struct Codec<Vec3> {
  /// Two numbers leave z at 0.
  static void read(const nlohmann::json& j, Vec3& v, const LoadContext& ctx) {
    float n[3] = {0, 0, 0};
    read_numbers(j, n, 2, 3, ctx);
    v = {n[0], n[1], n[2]};
  }
  static std::string write(Vec3 v) {
    return "[" + format_number(v.x) + "," + format_number(v.y) + "," + format_number(v.z) + "]";
  }
};

template <>
struct Codec<Color> {
  /// "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] with channels 0 to 255.
  static void read(const nlohmann::json& j, Color& v, const LoadContext& ctx);
  static std::string write(Color v) {
    return "[" + std::to_string(Color::byte(v.r)) + "," + std::to_string(Color::byte(v.g)) + "," +
           std::to_string(Color::byte(v.b)) + "," + std::to_string(Color::byte(v.a)) + "]";
  }
};

template <class T>
struct Codec<std::vector<T>> {
  static void read(const nlohmann::json& j, std::vector<T>& v, const LoadContext& ctx) {
    if (!j.is_array()) ctx.fail("expected an array");
    // Sized first: references read into the elements stay pointed at them.
    v.clear();
    v.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      if constexpr (std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3>) {
        // Points are read by the thousand and keep nothing of where they stand: the element's own place is spelt
        // out only when it is wrong (read again there, it fails naming itself).
        try {
          Codec<T>::read(j[i], v[i], ctx);
        } catch (const ContentError&) {
          Codec<T>::read(j[i], v[i], ctx.at(i));
          throw;
        }
      } else {
        Codec<T>::read(j[i], v[i], ctx.at(i));
      }
    }
  }
  static std::string write(const std::vector<T>& v) {
    std::string out = "[";
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (i) out += ',';
      out += Codec<T>::write(v[i]);
    }
    return out + "]";
  }
};

/// Arrays of bools are std::vector<bool>, whose elements are proxies.
template <>
struct Codec<std::vector<bool>> {
  static void read(const nlohmann::json& j, std::vector<bool>& v, const LoadContext& ctx) {
    if (!j.is_array()) ctx.fail("expected an array");
    v.assign(j.size(), false);
    for (std::size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_boolean()) ctx.at(i).fail("expected true or false");
      v[i] = j[i].get<bool>();
    }
  }
  static std::string write(const std::vector<bool>& v) {
    std::string out = "[";
    for (std::size_t i = 0; i < v.size(); ++i) out += (i ? "," : "") + std::string(v[i] ? "true" : "false");
    return out + "]";
  }
};

}  // namespace eng
