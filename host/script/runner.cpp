#include "runner.h"

#include <fstream>
#include <map>
#include <sstream>

#include "interpreter.h"
#include "parser.h"
#include "script_error.h"

namespace rbscript {

namespace {

bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  // For an empty file this sets buffer's fail bit, but text still becomes empty and the function
  // returns true.
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

// "1 FolderItem, 2 RamStreamKZV, 3 strings"
std::string Survivors(const rbhost::Host& host) {
  std::map<std::string, size_t> classes;
  for (const std::string& name : host.liveObjectClasses()) ++classes[name];
  std::string list;
  auto add = [&](size_t count, const std::string& what) {
    list += (list.empty() ? "" : ", ") + std::to_string(count) + " " + what;
  };
  for (const auto& [name, count] : classes) add(count, name);
  if (size_t strings = host.liveStrings()) add(strings, strings == 1 ? "string" : "strings");
  return list;
}

}  // namespace

int RunScript(const RunOptions& options, std::ostream& out, std::ostream& err) {
  auto report = [&](const std::string& where, const std::string& message) {
    // Script output still in the buffer goes out first, so it comes before the message when both
    // streams end in one place.
    out.flush();
    err << options.script << where << ": " << message << "\n";
  };
  std::string source;
  if (!ReadFile(options.script, source)) {
    report("", "cannot be read");
    return 1;
  }
  Program program;
  try {
    program = Parse(Lex(source));
  } catch (const ScriptError& e) {
    report(":" + std::to_string(e.line()), e.what());
    return 1;
  }

  rbhost::Host host(options.hostVersion);
  for (const std::string& plugin : options.plugins) host.load(plugin);

  int code = 0;
  try {
    std::vector<std::string> args{options.script};
    args.insert(args.end(), options.args.begin(), options.args.end());
    Interpreter interpreter(host, program, std::move(args), out);
    interpreter.run();
  } catch (const ScriptError& e) {
    report(":" + std::to_string(e.line()), e.what());
    code = 1;
  } catch (const ScriptQuit& quit) {
    code = quit.code;
  }
  out.flush();
  // Every value of the script is gone now: what is still alive was leaked.
  std::string survivors = Survivors(host);
  if (!survivors.empty()) {
    report("", "still alive when the script ended: " + survivors);
    // A code the script chose is kept: Quit(3) with a leak gives 3, while Quit(0) with a leak
    // gives 1.
    code = code != 0 ? code : 1;
  }
  for (const std::string& fault : host.faults()) {
    report("", "host fault: " + fault);
    code = code != 0 ? code : 1;
  }
  return code;
}

}  // namespace rbscript
