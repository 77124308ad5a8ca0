// Desktop launcher.
//
//   kambri [--headless] [--frames N] [--screenshot FILE] [platform options]
//
// --help, -h         the options and what each does (also after an option
//                    that is not known), then exit
// --headless         no window: an offscreen GL target of the design size
//                    (the null renderer when offscreen GL is unavailable);
//                    ticks run as fast as they can, one frame interval each;
//                    silent audio, links recorded instead of opened. Also
//                    chosen when there is no display. KAMBRI_HEADLESS=1 does
//                    the same.
// --frames N         stop after N ticks (default: until the window closes or
//                    the game ends)
// --screenshot FILE  write the last frame to FILE (PNG) and say where
// --no-java          without the Java VM hosting the desktop activity (DesktopJava.h)
// --dev-scene NAME   start at a developer scene after the loading instead of
//                    home or the opening: editor (the level editor's stage
//                    list), cheat, stories, hello or map (DevScenes.h)
// Platform options (--data-dir, --asset-path, --server-url,
// --allow-insecure-http, --language): see engine/platform/PlatformOptions.h.
//
// The window keeps the design aspect (709 x 1536), sized to fit the screen,
// and is resizable; the no-border policy decides what is cut off. Mouse and
// touch screen give one-finger touches, Escape is the back key, minimising
// and restoring send the game to the background and back.
//
// The launcher plays the phone's part. The game is the shared library
// (lib/libkambri.so) that it links, and the launcher reaches it only
// through the library's desktop door (DesktopHost.h): that starts the Java
// activity, which loads the library by name as on the phone (the load hook
// runs the application-init hook), has the application object launch (which
// makes the view through the factory of DesktopHost.cpp); the launcher then
// runs the loop. Closing the window, the last of --frames, SIGINT or SIGTERM
// end the game the way a phone does: the app goes to the background first
// (which saves the player's state), then the process exits. SIGUSR1 and
// SIGUSR2 send a game without a window to the background and back, as
// minimising and restoring the window do.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "DesktopHost.h"

#if KAMBRI_HAVE_DESKTOP_JAVA
// The VM takes SIGSEGV for its own null and safepoint checks: tells the
// sanitizer defaults (cmake/KambriSanitizerOptions.cpp) to let it.
extern "C" const bool kambri_hosts_java_vm = true;
#endif

namespace {

struct Options {
  bool help = false;
  bool headless = false;
  long frames = -1;
  std::string screenshot;
  std::vector<char*> forGame;  // argv for the library: everything not ours
};

// The launcher's own lines, in the game log's form.
void say(const std::string& line) { std::fprintf(stderr, "[launcher] %s\n", line.c_str()); }

bool parse(int argc, char** argv, Options& out) {
  if (const char* env = std::getenv("KAMBRI_HEADLESS"); env && std::strcmp(env, "1") == 0)
    out.headless = true;
  out.forGame.push_back(argv[0]);
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      out.help = true;
    } else if (arg == "--headless") {
      out.headless = true;
    } else if (arg == "--frames" && i + 1 < argc) {
      char* end = nullptr;
      const char* value = argv[++i];
      out.frames = std::strtol(value, &end, 10);
      if (!end || *end != '\0' || out.frames < 0) {
        say("--frames needs a whole number of ticks, got \"" + std::string(value) + "\"");
        return false;
      }
    } else if (arg == "--screenshot" && i + 1 < argc) {
      out.screenshot = argv[++i];
    } else {
      out.forGame.push_back(argv[i]);
    }
  }
  out.forGame.push_back(nullptr);
  return true;
}

void printUsage(std::FILE* to) {
  std::fprintf(to,
               "Usage: kambri [options]\n"
               "Plays Kambri in a window of the phone's shape, or offscreen when there is no display.\n"
               "\n"
               "  --headless              no window: draw offscreen at the design size and tick as\n"
               "                          fast as it goes (also KAMBRI_HEADLESS=1)\n"
               "  --frames N              stop after N ticks (default: when the window closes)\n"
               "  --screenshot FILE       write the last frame to FILE (PNG)\n"
               "%s"
               "  --help, -h              show this and exit\n",
               kambri_desktop_options_help());
}

volatile std::sig_atomic_t gStopSignal = 0;
volatile std::sig_atomic_t gBackgroundAsked = 0;
volatile std::sig_atomic_t gForegroundAsked = 0;

void onStopSignal(int signal) { gStopSignal = signal; }
void onBackgroundSignal(int) { gBackgroundAsked = 1; }
void onForegroundSignal(int) { gForegroundAsked = 1; }

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse(argc, argv, options)) {
    printUsage(stderr);
    return 2;
  }
  if (options.help) {
    printUsage(stdout);
    return 0;
  }
  std::signal(SIGINT, onStopSignal);
  std::signal(SIGTERM, onStopSignal);
  // Minimise and restore for a game without a window.
  std::signal(SIGUSR1, onBackgroundSignal);
  std::signal(SIGUSR2, onForegroundSignal);

  if (int status = kambri_desktop_launch(static_cast<int>(options.forGame.size()) - 1, options.forGame.data(),
                                         options.headless ? 1 : 0)) {
    if (status == 2) printUsage(stderr);  // the library said which option it refused
    return status;
  }
  const bool offscreen = kambri_desktop_offscreen() != 0;

  bool captureAsked = false;
  auto askForScreenshot = [&](bool now) {
    if (options.screenshot.empty() || captureAsked) return;
    captureAsked = true;
    kambri_desktop_screenshot(options.screenshot.c_str(), now ? 1 : 0);
  };

  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  long frame = 0;
  while (options.frames < 0 || frame < options.frames) {
    if (gStopSignal) {
      say("signal " + std::to_string(static_cast<int>(gStopSignal)) + ": stopping");
      break;
    }
    if (gBackgroundAsked) {
      gBackgroundAsked = 0;
      if (kambri_desktop_background()) say("in the background (SIGUSR1)");
    }
    if (gForegroundAsked) {
      gForegroundAsked = 0;
      if (kambri_desktop_foreground()) say("in the foreground again (SIGUSR2)");
    }
    // The last tick's frame is the one captured.
    if (options.frames >= 0 && frame == options.frames - 1) askForScreenshot(false);
    double interval = kambri_desktop_frame_interval();
    double dt = interval;
    if (!offscreen) {
      // Real time on screen; offscreen runs tick exactly one interval each.
      auto now = Clock::now();
      dt = std::chrono::duration<double>(now - last).count();
      last = now;
    }
    if (!kambri_desktop_frame(dt)) break;
    ++frame;
    if (!offscreen) {
      auto next = last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(interval));
      std::this_thread::sleep_until(next);
    }
  }
  askForScreenshot(true);  // one more frame, to be captured
  kambri_desktop_stop(frame);
  return 0;
}
