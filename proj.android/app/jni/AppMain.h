#pragma once
// The game's entry: the application-init hook and the one application object.
//
// The platform glue calls applicationInit() exactly once, when the library
// is loaded and before the engine starts (the phone from JNI_OnLoad, the
// desktop launcher at start-up). It writes one line to the log under the tag
// "main" and keeps a new application object in a single-owner holder:
// storing a new one deletes the one held before. The object then answers
// the engine's four callbacks (engine::Application::getInstance()).

namespace engine {
class Application;
}

// Creates the game's application object (owned by the caller).
engine::Application* createApplication();

void applicationInit();

// Deletes the held application object (which shuts the audio engine down).
// The launcher calls it after its loop; tests between runs.
void releaseApplication();
