#include "engine/backend/SdlHost.hpp"

#include <cctype>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>

#include "engine/backend/Backdrop.hpp"
#include "engine/backend/Letterbox.hpp"
#include "engine/backend/WindowMemory.hpp"
#include "engine/display/Stage.hpp"
#include "engine/input/Input.hpp"
#include "engine/runtime/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "engine/display/CairoPtr.hpp"
#include "engine/render/Renderer.hpp"

namespace eng {

namespace {

// After a stall (a slow frame, a dragged window) at most this many ticks run back to back; the
// rest of the lost time is dropped rather than played at fast speed.
constexpr int MAX_CATCH_UP_TICKS = 4;

// Under the bars until the screen's scenery is drawn on them: a soft warm grey.
constexpr double BAR_R = 0.93, BAR_G = 0.91, BAR_B = 0.88;

std::string keyName(SDL_Keycode sym) {
    if (sym == SDLK_ESCAPE || sym == SDLK_AC_BACK) return "back";
    std::string n = SDL_GetKeyName(sym);
    for (char& ch : n) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return n;
}

}  // namespace

void showMessageWindow(const std::string& title, const std::string& text) {
    // Allowed before SDL is set up; it fails at once (and is let go) without a display.
    (void)SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), nullptr);
}

struct SdlHost::Window {
    SDL_Window* window = nullptr;
    /// How pixels reach the screen: cairo draws straight into the window's own surface and the
    /// changed rectangles are handed to the system; or, where that surface cannot be drawn into
    /// (or BURROW_PRESENT=texture asks), cairo draws into a picture of its own whose changed
    /// rectangles are uploaded to a streaming texture of SDL's renderer, which presents it.
    bool useTexture = false;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    SurfacePtr surface;  ///< what cairo draws into, the size of the drawable area
    Renderer painter;    ///< redraws only what changed
    Backdrop backdrop;   ///< the bars beside the stage
    int drawW = 0, drawH = 0;
    Letterbox box;
    bool needDraw = true;     ///< the whole picture must be drawn again (size or quality changed)
    bool needPresent = true;  ///< the window lost its pixels (exposed) but the picture is current
    int drawnQuality = 0;
    bool minimised = false;
    bool background = false;
    bool closed = false;
    SDL_FingerID finger = 0;
    bool fingerDown = false;
    FrameStats stats;
    std::vector<SDL_Rect> pending;  ///< drawn and not yet on the screen
    FrameStats::Frame frame;        ///< the figures of the pending frame
    int xConnection = -1;           ///< the X server's socket, under X
    double lastTick = 0;            ///< performance-counter time the last tick was due

