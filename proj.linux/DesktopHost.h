#pragma once
// The desktop launcher's door into the game's library: the few calls with
// which main.cpp plays the phone's part (start the app, tick it, send it to
// the background and back, end it). They are exported by the library on the
// desktop, beside the activity's native methods; the phone's build has none.
//
// Engine thread only: the launcher's main thread, from launch to stop.

#ifdef __cplusplus
#define KAMBRI_DESKTOP_API extern "C" __attribute__((visibility("default")))
#else
#define KAMBRI_DESKTOP_API __attribute__((visibility("default")))
#endif

// Applies the platform and Java options (engine/platform/PlatformOptions.h,
// DesktopJava.h), starts the Java activity (which loads this library by name
// and so runs the application-init hook) unless --no-java is given or it is
// already running, calls the hook itself when nothing did, and launches the
// app in a window, or offscreen when `headless` is nonzero or no window
// opens. Returns 0 when the game runs, 1 when it did not launch, 2 for an
// option it does not know (a log line says which).
KAMBRI_DESKTOP_API int kambri_desktop_launch(int argc, char** argv, int headless);

// The options kambri_desktop_launch takes (the platform's and the Java
// activity's), a line each with what it does, for the launcher's --help.
KAMBRI_DESKTOP_API const char* kambri_desktop_options_help(void);

// Nonzero when nobody sees the frames (offscreen): the launcher then ticks as
// fast as it can, one frame interval each.
KAMBRI_DESKTOP_API int kambri_desktop_offscreen(void);

// The frame interval the game asked for, in seconds.
KAMBRI_DESKTOP_API double kambri_desktop_frame_interval(void);

// Window events, then one tick of `dt` seconds. Returns 0 once the window
// has been closed or the game has ended (nothing is ticked then).
KAMBRI_DESKTOP_API int kambri_desktop_frame(double dt);

// Sends the app to the background (returns 1), unless it is there already
// (returns 0).
KAMBRI_DESKTOP_API int kambri_desktop_background(void);

// Brings the app back to the foreground (returns 1), unless it is there
// already (returns 0).
KAMBRI_DESKTOP_API int kambri_desktop_foreground(void);

// The next frame drawn is written to `path` (PNG); a log line says where,
// or why not. With `now` that frame is drawn at once (a tick of no time,
// without window events), unless the game has ended. Nothing when the view
// has no renderer.
KAMBRI_DESKTOP_API void kambri_desktop_screenshot(const char* path, int now);

// Ends the app as a phone does: reports still queued are delivered, the app
// goes to the background for good (unless it is there already), a log line
// names the last scene after `ticks` ticks, and the services stop. Launch may
// not be called again in this process.
KAMBRI_DESKTOP_API void kambri_desktop_stop(long ticks);
