// Web addresses: only http and https reach the browser, each opened one is traced, the rest is refused in the log.
#include "engine/url_opener.hpp"

#include "engine_fixture.hpp"

namespace eng::test {
namespace {

// Takes the place of a real opener, so no browser starts, and keeps the addresses in call order
// for comparison.
class RecordingOpener final : public UrlOpener {
 public:
  void open(const std::string& address) override { opened.push_back(address); }
  std::vector<std::string> opened;
};

struct AddressCase {
  const char* address;
  bool opened;
};

class OpenUrl : public EngineTest, public ::testing::WithParamInterface<AddressCase> {};

// An accepted address must show in the return value, the opener and the trace, with a silent log.
// A refused one must leave the opener and the trace empty and give exactly one error line, so no
// case can pass half handled.
TEST_P(OpenUrl, OpensOnlyWebAddresses) {
  const AddressCase c = GetParam();
  auto opener = std::make_shared<RecordingOpener>();
  world().provide<UrlOpener>(opener);

  EXPECT_EQ(open_url(world(), c.address), c.opened);

  if (c.opened) {
    EXPECT_EQ(opener->opened, std::vector<std::string>{c.address});
    EXPECT_EQ(lines("url"), std::vector<std::string>{json_quote(c.address)});
    EXPECT_TRUE(lines("log").empty());
  } else {
    EXPECT_TRUE(opener->opened.empty());
    EXPECT_TRUE(lines("url").empty());
    ASSERT_EQ(lines("log").size(), 1u);
    EXPECT_THAT(lines("log")[0], ::testing::StartsWith("error "));
  }
}

// The scheme is matched in any letter case, and the address is passed on with its case unchanged.
// A web scheme alone is not enough: an empty host, a space or a line break also leads to refusal.
INSTANTIATE_TEST_SUITE_P(
    Addresses, OpenUrl,
    ::testing::Values(AddressCase{"https://zentrova.com/privacy-policy/", true},
                      AddressCase{"http://example.org", true},
                      AddressCase{"HTTPS://EXAMPLE.ORG/store/apps/details?id=a.b", true},
                      AddressCase{"file:///etc/passwd", false}, AddressCase{"javascript:alert(1)", false},
                      AddressCase{"intent://scan/#Intent;end", false}, AddressCase{"https://", false},
                      AddressCase{"http:///path", false}, AddressCase{"https://a b.org", false},
                      AddressCase{"https://a.org/\nhttps://b.org", false}, AddressCase{"", false},
                      AddressCase{"ftp://example.org", false}));

using OpenUrlWithoutOpener = EngineTest;

// With no opener provided the call still reports success, so callers need no special case on a
// platform without a browser. The traced address is quoted as a JSON string.
TEST_F(OpenUrlWithoutOpener, TheAddressIsOnlyTraced) {
  EXPECT_TRUE(open_url(world(), "https://example.org/"));
  EXPECT_EQ(lines("url"), std::vector<std::string>{"\"https://example.org/\""});
}

}  // namespace
}  // namespace eng::test
