// Files the benchmarks measure with, made once by ffmpeg in the build folder and kept for
// later runs, and commands run as processes.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace qtbench {

// The file of that name in the build folder, made by ffmpeg with these arguments (inputs,
// codecs; the name's extension says the container) the first time it is asked for.
inline std::string MadeOnce(const std::string& name, const std::string& arguments) {
  const std::string path = std::string(KZV_BENCH_FOLDER) + "/" + name;
  if (std::filesystem::exists(path)) return path;
  std::printf("making %s with ffmpeg (once)...\n", path.c_str());
  const std::string format = name.substr(name.rfind('.') + 1);
  const std::string command = "ffmpeg -hide_banner -nostdin -v error -y " + arguments + " -f " + format + " '" + path +
                              ".part' && mv '" + path + ".part' '" + path + "'";
  if (std::system(command.c_str()) != 0) std::exit(2);
  return path;
}

// Runs a shell command; false when it fails.
inline bool Ran(const std::string& command) { return std::system(command.c_str()) == 0; }

}  // namespace qtbench
