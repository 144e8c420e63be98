// The dialect's types and operators over host values: REALbasic's rules for converting a
// value to a declared type and for arithmetic, comparison and Boolean logic.
#pragma once

#include <string>

#include "ast.h"
#include "rbhost/host.h"

namespace rbscript {

// The declared type of that name; throws ScriptError for a class the host does not know.
rbhost::TypeRef ResolveType(const rbhost::Host& host, const std::string& name);

rbhost::Value DefaultValue(const rbhost::TypeRef& type);

// The value as the declared type takes it (an Integer from a Double as
// rbhost::IntegerFromDouble gives it); throws ScriptError when it does not fit.
rbhost::Value Convert(const rbhost::Host& host, const rbhost::Value& value, const rbhost::TypeRef& type);

// Two declared types that a ByRef parameter may join.
bool SameType(const rbhost::TypeRef& a, const rbhost::TypeRef& b);

// The Boolean a condition needs; `where` names the statement for the message.
bool Condition(const rbhost::Value& value, const char* where);

rbhost::Value ApplyUnary(UnaryOp op, const rbhost::Value& operand);
// Every binary operator but the short-circuiting And and Or on Booleans.
rbhost::Value ApplyBinary(rbhost::Host& host, BinaryOp op, const rbhost::Value& left, const rbhost::Value& right);

// The text Print and Str give for a string, number or Boolean.
std::string TextOf(const rbhost::Value& value, const char* where);

}  // namespace rbscript
