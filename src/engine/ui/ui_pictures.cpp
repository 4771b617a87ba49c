/*
 * Packs pictures into shared texture pages and answers requests by name and height with the place
 * to sample. Find sends '@' names to GetRuntime and takes others through the marks to a cached
 * entry, a theme icon, a font glyph or a file. Worker may draw vector pictures, and then the cache
 * holds an empty entry until TakeDrawn fills it. A picture drawn on either thread is stored by
 * Keep, which gets room from Place. Worker shares only its mutex-guarded queues; the atlas's own
 * members have no lock, so its methods belong on one thread.
 */
#include "engine/ui/ui_pictures.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/render/image_codec.h"
#include "engine/runtime/log_sink.h"
#include "engine/text/font_library.h"
#include "engine/text/glyph_atlas.h"

namespace {

// Pictures are rasterised at the next of these heights at or above the drawn one.
int Bucket(float pixels) {
  static constexpr int kSteps[] = {16, 24, 32, 48, 64, 96, 128, 192, 256, 384, 512};
  for (int s : kSteps) {
    if (pixels <= static_cast<float>(s)) return s;
  }
  return 512;
}

std::string SvgOf(const DataNode& paths) {
  std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\" width=\"24\" "
      "height=\"24\">";
  if (const DataNode* f = paths.Find("fill")) {
    svg += "<path fill=\"#FFFFFF\" fill-rule=\"evenodd\" d=\"" + f->scalar + "\"/>";
  }
  if (const DataNode* s = paths.Find("stroke")) {
    svg +=
        "<path fill=\"none\" stroke=\"#FFFFFF\" stroke-width=\"2\" stroke-linecap=\"round\" "
        "stroke-linejoin=\"round\" d=\"" +
        s->scalar + "\"/>";
  }
  return svg + "</svg>";
}

// Scales RGBA texels (0xRRGGBBAA) down to `tw` x `th` by averaging the source texels under
// each target texel, weighted by alpha so that transparent edges do not darken.
std::vector<uint32_t> ScaleDown(const std::vector<uint32_t>& src, int w, int h, int tw, int th) {
  if (tw == w && th == h) return src;
  std::vector<uint32_t> out(static_cast<size_t>(tw) * th);
  for (int y = 0; y < th; ++y) {
    // The max keeps at least one source row under each target row. Five rows scaled to two are
    // split into rows 0 to 1 and rows 2 to 4.
    const int y0 = y * h / th, y1 = std::max(y0 + 1, (y + 1) * h / th);
    for (int x = 0; x < tw; ++x) {
      const int x0 = x * w / tw, x1 = std::max(x0 + 1, (x + 1) * w / tw);
      uint64_t r = 0, g = 0, b = 0, a = 0, n = 0;
      for (int sy = y0; sy < y1; ++sy) {
        for (int sx = x0; sx < x1; ++sx) {
          const uint32_t t = src[static_cast<size_t>(sy) * w + sx];
          const uint32_t ta = t & 0xFF;
          r += (t >> 24) * ta;
          g += ((t >> 16) & 0xFF) * ta;
          b += ((t >> 8) & 0xFF) * ta;
          a += ta;
          ++n;
        }
      }
      uint32_t texel = 0;
      // Colour is divided by the alpha sum and alpha by the texel count, both rounded. An opaque
      // red texel beside a clear one gives red 255 and alpha (255 + 1) / 2 = 128. Without any
      // alpha the texel stays 0, which also avoids a division by zero.
      if (a > 0) {
        texel = static_cast<uint32_t>((r + a / 2) / a) << 24 |
                static_cast<uint32_t>((g + a / 2) / a) << 16 |
                static_cast<uint32_t>((b + a / 2) / a) << 8 |
                static_cast<uint32_t>((a + n / 2) / n);
      }
      out[static_cast<size_t>(y) * tw + x] = texel;
    }
  }
  return out;
}

bool IsSvg(const std::vector<uint8_t>& bytes) {
  return bytes.size() > 4 && std::string_view(reinterpret_cast<const char*>(bytes.data()),
                                              std::min<size_t>(bytes.size(), 256))
                                     .find("<svg") != std::string_view::npos;
}

// Decodes a picture's bytes (an SVG drawn `pixels` high) into texels 0xRRGGBBAA; false when
// they are no picture. It touches nothing of the atlas, so either thread may call it.
// The widest picture a page takes, beside the padding around it.
constexpr int kWidest = UiPictureAtlas::kPageSize - 4;

bool Decode(const std::vector<uint8_t>& bytes, bool svg, int pixels, int& w, int& h,
            std::vector<uint32_t>& texels) {
  // SDL_RWFromConstMem does not copy, so `text` has to live until the stream is closed.
  const std::string text = svg ? SvgForDecoder(std::string_view(
                                     reinterpret_cast<const char*>(bytes.data()), bytes.size()))
                               : std::string();
  SDL_RWops* rw = svg ? SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()))
                      : SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return false;
  // A width of 0 lets an SVG keep its aspect at the given height; other formats come at their own
  // size and ignore `pixels`.
  SDL_Surface* loaded = svg ? IMG_LoadSizedSVG_RW(rw, 0, pixels) : IMG_Load_RW(rw, 0);
  // A wide picture drawn at a tall height would be wider than a page, which holds every picture
  // drawn: it is drawn again as wide as a page allows.
  if (svg && loaded && loaded->w > kWidest) {
    SDL_FreeSurface(loaded);
    SDL_RWseek(rw, 0, RW_SEEK_SET);
    loaded = IMG_LoadSizedSVG_RW(rw, kWidest, 0);
  }
  SDL_RWclose(rw);
  if (!loaded) return false;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return false;
  w = rgba->w;
  h = rgba->h;
  texels.resize(static_cast<size_t>(std::max(w, 0)) * std::max(h, 0));
  for (int row = 0; row < h; ++row) {
    const auto* src = static_cast<const uint8_t*>(rgba->pixels) + row * rgba->pitch;
    for (int col = 0; col < w; ++col) {
      const uint8_t* px = src + col * 4;
      texels[static_cast<size_t>(row) * w + col] =
          uint32_t(px[0]) << 24 | uint32_t(px[1]) << 16 | uint32_t(px[2]) << 8 | px[3];
    }
  }
  SDL_FreeSurface(rgba);
  return w > 0 && h > 0;
}

}  // namespace

