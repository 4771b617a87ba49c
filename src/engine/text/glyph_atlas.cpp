#include "engine/text/glyph_atlas.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fstream>
#include <mutex>
#include <system_error>
#include <thread>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include "engine/text/font_library.h"
#include "platform/atomic_file.h"

namespace text {

namespace {

constexpr int kPad = 1;  // empty texels between glyphs, so that filtering never bleeds

// The cache file: a header naming the settings the glyphs were made with, then per font
// file its path, size and time and its glyphs. Numbers are in the machine's own order (the
// marker tells another order apart).
constexpr uint32_t kCacheMarker = 0x53474331;  // "SGC1"
constexpr uint32_t kCacheVersion = 1;

struct Reader {
  const std::string& bytes;
  size_t at = 0;
  bool ok = true;
  template <class T>
  T Take() {
    T value{};
    if (!ok || bytes.size() - at < sizeof(T)) {
      ok = false;
      return value;
    }
    std::memcpy(&value, bytes.data() + at, sizeof(T));
    at += sizeof(T);
    return value;
  }
  bool Bytes(size_t n, std::string* out) {
    if (!ok || bytes.size() - at < n) return ok = false;
    out->assign(bytes, at, n);
    at += n;
    return true;
  }
  bool Bytes(size_t n, std::vector<uint8_t>* out) {
    if (!ok || bytes.size() - at < n) return ok = false;
    out->assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                bytes.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
    return true;
  }
};

template <class T>
void Put(std::string& out, T value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

// The size and modification time of a font file; false when it cannot be read.
bool Stamp(const std::string& path, uint64_t* size, int64_t* time) {
  std::error_code error;
  auto bytes = std::filesystem::file_size(path, error);
  if (error) return false;
  auto written = std::filesystem::last_write_time(path, error);
  if (error) return false;
  *size = bytes;
  *time = static_cast<int64_t>(written.time_since_epoch().count());
  return true;
}

}  // namespace

// The thread that makes distance fields. FreeType's objects belong to one thread each, so it
// opens the font files again in a library of its own. The atlas talks to it through two job
// lists and a list of what it made, each touched under the one lock for a moment.
class GlyphAtlas::Worker {
 public:
  struct Job {
    uint64_t key;
    std::string path;
    uint32_t glyph;
  };
  struct Made {
    uint64_t key;
    int width = 0, height = 0;  // 0 when the field could not be made
    std::vector<uint8_t> texels;
  };

  Worker() : thread_([this] { Run(); }) {}
  ~Worker() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }

  void Post(Job job, bool ahead) {
    {
      std::lock_guard lock(mutex_);
      (ahead ? ahead_ : needed_).push_back(std::move(job));
    }
    wake_.notify_one();
  }
  // Moves a glyph asked ahead of need before the others, unless it is under way or made.
  void Hurry(uint64_t key) {
    std::lock_guard lock(mutex_);
    auto it =
        std::find_if(ahead_.begin(), ahead_.end(), [key](const Job& j) { return j.key == key; });
    if (it == ahead_.end()) return;
    needed_.push_back(std::move(*it));
    ahead_.erase(it);
  }
  // What was made since the last call; with `all`, once every job posted is done.
  void Take(std::vector<Made>& out, bool all) {
    std::unique_lock lock(mutex_);
    if (all) WaitIdle(lock);
    out.swap(made_);
    made_.clear();
  }
  void WaitIdle() {
    std::unique_lock lock(mutex_);
    WaitIdle(lock);
  }

