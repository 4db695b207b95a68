/*
 * Lists the video nodes that can capture and stream, and turns their YUYV frames into RGBA
 * pictures. Starting a stream opens the node, agrees on a format, maps the driver's buffers,
 * queues them and switches streaming on; a failure on the way undoes it all through stop. Each
 * poll then takes filled buffers from the driver, converts them and queues them again. Everything
 * runs on the caller's thread, and poll must be called repeatedly for new pictures to appear.
 */
#include "engine/desktop/v4l2_camera_devices.hpp"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace eng {

namespace {

// Repeats a call that a signal interrupted; other errors, such as EAGAIN when no frame is ready,
// go back to the caller.
int retry_ioctl(int fd, unsigned long request, void* arg) {
  int r;
  do r = ioctl(fd, request, arg);
  while (r == -1 && errno == EINTR);
  return r;
}

/// The card name of a capture device, or "" when the node is no capture device.
std::string capture_name(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {};
  v4l2_capability cap{};
  std::string name;
  if (retry_ioctl(fd, VIDIOC_QUERYCAP, &cap) == 0) {
    // capabilities covers the whole physical device, while device_caps, when present, describes
    // just this node; one camera may have several nodes, not all of them for capture.
    std::uint32_t caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
    if ((caps & V4L2_CAP_VIDEO_CAPTURE) && (caps & V4L2_CAP_STREAMING))
      name = std::string(reinterpret_cast<const char*>(cap.card)) + " (" + path + ")";
  }
  ::close(fd);
  return name;
}

std::uint8_t clamp_byte(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

class V4l2Stream final : public CameraStream {
 public:
  explicit V4l2Stream(std::string path) : path_(std::move(path)) {}
  ~V4l2Stream() override { stop(); }

  bool start() override {
    // Releases whatever an earlier start left, so a stream can be started again.
    stop();
    fd_ = ::open(path_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) return false;
    v4l2_format fmt{};
    fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    fmt.fmt.pix.width = 1280;
    fmt.fmt.pix.height = 720;
    fmt.fmt.pix.pixelformat = V4L2_PIX_FMT_YUYV;
    fmt.fmt.pix.field = V4L2_FIELD_NONE;
    // The driver may adjust the request and still succeed, so the pixel format is checked
    // afterwards and the size is read back instead of assumed to be 1280 by 720.
    if (retry_ioctl(fd_, VIDIOC_S_FMT, &fmt) != 0 || fmt.fmt.pix.pixelformat != V4L2_PIX_FMT_YUYV) return fail();
    frame_w_ = static_cast<int>(fmt.fmt.pix.width);
    frame_h_ = static_cast<int>(fmt.fmt.pix.height);
    // Bytes per row, which may exceed two per pixel when the driver pads its rows.
    stride_ = static_cast<int>(fmt.fmt.pix.bytesperline);
    v4l2_requestbuffers req{};
    req.count = 4;
    req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    req.memory = V4L2_MEMORY_MMAP;
    // The driver writes back how many buffers it granted, which may differ from the four
    // requested.
    if (retry_ioctl(fd_, VIDIOC_REQBUFS, &req) != 0 || req.count < 2) return fail();
    for (unsigned i = 0; i < req.count; ++i) {
      v4l2_buffer buf{};
      buf.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
      buf.memory = V4L2_MEMORY_MMAP;
      buf.index = i;
      if (retry_ioctl(fd_, VIDIOC_QUERYBUF, &buf) != 0) return fail();
      void* at = mmap(nullptr, buf.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, buf.m.offset);
      if (at == MAP_FAILED) return fail();
      // Recorded before queueing, so that fail() also unmaps this buffer if the next call goes
      // wrong.
      buffers_.push_back({at, buf.length});
      if (retry_ioctl(fd_, VIDIOC_QBUF, &buf) != 0) return fail();
    }
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (retry_ioctl(fd_, VIDIOC_STREAMON, &type) != 0) return fail();
    playing_ = true;
    return true;
  }

  // Streaming ends before the buffers are unmapped and the node closed. It can be called in any
  // state, also halfway through start, and keeps the last picture.
  void stop() override {
    if (fd_ >= 0 && playing_) {
      v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
      retry_ioctl(fd_, VIDIOC_STREAMOFF, &type);
    }
    for (auto& b : buffers_) munmap(b.start, b.length);
    buffers_.clear();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    playing_ = false;
  }

  [[nodiscard]] bool playing() const override { return playing_; }

  bool poll() override {
    if (!playing_) return false;
    v4l2_buffer buf{};
    buf.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    buf.memory = V4L2_MEMORY_MMAP;
    bool got = false;
    // Only the newest frame is shown; older ones waiting in the queue are handed straight back.
    while (retry_ioctl(fd_, VIDIOC_DQBUF, &buf) == 0) {
      if (buf.index < buffers_.size()) {
        convert(static_cast<const std::uint8_t*>(buffers_[buf.index].start), buf.bytesused);
        got = true;
      }
      // The buffer must go back to the driver, or it would soon have none left to fill.
      retry_ioctl(fd_, VIDIOC_QBUF, &buf);
    }
    return got;
  }

  // Until the first frame is converted, a size of 16 by 16 is reported.
  [[nodiscard]] int width() const override { return picture_ ? frame_w_ : 16; }
  [[nodiscard]] int height() const override { return picture_ ? frame_h_ : 16; }
  [[nodiscard]] int rotation() const override { return 0; }
  [[nodiscard]] PicturePtr picture() const override { return picture_; }

 private:
  struct Buffer {
    void* start;
    std::size_t length;
  };

  bool fail() {
    stop();
    return false;
  }

  void convert(const std::uint8_t* yuyv, std::size_t bytes) {
    // An incomplete frame is skipped and the previous picture stays.
    if (bytes < static_cast<std::size_t>(stride_) * static_cast<std::size_t>(frame_h_)) return;
    // Each frame gets a new Picture, so holders of an earlier one never see its pixels change.
    auto p = std::make_shared<Picture>();
    p->width = frame_w_;
    p->height = frame_h_;
    p->rgba.resize(static_cast<std::size_t>(frame_w_) * static_cast<std::size_t>(frame_h_) * 4);
    std::uint8_t* out = p->rgba.data();
    for (int y = 0; y < frame_h_; ++y) {
      const std::uint8_t* row = yuyv + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride_);
      for (int x = 0; x + 1 < frame_w_; x += 2, row += 4) {
        // Four bytes, Y0 U Y1 V, make two pixels that share their colour values; 128 is neutral
        // for U and V.
        const int u = row[1] - 128, v = row[3] - 128;
        for (int k = 0; k < 2; ++k) {
          // Fixed-point arithmetic scaled by 256, where adding 128 rounds before the shift. With
          // neutral colour, Y = 16 gives 0 and Y = 235 gives (219 * 298 + 128) >> 8 = 255.
          const int c = (row[k * 2] - 16) * 298;
          *out++ = clamp_byte((c + 409 * v + 128) >> 8);
          *out++ = clamp_byte((c - 100 * u - 208 * v + 128) >> 8);
          *out++ = clamp_byte((c + 516 * u + 128) >> 8);
          *out++ = 255;
        }
      }
    }
    picture_ = std::move(p);
  }

  std::string path_;
  int fd_ = -1;
  bool playing_ = false;
  int frame_w_ = 0, frame_h_ = 0, stride_ = 0;
  std::vector<Buffer> buffers_;
  PicturePtr picture_;
};

std::string node_path(int i) { return "/dev/video" + std::to_string(i); }

}  // namespace

std::vector<CameraDeviceInfo> V4l2CameraDevices::devices() {
  std::vector<CameraDeviceInfo> out;
  // Node numbers can have gaps, so the scan goes on past missing ones.
  for (int i = 0; i < 64; ++i)
    if (std::string name = capture_name(node_path(i)); !name.empty()) out.push_back({name, true});
  return out;
}

// Names include the node path, so two cameras of the same model stay distinct. The stream comes
// back unstarted.
std::unique_ptr<CameraStream> V4l2CameraDevices::open(const std::string& name) {
  for (int i = 0; i < 64; ++i)
    if (capture_name(node_path(i)) == name) return std::make_unique<V4l2Stream>(node_path(i));
  return nullptr;
}

}  // namespace eng
