/*
 * Simulates a screen, its windows, a clock and an input queue in memory, so that a run gives the
 * same result each time. Scripted calls become events in one queue; waitEvent takes them from its
 * front, and it alone moves the clock, by the time until an event is due or by the timeout.
 * Windows live in a map by id, with a second list for their stacking order, and the two must hold
 * the same ids, since composing the screen looks up each id of the list. Drawing goes straight
 * into a window's tiles through pixels(), so present only does upkeep and counting.
 */
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <stdexcept>

#include "platform/gdi/pending_fills.h"
#include "platform/headless/headless.h"
#include "platform/headless/key_scan.h"

namespace platform::headless {

namespace {

// The timeout that means waiting without end; it must not be added to the clock as a number of
// milliseconds.
constexpr uint32_t kInfinite = 0xFFFFFFFF;

// The core keeps screen-covering windows above every other one, as the window
// manager of the real display does for an always-on-top full-screen window.
bool Above(bool coversA, bool coversB) { return coversA && !coversB; }

// The headless copies' files, in the user's runtime folder.
std::string CopiesStem() {
    // An empty variable counts as unset. The fallback folder is shared between users, so the user
    // id in the name keeps their files apart.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) return std::string(runtime) + "/quorin-headless";
    return "/tmp/quorin-" + std::to_string(getuid()) + "-headless";
}

}  // namespace

HeadlessBackend::HeadlessBackend(int screenWidth, int screenHeight, uint32_t clockStart)
    : copies_(CopiesStem()), width_(screenWidth), height_(screenHeight), clock_(clockStart) {}

// ---- scripted input ----

void HeadlessBackend::push(const BackendEvent& event, uint32_t at) {
    // The queue keeps the order of the pushes and is not sorted by time. An event for 10 pushed
    // after one for 50 comes out second, at 50, as its time has passed by then.
    input_.push_back(Scheduled{at, event});
}

void HeadlessBackend::keyDown(uint16_t vk, uint8_t ch, uint16_t modifiers, uint32_t at) {
    BackendEvent e;
    e.kind = EventKind::KeyDown;
    e.vk = vk;
    e.ch = ch;
    e.modifiers = modifiers;
    ScanCodeOf(vk, e.scanCode, e.extended);
    push(e, at);
}

void HeadlessBackend::keyUp(uint16_t vk, uint16_t modifiers, uint32_t at) {
    BackendEvent e;
    e.kind = EventKind::KeyUp;
    e.vk = vk;
    e.modifiers = modifiers;
    ScanCodeOf(vk, e.scanCode, e.extended);
    push(e, at);
}

// Both halves carry the same time, so no time passes between them and the queue order alone puts
// the press first.
void HeadlessBackend::keyPress(uint16_t vk, uint8_t ch, uint16_t modifiers, uint32_t at) {
    keyDown(vk, ch, modifiers, at);
    keyUp(vk, modifiers, at);
}

void HeadlessBackend::typeText(const std::string& cp1252, uint32_t at) {
    for (char c : cp1252) {
        const TypedKey key = KeyForCharacter(static_cast<uint8_t>(c));
        // A shifted character becomes four events: shift down, key down, key up, shift up. The
        // last carries no modifiers, as shift is no longer held.
        if (key.shift) keyDown(0x10 /* VK_SHIFT */, 0, ModShift, at);
        keyPress(key.vk, static_cast<uint8_t>(c), key.shift ? ModShift : 0, at);
        if (key.shift) keyUp(0x10, 0, at);
    }
}

void HeadlessBackend::moveMouse(int x, int y, uint32_t at) {
    BackendEvent e;
    e.kind = EventKind::Motion;
    e.x = x;
    e.y = y;
    push(e, at);
}

void HeadlessBackend::pushButton(EventKind kind, int button, int x, int y, uint32_t at) {
    BackendEvent e;
    e.kind = kind;
    e.button = button;
    e.x = x;
    e.y = y;
    push(e, at);
}

void HeadlessBackend::buttonDown(int button, int x, int y, uint32_t at) {
    pushButton(EventKind::ButtonDown, button, x, y, at);
}

void HeadlessBackend::buttonUp(int button, int x, int y, uint32_t at) {
    pushButton(EventKind::ButtonUp, button, x, y, at);
}

// Queues no motion first: the press itself moves the cursor when it is delivered.
void HeadlessBackend::click(int button, int x, int y, uint32_t at) {
    buttonDown(button, x, y, at);
    buttonUp(button, x, y, at);
}

void HeadlessBackend::wheel(int notches, int x, int y, uint32_t at) {
    BackendEvent e;
    e.kind = EventKind::Wheel;
    e.wheel = notches;
    e.x = x;
    e.y = y;
    push(e, at);
}

bool HeadlessBackend::inputPending() const { return !input_.empty(); }

// ---- clock and waiting ----

uint32_t HeadlessBackend::now() const { return static_cast<uint32_t>(clock_); }

// Reading the time does not advance it, so a loop that polls the clock without waiting sees the
// same value for ever.
uint32_t HeadlessBackend::milliseconds() { return now(); }

bool HeadlessBackend::waitEvent(BackendEvent& event, uint32_t timeoutMs) {
    // A poll (no timeout) is not idleness: a script that answers every idle
    // moment with more input would otherwise keep the core draining forever.
    if (input_.empty() && onIdle && timeoutMs != 0) onIdle();
    // Asked again because onIdle may just have pushed something.
    if (input_.empty()) {
        if (timeoutMs == kInfinite) {
            std::fprintf(stderr,
                         "headless backend: the program waits for input without a timeout "
                         "and the script has none left (clock at %u ms)\n",
                         now());
            throw std::logic_error("headless backend: endless wait with no scripted input");
        }
        // With nothing to deliver the whole timeout passes at once; a poll adds 0.
        clock_ += timeoutMs;
        return false;
    }
    const Scheduled& next = input_.front();
    // At 0 means "as soon as possible"; other times are absolute and wrap with the clock.
    const uint32_t wait =
        next.at == 0 || static_cast<int32_t>(next.at - now()) <= 0 ? 0 : next.at - now();
    // An event due exactly at the timeout is still delivered. With the clock at 100, an event at
    // 130 and a timeout of 20, this wait ends empty at 120, and the next one delivers at 130 after
    // 10 ms.
    if (timeoutMs != kInfinite && wait > timeoutMs) {
        clock_ += timeoutMs;
        return false;
    }
    clock_ += wait;
    // Copied out before the pop, which ends the life of what `next` refers to.
    event = next.event;
    input_.pop_front();
    // The cursor follows a mouse event when it is delivered, not when it is pushed; a wheel event
    // leaves it where it was.
    switch (event.kind) {
    case EventKind::Motion:
    case EventKind::ButtonDown:
    case EventKind::ButtonUp:
        cursorX_ = event.x;
        cursorY_ = event.y;
        break;
    default:
        break;
    }
    return true;
}

// ---- screen and windows ----

int HeadlessBackend::screenWidth() { return width_; }
int HeadlessBackend::screenHeight() { return height_; }

std::vector<MonitorArea> HeadlessBackend::monitors() {
    return monitorAreas.empty() ? Backend::monitors() : monitorAreas;
}

NativeId HeadlessBackend::createWindow(const NativeWindowSpec& spec) {
    Native native;
    native.coversScreen = spec.coversScreen;
    native.bounds = spec.coversScreen ? IntRect{0, 0, width_, height_} : spec.bounds;
    // Refused before an id is used up. 0 can stand for failure because ids start at 1.
    if (native.bounds.width <= 0 || native.bounds.height <= 0) return 0;
    native.title = spec.titleUtf8;
    native.pixels = std::make_unique<PixelTiles>(native.bounds.width, native.bounds.height);
    const NativeId id = nextId_++;
    windows_.emplace(id, std::move(native));
    zOrder_.push_back(id);
    // raiseWindow looks the window up in the map, so it has to be entered there first. The new
    // window ends up on top, though below the screen-covering ones unless it covers the screen
    // too.
    raiseWindow(id);
    return id;
}

void HeadlessBackend::destroyWindow(NativeId window) {
    if (windows_.erase(window) == 0) return;
    zOrder_.erase(std::remove(zOrder_.begin(), zOrder_.end(), window), zOrder_.end());
}

void HeadlessBackend::moveWindow(NativeId window, const IntRect& bounds) {
    auto it = windows_.find(window);
    if (it == windows_.end() || bounds.width <= 0 || bounds.height <= 0) return;
    Native& native = it->second;
    if (native.coversScreen) return;
    // A plain move keeps the tiles. A new size replaces them, so a buffer got from pixels() before
    // must not be used afterwards.
    if (bounds.width != native.bounds.width || bounds.height != native.bounds.height) {
        // Keep what overlaps, as a real window surface that grows keeps its old pixels.
        auto resized = std::make_unique<PixelTiles>(bounds.width, bounds.height);
        // Going from 100x50 to 80x60 copies 80x50 pixels; the ten rows below stay as they were
        // made.
        const int w = std::min(bounds.width, native.bounds.width);
        const int h = std::min(bounds.height, native.bounds.height);
        const PixelBuffer from = bufferOf(native), to = TiledBuffer(*resized);
        std::vector<uint32_t> row(static_cast<size_t>(w));
        for (int y = 0; y < h; ++y) {
            ReadRow(from, 0, y, w, row.data());
            WriteRow(to, 0, y, w, row.data());
        }
        // This frees the old tiles, which `from` still reads, so it has to come after the copying.
        native.pixels = std::move(resized);
        // The new tiles may hold earlier drawing, so the buffer can no longer be reported as
        // blank.
        native.blank = false;
    }
    native.bounds = bounds;
}

void HeadlessBackend::setTitle(NativeId window, const std::string& utf8) {
    auto it = windows_.find(window);
    if (it != windows_.end()) it->second.title = utf8;
}

void HeadlessBackend::raiseWindow(NativeId window) {
    auto it = windows_.find(window);
    if (it == windows_.end()) return;
    const bool covers = it->second.coversScreen;
    // Taken out before the search, so that the window is neither listed twice nor compared with
    // itself.
    zOrder_.erase(std::remove(zOrder_.begin(), zOrder_.end(), window), zOrder_.end());
    auto place = zOrder_.begin();
    while (place != zOrder_.end() && Above(windows_.at(*place).coversScreen, covers)) ++place;
    zOrder_.insert(place, window);
}

PixelBuffer HeadlessBackend::pixels(NativeId window) {
    auto it = windows_.find(window);
    if (it == windows_.end()) return {};
    return bufferOf(it->second);
}

PixelBuffer HeadlessBackend::bufferOf(const Native& native) {
    PixelBuffer b = TiledBuffer(*native.pixels);
    b.blank = native.blank;
    return b;
}

void HeadlessBackend::present(NativeId window, const IntRect* rects, int count) {
    if (!windows_.count(window)) return;
    PixelTiles& tiles = *windows_.at(window).pixels;
    tiles.sweep();
    tiles.recycle();
    presents += count;
    // Areas count as handed in, neither clipped to the window nor merged: the same 10x10 rectangle
    // given twice adds 200. The cast makes the product 64 bits wide.
    for (int i = 0; i < count; ++i) presentedPixels += (int64_t)rects[i].width * rects[i].height;
    if (onPresent) onPresent(window, rects, count);
}

int HeadlessBackend::nativeWindowCount() const { return static_cast<int>(windows_.size()); }

// A test looks at the screen straight after drawing, without a call into the
// backend that would have the core write its waiting fills first.
std::vector<uint32_t> HeadlessBackend::composeScreen() const {
    WritePendingFills();
    std::vector<uint32_t> screen(static_cast<size_t>(width_) * height_, 0);
    // From the bottom window up, so that a higher one overwrites what it covers.
    for (auto it = zOrder_.rbegin(); it != zOrder_.rend(); ++it) {
        const Native& native = windows_.at(*it);
        const IntRect& b = native.bounds;
        // A window at x -20 and 100 wide fills screen columns 0 to 79, read from its own columns
        // 20 to 99. One wholly outside the screen gives an empty range.
        const int x0 = std::max(0, b.x), x1 = std::min(width_, b.x + b.width);
        const int y0 = std::max(0, b.y), y1 = std::min(height_, b.y + b.height);
        const PixelBuffer drawn = TiledBuffer(*native.pixels);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                screen[static_cast<size_t>(y) * width_ + x] =
                    PixelAt(drawn, x - b.x, y - b.y) & 0xFFFFFF;
    }
    return screen;
}

uint32_t HeadlessBackend::screenPixel(int x, int y) const {
    WritePendingFills();
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    // Topmost first, so the first window that contains the point gives the same pixel as
    // composeScreen would, without composing the rest.
    for (NativeId id : zOrder_) {
        const Native& native = windows_.at(id);
        const IntRect& b = native.bounds;
        if (x >= b.x && x < b.x + b.width && y >= b.y && y < b.y + b.height)
            return PixelAt(TiledBuffer(*native.pixels), x - b.x, y - b.y) & 0xFFFFFF;
    }
    return 0;
}

size_t HeadlessBackend::tilesInUse(NativeId window) const {
    auto it = windows_.find(window);
    return it == windows_.end() ? 0 : it->second.pixels->tilesInUse();
}

// ---- cursor, grab, sound ----

void HeadlessBackend::cursorPos(int& x, int& y) {
    x = cursorX_;
    y = cursorY_;
}

void HeadlessBackend::setCursorPos(int x, int y) {
    // Kept on the screen, unlike the position of a scripted mouse event, which is taken as it is.
    cursorX_ = std::clamp(x, 0, width_ - 1);
    cursorY_ = std::clamp(y, 0, height_ - 1);
}

void HeadlessBackend::showCursor(bool visible) { cursorVisible = visible; }

bool HeadlessBackend::grabInput(NativeId window, bool grab) {
    // Only taking the grab needs a live window; releasing it works with any id, even that of a
    // window already destroyed.
    if (grab && !windows_.count(window)) return false;
    grabbed = grab;
    return true;
}

bool HeadlessBackend::playWave(const uint8_t* image, size_t size) {
    if (image == nullptr || size == 0) return false;
    // Keeps a copy, so the record outlives the caller's image.
    played.emplace_back(image, image + size);
    return true;
}

void HeadlessBackend::stopSound() { ++stops; }

}  // namespace platform::headless
