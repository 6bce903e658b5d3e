// Software frame buffer drawing and text through SDL2_ttf.
#include "platform/framebuffer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/text_check.h"

namespace platform {

namespace {

// Draws into a 32-bit ARGB picture in memory: fills, plain, blended, scaled and tiled copies, and
// text rendered by SDL2_ttf. Drawing first cuts its target to clip_, and the code here that sets
// clip_ keeps it inside the picture, so the row loops can index pixels_ without further checks.
// Blended copies run through BlendRow and BlendPixel. Text takes the lock of one shared font
// cache, is split into lines, shortened if asked, and its glyph coverage is then blended in the
// text colour. While the text check is on, text and what covers it are reported before the pixels
// change.
constexpr int kMaxSide = 16384;
constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";

// The rectangle of a w x h block at (x, y), its far edges held in the int range.
RECT Placed(int x, int y, int w, int h) {
    // The sum is made in 64 bits: 2147483000 + 1000 would overflow an int and is held at
    // 2147483647. Only the upper end needs this, because callers pass sizes that are not negative.
    auto edge = [](int from, int size) {
        return static_cast<LONG>(std::min<int64_t>(static_cast<int64_t>(from) + size, INT32_MAX));
    };
    return RECT{x, y, edge(x, w), edge(y, h)};
}

RECT Intersect(const RECT& a, const RECT& b) {
    RECT r;
    // No overlap gives the rectangle 0,0,0,0, so a caller's loop from top to bottom runs zero
    // times and needs no test of its own.
    if (!IntersectRect(&r, &a, &b)) SetRectEmpty(&r);
    return r;
}

// Open fonts by file and pixel size; SDL2_ttf is not thread-safe, so all
// text work holds the lock. Each face's file is read once and its sizes are
// opened from memory.
struct FontCache {
    std::mutex lock;
    // Set before the attempt, so a failed TTF_Init is not tried again for each text call.
    bool initTried = false;
    bool ready = false;
    // A null entry records a size that could not be opened; it stops further attempts until
    // ReleaseFonts clears the map.
    std::map<std::pair<std::string, int>, TTF_Font*> fonts;
    // SDL_RWFromConstMem does not copy, so these bytes must stay unchanged for as long as a font
    // opened from them lives. Map entries do not move when others are added, which keeps the
    // buffers in place.
    std::map<std::string, std::vector<char>> files;
    long openedInFrames = 0;  // sizes first opened after the first frame was shown

    // Fonts are closed while the library is still up and, since members are destroyed after this
    // body, while their bytes still exist.
    ~FontCache() {
        for (auto& f : fonts)
            if (f.second) TTF_CloseFont(f.second);
        if (ready) TTF_Quit();
    }

    TTF_Font* Open(const std::string& file, int size) {
        std::vector<char>& bytes = files[file];
        // An empty vector stands for "not read yet" and also for "read failed", so a missing file
        // is tried again when another size of it is asked for.
        if (bytes.empty()) {
            SDL_RWops* in = SDL_RWFromFile(file.c_str(), "rb");
            const Sint64 length = in ? SDL_RWsize(in) : -1;
            if (length > 0) {
                bytes.resize(static_cast<size_t>(length));
                // A short read counts as a failure; a partly filled buffer must not stay behind
                // and pass for the whole file.
                if (SDL_RWread(in, bytes.data(), 1, bytes.size()) != bytes.size()) bytes.clear();
            }
            if (in) SDL_RWclose(in);
            if (bytes.empty()) return nullptr;
        }
        // The 1 in the next call hands this stream to SDL2_ttf, which closes it together with the
        // font. The bytes stay owned by files.
        SDL_RWops* from = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        return from ? TTF_OpenFontRW(from, 1, size) : nullptr;
    }

