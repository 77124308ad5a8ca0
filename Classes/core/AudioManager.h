#pragma once
// AudioManager: the one place that starts music and sound effects.
//
// Applies the player's two switches, kept in the user defaults as integers
// read at every use ("keybgm" music, "keyse" sound effects; on only when
// exactly 1, default 1), limits how many copies of one sound effect play at
// once, and remembers the current music so that a scene asking for the
// music that already plays does not restart it. The engine's audio engine
// does the playing.
//
// One instance, created on first use and kept for the process (tests start
// each case from a fresh one). Engine thread only; the finish callbacks
// arrive there too.

#include <map>
#include <string>

class AudioManager {
 public:
  static AudioManager* getInstance();
  // Tests only: the counts wait for finish callbacks of a backend that a
  // test replaces, and would otherwise silence a later test's sounds.
  static void destroyInstance();

  // Makes `file` the current music and plays it when music is on; the
  // current music is never restarted.
  void playBGM(const std::string& file, bool loop = true);
  // Plays the current music again, looping, when music is on (after the
  // player switched it back on). Stops nothing first.
  void restartBGM();
  void stopBGM();

  // Plays a sound effect when sound effects are on and fewer than
  // `maxCopies` copies of it play; the audio id, or -1 when nothing started.
  // Looping effects never hold a place in the limit.
  int playSE(const std::string& file, int maxCopies = 1, bool loop = false);
  // Stops one copy; its place in the limit is not given back.
  void stopSE(int id);

  // Only while sound effects are on.
  void preloadEffect(const std::string& file);
  void unloadEffect(const std::string& file);

  std::string getCurrentPlayFileName() const;

  // Pause, resume and stop the current music.
  void pause(bool unused = false);
  void resume();
  void stopBackgroundMusic();

  // Copies of `file` counted as playing.
  int getPlayingCount(const std::string& file) const;

 private:
  AudioManager() = default;
  static bool isSwitchOn(const char* key);

  std::map<std::string, int> _playingCounts;
  int _bgmId = -1;
  float _volume = 1.0f;
  std::string _currentBgm;
};
