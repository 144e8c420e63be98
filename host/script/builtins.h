// The dialect's built-in functions and commands: Print, Assert, Str, Val, Len, ...
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "rbhost/host.h"

namespace rbscript {

struct BuiltinContext {
  rbhost::Host& host;
  std::ostream& out;
  std::vector<std::string> args;  // Args(0) is the script, Args(1) to Args(ArgCount) follow it
  rbhost::ObjectRef application;  // App, made when the script first asks for it
};

struct Builtin {
  const char* name;
  size_t minArgs;
  size_t maxArgs;
  bool hasValue;  // a function; otherwise a command like Print
  rbhost::Value (*run)(BuiltinContext& context, const std::vector<rbhost::Value>& args);
};

const Builtin* FindBuiltin(std::string_view name);

}  // namespace rbscript