    // The caller must hold lock, both for this call and while it uses the font, since ReleaseFonts
    // closes fonts under the same lock. Returns null when the library or the font cannot be
    // opened.
    TTF_Font* Get(const FontSpec& fontSpec) {
        if (!initTried) {
            initTried = true;
            ready = TTF_WasInit() || TTF_Init() == 0;
        }
        if (!ready) return nullptr;
        // The key holds the clamped size, so heights 400 and 1000 share one font, and a height of
        // 0 gives size 4.
        int size = std::clamp(fontSpec.height, 4, 400);
        auto key = std::make_pair(FontFileFor(fontSpec), size);
        auto it = fonts.find(key);
        if (it != fonts.end()) return it->second;
        // Counted before the open, so a size that fails to open counts too. PreloadFonts exists to
        // keep this from happening once frames are shown.
        if (FramesPresented() > 0) ++openedInFrames;
        TTF_Font* f = Open(key.first, size);
        fonts[key] = f;
        return f;
    }
};

// A local static is built on first use, and C++ makes that safe even when two threads arrive at
// once.
FontCache& Fonts() {
    static FontCache cache;
    return cache;
}

// Needs the font lock held. A failed measurement counts as width 0, so such a line is taken to
// fit.
int LineWidth(TTF_Font* font, const std::string& utf8) {
    if (utf8.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Splits the text into the lines to draw (Latin-1), following the format.
std::vector<std::string> LayOut(TTF_Font* font, const char* text, int length, UINT format, int maxWidth) {
    // Copies exactly length chars, so the text needs no closing NUL.
    std::string s(text, static_cast<size_t>(length));
    for (char& c : s)
        if (c == '\t') c = ' ';
    std::vector<std::string> paragraphs;
    if (format & DT_SINGLELINE) {
        // Each break char becomes its own space, so "\r\n" turns into two spaces here.
        for (char& c : s)
            if (c == '\r' || c == '\n') c = ' ';
        paragraphs.push_back(s);
    } else {
        std::string cur;
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '\r') {
                // "\r\n" is one break; a lone '\r' or '\n' is one as well.
                if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
                paragraphs.push_back(cur);
                cur.clear();
            } else if (s[i] == '\n') {
                paragraphs.push_back(cur);
                cur.clear();
            } else {
                cur += s[i];
            }
        }
        // Pushed even when empty: "a\n" gives two lines and an empty text gives one, so the height
        // still counts a line for it.
        paragraphs.push_back(cur);
    }
    // Without a positive width there is nothing to wrap to, and the paragraphs are returned
    // unwrapped.
    if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE) || maxWidth <= 0) return paragraphs;

    std::vector<std::string> lines;
    for (const std::string& para : paragraphs) {
        std::string line;
        size_t i = 0;
        bool any = false;
        // The test is <= so that an empty paragraph still passes once and yields an empty line.
        // For "ab cd", i goes 0, 3, 6 and the loop ends, as 6 is past the size 5.
        while (i <= para.size()) {
            size_t end = para.find(' ', i);
            if (end == std::string::npos) end = para.size();
            std::string word = para.substr(i, end - i);
            // An empty line takes the word without a space in front, so leading spaces of a
            // paragraph are dropped, while double spaces inside a line survive as empty words.
            std::string trial = line.empty() ? word : line + " " + word;
            // A word wider than the box is never split: on an empty line it is accepted whatever
            // its width.
            if (!line.empty() &&
                LineWidth(font, detail::Latin1ToUtf8(trial.data(), static_cast<int>(trial.size()))) > maxWidth) {
                lines.push_back(line);
                line = word;
            } else {
                line = trial;
            }
            any = true;
            i = end + 1;
        }
        if (any) lines.push_back(line);
    }
    return lines;
}

// Cuts a line to the width, ending it with "...".
std::string Ellipsis(TTF_Font* font, const std::string& line, int maxWidth) {
    auto width = [&](const std::string& l) {
        return LineWidth(font, detail::Latin1ToUtf8(l.data(), static_cast<int>(l.size())));
    };
    // Measuring goes through UTF-8, but the cutting works on Latin-1, where one byte is one
    // character, so pop_back cannot leave half a character.
    if (maxWidth <= 0 || width(line) <= maxWidth) return line;
    std::string cut = line;
    while (!cut.empty() && width(cut + "...") > maxWidth) cut.pop_back();
    // When not even the dots fit, the result is "..." alone, still wider than maxWidth.
    return cut + "...";
}

// Shortens a line too wide by the middle of its longest word that holds a
// path separator: what follows the word's last separator (the file's name)
// stays whole. A line without such a word is left as it is.
std::string PathEllipsis(TTF_Font* font, const std::string& line, int maxWidth) {
    auto width = [&](const std::string& l) {
        return LineWidth(font, detail::Latin1ToUtf8(l.data(), static_cast<int>(l.size())));
    };
    if (maxWidth <= 0 || width(line) <= maxWidth) return line;
    size_t best = std::string::npos, bestEnd = 0;
    for (size_t i = 0; i < line.size();) {
        size_t end = line.find(' ', i);
        if (end == std::string::npos) end = line.size();
        // The search runs backwards and may pass the start of this word, hence the sep >= i test
        // below. The end == 0 case, a line starting with a space, keeps end - 1 from wrapping
        // round to the largest size_t.
        const size_t sep = line.find_last_of("\\/", end == 0 ? 0 : end - 1);
        // The longest word wins, and of equally long ones the first, because the comparison is
        // strict.
        if (sep != std::string::npos && sep >= i && sep < end && (best == std::string::npos || end - i > bestEnd - best)) {
            best = i;
            bestEnd = end;
        }
        i = end + 1;
    }
    if (best == std::string::npos) return line;
    const size_t sep = line.find_last_of("\\/", bestEnd - 1);
    // For "Open C:\\music\\song.mid now", head is "Open C:\\music" and tail is "\\song.mid now".
    // Head then loses chars from its end, but never past best, so "Open ...\\song.mid now" is the
    // shortest result and may still be too wide.
    std::string head = line.substr(0, sep);
    const std::string tail = line.substr(sep);
    // Keep the word's first separator-led part as long as it fits.
    while (head.size() > best && width(head + "..." + tail) > maxWidth) head.pop_back();
    return head + "..." + tail;
}