// The thread that draws vector pictures, one at a time in the order asked for.
class UiPictureAtlas::Worker {
 public:
  // A request to draw SVG bytes. `generation` is the atlas's count when it was posted, carried to
  // the result so that TakeDrawn can tell drawings from before a Trim.
  struct Job {
    std::string key;
    std::vector<uint8_t> bytes;
    int pixels = 0;
    uint64_t generation = 0;
  };
  struct Drawn {
    std::string key;
    uint64_t generation = 0;
    bool ok = false;
    int width = 0, height = 0;
    std::vector<uint32_t> texels;
  };

  Worker() : thread_([this] { Run(); }) {}
  // Jobs still queued are dropped, but one being decoded is finished before the join returns.
  // `stop_` is set under the mutex so that the thread cannot miss it between its test and its
  // sleep.
  ~Worker() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  void Post(Job job) {
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
  }
  // Hands over what is drawn so far; with `wait` it first blocks until the queue is empty and no
  // job is in hand.
  void Take(std::vector<Drawn>& out, bool wait) {
    std::unique_lock lock(mutex_);
    if (wait) idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
    out.swap(drawn_);
    drawn_.clear();
  }

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
      if (stop_) return;
      Job job = std::move(jobs_.front());
      jobs_.pop_front();
      // Set under the same lock as the pop: otherwise a waiting Take could see an empty queue
      // while this job is still being drawn and return without it.
      busy_ = true;
      lock.unlock();
      Drawn d{std::move(job.key), job.generation};
      d.ok = Decode(job.bytes, true, job.pixels, d.width, d.height, d.texels);
      lock.lock();
      drawn_.push_back(std::move(d));
      busy_ = false;
      if (jobs_.empty()) idle_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  bool busy_ = false;
  std::deque<Job> jobs_;
  std::vector<Drawn> drawn_;
  bool stop_ = false;
  std::thread thread_;  // last: it starts once the rest is made
};

UiPictureAtlas::UiPictureAtlas(text::FontLibrary& fonts) : fonts_(fonts) {}
UiPictureAtlas::~UiPictureAtlas() = default;

void UiPictureAtlas::DrawInBackground(bool on) {
  if (on == (worker_ != nullptr)) return;
  // Turning it off destroys the Worker with its results not yet taken. The empty entries must then
  // leave the cache, or Find would go on returning them.
  worker_ = on ? std::make_unique<Worker>() : nullptr;
  // What was being drawn is drawn again when next asked for.
  for (const std::string& key : drawing_) cache_.erase(key);
  drawing_.clear();
}