 private:
  void Run() {
    FT_Library lib = nullptr;
    FT_Init_FreeType(&lib);
    FT_Int spread = kSpread;
    FT_Property_Set(lib, "sdf", "spread", &spread);
    FT_Property_Set(lib, "bsdf", "spread", &spread);
    std::map<std::string, FT_Face> faces;
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || !needed_.empty() || !ahead_.empty(); });
      if (stop_) break;
      auto& from = needed_.empty() ? ahead_ : needed_;
      Job job = std::move(from.front());
      from.pop_front();
      busy_ = true;
      lock.unlock();
      Made made{job.key};
      FT_Face& face = faces[job.path];
      if (!face && lib && FT_New_Face(lib, job.path.c_str(), 0, &face) == 0)
        FT_Set_Pixel_Sizes(face, 0, kBaseSize);
      if (face && FT_Load_Glyph(face, job.glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0 &&
          FT_Render_Glyph(face->glyph, FT_RENDER_MODE_SDF) == 0) {
        const FT_Bitmap& bm = face->glyph->bitmap;
        made.width = static_cast<int>(bm.width);
        made.height = static_cast<int>(bm.rows);
        made.texels.resize(static_cast<size_t>(made.width) * made.height);
        for (int row = 0; row < made.height; ++row)
          std::memcpy(&made.texels[static_cast<size_t>(row) * made.width],
                      bm.buffer + row * bm.pitch, static_cast<size_t>(made.width));
      }
      lock.lock();
      made_.push_back(std::move(made));
      busy_ = false;
      if (needed_.empty() && ahead_.empty()) idle_.notify_all();
    }
    lock.unlock();
    for (auto& [path, face] : faces)
      if (face) FT_Done_Face(face);
    if (lib) FT_Done_FreeType(lib);
  }

  void WaitIdle(std::unique_lock<std::mutex>& lock) {
    idle_.wait(lock, [this] { return needed_.empty() && ahead_.empty() && !busy_; });
  }

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Job> needed_, ahead_;
  std::vector<Made> made_;
  bool busy_ = false;
  bool stop_ = false;
  std::thread thread_;  // last: it starts once the rest is made
};

GlyphAtlas::GlyphAtlas() = default;
GlyphAtlas::~GlyphAtlas() = default;

void GlyphAtlas::MakeFieldsInBackground(bool on) {
  if (on == (worker_ != nullptr)) return;
  if (on) {
    worker_ = std::make_unique<Worker>();
    return;
  }
  TakeMade(true);
  worker_.reset();
}

const GlyphEntry& GlyphAtlas::Get(FontFace& face, uint32_t glyph) {
  return Find(face, glyph, false);
}

void GlyphAtlas::Prepare(FontFace& face, std::u32string_view chars) {
  if (!worker_) return;
  for (char32_t c : chars) {
    if (uint32_t glyph = face.GlyphIndex(c)) Find(face, glyph, true);
  }
}

size_t GlyphAtlas::NeededGlyphCount() const {
  size_t n = pending_.size();
  for (const Group& g : groups_) n += g.keys.size();
  return n;
}

void GlyphAtlas::WaitForFields() {
  if (worker_) worker_->WaitIdle();
}

const std::vector<AtlasPage>& GlyphAtlas::ReadyPages() {
  if (worker_) {
    TakeMade(false);
    return pages_;
  }
  return Pages();
}

void GlyphAtlas::TakeMade(bool all) {
  if (!worker_) return;
  std::vector<Worker::Made> made;
  worker_->Take(made, all);
  for (Worker::Made& m : made) {
    auto it = waiting_.find(m.key);
    if (it == waiting_.end()) continue;
    Waiting& w = it->second;
    // The field has the box its outline gave; should the other faces ever disagree, what fits
    // in the place is kept and nothing spills into a neighbour.
    const int width = std::min(m.width, static_cast<int>(w.entry->width));
    const int height = std::min(m.height, static_cast<int>(w.entry->height));
    if (w.group == 0) {
      if (width > 0) Keep(*w.face, w.glyph, *w.entry, m.texels.data(), width, height, m.width);
      waiting_.erase(it);
      continue;
    }
    w.made = true;
    w.texels.assign(static_cast<size_t>(w.entry->width) * w.entry->height, 0);
    for (int row = 0; row < height; ++row)
      std::memcpy(&w.texels[static_cast<size_t>(row) * w.entry->width],
                  &m.texels[static_cast<size_t>(row) * m.width], static_cast<size_t>(width));
    if (width <= 0) w.texels.clear();
  }
  // The group asked for since the last read is closed; whole groups go in, oldest first.
  if (!groups_.empty() && groups_.back().id == group_) ++group_;
  size_t done = 0;
  for (; done < groups_.size(); ++done) {
    const Group& g = groups_[done];
    if (!all && !std::all_of(g.keys.begin(), g.keys.end(),
                             [this](uint64_t k) { return waiting_.at(k).made; }))
      break;
    for (uint64_t k : g.keys) {
      Waiting& w = waiting_.at(k);
      if (!w.texels.empty())
        Keep(*w.face, w.glyph, *w.entry, w.texels.data(), w.entry->width, w.entry->height,
             w.entry->width);
      waiting_.erase(k);
    }
  }
  groups_.erase(groups_.begin(), groups_.begin() + static_cast<std::ptrdiff_t>(done));
}