// Exact steps of v * num / den for v, v + 1, ... without a division each.
struct Stepper {
    // Holds v * num = quot * den + rem with 0 <= rem < den, which needs v >= 0 and positive num
    // and den. For 3 source columns over 5 pixels, quot runs 0, 0, 1, 1, 2.
    int64_t quot, rem, num, den, stepQuot, stepRem;
    Stepper(int64_t v, int64_t n, int64_t d) : num(n), den(d) {
        quot = v * n / d;
        rem = v * n % d;
        stepQuot = n / d;
        stepRem = n % d;
    }
    void Next() {
        quot += stepQuot;
        rem += stepRem;
        // One carry is enough: rem and stepRem are both below den, so their sum is below 2 * den.
        if (rem >= den) {
            ++quot;
            rem -= den;
        }
    }
};

// Blends a row of source pixels (through a column table when given) over
// the destination by source alpha times opacity; opaque pixels are copied.
void BlendRow(uint32_t* to, const uint32_t* from, const int* columns, int count, unsigned op) {
    // At full opacity the source alpha can be used as it is, and without a column table the source
    // pixels lie side by side, which loading four at once needs.
    if (op >= 255 && !columns) {
        // Runs of opaque pixels are copied and clear ones skipped, four at a time.
        int i = 0;
#if defined(__SSE2__)
        const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
        for (; i + 4 <= count; i += 4) {
            const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
            const __m128i a = _mm_and_si128(p, alpha);
            // The mask has one bit per byte, so 0xFFFF means that all four alphas equal 255.
            const int opaque = _mm_movemask_epi8(_mm_cmpeq_epi32(a, alpha));
            if (opaque == 0xFFFF) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), p);
                continue;
            }
            // Four clear pixels leave the destination untouched, so it is not even read.
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_setzero_si128())) == 0xFFFF) continue;
            // A mixed group goes pixel by pixel with the same rules as the plain loop below, so
            // both give the same picture.
            for (int k = i; k < i + 4; ++k) {
                const uint32_t q = from[k];
                const unsigned qa = q >> 24;
                if (qa == 255) to[k] = q;
                else if (qa != 0) to[k] = BlendPixel(to[k], q, qa);
            }
        }
#endif
        // Takes the last 0 to 3 pixels after the SSE2 loop, or the whole row when SSE2 is not
        // built in.
        for (; i < count; ++i) {
            const uint32_t q = from[i];
            const unsigned qa = q >> 24;
            if (qa == 255) to[i] = q;
            else if (qa != 0) to[i] = BlendPixel(to[i], q, qa);
        }
        return;
    }
    if (op >= 255) {
        for (int i = 0; i < count; ++i) {
            uint32_t p = columns ? from[columns[i]] : from[i];
            unsigned a = p >> 24;
            if (a == 255) to[i] = p;
            else if (a != 0) to[i] = BlendPixel(to[i], p, a);
        }
        return;
    }
    for (int i = 0; i < count; ++i) {
        uint32_t p = columns ? from[columns[i]] : from[i];
        // Both alphas multiply and round down: source alpha 128 at op 128 gives 128 * 128 / 255 =
        // 64.
        to[i] = BlendPixel(to[i], p, (p >> 24) * op / 255);
    }
}

}  // namespace

// The weight is the alpha argument, not the alpha byte of src, so callers can fold in opacity or
// glyph coverage first. The destination's own alpha does not weigh in the colour mix.
uint32_t BlendPixel(uint32_t dst, uint32_t src, unsigned alpha) {
    if (alpha >= 255) return (src & 0x00FFFFFFu) | 0xFF000000u;
    if (alpha == 0) return dst;
    unsigned inv = 255 - alpha;
    // Adding 127 rounds to the nearest value: 200 over 101 at alpha 128 is 38427 / 255 = 150.69
    // and gives 151.
    unsigned r = (((src >> 16) & 0xFF) * alpha + ((dst >> 16) & 0xFF) * inv + 127) / 255;
    unsigned g = (((src >> 8) & 0xFF) * alpha + ((dst >> 8) & 0xFF) * inv + 127) / 255;
    unsigned b = ((src & 0xFF) * alpha + (dst & 0xFF) * inv + 127) / 255;
    // Alpha only grows towards opaque: 128 painted over 128 gives 128 + 128 * 127 / 255 = 191.
    unsigned a = std::min(255u, ((dst >> 24) & 0xFF) + alpha * (255 - ((dst >> 24) & 0xFF)) / 255);
    return (a << 24) | (r << 16) | (g << 8) | b;
}

