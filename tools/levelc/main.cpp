// levelc: compiles text stages into encrypted level databases.
//
//   levelc <output folder> <stage files...>   writes <output>/sNNNN.dat for
//                                             each sNNNN.txt
//   levelc --check <stage files...>           only checks
//
// A stage the rules cannot play is refused with its reasons and nothing is
// written for it; the exit status is 1 when any stage was refused.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "LevelChecker.h"
#include "LevelSource.h"
#include "board/FrameManager.h"

namespace {

bool readFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  text = all.str();
  return true;
}

// Writes the stage through the level store's own save and reads it back.
bool writeStage(const levelc::LevelData& level, const std::string& output, std::string& reason) {
  std::error_code ignored;
  std::filesystem::remove(output, ignored);
  std::filesystem::remove(output + "-journal", ignored);
  levelc::installLevel(level);
  FrameManager* frames = FrameManager::getInstance();
  const std::vector<keyValue> rows = frames->getSaveData(0);
  if (!frames->saveTo(output)) {
    reason = "cannot write " + output;
    return false;
  }
  frames->resetLevel();
  frames->load(output, false);
  if (frames->getSaveData(0) != rows) {
    reason = output + " does not read back as written";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: levelc <output folder> <stage files...>\n       levelc --check <stage files...>\n");
    return 2;
  }
  const bool checkOnly = std::string(argv[1]) == "--check";
  const std::string folder = argv[1];
  if (!checkOnly) std::filesystem::create_directories(folder);

  int refused = 0;
  const std::regex stageName("s([0-9]{4})\\.txt");
  for (int i = 2; i < argc; ++i) {
    const std::string source = argv[i];
    const std::string name = std::filesystem::path(source).filename().string();
    std::smatch number;
    if (!std::regex_match(name, number, stageName)) {
      std::fprintf(stderr, "%s: a stage file is named sNNNN.txt\n", source.c_str());
      ++refused;
      continue;
    }
    std::string text, error;
    if (!readFile(source, text)) {
      std::fprintf(stderr, "%s: cannot be read\n", source.c_str());
      ++refused;
      continue;
    }
    auto level = levelc::parseLevel(text, &error);
    if (!level) {
      std::fprintf(stderr, "%s: %s\n", source.c_str(), error.c_str());
      ++refused;
      continue;
    }
    const std::vector<levelc::Problem> problems = levelc::checkLevel(*level);
    for (const levelc::Problem& problem : problems)
      std::fprintf(stderr, "%s: %s: %s\n", source.c_str(), levelc::faultName(problem.fault),
                   problem.reason.c_str());
    if (!problems.empty()) {
      ++refused;
      continue;
    }
    if (checkOnly) continue;
    const std::string output = folder + "/s" + number[1].str() + ".dat";
    if (!writeStage(*level, output, error)) {
      std::fprintf(stderr, "%s: %s\n", source.c_str(), error.c_str());
      ++refused;
    }
  }
  return refused == 0 ? 0 : 1;
}