// Stores the thread's finished drawings in pages and fills in their waiting cache entries, which
// stay empty until this is called. True when at least one was settled, even if it failed.
bool UiPictureAtlas::TakeDrawn(bool wait) {
  if (!worker_ || drawing_.empty()) return false;
  std::vector<Worker::Drawn> drawn;
  worker_->Take(drawn, wait);
  bool any = false;
  for (const Worker::Drawn& d : drawn) {
    // Let go by a trim, or made at once meanwhile for its width over height.
    if (d.generation != generation_) continue;
    auto key = drawing_.find(d.key);
    if (key == drawing_.end()) continue;
    drawing_.erase(key);
    auto it = cache_.find(d.key);
    if (it == cache_.end()) continue;
    // Keep writes into the cached entry itself. After a failure the empty entry stays, so the
    // picture is not tried again at each request; the warning comes once for a name, without its
    // height suffix.
    if (!d.ok || !Keep(d.width, d.height, d.texels, it->second)) {
      const std::string name = d.key.substr(0, d.key.rfind('@'));
      if (!reported_[name]) {
        reported_[name] = true;
        LogSink::Write(LogLevel::Warning, "UiPictureAtlas: no picture named '" + name + "'");
      }
    }
    any = true;
  }
  return any;
}

void UiPictureAtlas::AddThemeIcons(const DataNode& icon) {
  if (const DataNode* own = icon.Find("own")) {
    for (const auto& [name, paths] : own->entries) own_svg_[name] = SvgOf(paths);
  }
  if (const DataNode* marks = icon.Find("marks")) {
    for (const auto& [name, picture] : marks->entries) marks_[name] = picture.scalar;
  }
  // Texts name the rating-point mark "gear".
  if (auto rank = marks_.find("rank"); rank != marks_.end()) marks_["gear"] = rank->second;
}

float UiPictureAtlas::Aspect(std::string_view name) {
  // The theme's own icons are drawn in a square box, so text that shows one need not wait for
  // it to be drawn.
  std::string_view own = name;
  if (auto m = marks_.find(name); m != marks_.end() && !own_svg_.contains(name)) own = m->second;
  if (own_svg_.contains(own)) return 1;
  return Find(name, 32, true).aspect;
}

// Takes over `texels` as 0xRRGGBBAA, rows from the top. A wrong size is refused and leaves the
// earlier picture; identical pixels return early, so no page is written again.
void UiPictureAtlas::SetRuntimePicture(std::string_view key, int width, int height,
                                       std::vector<uint32_t> texels) {
  if (width <= 0 || height <= 0 || texels.size() != static_cast<size_t>(width) * height) {
    LogSink::Write(LogLevel::Warning, "UiPictureAtlas: run-time picture '" + std::string(key) +
                                          "' has no pixels of its size");
    return;
  }
  RuntimePicture& picture = runtime_[RuntimeName(key)];
  if (picture.width == width && picture.height == height && picture.texels == texels) return;
  const bool sameSize = picture.width == width && picture.height == height;
  picture.width = width;
  picture.height = height;
  picture.texels = std::move(texels);
  ++picture.version;
  // At its size, each drawn height takes the new pixels where it is.
  if (!sameSize) return;
  const std::string prefix = RuntimeName(key) + "@";
  for (auto it = runtimeSlots_.lower_bound(prefix);
       it != runtimeSlots_.end() && it->first.starts_with(prefix); ++it) {
    RuntimeSlot& slot = it->second;
    if (slot.entry.kind != UiPictureEntry::Kind::Image) continue;
    const int tw = static_cast<int>(slot.entry.uv1.x - slot.entry.uv0.x);
    const int th = static_cast<int>(slot.entry.uv1.y - slot.entry.uv0.y);
    // Written over the old texels in place, so coordinates already handed out show the new pixels
    // without a new mesh.
    CopyRuntime(picture, slot.entry.page, static_cast<int>(slot.entry.uv0.x),
                static_cast<int>(slot.entry.uv0.y), tw, th);
    slot.version = picture.version;
  }
}