std::string FontFileFor(const FontSpec& font) {
    // Height plays no part in the file name, so the sizes of a face share one entry in
    // FontCache::files.
    return std::string(kFontDir) + (font.bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
}

namespace {

// The text check's note of a copy: runs painted over go, the source's runs
// come along (from: the source rectangle, to: where it lands, drawn: the
// part inside the clip).
void NoteCopy(FrameBuffer& dst, const FrameBuffer& src, const RECT& from, const RECT& to, const RECT& drawn,
              float opacity) {
    if (IsRectEmpty(&drawn)) return;
    const int64_t fw = from.right - from.left, fh = from.bottom - from.top;
    const int64_t tw = to.right - to.left, th = to.bottom - to.top;
    // What lands on a run's middle hides it when it is (nearly) opaque.
    auto opaqueAt = [&](const RECT& r) {
        // The size test also guards the divisions below.
        if (opacity < 0.9f || tw <= 0 || th <= 0) return false;
        const int64_t mx = (static_cast<int64_t>(r.left) + r.right) / 2, my = (static_cast<int64_t>(r.top) + r.bottom) / 2;
        // Maps the middle back into the source: with a source 10 wide at 0 stretched to 20 wide at
        // 100, a middle of 110 gives column 5.
        const int sx = static_cast<int>(from.left + (mx - to.left) * fw / tw);
        const int sy = static_cast<int>(from.top + (my - to.top) * fh / th);
        // 230 of 255 is about 0.9, in step with the opacity limit above. GetPixel gives 0 outside
        // the picture, which counts as not hiding.
        return (src.GetPixel(sx, sy) >> 24) >= 230;
    };
    // Covering comes first; the other way round, the runs just brought along would be tested
    // against the very copy that carries them.
    NoteTextCovered(dst, drawn, opaqueAt);
    NoteTextCopied(dst, src, from, to);
}

}  // namespace

bool FrameBuffer::Resize(int width, int height, uint32_t fill) {
    // A refused size leaves picture and clip as they were. The largest picture has 16384 * 16384 =
    // 268435456 pixels, 1 GiB at four bytes each.
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide) return false;
    if (TextCheckOn()) [[unlikely]]
        NoteTextCleared(*this);
    width_ = width;
    height_ = height;
    // Old contents are not kept, whatever the new size: each pixel gets the fill value.
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
    // Fresh pixels may sit where a freed picture's were.
    if (TextCheckOn()) [[unlikely]]
        NoteTextCleared(*this);
    // A clip set earlier is lost here, because it might reach outside the new size.
    clip_ = Bounds();
    return true;
}

// Outside the picture the answer is 0, the same as a fully clear black pixel.
uint32_t FrameBuffer::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

void FrameBuffer::SetPixel(int x, int y, uint32_t argb) {
    POINT p{x, y};
    // PtInRect leaves out the right and bottom edges, and the clip lies inside the picture, so a
    // point that passes is a valid index.
    if (!PtInRect(&clip_, p)) return;
    pixels_[static_cast<size_t>(y) * width_ + x] = argb;
}

void FrameBuffer::SetClip(const RECT* clip) {
    RECT all = Bounds();
    // Cutting to the bounds keeps the rule that the unchecked pixel writes rely on. The new clip
    // replaces the old one and is not combined with it; null opens the whole picture.
    clip_ = clip ? Intersect(*clip, all) : all;
}

void FrameBuffer::Fill(const RECT* rect, uint32_t argb) {
    RECT r = rect ? Intersect(*rect, clip_) : clip_;
    if (TextCheckOn() && !IsRectEmpty(&r)) [[unlikely]]
        NoteTextCovered(*this, r, nullptr);
    // The value is stored as it is, alpha included, without blending, so filling with 0 makes the
    // area clear.
    for (int y = r.top; y < r.bottom; ++y) std::fill_n(&pixels_[static_cast<size_t>(y) * width_ + r.left], r.right - r.left, argb);
}

void FrameBuffer::FillBlend(const RECT& rect, uint32_t argb) {
    RECT r = Intersect(rect, clip_);
    unsigned a = argb >> 24;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            uint32_t& d = pixels_[static_cast<size_t>(y) * width_ + x];
            d = BlendPixel(d, argb, a);
        }
}

void FrameBuffer::FrameRect(const RECT& rect, uint32_t argb) {
    if (IsRectEmpty(&rect)) return;
    // Right and bottom are exclusive: a frame of 0,0,10,5 paints rows 0 and 4 and columns 0 and 9.
    // Corners are painted twice, which changes nothing because Fill overwrites.
    RECT top{rect.left, rect.top, rect.right, rect.top + 1};
    RECT bottom{rect.left, rect.bottom - 1, rect.right, rect.bottom};
    RECT left{rect.left, rect.top, rect.left + 1, rect.bottom};
    RECT right{rect.right - 1, rect.top, rect.right, rect.bottom};
    Fill(&top, argb);
    Fill(&bottom, argb);
    Fill(&left, argb);
    Fill(&right, argb);
}