    ~Window() {
        surface.reset();
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    /// Sets up the way to the screen; false when neither works.
    bool open() {
        const char* wanted = SDL_getenv("BURROW_PRESENT");
        useTexture = wanted && std::string(wanted) == "texture";
        // On a high-density screen SDL makes the window's surface at its size in points, which
        // the system scales up, blurred: the renderer's output has every pixel of the screen.
        WindowSize points, pixels;
        SDL_GetWindowSize(window, &points.w, &points.h);
        SDL_GetWindowSizeInPixels(window, &pixels.w, &pixels.h);
        if (!surfaceIsSharp(points, pixels)) useTexture = true;
        // SDL would otherwise back the window's surface with a GL texture of its own (a full
        // upload and present each frame, and Mesa's threads and memory): the system's own
        // shared-memory picture takes just the changed rectangles.
        if (!useTexture) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (!useTexture && !windowSurface()) useTexture = true;
        if (useTexture) {
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
            if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
            if (!renderer) return false;
        }
        resize();
        return surface != nullptr;
    }

    /// The window's surface, when cairo can draw into it as it is: 32-bit pixels whose top byte
    /// is unused (cairo leaves it undefined, so a surface with alpha could show through).
    SDL_Surface* windowSurface() const {
        SDL_Surface* ws = SDL_GetWindowSurface(window);
        if (!ws || SDL_MUSTLOCK(ws) || ws->format->format != SDL_PIXELFORMAT_RGB888) return nullptr;
        return ws;
    }

    /// Matches the drawing buffers to the window's drawable size.
    void resize() {
        int w = 0, h = 0;
        SDL_Surface* ws = nullptr;
        if (useTexture) {
            if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) return;
        } else {
            // The window's surface is made anew whenever the window's size changes.
            ws = windowSurface();
            if (!ws) return;
            w = ws->w;
            h = ws->h;
        }
        if (w <= 0 || h <= 0) return;
        if (useTexture && w == drawW && h == drawH && texture) return;
        if (!useTexture && surface && cairo_image_surface_get_data(surface.get()) == ws->pixels && w == drawW &&
            h == drawH)
            return;
        surface.reset();
        if (useTexture) {
            if (texture) SDL_DestroyTexture(texture);
            texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
            if (!texture) return;
            surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
        } else {
            surface.reset(cairo_image_surface_create_for_data(static_cast<unsigned char*>(ws->pixels),
                                                              CAIRO_FORMAT_RGB24, w, h, ws->pitch));
        }
        drawW = w;
        drawH = h;
        stats.setWindowPixels(static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h));
        box = Letterbox::fit(w, h, STAGE_WIDTH, STAGE_HEIGHT);
        CairoPtr cr(cairo_create(surface.get()));
        cairo_set_source_rgb(cr.get(), BAR_R, BAR_G, BAR_B);
        cairo_paint(cr.get());
        painter.reset();
        backdrop.reset();
        needDraw = true;
    }

    /// A window point (mouse coordinates) in stage units.
    Vec2 fromWindow(double x, double y) const {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        return box.toStage({x * drawW / std::max(ww, 1), y * drawH / std::max(wh, 1)});
    }
    /// A touch point (0..1 across the window) in stage units.
    Vec2 fromTouch(double nx, double ny) const { return box.toStage({nx * drawW, ny * drawH}); }

    void draw(Stage& stage, int quality) {
        if (!surface || cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return;
        const Uint64 t0 = SDL_GetPerformanceCounter();
        if (needDraw) painter.reset();
        {
            CairoPtr cr(cairo_create(surface.get()));
            const PixelRect s = box.stagePixels();
            cairo_rectangle(cr.get(), s.x0, s.y0, s.x1 - s.x0, s.y1 - s.y0);
            cairo_clip(cr.get());
            cairo_translate(cr.get(), box.offsetX, box.offsetY);
            cairo_scale(cr.get(), box.scale, box.scale);
            painter.render(cr.get(), stage, quality);
        }
        cairo_surface_flush(surface.get());
        const std::vector<PixelRect> bars = backdrop.update(surface.get(), stage, box, quality);
        drawnQuality = quality;
        // After a new size the bars are new too: the whole window goes to the screen.
        const bool whole = needDraw;
        needDraw = false;
        const auto& damage = painter.damage();
        if (damage.empty() && bars.empty() && !whole) return;  // nothing changed on screen: nothing to push
        const Uint64 t1 = SDL_GetPerformanceCounter();
        if (whole) {
            pending.assign(1, SDL_Rect{0, 0, drawW, drawH});
        } else {
            for (const PixelRect& r : damage) pending.push_back({r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0});
            for (const PixelRect& r : bars) pending.push_back({r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0});
        }
        std::uint64_t pushed = 0;
        for (const SDL_Rect& r : pending) pushed += static_cast<std::uint64_t>(r.w) * static_cast<std::uint64_t>(r.h);
        if (useTexture) {
            // Only the changed rectangles are uploaded; the present still composes the whole texture.
            const unsigned char* data = cairo_image_surface_get_data(surface.get());
            const int stride = cairo_image_surface_get_stride(surface.get());
            for (const SDL_Rect& r : pending)
                SDL_UpdateTexture(texture, &r, data + static_cast<std::ptrdiff_t>(r.y) * stride + r.x * 4, stride);
        }
        frame.drawMs += ms(t1 - t0);
        frame.pushMs += ms(SDL_GetPerformanceCounter() - t1);
        frame.drawnPixels += painter.lastFrame().damagedPixels;
        for (const PixelRect& r : bars) frame.drawnPixels += static_cast<std::uint64_t>(r.area());
        frame.drawnPieces += painter.lastFrame().drawn;
        frame.pieces = painter.lastFrame().units;
        frame.pushedPixels = pushed;
        needPresent = true;
    }

    void present() {
        const Uint64 t0 = SDL_GetPerformanceCounter();
        if (useTexture) {
            if (!texture) return;
            SDL_RenderCopy(renderer, texture, nullptr, nullptr);
            SDL_RenderPresent(renderer);
        } else if (pending.empty()) {
            SDL_UpdateWindowSurface(window);  // exposed: the whole picture again
        } else {
            SDL_UpdateWindowSurfaceRects(window, pending.data(), static_cast<int>(pending.size()));
        }
        needPresent = false;
        if (!pending.empty()) {
            frame.presentMs = ms(SDL_GetPerformanceCounter() - t0);
            stats.record(frame);
            frame = {};
            pending.clear();
        }
        stats.firstPresented();
    }

    static double ms(Uint64 ticks) {
        return 1000.0 * static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency());
    }
};

