// stage_report: auto-plays shipped stages on several seeds and prints, per
// stage, its rival, the win rate and the moves used, as a Markdown table.
//
//   stage_report [--stages 1-200] [--seeds 20] [--jobs 4] [--think 1.0]
//
// The engine runs one stage at a time per process, so each stage is played
// in a child process of its own, up to --jobs of them at once. A child
// sends back one line per seed: outcome, moves, moves given, message.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "StageRunner.h"

namespace {

struct Settings {
  int first = 1;
  int last = 200;
  int seeds = 20;
  int jobs = 4;
  double think = 1.0;
};

// Starts as Stuck, so an entry that only gets a message, such as an error line or a crash, is
// counted as failed in the table.
struct Run {
  autoplay::Outcome outcome = autoplay::Outcome::Stuck;
  int moves = 0;
  int turns = 0;
  std::string message;
};

// `rival` stays -1 when the child sent no rival line. `runs` may hold fewer entries than there are
// seeds: a child that reports an error sends a single one.
struct StageRow {
  int stage = 0;
  int rival = -1;
  std::vector<Run> runs;
  double cpu = 0;  // seconds of the child
};

int usage() {
  std::fprintf(stderr, "usage: stage_report [--stages A-B] [--seeds N] [--jobs N] [--think SECONDS]\n");
  return 2;
}

// The child: plays every seed of the stage and writes its lines to `fd`.
[[noreturn]] void playStage(int stage, const Settings& settings, int fd) {
  // The table is the parent's, and what the game logs on the way would
  // bury the progress lines: a run's failure comes back through the pipe.
  std::fflush(stdout);
  std::fflush(stderr);
  // Exit code 3 makes the parent add a failed run, since it treats a non-zero exit as abnormal.
  if (std::freopen("/dev/null", "w", stdout) == nullptr || std::freopen("/dev/null", "w", stderr) == nullptr)
    _exit(3);
  std::string out;
  {
    // The runner lives in a block of its own because _exit() runs no destructors: leaving the
    // block is what removes its scratch folder.
    autoplay::StageRunner runner;
    if (!runner.error().empty()) {
      out = "error " + runner.error() + "\n";
    } else {
      out = "rival " + std::to_string(autoplay::StageRunner::rivalOf(stage)) + "\n";
      autoplay::Options options;
      options.thinkSeconds = settings.think;
      for (int seed = 1; seed <= settings.seeds; ++seed) {
        const autoplay::Result r = runner.play(stage, static_cast<uint64_t>(seed));
        std::string message = r.message;
        // The parent splits the text at newlines, so a line break inside a message would cut the
        // run's line in two.
        std::replace(message.begin(), message.end(), '\n', ' ');
        // The outcome travels as its enum number: a win in 23 of 30 moves without a message is
        // sent as "run 1 23 30 ".
        out += "run " + std::to_string(static_cast<int>(r.outcome)) + " " + std::to_string(r.moves) + " " +
               std::to_string(r.turns) + " " + message + "\n";
      }
    }
  }
  // A write to a pipe may take only part of the text, so each round goes on from what has been
  // sent.
  size_t sent = 0;
  while (sent < out.size()) {
    const ssize_t n = write(fd, out.data() + sent, out.size() - sent);
    if (n <= 0) break;
    sent += static_cast<size_t>(n);
  }
  close(fd);
  // Ends without the exit handlers and buffers that fork() copied from the parent.
  _exit(0);
}

// Turns a child's text into the row's runs. A last line without a newline still counts, and a line
// with an unknown prefix is skipped.
void parse(StageRow& row, const std::string& text) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    if (line.rfind("rival ", 0) == 0) {
      row.rival = std::atoi(line.c_str() + 6);
    } else if (line.rfind("run ", 0) == 0) {
      Run run;
      int outcome = 0, moves = 0, turns = 0, used = 0;
      // %n is not counted in sscanf's result, so 3 means that all three numbers were read. The
      // blank before %n moves `used` to the message: for "run 1 23 30 " it is 12, the line's
      // length, and the message stays empty.
      if (std::sscanf(line.c_str(), "run %d %d %d %n", &outcome, &moves, &turns, &used) >= 3) {
        run.outcome = static_cast<autoplay::Outcome>(outcome);
        run.moves = moves;
        run.turns = turns;
        if (used > 0 && static_cast<size_t>(used) <= line.size()) run.message = line.substr(used);
      }
      // Added even when the numbers could not be read; the run then keeps its Stuck default.
      row.runs.push_back(run);
    } else if (line.rfind("error ", 0) == 0) {
      Run run;
      run.message = line.substr(6);
      row.runs.push_back(run);
    }
  }
}

}  // namespace

