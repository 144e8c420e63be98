// REALbasic declarations as plug-ins register them:
//   Name[(param as Type, byref other as Type, ...)] [as Type]
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rbhost {

enum class TypeKind { Nothing, Integer, Double, Boolean, Color, String, Object };

struct TypeRef {
  TypeKind kind = TypeKind::Nothing;
  std::string name;  // as written; for objects the class name

  bool isHandle() const { return kind == TypeKind::String || kind == TypeKind::Object; }
};

struct Parameter {
  std::string name;
  TypeRef type;
  bool byRef = false;
};

struct Declaration {
  std::string text;
  std::string name;
  std::vector<Parameter> params;
  TypeRef result;
};

// Throws HostError for text that is not a declaration.
Declaration ParseDeclaration(std::string_view text);

// "Integer", "double", "FolderItem", "DirectorySizeKZV", ... as a type.
TypeRef ParseType(std::string_view name);

bool EqualsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace rbhost