void FrameBuffer::FillGradient(const RECT& rect, uint32_t top, uint32_t bottom) {
    int64_t h = static_cast<int64_t>(rect.bottom) - rect.top;
    if (h <= 0) return;
    // Only the rows inside the clip; the step is worked out in 64 bits for tall rectangles.
    int first = std::max(rect.top, clip_.top), last = std::min(rect.bottom, clip_.bottom);
    if (TextCheckOn()) [[unlikely]]
        NoteTextCovered(*this, Intersect(rect, clip_), nullptr);
    for (int y = first; y < last; ++y) {
        // Runs from 0 on the first row to 255 on the last; for 5 rows it is 0, 63, 127, 191, 255.
        // A rectangle one row high divides by 1 and shows just the top colour. Clipped rows are
        // counted too, so the clip doesn't shift the colours.
        unsigned t = static_cast<unsigned>((static_cast<int64_t>(y) - rect.top) * 255 / std::max<int64_t>(1, h - 1));
        // Both colours are treated as opaque; their alpha bytes have no effect.
        uint32_t c = BlendPixel(top | 0xFF000000u, bottom, t);
        RECT row{rect.left, y, rect.right, y + 1};
        Fill(&row, c | 0xFF000000u);
    }
}

void FrameBuffer::Blit(int x, int y, const FrameBuffer& src, const RECT* srcRect) {
    // What lies outside the source is cut off first, and x, y then place the part that is left.
    RECT s = srcRect ? Intersect(*srcRect, src.Bounds()) : src.Bounds();
    if (IsRectEmpty(&s)) return;
    RECT d = Placed(x, y, s.right - s.left, s.bottom - s.top);
    RECT c = Intersect(d, clip_);
    if (TextCheckOn()) [[unlikely]]
        NoteCopy(*this, src, s, d, c, 1.0f);
    for (int row = c.top; row < c.bottom; ++row) {
        // The clipped part is skipped in the source as well: with x = -3 and the clip at 0,
        // copying starts 3 columns into s. Pitch counts pixels here, not bytes.
        const uint32_t* from = src.Pixels() + static_cast<size_t>(s.top + row - y) * src.Pitch() + s.left + (c.left - x);
        std::copy_n(from, c.right - c.left, &pixels_[static_cast<size_t>(row) * width_ + c.left]);
    }
}

void FrameBuffer::BlitBlend(int x, int y, const FrameBuffer& src, const RECT* srcRect, float opacity) {
    RECT s = srcRect ? Intersect(*srcRect, src.Bounds()) : src.Bounds();
    // Written as !(opacity > 0) so that NaN is refused too.
    if (IsRectEmpty(&s) || !(opacity > 0.0f)) return;
    // Maps 0..1 to 0..255 with rounding, so 0.5 becomes 128; values above 1 count as 1.
    unsigned op = static_cast<unsigned>(std::lround(std::min(opacity, 1.0f) * 255.0f));
    RECT d = Placed(x, y, s.right - s.left, s.bottom - s.top);
    RECT c = Intersect(d, clip_);
    if (TextCheckOn()) [[unlikely]]
        NoteCopy(*this, src, s, d, c, opacity);
    for (int row = c.top; row < c.bottom; ++row) {
        const uint32_t* from = src.Pixels() + static_cast<size_t>(s.top + row - y) * src.Pitch() + s.left + (c.left - x);
        uint32_t* to = &pixels_[static_cast<size_t>(row) * width_ + c.left];
        BlendRow(to, from, nullptr, c.right - c.left, op);
    }
}

void FrameBuffer::StretchBlit(const RECT& dst, const FrameBuffer& src, const RECT* srcRect, float opacity) {
    RECT s = srcRect ? Intersect(*srcRect, src.Bounds()) : src.Bounds();
    // 64 bits: a destination may span more than the int range.
    int64_t dw = static_cast<int64_t>(dst.right) - dst.left, dh = static_cast<int64_t>(dst.bottom) - dst.top;
    int sw = s.right - s.left, sh = s.bottom - s.top;
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0 || !(opacity > 0.0f)) return;
    unsigned op = static_cast<unsigned>(std::lround(std::min(opacity, 1.0f) * 255.0f));
    RECT c = Intersect(dst, clip_);
    if (IsRectEmpty(&c)) return;
    if (TextCheckOn()) [[unlikely]]
        NoteCopy(*this, src, s, dst, c, opacity);
    int cw = c.right - c.left;
    // Source columns of the clipped span, stepped exactly (quotient and
    // remainder) instead of dividing per pixel; unscaled spans need none.
    const int* columns = nullptr;
    std::vector<int> table;
    if (dw != sw) {
        table.resize(static_cast<size_t>(cw));
        // Starts at the clipped offset, so a clip doesn't change which source column a pixel
        // shows: 4 columns over 8 pixels give 0,0,1,1,2,2,3,3, and a clip starting at pixel 3
        // begins with column 1. Entries count from s.left.
        Stepper sx(static_cast<int64_t>(c.left) - dst.left, sw, dw);
        for (int i = 0; i < cw; ++i, sx.Next()) table[static_cast<size_t>(i)] = static_cast<int>(sx.quot);
        columns = table.data();
    }
    int64_t firstColumn = static_cast<int64_t>(c.left) - dst.left;  // unscaled: source column of c.left
    Stepper sy(static_cast<int64_t>(c.top) - dst.top, sh, dh);
    for (int y = c.top; y < c.bottom; ++y, sy.Next()) {
        // sy.quot stays below sh because y stays below dst.bottom. Each pixel takes one source
        // pixel; neighbours are not averaged.
        const uint32_t* from = src.Pixels() + static_cast<size_t>(s.top + sy.quot) * src.Pitch() + s.left;
        uint32_t* to = &pixels_[static_cast<size_t>(y) * width_ + c.left];
        if (columns) BlendRow(to, from, columns, cw, op);
        else BlendRow(to, from + firstColumn, nullptr, cw, op);
    }
}

