#pragma once
// The desktop stand-in of the phone's Java activity, hosted in a Java VM
// inside the launcher's process.
//
//   --no-java             run without it: every call into the activity then
//                         takes its default (false, "" or nothing)
//   --java-option=OPT     one more VM option, e.g. -Dkambri.movie=abandoned
//                         (repeatable; see StandIn.java for the settings)
//
// The activity's jar is the one the build made, $KAMBRI_ACTIVITY_JAR, or the
// one beside the game's library (<build>/lib/../java/). As on the phone, the
// activity then loads the game's library by name; the VM finds its native
// methods by their exported names, and the library's load hook runs the
// application-init hook. The services keep their files in "activity/" under
// the writable folder.

#include <string>

// Starts the VM and has the activity load the game's library, unless
// --no-java is given or no JDK or jar can be found (one log line says which).
// When a VM loaded the library already, its activity is used as it is. Call
// on the engine thread, after the writable folder is set and before the game
// starts. Returns whether the activity is reachable.
bool startDesktopJava(int argc, char** argv);

// The two options above, a line each, for the launcher's --help.
std::string desktopJavaOptionsHelp();

// Drops the activity's pending answers so that none arrives while the
// process ends. Runs by itself at exit; calling it earlier is harmless.
void stopDesktopJava();
