// Downloads and the persistent data folder: results only between frames, file addresses read by the engine,
// the back end for http, the size limit, plain names only; PNG decoding and encoding.
#include "engine/web_download.hpp"

#include <fstream>

#include "engine/data_folder.hpp"
#include "engine/picture.hpp"
#include "engine_fixture.hpp"

namespace eng::test {
namespace {

using ::testing::HasSubstr;

class Downloading : public EngineTest {};

TEST_F(Downloading, AResultArrivesAtTheNextFrameNeverDuringTheCall) {
  auto fake = std::make_shared<FakeWebFetcher>();
  // The page is served without a query but asked for with one: the fake finds it by the part
  // before the "?", while asked() keeps the full address.
  fake->serve("https://promo.example/list.txt", "a=b");
  world().provide<WebFetcher>(fake);
  DownloadPtr web = download(world(), "https://promo.example/list.txt?q=4.5", kTextLimits);
  std::filesystem::create_directories(content.root() / "data");
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before the download reads it. The folder has to be made first, as a stream does not create
  // one.
  std::ofstream(content.root() / "data" / "x.txt") << "local";
  // The query is dropped for file addresses too, otherwise no file of that name would be found.
  DownloadPtr file = download(world(), world().data_folder().address_of("x.txt") + "?q=", kTextLimits);
  EXPECT_FALSE(web->done());
  EXPECT_FALSE(file->done());
  step();
  ASSERT_TRUE(web->ok());
  EXPECT_EQ(web->data(), "a=b");
  ASSERT_TRUE(file->ok());
  EXPECT_EQ(file->data(), "local");
  // The file address never reached the back end; the engine read it itself.
  EXPECT_EQ(fake->asked(), std::vector<std::string>{"https://promo.example/list.txt?q=4.5"});
  EXPECT_EQ(lines("downloaded").size(), 2u);
}

struct Failure {
  const char* address;
  const char* error;
};

// GoogleTest finds this function by the type's namespace and uses it to show the parameter.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const Failure& f, std::ostream* out) { *out << f.address; }

class DownloadFailures : public Downloading, public ::testing::WithParamInterface<Failure> {};

TEST_P(DownloadFailures, FailWithAReasonAtTheNextFrame) {
  // No back end is provided: the web is out of reach.
  std::filesystem::create_directories(content.root() / "data");
  // One byte over the limit, the smallest file that must be refused.
  std::ofstream(content.root() / "data" / "big.txt") << std::string(kTextLimits.max_bytes + 1, 'x');
  std::string address = GetParam().address;
  // The data folder's address is known only once the world exists, after the parameter list was
  // written, so the list holds a marker that is replaced here.
  if (address == "BIG") address = world().data_folder().address_of("big.txt");
  DownloadPtr d = download(world(), address, kTextLimits);
  step();
  ASSERT_TRUE(d->done());
  EXPECT_FALSE(d->ok());
  EXPECT_THAT(d->error(), HasSubstr(GetParam().error));
  EXPECT_EQ(lines("download-failed").size(), 1u);
}

// The errors come from different stages. A wrong scheme or a file address without an absolute path
// is refused for its form, while the missing file and the web address are well formed and fail
// when they are fetched.
INSTANTIATE_TEST_SUITE_P(Addresses, DownloadFailures,
                         ::testing::Values(Failure{"https://promo.example/list.txt", "no web access"},
                                           Failure{"ftp://promo.example/list.txt", "not an http, https or file"},
                                           Failure{"javascript:alert(1)", "not an http, https or file"},
                                           Failure{"file:///no/such/file", "no such file"},
                                           Failure{"file://relative/path", "not an http, https or file"},
                                           Failure{"BIG", "too large"}));

TEST_F(Downloading, TheDataFolderWritesOnlyPlainNamesInsideItself) {
  DataFolder& folder = world().data_folder();
  EXPECT_TRUE(folder.write("Com1.png", "bytes"));
  EXPECT_EQ(folder.read("Com1.png"), "bytes");
  EXPECT_TRUE(folder.write("Com1.png", "new"));  // replaced whole
  EXPECT_EQ(folder.read("Com1.png"), "new");
  // These cover a step to the parent folder, an absolute path, a subfolder, a leading dot, an
  // empty name and a space. Reading has to refuse them as writing does, by returning no value.
  for (const char* bad : {"../escape.png", "/etc/passwd", "sub/file", ".hidden", "", "a b"}) {
    EXPECT_FALSE(folder.write(bad, "x")) << bad;
    EXPECT_FALSE(folder.read(bad)) << bad;
  }
  EXPECT_FALSE(std::filesystem::exists(content.root() / "escape.png"));
  folder.remove("Com1.png");
  EXPECT_FALSE(folder.read("Com1.png"));
}

TEST(Pictures, APngRoundTripsAndOtherDataIsNoPicture) {
  Picture p;
  p.width = 3;
  p.height = 2;
  // Four bytes per pixel, 3 * 2 * 4 = 24 in all. The second row has low, differing alpha values,
  // so a coder that dropped alpha or multiplied the colours by it would not give the same bytes
  // back.
  p.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  const std::string png = encode_png(p);
  ASSERT_TRUE(is_png(png));
  auto back = decode_picture(png);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 3);
  EXPECT_EQ(back->height, 2);
  EXPECT_EQ(back->rgba, p.rgba);
  EXPECT_FALSE(decode_picture("<html>not found</html>"));
  EXPECT_FALSE(decode_picture(""));
  // The picture has 6 pixels, one more than the 5 allowed here, so the same bytes that decoded
  // above are now refused.
  EXPECT_FALSE(decode_picture(png, 5));  // more pixels than allowed
  EXPECT_FALSE(is_png("GIF89a"));
}

}  // namespace
}  // namespace eng::test