void FrameBuffer::TileBlit(const RECT& dst, const FrameBuffer& src, float opacity) {
    // An empty source would also mean a division by zero below.
    if (src.IsEmpty() || IsRectEmpty(&dst)) return;
    // BlitBlend knows no limit but clip_, so the clip is narrowed to dst for the loop and must be
    // put back at the end.
    RECT saved = clip_;
    clip_ = Intersect(dst, saved);
    if (!IsRectEmpty(&clip_)) {
        // Only the tiles that touch the clip.
        int64_t tw = src.Width(), th = src.Height();
        // Tiles stay lined up with the corner of dst, whatever the clip: dst.left 10, clip left 75
        // and width 20 give 10 + 65 / 20 * 20 = 70, the tile that holds column 75.
        int64_t x0 = dst.left + (clip_.left - static_cast<int64_t>(dst.left)) / tw * tw;
        int64_t y0 = dst.top + (clip_.top - static_cast<int64_t>(dst.top)) / th * th;
        for (int64_t y = y0; y < clip_.bottom; y += th)
            for (int64_t x = x0; x < clip_.right; x += tw)
                BlitBlend(static_cast<int>(x), static_cast<int>(y), src, nullptr, opacity);
    }
    clip_ = saved;
}

namespace {

// The text check's note of one line about to be drawn: the box of its
// glyphs (coverage of a quarter or more), whether they leave the
// rectangle, and the pixels under them before they are drawn.
void NoteRun(const FrameBuffer& fb, const SDL_Surface* glyphs, int x, int y, const std::string& line,
             const RECT& given, UINT format, const RECT& clip, const RECT& drawn, uint32_t argb, unsigned alpha,
             long call) {
    // Starts inside out, so when no pixel counts, left stays above right and the test after the
    // loops leaves.
    RECT ink{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    std::vector<uint8_t> coverage;
    for (int row = 0; row < glyphs->h; ++row) {
        const uint32_t* from =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(glyphs->pixels) + static_cast<size_t>(row) * glyphs->pitch);
        for (int px = 0; px < glyphs->w; ++px) {
            if ((from[px] >> 24) < 64) continue;
            coverage.push_back(static_cast<uint8_t>(from[px] >> 24));
            ink.left = std::min<LONG>(ink.left, x + px);
            ink.right = std::max<LONG>(ink.right, x + px + 1);
            ink.top = std::min<LONG>(ink.top, y + row);
            ink.bottom = std::max<LONG>(ink.bottom, y + row + 1);
        }
    }
    if (ink.left >= ink.right) return;
    RECT shown = Intersect(ink, drawn);
    // Nothing of it shows inside the picture's clip (a frame stepped but not painted).
    RECT inClip = Intersect(ink, clip);
    if (IsRectEmpty(&inClip)) return;
    // With DT_NOCLIP the text may leave its rectangle, so only leaving the picture counts as
    // clipped.
    RECT allowed = (format & DT_NOCLIP) ? fb.Bounds() : Intersect(given, fb.Bounds());
    TextRun run;
    run.text = line;
    run.given = given;
    run.ink = ink;
    run.shown = shown;
    run.call = call;
    run.argb = (argb & 0x00FFFFFFu) | (alpha << 24);
    run.clipped = ink.left < allowed.left || ink.top < allowed.top || ink.right > allowed.right ||
                  ink.bottom > allowed.bottom;
    std::vector<uint32_t> under;
    RECT box = Intersect(ink, fb.Bounds());
    for (int row = box.top; row < box.bottom; ++row)
        for (int px = box.left; px < box.right; ++px) under.push_back(fb.GetPixel(px, row));
    // Puts the median in its place without sorting the rest. The list can't be empty here, as the
    // ink box isn't.
    std::nth_element(coverage.begin(), coverage.begin() + static_cast<std::ptrdiff_t>(coverage.size() / 2),
                     coverage.end());
    const unsigned median = coverage[coverage.size() / 2];
    const JudgedBackground background = JudgeBackground(under);
    // Two figures: drawnContrast weakens the colour by the median coverage, so thin glyphs score
    // lower, while contrast takes the colour at full coverage.
    run.drawnContrast = TextContrast((argb & 0x00FFFFFFu) | ((alpha * median / 255) << 24), background);
    run.contrast = TextContrast(run.argb, background);
    NoteTextRun(fb, std::move(run));
}

}  // namespace

