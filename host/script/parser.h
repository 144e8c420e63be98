// A recursive-descent parser for the script dialect.
#pragma once

#include <vector>

#include "ast.h"
#include "lexer.h"

namespace rbscript {

// Throws ScriptError, with the line, for anything that is not the dialect.
Program Parse(const std::vector<Token>& tokens);

}  // namespace rbscript
