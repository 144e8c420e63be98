#include <memory>
#include <new>
#include <vector>

#include "rb/plugin.h"

namespace {

// Converted method tables stay as long as the plug-in is loaded: the host keeps
// pointing at them.
std::vector<std::unique_ptr<REALmethodDefinitionOld[]>>& ConvertedTables() {
  static std::vector<std::unique_ptr<REALmethodDefinitionOld[]>> tables;
  return tables;
}

// Hosts below 5.9 read 12-byte method records; asks the host itself, not the cache. False
// when no converted table could be made: the host must not read the 16-byte one.
bool AdaptMethodTable(REALclassDefinition* definition) {
  if (REALGetRBVersion() >= 5.9 || definition->methods == nullptr) return true;
  std::unique_ptr<REALmethodDefinitionOld[]> table(new (std::nothrow) REALmethodDefinitionOld[definition->methodCount]);
  if (!table) return false;
  for (uint32_t i = 0; i < definition->methodCount; ++i) {
    const REALmethodDefinition& method = definition->methods[i];
    table[i] = {method.function, method.setter, method.declaration};
  }
  definition->methods = reinterpret_cast<REALmethodDefinition*>(table.get());
  ConvertedTables().push_back(std::move(table));
  return true;
}

}  // namespace

void RegisterClassDefinition(REALclassDefinition* definition) {
  if (AdaptMethodTable(definition)) PluginRegisterClass(definition);
}

void RegisterClassExtension(REALclassDefinition* definition) {
  if (AdaptMethodTable(definition)) PluginRegisterClassExtension(definition);
}

void RegisterMethod(REALmethodDefinition* definition) { PluginRegisterMethod(definition); }

void RegisterMethods(REALmethodDefinition* definitions, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) RegisterMethod(&definitions[i]);
}

void RegisterControl(REALcontrol* definition) { PluginRegisterControl(definition); }
