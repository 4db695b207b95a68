// Number texts: the trace and the settings file must spell a number alike on every standard library, so our own
// layout is held to std::to_chars's wherever that one exists, and reads back bit for bit.
#include "engine/format.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

namespace {

template <class T>
std::string std_text(T value) {
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, end);
}

template <class T, class Bits>
void expect_like_to_chars(int count) {
  std::mt19937_64 random(7);
  for (int i = 0; i < count; ++i) {
    T value;
    const auto bits = static_cast<Bits>(random());
    std::memcpy(&value, &bits, sizeof value);
    // Whole numbers and short decimals of every size, besides arbitrary bit patterns.
    if (i % 3 == 0) value = static_cast<T>(random() % 100000000000ull);
    if (i % 5 == 0) value = static_cast<T>(random() % 1000) * static_cast<T>(std::pow(10.0, int(random() % 60) - 30));
    ASSERT_EQ(eng::exact_text(value), std_text(value)) << "bits " << bits;
    if (std::isnan(value)) continue;
    if constexpr (std::is_same_v<T, float>) {
      ASSERT_EQ(eng::parse_float(eng::exact_text(value)), value);
    } else {
      ASSERT_EQ(eng::parse_double(eng::exact_text(value)), value);
    }
  }
}

TEST(NumberText, FloatsAreSpeltAsToCharsSpellsThem) { expect_like_to_chars<float, std::uint32_t>(200000); }
TEST(NumberText, DoublesAreSpeltAsToCharsSpellsThem) { expect_like_to_chars<double, std::uint64_t>(200000); }

TEST(NumberText, EdgeValues) {
  for (float v : {0.f, -0.f, 1e5f, 123456792.f, std::numeric_limits<float>::denorm_min(),
                  std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity(),
                  -std::numeric_limits<float>::infinity(), 7.038531e-26f, 0.06f})
    EXPECT_EQ(eng::exact_text(v), std_text(v));
  EXPECT_EQ(eng::format_number(-0.f), "0");
  EXPECT_EQ(eng::format_number(1e5f), "1e+05");
}

TEST(NumberText, ReadsOnlyWhatFromCharsReads) {
  struct Case {
    const char* text;
    bool read;
  };
  for (const Case& c : {Case{"0.5", true}, Case{"-2", true}, Case{"1e+05", true}, Case{".5", true},
                        Case{"", false}, Case{"+1", false}, Case{" 1", false}, Case{"1 ", false},
                        Case{"0x10", false}, Case{"1.5abc", false}, Case{"-", false}, Case{"1e999", false}}) {
    EXPECT_EQ(eng::parse_double(c.text).has_value(), c.read) << c.text;
    EXPECT_EQ(eng::parse_float(c.text).has_value(), c.read) << c.text;
  }
}

}  // namespace