void UiPictureAtlas::CopyRuntime(const RuntimePicture& picture, int page, int x, int y, int tw,
                                 int th) {
  const std::vector<uint32_t> scaled =
      ScaleDown(picture.texels, picture.width, picture.height, tw, th);
  UiPicturePage& p = pages_[static_cast<size_t>(page)];
  for (int row = 0; row < th; ++row) {
    std::copy_n(scaled.begin() + static_cast<ptrdiff_t>(row) * tw, tw,
                p.texels.begin() + static_cast<ptrdiff_t>(y + row) * kPageSize + x);
  }
  ++p.version;
}

// Finds or makes the drawing of a run-time picture for one bucket; null when the picture is
// unknown or finds no room. A slot with the picture's version is current and returned at once.
const UiPictureEntry* UiPictureAtlas::GetRuntime(std::string_view name, int bucket) {
  auto found = runtime_.find(name);
  if (found == runtime_.end()) return nullptr;
  const RuntimePicture& picture = found->second;
  // Never drawn larger than it was made; at most a page wide.
  int th = std::min(bucket, picture.height);
  // A 200 by 100 picture is drawn 96 by 48 for bucket 48 and 200 by 100 for bucket 128. The lower
  // bound keeps a very narrow one from vanishing.
  int tw = std::max(
      1, static_cast<int>(std::lround(static_cast<double>(picture.width) * th / picture.height)));
  const int widest = kPageSize - 4;
  if (tw > widest) {
    // Shrinks the height in proportion; it needs the old `tw`, so it must come before the next
    // line.
    th = std::max(1, th * widest / tw);
    tw = widest;
  }
  RuntimeSlot& slot = runtimeSlots_[std::string(name) + "@" + std::to_string(bucket)];
  if (slot.version == picture.version) return &slot.entry;
  const glm::vec2 size = slot.entry.uv1 - slot.entry.uv0;
  int page = slot.entry.page, x = static_cast<int>(slot.entry.uv0.x),
      y = static_cast<int>(slot.entry.uv0.y);
  // A picture of the size it had keeps its place; another size takes a new one.
  bool placed = slot.entry.kind == UiPictureEntry::Kind::Image &&
                size == glm::vec2(static_cast<float>(tw), static_cast<float>(th));
  if (!placed && slot.entry.kind == UiPictureEntry::Kind::Image) {
    freed_.push_back({page, x, y, static_cast<int>(size.x), static_cast<int>(size.y)});
  }
  if (!placed) placed = TakeFreed(tw, th, page, x, y) || Place(tw, th, page, x, y);
  if (!placed) return nullptr;
  CopyRuntime(picture, page, x, y, tw, th);
  slot.entry.kind = UiPictureEntry::Kind::Image;
  slot.entry.page = static_cast<uint16_t>(page);
  slot.entry.uv0 = {x, y};
  slot.entry.uv1 = {x + tw, y + th};
  slot.entry.aspect = static_cast<float>(picture.width) / static_cast<float>(picture.height);
  slot.version = picture.version;
  return &slot.entry;
}

// The slots have to go with the picture: a new one under the same key starts its versions afresh,
// so a leftover slot could match by number and show old pixels. Clearing reported_ lets a later
// miss be logged again.
void UiPictureAtlas::ForgetRuntimePicture(std::string_view key) {
  const std::string name = RuntimeName(key);
  runtime_.erase(name);
  reported_.erase(name);
  const std::string prefix = name + "@";
  for (auto it = runtimeSlots_.lower_bound(prefix);
       it != runtimeSlots_.end() && it->first.starts_with(prefix);) {
    const UiPictureEntry& e = it->second.entry;
    if (e.kind == UiPictureEntry::Kind::Image) {
      freed_.push_back({e.page, static_cast<int>(e.uv0.x), static_cast<int>(e.uv0.y),
                        static_cast<int>(e.uv1.x - e.uv0.x), static_cast<int>(e.uv1.y - e.uv0.y)});
    }
    it = runtimeSlots_.erase(it);
  }
}

size_t UiPictureAtlas::ForgetRuntimePicturesExcept(
    const std::set<std::string, std::less<>>& shown) {
  // Collected first, since ForgetRuntimePicture erases from the map being walked. The substr takes
  // off the '@' that RuntimeName puts back.
  std::vector<std::string> gone;
  for (const auto& [name, picture] : runtime_) {
    if (!shown.contains(name)) gone.push_back(name.substr(1));
  }
  for (const std::string& key : gone) ForgetRuntimePicture(key);
  return gone.size();
}