SdlHost::SdlHost(Runtime& rt, int quality, std::optional<WindowSize> asked) : rt_(rt) {
    // Touches arrive as touches only, and mouse clicks as clicks only: never one press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The back key is the game's (it asks before leaving), not the system's.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("SDL video: ") + SDL_GetError());
    // Without a display SDL falls back to a driver that draws nowhere: a window no one can see
    // would run for ever. Those drivers are only for whoever asks for them by name.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* named = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && (named == nullptr || *named == '\0')) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("no usable video device (no display to show a window on; is DISPLAY set?)");
    }
    win_ = std::make_unique<Window>();
    memory_ = std::make_unique<WindowMemory>(rt_.stores());

    // The largest window in the stage's shape that the desktop's work area holds, title bar and
    // frame included; or the size the player left it at, and full screen if they left it so.
    const WindowPlacement last = memory_->recalled();
    keepSize_ = !asked;  // a size asked for is that run's only
    const std::optional<WindowSize> remembered = asked ? std::nullopt : last.size;
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 0, 0};
    const WindowSize first =
        asked ? *asked : initialWindowSize(usable.w, usable.h, STAGE_WIDTH, STAGE_HEIGHT, {}, remembered);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (!asked && last.maximised) flags |= SDL_WINDOW_MAXIMIZED;
    win_->window = SDL_CreateWindow("Burrow", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, first.w, first.h, flags);
    if (!win_->window) throw std::runtime_error(std::string("SDL window: ") + SDL_GetError());
    SDL_ShowWindow(win_->window);
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (SDL_GetWindowWMInfo(win_->window, &wm) == SDL_TRUE && wm.subsystem == SDL_SYSWM_X11)
        win_->xConnection = ConnectionNumber(wm.info.x11.display);
    if (!asked && !last.maximised && !last.fullscreen) {
        fit_ = Fit{rt_.tickCount() + FRAME_WAIT_TICKS, usable, remembered, first};
        fitToFrame();
    }
    if (!asked && last.fullscreen) SDL_SetWindowFullscreen(win_->window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (!win_->open()) throw std::runtime_error(std::string("SDL drawing: ") + SDL_GetError());
    rt_.setQuality(quality);
    win_->lastTick = static_cast<double>(SDL_GetPerformanceCounter());
}

SdlHost::~SdlHost() {
    // The runtime outlives the window and writes what is asked before it goes.
    if (memory_) memory_->close();
}

