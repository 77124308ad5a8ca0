// kambri-appserver: the local app server for playing and testing.
//
//   kambri-appserver [--port N] [--fixtures DIR] [--feed FILE] [--verbose]
//
// --port 0 picks a free port. Once listening it prints one line,
// "listening on http://127.0.0.1:<port>", and flushes it, so that a script
// or test can read the address.

#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "AppServer.h"

#ifndef KAMBRI_APPSERVER_FIXTURES
#define KAMBRI_APPSERVER_FIXTURES "fixtures"
#endif

namespace {

int usage() {
  std::fprintf(
      stderr,
      "usage: kambri-appserver [--port N] [--fixtures DIR] [--feed FILE] [--verbose] [--test-routes]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  kambri::AppServerOptions options;
  options.port = 8080;
  options.fixturesDir = KAMBRI_APPSERVER_FIXTURES;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--port" && i + 1 < argc) {
      char* end = nullptr;
      long port = std::strtol(argv[++i], &end, 10);
      if (*end || port < 0 || port > 65535) return usage();
      options.port = static_cast<int>(port);
    } else if (arg == "--fixtures" && i + 1 < argc) {
      options.fixturesDir = argv[++i];
    } else if (arg == "--feed" && i + 1 < argc) {
      options.feedFile = argv[++i];
    } else if (arg == "--verbose") {
      options.verbose = true;
    } else if (arg == "--test-routes") {
      options.testRoutes = true;
    } else {
      return usage();
    }
  }

  // Signals are taken by sigwait below, never by a handler, so that the
  // server's threads are stopped from ordinary code.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  kambri::AppServer server(options);
  int port = server.start();
  if (port < 0) {
    std::fprintf(stderr, "kambri-appserver: cannot listen on 127.0.0.1:%d\n", options.port);
    return 1;
  }
  std::printf("listening on %s\n", server.baseUrl().c_str());
  std::fflush(stdout);
  int signal = 0;
  sigwait(&stopSignals, &signal);
  server.stop();
  return 0;
}