const GlyphEntry& GlyphAtlas::Find(FontFace& face, uint32_t glyph, bool ahead) {
  uint64_t key = static_cast<uint64_t>(face.Id()) << 32 | glyph;
  if (auto it = entries_.find(key); it != entries_.end()) {
    if (!ahead && !waiting_.empty()) {
      // Asked ahead of need and now needed: it goes with this frame's group, and first.
      if (auto w = waiting_.find(key); w != waiting_.end() && w->second.group == 0) {
        w->second.group = group_;
        if (groups_.empty() || groups_.back().id != group_) groups_.push_back({group_, {}});
        groups_.back().keys.push_back(key);
        worker_->Hurry(key);
      }
    }
    return it->second;
  }
  GlyphEntry entry;
  CachedFace* cache = CacheOf(face);
  if (cache) {
    if (auto it = cache->glyphs.find(glyph); it != cache->glyphs.end()) {
      const CachedGlyph& c = it->second;
      if (c.width > 0) Store(entry, c.texels.data(), c.width, c.height, c.width);
      entry.left = c.left;
      entry.top = c.top;
      return entries_.emplace(key, entry).first->second;
    }
  }
  // Loading the outline gives its pixel box; the distance field is that box widened by the
  // spread on each side. The field itself, the slow part, waits until the pages are read.
  FT_Face ft = face.Rasteriser();
  const bool ok = FT_Load_Glyph(ft, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0 &&
                  ft->glyph->format == FT_GLYPH_FORMAT_OUTLINE && ft->glyph->outline.n_points > 0 &&
                  ft->glyph->bitmap.width > 0 && ft->glyph->bitmap.rows > 0;
  const int w = ok ? static_cast<int>(ft->glyph->bitmap.width) + 2 * kSpread : 0;
  const int h = ok ? static_cast<int>(ft->glyph->bitmap.rows) + 2 * kSpread : 0;
  if (!ok || w + 2 * kPad > kPageSize || h + 2 * kPad > kPageSize) {
    // Nothing to draw; known without rasterising, so it goes to the cache straight away.
    if (cache) {
      cache->glyphs.emplace(glyph, CachedGlyph{});
      cache_changed_ = true;
    }
    return entries_.emplace(key, entry).first->second;
  }
  if (!Place(w, h, entry)) entry = GlyphEntry{};
  entry.left = static_cast<float>(ft->glyph->bitmap_left - kSpread);
  entry.top = static_cast<float>(ft->glyph->bitmap_top + kSpread);
  const GlyphEntry& placed = entries_.emplace(key, entry).first->second;
  if (placed.width == 0) return placed;
  if (!worker_) {
    pending_.push_back({&face, glyph, &placed});
    return placed;
  }
  Waiting& waiting = waiting_[key];
  waiting.face = &face;
  waiting.glyph = glyph;
  waiting.entry = &placed;
  if (!ahead) {
    waiting.group = group_;
    if (groups_.empty() || groups_.back().id != group_) groups_.push_back({group_, {}});
    groups_.back().keys.push_back(key);
  }
  worker_->Post({key, face.Path(), glyph}, ahead);
  return placed;
}

const std::vector<AtlasPage>& GlyphAtlas::Pages() const {
  // The atlas is never itself a constant object (its font library owns it); reading the
  // pages is what makes the glyphs handed out so far.
  auto* self = const_cast<GlyphAtlas*>(this);
  if (!pending_.empty()) self->RasterisePending();
  if (!waiting_.empty()) self->TakeMade(true);
  return pages_;
}

void GlyphAtlas::RasterisePending() {
  for (const Pending& p : pending_) {
    const GlyphEntry& entry = *p.entry;
    FT_Face ft = p.face->Rasteriser();
    if (FT_Load_Glyph(ft, p.glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
        FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_SDF) != 0)
      continue;  // its place stays blank, and the next run tries again
    const FT_Bitmap& bm = ft->glyph->bitmap;
    // The field has the box its outline gave; should the rasteriser ever disagree, what
    // fits in the place is kept and nothing spills into a neighbour.
    Keep(*p.face, p.glyph, entry, bm.buffer,
         std::min(static_cast<int>(bm.width), static_cast<int>(entry.width)),
         std::min(static_cast<int>(bm.rows), static_cast<int>(entry.height)), bm.pitch);
  }
  pending_.clear();
}

void GlyphAtlas::Keep(FontFace& face, uint32_t glyph, const GlyphEntry& entry,
                      const uint8_t* texels, int w, int h, int pitch) {
  Copy(entry, texels, w, h, pitch);
  CachedFace* cache = CacheOf(face);
  if (!cache) return;
  CachedGlyph made;
  made.left = static_cast<int16_t>(entry.left);
  made.top = static_cast<int16_t>(entry.top);
  made.width = entry.width;
  made.height = entry.height;
  made.texels.assign(static_cast<size_t>(entry.width) * entry.height, 0);
  for (int row = 0; row < h; ++row)
    std::memcpy(&made.texels[static_cast<size_t>(row) * entry.width], texels + row * pitch,
                static_cast<size_t>(w));
  cache->glyphs.emplace(glyph, std::move(made));
  cache_changed_ = true;
}

void GlyphAtlas::Store(GlyphEntry& entry, const uint8_t* texels, int w, int h, int pitch) {
  if (w + 2 * kPad > kPageSize || h + 2 * kPad > kPageSize || !Place(w, h, entry)) {
    entry = GlyphEntry{};
    return;
  }
  Copy(entry, texels, w, h, pitch);
}

void GlyphAtlas::Copy(const GlyphEntry& entry, const uint8_t* texels, int w, int h, int pitch) {
  if (w <= 0 || h <= 0) return;
  AtlasPage& page = pages_[entry.page];
  for (int row = 0; row < h; ++row) {
    std::memcpy(&page.texels[(entry.y + row) * kPageSize + entry.x], texels + row * pitch,
                static_cast<size_t>(w));
  }
  if (page.dirty_top == page.dirty_bottom) {
    page.dirty_top = entry.y;
    page.dirty_bottom = entry.y + h;
  } else {
    page.dirty_top = std::min(page.dirty_top, static_cast<int>(entry.y));
    page.dirty_bottom = std::max(page.dirty_bottom, entry.y + h);
  }
  ++page.version;
}

void GlyphAtlas::UseCache(std::filesystem::path file) {
  cache_file_ = std::move(file);
  // What a save that was killed or ran out of space left behind.
  platform::RemoveLeftoverTemporaries(cache_file_);
  std::error_code ignored;
  std::filesystem::remove(cache_file_.string() + ".part", ignored);
  cache_.clear();
  cache_by_face_.clear();
  cache_changed_ = false;
  if (!ReadCache()) cache_.clear();
}

size_t GlyphAtlas::CachedGlyphCount() const {
  size_t n = 0;
  for (const auto& [path, face] : cache_) n += face.glyphs.size();
  return n;
}

GlyphAtlas::CachedFace* GlyphAtlas::CacheOf(FontFace& face) {
  if (cache_file_.empty()) return nullptr;
  if (auto it = cache_by_face_.find(face.Id()); it != cache_by_face_.end()) return it->second;
  uint64_t size = 0;
  int64_t time = 0;
  CachedFace* cached = nullptr;
  if (Stamp(face.Path(), &size, &time)) {
    cached = &cache_[face.Path()];
    if (cached->size != size || cached->time != time) {
      // Made from another file under the same name: its glyphs are made again.
      if (!cached->glyphs.empty()) cache_changed_ = true;
      *cached = CachedFace{size, time, {}};
    }
  }
  cache_by_face_.emplace(face.Id(), cached);
  return cached;
}

bool GlyphAtlas::ReadCache() {
  std::ifstream in(cache_file_, std::ios::binary);
  if (!in) return false;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Reader r{bytes};
  if (r.Take<uint32_t>() != kCacheMarker || r.Take<uint32_t>() != kCacheVersion ||
      r.Take<int32_t>() != kBaseSize || r.Take<int32_t>() != kSpread ||
      r.Take<int32_t>() != FREETYPE_MAJOR * 10000 + FREETYPE_MINOR * 100 + FREETYPE_PATCH)
    return false;
  const uint32_t faces = r.Take<uint32_t>();
  for (uint32_t f = 0; f < faces && r.ok; ++f) {
    std::string path;
    r.Bytes(r.Take<uint32_t>(), &path);
    CachedFace face;
    face.size = r.Take<uint64_t>();
    face.time = r.Take<int64_t>();
    const uint32_t glyphs = r.Take<uint32_t>();
    for (uint32_t g = 0; g < glyphs && r.ok; ++g) {
      const uint32_t id = r.Take<uint32_t>();
      CachedGlyph c;
      c.left = r.Take<int16_t>();
      c.top = r.Take<int16_t>();
      c.width = r.Take<uint16_t>();
      c.height = r.Take<uint16_t>();
      if (c.width + 2 * kPad > kPageSize || c.height + 2 * kPad > kPageSize ||
          (c.width == 0) != (c.height == 0))
        return false;
      r.Bytes(static_cast<size_t>(c.width) * c.height, &c.texels);
      face.glyphs.emplace(id, std::move(c));
    }
    cache_[path] = std::move(face);
  }
  return r.ok && r.at == bytes.size();
}

bool GlyphAtlas::SaveCache() {
  if (cache_file_.empty() || !cache_changed_) return true;
  std::string out;
  Put(out, kCacheMarker);
  Put(out, kCacheVersion);
  Put<int32_t>(out, kBaseSize);
  Put<int32_t>(out, kSpread);
  Put<int32_t>(out, FREETYPE_MAJOR * 10000 + FREETYPE_MINOR * 100 + FREETYPE_PATCH);
  Put(out, static_cast<uint32_t>(cache_.size()));
  for (const auto& [path, face] : cache_) {
    Put(out, static_cast<uint32_t>(path.size()));
    out += path;
    Put(out, face.size);
    Put(out, face.time);
    Put(out, static_cast<uint32_t>(face.glyphs.size()));
    for (const auto& [id, c] : face.glyphs) {
      Put(out, id);
      Put(out, c.left);
      Put(out, c.top);
      Put(out, c.width);
      Put(out, c.height);
      out.append(reinterpret_cast<const char*>(c.texels.data()), c.texels.size());
    }
  }
  // Written aside and moved over, so that a run that stops halfway leaves the old file.
  std::error_code error;
  std::filesystem::create_directories(cache_file_.parent_path(), error);
  try {
    platform::WriteFileAtomically(cache_file_, out);
  } catch (const std::exception&) {
    return false;
  }
  cache_changed_ = false;
  return true;
}

bool GlyphAtlas::Place(int width, int height, GlyphEntry& entry) {
  int w = width + kPad, h = height + kPad;
  for (size_t p = 0; p <= pages_.size(); ++p) {
    if (p == pages_.size()) {
      pages_.push_back(AtlasPage{std::vector<uint8_t>(kPageSize * kPageSize, 0), 0, 0, 1});
      shelves_.emplace_back();
    }
    auto& shelves = shelves_[p];
    // The lowest shelf that fits with little waste, else a new shelf below the last.
    Shelf* best = nullptr;
    for (Shelf& s : shelves) {
      if (s.height >= h && s.height <= h + h / 2 && s.x + w <= kPageSize) {
        if (!best || s.height < best->height) best = &s;
      }
    }
    if (!best) {
      int y = shelves.empty() ? kPad : shelves.back().y + shelves.back().height;
      if (y + h > kPageSize || w + kPad > kPageSize) continue;
      shelves.push_back({y, h, kPad});
      best = &shelves.back();
    }
    entry.page = static_cast<uint16_t>(p);
    entry.x = static_cast<uint16_t>(best->x);
    entry.y = static_cast<uint16_t>(best->y);
    entry.width = static_cast<uint16_t>(width);
    entry.height = static_cast<uint16_t>(height);
    best->x += w;
    return true;
  }
  return false;
}

void GlyphAtlas::MarkUploaded(size_t page) {
  if (page < pages_.size()) pages_[page].dirty_top = pages_[page].dirty_bottom = 0;
}

}  // namespace text