void SdlHost::fitToFrame() {
    if (!fit_) return;
    // The player made it full screen or maximised first: theirs stands.
    if (SDL_GetWindowFlags(win_->window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) {
        fit_.reset();
        return;
    }
    // Once the window manager has framed the window, its title bar and edges are known: the
    // window is made to fit the work area with them.
    WindowBorders b;
    if (SDL_GetWindowBordersSize(win_->window, &b.top, &b.left, &b.bottom, &b.right) == 0 &&
        (b.top || b.left || b.bottom || b.right)) {
        const SDL_Rect& area = fit_->area;
        const WindowSize fitted = initialWindowSize(area.w, area.h, STAGE_WIDTH, STAGE_HEIGHT, b, fit_->remembered);
        if (fitted.w != fit_->opened.w || fitted.h != fit_->opened.h) {
            SDL_SetWindowSize(win_->window, fitted.w, fitted.h);
            centre(fitted, area, b);
        }
        fit_.reset();
    } else if (rt_.tickCount() >= fit_->until) {
        fit_.reset();  // no frame: the window has the whole area
    }
}

void SdlHost::centre(WindowSize s, const SDL_Rect& area, const WindowBorders& b) {
    // With its frame: SDL's own centring leaves the title bar out, and pushes the window past the
    // bottom of the work area by as much.
    SDL_SetWindowPosition(win_->window, area.x + (area.w - s.w - b.left - b.right) / 2 + b.left,
                          area.y + (area.h - s.h - b.top - b.bottom) / 2 + b.top);
}

void SdlHost::toggleFullscreen() {
    const bool on = (SDL_GetWindowFlags(win_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
    // What the window was under full screen, for coming back to it.
    const WindowPlacement under = memory_->recalled();
    if (SDL_SetWindowFullscreen(win_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return;
    memory_->setFullscreen(on);
    if (on) return;
    if (under.maximised) {
        SDL_MaximizeWindow(win_->window);
        return;
    }
    // The window is placed anew once the window manager has put it back (a window that opened
    // full screen never had its place on the desktop).
    placeWindow_ = true;
}

void SdlHost::placeWindow() {
    placeWindow_ = false;
    SDL_Rect area{0, 0, 0, 0};
    WindowBorders b;
    if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(win_->window), &area) != 0) return;
    // No frame known: none (a desktop without a window manager).
    if (SDL_GetWindowBordersSize(win_->window, &b.top, &b.left, &b.bottom, &b.right) != 0) b = {};
    const WindowSize fitted = initialWindowSize(area.w, area.h, STAGE_WIDTH, STAGE_HEIGHT, b, memory_->recalled().size);
    if (fitted.w != windowSize().w || fitted.h != windowSize().h) SDL_SetWindowSize(win_->window, fitted.w, fitted.h);
    centre(fitted, area, b);
}

bool SdlHost::fullscreen() const { return (SDL_GetWindowFlags(win_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void SdlHost::windowChanged() {
    const Uint32 flags = SDL_GetWindowFlags(win_->window);
    // Full screen is its own choice: what the window was under it is kept as it was.
    if (flags & SDL_WINDOW_FULLSCREEN) return;
    const bool maximised = (flags & SDL_WINDOW_MAXIMIZED) != 0;
    if (placeWindow_ && !maximised) {
        placeWindow();
        return;
    }
    if (maximised != memory_->recalled().maximised) memory_->setMaximised(maximised);
    if (keepSize_ && !maximised && !(flags & SDL_WINDOW_MINIMIZED)) memory_->sized(windowSize(), rt_.tickCount());
}

std::uint64_t SdlHost::framesDrawn() const { return win_->stats.totals().frames; }

void SdlHost::reportStats(std::ostream* out, double seconds) { win_->stats.setReport(out, seconds); }

const FrameStats& SdlHost::stats() const { return win_->stats; }

WindowSize SdlHost::windowSize() const {
    WindowSize s;
    SDL_GetWindowSize(win_->window, &s.w, &s.h);
    return s;
}

bool SdlHost::screenshot(const std::filesystem::path& file) {
    return writeScreenshot(rt_.stage(), file, rt_.quality());
}

void SdlHost::runTicks(std::uint64_t ticks) { run(ticks, false); }

void SdlHost::runUntilQuit() { run(std::numeric_limits<std::uint64_t>::max(), true); }

void SdlHost::run(std::uint64_t ticks, bool untilQuit) {
    Window& w = *win_;
    Input& in = rt_.input();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    const double step = freq / TICKS_PER_SECOND;
    auto now = [] { return static_cast<double>(SDL_GetPerformanceCounter()); };
    auto close = [&] {
        if (w.closed) return;
        w.closed = true;
        memory_->close();
        rt_.close();
    };
    auto handle = [&](const SDL_Event& ev) {
        switch (ev.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            close();
            break;
        // A phone sending the app away: no drawing until it is back (the GPU is not ours then).
        case SDL_APP_WILLENTERBACKGROUND:
            w.background = true;
            rt_.deactivate();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            w.background = false;
            rt_.activate();
            w.needDraw = true;
            break;
        case SDL_RENDER_DEVICE_RESET:
            // Every texture lost its pixels: make ours again and fill it.
            w.drawW = w.drawH = 0;
            if (w.texture) SDL_DestroyTexture(w.texture);
            w.texture = nullptr;
            w.resize();
            break;
        case SDL_RENDER_TARGETS_RESET:
            w.needDraw = true;
            break;
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
            case SDL_WINDOWEVENT_MINIMIZED:
                w.minimised = true;
                rt_.deactivate();
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                if (w.minimised) {
                    w.minimised = false;
                    rt_.activate();
                }
                w.resize();
                w.needPresent = true;
                windowChanged();
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
                w.resize();
                windowChanged();
                break;
            case SDL_WINDOWEVENT_EXPOSED:
                w.needPresent = true;
                break;
            case SDL_WINDOWEVENT_CLOSE:
                close();
                break;
            default:
                break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
                in.pointerDown(w.fromWindow(ev.button.x, ev.button.y), rt_.gameMs());
            break;
        case SDL_MOUSEMOTION:
            if (ev.motion.which != SDL_TOUCH_MOUSEID) in.pointerMove(w.fromWindow(ev.motion.x, ev.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
                in.pointerUp(w.fromWindow(ev.button.x, ev.button.y), rt_.gameMs());
            break;
        // One finger is the pointer; others are ignored until it lifts (a child's palm on the glass).
        case SDL_FINGERDOWN:
            if (!w.fingerDown) {
                w.fingerDown = true;
                w.finger = ev.tfinger.fingerId;
                in.pointerDown(w.fromTouch(ev.tfinger.x, ev.tfinger.y), rt_.gameMs());
            }
            break;
        case SDL_FINGERMOTION:
            if (w.fingerDown && ev.tfinger.fingerId == w.finger)
                in.pointerMove(w.fromTouch(ev.tfinger.x, ev.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (w.fingerDown && ev.tfinger.fingerId == w.finger) {
                w.fingerDown = false;
                in.pointerUp(w.fromTouch(ev.tfinger.x, ev.tfinger.y), rt_.gameMs());
            }
            break;
        case SDL_KEYDOWN:
            // F11 is the window's own: full screen and back, as in a browser.
            if (ev.key.keysym.sym == SDLK_F11) {
                if (!ev.key.repeat) toggleFullscreen();
            } else if (!ev.key.repeat) {
                std::string name = keyName(ev.key.keysym.sym);
                // An unprevented back leaves, as the phone's back key does (and as a script's does).
                if (!name.empty() && !in.key(name) && name == "back") rt_.close();
            }
            break;
        default:
            break;
        }
    };

    // Time spent outside the loop (a script command, a screenshot) is not made up for.
    if (now() - w.lastTick > MAX_CATCH_UP_TICKS * step) w.lastTick = now();

    std::uint64_t done = 0;
    SDL_Event ev;
    while (!rt_.quitRequested() && (untilQuit || done < ticks)) {
        while (SDL_PollEvent(&ev)) handle(ev);
        if (rt_.quitRequested()) break;
        fitToFrame();

        double t = now();
        int ran = 0;
        while (w.lastTick + step <= t && ran < MAX_CATCH_UP_TICKS && (untilQuit || done < ticks) &&
               !rt_.quitRequested()) {
            rt_.tick();
            w.lastTick += step;
            ++done;
            ++ran;
        }
        // The game's own share of the frame this turn may draw (turns that draw nothing are not frames).
        w.frame.tickMs = ran > 0 ? Window::ms(static_cast<Uint64>(now() - t)) : 0;
        if (ran == MAX_CATCH_UP_TICKS && w.lastTick + step <= t) w.lastTick = t;

        if (!w.minimised && !w.background) {
            Stage& stage = rt_.stage();
            // One frame a tick: what input or a script changed between ticks is drawn with the
            // next tick's frame, not in a frame of its own that no refresh of the screen shows.
            if ((ran > 0 && stage.dirty()) || w.needDraw || w.drawnQuality != rt_.quality()) {
                stage.clearDirty();
                w.draw(stage, rt_.quality());
            }
            if (w.needPresent) w.present();
        }
        w.stats.poll();
        memory_->tick(rt_.tickCount());
        if (rt_.quitRequested() || (!untilQuit && done >= ticks)) break;

        // Sleep until the next tick is due, waking early for input.
        double wait = w.lastTick + step - now();
        if (wait > 0) {
            int ms = static_cast<int>(std::ceil(wait * 1000 / freq));
            if (w.xConnection < 0) {
                if (SDL_WaitEventTimeout(&ev, ms)) handle(ev);
            } else {
                // Under X the server's socket is waited on here: SDL's own wait posts a wake-up
                // to the window through a second connection for every event it turns into its
                // own, and the last one (the close) can reach the server after the window is
                // gone, which Xlib answers by ending the game (exit code 1, after the saves).
                SDL_PumpEvents();
                pollfd x{w.xConnection, POLLIN, 0};
                if (!SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) (void)poll(&x, 1, ms);
            }
        }
    }
}

}  // namespace eng