int FrameBuffer::DrawText(const char* text, int length, RECT* rect, UINT format, const FontSpec& fontSpec,
                          uint32_t argb, float opacity) {
    if (!text || !rect) return 0;
    if (length < 0) length = static_cast<int>(std::strlen(text));
    FontCache& cache = Fonts();
    // Held until the return. std::mutex is not recursive, so nothing below may call MeasureText,
    // MeasureLines or FontLineHeight; the helpers measure with LineWidth instead.
    std::lock_guard<std::mutex> guard(cache.lock);
    TTF_Font* font = cache.Get(fontSpec);
    if (!font) return 0;

    // Worked out in 64 bits and held in the int range: rectangles may be far off the picture.
    auto toInt = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    int boxWidth = toInt(static_cast<int64_t>(rect->right) - rect->left);
    std::vector<std::string> lines = LayOut(font, text, length, format, boxWidth);
    if (format & DT_PATH_ELLIPSIS)
        for (std::string& l : lines) l = PathEllipsis(font, l, boxWidth);
    if (format & DT_END_ELLIPSIS)
        for (std::string& l : lines) l = Ellipsis(font, l, boxWidth);
    int skip = TTF_FontLineSkip(font);
    int total = skip * static_cast<int>(lines.size());

    // Measures only: left and top stay, right and bottom are set, and nothing is drawn. Wrapping
    // and ellipsis have already been applied with the width that came in.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const std::string& l : lines)
            widest = std::max(widest, LineWidth(font, detail::Latin1ToUtf8(l.data(), static_cast<int>(l.size()))));
        rect->right = toInt(static_cast<int64_t>(rect->left) + widest);
        rect->bottom = toInt(static_cast<int64_t>(rect->top) + total);
        return total;
    }

    int y = rect->top;
    // Centres the block of lines as a whole: 40 high in 0..100 starts at 30. A block taller than
    // the rectangle starts above it.
    if (format & DT_VCENTER) y = toInt(rect->top + (static_cast<int64_t>(rect->bottom) - rect->top - total) / 2);
    else if (format & DT_BOTTOM) y = toInt(static_cast<int64_t>(rect->bottom) - total);

    RECT saved = clip_;
    if (!(format & DT_NOCLIP)) clip_ = Intersect(*rect, saved);
    // Guarded by the font lock. The lines of one call share its number.
    static long calls = 0;
    const long call = ++calls;
    unsigned op = static_cast<unsigned>(std::lround(std::clamp(opacity, 0.0f, 1.0f) * 255.0f));
    // The colour's own alpha counts, so 0x00FF0000 draws nothing at any opacity.
    unsigned colourAlpha = (argb >> 24) * op / 255;
    SDL_Color white{255, 255, 255, 255};
    for (const std::string& l : lines) {
        std::string utf8 = detail::Latin1ToUtf8(l.data(), static_cast<int>(l.size()));
        if (!utf8.empty() && colourAlpha > 0) {
            // Rendered in white because just the alpha, the glyph coverage, is used; the colour
            // comes from argb when the pixels are blended.
            SDL_Surface* surf = TTF_RenderUTF8_Blended(font, utf8.c_str(), white);
            if (surf) {
                // The loops read the coverage from the top byte of a 32-bit pixel, which this
                // format guarantees.
                SDL_Surface* conv = surf->format->format == SDL_PIXELFORMAT_ARGB8888
                                        ? surf
                                        : SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ARGB8888, 0);
                if (conv) {
                    int x = rect->left;
                    if (format & DT_CENTER) x = toInt(rect->left + (static_cast<int64_t>(boxWidth) - conv->w) / 2);
                    else if (format & DT_RIGHT) x = toInt(static_cast<int64_t>(rect->right) - conv->w);
                    RECT d = Placed(x, y, conv->w, conv->h);
                    RECT c = Intersect(d, clip_);
                    // Must come before the loop below, since NoteRun reads the background the text
                    // is about to cover.
                    if (TextCheckOn()) [[unlikely]]
                        NoteRun(*this, conv, x, y, l, *rect, format, saved, c, argb, colourAlpha, call);
                    for (int row = c.top; row < c.bottom; ++row) {
                        // An SDL pitch is in bytes, so the row is found through a byte pointer,
                        // unlike in Blit.
                        const uint32_t* from = reinterpret_cast<const uint32_t*>(
                            static_cast<const uint8_t*>(conv->pixels) + static_cast<size_t>(row - y) * conv->pitch);
                        uint32_t* to = &pixels_[static_cast<size_t>(row) * width_];
                        for (int px = c.left; px < c.right; ++px) {
                            unsigned a = (from[px - x] >> 24) * colourAlpha / 255;
                            to[px] = BlendPixel(to[px], argb, a);
                        }
                    }
                    // Without a conversion conv is surf itself, and freeing both would free it
                    // twice.
                    if (conv != surf) SDL_FreeSurface(conv);
                }
                SDL_FreeSurface(surf);
            }
        }
        // Empty lines and lines that could not be rendered move down as well, so the others keep
        // their place.
        y = toInt(static_cast<int64_t>(y) + skip);
    }
    clip_ = saved;
    return total;
}