size_t UiPictureAtlas::RuntimePictureBytes() const {
  size_t bytes = 0;
  for (const auto& [name, picture] : runtime_) bytes += picture.texels.size() * sizeof(uint32_t);
  return bytes;
}

// Lets go of all pages once there are more than `keepPages`, which is a limit and not a number
// left standing. Cache entries, slots, shelves and freed spaces refer to pages, so they are
// cleared together. Run-time pictures keep their source pixels and are placed again on demand.
// Entry references and texel coordinates handed out earlier are void afterwards.
bool UiPictureAtlas::Trim(size_t keepPages) {
  if (pages_.size() <= keepPages) return false;
  // Icon-font glyphs live in the text atlas; their entries are cheap to find again.
  cache_.clear();
  drawing_.clear();
  runtimeSlots_.clear();
  pages_.clear();
  pages_.shrink_to_fit();
  shelves_.clear();
  freed_.clear();
  // A drawing still with the thread carries the old number, so it is dropped even if its key has
  // been asked for again since.
  ++generation_;
  return true;
}

bool UiPictureAtlas::TakeFreed(int w, int h, int& page, int& x, int& y) {
  auto it = std::find_if(freed_.begin(), freed_.end(),
                         [&](const FreedSpace& f) { return f.width == w && f.height == h; });
  if (it == freed_.end()) return false;
  page = it->page;
  x = it->x;
  y = it->y;
  freed_.erase(it);
  return true;
}

const UiPictureEntry& UiPictureAtlas::Get(std::string_view name, float pixel_height) {
  return Find(name, pixel_height, false);
}

// Resolves a name to its entry, making it on first use. With `wait` the entry comes back drawn or
// failed; without it, an SVG may come back empty while Worker draws it. The reference points into
// the atlas, so do not hold it across a Trim.
const UiPictureEntry& UiPictureAtlas::Find(std::string_view name, float pixel_height, bool wait) {
  if (name.starts_with('@')) {
    if (const UiPictureEntry* e = GetRuntime(name, Bucket(pixel_height))) return *e;
    if (!reported_[std::string(name)]) {
      reported_[std::string(name)] = true;
      LogSink::Write(LogLevel::Warning,
                     "UiPictureAtlas: no run-time picture '" + std::string(name) + "'");
    }
    return none_;
  }
  // Comparing with its own name keeps a mark that points to itself from recursing without end.
  if (auto m = marks_.find(name); m != marks_.end() && m->second != name) {
    // A mark named after a theme icon is that icon; otherwise the mark's picture.
    if (!own_svg_.contains(name)) return Find(m->second, pixel_height, wait);
  }
  const bool vector_icon = own_svg_.contains(name);
  const int bucket = Bucket(pixel_height);
  std::string key(name);
  // A theme icon is kept once per bucket: at 30 pixels its key ends in "@32". A font glyph is one
  // distance field for all heights and needs only its name.
  if (vector_icon || !fonts_.IconFace()) key += "@" + std::to_string(bucket);
  if (auto it = cache_.find(key); it != cache_.end()) {
    if (!wait || !drawing_.contains(key)) return it->second;
    // Wanted now: drawn here, and what the thread draws is dropped.
    drawing_.erase(drawing_.find(key));
    // emplace does not overwrite, so the empty entry has to go for the new one to be stored.
    cache_.erase(it);
  }
  // Drawn by the background thread: empty until it is taken in.
  auto draw_later = [&](std::vector<uint8_t> bytes) -> const UiPictureEntry& {
    drawing_.insert(key);
    worker_->Post({key, std::move(bytes), bucket, generation_});
    // Caching the empty entry at once makes further requests find it instead of posting the same
    // job again.
    return cache_.emplace(key, UiPictureEntry{.icon = vector_icon}).first->second;
  };

  UiPictureEntry entry;
  if (auto svg = own_svg_.find(name); svg != own_svg_.end()) {
    entry.icon = true;
    if (worker_ && !wait) return draw_later({svg->second.begin(), svg->second.end()});
    Rasterise(svg->second, false, bucket, entry);
  } else if (text::FontFace* icons = fonts_.IconFace(); icons && icons->GlyphByName(name) != 0) {
    const text::GlyphEntry& g = fonts_.Atlas().Get(*icons, icons->GlyphByName(name));
    const float em = static_cast<float>(text::GlyphAtlas::kBaseSize);
    entry.kind = UiPictureEntry::Kind::Glyph;
    entry.page = g.page;
    entry.uv0 = {g.x, g.y};
    entry.uv1 = {g.x + g.width, g.y + g.height};
    // The icon font draws its icons in the em square above the baseline.
    float ascent = icons->Ascender() * em;
    // g.top counts up from the baseline and the offset down from the ascender, hence the
    // subtraction: with an ascent of 40 and a top of 30 the glyph starts 10 below, then divided by
    // em.
    entry.offset = {g.left / em, (ascent - g.top) / em};
    entry.box = {g.width / em, g.height / em};
    entry.range = static_cast<float>(text::GlyphAtlas::kSpread) / em;
    entry.aspect = 1;
    entry.icon = true;
    key = std::string(name);
  } else if (reader_) {
    if (worker_ && !wait) {
      std::optional<std::vector<uint8_t>> bytes = reader_(name);
      if (bytes && IsSvg(*bytes)) return draw_later(std::move(*bytes));
    }
    Rasterise(name, true, bucket, entry);
  }
  if (entry.kind == UiPictureEntry::Kind::None && !reported_[std::string(name)]) {
    reported_[std::string(name)] = true;
    LogSink::Write(LogLevel::Warning,
                   "UiPictureAtlas: no picture named '" + std::string(name) + "'");
  }
  return cache_.emplace(key, entry).first->second;
}