// Tops up the children, drains their pipes and reaps one finished child per round, until no stage
// is left and none is running; the table follows from the collected rows. Progress goes to stderr,
// so stdout holds only the report.
int main(int argc, char** argv) {
  // The last argument 0 keeps a value that the environment already has.
  setenv("KAMBRI_AUDIO", "headless", 0);
#ifdef KAMBRI_BINARY_DIR
  setenv("KAMBRI_BINARY_DIR", KAMBRI_BINARY_DIR, 0);
#endif
  Settings settings;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Each option takes a value, so a lone last argument is a usage error.
    if (i + 1 >= argc) return usage();
    const char* value = argv[++i];
    if (arg == "--stages") {
      // "7" fills only the first number and means 7 to 7; "1-50" fills both.
      if (std::sscanf(value, "%d-%d", &settings.first, &settings.last) == 1) settings.last = settings.first;
    } else if (arg == "--seeds") {
      settings.seeds = std::atoi(value);
    } else if (arg == "--jobs") {
      settings.jobs = std::atoi(value);
    } else if (arg == "--think") {
      settings.think = std::atof(value);
    } else {
      return usage();
    }
  }
  // atoi() gives 0 for text that is no number, so "--seeds x" is refused here too.
  if (settings.first < 1 || settings.last < settings.first || settings.seeds < 1 || settings.jobs < 1)
    return usage();

  const auto started = std::chrono::steady_clock::now();
  // Ordered by stage, so the table is too, whatever order the children finish in.
  std::map<int, StageRow> rows;
  struct Child {
    int stage;
    int fd;
    std::string text;
  };
  std::map<pid_t, Child> running;
  int next = settings.first;
  while (next <= settings.last || !running.empty()) {
    while (next <= settings.last && static_cast<int>(running.size()) < settings.jobs) {
      int fds[2];
      if (pipe(fds) != 0) {
        std::perror("pipe");
        return 1;
      }
      const pid_t pid = fork();
      if (pid < 0) {
        std::perror("fork");
        return 1;
      }
      if (pid == 0) {
        close(fds[0]);
        playStage(next, settings, fds[1]);
      }
      // Closed before the next fork, so no later child inherits it. With the parent's copy gone,
      // the pipe reaches its end when the child exits; otherwise the last read below would wait
      // forever.
      close(fds[1]);
      running[pid] = Child{next, fds[0], ""};
      ++next;
    }
    // Drain every pipe a little so no child blocks on a full one.
    for (auto& [pid, child] : running) {
      char buffer[4096];
      fd_set set;
      FD_ZERO(&set);
      FD_SET(child.fd, &set);
      // A zero timeout makes select() a mere poll, so a silent child does not hold up the others.
      timeval none{0, 0};
      while (select(child.fd + 1, &set, nullptr, nullptr, &none) > 0) {
        const ssize_t n = read(child.fd, buffer, sizeof buffer);
        if (n <= 0) break;
        child.text.append(buffer, static_cast<size_t>(n));
        // select() overwrites the set, so it is filled again before the next call.
        FD_ZERO(&set);
        FD_SET(child.fd, &set);
      }
    }
    int status = 0;
    rusage usage{};
    // WNOHANG returns 0 while every child is still busy; the loop then sleeps 20 ms instead of
    // spinning. wait4() also reports the CPU time of the child it reaped.
    const pid_t done = wait4(-1, &status, WNOHANG, &usage);
    if (done <= 0) {
      usleep(20000);
      continue;
    }
    auto found = running.find(done);
    if (found == running.end()) continue;
    Child& child = found->second;
    // The child has exited, so this read takes what is left in the pipe and stops at its end.
    char buffer[4096];
    ssize_t n;
    while ((n = read(child.fd, buffer, sizeof buffer)) > 0) child.text.append(buffer, static_cast<size_t>(n));
    close(child.fd);
    StageRow& row = rows[child.stage];
    row.stage = child.stage;
    parse(row, child.text);
    row.cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
              static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    // Comes on top of the runs already parsed. A child writes only after its last seed, so a crash
    // while playing leaves this entry as the stage's only run.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      Run crash;
      crash.message = "the player's process ended abnormally (status " + std::to_string(status) + ")";
      row.runs.push_back(crash);
    }
    std::fprintf(stderr, "stage %d done (%zu runs, %.1f s CPU)\n", child.stage, row.runs.size(), row.cpu);
    // Erased last, because `child` refers into this entry.
    running.erase(found);
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  std::printf(
      "| Stage | Rival | Won | Win rate | Moves given | Mean moves (won) | Max moves (won) | "
      "Rival won | Out of moves | Failed | CPU s |\n");
  std::printf("|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
  double cpu = 0;
  int runs = 0;
  std::vector<int> under;
  std::vector<std::string> failures;
  for (const auto& [stage, row] : rows) {
    int won = 0, rival = 0, outOfMoves = 0, failed = 0, moves = 0, most = 0, turns = 0;
    for (const Run& run : row.runs) {
      // Runs that failed before play report 0 turns, so the largest value is the one the stage
      // gave.
      turns = std::max(turns, run.turns);
      switch (run.outcome) {
        case autoplay::Outcome::Won:
          ++won;
          moves += run.moves;
          most = std::max(most, run.moves);
          break;
        case autoplay::Outcome::RivalWon:
          ++rival;
          break;
        case autoplay::Outcome::OutOfMoves:
          ++outOfMoves;
          break;
        default:
          ++failed;
          // At most 20 messages are listed for the whole report; the Failed column still counts
          // every failure.
          if (failures.size() < 20) failures.push_back(run.message);
          break;
      }
    }
    const int n = static_cast<int>(row.runs.size());
    const double rate = n ? 100.0 * won / n : 0.0;
    // Failed runs count in `n`. With 20 runs, 10 wins put the stage on the list (20 <= 20) and 11
    // do not.
    if (2 * won <= n) under.push_back(stage);
    char mean[16] = "-";
    if (won) std::snprintf(mean, sizeof mean, "%.1f", static_cast<double>(moves) / won);
    std::printf("| %d | %d | %d/%d | %.0f%% | %d | %s | %s | %d | %d | %d | %.1f |\n", stage, row.rival, won,
                n, rate, turns, mean, won ? std::to_string(most).c_str() : "-", rival, outOfMoves, failed,
                row.cpu);
    cpu += row.cpu;
    runs += n;
  }
  std::printf(
      "\n%d stages, %d runs, player thinking %.1f s a move: %.0f s CPU (%.2f s a run), %.0f s on the "
      "clock with %d processes.\n",
      static_cast<int>(rows.size()), runs, settings.think, cpu, runs ? cpu / runs : 0.0, wall, settings.jobs);
  if (under.empty()) {
    std::printf("Every stage was won in more than half of its runs.\n");
  } else {
    std::printf("Won in half of the runs or fewer:");
    for (int stage : under) std::printf(" %d", stage);
    std::printf("\n");
  }
  if (!failures.empty()) std::printf("\nFailed runs:\n\n");
  for (const std::string& failure : failures) std::printf("- %s\n", failure.c_str());
  return 0;
}