bool FrameBuffer::SavePng(const std::string& path) const {
    // The qualifier is needed: inside the class, the plain name would find this member rather than
    // the free function.
    return platform::SavePng(path, Pixels(), width_, height_, Pitch());
}

bool MeasureText(const char* text, int length, const FontSpec& fontSpec, int* width, int* height) {
    if (!text) return false;
    if (length < 0) length = static_cast<int>(std::strlen(text));
    FontCache& cache = Fonts();
    std::lock_guard<std::mutex> guard(cache.lock);
    TTF_Font* font = cache.Get(fontSpec);
    if (!font) return false;
    std::string utf8 = detail::Latin1ToUtf8(text, length);
    // Empty text measures 0 wide and one font height high. The text counts as a single line;
    // breaks in it are not split here as MeasureLines does.
    int w = 0, h = TTF_FontHeight(font);
    if (!utf8.empty() && TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) return false;
    if (width) *width = w;
    if (height) *height = h;
    return true;
}

bool MeasureLines(const char* text, int length, RECT* rect, UINT format, const FontSpec& fontSpec) {
    if (!text || !rect) return false;
    if (length < 0) length = static_cast<int>(std::strlen(text));
    FontCache& cache = Fonts();
    std::lock_guard<std::mutex> guard(cache.lock);
    TTF_Font* font = cache.Get(fontSpec);
    if (!font) return false;
    const int64_t boxWidth = static_cast<int64_t>(rect->right) - rect->left;
    // Uses the same line breaking as DrawText, but applies no ellipsis flags. A negative width
    // becomes 0, which turns wrapping off.
    std::vector<std::string> lines =
        LayOut(font, text, length, format, static_cast<int>(std::clamp<int64_t>(boxWidth, 0, INT32_MAX)));
    int widest = 0;
    for (const std::string& l : lines)
        widest = std::max(widest, LineWidth(font, detail::Latin1ToUtf8(l.data(), static_cast<int>(l.size()))));
    rect->right = static_cast<LONG>(rect->left + widest);
    rect->bottom = static_cast<LONG>(rect->top + TTF_FontLineSkip(font) * static_cast<int>(lines.size()));
    return true;
}

// The file bytes stay loaded, so the next Get opens its size from memory without reading the disk.
// Clearing the map also forgets failed sizes, which are then tried again.
void ReleaseFonts() {
    FontCache& cache = Fonts();
    std::lock_guard<std::mutex> guard(cache.lock);
    for (auto& f : cache.fonts)
        if (f.second) TTF_CloseFont(f.second);
    cache.fonts.clear();
}

void PreloadFonts() {
    // The faces and sizes the program's screens draw with.
    static const int kSizes[] = {6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                 20, 21, 22, 23, 24, 25, 26, 28, 30, 32, 36, 40};
    FontCache& cache = Fonts();
    std::lock_guard<std::mutex> guard(cache.lock);
    for (bool bold : {false, true})
        for (int size : kSizes) {
            FontSpec font;
            font.height = size;
            font.bold = bold;
            // The result is not needed: Get keeps the font, or a null for a failure. Calling this
            // before the first frame keeps these sizes out of openedInFrames.
            cache.Get(font);
        }
}

long FontsOpenedInFrames() {
    FontCache& cache = Fonts();
    std::lock_guard<std::mutex> guard(cache.lock);
    return cache.openedInFrames;
}

size_t OpenFontCount() {
    FontCache& cache = Fonts();
    std::lock_guard<std::mutex> guard(cache.lock);
    size_t n = 0;
    for (auto& f : cache.fonts)
        if (f.second) ++n;
    return n;
}

int FontLineHeight(const FontSpec& fontSpec) {
    FontCache& cache = Fonts();
    std::lock_guard<std::mutex> guard(cache.lock);
    TTF_Font* font = cache.Get(fontSpec);
    // The same step DrawText moves down per line; 0 when there is no font.
    return font ? TTF_FontLineSkip(font) : 0;
}

namespace detail {

// Length must not be negative. The loop doesn't stop at a NUL, but callers that pass the result on
// as c_str() have it end there.
std::string Latin1ToUtf8(const char* text, int length) {
    std::string out;
    out.reserve(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            // Latin-1 codes equal the first 256 Unicode ones, so two bytes are enough: 0xE9
            // becomes 0xC3 0xA9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace detail
}  // namespace platform