// Draws a picture on the calling thread. `source` is a name for reader_ when `is_file`, so reader_
// must be set, and otherwise the SVG text itself. On failure `out` is untouched.
bool UiPictureAtlas::Rasterise(std::string_view source, bool is_file, int pixels,
                               UiPictureEntry& out) {
  std::vector<uint8_t> bytes;
  if (is_file) {
    std::optional<std::vector<uint8_t>> data = reader_(source);
    if (!data) return false;
    bytes = std::move(*data);
  } else {
    bytes.assign(source.begin(), source.end());
  }
  int w = 0, h = 0;
  std::vector<uint32_t> texels;
  return Decode(bytes, !is_file || IsSvg(bytes), pixels, w, h, texels) && Keep(w, h, texels, out);
}

bool UiPictureAtlas::Keep(int w, int h, const std::vector<uint32_t>& texels, UiPictureEntry& out) {
  int page = 0, x = 0, y = 0;
  if (w <= 0 || h <= 0 || !Place(w, h, page, x, y)) return false;
  // Taken after Place, which may add a page and so move the others in memory.
  UiPicturePage& p = pages_[page];
  for (int row = 0; row < h; ++row)
    std::copy_n(texels.begin() + static_cast<ptrdiff_t>(row) * w, w,
                p.texels.begin() + static_cast<ptrdiff_t>(y + row) * kPageSize + x);
  ++p.version;
  out.kind = UiPictureEntry::Kind::Image;
  out.page = static_cast<uint16_t>(page);
  out.uv0 = {x, y};
  out.uv1 = {x + w, y + h};
  out.aspect = static_cast<float>(w) / static_cast<float>(h);
  return true;
}

// Packs in shelves, rows as high as their first picture and filled from the left. On an empty page
// a 30 by 20 picture goes to x 2, y 2 and opens a shelf 22 high whose next free x is 34. A picture
// 24 high does not fit there and opens a shelf at y 24.
bool UiPictureAtlas::Place(int w, int h, int& page, int& x, int& y) {
  const int pad = 2;
  // A picture larger than a page fits on none, however many are added.
  if (w + 2 * pad > kPageSize || h + 2 * pad > kPageSize) return false;
  // Going one past the last page adds a new one. After the size test above an empty page is sure
  // to take the picture, so a call adds at most one.
  for (size_t p = 0; p <= pages_.size(); ++p) {
    if (p == pages_.size()) {
      pages_.push_back({std::vector<uint32_t>(kPageSize * kPageSize, 0), 1});
      shelves_.emplace_back();
    }
    auto& shelves = shelves_[p];
    for (Shelf& s : shelves) {
      if (s.height >= h + pad && s.x + w + pad <= kPageSize) {
        page = static_cast<int>(p);
        x = s.x;
        y = s.y;
        s.x += w + pad;
        return true;
      }
    }
    int top = shelves.empty() ? pad : shelves.back().y + shelves.back().height;
    if (top + h + pad > kPageSize || w + 2 * pad > kPageSize) continue;
    shelves.push_back({top, h + pad, pad + w + pad});
    page = static_cast<int>(p);
    x = pad;
    y = top;
    return true;
  }
  return false;
}
