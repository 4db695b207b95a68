/*
 * Simulates a device with a rear and a front camera, whose streams produce plain coloured pictures
 * instead of captured frames. A stream from open() stays idle until start(); after that each
 * poll() counts one step, and the count decides the reported size and when a new picture is made.
 */
#include "engine/camera_device.hpp"

namespace eng {

namespace {

/// A picture of one colour; the fake's frames need a size, not a scene.
PicturePtr plain_picture(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  auto p = std::make_shared<Picture>();
  p->width = width;
  p->height = height;
  // Widened before multiplying, so the byte count is not computed in int.
  p->rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  for (std::size_t i = 0; i < p->rgba.size(); i += 4) {
    p->rgba[i] = r;
    p->rgba[i + 1] = g;
    p->rgba[i + 2] = b;
    p->rgba[i + 3] = 255;
  }
  return p;
}

class FakeCameraStream final : public CameraStream {
 public:
  FakeCameraStream(bool front, int width, int height, int rotation)
      : front_(front), width_(width), height_(height), rotation_(rotation) {}
  bool start() override {
    playing_ = true;
    // Counting restarts, so a stream started again goes through the placeholder size once more.
    polls_ = 0;
    return true;
  }
  void stop() override { playing_ = false; }
  [[nodiscard]] bool playing() const override { return playing_; }
  bool poll() override {
    if (!playing_) return false;
    ++polls_;
    int w = polls_ <= 3 ? 16 : width_;
    int h = polls_ <= 3 ? 16 : height_;
    // Only a size change makes a new picture: with the default size, polls 1 and 4 return true,
    // while 2, 3 and those after 4 return false.
    if (picture_ && w == shown_w_ && h == shown_h_) return false;
    shown_w_ = w;
    shown_h_ = h;
    // The picture is kept small: what the view needs of it is the size the stream reports.
    picture_ = plain_picture(w == 16 ? 16 : 64, w == 16 ? 16 : 36, front_ ? 40 : 200, 120, front_ ? 200 : 40);
    return true;
  }
  // A stopped stream reports 16 again, although picture() still returns the last frame.
  [[nodiscard]] int width() const override { return playing_ && picture_ ? shown_w_ : 16; }
  [[nodiscard]] int height() const override { return playing_ && picture_ ? shown_h_ : 16; }
  [[nodiscard]] int rotation() const override { return rotation_; }
  [[nodiscard]] PicturePtr picture() const override { return picture_; }

 private:
  bool front_;
  int width_, height_, rotation_;
  bool playing_ = false;
  int polls_ = 0;
  int shown_w_ = 16, shown_h_ = 16;
  PicturePtr picture_;
};

// Shared by devices() and open(), which accepts only an exact match.
constexpr const char* kRear = "Fake rear camera";
constexpr const char* kFront = "Fake front camera";

}  // namespace

std::vector<CameraDeviceInfo> FakeCameraDevices::devices() { return {{kRear, false}, {kFront, true}}; }

std::unique_ptr<CameraStream> FakeCameraDevices::open(const std::string& name) {
  if (name != kRear && name != kFront) return nullptr;
  return std::make_unique<FakeCameraStream>(name == kFront, width_, height_, rotation_);
}

}  // namespace eng
