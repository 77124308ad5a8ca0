# The app's Java activity class, named in one place.
#
# The game calls static methods of `AppActivity` and the activity calls back
# into native methods exported under JNI names derived from its package. C++
# code includes the generated "ActivityClass.h" (target kambri_activity_config);
# the desktop stand-in in java/ is configured with the same package.

set(KAMBRI_ACTIVITY_PACKAGE "jp.zarn.kambri" CACHE STRING "Java package of the AppActivity class")
set(KAMBRI_LIBRARY_NAME "kambri" CACHE STRING "Name of the game's native library (lib<name>.so) that the activity loads")
set(KAMBRI_VERSION_NAME "1.0.0" CACHE STRING "Version name the activity reports")
set(KAMBRI_VERSION_CODE "1" CACHE STRING "Version code the activity reports")

string(REPLACE "." "/" KAMBRI_ACTIVITY_PATH "${KAMBRI_ACTIVITY_PACKAGE}")
# JNI name mangling: '_' becomes "_1", then '.' becomes '_'.
string(REPLACE "_" "_1" KAMBRI_ACTIVITY_MANGLED "${KAMBRI_ACTIVITY_PACKAGE}")
string(REPLACE "." "_" KAMBRI_ACTIVITY_MANGLED "${KAMBRI_ACTIVITY_MANGLED}")

set(KAMBRI_GENERATED_INCLUDE_DIR "${PROJECT_BINARY_DIR}/generated/include")
file(CONFIGURE OUTPUT "${KAMBRI_GENERATED_INCLUDE_DIR}/ActivityClass.h" CONTENT [[
#pragma once
// Generated from cmake/KambriActivity.cmake: the Java classes the game talks to.
#define KAMBRI_ACTIVITY_PACKAGE_PATH "@KAMBRI_ACTIVITY_PATH@"
#define KAMBRI_ACTIVITY_CLASS "@KAMBRI_ACTIVITY_PATH@/AppActivity"
#define KAMBRI_DESKTOP_HOST_CLASS "@KAMBRI_ACTIVITY_PATH@/DesktopHost"
#define KAMBRI_STAND_IN_CLASS "@KAMBRI_ACTIVITY_PATH@/StandIn"
// Names of the exported native methods of AppActivity and DesktopHost.
#define KAMBRI_ACTIVITY_JNI(method) Java_@KAMBRI_ACTIVITY_MANGLED@_AppActivity_##method
#define KAMBRI_DESKTOP_HOST_JNI(method) Java_@KAMBRI_ACTIVITY_MANGLED@_DesktopHost_##method
// The game's native library, as the activity names it to System.loadLibrary.
#define KAMBRI_LIBRARY_NAME "@KAMBRI_LIBRARY_NAME@"
#define KAMBRI_VERSION_NAME "@KAMBRI_VERSION_NAME@"
#define KAMBRI_VERSION_CODE "@KAMBRI_VERSION_CODE@"
]] @ONLY)

add_library(kambri_activity_config INTERFACE)
target_include_directories(kambri_activity_config INTERFACE "${KAMBRI_GENERATED_INCLUDE_DIR}")
